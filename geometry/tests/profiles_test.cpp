// Profile definitions: the loop helpers, areas, and the profiles built from curves or other
// profiles (arbitrary, with voids, centre line, derived, composite).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/profiles_arbitrary.h"
#include "geometry/profiles_parameterized.h"
#include "geometry_text_fixture.h"

namespace {

Dptr_vct<Vector3d> loop_of(const std::vector<Vector3d>& points) {
  Dptr_vct<Vector3d> loop;
  for (const Vector3d& p : points) loop.add(p);
  return loop;
}

TEST(Loop_Helpers, CloseLoopAppendsTheFirstPointOnlyWhenTheEndIsApart) {
  struct Row {
    std::vector<Vector3d> in;
    size_t expected_count;
  } rows[] = {
      {{}, 0},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 4},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0.0000001, 0}}, 3},  // squared gap 1e-14: closed already
      {{{0, 0, 0}, {1, 0, 0}, {0, 0.000001, 0}}, 4},   // squared gap 1e-12: appended
      {{{2, 3, 0}}, 1},
  };
  for (const Row& row : rows) {
    Dptr_vct<Vector3d> loop = loop_of(row.in);
    close_loop(loop);
    ASSERT_EQ(loop.count(), row.expected_count);
    if (row.expected_count > row.in.size()) {
      EXPECT_EQ(loop[loop.count() - 1], row.in[0]);
    }
  }
}

TEST(Loop_Helpers, OrientLoopMakesLoopsCounterClockwise) {
  std::vector<Vector3d> clockwise = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
  std::vector<Vector3d> counter = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  // Closed, as callers pass loops: the closing side cancels the others.
  std::vector<Vector3d> collinear = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 0, 0}};
  Dptr_vct<Vector3d> loop = loop_of(clockwise);
  orient_loop(loop);
  expect_points(points_of(loop), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  for (const auto& unchanged : {counter, collinear}) {
    loop = loop_of(unchanged);
    orient_loop(loop);
    expect_points(points_of(loop), unchanged);
  }
}

// Areas count the closing side whether or not the loop repeats its first point.
TEST(Loop_Helpers, SignedAreaClosesTheLoop) {
  struct Row {
    std::vector<Vector3d> loop;
    double area;
  } rows[] = {
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1.0},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1.0},
      {{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, 1.0},
      {{{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}}, -1.0},
      {{{0, 0, 0}, {1, 0, 0}}, 0.0},
  };
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(loop_signed_area(loop_of(row.loop)), row.area);
}

class Profiles : public Geometry_Text {};

// A closed profile whose curve does not repeat its first point, away from the origin: the
// closing side counts. Holes are subtracted.
TEST_F(Profiles, AreasCloseLoopsAndSubtractHoles) {
  load(R"(
#1=IFCCARTESIANPOINT((1.,1.));
#2=IFCCARTESIANPOINT((5.,1.));
#3=IFCCARTESIANPOINT((5.,5.));
#4=IFCCARTESIANPOINT((1.,5.));
#5=IFCPOLYLINE((#1,#2,#3,#4));
#6=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,'open end',#5);
#7=IFCCARTESIANPOINT((2.,2.));
#8=IFCCARTESIANPOINT((3.,2.));
#9=IFCCARTESIANPOINT((3.,3.));
#10=IFCCARTESIANPOINT((2.,3.));
#11=IFCPOLYLINE((#7,#10,#9,#8,#7));
#12=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#5,(#11,#99));
#13=IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,$,$,2.,1.,0.1,$,$);
)");
  struct Row {
    uint32_t id;
    double area;
    double perimeter;
  } rows[] = {{6, 16.0, 16.0}, {12, 15.0, 16.0}, {13, 2.0 - 1.8 * 0.8, 6.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    auto* profile = object<Ifc_Profile_Def>(row.id);
    ASSERT_NE(profile, nullptr);
    profile->build_outline();
    EXPECT_NEAR(profile->area(), row.area, 1e-12);
    EXPECT_NEAR(profile->perimeter(), row.perimeter, 1e-12);
  }
}

TEST_F(Profiles, ArbitraryProfilesTakeTheirCurvesPoints) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((4.,0.));
#3=IFCCARTESIANPOINT((4.,4.));
#4=IFCPOLYLINE((#1,#2,#3,#1));
#5=IFCCARTESIANPOINT((1.,1.));
#6=IFCCARTESIANPOINT((2.,1.));
#7=IFCCARTESIANPOINT((2.,2.));
#8=IFCPOLYLINE((#5,#6,#7,#5));
#9=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$,#4,(#8,#1,#77));
#10=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,$);
#11=IFCARBITRARYOPENPROFILEDEF(.CURVE.,$,#4);
)");
  auto* voids = object<Ifc_Arbitrary_Profile_Def_With_Voids>(9);
  ASSERT_NE(voids, nullptr);
  voids->build_outline();
  expect_points(outer_loop(*voids), {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}});
  // The point and the dangling reference are not curves: one hole.
  ASSERT_EQ(voids->inner_loop_count(), 1);
  expect_points(inner_loop(*voids, 0), {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 1, 0}});

  auto* without_curve = object<Ifc_Arbitrary_Closed_Profile_Def>(10);
  ASSERT_NE(without_curve, nullptr);
  without_curve->build_outline();
  EXPECT_EQ(without_curve->outer_count(), 0);
  EXPECT_EQ(without_curve->area(), 0.0);

  auto* open = object<Ifc_Arbitrary_Open_Profile_Def>(11);
  ASSERT_NE(open, nullptr);
  open->build_outline();
  EXPECT_EQ(open->outer_count(), 4);
}

// The outline is Thickness wide in all, half of it on each side of the centre line.
TEST_F(Profiles, CentreLineOutlineIsThicknessWide) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((10.,0.));
#3=IFCCARTESIANPOINT((10.,10.));
#4=IFCPOLYLINE((#1,#2));
#5=IFCPOLYLINE((#1,#2,#3));
#6=IFCCENTERLINEPROFILEDEF(.AREA.,$,#4,2.);
#7=IFCCENTERLINEPROFILEDEF(.AREA.,$,#5,-2.);
#8=IFCPOLYLINE((#1));
#9=IFCCENTERLINEPROFILEDEF(.AREA.,$,#8,2.);
#10=IFCCARTESIANPOINT((1.,0.));
#11=IFCPOLYLINE((#1,#10));
#12=IFCCENTERLINEPROFILEDEF(.AREA.,$,#11,0.2);
)");
  auto* straight = object<Ifc_Center_Line_Profile_Def>(6);
  ASSERT_NE(straight, nullptr);
  straight->build_outline();
  expect_points(outer_loop(*straight), {{0, -1, 0}, {10, -1, 0}, {10, 1, 0}, {0, 1, 0}});
  EXPECT_NEAR(straight->area(), 20.0, 1e-12);

  // The corner moves by half the thickness along the bisector (not lengthened).
  auto* corner = object<Ifc_Center_Line_Profile_Def>(7);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->thickness(), 2.0);
  corner->build_outline();
  const double h = 1.0 / std::sqrt(2.0);
  expect_points(outer_loop(*corner),
                {{0, -1, 0}, {10 + h, -h, 0}, {11, 10, 0}, {9, 10, 0}, {10 - h, h, 0}, {0, 1, 0}});

  auto* single = object<Ifc_Center_Line_Profile_Def>(9);
  ASSERT_NE(single, nullptr);
  single->build_outline();
  expect_points(outer_loop(*single), {{0, 0, 0}, {0, 0, 0}});

  // A 1 m wall of thickness 0.2 has a cross-section of 0.2 m².
  auto* wall = object<Ifc_Center_Line_Profile_Def>(12);
  ASSERT_NE(wall, nullptr);
  wall->build_outline();
  EXPECT_NEAR(wall->area(), 0.2, 1e-12);
}

// Composite profiles give the solids no points; their members are their parts.
TEST_F(Profiles, CompositeProfileKeepsNonCompositeMembers) {
  load(R"(
#1=IFCRECTANGLEPROFILEDEF(.AREA.,$,$,2.,1.);
#2=IFCCIRCLEPROFILEDEF(.AREA.,$,$,1.);
#3=IFCCOMPOSITEPROFILEDEF(.AREA.,$,(#1,#2),$);
#4=IFCCOMPOSITEPROFILEDEF(.AREA.,$,(#1,#3,#2,#98),'parts');
)");
  auto* composite = object<Ifc_Composite_Profile_Def>(4);
  ASSERT_NE(composite, nullptr);
  composite->build_outline();
  EXPECT_EQ(composite->outer_count(), 0);
  ASSERT_EQ(composite->part_count(), 2);
  EXPECT_EQ(composite->part(0), object<Ifc_Profile_Def>(1));
  EXPECT_EQ(composite->part(1), object<Ifc_Profile_Def>(2));
  EXPECT_EQ(composite->part(1)->outer_count(), 37);

  auto* rectangle = object<Ifc_Profile_Def>(1);
  EXPECT_EQ(rectangle->part_count(), 1);
  EXPECT_EQ(rectangle->part(0), rectangle);
}

}  // namespace
