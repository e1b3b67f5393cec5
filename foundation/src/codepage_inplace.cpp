#include <cstdint>

#include "foundation/codepage.h"

namespace {

constexpr unsigned char k_unmapped = 0xFF;

struct Pair_Entry {
  unsigned char lead, next, out;
};

// The two-byte sequences with a fixed result; the letters of U+0108-U+0117 and U+0145-U+0159
// that are not listed give FF.
constexpr Pair_Entry k_pairs[] = {
    {0xC3, 0x93, 0xD3}, {0xC3, 0xB3, 0xF3}, {0xC4, 0x84, 0xA5}, {0xC4, 0x85, 0xB9},
    {0xC4, 0x86, 0xC6}, {0xC4, 0x87, 0xE6}, {0xC4, 0x98, 0xCA}, {0xC4, 0x99, 0xEA},
    {0xC5, 0x81, 0xA3}, {0xC5, 0x82, 0xB3}, {0xC5, 0x83, 0xD1}, {0xC5, 0x84, 0xF1},
    {0xC5, 0x9A, 0x8C}, {0xC5, 0x9B, 0x9C}, {0xC5, 0xB9, 0x8F}, {0xC5, 0xBA, 0x9F},
    {0xC5, 0xBB, 0xAF}, {0xC5, 0xBC, 0xBF}, {0xC2, 0xB7, 0xB7}, {0xC2, 0xA0, 0x20},
};

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

unsigned char via_code_page(char32_t c) {
  if (c > 0xFFFF || !w1250_has(static_cast<char16_t>(c))) return k_unmapped;
  return static_cast<unsigned char>(utf16_to_w1250_char(static_cast<char16_t>(c)));
}

unsigned char convert_pair(unsigned char c, unsigned char d) {
  for (const auto& p : k_pairs) {
    if (p.lead == c && p.next == d) return p.out;
  }
  if (c == 0xC4 && d >= 0x88 && d <= 0x97) return k_unmapped;
  if (c == 0xC5 && d >= 0x85 && d <= 0x99) return k_unmapped;
  if (c < 0xC2) return k_unmapped;  // overlong forms
  // Other letters keep their Windows-1250 byte when the code page has one.
  return via_code_page((static_cast<char32_t>(c & 0x1F) << 6) | (d & 0x3F));
}

}  // namespace

char* utf8_to_w1250(char* text) {
  if (text == nullptr) return nullptr;
  auto* in = reinterpret_cast<unsigned char*>(text);
  auto* out = in;
  for (;;) {
    unsigned char c = in[0];
    // A sequence is only taken when all its bytes are continuation bytes, so the terminating
    // zero is never skipped.
    if (c >= 0xC0 && c <= 0xC7 && c != 0xC6 && is_continuation(in[1])) {
      *out++ = convert_pair(c, in[1]);
      in += 2;
    } else if (c == 0xCB && in[1] == 0x99) {
      *out++ = k_unmapped;
      in += 2;
    } else if (c == 0xE2 && in[1] == 0x80 && is_continuation(in[2])) {
      unsigned char e = in[2];
      *out++ = e == 0x93 ? '-' : e == 0x9D ? '"' : via_code_page(0x2000 | (e & 0x3F));
      in += 3;
    } else {
      *out++ = c;
      ++in;
      if (c == 0) break;
    }
  }
  return text;
}

char* iso2_to_w1250(char* text) {
  if (text == nullptr) return nullptr;
  static constexpr unsigned char k_from[] = {0xA1, 0xA6, 0xAC, 0xB1, 0xB6, 0xBC};
  static constexpr unsigned char k_to[] = {0xA5, 0x8C, 0x8F, 0xB9, 0x9C, 0x9F};
  for (auto* p = reinterpret_cast<unsigned char*>(text); *p != 0; ++p) {
    for (int i = 0; i < 6; ++i) {
      if (*p == k_from[i]) {
        *p = k_to[i];
        break;
      }
    }
  }
  return text;
}
