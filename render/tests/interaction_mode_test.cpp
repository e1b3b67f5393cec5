// The interaction mode's tests: kinds, setting, stepping through the cutting modes and the unit
// of each mode's result.
#include <gtest/gtest.h>

#include "foundation/display_units.h"
#include "render/view_options.h"

namespace {

TEST(InteractionMode, KindsOfEveryMode) {
  for (int32_t m = -1; m <= 19; ++m) {
    const InteractionMode mode = m;
    EXPECT_EQ(InteractionMode::is_cut(mode), m >= 1 && m <= 5) << m;
    EXPECT_EQ(InteractionMode::is_measure(mode), m >= 6 && m <= 18) << m;
    EXPECT_TRUE(InteractionMode::is(mode, m));
    EXPECT_FALSE(InteractionMode::is(mode, m + 1));
  }
}

TEST(InteractionMode, SetStoresTheValueOnlyWithTheFlag) {
  InteractionMode mode = InteractionMode::cut_z;
  InteractionMode::set(mode, InteractionMode::measure_edge, true);
  EXPECT_EQ(mode, InteractionMode::measure_edge);
  InteractionMode::set(mode, InteractionMode::measure_edge, false);
  EXPECT_EQ(mode, InteractionMode::mode_none);
}

TEST(InteractionMode, CycleCutWrapsAndLeavesOtherModes) {
  struct Case {
    int32_t from;
    int32_t direction;
    bool changed;
    int32_t to;
  };
  const Case cases[] = {
      {1, -1, true, 2}, {4, -1, true, 5},  {5, -1, true, 1},   {5, -3, true, 1},
      {1, 1, true, 5},  {1, 0, true, 5},   {3, 1, true, 2},    {0, -1, false, 0},
      {0, 1, false, 0}, {6, -1, false, 6}, {18, 1, false, 18},
  };
  for (const Case& c : cases) {
    InteractionMode mode = c.from;
    EXPECT_EQ(InteractionMode::cycle_cut(mode, c.direction), c.changed)
        << c.from << " by " << c.direction;
    EXPECT_EQ(int32_t(mode), c.to) << c.from << " by " << c.direction;
  }
}

TEST(InteractionMode, ResultUnitByMode) {
  reset_unit_captions();
  const std::u16string length = display_unit_caption(UQ_LENGTH);
  const std::u16string area = display_unit_caption(UQ_AREA);
  const std::u16string volume = display_unit_caption(UQ_VOLUME);
  ASSERT_FALSE(length.empty());
  ASSERT_NE(length, area);
  for (int32_t m : {0, 1, 2, 3, 4, 5, 19, -1}) {
    EXPECT_TRUE(InteractionMode::result_unit(m).empty()) << m;
  }
  EXPECT_EQ(InteractionMode::result_unit(6), volume);
  for (int32_t m : {7, 14, 15, 18}) EXPECT_EQ(InteractionMode::result_unit(m), area) << m;
  for (int32_t m : {8, 9, 10, 11, 12, 17}) EXPECT_EQ(InteractionMode::result_unit(m), length) << m;
  EXPECT_EQ(InteractionMode::result_unit(13), display_unit_caption(UQ_MASS));
  EXPECT_FALSE(InteractionMode::result_unit(16).empty());
}

}  // namespace
