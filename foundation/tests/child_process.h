#pragma once
// Waiting for a child process of a test with a bound: on the child's end itself (a process file
// descriptor), never by sleeping and looking again.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace test_support {

// Waits at most `bound` for fd to become readable (or closed); true when it did.
inline bool wait_readable(int fd, std::chrono::milliseconds bound) {
  pollfd ready_fd{fd, POLLIN, 0};
  int ready = 0;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  do {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    ready = ::poll(&ready_fd, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// Waits until the child ends, at most `bound`; true with its status when it has. A child that
// outlives the bound is killed (and reaped), and the answer is false.
inline bool wait_for_child(pid_t pid, std::chrono::milliseconds bound, int& status) {
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  const bool ended = handle >= 0 && wait_readable(handle, bound);
  if (handle >= 0) ::close(handle);
  if (!ended) ::kill(pid, SIGKILL);
  return ::waitpid(pid, &status, 0) == pid && ended;
}

// Waits until a file that a child process writes appears, at most `bound`; true when it did. The
// child writes it under another name and renames it into place, so that it is whole once there.
inline bool wait_for_file(const std::filesystem::path& path, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Reads one line from fd, waiting at most `bound` for each piece; "" when none came.
inline std::string read_line(int fd, std::chrono::milliseconds bound) {
  std::string line;
  char c = 0;
  while (wait_readable(fd, bound) && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace test_support
