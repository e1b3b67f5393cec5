#pragma once
// OstStr: a heap string of 8-bit Windows-1250 characters, one pointer wide, so that it fits in
// plain records. The pointer is null (the empty text) or points at the characters of a block
// whose header {capacity, length} (two int32) sits just before them; the characters are always
// zero-terminated. Parsers collect texts in it one character at a time.

#include <cstddef>
#include <cstdint>

// realloc that ends the program through fatal_out_of_memory when it fails.
void* ost_realloc(void* block, std::size_t bytes);

class OstStr {
 public:
  OstStr() = default;
  OstStr(const char* text) { assign(text); }  // NOLINT(google-explicit-constructor)
  OstStr(const OstStr& other) { assign(other.text_); }
  OstStr(OstStr&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  OstStr& operator=(const OstStr& other);
  OstStr& operator=(OstStr&& other) noexcept;
  ~OstStr() { free(); }

  // Null or empty text: clear(); else the text is copied with room reserved for it exactly.
  void assign(const char* text);
  // A UTF-16 text converted to Windows-1250 ('?' for characters it lacks).
  void assign_wide(const char16_t* text);
  // On a null string the same as assign; a null text does nothing.
  void append(const char* text);
  // A zero character is ignored; growth is geometric (see grow).
  void append_char(char c);
  void append_data(const void* bytes, int n);
  // Cuts to n characters, or extends to n with zero bytes.
  void set_length(int n);
  // Keeps the block: first character zero, length 0.
  void clear();
  // Frees the block; the string becomes null.
  void free();
  // Capacity n (block of 2n + 8 bytes) unless the capacity is already more than n.
  void reserve(int n);
  // Room for n more characters: when length + n reaches the capacity c, the capacity becomes
  // 2(n + c) + 1.
  void grow(int n);

  // Byte-wise comparison; null strings and null texts count as the empty text.
  int compare(const char* text) const;
  // The same with Windows-1250 letters folded to lower case.
  int compare_nocase(const char* text) const;
  bool equals_nocase(const char* text) const { return compare_nocase(text) == 0; }
  // Byte-wise equality; a null text gives false, a null string is the empty text.
  bool equals(const char* text) const;
  // False for a null string or a longer text; else the string ends with the text (case-sensitive).
  bool ends_with(const char* text) const;

  // The characters, or null for a null string.
  char* data() const { return text_; }
  // Never null: "" for a null string.
  const char* c_str() const { return text_ != nullptr ? text_ : ""; }
  int length() const;
  int capacity() const;
  bool empty() const { return length() == 0; }

 private:
  struct Header {
    std::int32_t capacity;
    std::int32_t length;
  };
  Header* header() const { return reinterpret_cast<Header*>(text_) - 1; }
  void reallocate(std::size_t block_bytes, int new_capacity);
  void set_length_field(int n) { header()->length = n; }
  std::ptrdiff_t offset_in_block(const void* p) const;

  char* text_ = nullptr;
};
