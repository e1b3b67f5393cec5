// Stands in for the reporter: records its process id and arguments in the file named by its first
// argument, then answers by closing the notification pipe, or with "hang" never answers.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  if (FILE* record = std::fopen(argv[1], "w")) {
    std::fprintf(record, "%d\n", static_cast<int>(getpid()));
    for (int i = 3; i < argc; ++i) std::fprintf(record, "%s\n", argv[i]);
    std::fclose(record);
  }
  if (std::strcmp(argv[2], "hang") == 0) {
    sleep(30);
    return 0;
  }
  close(3);
  return 0;
}
