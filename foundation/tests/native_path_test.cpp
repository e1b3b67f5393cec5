#include <gtest/gtest.h>

#include "foundation/native_path.h"

TEST(NativePath, RoundTripAndDamagedInput) {
  const std::u16string text = u"Za\u017C\u00F3\u0142\u0107 \U0001F600/plik.ifc";
  EXPECT_EQ(path_from_native(path_to_native(text)), text);
  EXPECT_EQ(path_to_native(u"\u0105"), "\xC4\x85");

  // Broken UTF-8: a stray continuation byte, a cut sequence, an overlong form, a surrogate.
  EXPECT_EQ(path_from_native("a\x80" "b"), u"a\uFFFDb");
  EXPECT_EQ(path_from_native("a\xC4"), u"a\uFFFD");
  EXPECT_EQ(path_from_native("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(path_from_native("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
  // An unpaired surrogate in UTF-16.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(path_to_native(lone), "a\xEF\xBF\xBD" "b");
}
