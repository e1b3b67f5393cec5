#include "foundation/text_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) out += u < 0x80 ? static_cast<char>(u) : '?';
  return out;
}

TEST(TextFormat, MatchesPrintfForWellFormedTexts) {
  char expected[512];
  struct Int_Case {
    const char* format;
    int value;
  };
  for (const Int_Case& c : {Int_Case{"%d", -42},
                            {"%5d|", 42},
                            {"%-5d|", 42},
                            {"%05d", -42},
                            {"%+d", 7},
                            {"% d", 7},
                            {"%.3d", 7},
                            {"%x", 255},
                            {"%#X", 255},
                            {"%o", 8},
                            {"%u", -1},
                            {"%ld", 123},
                            {"%lld", 5}}) {
    std::snprintf(expected, sizeof expected, c.format, c.value);
    std::u16string format(c.format, c.format + std::char_traits<char>::length(c.format));
    EXPECT_EQ(narrow(format_text(format, c.value)), expected) << c.format;
  }
  struct Number_Case {
    const char* format;
    double value;
  };
  for (const Number_Case& c : {Number_Case{"%lf", 1.5},
                               {"%.2f", 2.345},
                               {"%10.3f|", -3.14159},
                               {"%-10.1f|", 2.25},
                               {"%e", 12345.678},
                               {"%.3E", 0.000123},
                               {"%g", 0.0001},
                               {"%g", 1e20},
                               {"%G", 1e-10},
                               {"%08.2f", -1.5},
                               {"%+.1f", 2.0},
                               {"%.0f", 2.5},
                               {"%f", 1e300},
                               {"%.15g", 0.1}}) {
    std::snprintf(expected, sizeof expected, c.format, c.value);
    std::u16string format(c.format, c.format + std::char_traits<char>::length(c.format));
    EXPECT_EQ(narrow(format_text(format, c.value)), expected) << c.format;
  }
}

TEST(TextFormat, LibraryAndWarningTexts) {
  EXPECT_EQ(format_text(u"Ściągnięto %d z %d KB", 10, 200), u"Ściągnięto 10 z 200 KB");
  EXPECT_EQ(format_text(u"%s kw. %d", u"III", 2024), u"III kw. 2024");
  EXPECT_EQ(format_text(u"Maksymalna wartość to %lf", 12.5), u"Maksymalna wartość to 12.500000");
  EXPECT_EQ(format_text(u"%-6s|%6s|%.2s", u"ab", u"cd", u"xyz"), u"ab    |    cd|xy");
  EXPECT_EQ(format_text(u"100%% %c%c", u'o', 'k'), u"100% ok");
  EXPECT_EQ(format_text(u"%f", 3), u"3.000000");  // an integer shown as a number
}

TEST(TextFormat, TranslatorMistakesNeverReadWhatWasNotPassed) {
  struct Case {
    const char16_t* format;
    const char16_t* expected;
  };
  // One integer argument is passed to each.
  const Case cases[] = {
      {u"%d and %d", u"5 and %d"},     // more conversions than arguments
      {u"%s", u"%s"},                  // a text conversion for an integer
      {u"%s then %d", u"%s then %d"},  // the mismatched argument is used up
      {u"%n%p%a", u"%n%p%a"},          // never formatted
      {u"%*d", u"%*d"},                // widths from arguments are not read
      {u"tail %", u"tail %"},
      {u"%l", u"%l"},
      {u"%", u"%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_text(c.format, 5), c.expected) << narrow(c.format);
  }
  EXPECT_EQ(format_text(u"%I64d|%hd", 5, 6), u"5|6");
  EXPECT_EQ(format_text(u"%99999999999d", 5).size(), 512u);  // width is bounded
  EXPECT_EQ(format_text(u"%d %s %f"), u"%d %s %f");
  EXPECT_EQ(format_text(u"%d", u"text"), u"%d");
  EXPECT_EQ(format_text(u"%.500f", 1.0).size(), 102u);  // precision is bounded too
  EXPECT_EQ(format_text(u"%s", static_cast<const char16_t*>(nullptr)), u"");
}

}  // namespace
