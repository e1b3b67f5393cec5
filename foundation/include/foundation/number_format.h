#pragma once
// Rounding and number texts for grids, labels and property values. Numbers are always printed
// with '.' first (never through the C locale), then the user's decimal separator is put in.
//
// The formatters return a pointer into one of k_format_buffer_count rotating buffers of the
// calling thread: the text stays valid until that thread has made k_format_buffer_count further
// formatting calls; copy it to keep it longer. Texts never exceed k_format_buffer_chars - 1
// characters: magnitudes above 1e18 are written as "%.18e".

#include <cstddef>

inline constexpr int k_format_buffer_count = 20;
inline constexpr int k_format_buffer_chars = 101;

// The thousands separator is the no-break space (0xA0 in Windows-1250, U+00A0 in UTF-16).
inline constexpr char k_thousands_separator = static_cast<char>(0xA0);
inline constexpr char16_t k_thousands_separator_w = 0x00A0;

// Decimal separator shown to the user; process-wide, '.' until set. The GUI sets it from the
// system locale at start-up. A separator that Windows-1250 cannot hold shows as '.' in 8-bit texts.
void set_decimal_separator(char16_t separator);
char16_t decimal_separator();
// Back to '.' (tests, or a fresh start).
void reset_number_format();

// In place: sign set aside, value = floor(|value| / step + 0.5000001) * step, sign restored.
void round_to_step(double& value, double step);
double round_value_to_step(double value, double step);
// The same with the step of 0..6 decimals (1, 0.1, ..., 0.000001); other counts are clamped.
double round_to_precision(double value, int decimals);
void round_to_precision_in_place(double& value, int decimals);

// In place on a zero-terminated number text: the first ',' becomes '.', then a no-break space is
// put before every group of three digits left of the '.' that follows a digit. When width > 0 and
// the text would need more than width characters, or whenever the result would not fit
// buffer_size (characters, terminator included), no separator is inserted. Returns true when the
// separators were inserted (or none were needed).
bool insert_thousands(char* text, int width, std::size_t buffer_size);
bool insert_thousands_w(char16_t* text, int width, std::size_t buffer_size);

// In place: when the decimal separator is not '.', every '.' becomes it.
void localize_decimal_point(char* text);
void localize_decimal_point_w(char16_t* text);

// Two decimals with thousands separators; |x| < 0.001 gives the empty text.
const char* format_amount(double x);
// x rounded to 0..6 decimals with thousands separators; x == 0 gives the empty text.
const char* format_double(double x, int decimals);
// UTF-16: precision decimals with thousands separators, then trailing zeros removed down to
// min_decimals, and a separator left without digits removed ("12.500000" -> "12.5").
// Magnitudes above 1e18 give the shortest exponent form ("1e+60").
const char16_t* format_double_trim(double x, int precision, int min_decimals);
// That many decimals; separators and localisation only when asked.
const char* format_double_fmt(double x, int decimals, bool thousands, bool localise);
// Full precision ("%.15lg"), localised when asked.
const char* format_double_full(double x, bool localise);
// UTF-16 "%d".
const char16_t* int_to_wtext(int n);

// Digits directly after the decimal separator (the user's, else '.'), at most 6; 0 when the text
// has neither or is null.
int count_decimals(const char16_t* text);
