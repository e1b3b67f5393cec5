#pragma once
// Text output for the signal path: no allocation, no locks, only write(2).

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace crash::signal_safe {

inline std::size_t text_length(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

inline void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

inline void write_text(int fd, const char* s) { write_all(fd, s, text_length(s)); }

// Digits of value in base 10 or 16 (lower case), without a prefix.
inline void format_unsigned(char* out, unsigned long long value, unsigned base) {
  char digits[32];
  int n = 0;
  do {
    const unsigned d = static_cast<unsigned>(value % base);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= base;
  } while (value != 0 && n < 31);
  int i = 0;
  while (n > 0) out[i++] = digits[--n];
  out[i] = '\0';
}

inline void write_unsigned(int fd, unsigned long long value, unsigned base) {
  char number[32];
  format_unsigned(number, value, base);
  write_text(fd, number);
}

}  // namespace crash::signal_safe
