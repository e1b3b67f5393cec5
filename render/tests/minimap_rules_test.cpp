// The minimap's choices without GL: the selection's level, the storey at a height, the colours,
// the corner and the kinds of the plan.
#include "minimap_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "ifc/ifc_schema_ids.h"

namespace {

using namespace minimap_rules;

TEST(MinimapRules, SelectionLevel) {
  struct Case {
    const char* what;
    std::vector<float> elevations;
    std::optional<double> level;
  };
  const Case cases[] = {
      {"one level within the tolerance", {3.0f, 3.0005f, 3.0f}, 3.0},
      {"the lowest of one level", {3.0005f, 3.0f}, double(3.0f)},
      {"two levels", {3.0f, 6.0f}, std::nullopt},
      {"just beyond the tolerance", {3.0f, 3.0015f}, std::nullopt},
      {"no product", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto level = selection_level(c.elevations);
    ASSERT_EQ(level.has_value(), c.level.has_value()) << c.what;
    if (level) {
      EXPECT_NEAR(*level, *c.level, 1e-6) << c.what;
    }
  }
}

Storey storey(double elevation, bool has_elevation, double min_z) {
  Storey s;
  s.has_elevation = has_elevation;
  s.elevation = elevation;
  s.min = Vector3d(0, 0, min_z);
  s.max = Vector3d(10, 10, min_z + 3);
  return s;
}

TEST(MinimapRules, StoreyAtHeight) {
  Storey_Set set;
  set.insert(storey(0, true, 0));
  set.insert(storey(3, true, 3));
  // No elevation: its box stands at 5.5 in model coordinates, 6 with the offset of 0.5.
  set.insert(storey(0, false, 5.5));
  struct Case {
    double h;
    double level;
  };
  const Case cases[] = {
      {1.7, 0},                // the camera between 0 and 3
      {3.0, 3},                // exactly at a base
      {2.9995, 3},             // within the tolerance below it
      {2.99, 0},               // clearly below it
      {6.2, 5.5},              // above the top storey, whose base is min z + offset
      {5.9995, 5.5}, {-4, 0},  // below the lowest storey: the lowest
  };
  for (const Case& c : cases) {
    const Storey* s = storey_at(set, c.h, 0.5);
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(storey_level(*s), c.level) << "at " << c.h;
  }
  EXPECT_EQ(storey_at(Storey_Set(), 1, 0), nullptr);
}

TEST(MinimapRules, ColoursAndCorners) {
  EXPECT_EQ(name_colour(true, 0), (Rgba{0, 128, 0, 255}));
  EXPECT_EQ(name_colour(true, 3), (Rgba{37, 177, 66, 255}));
  EXPECT_EQ(name_colour(true, 4), (Rgba{37, 177, 66, 255}));
  EXPECT_EQ(name_colour(false, 4), (Rgba{200, 200, 200, 255}));
  EXPECT_EQ(name_colour(false, 3), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(background_colour(2), (Rgba{250, 250, 250, 128}));
  EXPECT_EQ(background_colour(3), (Rgba{120, 120, 120, 128}));
  EXPECT_EQ(background_colour(4), (Rgba{50, 50, 50, 128}));
  const std::array<int32_t, 4> current{1, 2, 3, 4};
  using V = std::array<int32_t, 4>;
  EXPECT_EQ(corner_viewport(0, 800, 600, 300, current), (V{0, 0, 300, 300}));
  EXPECT_EQ(corner_viewport(1, 800, 600, 300, current), (V{0, 300, 300, 300}));
  EXPECT_EQ(corner_viewport(2, 800, 600, 300, current), (V{500, 300, 300, 300}));
  EXPECT_EQ(corner_viewport(3, 800, 600, 300, current), (V{500, 0, 300, 300}));
  EXPECT_EQ(corner_viewport(7, 800, 600, 300, current), current);
}

TEST(MinimapRules, KindsOfThePlan) {
  using namespace ifc_type;
  Minimap m;
  struct Case {
    int32_t type;
    int32_t parent;
    bool black;
  };
  const Case plain[] = {
      {IfcWall, 0, true},
      {IfcWallStandardCase, 0, true},
      {IfcColumn, 0, true},
      {IfcDoor, 0, true},
      {IfcSlab, 0, false},
      {IfcWindow, 0, false},
      {IfcBeam, 0, false},
      {IfcBeam, IfcColumn, true},  // a flagged kind off, under a wall kind
      {IfcBuildingElementPart, IfcWall, true},
      {IfcBuildingElementPart, IfcSlab, false},
      {IfcBuildingElementPart, IfcBeam, false},  // the beam flag is off
      {IfcSlab, IfcWall, false},                 // an unflagged kind is never a part
  };
  for (const Case& c : plain)
    EXPECT_EQ(drawn_in_black(c.type, c.parent, m), c.black) << c.type << " under " << c.parent;
  m.show_beam = true;
  EXPECT_TRUE(drawn_in_black(IfcMember, 0, m));
  EXPECT_TRUE(drawn_in_black(IfcBuildingElementPart, IfcBeam, m));
  EXPECT_FALSE(drawn_in_black(IfcPlate, 0, m));

  EXPECT_EQ(outline_colour(IfcDoor, 0, m), door_outline);
  EXPECT_EQ(outline_colour(IfcBuildingElementPart, IfcDoor, m), door_outline);
  EXPECT_EQ(outline_colour(IfcStairFlight, 0, m), stair_outline);
  EXPECT_EQ(outline_colour(IfcWindow, 0, m), window_outline);
  EXPECT_EQ(outline_colour(IfcWall, 0, m), std::nullopt);
  m.show_stair = false;
  EXPECT_EQ(outline_colour(IfcStair, 0, m), std::nullopt);
}

TEST(MinimapRules, MarkerArrowOrWedge) {
  EXPECT_TRUE(marker_is_arrow(0, 12, 10, false));    // outside the ring
  EXPECT_FALSE(marker_is_arrow(0, 8, 10, false));    // inside it
  EXPECT_TRUE(marker_is_arrow(10, 2, 10, true));     // orthographic always
  EXPECT_FALSE(marker_is_arrow(10, 20, 10, false));  // a range follows the camera
}

}  // namespace
