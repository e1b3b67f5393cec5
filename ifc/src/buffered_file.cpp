/*
 * Feeds a byte reader from either a plain descriptor or a zip entry, through one buffer that
 * refill() tops up. A successful open() chooses the source, records its announced size, allocates
 * the buffer and primes the first byte; get_char() then calls refill() whenever the buffer runs
 * out. Both sources share read_input(), so end and error handling exist once. The path helpers
 * decide whether a path means zip input and convert it to the bytes the system calls take.
 */
#include "buffered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "foundation/memory_guard.h"
#include "zip_file_stand_in.h"

Ifc_Buffered_File::Ifc_Buffered_File() = default;

Ifc_Buffered_File::~Ifc_Buffered_File() { close(); }

// Can be called repeatedly, since every handle is put back to its empty state. read_failed_ and
// input_size_ are left alone, so they can still be queried afterwards.
void Ifc_Buffered_File::close() {
  archive_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.reset();
  position_ = bytes_in_buffer_ = 0;
}

bool Ifc_Buffered_File::open(std::u16string_view path, bool zip) {
  close();
  input_size_ = 0;
  consumed_ = record_count_ = 0;
  pushed_back_ = ended_ = read_failed_ = false;
  if (!(zip ? open_zip(path) : open_plain(path_to_utf8(path)))) {
    // open_plain() may fail with the descriptor already open, and open_zip() with an archive
    // object in place; this releases either.
    close();
    return false;
  }
  buffer_.reset(new (std::nothrow) std::uint8_t[buffer_size]);
  if (!buffer_) fatal_out_of_memory();
  // Priming needs the buffer, because refill() returns 0 without one. It makes ended() and
  // has_bytes() meaningful before the caller's first read: an empty file is already ended here.
  push_back(get_char());
  return true;
}

bool Ifc_Buffered_File::open_plain(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  // A directory opens for reading on Linux but is no input.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  input_size_ = st.st_size;
  return true;
}

bool Ifc_Buffered_File::open_zip(std::u16string_view path) {
  // "a.zip|b.ifc" splits into archive "a.zip" and entry "b.ifc". Without a bar, find() gives npos
  // and substr() takes the whole path as the archive.
  const std::size_t bar = path.find(u'|');
  const std::u16string_view archive = path.substr(0, bar);
  archive_ = std::make_unique<Zip_File>(path_to_utf8(archive));
  if (bar == std::u16string_view::npos) {
    if (!archive_->first()) return false;
  } else {
    const std::u16string_view entry = path.substr(bar + 1);
    if (entry.find(u'|') != std::u16string_view::npos) return false;
    if (!archive_->locate(path_to_utf8(entry).c_str())) return false;
  }
  input_size_ = static_cast<std::int64_t>(archive_->current_size());
  return true;
}

long Ifc_Buffered_File::read_input(std::uint8_t* into, std::size_t count) {
  if (archive_) return archive_->read(into, static_cast<unsigned>(count));
  for (;;) {
    // A signal can interrupt the read before any data arrives; that is retried rather than
    // reported as an error.
    const ssize_t n = ::read(fd_, into, count);
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

int Ifc_Buffered_File::refill() {
  // Must run before the next line zeroes the count, or delivered() would lose the finished buffer.
  consumed_ += bytes_in_buffer_;
  position_ = bytes_in_buffer_ = 0;
  if (ended_ || !buffer_) return 0;
  const long n = read_input(buffer_.get(), buffer_size);
  if (n <= 0) {
    ended_ = true;
    // A read error, or an input shorter than announced (a truncated zip entry, a file that shrank
    // while it was read), leaves the content incomplete.
    if (n < 0 || static_cast<std::int64_t>(consumed_) < input_size_) read_failed_ = true;
    return 0;
  }
  bytes_in_buffer_ = static_cast<std::size_t>(n);
  // Byte 0 is returned right here, so the next get_char() starts at index 1.
  position_ = 1;
  return buffer_[0];
}

namespace {

bool has_ifczip_extension(std::u16string_view path) {
  const std::size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  constexpr std::u16string_view want = u".IFCZIP";
  const std::u16string_view ext = path.substr(dot);
  if (ext.size() != want.size()) return false;
  for (std::size_t i = 0; i < ext.size(); ++i) {
    char16_t c = ext[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != want[i]) return false;
  }
  return true;
}

}  // namespace

bool is_zip_path(std::u16string_view path) {
  if (has_ifczip_extension(path)) return true;
  if (path.find(u'|') == std::u16string_view::npos) return false;
  struct stat st {};
  return ::stat(path_to_utf8(path).c_str(), &st) != 0;
}

std::string path_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80. The
      // ++i consumes the low surrogate.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}
