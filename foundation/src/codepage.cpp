/*
 * Converts text between Windows-1250, UTF-16 and UTF-8, and single ISO 8859 bytes to UTF-16.
 * Single bytes become UTF-16 by direct table lookup, while the way back to Windows-1250 is a
 * binary search in a sorted reverse table built on first use. The Windows-1250 string functions
 * map one unit at a time through the character functions; the UTF-8 pair works on whole code
 * points, so it joins and splits surrogate pairs.
 */
#include "foundation/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text_tables.h"

namespace {

struct Reverse_Entry {
  char16_t unit;
  unsigned char byte;
};

// Units from 0x80 up, sorted, for the UTF-16 to Windows-1250 direction.
const std::array<Reverse_Entry, 128>& reverse_table() {
  // Built once, on the first call, and only read afterwards; C++ makes this initialisation
  // thread-safe.
  static const std::array<Reverse_Entry, 128> table = [] {
    std::array<Reverse_Entry, 128> t{};
    for (int b = 0; b < 128; ++b) {
      t[b] = {text_tables::k_w1250_to_utf16[b + 128], static_cast<unsigned char>(b + 128)};
    }
    // find_reverse's binary search depends on this order by unit.
    std::sort(t.begin(), t.end(),
              [](const Reverse_Entry& a, const Reverse_Entry& b) { return a.unit < b.unit; });
    return t;
  }();
  return table;
}

const Reverse_Entry* find_reverse(char16_t u) {
  const auto& t = reverse_table();
  auto it = std::lower_bound(t.begin(), t.end(), u,
                             [](const Reverse_Entry& e, char16_t v) { return e.unit < v; });
  return (it != t.end() && it->unit == u) ? &*it : nullptr;
}

// Expects a code point up to 0x10FFFF that is no surrogate. Example: U+20AC takes the three-byte
// branch and gives E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

char16_t w1250_to_utf16_char(char c) {
  // Without the cast, a signed char from 0x80 up would be a negative index.
  return text_tables::k_w1250_to_utf16[static_cast<unsigned char>(c)];
}

char utf16_to_w1250_char(char16_t u, char fallback) {
  if (u < 0x80) return static_cast<char>(u);
  const Reverse_Entry* e = find_reverse(u);
  return e != nullptr ? static_cast<char>(e->byte) : fallback;
}

bool w1250_has(char16_t u) { return u < 0x80 || find_reverse(u) != nullptr; }

char16_t iso8859_to_utf16_char(int part, unsigned char byte) {
  // Comes before the range check, so ASCII passes even with an invalid part.
  if (byte < 0x80) return byte;
  if (part < 1 || part > 9) return 0xFFFD;
  return text_tables::k_iso8859_upper[part - 1][byte - 0x80];
}

std::u16string w1250_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out += w1250_to_utf16_char(c);
  return out;
}

std::string utf16_to_w1250(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  // One byte per unit, so a surrogate pair becomes two fallback characters.
  for (char16_t u : text) out += utf16_to_w1250_char(u);
  return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    int extra = b < 0x80                 ? 0
                : b >= 0xF0 && b <= 0xF4 ? 3
                : b >= 0xE0              ? 2
                : b >= 0xC2 && b < 0xE0  ? 1
                                         : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // A sequence cut off by the end of the text fails here, before the loop could read past it.
    bool ok = extra >= 0 && i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto n = static_cast<unsigned char>(text[i + k]);
      ok = is_continuation(n);
      c = (c << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    if (ok && ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
               (extra == 3 && (c < 0x10000 || c > 0x10FFFF)))) {
      ok = false;
    }
    if (!ok) {
      out += u'\uFFFD';
      // Skips only one byte, so decoding resumes at the next: a final E2 82 gives two U+FFFD.
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      // Example: U+1F600 leaves 0xF600, which splits into D83D and DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += extra + 1;
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // The low surrogate is already used up by the pair.
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    append_utf8(out, c);
  }
  return out;
}
