// Curves: lines, conics, trimmed curves (by parameter, by point, either), offset curves,
// composite curves and geometric sets.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "curves/arc_steps.h"
#include "geometry/curves.h"
#include "geometry/curves_composite.h"
#include "geometry/curves_trimmed.h"
#include "geometry/solids.h"
#include "geometry_text_fixture.h"
#include "ifc/geometry_run_context.h"
#include "ifc/ifc_context.h"
#include "geometry_test_support.h"

namespace {

using std::numbers::pi;

// Runs generate before reading, because point_count and point_at are compared here for what
// generate leaves behind. The points are copied into a vector of their own, so a test can hold
// them and ask the curve for more. A curve that gets no points yields an empty vector, which is
// how the tests of unusable bases recognise it.
std::vector<Vector3d> points_of(Ifc_Curve& curve) {
  curve.generate(geometry_test::item_edit());
  std::vector<Vector3d> points;
  for (int i = 0; i < curve.point_count(); ++i) points.push_back(curve.point_at(i));
  return points;
}

// Sums the straight chords between neighbouring points, so for an arc the result is a little less
// than the true arc length. Starting at 1 and looking back keeps an empty or one-point list at 0
// without computing size() - 1, which would wrap around for an empty list.
double length_of(const std::vector<Vector3d>& points) {
  double length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).length();
  return length;
}

// The size is asserted first because the loop indexes both lists. ASSERT_EQ leaves this helper
// only, not the test that called it, so callers run on after a mismatch and must not rely on the
// sizes being equal. A tolerance of 0 asks for exact coordinates.
void expect_points(const std::vector<Vector3d>& actual, const std::vector<Vector3d>& expected,
                   double tolerance = 1e-9) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    expect_near(actual[i], expected[i], tolerance);
  }
}

// Angles count counter-clockwise from +x around the origin in the plane z = 0: radius 2 at 90
// degrees gives (0, 2, 0). Negative angles and angles over 360 work too, so a row can list an arc
// that runs on through 0 as 270 up to 450.
Vector3d on_circle(double radius, double degrees) {
  double a = degrees * pi / 180;
  return {radius * std::cos(a), radius * std::sin(a), 0};
}

// ---- the arc sampling on its own

TEST(Arc_Steps, CountsStepsWithAnIntegerOverAtMostOneTurn) {
  // The sweep is signed: positive is counter-clockwise, negative clockwise. The count is the share
  // of 32 steps per turn, so 270 degrees gives 32 * 270 / 360 = 24. A step count of -1 marks a row
  // whose exact count and sweep are not checked, just the ranges.
  struct Row {
    double a1_degrees, a2_degrees;
    bool sense;
    int steps;
    double sweep_degrees;
  } rows[] = {
      {0, 90, true, 8, 90},      // trunc(32 / 4 + 0.5)
      {0, 90, false, 24, -270},  // clockwise the long way
      {270, 90, true, 16, 180},  // wraps through 0
      {0, 0.01, true, 2, 0.01},  // a tiny arc still has one inner point
      {45, 45, true, 1, 0},      // equal trims: two equal points
      {0, 360, true, 32, 360},   // a whole turn
      {10, 370, true, 32, 360},  // a whole turn given in rounded degrees
      {0, 1e300, true, -1, -1},  // huge: at most one turn, a bounded count
      {-1e300, 1e300, false, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.a1_degrees);
    SCOPED_TRACE(row.a2_degrees);
    Arc_Steps arc =
        trimmed_arc_steps(row.a1_degrees * pi / 180, row.a2_degrees * pi / 180, row.sense, 32);
    // These ranges hold for all rows, whatever the input. At 1e300 neighbouring doubles lie much
    // further apart than a whole turn, so the angle left after taking off whole turns means
    // nothing; what matters is that the start is reduced to one turn and that the sweep and the
    // count stay bounded.
    EXPECT_GE(arc.start, 0.0);
    EXPECT_LT(arc.start, 2 * pi);
    EXPECT_LE(std::fabs(arc.sweep), 2 * pi);
    EXPECT_GE(arc.steps, 1);
    EXPECT_LE(arc.steps, 32);
    if (row.steps >= 0) {
      EXPECT_EQ(arc.steps, row.steps);
      EXPECT_NEAR(arc.sweep, row.sweep_degrees * pi / 180, 1e-9);
    }
  }
  // Neither NaN nor infinity gives a usable sweep, and converting such a value to an integer is
  // undefined in C++. The expected result is therefore a fixed single step, not something computed
  // from the angles.
  Arc_Steps nan = trimmed_arc_steps(std::nan(""), INFINITY, true, 32);
  EXPECT_EQ(nan.steps, 1);
  // Half a turn at 2^30 segments per turn would ask for 2^29 steps, over 500 million points. The
  // count stops at 50000 however fine the setting is.
  EXPECT_EQ(trimmed_arc_steps(0, pi, true, 1 << 30).steps, 50000);
}

// Tests load a model as text and fetch its objects by the number after the #. The table tests load
// once per row and use the same numbers again, so objects have to be fetched anew after each load.
class Curves : public Geometry_Text {};

// ---- lines and conics

TEST_F(Curves, LineRunsFromPntAlongDir) {
  load(R"(
#1=IFCCARTESIANPOINT((1.,0.,0.));
#2=IFCDIRECTION((0.,2.,0.));
#3=IFCVECTOR(#2,10.);
#4=IFCLINE(#1,#3);
#5=IFCLINE(#1,$);
)");
  auto* line = object<Ifc_Line>(4);
  ASSERT_NE(line, nullptr);
  // Asked before points_of has run, so the answer must not depend on the points generated there.
  EXPECT_TRUE(line->is_drawable());
  // The orientation (0, 2, 0) counts as a direction only: it is brought to length 1 and then
  // multiplied by the vector's magnitude 10, so the end is (1, 10, 0) and not (1, 20, 0).
  expect_points(points_of(*line), {{1, 0, 0}, {1, 10, 0}});
  auto* without_dir = object<Ifc_Line>(5);
  ASSERT_NE(without_dir, nullptr);
  // Without a vector the line still has two points, both at its start, so code that reads a first
  // and a last point finds them.
  expect_points(points_of(*without_dir), {{1, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(line->item_kind(), 162);
}

TEST_F(Curves, ConicsGiveAFullTurnOfPoints) {
  load(R"(
#1=IFCCARTESIANPOINT((1.,1.));
#2=IFCAXIS2PLACEMENT2D(#1,$);
#3=IFCCIRCLE(#2,2.);
#4=IFCELLIPSE(#2,3.,1.);
)");
  auto* circle = object<Ifc_Circle>(3);
  ASSERT_NE(circle, nullptr);
  std::vector<Vector3d> points = points_of(*circle);
  // 36 chords of 10 degrees need 37 points, since the first point is repeated at the end to close
  // the curve. Index 9 is therefore the quarter turn: centre (1, 1) and radius 2 put it at (1, 3).
  ASSERT_EQ(points.size(), 37u);
  expect_near(points[0], {3, 1, 0});
  expect_near(points[9], {1, 3, 0});
  expect_near(points[36], {3, 1, 0});
  expect_near(circle->centre(), {1, 1, 0});
  // A chord over 10 degrees is 2 * r * sin(5 degrees) long; with r = 2 the 36 chords add up to
  // about 12.550, against 12.566 for the true circle.
  EXPECT_NEAR(length_of(points), 36 * 2 * 2 * std::sin(pi / 36), 1e-9);

  auto* ellipse = object<Ifc_Ellipse>(4);
  ASSERT_NE(ellipse, nullptr);
  // The same index 9 is parameter 90 degrees on the ellipse, one semi-axis of length 1 above the
  // centre. The angle pi below lies the other semi-axis, 3, to the left: 1 - 3 = -2.
  expect_near(points_of(*ellipse)[9], {1, 2, 0});
  expect_near(ellipse->point_at_angle(pi), {-2, 1, 0});
}

// ---- trimmed conics

struct Trimmed_Row {
  // The trims are pasted into the record right after the basis curve, so they must hold exactly
  // the four remaining arguments in order. The degrees list one angle per expected point, both
  // ends included.
  const char* name;
  std::string trims;  // Trim1, Trim2, SenseAgreement, MasterRepresentation
  std::vector<double> degrees;
};

// A circle of radius 2 at the origin, trimmed as the row says; 32 arc segments per turn.
TEST_F(Curves, TrimmedCircleTable) {
  // Gives count + 1 angles, as both ends are included: inner(0, 11.25, 8) runs from 0 to 90 in
  // nine angles, 11.25 being 360 / 32. A negative step runs clockwise. Multiplying by k instead of
  // adding up keeps rounding errors from growing along the arc.
  auto inner = [](double from, double step, int count) {
    std::vector<double> d;
    for (int k = 0; k <= count; ++k) d.push_back(from + step * k);
    return d;
  };
  // Parameters are in degrees here. Point #12 lies at (0, 5), off the circle of radius 2, so the
  // rows by points also show that a trimming point counts by its angle and the arc still ends at
  // (0, 2). In "both forms" the points are swapped against the parameters: taking the points would
  // run from 90 degrees the long way round to 0, so the row fails if the preferred form is
  // ignored.
  const std::vector<Trimmed_Row> rows = {
      {"quarter", "(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(90.)),.T.,.PARAMETER.",
       inner(0, 11.25, 8)},
      {"quarter, sense false", "(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(90.)),.F.,.PARAMETER.",
       inner(0, -11.25, 24)},
      {"through 0", "(IFCPARAMETERVALUE(270.)),(IFCPARAMETERVALUE(90.)),.T.,.PARAMETER.",
       inner(270, 11.25, 16)},
      {"tiny", "(IFCPARAMETERVALUE(10.)),(IFCPARAMETERVALUE(10.5)),.T.,.PARAMETER.",
       inner(10, 0.25, 2)},
      {"equal", "(IFCPARAMETERVALUE(30.)),(IFCPARAMETERVALUE(30.)),.T.,.PARAMETER.", {30, 30}},
      {"by points", "(#11),(#12),.T.,.CARTESIAN.", inner(0, 11.25, 8)},
      // Without a preference the trims the file gives are used: here parameters.
      {"unspecified, parameters",
       "(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(90.)),.T.,.UNSPECIFIED.", inner(0, 11.25, 8)},
      {"unspecified, points", "(#11),(#12),.T.,.UNSPECIFIED.", inner(0, 11.25, 8)},
      // The preferred form is missing: the other one the trim gives is used.
      {"cartesian, only parameters",
       "(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(90.)),.T.,.CARTESIAN.", inner(0, 11.25, 8)},
      {"parameter, only points", "(#11),(#12),.T.,.PARAMETER.", inner(0, 11.25, 8)},
      {"both forms", "(#12,IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(90.),#11),.T.,.PARAMETER.",
       inner(0, 11.25, 8)},
  };
  for (const Trimmed_Row& row : rows) {
    SCOPED_TRACE(row.name);
    load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCAXIS2PLACEMENT2D(#1,$);
#3=IFCCIRCLE(#2,2.);
#11=IFCCARTESIANPOINT((2.,0.));
#12=IFCCARTESIANPOINT((0.,5.));
#20=IFCTRIMMEDCURVE(#3,)" +
         row.trims + ");");
    auto* trimmed = object<Ifc_Trimmed_Curve>(20);
    ASSERT_NE(trimmed, nullptr);
    std::vector<Vector3d> expected;
    for (double d : row.degrees) expected.push_back(on_circle(2, d));
    expect_points(points_of(*trimmed), expected);
  }
}

TEST_F(Curves, TrimmedCircleParametersInRadians) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCAXIS2PLACEMENT2D(#1,$);
#3=IFCCIRCLE(#2,1.);
#4=IFCTRIMMEDCURVE(#3,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(1.5707963267948966)),.T.,.PARAMETER.);
#5=IFCTRIMMEDCURVE(#3,(IFCPARAMETERVALUE(-1.E300)),(IFCPARAMETERVALUE(1.E300)),.T.,.PARAMETER.);
)");
  // The run's unit counts, not the model's of the process.
  ifc_context().plane_angle_degrees = 1;
  Geometry_Run_Context radians;
  radians.plane_angle_degrees = false;
  // The scope must stay alive while points_of runs, as the trims are turned into angles under the
  // run's settings. Read as degrees, 1.57 would be a tiny arc with 3 points; read as radians it is
  // a quarter turn with 8 steps and 9 points.
  const Geometry_Run_Scope in_radians(radians);
  auto* quarter = object<Ifc_Trimmed_Curve>(4);
  ASSERT_NE(quarter, nullptr);
  std::vector<Vector3d> points = points_of(*quarter);
  ASSERT_EQ(points.size(), 9u);
  expect_near(points.back(), {0, 1, 0});
  // Huge parameters end with at most one turn of points.
  auto* huge = object<Ifc_Trimmed_Curve>(5);
  ASSERT_NE(huge, nullptr);
  // One turn at 32 segments has 33 points, the repeated end point included.
  EXPECT_LE(points_of(*huge).size(), 33u);
}

// Points trim an ellipse at the ellipse's own parameter, not at their polar angle, and a
// circle in a tilted plane in its own plane.
TEST_F(Curves, TrimmingConicsByPointsUsesTheirOwnParameter) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCAXIS2PLACEMENT3D(#1,$,$);
#3=IFCELLIPSE(#2,2.,1.);
#4=IFCCARTESIANPOINT((1.4142135623730951,0.7071067811865476,0.));
#5=IFCCARTESIANPOINT((0.,1.,0.));
#6=IFCTRIMMEDCURVE(#3,(#4),(#5),.T.,.CARTESIAN.);
#7=IFCDIRECTION((0.,-1.,0.));
#8=IFCDIRECTION((1.,0.,0.));
#9=IFCAXIS2PLACEMENT3D(#1,#7,#8);
#10=IFCCIRCLE(#9,1.);
#11=IFCCARTESIANPOINT((1.,0.,0.));
#12=IFCCARTESIANPOINT((0.,0.,1.));
#13=IFCTRIMMEDCURVE(#10,(#11),(#12),.T.,.CARTESIAN.);
)");
  auto* ellipse_arc = object<Ifc_Trimmed_Curve>(6);
  ASSERT_NE(ellipse_arc, nullptr);
  // Point #4 is (2 cos 45, sin 45), so its parameter is 45 degrees while its polar angle is about
  // 26.6. The arc to 90 degrees then takes 4 steps; measured by polar angle it would take 6 and
  // give 7 points.
  std::vector<Vector3d> points = points_of(*ellipse_arc);
  ASSERT_EQ(points.size(), 5u);  // 45 degrees: 4 steps
  expect_near(points.front(), {std::sqrt(2.0), std::sqrt(0.5), 0});
  expect_near(points.back(), {0, 1, 0});

  // Axis -y, X along +x: the circle lies in the x-z plane and runs from +x towards +z.
  auto* tilted = object<Ifc_Trimmed_Curve>(13);
  ASSERT_NE(tilted, nullptr);
  // Both trimming points have y = 0, so angles taken from world x and y would find no quarter
  // turn. In the circle's own plane they lie at 0 and 90 degrees, which gives 8 steps, with index
  // 4 halfway at 45 degrees.
  points = points_of(*tilted);
  ASSERT_EQ(points.size(), 9u);
  expect_near(points.front(), {1, 0, 0});
  expect_near(points[4], {std::sqrt(0.5), 0, std::sqrt(0.5)});
  expect_near(points.back(), {0, 0, 1});
}

// ---- trimmed lines

TEST_F(Curves, TrimmedLineTable) {
  // The line starts at (1, 0, 0) and its vector has magnitude 10 in all rows, so parameter 2 on
  // direction (0, 2, 0) gives (1, 0, 0) + 2 * (0, 10, 0) = (1, 20, 0). Each row expects exactly
  // two points, which the length check after the comparison relies on.
  struct Row {
    const char* name;
    const char* direction;  // the line's Orientation
    std::string trims;
    std::vector<Vector3d> points;
  } rows[] = {
      // Parameters follow Pnt + t × Dir: Dir is (0, 1, 0) × 10.
      {"parameters",
       "(0.,2.,0.)",
       "(IFCPARAMETERVALUE(2.)),(IFCPARAMETERVALUE(5.)),.T.,.PARAMETER.",
       {{1, 20, 0}, {1, 50, 0}}},
      {"parameters, sense false",
       "(0.,2.,0.)",
       "(IFCPARAMETERVALUE(2.)),(IFCPARAMETERVALUE(5.)),.F.,.PARAMETER.",
       {{1, 50, 0}, {1, 20, 0}}},
      {"points against the line, sense false",
       "(-1.,0.,0.)",
       "(#11),(#12),.F.,.CARTESIAN.",
       {{5, 0, 0}, {0, 0, 0}}},
      {"points along the line, sense false",
       "(1.,0.,0.)",
       "(#11),(#12),.F.,.CARTESIAN.",
       {{0, 0, 0}, {5, 0, 0}}},
      {"points against the line, sense true",
       "(-1.,0.,0.)",
       "(#11),(#12),.T.,.CARTESIAN.",
       {{0, 0, 0}, {5, 0, 0}}},
      {"unspecified, parameters",
       "(0.,2.,0.)",
       "(IFCPARAMETERVALUE(2.)),(IFCPARAMETERVALUE(5.)),.T.,.UNSPECIFIED.",
       {{1, 20, 0}, {1, 50, 0}}},
      {"unspecified, points",
       "(1.,0.,0.)",
       "(#11),(#12),.T.,.UNSPECIFIED.",
       {{0, 0, 0}, {5, 0, 0}}},
      {"cartesian, only parameters",
       "(0.,2.,0.)",
       "(IFCPARAMETERVALUE(2.)),(IFCPARAMETERVALUE(5.)),.T.,.CARTESIAN.",
       {{1, 20, 0}, {1, 50, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The std::string is needed because the direction is a plain char pointer, and two pointers
    // cannot be added. The first raw literal ends at the bracket before its quote, so the bracket
    // that closes IFCDIRECTION is the first character of the next literal.
    load(std::string(R"(
#1=IFCCARTESIANPOINT((1.,0.,0.));
#2=IFCDIRECTION()") +
         row.direction + R"();
#3=IFCVECTOR(#2,10.);
#4=IFCLINE(#1,#3);
#11=IFCCARTESIANPOINT((0.,0.,0.));
#12=IFCCARTESIANPOINT((5.,0.,0.));
#20=IFCTRIMMEDCURVE(#4,)" +
         row.trims + ");");
    auto* trimmed = object<Ifc_Trimmed_Curve>(20);
    ASSERT_NE(trimmed, nullptr);
    std::vector<Vector3d> points = points_of(*trimmed);
    expect_points(points, row.points);
    EXPECT_NEAR(length_of(points), (row.points[1] - row.points[0]).length(), 1e-12);
  }
}

TEST_F(Curves, TrimmedCurveOnOtherBasesHasNoPoints) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((1.,0.));
#3=IFCPOLYLINE((#1,#2));
#4=IFCTRIMMEDCURVE(#3,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(1.)),.T.,.PARAMETER.);
#5=IFCTRIMMEDCURVE($,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(1.)),.T.,.PARAMETER.);
#6=IFCTRIMMEDCURVE(#6,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(1.)),.T.,.PARAMETER.);
)");
  // The three bases are a polyline, no curve at all and the trimmed curve itself. The last must
  // end instead of following its own reference for ever. All three objects still exist after
  // loading; they just have nothing to draw.
  for (uint32_t id : {4u, 5u, 6u}) {
    auto* trimmed = object<Ifc_Trimmed_Curve>(id);
    ASSERT_NE(trimmed, nullptr);
    EXPECT_TRUE(points_of(*trimmed).empty());
    EXPECT_FALSE(trimmed->is_drawable());
  }
}

// ---- offset curves

TEST_F(Curves, OffsetCurvesApplyTheirDistance) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((10.,0.));
#3=IFCCARTESIANPOINT((10.,10.));
#4=IFCPOLYLINE((#1,#2,#3));
#5=IFCOFFSETCURVE2D(#4,1.,.F.);
#6=IFCOFFSETCURVE2D(#4,-1.,.F.);
#7=IFCDIRECTION((0.,0.,1.));
#8=IFCOFFSETCURVE3D(#4,1.,.F.,#7);
#9=IFCOFFSETCURVE2D(#5,1.,.F.);
#10=IFCOFFSETCURVE2D(#10,1.,.F.);
)");
  auto* left = object<Ifc_Offset_Curve_2D>(5);
  ASSERT_NE(left, nullptr);
  // Corners are mitred: the corner point keeps the distance from both segments.
  expect_points(points_of(*left), {{0, 1, 0}, {9, 1, 0}, {9, 10, 0}});
  // A negative distance goes to the right of the running direction, here the outer side of the
  // corner. The shifted sides y = -1 and x = 11 are extended until they meet at (11, -1), so the
  // corner stays a single point.
  auto* right = object<Ifc_Offset_Curve_2D>(6);
  ASSERT_NE(right, nullptr);
  expect_points(points_of(*right), {{0, -1, 0}, {11, -1, 0}, {11, 10, 0}});
  // tangent × RefDirection: along +x with +z that is -y.
  auto* spatial = object<Ifc_Offset_Curve_3D>(8);
  ASSERT_NE(spatial, nullptr);
  expect_points(points_of(*spatial), {{0, -1, 0}, {11, -1, 0}, {11, 10, 0}});
  // The basis is itself an offset curve, so the distances add up: 1 + 1 moves the corner from (10,
  // 0) to (8, 2).
  auto* twice = object<Ifc_Offset_Curve_2D>(9);
  ASSERT_NE(twice, nullptr);
  expect_points(points_of(*twice), {{0, 2, 0}, {8, 2, 0}, {8, 10, 0}});
  // A curve that names itself as its basis must come out empty and not recurse without end.
  auto* own_basis = object<Ifc_Offset_Curve_2D>(10);
  ASSERT_NE(own_basis, nullptr);
  EXPECT_TRUE(points_of(*own_basis).empty());
}

// A circle offset inwards (to the left of a counter-clockwise turn) stays a circle.
TEST_F(Curves, OffsetOfAClosedCurveIsMitredAtItsStart) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCAXIS2PLACEMENT2D(#1,$);
#3=IFCCIRCLE(#2,2.);
#4=IFCOFFSETCURVE2D(#3,0.5,.F.);
)");
  auto* offset = object<Ifc_Offset_Curve_2D>(4);
  ASSERT_NE(offset, nullptr);
  std::vector<Vector3d> points = points_of(*offset);
  ASSERT_EQ(points.size(), 37u);
  // Vertices of the polygon whose sides lie 0.5 inside those of the basis polygon.
  double apothem = 2 * std::cos(pi / 36) - 0.5;
  // The offset moves the sides, not the corners. The basis sides lie 2 * cos(5 degrees) = 1.9924
  // from the centre, the moved ones 1.4924, and dividing by cos(5 degrees) gives corners at
  // 1.4981, slightly inside a radius of 1.5. The first and last point meet this radius only if the
  // closing corner is mitred like the others.
  double corner_radius = apothem / std::cos(pi / 36);
  for (const Vector3d& p : points) EXPECT_NEAR(p.length(), corner_radius, 1e-9);
  expect_near(points.front(), points.back());
}

// ---- composite curves

TEST_F(Curves, CompositeCurveMergesCloseJointsAndClosesExactly) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((1.,0.));
#3=IFCCARTESIANPOINT((1.,0.0001));
#4=IFCCARTESIANPOINT((1.,1.));
#5=IFCCARTESIANPOINT((0.0002,0.));
#6=IFCPOLYLINE((#1,#2));
#7=IFCPOLYLINE((#3,#4,#5));
#8=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#6);
#9=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#7);
#10=IFCCOMPOSITECURVE((#8,#9),.F.);
#11=IFCPOLYLINE((#4,#3));
#12=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.F.,#11);
#13=IFCCOMPOSITECURVE((#8,#12),.F.);
#14=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#15);
#15=IFCCOMPOSITECURVE((#8,#14),.F.);
)");
  auto* closed = object<Ifc_Composite_Curve>(10);
  ASSERT_NE(closed, nullptr);
  // The second segment starts 0.0001 from where the first ends, and its end misses the curve's
  // start by 0.0002. The joint keeps the first segment's point (1, 0), and the end is set to the
  // start itself, so the five points read become four. The comparison uses tolerance 0 because a
  // nearly closed curve would not do.
  std::vector<Vector3d> points = points_of(*closed);
  expect_points(points, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 0.0);
  EXPECT_NEAR(length_of(points), 2 + std::sqrt(2.0), 1e-12);

  // SameSense false runs the segment backwards.
  auto* reversed = object<Ifc_Composite_Curve>(13);
  ASSERT_NE(reversed, nullptr);
  // Polyline #11 runs from (1, 1) down to (1, 0.0001). Turned round, it starts close enough to (1,
  // 0) to merge there, leaving three points; in its own direction the joint would not close and
  // there would be four.
  expect_points(points_of(*reversed), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});

  // A composite curve that contains itself: the inner reference is left out.
  auto* looped = object<Ifc_Composite_Curve>(15);
  ASSERT_NE(looped, nullptr);
  expect_points(points_of(*looped), {{0, 0, 0}, {1, 0, 0}});
}

// An IFC 4.3 composite curve that mixes IfcCurveSegment with IfcCompositeCurveSegment is not
// evaluated: the curve has no points at all rather than some segments joined, and a profile
// bounded by it has no outline (no crash, nothing drawn wrongly). Its sweeps keep whether their
// start and end are lengths or parameters.
TEST_F(Curves, CompositeCurveMixingBothKindsOfSegmentHasNoPoints) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((1.,0.));
#3=IFCCARTESIANPOINT((1.,1.));
#6=IFCPOLYLINE((#1,#2,#3,#1));
#7=IFCAXIS2PLACEMENT2D(#1,$);
#8=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#6);
#9=IFCLINE(#1,#10);
#10=IFCVECTOR(#11,1.);
#11=IFCDIRECTION((1.,0.));
#12=IFCCURVESEGMENT(.CONTINUOUS.,#7,IFCLENGTHMEASURE(0.),IFCLENGTHMEASURE(1.),#9);
#13=IFCCOMPOSITECURVE((#8,#12),.F.);
#14=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,'P',#13);
#15=IFCCOMPOSITECURVE((#8),.F.);
#16=IFCSWEPTDISKSOLID(#15,0.1,$,IFCPARAMETERVALUE(0.5),IFCNONNEGATIVELENGTHMEASURE(2.));
#17=IFCSWEPTDISKSOLID(#15,0.1,$,0.5,IFCLENGTHMEASURE(2.));
)",
       3);
  auto* mixed = object<Ifc_Composite_Curve>(13);
  ASSERT_NE(mixed, nullptr);
  EXPECT_TRUE(points_of(*mixed).empty());
  // Sampling into a caller's vector is checked apart from the kept points: it must report failure
  // and leave nothing behind from the segment that could have been evaluated.
  std::vector<Vector3d> sampled;
  EXPECT_FALSE(mixed->sample(sampled));
  EXPECT_TRUE(sampled.empty());
  auto* profile = object<Ifc_Profile_Def>(14);
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(outer_loop(*profile).empty());
  // The counterpart without the second kind of segment: the same segment #8 alone gives all four
  // points of its polyline, so the empty result above comes from the mixture and not from that
  // segment.
  auto* plain = object<Ifc_Composite_Curve>(15);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(points_of(*plain).size(), 4u);

  // The two solids write the same values with different types. The start is a parameter both as
  // IFCPARAMETERVALUE(0.5) and as a bare 0.5, and the end is a length under either of the two
  // length types. Losing the type would make 2.0 as a length look the same as 2.0 as a parameter.
  for (const uint32_t id : {16u, 17u}) {
    auto* disk = object<Ifc_Swept_Disk_Solid>(id);
    ASSERT_NE(disk, nullptr) << id;
    EXPECT_EQ(disk->start_param().value, 0.5) << id;
    EXPECT_FALSE(disk->start_param().length) << id;
    EXPECT_EQ(disk->end_param().value, 2.0) << id;
    EXPECT_TRUE(disk->end_param().length) << id;
  }
}

// ---- geometric sets

TEST_F(Curves, GeometricSetKeepsGeometricItems) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((1.,0.));
#3=IFCPOLYLINE((#1,#2));
#4=IFCGEOMETRICSET((#3,#1,#50));
#5=IFCGEOMETRICCURVESET((#1));
#6=IFCGEOMETRICSET((#4,#6));
)");
  auto* set = object<Ifc_Geometric_Set>(4);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->item_kind(), 297);
  // Of the three references the polyline stays; the point #1 is left out, and #50 is not defined
  // in the model. A caller going through the elements therefore meets neither points nor empty
  // entries.
  ASSERT_EQ(set->elements().count(), 1u);
  set->generate(geometry_test::item_edit());
  EXPECT_TRUE(set->is_drawable());
  // This set names just a point, so nothing is kept and there is nothing to draw.
  auto* empty = object<Ifc_Geometric_Set>(5);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->is_drawable());
  // The set contains set #4 and itself. Generating it must come to an end in spite of the loop,
  // and the polyline reached through #4 is enough to make it drawable.
  auto* nested = object<Ifc_Geometric_Set>(6);
  ASSERT_NE(nested, nullptr);
  nested->generate(geometry_test::item_edit());
  EXPECT_TRUE(nested->is_drawable());
}

}  // namespace
