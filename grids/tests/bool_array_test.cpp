// TBoolArray: bit layout, growth in 100-byte steps, indices it does not hold.

#include <gtest/gtest.h>

#include "grids/bool_array.h"

namespace {

// The size is counted in bytes: 800 bits fill the first 100, so bit 801 needs a 101st byte and the
// array grows to 200. Bit 11 is bit 3 of its byte, hence the mask value 8.
TEST(BoolArray, GrowsInHundredByteStepsAndNeverShrinks) {
  TBoolArray bits;
  EXPECT_FALSE(bits.Get(0));
  bits.Set(0, true);  // nothing allocated yet: ignored
  EXPECT_FALSE(bits.Get(0));
  bits.SetSize(1);
  EXPECT_EQ(bits.size(), 100);
  bits.SetSize(801);  // 101 bytes
  EXPECT_EQ(bits.size(), 200);
  bits.SetSize(8);
  EXPECT_EQ(bits.size(), 200);
  EXPECT_EQ(TBoolArray::GetBlockCount(9), 2);
  EXPECT_EQ(TBoolArray::GetOffsetValue(11), 8);
}

TEST(BoolArray, SetsAndClearsSingleBits) {
  TBoolArray bits;
  bits.SetSize(1600);
  for (const int i : {0, 7, 8, 99, 1599}) bits.Set(i, true);
  // 1600 bits fill 200 bytes exactly, so 1600 is the first index outside.
  for (const int bad : {-1, -5, 1600, 2'000'000}) {
    bits.Set(bad, true);
    EXPECT_FALSE(bits.Get(bad));
  }
  EXPECT_TRUE(bits.Get(7));
  EXPECT_TRUE(bits.Get(1599));
  EXPECT_FALSE(bits.Get(6));
  EXPECT_EQ(bits.Count(), 5);
  bits.Set(7, false);
  EXPECT_FALSE(bits.Get(7));
  EXPECT_TRUE(bits.Get(8));
  // Clearing resets the bits but keeps the allocated bytes.
  bits.Clear();
  EXPECT_EQ(bits.Count(), 0);
  EXPECT_EQ(bits.size(), 200);
}

}  // namespace
