// Parameterised profile outlines: point count, key points, area and perimeter of every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ifc_config.h"
#include "geometry/profiles_parameterized.h"
#include "geometry/tessellation_settings.h"
#include "geometry_text_fixture.h"

namespace {

using std::numbers::pi;

class Parameterized_Profiles : public Geometry_Text {};

// One expected outline point, looked up by its index in the outer loop, so a row fixes the order
// of the points as well as their places.
struct Key_Point {
  int index;
  Vector3d point;
};

struct Kind_Row {
  // Held without "#1=" and the closing semicolon; the loop adds both before loading.
  const char* record;  // written as #1, without Position
  int schema;
  // Counts the closing point too: a plain rectangle has 4 corners but 5 points.
  int outer_count;
  std::vector<Key_Point> key_points;
  // Negative means the area is not checked, as in the three rows whose corners are rounded. The
  // others give the exact area, to be met within 1e-12.
  double area;
};

// Each row builds one profile from its record and checks count, points and area.
TEST_F(Parameterized_Profiles, EveryKindTable) {
  const std::vector<Kind_Row> rows = {
      {"IFCRECTANGLEPROFILEDEF(.AREA.,$,$,2.,1.)",
       2,
       5,
       {{0, {-1, -0.5, 0}},
        {1, {1, -0.5, 0}},
        {2, {1, 0.5, 0}},
        {3, {-1, 0.5, 0}},
        {4, {-1, -0.5, 0}}},
       2.0},
      // 8 corner points and 3 arc points per corner; the closing point repeats the first.
      {"IFCROUNDEDRECTANGLEPROFILEDEF(.AREA.,$,$,2.,1.,0.25)",
       2,
       21,
       {{0, {-0.75, -0.5, 0}}, {1, {0.75, -0.5, 0}}, {5, {1, -0.25, 0}}, {20, {-0.75, -0.5, 0}}},
       -1.0},
      // Radius 0: no arc points, every corner written twice.
      {"IFCROUNDEDRECTANGLEPROFILEDEF(.AREA.,$,$,2.,1.,0.)",
       2,
       9,
       {{1, {1, -0.5, 0}}, {2, {1, -0.5, 0}}, {3, {1, 0.5, 0}}},
       2.0},
      {"IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,$,2.,1.,0.1,$,$)",
       2,
       6,
       {{0, {-1, -0.5, 0}}, {2, {1, 0.5, 0}}, {4, {-1, -0.5, 0}}},
       2.0 - 1.8 * 0.8},
      {"IFCTRAPEZIUMPROFILEDEF(.AREA.,$,$,4.,2.,1.,-0.5)",
       2,
       5,
       {{0, {-2, -0.5, 0}}, {1, {2, -0.5, 0}}, {2, {-0.5, 0.5, 0}}, {3, {-2.5, 0.5, 0}}},
       3.0},
      {"IFCISHAPEPROFILEDEF(.AREA.,$,$,0.2,0.3,0.01,0.02,0.)",
       1,
       13,
       {{0, {-0.1, -0.15, 0}},
        {3, {0.005, -0.13, 0}},
        {4, {0.005, 0.13, 0}},
        {11, {-0.1, -0.13, 0}}},
       2 * 0.2 * 0.02 + 0.01 * 0.26},
      // The fillet adds 3 arc points and 1 end point in each of the four web corners.
      {"IFCISHAPEPROFILEDEF(.AREA.,$,$,0.2,0.3,0.01,0.02,0.01)",
       1,
       29,
       {{3, {0.015, -0.13, 0}}, {7, {0.005, -0.12, 0}}, {8, {0.005, 0.12, 0}}},
       -1.0},
      {"IFCISHAPEPROFILEDEF(.AREA.,$,$,0.2,0.3,0.01,0.02,0.,0.,$)",
       2,
       13,
       {{3, {0.005, -0.13, 0}}, {11, {-0.1, -0.13, 0}}},
       2 * 0.2 * 0.02 + 0.01 * 0.26},
      // Flange edge radius 0.005: 4 arcs of 3 points and 4 end points more.
      {"IFCISHAPEPROFILEDEF(.AREA.,$,$,0.2,0.3,0.01,0.02,0.,0.005,$)",
       2,
       29,
       {{2, {0.1, -0.135, 0}}, {6, {0.095, -0.13, 0}}, {7, {0.005, -0.13, 0}}},
       -1.0},
      {"IFCASYMMETRICISHAPEPROFILEDEF(.AREA.,$,$,0.3,0.4,0.01,0.02,0.,0.2,0.03,$)",
       1,
       13,
       {{2, {0.15, -0.18, 0}}, {5, {0.1, 0.17, 0}}, {11, {-0.15, -0.18, 0}}},
       0.3 * 0.02 + 0.2 * 0.03 + 0.01 * 0.35},
      {"IFCASYMMETRICISHAPEPROFILEDEF(.AREA.,$,$,0.3,0.4,0.01,0.02,$,0.2,0.03,$,$,$,$,$)",
       2,
       13,
       {{2, {0.15, -0.18, 0}}, {5, {0.1, 0.17, 0}}, {11, {-0.15, -0.18, 0}}},
       0.3 * 0.02 + 0.2 * 0.03 + 0.01 * 0.35},
      {"IFCLSHAPEPROFILEDEF(.AREA.,$,$,0.1,0.08,0.01,$,$,$)",
       2,
       7,
       {{1, {0.04, -0.05, 0}}, {3, {-0.03, -0.04, 0}}, {5, {-0.04, 0.05, 0}}},
       0.1 * 0.01 + 0.07 * 0.01},
      // Width absent: the angle is as wide as it is deep.
      {"IFCLSHAPEPROFILEDEF(.AREA.,$,$,0.1,$,0.01,$,$,$)",
       2,
       7,
       {{1, {0.05, -0.05, 0}}, {5, {-0.05, 0.05, 0}}},
       0.1 * 0.01 + 0.09 * 0.01},
      {"IFCUSHAPEPROFILEDEF(.AREA.,$,$,0.2,0.1,0.01,0.02,$,$,$)",
       2,
       9,
       {{3, {-0.04, -0.08, 0}}, {5, {0.05, 0.08, 0}}, {7, {-0.05, 0.1, 0}}},
       2 * 0.1 * 0.02 + 0.01 * 0.16},
      {"IFCCSHAPEPROFILEDEF(.AREA.,$,$,0.2,0.1,0.01,0.03,$)",
       2,
       13,
       {{2, {0.05, -0.07, 0}}, {5, {-0.04, -0.09, 0}}, {9, {0.05, 0.07, 0}}},
       0.01 * 0.2 + 2 * 0.09 * 0.01 + 2 * 0.01 * 0.02},
      {"IFCZSHAPEPROFILEDEF(.AREA.,$,$,0.2,0.1,0.01,0.02,$,$)",
       2,
       9,
       {{1, {0.095, -0.1, 0}}, {4, {0.005, 0.1, 0}}, {5, {-0.095, 0.1, 0}}},
       2 * 0.1 * 0.02 + 0.01 * 0.16},
      {"IFCTSHAPEPROFILEDEF(.AREA.,$,$,0.2,0.1,0.01,0.02,$,$,$,$,$)",
       2,
       9,
       {{2, {0.005, 0.08, 0}}, {4, {0.05, 0.1, 0}}, {7, {-0.005, 0.08, 0}}},
       0.1 * 0.02 + 0.01 * 0.18},
      {"IFCCRANERAILFSHAPEPROFILEDEF(.AREA.,$,$,0.2,0.1,$,0.03,$,0.02,$,0.04,$)",
       2,
       13,
       {{2, {0.05, -0.06, 0}}, {4, {0.01, 0.07, 0}}, {11, {-0.05, -0.06, 0}}},
       0.1 * 0.04 + 0.02 * 0.13 + 0.1 * 0.03},
      {"IFCCRANERAILASHAPEPROFILEDEF(.AREA.,$,$,0.2,0.15,$,0.1,0.03,$,0.02,$,0.04,$,$)",
       2,
       13,
       {{1, {0.075, -0.1, 0}}, {2, {0.075, -0.06, 0}}, {6, {0.05, 0.1, 0}}},
       0.15 * 0.04 + 0.02 * 0.13 + 0.1 * 0.03},
      {"IFCCIRCLEPROFILEDEF(.AREA.,$,$,1.)",
       2,
       37,
       {{0, {1, 0, 0}}, {9, {0, 1, 0}}, {18, {-1, 0, 0}}, {36, {1, 0, 0}}},
       pi},
      {"IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,$,1.,0.1)", 2, 37, {{9, {0, 1, 0}}}, pi * 0.1 * 1.9},
      {"IFCELLIPSEPROFILEDEF(.AREA.,$,$,2.,1.)",
       2,
       37,
       {{0, {2, 0, 0}}, {9, {0, 1, 0}}, {18, {-2, 0, 0}}},
       2 * pi},
  };
  for (const Kind_Row& row : rows) {
    SCOPED_TRACE(row.record);
    // Each record is loaded as #1, so the profile has to be fetched again after every load.
    load(std::string("#1=") + row.record + ";", row.schema);
    // Asked for by the common base type, which lets one loop serve every kind in the table.
    auto* profile = object<Ifc_Parameterized_Profile_Def>(1);
    // A failed ASSERT leaves the whole test, so the rows after it are not run; the EXPECT checks
    // below let the loop go on.
    ASSERT_NE(profile, nullptr);
    // Has to come before the count: a polygonal kind has no points until its outline is built.
    profile->build_outline();
    EXPECT_EQ(profile->outer_count(), row.outer_count);
    for (const Key_Point& key : row.key_points) {
      SCOPED_TRACE(key.index);
      expect_near(profile->outer_point(key.index), key.point, 1e-12);
    }
    if (row.area >= 0) {
      EXPECT_NEAR(profile->area(), row.area, 1e-12);
    }
    // Polygonal outlines run counter-clockwise.
    Dptr_vct<Vector3d> loop;
    Ifc_Profile_Def::get_outer_loop(*profile, loop);
    // The sign gives the direction: a unit square yields 1 when counter-clockwise and -1 when
    // clockwise. Zero passes as well, so this does not prove that the loop encloses anything.
    EXPECT_GE(loop_signed_area(loop), 0.0);
  }
}

// 90 / (3 + 1) is 22 whole degrees: the first arc of the rounded rectangle lies at 292, 314
// and 336 degrees around its centre.
TEST_F(Parameterized_Profiles, RoundedRectangleArcUsesWholeDegreeSteps) {
  load("#1=IFCROUNDEDRECTANGLEPROFILEDEF(.AREA.,$,$,2.,1.,0.25);");
  auto* profile = object<Ifc_Rounded_Rectangle_Profile_Def>(1);
  ASSERT_NE(profile, nullptr);
  profile->build_outline();
  // The lower right corner lies at (1, -0.5); the arc's centre is one radius of 0.25 inside it on
  // both axes.
  const Vector3d centre{0.75, -0.25, 0};
  // The arc starts at 270 degrees and steps by 22: 270 + 22 = 292, then 314 and 336. The last gap,
  // up to 360, is therefore 24 degrees. Even steps of 22.5 would miss the tolerance.
  const double degrees[] = {292, 314, 336};
  for (int k = 0; k < 3; ++k) {
    double a = degrees[k] * pi / 180;
    // Points 0 and 1 end the bottom edge, and point 1 also starts the arc, so the points between
    // the arc's ends are 2, 3 and 4; point 5 ends it.
    expect_near(profile->outer_point(2 + k),
                centre + Vector3d{0.25 * std::cos(a), 0.25 * std::sin(a), 0}, 1e-12);
  }
}

TEST_F(Parameterized_Profiles, HollowKindsHaveOneInnerLoop) {
  load(R"(
#1=IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,$,2.,1.,0.1,$,$);
#2=IFCCIRCLEHOLLOWPROFILEDEF(.AREA.,$,$,1.,0.1);
#3=IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,$,2.,1.,0.1,0.05,0.1);
)");
  auto* rectangle = object<Ifc_Rectangle_Hollow_Profile_Def>(1);
  ASSERT_NE(rectangle, nullptr);
  rectangle->build_outline();
  // Stops here if there is no inner loop, before loop 0 is asked for its points.
  ASSERT_EQ(rectangle->inner_loop_count(), 1);
  ASSERT_EQ(rectangle->inner_count(0), 5);
  // The wall of 0.1 is taken off each side: 1 - 0.1 = 0.9 and 0.5 - 0.1 = 0.4. Point 4 below
  // repeats this one to close the loop.
  expect_near(rectangle->inner_point(0, 0), {-0.9, -0.4, 0});
  expect_near(rectangle->inner_point(0, 2), {0.9, 0.4, 0});
  expect_near(rectangle->inner_point(0, 4), {-0.9, -0.4, 0});

  auto* circle = object<Ifc_Circle_Hollow_Profile_Def>(2);
  ASSERT_NE(circle, nullptr);
  circle->build_outline();
  ASSERT_EQ(circle->inner_count(0), 37);
  // Only the distance from the centre is checked, 1 - 0.1 = 0.9, not the angle or order of the
  // points.
  for (int j = 0; j < 37; ++j) EXPECT_NEAR(circle->inner_point(0, j).length(), 0.9, 1e-12);
  // The perimeter is that of the outer circle alone; the hole's 2 * pi * 0.9 is not added.
  EXPECT_NEAR(circle->perimeter(), 2 * pi, 1e-12);

  // Rounded corners: 2 + 3 + 1 points per corner, fillets of 3 points inside and out.
  auto* rounded = object<Ifc_Rectangle_Hollow_Profile_Def>(3);
  ASSERT_NE(rounded, nullptr);
  rounded->build_outline();
  EXPECT_EQ(rounded->outer_count(), 21);
  // One fewer than outside: 20 fits four corners of 5 points with no repeated first point, whereas
  // the square-cornered hole above does repeat it.
  EXPECT_EQ(rounded->inner_count(0), 20);
  // The inner edge starts after its fillet of 0.05: -1 + 0.1 + 0.05 = -0.85.
  expect_near(rounded->inner_point(0, 0), {-0.85, -0.4, 0});
}

TEST_F(Parameterized_Profiles, EllipsePerimeterAndCirclePointsFollowTheSettings) {
  load(R"(
#1=IFCELLIPSEPROFILEDEF(.AREA.,$,$,2.,1.);
#2=IFCCIRCLEPROFILEDEF(.AREA.,$,$,2.);
)");
  auto* ellipse = object<Ifc_Ellipse_Profile_Def>(1);
  ASSERT_NE(ellipse, nullptr);
  // The expected value is the approximation pi * (1.5 * (a + b) - sqrt(a * b)) with a = 2 and b =
  // 1. It is asked without building the outline, so it must not depend on the points.
  EXPECT_NEAR(ellipse->perimeter(), pi * (4.5 - std::sqrt(2.0)), 1e-12);
  auto* circle = object<Ifc_Circle_Profile_Def>(2);
  ASSERT_NE(circle, nullptr);
  circle->build_outline();
  // The true circumference for radius 2. The sum of the 36 chords would be shorter, about 12.55
  // against 12.57, and would fail.
  EXPECT_NEAR(circle->perimeter(), 4 * pi, 1e-12);
  Geometry_Create_Param coarse(8, 32, 72, 4);
  set_segment_params(&coarse);
  // The outline is deliberately not rebuilt after the settings change: the count must follow the
  // new 8 segments, plus the closing point.
  EXPECT_EQ(circle->outer_count(), 9);
  // With 8 segments, point 2 lies at 2 * 45 = 90 degrees.
  expect_near(circle->outer_point(2), {0, 2, 0}, 1e-12);
}

// Location (1, 2), RefDirection (0, 1): the profile turns by 90 degrees and moves.
TEST_F(Parameterized_Profiles, PositionPlacesTheOutline) {
  load(R"(
#1=IFCCARTESIANPOINT((1.,2.));
#2=IFCDIRECTION((0.,1.));
#3=IFCAXIS2PLACEMENT2D(#1,#2);
#4=IFCRECTANGLEPROFILEDEF(.AREA.,$,#3,4.,2.);
#5=IFCCIRCLEPROFILEDEF(.AREA.,$,#3,1.);
#6=IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,#3,4.,2.,0.5,$,$);
)");
  auto* rectangle = object<Ifc_Rectangle_Profile_Def>(4);
  ASSERT_NE(rectangle, nullptr);
  rectangle->build_outline();
  // The placement takes (x, y) to (1 - y, 2 + x), so the corner (-2, -1) lands on (2, 0) and the
  // next one, (2, -1), on (2, 4).
  expect_near(rectangle->outer_point(0), {1 + 1, 2 - 2, 0});
  expect_near(rectangle->outer_point(1), {1 + 1, 2 + 2, 0});
  EXPECT_NEAR(rectangle->area(), 8.0, 1e-12);

  auto* hollow = object<Ifc_Rectangle_Hollow_Profile_Def>(6);
  ASSERT_NE(hollow, nullptr);
  hollow->build_outline();
  // The hole is placed like the outer loop: its corner (-2 + 0.5, -1 + 0.5) = (-1.5, -0.5) goes to
  // (1.5, 0.5).
  expect_near(hollow->inner_point(0, 0), {1 + 0.5, 2 - 1.5, 0});

  // Points asked before the outline was built are placed all the same.
  auto* circle = object<Ifc_Circle_Profile_Def>(5);
  ASSERT_NE(circle, nullptr);
  // Must stay ahead of build_outline, or the unbuilt case is no longer tested. The circle's point
  // (1, 0) turns to (0, 1) and moves to (1, 3).
  expect_near(circle->outer_point(0), {1, 3, 0});
  circle->build_outline();
  expect_near(circle->outer_point(9), {0, 2, 0});
}

// Before build_outline a polygonal profile has no points; asking for one reads nothing unbuilt.
TEST_F(Parameterized_Profiles, PolygonalKindsAnswerEmptyBeforeTheOutlineIsBuilt) {
  load("#1=IFCRECTANGLEPROFILEDEF(.AREA.,$,$,2.,1.);");
  auto* rectangle = object<Ifc_Rectangle_Profile_Def>(1);
  ASSERT_NE(rectangle, nullptr);
  EXPECT_EQ(rectangle->outer_count(), 0);
  // An index past the end of the empty outline gives the origin.
  expect_near(rectangle->outer_point(3), {0, 0, 0});
  rectangle->build_outline();
  // Building twice must replace the points, not append them: the count stays 5 instead of growing
  // to 10.
  rectangle->build_outline();
  EXPECT_EQ(rectangle->outer_count(), 5);
}

}  // namespace
