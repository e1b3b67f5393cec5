#pragma once
// Stand-in for the foundation's Zip_File until the files branch lands: the reading subset the
// STEP reader needs, over minizip, with the same names.

#include <minizip/unzip.h>

#include <cstdint>
#include <string>

class Zip_File_Stand_In {
 public:
  explicit Zip_File_Stand_In(const std::string& utf8_path) { archive_ = unzOpen64(utf8_path.c_str()); }
  ~Zip_File_Stand_In() {
    if (archive_ == nullptr) return;
    if (entry_open_) unzCloseCurrentFile(archive_);
    unzClose(archive_);
  }
  Zip_File_Stand_In(const Zip_File_Stand_In&) = delete;
  Zip_File_Stand_In& operator=(const Zip_File_Stand_In&) = delete;

  bool first() { return archive_ != nullptr && move(unzGoToFirstFile(archive_)); }
  bool locate(const char* name) {
    return archive_ != nullptr && name != nullptr && *name != 0 &&
           move(unzLocateFile(archive_, name, 1));
  }
  std::uint64_t current_size() const { return size_; }
  // Bytes read, 0 at the end of the entry, -1 on an error.
  long read(void* buffer, unsigned count) {
    if (archive_ == nullptr || buffer == nullptr || count == 0) return 0;
    if (!entry_open_) {
      if (unzOpenCurrentFile(archive_) != UNZ_OK) return -1;
      entry_open_ = true;
    }
    const int n = unzReadCurrentFile(archive_, buffer, count);
    return n < 0 ? -1 : n;
  }

 private:
  bool move(int status) {
    if (entry_open_) unzCloseCurrentFile(archive_);
    entry_open_ = false;
    if (status != UNZ_OK) return false;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return false;
    size_ = info.uncompressed_size;
    return true;
  }

  unzFile archive_ = nullptr;
  std::uint64_t size_ = 0;
  bool entry_open_ = false;
};
