/*
 * A string held as a single pointer to its characters, with a header for length and capacity just
 * before them in the same heap block. A null pointer stands for an empty string with no block.
 * Writers first make room through reserve or grow, then write the characters, the terminating zero
 * and the length. Making room may move the block, so text that lies inside it is remembered by
 * offset.
 */
#include "foundation/ost_str.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "foundation/codepage.h"
#include "foundation/memory_guard.h"
#include "foundation/text_util.h"

namespace {

// Added to each block size for the Header that reallocate places before the text, so it must not
// be smaller than that type.
constexpr std::size_t k_header_bytes = 8;
// Blocks are sized in int32 characters; past that the program is out of memory anyway.
constexpr std::size_t k_max_capacity = 0x3FFFFFF0;

int text_length(const char* text) {
  std::size_t n = text != nullptr ? std::strlen(text) : 0;
  if (n > k_max_capacity) fatal_out_of_memory();
  return static_cast<int>(n);
}

}  // namespace

void* ost_realloc(void* block, std::size_t bytes) {
  void* p = std::realloc(block, bytes);
  if (p == nullptr) fatal_out_of_memory();
  return p;
}

OstStr& OstStr::operator=(const OstStr& other) {
  if (this != &other) assign(other.text_);
  return *this;
}

OstStr& OstStr::operator=(OstStr&& other) noexcept {
  if (this != &other) {
    // Releases the old block before taking over the other one; the source is left null, which is a
    // valid empty string.
    free();
    text_ = other.text_;
    other.text_ = nullptr;
  }
  return *this;
}

// Where a text lies inside this string's block (reallocation would move it), else -1.
std::ptrdiff_t OstStr::offset_in_block(const void* p) const {
  if (text_ == nullptr) return -1;
  auto* c = static_cast<const char*>(p);
  // Comparing unrelated pointers with a plain <= has no specified result, while std::less_equal
  // gives a total order.
  std::less_equal<const char*> le;
  return le(text_, c) && le(c, text_ + capacity()) ? c - text_ : -1;
}

int OstStr::length() const { return text_ != nullptr ? header()->length : 0; }

int OstStr::capacity() const { return text_ != nullptr ? header()->capacity : 0; }

void OstStr::reallocate(std::size_t block_bytes, int new_capacity) {
  // Must be read before text_ is replaced. An existing block keeps its length and text through the
  // realloc, and only a new one needs them set.
  bool fresh = text_ == nullptr;
  void* block = ost_realloc(fresh ? nullptr : header(), block_bytes);
  auto* h = static_cast<Header*>(block);
  text_ = reinterpret_cast<char*>(h + 1);
  h->capacity = new_capacity;
  if (fresh) {
    h->length = 0;
    text_[0] = 0;
  }
}

void OstStr::reserve(int n) {
  // n includes the terminator. Room equal to the capacity is not enough here, so a request for
  // exactly that much reallocates.
  if (text_ != nullptr && n < capacity()) return;
  if (n <= 0) return;
  if (static_cast<std::size_t>(n) > k_max_capacity) fatal_out_of_memory();
  reallocate(2 * static_cast<std::size_t>(n) + k_header_bytes, n);
}

void OstStr::grow(int n) {
  int c = capacity();
  int l = length();
  // The strict test leaves a place for the terminator. With capacity 12 and length 11, one more
  // character grows the block to 2 * (1 + 12) + 1 = 27.
  if (n + l < c) return;
  std::size_t wanted = 2 * (static_cast<std::size_t>(n) + static_cast<std::size_t>(c)) + 1;
  if (n < 0 || wanted > k_max_capacity) fatal_out_of_memory();
  reallocate(wanted + k_header_bytes, static_cast<int>(wanted));
}

void OstStr::assign(const char* text) {
  int n = text_length(text);
  if (n == 0) {
    clear();
    return;
  }
  if (text == text_) return;
  reserve(n + 1);  // a text inside this block is shorter than the capacity: no move
  // memmove, because the source may be a tail of this same string and overlap the target.
  std::memmove(text_, text, static_cast<std::size_t>(n) + 1);
  set_length_field(n);
}

void OstStr::assign_wide(const char16_t* text) {
  std::string converted = utf16_to_w1250(std::u16string_view(text != nullptr ? text : u""));
  assign(converted.c_str());
}

void OstStr::append(const char* text) {
  if (text_ == nullptr) {
    assign(text);
    return;
  }
  if (text == nullptr) return;
  int old = length();
  int n = text_length(text);
  // Taken before reserve, which may move the block and leave the pointer dangling; afterwards the
  // pointer is rebuilt from the offset.
  std::ptrdiff_t inside = offset_in_block(text);
  reserve(old + n + 1);
  if (inside >= 0) text = text_ + inside;
  std::memmove(text_ + old, text, static_cast<std::size_t>(n));
  // Written by hand, since appending a string to itself overwrites the terminator that would have
  // been copied.
  text_[old + n] = 0;
  set_length_field(old + n);
}

void OstStr::append_char(char c) {
  // A zero would end the text, so it is ignored.
  if (c == 0) return;
  grow(1);
  int l = length();
  text_[l] = c;
  text_[l + 1] = 0;
  set_length_field(l + 1);
}

// Unlike append, this copies zero bytes too. The length counts them, but the comparisons stop at
// the first one.
void OstStr::append_data(const void* bytes, int n) {
  if (n <= 0 || bytes == nullptr) return;
  std::ptrdiff_t inside = offset_in_block(bytes);
  grow(n);
  if (inside >= 0) bytes = text_ + inside;
  int l = length();
  std::memmove(text_ + l, bytes, static_cast<std::size_t>(n));
  text_[l + n] = 0;
  set_length_field(l + n);
}

void OstStr::set_length(int n) {
  if (n < 0) n = 0;
  int old = length();
  reserve(n + 1);
  // Extending shows zero bytes, never what the block happened to hold.
  if (n > old) std::memset(text_ + old, 0, static_cast<std::size_t>(n - old));
  // Needed when shortening as well, where it cuts off the old text.
  text_[n] = 0;
  set_length_field(n);
}

void OstStr::clear() {
  if (text_ == nullptr) return;
  // The block is kept for reuse; free releases it.
  text_[0] = 0;
  set_length_field(0);
}

void OstStr::free() {
  if (text_ == nullptr) return;
  std::free(header());
  text_ = nullptr;
}

int OstStr::compare(const char* text) const {
  int r = std::strcmp(c_str(), text != nullptr ? text : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int OstStr::compare_nocase(const char* text) const {
  const char* a = c_str();
  const char* b = text != nullptr ? text : "";
  for (;; ++a, ++b) {
    // Bytes are compared as unsigned after lowering, so letters above 0x7F sort after ASCII ones.
    auto la = static_cast<unsigned char>(w1250_to_lower(*a));
    auto lb = static_cast<unsigned char>(w1250_to_lower(*b));
    if (la != lb) return la < lb ? -1 : 1;
    if (la == 0) return 0;
  }
}

bool OstStr::equals(const char* text) const {
  // Null equals nothing, not even an empty string, whereas compare treats null as empty.
  return text != nullptr && std::strcmp(c_str(), text) == 0;
}

bool OstStr::ends_with(const char* text) const {
  // With no block the answer is false even for an empty suffix; once a block exists, an empty or
  // null suffix matches.
  if (text_ == nullptr) return false;
  int n = text_length(text);
  int l = length();
  return n <= l &&
         std::memcmp(text_ + l - n, text != nullptr ? text : "", static_cast<std::size_t>(n)) == 0;
}
