// STEP string decoding into UTF-16. Every loop also ends at the end of the input, and a malformed
// \X2\ or \X4\ run ends at the first byte that is not a hexadecimal digit, so a broken string
// cannot swallow the rest of the file.
#include "ifc/step_decode.h"

#include "foundation/codepage.h"
#include "ifc/ifc_strings.h"
#include "ifc/step_store.h"

namespace {

constexpr char16_t replacement = 0xFFFD;
constexpr int no_page = -1;
// A string starts in ISO 8859-1 (\PA\), the alphabet the exchange format defines as the default
// for \S\ and \X\hh; \PA\ .. \PI\ select 28591 .. 28599 for the rest of the string.
constexpr int default_page = 0;

int hex_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') c -= 'a' - 'A';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Converts one byte from the selected page (0 .. 8: 28591 .. 28599, no_page: unknown).
char16_t from_page(int page, int byte) {
  if (byte < 0x80) return static_cast<char16_t>(byte);
  if (page == no_page) return replacement;
  return iso8859_to_utf16_char(page + 1, static_cast<unsigned char>(byte));
}

void append_code_point(std::u16string& out, uint32_t cp) {
  if (cp > 0x10FFFF) {
    out.push_back(replacement);
  } else if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// Drops the expected bytes of `tail` as long as they match; a mismatch is given back.
bool drop_expected(Step_Input& in, const char* tail) {
  for (; *tail; ++tail) {
    int c = in.get();
    if (c < 0) return false;
    if (c != *tail) {
      in.unget();
      return true;
    }
  }
  return true;
}

// \X2\ (digits 4) or \X4\ (digits 8) groups after the backslash that opened them was dropped.
// False when the input ended.
bool decode_hex_groups(Step_Input& in, int digits, std::u16string& out) {
  for (;;) {
    uint32_t value = 0;
    for (int k = 0; k < digits; ++k) {
      int c = in.get();
      if (c < 0) return false;
      if (k == 0 && c == '\\') return drop_expected(in, "X0\\");
      int h = hex_value(c);
      if (h < 0) {
        in.unget();  // not a group: leave the run and decode this byte normally
        return true;
      }
      value = value * 16 + static_cast<uint32_t>(h);
    }
    if (digits == 4)
      out.push_back(static_cast<char16_t>(value));
    else
      append_code_point(out, value);
  }
}

// A UTF-8 lead byte: how many continuation bytes follow, its payload bits, and the range the first
// continuation byte must lie in (which rules out overlong forms, surrogates and values past
// 0x10FFFF). `more` is 0 for a byte that cannot lead a sequence.
struct Utf8_Lead {
  int more;
  uint32_t bits;
  int lo;
  int hi;
};

Utf8_Lead utf8_lead(int lead) {
  uint32_t b = static_cast<uint32_t>(lead);
  if (lead >= 0xC2 && lead <= 0xDF) return {1, b & 0x1F, 0x80, 0xBF};
  if (lead >= 0xE0 && lead <= 0xEF)
    return {2, b & 0x0F, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF};
  if (lead >= 0xF0 && lead <= 0xF4)
    return {3, b & 0x07, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF};
  return {0, 0, 0, 0};
}

// A raw byte of 0x80 or above: a UTF-8 sequence when it is one, else one unit of the byte's value.
// A continuation byte that does not fit is given back; the bytes taken so far become one unit
// each, as they would on their own (continuation bytes never lead a sequence).
bool decode_raw(Step_Input& in, int lead, std::u16string& out) {
  Utf8_Lead u = utf8_lead(lead);
  uint32_t cp = u.bits;
  char16_t taken[4] = {static_cast<char16_t>(lead)};
  int n = 1;
  for (int k = 0; k < u.more; ++k) {
    int c = in.get();
    int lo = k == 0 ? u.lo : 0x80, hi = k == 0 ? u.hi : 0xBF;
    if (c < lo || c > hi) {
      if (c >= 0) in.unget();
      out.append(taken, static_cast<size_t>(n));
      return c >= 0;
    }
    taken[n++] = static_cast<char16_t>(c);
    cp = (cp << 6) | static_cast<uint32_t>(c & 0x3F);
  }
  if (u.more == 0)
    out.push_back(static_cast<char16_t>(lead));
  else
    append_code_point(out, cp);
  return true;
}

// After a backslash. False when the input ended.
bool decode_escape(Step_Input& in, int& page, std::u16string& out) {
  int c = in.get();
  if (c < 0) return false;
  if (c == 'P') {
    int p = in.get();
    if (p < 0) return false;
    page = (p >= 'A' && p <= 'I') ? p - 'A' : no_page;
    return in.get() >= 0;  // the closing backslash
  }
  if (c == 'S') {
    if (in.get() < 0) return false;  // the backslash
    int b = in.get();
    if (b < 0) return false;
    out.push_back(from_page(page, (b + 128) & 0xFF));
    return true;
  }
  if (c != 'X') {
    out.push_back(static_cast<char16_t>(c));  // also "\\" gives one backslash
    return true;
  }
  int d = in.get();
  if (d < 0) return false;
  if (d == '\\') {
    // Two hexadecimal digits; a byte that is not one is given back (it may be the closing quote).
    int value = 0;
    for (int k = 0; k < 2; ++k) {
      int h = in.get();
      if (h < 0) return false;
      int v = hex_value(h);
      if (v < 0) {
        in.unget();
        break;
      }
      value = value * 16 + v;
    }
    out.push_back(from_page(page, value));
    return true;
  }
  if (d == '2' || d == '4') {
    if (in.get() < 0) return false;  // the backslash after X2 / X4
    return decode_hex_groups(in, d == '2' ? 4 : 8, out);
  }
  out.push_back(static_cast<char16_t>(d));
  return true;
}

// Bytes that stand for themselves in a string: ASCII except the quote and the backslash.
struct Plain_Text_Bytes {
  bool plain[256] = {};
  constexpr Plain_Text_Bytes() {
    for (int c = 0; c < 0x80; ++c) plain[c] = c != '\'' && c != '\\';
  }
};
constexpr Plain_Text_Bytes plain_text_bytes;

// Copies the run of plain bytes at the input position, within the bytes ready, to `out`.
void copy_plain_text(Step_Input& in, std::u16string& out) {
  const unsigned char* p = in.pos;
  while (p < in.end && plain_text_bytes.plain[*p]) ++p;
  if (p == in.pos) return;
  const std::size_t old_size = out.size();
  out.resize(old_size + static_cast<std::size_t>(p - in.pos));
  char16_t* to = out.data() + old_size;
  for (const unsigned char* from = in.pos; from < p; ++from) *to++ = static_cast<char16_t>(*from);
  in.pos = p;
}

}  // namespace

bool step_decode_string_into(Step_Input& in, std::u16string& out) {
  out.clear();
  return step_decode_string_append(in, out);
}

bool step_decode_string_append(Step_Input& in, std::u16string& out) {
  int page = default_page;
  for (;;) {
    copy_plain_text(in, out);
    int b = in.get();
    if (b < 0) return false;
    if (b == '\'') {
      int c = in.get();
      if (c == '\'') {
        out.push_back(u'\'');
        continue;
      }
      if (c >= 0) in.unget();
      return true;
    }
    if (b == '\\') {
      if (!decode_escape(in, page, out)) return false;
    } else if (b >= 0x80) {
      if (!decode_raw(in, b, out)) return false;
    } else {
      out.push_back(static_cast<char16_t>(b));
    }
  }
}

const char16_t* step_decode_string(Step_Input& in) {
  thread_local std::u16string text;
  step_decode_string_into(in, text);
  return step_reader_strings().intern(std::u16string_view(text));
}
