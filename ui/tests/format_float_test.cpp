/*
 * Checks the text that format_float returns, first against a table of patterns and values under
 * explicitly passed settings, then through the overload that takes its separators from
 * program-wide state. Both tests pass the UTF-16 result through narrow, so the expected texts can
 * be plain char strings. The second test changes the decimal separator for the whole process and
 * resets it part way, so its calls depend on their order.
 */
#include "ui/format_float.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/number_format.h"

namespace {

// Cuts each code unit to one char, so the result is exact for ASCII; U+00A0 is mapped first
// because it would otherwise become a lone byte that no expected text holds.
std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c == u'\u00A0') {
      out += '_';  // grouping shows as '_' in the table
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

struct Float_Case {
  const char16_t* pattern;
  double value;
  const char* expected;
};

TEST(FormatFloat, PatternTable) {
  // Passed explicitly, so no row depends on the program's current separators.
  const Float_Format_Settings point{u'.', u','};
  const Float_Case cases[] = {
      // The classic four-value table of the pattern language.
      {u"0", 1234, "1234"},
      {u"0", -1234, "-1234"},
      {u"0", 0.5, "1"},
      {u"0", 0, "0"},
      {u"0.00", 1234, "1234.00"},
      {u"0.00", -1234, "-1234.00"},
      {u"0.00", 0.5, "0.50"},
      {u"0.00", 0, "0.00"},
      {u"#.##", 1234, "1234"},
      {u"#.##", -1234, "-1234"},
      {u"#.##", 0.5, ".5"},
      {u"#.##", 0, ""},
      {u"#,##0.00", 1234, "1,234.00"},
      {u"#,##0.00", -1234, "-1,234.00"},
      {u"#,##0.00", 0.5, "0.50"},
      {u"#,##0.00;(#,##0.00)", -1234, "(1,234.00)"},
      {u"#,##0.00;(#,##0.00)", 1234, "1,234.00"},
      {u"#,##0.00;;Zero", -1234, "-1,234.00"},
      {u"#,##0.00;;Zero", 0, "Zero"},
      {u"#,##0.00;;Zero", 0.001, "Zero"},
      {u"0.000E+00", 1234, "1.234E+03"},
      {u"0.000E+00", -1234, "-1.234E+03"},
      {u"0.000E+00", 0.5, "5.000E-01"},
      {u"0.000E+00", 0, "0.000E+00"},
      {u"#.###E-0", 1234, "1.234E3"},
      {u"#.###E-0", 0.5, "5E-1"},
      {u"#.###E-0", 0, "0E0"},
      // The number field's default pattern: at most eight decimals, no grouping.
      {u"0.########", 0, "0"},
      {u"0.########", 1.5, "1.5"},
      {u"0.########", -0.000000001, "0"},
      {u"0.########", 1234567.125, "1234567.125"},
      {u"0.########", 0.1 + 0.2, "0.3"},
      {u"0.########", 10.00000000000005, "10"},
      // Rounding carries through every digit; binary noise never shows.
      {u"0.00", 9.995, "10.00"},
      {u"0.00", 2.675, "2.68"},
      {u"#,##0", 999999.5, "1,000,000"},
      {u"#,##0.####", 10000000000.1, "10,000,000,000.1"},
      {u"00.0E+0", 1234, "12.3E+2"},
      {u"0.0E+0", 99.99, "1.0E+2"},
      // Leading zeros, literals and quoted text.
      {u"00000", 42, "00042"},
      {u"'#'0", 7, "#7"},
      {u"\"n=\"0.0\" m\"", 2.25, "n=2.3 m"},
      {u"0 %", 12, "12 %"},
      {u"", 0.25, "0.25"},
      {u"", 1e20, "1e+20"},
  };
  for (const Float_Case& c : cases) {
    // A mismatch names its pattern and value and the loop goes on to the next row.
    EXPECT_EQ(narrow(format_float(c.value, c.pattern, point)), c.expected)
        << narrow(c.pattern) << " of " << c.value;
  }
}

TEST(FormatFloat, ProgramSettingsUseTheDecimalSeparatorAndNoBreakGrouping) {
  set_decimal_separator(u',');
  EXPECT_EQ(narrow(format_float(1234567.5, u"#,##0.00")), "1_234_567,50");
  EXPECT_EQ(narrow(format_float(0.5, u"0.########")), "0,5");
  reset_number_format();
  EXPECT_EQ(narrow(format_float(0.5, u"0.########")), "0.5");
  // With IEEE doubles 1.0 / 0.0 is infinity, which has no digits for the pattern to lay out.
  EXPECT_EQ(narrow(format_float(1.0 / 0.0, u"0")), "INF");
}

}  // namespace
