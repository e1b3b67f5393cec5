/*
 * Checks how segment counts become the point counts and angle steps used for circles, arcs,
 * revolutions and fillets, and which face and edge colours each kind number gets. The counts are
 * set through one shared setter and read back through separate getters, so a test must set them
 * before reading. The fixture puts the start values back afterwards; the colour test needs no such
 * setup.
 */
#include "geometry/tessellation_settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ifc_config.h"
#include "geometry/kind_colours.h"

namespace {

// Restores the start values after each test.
class Tessellation_Settings : public ::testing::Test {
 protected:
  void TearDown() override { set_segment_params(nullptr); }
};

// Counts are clamped before use: circles to 3..3600 plus one closing point, so the largest int
// cannot overflow on the + 1. The revolve step is 360 divided by the count in integers, so 7 gives
// 51, and fillets have one point fewer than segments.
TEST_F(Tessellation_Settings, ValuesFromParameterSetsClampedOnUse) {
  struct Case {
    const char* what;
    bool null;
    Geometry_Create_Param params;
    int circle, arc, step, fillet;
  } cases[] = {
      {"no set", true, {}, 37, 32, 5, 3},
      {"program default set", false, {10, 32, 72, 4}, 11, 32, 5, 3},
      {"revolve 7: integer step", false, {10, 32, 7, 4}, 11, 32, 51, 3},
      {"zero counts", false, {0, 0, 0, 0}, 4, 1, 360, 0},
      {"negative counts", false, {-5, -1, -72, -4}, 4, 1, 360, 0},
      {"revolve above 360", false, {36, 32, 1000, 4}, 37, 32, 1, 3},
      {"huge counts", false, {2147483647, 2147483647, 360, 2147483647}, 3601, 3600, 1, 89},
  };
  for (const Case& c : cases) {
    set_segment_params(c.null ? nullptr : &c.params);
    EXPECT_EQ(circle_points(), c.circle) << c.what;
    EXPECT_EQ(arc_segments(), c.arc) << c.what;
    EXPECT_EQ(revolve_step(), c.step) << c.what;
    EXPECT_EQ(fillet_points(), c.fillet) << c.what;
  }
}

TEST_F(Tessellation_Settings, FilletArcsUseWholeDegreeSteps) {
  Geometry_Create_Param params(10, 32, 72, 4);
  set_segment_params(&params);
  Dptr_vct<Vector3d> points;
  // A zero second argument yields no points at all.
  add_fillet_arc({1, 1, 0}, 0, 1, points);
  EXPECT_EQ(points.count(), 0u);

  // Four segments give 90 / 4 = 22 whole degrees; the arc's two end points are left out.
  add_fillet_arc({1, 1, 5}, 1, 1, points);  // centre (0, 1), angles 22, 44, 66
  ASSERT_EQ(points.count(), 3u);
  const double degrees[] = {22, 44, 66};
  for (uint32_t i = 0; i < 3; ++i) {
    double a = degrees[i] * 3.141592653589793 / 180.0;
    EXPECT_DOUBLE_EQ(points[i].x, std::cos(a));
    EXPECT_DOUBLE_EQ(points[i].y, 1 + std::sin(a));
    EXPECT_EQ(points[i].z, 5);
  }

  // Steps count down from 90, so these are not the forward angles in reverse order.
  Dptr_vct<Vector3d> reverse;  // quadrant 1 backwards: centre (1, 0), angles 68, 46, 24
  add_fillet_arc_reverse({1, 1, 0}, 1, 1, reverse);
  ASSERT_EQ(reverse.count(), 3u);
  double a = 68 * 3.141592653589793 / 180.0;
  EXPECT_DOUBLE_EQ(reverse[0].x, 1 + std::cos(a));
  EXPECT_DOUBLE_EQ(reverse[0].y, std::sin(a));
}

TEST(KindColours, PaletteRowsAndDefaultGrey) {
  for (int kind : {2, 0, 29, -1}) {
    Rgba face, edge;
    kind_colour(kind, face, edge);
    EXPECT_EQ(face, (Rgba{128, 128, 128, 255})) << kind;
    EXPECT_EQ(edge, (Rgba{64, 64, 64, 255})) << kind;
  }
  Rgba face, edge;
  kind_colour(4, face, edge);
  EXPECT_EQ(face, (Rgba{52, 182, 231, 102}));
  // Halving truncates, 231 to 115, but the edge is opaque although the face's alpha is 102.
  EXPECT_EQ(edge, (Rgba{26, 91, 115, 255}));
  kind_colour(17, face, edge);
  EXPECT_EQ(edge, (Rgba{153, 78, 55, 255}));
  // The analysis and virtual kinds: see-through faces with an opaque halved edge.
  for (int k : {21, 22}) {
    kind_colour(k, face, edge);
    EXPECT_LT(face.a, 255) << k;
    EXPECT_EQ(edge, edge_colour_of(face, 255)) << k;
  }
  // Every other row but 4, 12, 17 and the see-through 21 and 22 follows the halving rule,
  // the opaque rows of the infrastructure families (23 to 28) too.
  for (int k = 1; k <= 28; ++k) {
    if (k == 4 || k == 12 || k == 17 || k == 21 || k == 22) continue;
    kind_colour(k, face, edge);
    EXPECT_EQ(edge, edge_colour_of(face, face.a)) << k;
  }
}

}  // namespace
