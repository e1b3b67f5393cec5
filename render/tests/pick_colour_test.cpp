// The identifier image's colour code: every index of 24 bits survives the round trip, the bytes
// carry over at the 256 and 65536 boundaries, and white lies beyond the products.
#include <gtest/gtest.h>

#include "pick_colour.h"

namespace {

TEST(PickColour, IndicesSurviveTheRoundTripAcrossTheByteBoundaries) {
  const uint32_t cases[] = {0, 1, 254, 255, 256, 257, 511, 512, 65535, 65536, 65537, 0xFFFFFE};
  for (uint32_t index : cases)
    EXPECT_EQ(pick_index_of(pick_colour_of(index)), index) << index;
  const Pick_Colour c = pick_colour_of(256);
  EXPECT_EQ(c.red, 0);
  EXPECT_EQ(c.green, 1);
  EXPECT_EQ(c.blue, 0);
  const Pick_Colour d = pick_colour_of(65536 + 255);
  EXPECT_EQ(d.red, 255);
  EXPECT_EQ(d.green, 0);
  EXPECT_EQ(d.blue, 1);
  EXPECT_EQ(pick_index_of({255, 255, 255}), 0xFFFFFFu);
}

}  // namespace
