#pragma once
// Growable byte buffer that owns its memory. The XML writer and the settings store build their
// output in it; the bytes carry no header or terminator of the buffer's own.

#include <cstdarg>
#include <cstdint>
#include <exception>

// Thrown when bytes are appended to a buffer that does not own its memory.
class OstReadException : public std::exception {
 public:
  const char* what() const noexcept override { return "buffer does not own its memory"; }
};

class OstBuff {
 public:
  // Empty, owns its memory.
  OstBuff() = default;
  // A read-only view of bytes owned elsewhere; appending to it throws OstReadException.
  OstBuff(const void* bytes, std::int32_t length);
  OstBuff(const OstBuff&) = delete;
  OstBuff& operator=(const OstBuff&) = delete;
  virtual ~OstBuff();

  // Appends n bytes; n < 1 appends nothing; null bytes with n > 0 reserve n bytes at the end
  // without copying (their content is undefined).
  void put_data(const void* bytes, std::int32_t n);
  // The same, and returns the address of the n appended bytes (null while the buffer has no
  // memory). The address is valid until the next append.
  std::uint8_t* put_data_at(const void* bytes, std::int32_t n);
  void put_char(char c) { put_byte(static_cast<std::uint8_t>(c)); }
  // Grows to 2 * capacity + 2 when full.
  void put_byte(std::uint8_t b);
  // Makes room for n more bytes: when length + n >= capacity, the capacity grows by exactly n.
  void reserve(std::int32_t n);
  // Appends printf-formatted text (no terminator): measured first, then formatted into exactly
  // the room it needs. Returns the number of bytes appended, or -1 for a format error (nothing
  // appended).
  int put_format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The same for printf-style wrappers; args is left untouched (the caller ends it).
  int put_vformat(const char* format, std::va_list args) __attribute__((format(printf, 2, 0)));

  // Length back to 0; the memory stays for reuse.
  void reset() { length_ = 0; }

  std::int32_t length() const { return length_; }
  std::int32_t capacity() const { return capacity_; }
  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  bool owns_memory() const { return owns_memory_; }

 private:
  void check_owned() const;
  void resize_to(std::int64_t new_capacity);

  std::int32_t length_ = 0;
  std::int32_t capacity_ = 0;
  std::uint8_t* data_ = nullptr;
  bool owns_memory_ = true;
};
