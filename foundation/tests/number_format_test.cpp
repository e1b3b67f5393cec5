/*
 * Checks rounding, number-to-text formatting, digit grouping and decimal counting against literal
 * texts. The formatters share a decimal separator that set_decimal_separator() changes, so a test
 * sets it before the calls that depend on it and the fixture puts it back afterwards. Returned
 * texts live in buffers that rotate within a thread, so a text has to be read before later calls
 * come round to its buffer again. Grouped texts go through readable() first, which makes the
 * no-break space visible.
 */
#include "foundation/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/codepage.h"

namespace {

// The texts use the no-break space; write it as '_' in the expectations.
std::string readable(const char* text) {
  std::string s(text);
  for (char& c : s) {
    if (c == k_thousands_separator) c = '_';
  }
  return s;
}

// The cast keeps ASCII digits, signs and points but would cut a unit above 0xFF, so a test with
// such a separator compares the UTF-16 text directly.
std::string readable(const char16_t* text) {
  std::string s;
  for (; *text != 0; ++text) s += *text == k_thousands_separator_w ? '_' : static_cast<char>(*text);
  return s;
}

class NumberFormat : public ::testing::Test {
 protected:
  // The separator outlives a test. Without the reset, a comma set in one test would reach others
  // that expect the default point, such as TrimmedUtf16Texts.
  void TearDown() override { reset_number_format(); }
};

TEST_F(NumberFormat, RoundsHalvesAwayFromZero) {
  struct Case {
    double value, step, expected;
  };
  // 0.15 and 1.2345 have no exact binary form, yet they must round as the decimal halves they are
  // written as, to 0.2 and 1.235.
  const Case cases[] = {
      {2.5, 1, 3},    {-2.5, 1, -3}, {0.15, 0.1, 0.2}, {-0.15, 0.1, -0.2}, {1.2345, 0.001, 1.235},
      {2.4999, 1, 2}, {0, 0.01, 0},
  };
  for (const auto& c : cases) {
    double v = c.value;
    // This variant changes its argument, so it works on a copy. The returning variant below must
    // agree with it.
    round_to_step(v, c.step);
    EXPECT_DOUBLE_EQ(v, c.expected) << c.value << " step " << c.step;
    EXPECT_DOUBLE_EQ(round_value_to_step(c.value, c.step), c.expected);
  }
  EXPECT_DOUBLE_EQ(round_to_precision(1.23456, 2), 1.23);
  double v = 1.23456;
  round_to_precision_in_place(v, 3);
  EXPECT_DOUBLE_EQ(v, 1.235);
}

TEST_F(NumberFormat, FormatsWithPointAndWithComma) {
  struct Case {
    char16_t separator;
    double value;
    int decimals;
    const char* expected;
  };
  // 999.9996 carries into a new digit, so grouping has to follow rounding. Asking for 9 decimals
  // yields 6. 1e18 is still written out, while 1e19 switches to the exponent form, which ignores
  // the requested decimals but still uses the set separator.
  const Case cases[] = {
      {u'.', 1234567.891, 2, "1_234_567.89"},
      {u',', 1234567.891, 2, "1_234_567,89"},
      {u',', 0, 2, ""},
      {u',', -1234.5, 1, "-1_234,5"},
      {u',', -123.0, 0, "-123"},
      {u',', 999.9996, 3, "1_000,000"},
      {u'.', 0.000001, 6, "0.000001"},
      {u'.', 12, 9, "12.000000"},
      {u'.', 1e18, 2, "1_000_000_000_000_000_000.00"},
      {u'.', 1e19, 2, "1.000000000000000000e+19"},
      {u'.', 1e60, 2, "9.999999999999999494e+59"},  // what "%.18e" prints
      {u',', -2.5e20, 0, "-2,500000000000000000e+20"},
  };
  for (const auto& c : cases) {
    set_decimal_separator(c.separator);
    EXPECT_EQ(readable(format_double(c.value, c.decimals)), c.expected) << c.value;
  }
}

TEST_F(NumberFormat, Amounts) {
  set_decimal_separator(u',');
  EXPECT_EQ(readable(format_amount(0.0009)), "");
  EXPECT_EQ(readable(format_amount(-0.0009)), "");
  // The cut-off looks at the value before rounding: 0.001 still prints, although two decimals
  // leave only zeros.
  EXPECT_EQ(readable(format_amount(0.001)), "0,00");
  EXPECT_EQ(readable(format_amount(1234.567)), "1_234,57");
  EXPECT_EQ(readable(format_amount(5e20)), "5,000000000000000000e+20");
}

TEST_F(NumberFormat, DoesNotFollowTheCLocale) {
  // A German C locale must not turn the printed point into a comma.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale() call may overwrite the string that old points to.
  std::string saved = old ? old : "C";
  bool found = false;
  for (const char* name : {"pl_PL.UTF-8", "de_DE.UTF-8", "pl_PL", "de_DE"}) {
    // A failed setlocale() changes nothing, and after the first success no further name is tried.
    // The skip below therefore has nothing to restore.
    if (!found && std::setlocale(LC_NUMERIC, name) != nullptr) found = true;
  }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_STREQ(format_double_fmt(1.5, 2, false, false), "1.50");
  EXPECT_STREQ(format_double_full(0.25, false), "0.25");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(NumberFormat, TrimmedUtf16Texts) {
  struct Case {
    double value;
    int precision, min_decimals;
    const char* expected;
  };
  // Trailing zeros go, but only down to min_decimals: 3.0 gives "3" with 0 and "3.00" with 2. In
  // the exponent form the mantissa is trimmed as well.
  const Case cases[] = {
      {12.5, 6, 0, "12.5"},      {3.0, 6, 0, "3"},
      {3.0, 6, 2, "3.00"},       {1234.125, 6, 0, "1_234.125"},
      {-0.5, 6, 0, "-0.5"},      {12.0, 0, 0, "12"},
      {1e60, 6, 0, "1e+60"},     {1.25e60, 6, 1, "1.25e+60"},
      {-1e300, 6, 0, "-1e+300"}, {1e18, 6, 0, "1_000_000_000_000_000_000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readable(format_double_trim(c.value, c.precision, c.min_decimals)), c.expected)
        << c.value;
  }
  set_decimal_separator(u',');
  EXPECT_EQ(readable(format_double_trim(1234.5, 6, 0)), "1_234,5");
}

TEST_F(NumberFormat, PlainAndFullFormats) {
  // The two flags are independent: the first groups the digits, the second applies the set
  // separator.
  EXPECT_STREQ(format_double_fmt(1234.5, 2, false, false), "1234.50");
  EXPECT_EQ(readable(format_double_fmt(1234.5, 2, true, false)), "1_234.50");
  set_decimal_separator(u',');
  EXPECT_EQ(readable(format_double_fmt(1234.5, 2, true, true)), "1_234,50");
  char expected_e[64];
  // snprintf() follows the C locale, so this expectation needs LC_NUMERIC to have a decimal point.
  std::snprintf(expected_e, sizeof expected_e, "%.18e", 1e200);
  EXPECT_STREQ(format_double_fmt(1e200, 2, false, false), expected_e);

  // Full precision matches "%.15lg" of the C locale.
  const double values[] = {0.1, 1.0 / 3, 1e20, -2.5e-7, 123456789012345678.0, 0, 1e-300};
  for (double v : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15lg", v);
    EXPECT_STREQ(format_double_full(v, false), expected);
  }
  EXPECT_STREQ(format_double_full(0.5, true), "0,5");

  // The smallest int is written as a subtraction because 2147483648 does not fit an int. Its
  // negation does not fit either, which is the edge case for the conversion.
  EXPECT_EQ(readable(int_to_wtext(-2147483647 - 1)), "-2147483648");
  EXPECT_EQ(readable(int_to_wtext(0)), "0");
}

TEST_F(NumberFormat, InsertThousandsInPlace) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  // With width 7 the sum is 7 - 2 = 5, just the 4 + 1 needed, so the separator goes in. Width 0
  // sets no limit. The comma becomes a point whether or not grouping fits, and digits after the
  // point are not grouped.
  const Case cases[] = {
      {"1234,5", 6, "1234.5"},  // room 6 - 2 = 4 is less than 4 + 1
      {"1234,5", 7, "1_234.5"},
      {"1234567", 0, "1_234_567"},
      {"-123", 0, "-123"},
      {"-1234", 0, "-1_234"},
      {"+1234567.1234", 100, "+1_234_567.1234"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    char buffer[32];
    std::strcpy(buffer, c.text);
    insert_thousands(buffer, c.width, sizeof buffer);
    EXPECT_EQ(readable(buffer), c.expected) << c.text;

    char16_t wide[32];
    std::u16string w = w1250_to_utf16(c.text);
    std::copy(w.c_str(), w.c_str() + w.size() + 1, wide);
    // The size counts char16_t units, not bytes, so it is 32 and not sizeof wide.
    insert_thousands_w(wide, c.width, 32);
    EXPECT_EQ(readable(wide), c.expected) << c.text;
  }
}

TEST_F(NumberFormat, InsertThousandsNeverWritesPastTheBuffer) {
  char buffer[10] = "12345678";  // needs 11 with separators
  EXPECT_FALSE(insert_thousands(buffer, 0, sizeof buffer));
  EXPECT_STREQ(buffer, "12345678");
  // Eight digits, two separators and the terminator make 11, which fills this buffer to its last
  // byte.
  char exact[11] = "12345678";
  EXPECT_TRUE(insert_thousands(exact, 0, sizeof exact));
  EXPECT_EQ(readable(exact), "12_345_678");
}

TEST_F(NumberFormat, BuffersRotatePerThread) {
  const char* first = format_double(1, 0);
  for (int i = 0; i < k_format_buffer_count - 1; ++i) {
    EXPECT_NE(static_cast<const void*>(format_double(2, 0)), static_cast<const void*>(first));
  }
  // One call took the first buffer and the loop used the others, so this call wraps round. It also
  // shows that format_amount() and format_double() share one ring.
  EXPECT_EQ(static_cast<const void*>(format_amount(3)), static_cast<const void*>(first));

  const char* mine = format_double(42, 0);
  const void* theirs = nullptr;
  std::thread other([&] {
    for (int i = 0; i < 50; ++i) theirs = format_double(7, 0);
  });
  other.join();
  // Only the address is compared. The pointer is not dereferenced, since the thread it came from
  // has ended.
  EXPECT_NE(theirs, static_cast<const void*>(mine));
  EXPECT_STREQ(mine, "42");
}

TEST_F(NumberFormat, LocalizeAndCountDecimals) {
  char text[] = "1.5 and 2.25";
  localize_decimal_point(text);
  EXPECT_STREQ(text, "1.5 and 2.25");
  set_decimal_separator(u',');
  localize_decimal_point(text);
  EXPECT_STREQ(text, "1,5 and 2,25");
  char16_t wide[] = u"0.125";
  localize_decimal_point_w(wide);
  EXPECT_EQ(std::u16string(wide), u"0,125");

  // Seven digits follow the comma, but the count stops at 6.
  EXPECT_EQ(count_decimals(u"12,3456789"), 6);
  EXPECT_EQ(count_decimals(u"12.34"), 2);  // no locale separator: the point counts
  EXPECT_EQ(count_decimals(u"12"), 0);
  EXPECT_EQ(count_decimals(nullptr), 0);
  reset_number_format();
  EXPECT_EQ(count_decimals(u"12.3456789"), 6);
  // The fallback works one way only: with the point set, a comma is not taken as a separator.
  EXPECT_EQ(count_decimals(u"12,5"), 0);
}

TEST_F(NumberFormat, SeparatorOutsideTheCodePage) {
  set_decimal_separator(u'\u066B');  // Arabic decimal separator
  // The 8-bit code page has no such character, so the narrow text keeps the point while the UTF-16
  // text carries the real separator.
  EXPECT_STREQ(format_double_fmt(1.5, 1, false, true), "1.5");
  EXPECT_EQ(std::u16string(format_double_trim(1.5, 6, 0)), u"1\u066B5");
}

}  // namespace
