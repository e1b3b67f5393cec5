// libFuzzer target: any bytes read as a zip archive end in results or clean failures, never in
// a crash or an allocation the data asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "foundation/codepage.h"
#include "foundation/zip_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader takes a path: the data goes into an in-memory file.
  const int fd = memfd_create("zip_fuzz", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  {
    Zip_File zip(utf8_to_utf16(path));
    if (zip.first()) {
      char block[4096];
      while (zip.read(block, sizeof block) > 0) {
      }
      const std::string name = zip.current_name();
      if (zip.locate(name.c_str())) {
        std::string content;
        zip.read_entry(content, 1 << 20);
      }
      zip_entry_target_path("/tmp/out", name);
    }
  }
  close(fd);
  return 0;
}
