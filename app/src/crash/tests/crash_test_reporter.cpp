// Stands in for the reporter: records its process id and arguments in the file named by its first
// argument, then answers by closing the notification pipe, or with "hang" never answers. The
// record is written under another name and renamed into place, so that a test that sees it sees
// all of it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string partial = std::string(argv[1]) + ".partial";
  if (FILE* record = std::fopen(partial.c_str(), "w")) {
    std::fprintf(record, "%d\n", static_cast<int>(getpid()));
    for (int i = 3; i < argc; ++i) std::fprintf(record, "%s\n", argv[i]);
    if (std::fclose(record) == 0) std::rename(partial.c_str(), argv[1]);
  }
  if (std::strcmp(argv[2], "hang") == 0) {
    sleep(30);
    return 0;
  }
  close(3);
  return 0;
}
