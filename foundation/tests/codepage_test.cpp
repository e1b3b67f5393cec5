#include "foundation/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string to_w1250(std::string utf8) {
  utf8_to_w1250(utf8.data());
  return std::string(utf8.c_str());  // cut at the new terminator
}

TEST(Codepage, Utf8ToW1250Table) {
  struct Case {
    const char* utf8;
    const char* expected;
  };
  const Case cases[] = {
      {"za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "za\xBF\xF3\xB3\xE6"},  // zażółć
      {"\xC4\x84\xC4\x85\xC4\x86\xC4\x87\xC4\x98\xC4\x99", "\xA5\xB9\xC6\xE6\xCA\xEA"},
      {"\xC5\x81\xC5\x82\xC5\x83\xC5\x84\xC5\x9A\xC5\x9B", "\xA3\xB3\xD1\xF1\x8C\x9C"},
      {"\xC5\xB9\xC5\xBA\xC5\xBB\xC5\xBC\xC3\x93\xC3\xB3", "\x8F\x9F\xAF\xBF\xD3\xF3"},
      {"a\xC2\xB7"
       "b\xC2\xA0"
       "c",
       "a\xB7"
       "b c"},
      {"1\xE2\x80\x93"
       "2 \xE2\x80\x9Dq",
       "1-2 \"q"},
      {"\xC4\x8C\xC4\x97\xC5\x87\xC5\x99\xCB\x99", "\xFF\xFF\xFF\xFF\xFF"},  // listed as FF
      {"\xC3\xA9\xC3\x84", "\xE9\xC4"},  // unlisted letters keep their code-page byte
      {"\xC4\x80\xC7\x80", "\xFF\xFF"},  // letters the code page lacks
      {"\xC1\x81", "\xFF"},              // overlong form
      {"\xC6\x87", "\xC6\x87"},          // C6 is copied on its own
      {"\xE2\x80\x94", "\x97"},          // em dash
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // other three-byte sequences are copied
      {"\xCB\x98", "\xCB\x98"},
      {"plain ASCII", "plain ASCII"},
      // Cut sequences at the end of the text never run past the terminator.
      {"x\xC5", "x\xC5"},
      {"x\xE2\x80", "x\xE2\x80"},
      {"x\xCB", "x\xCB"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_w1250(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(utf8_to_w1250(nullptr), nullptr);
}

TEST(Codepage, Iso2ToW1250ChangesOnlySixBytes) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string converted = all;
  iso2_to_w1250(converted.data());
  const std::string from = "\xA1\xA6\xAC\xB1\xB6\xBC";
  const std::string to = "\xA5\x8C\x8F\xB9\x9C\x9F";
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto pos = from.find(all[i]);
    char expected = pos == std::string::npos ? all[i] : to[pos];
    EXPECT_EQ(converted[i], expected) << "byte " << i + 1;
    EXPECT_EQ(iso2_to_w1250_char(all[i]), expected) << "byte " << i + 1;
    // The way back restores the six letters; a byte that is not one of them stays.
    auto back = to.find(all[i]);
    EXPECT_EQ(w1250_to_iso2_char(all[i]), back == std::string::npos ? all[i] : from[back])
        << "byte " << i + 1;
  }
  EXPECT_EQ(iso2_to_w1250(nullptr), nullptr);
}

TEST(Codepage, EveryW1250ByteSurvivesARoundTrip) {
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    char16_t u = w1250_to_utf16_char(c);
    EXPECT_TRUE(w1250_has(u)) << b;
    EXPECT_EQ(utf16_to_w1250_char(u), c) << b;
  }
  EXPECT_EQ(w1250_to_utf16("\x80\xA5\xB9\x9C\xFF"), u"€Ąąś˙");
  EXPECT_EQ(utf16_to_w1250(u"Zażółć gęślą jaźń"), "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1");
  EXPECT_EQ(utf16_to_w1250(u"日本"), "??");
  EXPECT_FALSE(w1250_has(u'日'));
}

TEST(Codepage, Utf8AndUtf16) {
  const std::u16string text = u"Zażółć € 𝄞";
  EXPECT_EQ(utf8_to_utf16(utf16_to_utf8(text)), text);
  EXPECT_EQ(utf16_to_utf8(u"a€"), "a\xE2\x82\xAC");
  struct Case {
    const char* utf8;
    std::u16string expected;
  };
  const Case malformed[] = {
      {"a\xC5", u"a\uFFFD"},                              // cut sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\x80x", u"\uFFFDx"},
  };
  for (const auto& c : malformed) EXPECT_EQ(utf8_to_utf16(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(utf16_to_utf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(Codepage, Iso8859Pages) {
  struct Case {
    int part;
    unsigned char byte;
    char16_t expected;
  };
  const Case cases[] = {
      {1, 'A', u'A'},    {1, 0xE9, 0x00E9},  // Latin-1 is the byte itself
      {2, 0xA1, 0x0104}, {2, 0xB9, 0x0161},  // Latin-2 differs from Windows-1250
      {3, 0xA5, 0xFFFD},                     // a byte Latin-3 lacks
      {5, 0xC0, 0x0420}, {7, 0xE1, 0x03B1},  {9, 0xFD, 0x0131},
      {0, 0xE9, 0xFFFD}, {10, 0xE9, 0xFFFD}, {10, 'x', u'x'},  // no such page
  };
  for (const Case& c : cases)
    EXPECT_EQ(iso8859_to_utf16_char(c.part, c.byte), c.expected) << c.part << " " << int(c.byte);
}

}  // namespace
