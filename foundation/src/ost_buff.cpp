/*
 * A byte buffer that is either a read-only view of the caller's bytes or an owned block that grows
 * as data is appended. Each write first checks ownership, and growth goes through resize_to, which
 * may move the block, so pointers into it last only until the next growth.
 */
#include "foundation/ost_buff.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/memory_guard.h"

namespace {
constexpr std::int64_t max_capacity = std::numeric_limits<std::int32_t>::max();
}

// The bytes are not copied and must outlive this object. Casting const away is sound because
// check_owned makes the writing methods throw on a view.
OstBuff::OstBuff(const void* bytes, std::int32_t length)
    : length_(length < 0 ? 0 : length),
      capacity_(length < 0 ? 0 : length),
      data_(static_cast<std::uint8_t*>(const_cast<void*>(bytes))),
      owns_memory_(false) {}

OstBuff::~OstBuff() {
  if (owns_memory_) std::free(data_);
}

void OstBuff::check_owned() const {
  if (!owns_memory_) throw OstReadException();
}

void OstBuff::resize_to(std::int64_t new_capacity) {
  if (new_capacity > max_capacity) fatal_out_of_memory();
  void* p = std::realloc(data_, static_cast<std::size_t>(new_capacity));
  if (p == nullptr) fatal_out_of_memory();
  data_ = static_cast<std::uint8_t*>(p);
  capacity_ = static_cast<std::int32_t>(new_capacity);
}

void OstBuff::reserve(std::int32_t n) {
  check_owned();
  if (n < 1) return;
  // A write that would exactly fill the capacity grows too.
  if (std::int64_t{length_} + n >= capacity_) resize_to(std::int64_t{capacity_} + n);
}

void OstBuff::put_data(const void* bytes, std::int32_t n) { put_data_at(bytes, n); }

std::uint8_t* OstBuff::put_data_at(const void* bytes, std::int32_t n) {
  check_owned();
  if (n < 1) return data_ == nullptr ? nullptr : data_ + length_;
  reserve(n);
  std::uint8_t* at = data_ + length_;
  // A null source only reserves the space: the new bytes count towards the length but hold no
  // defined values until the caller fills them.
  if (bytes != nullptr) std::memcpy(at, bytes, static_cast<std::size_t>(n));
  length_ += n;
  return at;
}

void OstBuff::put_byte(std::uint8_t b) {
  check_owned();
  if (length_ >= capacity_) {
    // Growth roughly doubles, from 0 to 2, 6 and 14, which keeps byte-by-byte writing cheap.
    std::int64_t wanted = 2 * std::int64_t{capacity_} + 2;
    if (wanted > max_capacity) wanted = max_capacity;
    if (wanted <= length_) fatal_out_of_memory();
    resize_to(wanted);
  }
  data_[length_++] = b;
}

int OstBuff::put_format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = put_vformat(format, args);
  va_end(args);
  return n;
}

int OstBuff::put_vformat(const char* format, std::va_list args) {
  check_owned();
  va_list measure;
  // vsnprintf uses up its argument list, so the measuring and the writing pass each need their own
  // copy.
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (needed < 0) return -1;
  if (needed >= max_capacity) fatal_out_of_memory();
  // Room for the text and vsnprintf's terminator; the terminator is not part of the buffer.
  std::uint8_t* at = put_data_at(nullptr, needed + 1);
  va_list write;
  va_copy(write, args);
  std::vsnprintf(reinterpret_cast<char*>(at), static_cast<std::size_t>(needed) + 1, format, write);
  va_end(write);
  length_ -= 1;
  return needed;
}
