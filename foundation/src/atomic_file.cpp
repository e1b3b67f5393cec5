#include "foundation/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a failure here does not undo a completed replacement.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// The process's umask, read without changing it (umask() would, for a moment, for every thread).
mode_t process_umask() {
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    }
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  return 022;
}

}  // namespace

Atomic_File_Replacement::Atomic_File_Replacement(const std::filesystem::path& target,
                                                 New_File access)
    : target_(target) {
  if (target.empty() || !target.has_filename()) return;
  std::string temp = (folder_of(target) / ("." + target.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd_ < 0) return;
  temp_ = temp;
  // A replaced file keeps its permissions; a new one stays private (mkstemp's 0600) unless
  // it is a document, which gets what the user's umask gives.
  struct stat old_status {};
  if (::stat(target.c_str(), &old_status) == 0) {
    ::fchmod(fd_, old_status.st_mode & 07777);
  } else if (access == New_File::usual) {
    ::fchmod(fd_, 0666 & ~process_umask());
  }
}

Atomic_File_Replacement::~Atomic_File_Replacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!done_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool Atomic_File_Replacement::commit() {
  if (fd_ < 0 || done_) return false;
  // The writer may have written through its own handle: flush what reached the file.
  bool ok = ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  ok = ok && ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) return false;
  done_ = true;
  sync_folder(folder_of(target_));
  return true;
}

bool write_file_atomically(const std::filesystem::path& target, const void* data, size_t size) {
  if (target.empty() || !target.has_filename()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_of(target), ec);
  Atomic_File_Replacement file(target);
  return file.is_open() && write_all(file.fd(), static_cast<const char*>(data), size) &&
         file.commit();
}
