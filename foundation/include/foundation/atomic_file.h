#pragma once
// Replacing a file so that it is never left half-written: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target.

#include <cstddef>
#include <filesystem>

// Creates the missing folders of the path, writes `size` bytes and renames the result over
// `target`. False on any failure (folder, open, short write, full disk, flush, close, rename);
// the target is then unchanged and no temporary file is left behind.
bool write_file_atomically(const std::filesystem::path& target, const void* data, size_t size);

// The same for writers that open a file by its name themselves: they write temp_path(), and
// commit() flushes it and renames it over the target. A replacement that was not committed (or
// whose commit failed) removes its temporary file; the target is then unchanged.
class Atomic_File_Replacement {
 public:
  // New files are private to the user (settings) or get the usual permissions of the user's
  // umask (documents); a replaced file keeps its own either way.
  enum class New_File { private_to_user, usual };

  explicit Atomic_File_Replacement(const std::filesystem::path& target,
                                   New_File access = New_File::private_to_user);
  ~Atomic_File_Replacement();
  Atomic_File_Replacement(const Atomic_File_Replacement&) = delete;
  Atomic_File_Replacement& operator=(const Atomic_File_Replacement&) = delete;

  // False when the temporary file could not be made (no such folder, a folder that is a file,
  // no permission).
  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& temp_path() const { return temp_; }
  // The temporary file's descriptor, for writers that take one.
  int fd() const { return fd_; }
  bool commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool done_ = false;
};
