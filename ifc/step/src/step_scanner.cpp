// Tokenizer of assembled STEP records. Every token is bounded by the token buffer; numbers are
// converted with overflow checks and without the locale.
#include "ifc/step_scanner.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_word(int c) { return is_letter(c) || is_digit(c) || c == '_'; }

int peek(const Step_Scanner& s) { return s.position < s.end ? *s.position : -1; }

// Copies [from, to) into the token text; false when it does not fit.
bool set_text(Step_Scanner& s, const unsigned char* from, const unsigned char* to) {
  size_t n = static_cast<size_t>(to - from);
  if (n > step_token_max) {
    s.token_length = 0;
    s.token_text[0] = 0;
    return false;
  }
  std::memcpy(s.token_text, from, n);
  s.token_text[n] = 0;
  s.token_length = static_cast<uint32_t>(n);
  return true;
}

void skip_digits(Step_Scanner& s) {
  while (s.position < s.end && is_digit(*s.position)) ++s.position;
}

// Optional exponent after a mantissa: E or e, an optional sign, digits.
void skip_exponent(Step_Scanner& s) {
  int c = peek(s);
  if (c != 'E' && c != 'e') return;
  ++s.position;
  c = peek(s);
  if (c == '+' || c == '-') ++s.position;
  skip_digits(s);
}

// Decimal magnitude of a real's text (digits before the point, or minus the zeros after it, plus
// the exponent): positive when a value out of the double range is too large, not too small.
long decimal_magnitude(const char* t) {
  if (*t == '-') ++t;
  while (*t == '0') ++t;
  long mag = 0;
  while (*t >= '0' && *t <= '9') ++mag, ++t;
  if (*t == '.') {
    ++t;
    if (mag == 0)
      while (*t == '0') --mag, ++t;
    while (*t >= '0' && *t <= '9') ++t;
  }
  if (*t == 'E' || *t == 'e') {
    ++t;
    bool negative = *t == '-';
    if (*t == '+' || *t == '-') ++t;
    long e = 0;
    while (*t >= '0' && *t <= '9' && e < 100000) e = e * 10 + (*t++ - '0');
    mag += negative ? -e : e;
  }
  return mag;
}

void convert_real(Step_Scanner& s) {
  double v = 0.0;
  const char* first = s.token_text;
  auto r = std::from_chars(first, first + s.token_length, v);
  if (r.ec == std::errc::result_out_of_range) {
    if (decimal_magnitude(first) > 0) {
      s.token = step_token_invalid;  // past the double range: the record fails
      return;
    }
    v = first[0] == '-' ? -0.0 : 0.0;  // underflow
  } else if (r.ec != std::errc()) {
    v = 0.0;
  }
  s.value.d = v;
}

void convert_integer(Step_Scanner& s) {
  int64_t v = 0;
  auto r = std::from_chars(s.token_text, s.token_text + s.token_length, v);
  if (r.ec != std::errc() || v < INT32_MIN || v > INT32_MAX) {
    s.token = step_token_invalid;  // out of the 32-bit range
    if (r.ec == std::errc()) s.wide_integer = v;
    return;
  }
  s.value.i = static_cast<int32_t>(v);
}

// A number starting at `start` (its "-" included); the first digit or "." is at s.position.
void scan_number(Step_Scanner& s, const unsigned char* start) {
  bool real = *s.position == '.';
  if (real) ++s.position;
  skip_digits(s);
  if (!real && peek(s) == '.') {
    real = true;
    ++s.position;
    skip_digits(s);
  }
  int c = peek(s);
  if (c == 'E' || c == 'e') {
    real = true;
    skip_exponent(s);
  }
  s.token = real ? step_token_real : step_token_integer;
  if (!set_text(s, start, s.position)) {
    s.token = step_token_invalid;
    return;
  }
  if (real)
    convert_real(s);
  else
    convert_integer(s);
}

// The byte that starts a string's pointer. A token left open in a malformed record (a binary
// without its closing quote, an enum without its closing dot) ends before it: read as part of
// the token, the pointer's bytes could hold a quote, a dot or another 0x01 and put the scan out
// of step with the pointers that follow.
constexpr unsigned char string_mark = 0x01;

void scan_binary(Step_Scanner& s, const unsigned char* start) {
  s.token = step_token_binary;
  while (s.position < s.end && *s.position != string_mark &&
         static_cast<size_t>(s.position - start) < step_token_max - 2) {
    unsigned char c = *s.position++;
    if (c == '\\' && s.position < s.end && *s.position != string_mark)
      ++s.position;
    else if (c == '"')
      break;
  }
  set_text(s, start, s.position);
}

void scan_enum(Step_Scanner& s) {
  const unsigned char* start = s.position;
  while (s.position < s.end && *s.position != '.' && *s.position != string_mark) ++s.position;
  bool fits = set_text(s, start, s.position);
  if (s.position < s.end && *s.position == '.') ++s.position;  // the closing dot
  s.token = fits ? step_token_enum : step_token_invalid;
}

// A comment steps over a string's pointer whole, for the same reason.
void skip_comment(Step_Scanner& s) {
  ++s.position;  // the "*" after "/"
  while (s.position < s.end) {
    const unsigned char c = *s.position++;
    if (c == string_mark) {
      s.position += std::min<ptrdiff_t>(s.end - s.position, sizeof(const char16_t*));
    } else if (c == '*' && s.position < s.end && *s.position == '/') {
      ++s.position;
      return;
    }
  }
}

int32_t punctuation(unsigned char c) {
  switch (c) {
    case '#':
      return step_token_hash;
    case '$':
      return step_token_dollar;
    case '(':
      return step_token_open;
    case ')':
      return step_token_close;
    case '*':
      return step_token_star;
    case ',':
      return step_token_comma;
    case ':':
      return step_token_colon;
    case ';':
      return step_token_semicolon;
    case '=':
      return step_token_equals;
    case '[':
      return step_token_open_bracket;
    case ']':
      return step_token_close_bracket;
    case '{':
      return step_token_open_brace;
    case '}':
      return step_token_close_brace;
    default:
      return -1;
  }
}

}  // namespace

void step_scanner_start(Step_Scanner& s, const char* text, size_t length) {
  s.text = reinterpret_cast<const unsigned char*>(text);
  s.end = s.text + length;
  s.position = s.text;
  s.pushed_back = false;
  s.token = step_token_end;
  s.token_length = 0;
  s.token_text[0] = 0;
}

bool step_token_pushed_back(Step_Scanner& s) {
  bool was = s.pushed_back;
  s.pushed_back = false;
  return was;
}

void step_next_token(Step_Scanner& s) {
  if (step_token_pushed_back(s)) return;
  s.keyword_index = 8;
  s.wide_integer = -1;
  s.token = step_token_other;
  const unsigned char* sign = nullptr;  // a pending "-"
  for (;;) {
    if (s.position >= s.end) {
      s.token = step_token_end;
      set_text(s, s.position, s.position);
      return;
    }
    const unsigned char* start = s.position;
    unsigned char c = *s.position++;
    set_text(s, start, s.position);
    int next = peek(s);
    if (c == 0xFF) {
      s.position = start;  // the end stays the end
      s.token = step_token_end;
    } else if (c == string_mark) {
      if (s.end - s.position < static_cast<ptrdiff_t>(sizeof(const char16_t*))) return;  // other
      std::memcpy(&s.value.text, s.position, sizeof(const char16_t*));
      s.position += sizeof(const char16_t*);
      s.token = step_token_string;
    } else if (c == '\n' || c == ' ') {
      continue;
    } else if (c == '"') {
      scan_binary(s, start);
    } else if (int32_t p = punctuation(c); p >= 0) {
      s.token = p;
    } else if (c == '+' || c == '-') {
      if (next == '.' || is_digit(next)) {
        if (c == '-') sign = start;
        continue;
      }
      s.token = c == '+' ? step_token_plus : step_token_minus;
    } else if (c == '.') {
      if (next == '.') {
        ++s.position;
        s.token = step_token_enum;
        set_text(s, s.position, s.position);
      } else if (is_digit(next)) {
        s.position = start;
        scan_number(s, sign ? sign : start);
      } else {
        scan_enum(s);
      }
    } else if (c == '/') {
      if (next != '*') {
        s.token = step_token_slash;
        return;
      }
      skip_comment(s);
      continue;
    } else if (is_digit(c)) {
      s.position = start;
      scan_number(s, sign ? sign : start);
    } else if (is_letter(c) || c == '_') {
      while (s.position < s.end && is_word(*s.position)) ++s.position;
      s.token = set_text(s, start, s.position) ? step_token_keyword : step_token_invalid;
    }
    return;  // anything else stays step_token_other
  }
}
