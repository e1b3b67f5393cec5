#include "foundation/text_util.h"

#include <gtest/gtest.h>

namespace {

TEST(NaturalCompare, DigitRunsCompareAsNumbersAndLettersWithoutCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int expected;
  };
  const Case cases[] = {
      {u"Wall 2", u"Wall 10", -1},
      {u"Wall 10", u"Wall 2", 1},
      {u"wall 2", u"Wall 2", 0},
      {u"Door", u"door 1", -1},
      {u"A9", u"a10b", -1},
      {u"x007", u"x7", 0},
      {u"x08", u"x7", 1},
      {u"99999999999999999999", u"100000000000000000000", -1},  // beyond any integer type
      {u"Level 1a", u"Level 1b", -1},
      {u"", u"", 0},
      {u"", u"a", -1},
      {nullptr, u"", -1},
      {nullptr, nullptr, 0},
      {u"a", nullptr, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(natural_compare(c.a, c.b), c.expected)
        << (c.a ? "a" : "null") << " / " << (c.b ? "b" : "null");
  }
}

}  // namespace
