/*
 * Gives out small integer handles for open files and does the I/O directly on the POSIX
 * descriptors behind them. A handle is the index of a slot in one process-wide table guarded by a
 * mutex. Both open calls go through open_file() and register_handle(); reading, writing, size and
 * flush look the descriptor up again through descriptor(). Freed slots are reused, so a handle
 * must not be used after ostfl_close() or ostfl_reset().
 */
#include "foundation/file_handles.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "foundation/codepage.h"

namespace {

// One slot of the handle table; an empty name marks a free slot.
struct OSTFL_DSC {
  std::u16string file_name;
  int fd = -1;
  // This flag decides whether the slot is taken.
  bool used = false;
};

struct Handle_Table {
  std::mutex lock;
  std::vector<OSTFL_DSC> slots;
};

Handle_Table& table() {
  static Handle_Table t;
  return t;
}

// Kept per thread. A successful open does not reset it, so it is meaningful only right after a
// failed one.
thread_local int last_error = 0;

int open_flags(int flags) {
  // Programs started through exec do not inherit the descriptors.
  int result = O_CLOEXEC;
  switch (flags & 3) {
    case ostfl_write_only:
      result |= O_WRONLY;
      break;
    case ostfl_read_write:
      result |= O_RDWR;
      break;
    default:  // 0 and "none of these" (read data only)
      result |= O_RDONLY;
      break;
  }
  switch (flags & 0x700) {
    case ostfl_create:
      result |= O_CREAT;
      break;
    case ostfl_truncate:
    case ostfl_truncate | ostfl_exclusive:
      result |= O_TRUNC;
      break;
    case ostfl_create | ostfl_truncate:
      result |= O_CREAT | O_TRUNC;
      break;
    case ostfl_create | ostfl_exclusive:
    case ostfl_create | ostfl_truncate | ostfl_exclusive:
      // Truncation needs no flag here: O_EXCL lets only a newly created file through, and that is
      // empty.
      result |= O_CREAT | O_EXCL;
      break;
    default:  // open existing
      break;
  }
  return result;
}

int error_of_errno(int e) {
  if (e == EMFILE || e == ENFILE) return ostfl_error_too_many;
  if (e == EACCES || e == EPERM || e == EROFS) return ostfl_error_access;
  return ostfl_error_other;
}

// Registers an opened descriptor: the first free slot, else a new one at the end.
int register_handle(const char16_t* name, int fd) {
  Handle_Table& t = table();
  std::lock_guard guard(t.lock);
  size_t index = 0;
  while (index < t.slots.size() && t.slots[index].used) ++index;
  if (index == t.slots.size()) t.slots.emplace_back();
  OSTFL_DSC& slot = t.slots[index];
  slot.file_name = name;
  slot.fd = fd;
  slot.used = true;
  return static_cast<int>(index);
}

// The descriptor of an open handle, or -1.
int descriptor(int h) {
  if (h < 0) return -1;
  Handle_Table& t = table();
  // The lock covers the lookup, not the I/O that follows, so a handle has to stay open until the
  // calls using it return.
  std::lock_guard guard(t.lock);
  if (static_cast<size_t>(h) >= t.slots.size() || !t.slots[h].used) return -1;
  return t.slots[h].fd;
}

int open_file(const char16_t* name, int flags) {
  if (name == nullptr || *name == 0) {
    // Set by hand because ostfl_sopen() derives its error from errno.
    errno = ENOENT;
    return -1;
  }
  const std::string native = utf16_to_utf8(name);
  int fd;
  do {
    fd = ::open(native.c_str(), open_flags(flags), 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

int ostfl_open(const char16_t* name, int flags) {
  const int fd = open_file(name, flags);
  if (fd < 0) {
    last_error = ostfl_error_too_many;
    return -1;
  }
  return register_handle(name, fd);
}

int ostfl_sopen(const char16_t* name, int flags, int /*share*/) {
  const int fd = open_file(name, flags);
  if (fd < 0) {
    last_error = error_of_errno(errno);
    return -1;
  }
  return register_handle(name, fd);
}

int ostfl_error() { return last_error; }

bool ostfl_close(int h) {
  if (h < 0) return false;
  int fd;
  {
    Handle_Table& t = table();
    std::lock_guard guard(t.lock);
    if (static_cast<size_t>(h) >= t.slots.size() || !t.slots[h].used) return false;
    OSTFL_DSC& slot = t.slots[h];
    fd = slot.fd;
    // Freed before the descriptor is closed, so a second close of this handle finds no used slot
    // and returns false. The slot stays in the vector, which keeps the other handles' indices
    // valid.
    slot = OSTFL_DSC{};
  }
  ::close(fd);
  return true;
}

std::int64_t ostfl_size(int h) {
  const int fd = descriptor(h);
  struct stat st {};
  // A result of 0 can mean an empty file, a bad handle or a failed fstat.
  if (fd < 0 || ::fstat(fd, &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_size);
}

// Repeats short reads until n bytes or the end of the file: asking for 100 with 30 left returns
// 30. An error gives -1 even when some bytes have already arrived.
std::int64_t ostfl_read(int h, void* buffer, std::int64_t n) {
  if (h < 0) return 0;
  const int fd = descriptor(h);
  if (fd < 0 || (buffer == nullptr && n > 0)) return -1;
  auto* out = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < n) {
    const ssize_t got = ::read(fd, out + done, static_cast<size_t>(n - done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::int64_t ostfl_write(int h, const void* buffer, std::int64_t n) {
  if (h < 0) return 0;
  const int fd = descriptor(h);
  if (fd < 0 || (buffer == nullptr && n > 0)) return -1;
  const auto* in = static_cast<const char*>(buffer);
  std::int64_t done = 0;
  while (done < n) {
    // One write may take fewer bytes than asked, so the rest is offered again.
    const ssize_t put = ::write(fd, in + done, static_cast<size_t>(n - done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += put;
  }
  return done;
}

void ostfl_flush(int h) {
  const int fd = descriptor(h);
  if (fd >= 0) ::fsync(fd);
}

void ostfl_reset() {
  Handle_Table& t = table();
  std::lock_guard guard(t.lock);
  for (OSTFL_DSC& slot : t.slots) {
    if (slot.used) ::close(slot.fd);
  }
  // Numbering starts again at 0 after this.
  t.slots.clear();
}
