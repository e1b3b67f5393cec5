/*
 * Tells whether an instance of the program is running, by means of flock on one file in the
 * runtime or temporary folder. A starting instance keeps the file open with a shared lock until
 * release_running_mutex, and the probe tries for an exclusive lock, which a shared holder blocks.
 * The held descriptor is process-wide and guarded by a mutex.
 */
#include "foundation/running_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::mutex lock_guard_mutex;
int held_fd = -1;

// An absolute folder from the variable, else empty.
std::string absolute_dir(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

// The file opened without following a planted link; -1 on failure.
int open_lock_file() {
  const std::string path = running_lock_path();
  if (path.empty()) return -1;
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

std::string running_lock_path() {
  std::string folder = absolute_dir("XDG_RUNTIME_DIR");
  if (folder.empty()) folder = absolute_dir("TMPDIR");
  if (folder.empty()) folder = "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder + k_running_lock_name;
}

bool create_running_mutex() {
  std::lock_guard<std::mutex> guard(lock_guard_mutex);
  if (held_fd >= 0) return true;
  const int fd = open_lock_file();
  if (fd < 0) return false;
  // Exclusive first: it succeeds only when no other instance holds the lock.
  const bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  // The exclusive lock becomes a shared one, so later instances can hold theirs too and each
  // holder still blocks the probe.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  held_fd = fd;
  return alone;
}

void release_running_mutex() {
  std::lock_guard<std::mutex> guard(lock_guard_mutex);
  if (held_fd < 0) return;
  ::flock(held_fd, LOCK_UN);
  ::close(held_fd);
  held_fd = -1;
}

bool program_instance_running() {
  const int fd = open_lock_file();
  if (fd < 0) return false;
  // A fresh open has a lock of its own, so this also fails when the holder is this same process.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (free) ::flock(fd, LOCK_UN);
  ::close(fd);
  return !free;
}
