/*
 * Checks an 8-bit string that keeps its text in one growing block and can also exist with no block
 * at all. The tests cover comparison, suffixes, appending, length changes and conversion from
 * UTF-16. They look at data() and capacity() besides the text, because when a block is created,
 * kept, grown or released is part of the expected behaviour.
 */
#include "foundation/ost_str.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OstStr, NullAndEmptyComparisons) {
  OstStr null_string;
  OstStr abc("abc");
  struct Case {
    const OstStr* s;
    const char* text;
    int compare, compare_nocase;
    bool equals;
  };
  // A null argument is equal to nothing for equals(), even where compare() gives 0. Results are
  // exactly -1, 0 or 1, and "abc" sorts after "ABC" because lower-case letters have higher codes.
  const Case cases[] = {
      {&null_string, "", 0, 0, true},     {&null_string, nullptr, 0, 0, false},
      {&null_string, "a", -1, -1, false}, {&abc, "abc", 0, 0, true},
      {&abc, "ABC", 1, 0, false},         {&abc, "abd", -1, -1, false},
      {&abc, nullptr, 1, 1, false},       {&abc, "ab", 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.s->c_str()) + " vs " + (c.text ? c.text : "(null)"));
    EXPECT_EQ(c.s->compare(c.text), c.compare);
    EXPECT_EQ(c.s->compare_nocase(c.text), c.compare_nocase);
    EXPECT_EQ(c.s->equals_nocase(c.text), c.compare_nocase == 0);
    EXPECT_EQ(c.s->equals(c.text), c.equals);
  }
  // Windows-1250 letters fold too: "ĄŁ" against "ął".
  EXPECT_TRUE(OstStr("\xA5\xA3").equals_nocase("\xB9\xB3"));
}

TEST(OstStr, EndsWith) {
  OstStr s("header.ifc");
  EXPECT_TRUE(s.ends_with(".ifc"));
  EXPECT_TRUE(s.ends_with(""));
  EXPECT_TRUE(s.ends_with("header.ifc"));
  EXPECT_FALSE(s.ends_with(".IFC"));
  EXPECT_FALSE(s.ends_with("xheader.ifc"));
  EXPECT_FALSE(OstStr().ends_with(""));
}

TEST(OstStr, SingleCharacterAppendsGrowGeometrically) {
  OstStr s;
  std::vector<int> capacities;
  for (int i = 0; i < 100; ++i) {
    s.append_char(static_cast<char>('a' + i % 26));
    if (capacities.empty() || capacities.back() != s.capacity()) capacities.push_back(s.capacity());
  }
  // Each step is twice the old capacity plus 3: 3, 9, 21, 45, 93, 189.
  EXPECT_EQ(capacities, (std::vector<int>{3, 9, 21, 45, 93, 189}));
  EXPECT_EQ(s.length(), 100);
  EXPECT_EQ(s.c_str()[100], 0);
  EXPECT_EQ(s.c_str()[25], 'z');
}

TEST(OstStr, AssignAppendAndClear) {
  OstStr s;
  s.append(nullptr);
  EXPECT_EQ(s.data(), nullptr);
  s.append("ab");
  s.append("cd");
  // A zero character is not appended, so the length below is 4 + 2 = 6.
  s.append_char(0);
  s.append_data("xyz", 2);
  EXPECT_STREQ(s.c_str(), "abcdxy");
  EXPECT_EQ(s.length(), 6);
  // The argument points into the block that is about to grow, so its text must be taken before the
  // old block is released.
  s.append(s.c_str());  // its own text, through a reallocation
  EXPECT_STREQ(s.c_str(), "abcdxyabcdxy");

  char* block = s.data();
  s.assign("");
  EXPECT_EQ(s.data(), block);  // emptied, block kept
  EXPECT_EQ(s.length(), 0);
  s.assign("long enough to move the block somewhere else");
  s.free();
  EXPECT_EQ(s.data(), nullptr);
  EXPECT_STREQ(s.c_str(), "");

  s.assign_wide(u"zażółć €");
  // The text is converted to Windows-1250, where each of these letters and the euro sign takes one
  // byte.
  EXPECT_STREQ(s.c_str(), "za\xBF\xF3\xB3\xE6 \x80");
  OstStr copy = s;
  EXPECT_TRUE(copy.equals(s.c_str()));
  // A copy owns its own block, so changing or freeing one string leaves the other intact.
  EXPECT_NE(copy.data(), s.data());
}

TEST(OstStr, SetLengthCutsAndExtendsWithZeros) {
  OstStr s("abcdef");
  s.set_length(3);
  EXPECT_STREQ(s.c_str(), "abc");
  s.set_length(6);
  EXPECT_EQ(s.length(), 6);
  // Runs up to index 6 to include the terminator. The old "def" must not reappear when the string
  // is extended again.
  for (int i = 3; i <= 6; ++i) EXPECT_EQ(s.c_str()[i], 0) << i;
  OstStr fresh;
  fresh.set_length(4);
  EXPECT_EQ(fresh.length(), 4);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(fresh.c_str()[i], 0) << i;
}

TEST(OstStr, ReserveSizesTheBlock) {
  OstStr s;
  s.reserve(0);
  EXPECT_EQ(s.data(), nullptr);
  s.reserve(10);
  EXPECT_EQ(s.capacity(), 10);
  EXPECT_EQ(s.length(), 0);
  s.reserve(5);
  // A smaller request does not shrink the block.
  EXPECT_EQ(s.capacity(), 10);
}

}  // namespace
