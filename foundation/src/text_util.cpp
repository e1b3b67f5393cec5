#include "foundation/text_util.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/memory_guard.h"
#include "text_tables.h"

char16_t utf16_to_lower(char16_t u) {
  if (u < 0x80) return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + 32) : u;
  const auto* first = text_tables::k_utf16_lower;
  const auto* last = first + text_tables::k_utf16_lower_count;
  const auto* it = std::lower_bound(
      first, last, u, [](const text_tables::Case_Pair& p, char16_t v) { return p.upper < v; });
  return (it != last && it->upper == u) ? it->lower : u;
}

char w1250_to_lower(char c) {
  return static_cast<char>(text_tables::k_w1250_lower[static_cast<unsigned char>(c)]);
}

int wcsicmp_null(const char16_t* a, const char16_t* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  for (;; ++a, ++b) {
    char16_t la = utf16_to_lower(*a);
    char16_t lb = utf16_to_lower(*b);
    if (la != lb) return la < lb ? -1 : 1;
    if (la == 0) return 0;
  }
}

namespace {

bool is_decimal_digit(char16_t u) { return u >= u'0' && u <= u'9'; }

}  // namespace

int natural_compare(const char16_t* a, const char16_t* b) {
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  while (*a != 0 && *b != 0) {
    if (is_decimal_digit(*a) && is_decimal_digit(*b)) {
      // Leading zeros say nothing of the value; a longer run of significant digits is larger.
      while (*a == u'0' && is_decimal_digit(a[1])) ++a;
      while (*b == u'0' && is_decimal_digit(b[1])) ++b;
      size_t length_a = 0;
      size_t length_b = 0;
      while (is_decimal_digit(a[length_a])) ++length_a;
      while (is_decimal_digit(b[length_b])) ++length_b;
      if (length_a != length_b) return length_a < length_b ? -1 : 1;
      for (size_t i = 0; i < length_a; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
      a += length_a;
      b += length_b;
      continue;
    }
    const char16_t la = utf16_to_lower(*a);
    const char16_t lb = utf16_to_lower(*b);
    if (la != lb) return la < lb ? -1 : 1;
    ++a;
    ++b;
  }
  if (*a == 0) return *b == 0 ? 0 : -1;
  return 1;
}

size_t wcs_length(const char16_t* text) {
  if (text == nullptr) return 0;
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

char* ansi_dup(const char* text) {
  if (text == nullptr) return nullptr;
  size_t bytes = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(bytes));
  if (copy == nullptr) fatal_out_of_memory();
  std::memcpy(copy, text, bytes);
  return copy;
}

char16_t* wcs_dup(const char16_t* text) {
  if (text == nullptr) return nullptr;
  size_t bytes = (wcs_length(text) + 1) * sizeof(char16_t);
  auto* copy = static_cast<char16_t*>(std::malloc(bytes));
  if (copy == nullptr) fatal_out_of_memory();
  std::memcpy(copy, text, bytes);
  return copy;
}

bool wcs_empty(const char16_t* text) { return text == nullptr || *text == 0; }
