/*
 * Keeps a byte stream in an unlinked file behind one descriptor. Writing appends at position_,
 * patch overwrites four bytes before that point, and reading goes through buffer_, where
 * buffer_start_ + read_pos_ is the logical read offset. Both sides pass explicit offsets to pread
 * and pwrite, so the descriptor's own file offset plays no part. A write or patch empties the
 * buffer and sets read_pos_ to 0, so call seek before reading again.
 */
#include "report_stream_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reports {

namespace {

std::string temp_folder() {
  const char* dir = std::getenv("TMPDIR");
  // A relative, empty or overlong TMPDIR is ignored in favour of /tmp.
  if (dir != nullptr && dir[0] == '/' && std::strlen(dir) < 4096) return dir;
  return "/tmp";
}

// Widening to unsigned before shifting keeps the top byte out of a signed shift. Bytes 2C 01 00 00
// give 300.
std::int32_t little_endian(const std::uint8_t* b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) |
                                   (static_cast<std::uint32_t>(b[1]) << 8) |
                                   (static_cast<std::uint32_t>(b[2]) << 16) |
                                   (static_cast<std::uint32_t>(b[3]) << 24));
}

}  // namespace

Report_Stream_File::Report_Stream_File() : buffer_(reader_capacity) {
  std::string name = temp_folder() + "/PRNXXXXXX";
  // mkstemp replaces the X letters in place, so name then holds the real file name that unlink
  // needs.
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    // The temporary folder may be unusable; the working folder is the fallback.
    name = "./PRNXXXXXX";
    fd_ = ::mkstemp(name.data());
  }
  if (fd_ >= 0) ::unlink(name.c_str());
}

Report_Stream_File::Report_Stream_File(const std::string& existing_path) : buffer_(reader_capacity) {
  fd_ = ::open(existing_path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) return;
  struct stat st {};
  // The check comes before the unlink, so a directory or device path is refused and left in place.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  ::unlink(existing_path.c_str());
  // Appending goes on at the old end of the file.
  position_ = st.st_size;
}

Report_Stream_File::~Report_Stream_File() {
  if (fd_ >= 0) ::close(fd_);
}

bool Report_Stream_File::reset() {
  buffer_start_ = 0;
  read_pos_ = 0;
  buffered_ = 0;
  position_ = 0;
  return fd_ >= 0 && ::ftruncate(fd_, 0) == 0;
}

bool Report_Stream_File::write(const void* bytes, std::size_t n) {
  if (fd_ < 0) return false;
  // Checked before the first byte goes out, so a refused write leaves position_ alone.
  if (position_ + static_cast<std::int64_t>(n) > stream_limit) return false;
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  std::size_t left = n;
  while (left > 0) {
    const ssize_t w = ::pwrite(fd_, p, left, position_);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    left -= static_cast<std::size_t>(w);
    position_ += w;
  }
  // What the reader holds may be stale now.
  buffered_ = 0;
  read_pos_ = 0;
  return true;
}

bool Report_Stream_File::patch(std::int64_t offset, std::int32_t value) {
  // Only bytes already written may be patched: with position_ 10, offset 6 is the last one
  // allowed.
  if (fd_ < 0 || offset < 0 || offset + 4 > position_) return false;
  const auto u = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                 static_cast<std::uint8_t>(u >> 16),
                                 static_cast<std::uint8_t>(u >> 24)};
  if (::pwrite(fd_, bytes, 4, offset) != 4) return false;
  buffered_ = 0;
  read_pos_ = 0;
  return true;
}

std::int64_t Report_Stream_File::size() const {
  if (fd_ < 0) return 0;
  struct stat st {};
  return ::fstat(fd_, &st) == 0 ? st.st_size : 0;
}

void Report_Stream_File::seek(std::int64_t offset) {
  buffer_start_ = offset < 0 ? 0 : offset;
  read_pos_ = 0;
  buffered_ = 0;
}

bool Report_Stream_File::read(void* bytes, std::size_t n) {
  if (fd_ < 0) return false;
  // With 6 bytes left and 8 wanted, the buffer restarts at the first unread byte, so the value
  // lies in one piece.
  if (buffered_ - read_pos_ < n) {
    buffer_start_ += static_cast<std::int64_t>(read_pos_);
    read_pos_ = 0;
    buffered_ = 0;
    if (buffer_.size() < n) buffer_.resize(n);
    std::size_t got = 0;
    while (got < buffer_.size()) {
      const ssize_t r = ::pread(fd_, buffer_.data() + got, buffer_.size() - got,
                                buffer_start_ + static_cast<std::int64_t>(got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    buffered_ = got;
    // A short read consumes nothing: tell() is the same as before the call.
    if (buffered_ < n) return false;
  }
  std::memcpy(bytes, buffer_.data() + read_pos_, n);
  read_pos_ += n;
  return true;
}

bool Report_Stream_File::read_ints_at(std::int64_t offset, std::int32_t* values, int count) const {
  std::uint8_t bytes[16];
  // The local array holds 16 bytes, hence at most 4 fields.
  if (fd_ < 0 || offset < 0 || count < 0 || count > 4) return false;
  const auto n = static_cast<std::size_t>(count) * 4;
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_, bytes + got, n - got, offset + static_cast<std::int64_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  // Filled only once every byte has arrived, so a failure leaves values untouched.
  for (int i = 0; i < count; ++i) values[i] = little_endian(bytes + 4 * i);
  return true;
}

bool Report_Stream_File::read_int(std::int32_t& value) {
  std::uint8_t b[4];
  if (!read(b, 4)) return false;
  value = little_endian(b);
  return true;
}

}  // namespace reports
