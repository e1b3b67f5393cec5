/*
 * Turns numbers into display text and rounds them to decimal steps. The formatters take a rotating
 * per-thread buffer, print with '.', then group thousands, and replace the point last, because
 * grouping looks for '.' to find the end of the integer part. A returned pointer is therefore
 * overwritten once the same thread has taken k_format_buffer_count further buffers. The decimal
 * separator is one atomic value shared by all threads.
 */
#include "foundation/number_format.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/codepage.h"

namespace {

std::atomic<char16_t> current_decimal_separator{u'.'};

// Indexed by the number of decimals, so an index must first pass through clamp_decimals, which
// keeps it within 0 to 6.
constexpr double k_steps[7] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
constexpr double k_exponent_switch = 1e18;
constexpr int k_exponent_digits = 18;

int clamp_decimals(int decimals) { return decimals < 0 ? 0 : (decimals > 6 ? 6 : decimals); }

// The rotating buffers are per thread, so formatting is safe on any thread. Each buffer holds
// k_format_buffer_chars units of UTF-16, which is also room for the 8-bit texts.
struct Format_Buffers {
  char16_t units[k_format_buffer_count][k_format_buffer_chars];
  int next = k_format_buffer_count - 1;
};

thread_local Format_Buffers t_buffers;

// Hands out the buffers from the last to the first and then wraps round. The buffer starts as an
// empty text, so a formatter may return it at once to show nothing.
char16_t* take_buffer() {
  Format_Buffers& b = t_buffers;
  char16_t* buffer = b.units[b.next];
  b.next = b.next == 0 ? k_format_buffer_count - 1 : b.next - 1;
  buffer[0] = 0;
  return buffer;
}

char* take_ansi_buffer() { return reinterpret_cast<char*>(take_buffer()); }

// Prints x with '.' into out (size bytes, terminator included). Fixed notation with the given
// decimals, or "%.18e" when |x| > 1e18 or the fixed text would not fit.
void print_number(char* out, std::size_t size, double x, int decimals) {
  std::to_chars_result r{};
  if (std::fabs(x) > k_exponent_switch) {
    // to_chars writes no terminator, so one byte is held back for the zero stored at the end.
    r = std::to_chars(out, out + size - 1, x, std::chars_format::scientific, k_exponent_digits);
  } else {
    r = std::to_chars(out, out + size - 1, x, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
      r = std::to_chars(out, out + size - 1, x, std::chars_format::scientific, k_exponent_digits);
    }
  }
  *(r.ec == std::errc() ? r.ptr : out) = 0;
}

char ansi_separator() {
  char16_t sep = current_decimal_separator.load(std::memory_order_relaxed);
  // A separator that the 8-bit code page lacks falls back to '.', which makes localize_t leave the
  // text as it is.
  return w1250_has(sep) ? utf16_to_w1250_char(sep) : '.';
}

template <typename Ch>
std::size_t length_of(const Ch* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

template <typename Ch>
bool is_digit(Ch c) {
  return c >= '0' && c <= '9';
}

template <typename Ch>
bool insert_thousands_t(Ch* text, int width, std::size_t buffer_size, Ch separator) {
  // Groups the integer part in place, working leftwards from the point. It returns false when the
  // result would exceed width or the buffer; no separators are inserted then, but a first ',' has
  // already become '.'.
  if (text == nullptr) return false;
  std::size_t length = length_of(text);
  std::size_t point = length;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == ',') {
      text[i] = '.';
      break;
    }
  }
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '.') {
      point = i;
      break;
    }
  }
  long digits = 0;
  for (std::size_t i = 0; i < point; ++i) digits += is_digit(text[i]) ? 1 : 0;
  long separators = digits > 0 ? (digits - 1) / 3 : 0;
  if (width > 0) {
    // The fraction with its point takes its share of the width first. For 1234567.00 that is 3,
    // and the integer part needs 7 digits and 2 separators, so a width of 12 is the least that
    // passes. A width of 0 or less skips this test.
    long room = static_cast<long>(width) - static_cast<long>(length - point);
    if (room < digits + separators) return false;
  }
  // Count what will actually be inserted, so that the buffer check is exact.
  std::size_t inserted = 0;
  // A separator is due only if a digit stands four places before the current group end. "-123"
  // gets none, because that place holds the minus sign.
  for (std::size_t i = point; i >= 4 && is_digit(text[i - 4]); i -= 3) ++inserted;
  if (length + inserted + 1 > buffer_size) return false;
  std::size_t i = point;
  while (i >= 4 && is_digit(text[i - 4])) {
    // Shifts the last three digits and all that follows, terminator included, one place right,
    // then fills the gap. 1234567 first becomes 1234_567 and then 1_234_567, with '_' standing for
    // the separator.
    std::memmove(text + i - 2, text + i - 3, (length_of(text + i - 3) + 1) * sizeof(Ch));
    text[i - 3] = separator;
    i -= 3;
  }
  return true;
}

template <typename Ch>
void localize_t(Ch* text, Ch separator) {
  if (text == nullptr || separator == '.') return;
  for (; *text != 0; ++text) {
    if (*text == '.') *text = separator;
  }
}

// Removes trailing zeros of the fraction down to min_decimals and a bare '.', in place; the
// exponent of "%.18e" texts is kept.
void trim_zeros(char* text, int min_decimals) {
  char* point = std::strchr(text, '.');
  if (point == nullptr) return;
  char* exponent = std::strchr(point, 'e');
  char* end = exponent != nullptr ? exponent : point + std::strlen(point);
  char* p = end - 1;
  // cut is the number of decimals that may go. "1.500" with a minimum of 1 has cut 2 and becomes
  // "1.5"; "2.00" with a minimum of 0 loses both zeros, and the next line then drops the bare
  // point.
  for (long cut = (end - point - 1) - min_decimals; cut > 0 && *p == '0'; --cut) --p;
  if (p == point) --p;
  // Closes the gap by moving up the exponent, or just the terminator when there is none.
  std::memmove(p + 1, end, std::strlen(end) + 1);
}

const char* finish_ansi(char* text, bool thousands, bool localise) {
  if (thousands) insert_thousands(text, k_format_buffer_chars - 1, k_format_buffer_chars);
  if (localise) localize_decimal_point(text);
  return text;
}

}  // namespace

void set_decimal_separator(char16_t separator) {
  // A zero separator would end the text at its decimal point, so it selects '.' instead.
  current_decimal_separator.store(separator == 0 ? u'.' : separator, std::memory_order_relaxed);
}

char16_t decimal_separator() { return current_decimal_separator.load(std::memory_order_relaxed); }

void reset_number_format() { set_decimal_separator(u'.'); }

void round_to_step(double& value, double step) {
  bool negative = value < 0;
  // Rounding works on the magnitude, so halves move away from zero for both signs. The small
  // excess over 0.5 lifts halves that binary storage holds slightly too low: 1.005 / 0.01 is just
  // under 100.5, yet gives 101 and so 1.01. The step must not be 0.
  double rounded = std::floor(std::fabs(value) / step + 0.5000001) * step;
  value = negative ? -rounded : rounded;
}

double round_value_to_step(double value, double step) {
  round_to_step(value, step);
  return value;
}

double round_to_precision(double value, int decimals) {
  return round_value_to_step(value, k_steps[clamp_decimals(decimals)]);
}

void round_to_precision_in_place(double& value, int decimals) {
  round_to_step(value, k_steps[clamp_decimals(decimals)]);
}

bool insert_thousands(char* text, int width, std::size_t buffer_size) {
  return insert_thousands_t<char>(text, width, buffer_size, k_thousands_separator);
}

bool insert_thousands_w(char16_t* text, int width, std::size_t buffer_size) {
  return insert_thousands_t<char16_t>(text, width, buffer_size, k_thousands_separator_w);
}

void localize_decimal_point(char* text) { localize_t<char>(text, ansi_separator()); }

void localize_decimal_point_w(char16_t* text) { localize_t<char16_t>(text, decimal_separator()); }

const char* format_amount(double x) {
  char* out = take_ansi_buffer();
  // Amounts below 0.001 in size show as an empty text. The negated comparison sends NaN the same
  // way, since every ordered comparison with NaN is false.
  if (!(std::fabs(x) >= 0.001)) return out;
  print_number(out, k_format_buffer_chars, x, 2);
  return finish_ansi(out, true, true);
}

const char* format_double(double x, int decimals) {
  char* out = take_ansi_buffer();
  // Only an exact zero gives an empty text; 0.001 with 2 decimals still prints as zero with two
  // decimals.
  if (x == 0) return out;
  decimals = clamp_decimals(decimals);
  // Rounding first applies the half correction of round_to_step, so 1.005 with 2 decimals prints
  // as 1.01, where format_double_fmt prints 1.00.
  print_number(out, k_format_buffer_chars, round_to_precision(x, decimals), decimals);
  return finish_ansi(out, true, true);
}

const char* format_double_fmt(double x, int decimals, bool thousands, bool localise) {
  char* out = take_ansi_buffer();
  print_number(out, k_format_buffer_chars, x, clamp_decimals(decimals));
  return finish_ansi(out, thousands, localise);
}

const char* format_double_full(double x, bool localise) {
  char* out = take_ansi_buffer();
  // Fifteen significant digits hide binary noise: the sum 0.1 + 0.2 prints as 0.3.
  auto r = std::to_chars(out, out + k_format_buffer_chars - 1, x, std::chars_format::general, 15);
  *(r.ec == std::errc() ? r.ptr : out) = 0;
  return finish_ansi(out, false, localise);
}

const char16_t* format_double_trim(double x, int precision, int min_decimals) {
  char16_t* out = take_buffer();
  char text[k_format_buffer_chars];
  if (std::fabs(x) > k_exponent_switch) {
    // Trimming the 18 digits of "%.18e" would keep binary noise; the shortest exact form is
    // what a trimmed text means.
    auto r = std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific);
    *r.ptr = 0;
  } else {
    print_number(text, sizeof text, x, clamp_decimals(precision));
    // Trimming comes before grouping and needs the '.' still in place. With precision 4 and a
    // minimum of 2, 1234.5 goes from 1234.5000 to 1234.50 and is then grouped.
    trim_zeros(text, min_decimals < 0 ? 0 : min_decimals);
  }
  insert_thousands(text, k_format_buffer_chars - 1, sizeof text);
  std::size_t i = 0;
  for (; text[i] != 0; ++i) out[i] = w1250_to_utf16_char(text[i]);
  out[i] = 0;
  // The point is replaced after widening, so a separator missing from the 8-bit code page can
  // still be used here.
  localize_decimal_point_w(out);
  return out;
}

const char16_t* int_to_wtext(int n) {
  char16_t* out = take_buffer();
  char text[16];
  auto r = std::to_chars(text, text + sizeof text, n);
  std::size_t count = static_cast<std::size_t>(r.ptr - text);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<char16_t>(text[i]);
  out[count] = 0;
  return out;
}

int count_decimals(const char16_t* text) {
  if (text == nullptr) return 0;
  char16_t sep = decimal_separator();
  const char16_t* p = nullptr;
  // The current separator is searched for in the whole text before '.' is tried. With ',' set,
  // "1.234,5" has one decimal, not three.
  for (const char16_t* q = text; *q != 0 && p == nullptr; ++q) {
    if (*q == sep) p = q;
  }
  for (const char16_t* q = text; *q != 0 && p == nullptr; ++q) {
    if (*q == u'.') p = q;
  }
  if (p == nullptr) return 0;
  int count = 0;
  // Counting stops at the first character that is not a digit, and at 6, the most decimals the
  // formatters print.
  for (++p; count < 6 && *p >= u'0' && *p <= u'9'; ++p) ++count;
  return count;
}
