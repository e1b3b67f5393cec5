#include "ui/utf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

TEST(Utf_Text, MarkerDecidesMarkedUpDrawing) {
  struct Case {
    std::u16string source;
    std::u16string text;
    bool marked;
  };
  const Case cases[] = {
      {u"\u0163<b>x</b>", u"<b>x</b>", true},
      {u"\u0163", u"", true},                         // the marker alone: empty marked text
      {u"\u0163\u0163ar\u0103", u"\u0163ar\u0103", false},  // doubled: one plain letter
      {u"a & b", u"a & b", false},
      {u"", u"", false},
      {u"x\u0163", u"x\u0163", false},
  };
  for (const Case& c : cases) {
    const UTF_Text t(c.source);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.marked, c.marked);
  }
}

TEST(Utf_Text, EscapedPlainTextComesBackWhole) {
  for (std::u16string plain : {u"\u0163ar\u0103", u"\u0163", u"\u0163\u0163", u"plain", u""}) {
    const UTF_Text t(escape_plain_text(plain));
    EXPECT_FALSE(t.marked);
    EXPECT_EQ(t.text, plain);
  }
  EXPECT_EQ(escape_plain_text(u"abc"), u"abc");
}

TEST(Cp1250_To_Utf8, ConvertsTheWholeCodePageAndKeepsUtf8PairsOfC2AndCe) {
  struct Case {
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      {"\xA3\xF3\x64\x9F", "\xC5\x81\xC3\xB3\x64\xC5\xBA"},  // Łódź
      {"", ""},
      {"\xA5\xC6\xCA\xD1\xD3\x8C\x8F\xAF", "ĄĆĘŃÓŚŹŻ"},
      {"\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "ąćęłńóśźż"},
      {"caf\xE9 \xC3 \x80 \xB0", "café Ă € °"},  // letters outside Polish are converted too
      {"\xCEnghe\xFE", "Îngheţ"},                // 0xCE followed by a letter is Î
      {"x\xC2", "xÂ"},                           // ends in 0xC2: nothing read past the end
      {"\xCE", "Î"},
      {"25\xC2\xB0 m\xC2\xB2 \xCE\x94", "25° m² Δ"},  // UTF-8 already present passes
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    // A heap copy of exactly the text's length: a read past its end is reported by the address
    // sanitizer, which a short string's inline buffer would hide.
    const auto exact = std::make_unique<char[]>(std::max<std::size_t>(c.source.size(), 1));
    std::copy(c.source.begin(), c.source.end(), exact.get());
    EXPECT_EQ(cp1250_to_utf8(std::string_view(exact.get(), c.source.size())), c.expected)
        << c.source;
  }
}

}  // namespace
