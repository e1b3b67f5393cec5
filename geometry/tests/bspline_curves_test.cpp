// B-spline and Bézier curves wherever curves are read: their points, trimmed pieces, profiles
// bounded by them, and the data they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "geometry/curves_bspline.h"
#include "geometry/curves_trimmed.h"
#include "geometry/profiles_arbitrary.h"
#include "geometry/topology.h"
#include "geometry_text_fixture.h"
#include "geometry_test_support.h"

namespace {

using std::numbers::pi;

// Adds nothing to Geometry_Text. It gives the suite its own name, and the tests below reach load,
// object and expect_near through it.
class Bspline_Curves : public Geometry_Text {};

// The quarter of the unit circle from (1, 0) to (0, 1) as a rational quadratic.
const char* quarter_circle = R"(
#1=IFCCARTESIANPOINT((1.,0.));
#2=IFCCARTESIANPOINT((1.,1.));
#3=IFCCARTESIANPOINT((0.,1.));
#4=IFCRATIONALBSPLINECURVEWITHKNOTS(2,(#1,#2,#3),.CIRCULAR_ARC.,.F.,.F.,(3,3),(0.,1.),.UNSPECIFIED.,(1.,0.7071067811865476,1.));
#5=IFCTRIMMEDCURVE(#4,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(0.5)),.T.,.PARAMETER.);
#6=IFCTRIMMEDCURVE(#4,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(0.5)),.F.,.PARAMETER.);
)";

// With weights 1, √½, 1 the rational quadratic is exactly a circular arc, so each sampled point
// must have length 1 to rounding and not merely to a chord tolerance.
TEST_F(Bspline_Curves, RationalCurveLiesOnItsCircleAndTrimsByItsParameters) {
  load(quarter_circle);
  auto* arc = object<Ifc_BSpline_Curve>(4);
  ASSERT_NE(arc, nullptr);
  arc->generate(geometry_test::item_edit());
  // Without this floor the loop below would pass on a curve that produced no points at all.
  ASSERT_GE(arc->point_count(), 8);
  for (int i = 0; i < arc->point_count(); ++i)
    EXPECT_NEAR(arc->point_at(i).length(), 1.0, 1e-12) << i;
  expect_near(arc->point_at(0), {1, 0, 0});
  expect_near(arc->point_at(arc->point_count() - 1), {0, 1, 0});

  // The knot range is symmetric about t = 0.5: the point at 45 degrees.
  auto* trimmed = object<Ifc_Trimmed_Curve>(5);
  trimmed->generate(geometry_test::item_edit());
  ASSERT_GE(trimmed->point_count(), 2);
  expect_near(trimmed->point_at(0), {1, 0, 0});
  // At t = 0.5 the basis is 1/4, 1/2, 1/4. With the weights, x = (0.25 + 0.35355) / (0.25 +
  // 0.35355 + 0.25) = 0.70711, and y is the same by symmetry.
  expect_near(trimmed->point_at(trimmed->point_count() - 1), {std::sqrt(0.5), std::sqrt(0.5), 0},
              1e-12);
  // Against the curve the same piece runs back from the first trim to the second.
  auto* reversed = object<Ifc_Trimmed_Curve>(6);
  reversed->generate(geometry_test::item_edit());
  // The curve is open, so running down from parameter 0 can never arrive at 0.5. The trim must
  // come out empty instead of falling back to the forward piece.
  EXPECT_EQ(reversed->point_count(), 0);
}

// An edge on the arc, used forward, stored against the arc, and used reversed: all three walk
// the same points, so the faces that share an edge meet on them.
TEST_F(Bspline_Curves, EdgesWalkTheSamePointsWhicheverWayTheyRun) {
  // #12 runs from (1, 0) to (0, 1) with the curve. #13 swaps the vertices and has its sense flag
  // false, and #14 turns #12 round, so both of these run from (0, 1) to (1, 0).
  load(std::string(quarter_circle) + R"(
#10=IFCVERTEXPOINT(#1);
#11=IFCVERTEXPOINT(#3);
#12=IFCEDGECURVE(#10,#11,#4,.T.);
#13=IFCEDGECURVE(#11,#10,#4,.F.);
#14=IFCORIENTEDEDGE(*,*,#12,.F.);
)");
  std::vector<Vector3d> forward, against, reversed;
  ASSERT_TRUE(object<Ifc_Edge>(12)->edge_points(forward));
  ASSERT_TRUE(object<Ifc_Edge>(13)->edge_points(against));
  ASSERT_TRUE(object<Ifc_Edge>(14)->edge_points(reversed));
  ASSERT_GE(forward.size(), 8u);
  expect_near(forward.front(), {1, 0, 0});
  expect_near(forward.back(), {0, 1, 0});
  for (const Vector3d& p : forward) EXPECT_NEAR(p.length(), 1.0, 1e-12);
  // Reversed in place, so the checks on forward's front and back have to come before this. The
  // lists are then compared whole with EXPECT_EQ, order and count included.
  std::reverse(forward.begin(), forward.end());
  EXPECT_EQ(against, forward);
  EXPECT_EQ(reversed, forward);
}

TEST_F(Bspline_Curves, BezierCurvesOfIfc2x3AndPlainKnots) {
  load(R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCCARTESIANPOINT((1.,2.,0.));
#3=IFCCARTESIANPOINT((3.,2.,0.));
#4=IFCCARTESIANPOINT((4.,0.,0.));
#5=IFCBEZIERCURVE(3,(#1,#2,#3,#4),.UNSPECIFIED.,.F.,.F.);
#6=IFCRATIONALBEZIERCURVE(2,(#1,#2,#4),.UNSPECIFIED.,.F.,.F.,(1.,2.,1.));
)",
       1);
  auto* cubic = object<Ifc_Bezier_Curve>(5);
  ASSERT_NE(cubic, nullptr);
  // data() is read only once usable() holds. For the cubic at 0.5, x = (0 + 3 + 9 + 4) / 8 = 2 and
  // y = (0 + 6 + 6 + 0) / 8 = 1.5.
  ASSERT_TRUE(cubic->usable());
  // (P0 + 3 P1 + 3 P2 + P3) / 8.
  expect_near(cubic->data().at(0.5), {2, 1.5, 0});
  auto* rational = object<Ifc_Rational_Bezier_Curve>(6);
  ASSERT_NE(rational, nullptr);
  // (P0 + 2 w P1 + P2) / (2 + 2 w) at the middle, w = 2: (4 + 4, 8, 0) / 6.
  expect_near(rational->data().at(0.5), {8.0 / 6, 8.0 / 6, 0}, 1e-12);
}

TEST_F(Bspline_Curves, ProfileBoundedByANurbsCircle) {
  // The whole unit circle as nine rational quadratic points; its profile's area is π.
  const double w = std::sqrt(0.5);
  // to_string keeps six decimals, giving 0.707107. The arcs leave the circle by far less than the
  // area tolerance below.
  const std::string ws = std::to_string(w);
  // Nine points of degree 2 need 9 + 2 + 1 = 12 knots, which is 3 + 2 + 2 + 2 + 3. The double
  // inner knots split the curve into four quarter arcs, and repeating #1 at the end closes it.
  load(R"(
#1=IFCCARTESIANPOINT((1.,0.));
#2=IFCCARTESIANPOINT((1.,1.));
#3=IFCCARTESIANPOINT((0.,1.));
#4=IFCCARTESIANPOINT((-1.,1.));
#5=IFCCARTESIANPOINT((-1.,0.));
#6=IFCCARTESIANPOINT((-1.,-1.));
#7=IFCCARTESIANPOINT((0.,-1.));
#8=IFCCARTESIANPOINT((1.,-1.));
#9=IFCRATIONALBSPLINECURVEWITHKNOTS(2,(#1,#2,#3,#4,#5,#6,#7,#8,#1),.CIRCULAR_ARC.,.T.,.F.,(3,2,2,2,3),(0.,1.,2.,3.,4.),.UNSPECIFIED.,(1.,)" +
       ws + ",1.," + ws + ",1.," + ws + ",1.," + ws + R"(,1.));
#10=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#9);
)");
  Geometry_Create_Param fine(120, 120, 120, 4);
  set_segment_params(&fine);
  auto* profile = object<Ifc_Arbitrary_Closed_Profile_Def>(10);
  ASSERT_NE(profile, nullptr);
  profile->build_outline();
  // The tolerance depends on how finely the outline is divided: a regular 36-gon inscribed in the
  // circle falls about 0.51 % short of π, just outside it, while a 120-gon falls about 0.05 %
  // short.
  EXPECT_NEAR(profile->area(), pi, pi * 0.005);
}

TEST_F(Bspline_Curves, UnusableDataGiveNoPoints) {
  struct Case {
    const char* what;
    const char* curve;
  };
  // Each record breaks one rule and keeps the others, so a refusal points at that rule. Three
  // points of degree 1 need 5 knots: (2,1,2) supplies them, (2,2) gives only 4, and (3,2) has the
  // right total but repeats one knot more than degree + 1 times.
  const Case cases[] = {
      {"decreasing knots",
       "IFCBSPLINECURVEWITHKNOTS(1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,1,2),(0.,2.,1.),"
       ".UNSPECIFIED.)"},
      {"too few knots",
       "IFCBSPLINECURVEWITHKNOTS(1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.)"},
      {"a degree of 0",
       "IFCBSPLINECURVEWITHKNOTS(0,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(1,1,1,1),(0.,1.,2.,3.),"
       ".UNSPECIFIED.)"},
      {"one knot repeated past the degree",
       "IFCBSPLINECURVEWITHKNOTS(1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(3,2),(0.,1.),"
       ".UNSPECIFIED.)"},
      {"a weight of 0",
       "IFCRATIONALBSPLINECURVEWITHKNOTS(1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,1,2),(0.,1.,2.),"
       ".UNSPECIFIED.,(1.,0.,1.))"},
      {"a negative weight",
       "IFCRATIONALBSPLINECURVEWITHKNOTS(1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,1,2),(0.,1.,2.),"
       ".UNSPECIFIED.,(1.,-2.,1.))"},
      {"weights missing",
       "IFCRATIONALBSPLINECURVEWITHKNOTS(1,(#1,#2,#3),.UNSPECIFIED.,.F.,.F.,(2,1,2),(0.,1.,2.),"
       ".UNSPECIFIED.,())"},
      {"a Bézier curve whose points do not fit its degree",
       "IFCBEZIERCURVE(2,(#1,#2,#3,#1),.UNSPECIFIED.,.F.,.F.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(std::string("#1=IFCCARTESIANPOINT((0.,0.));\n#2=IFCCARTESIANPOINT((1.,0.));\n"
                     "#3=IFCCARTESIANPOINT((1.,1.));\n#4=") +
         c.curve + ";\n");
    auto* curve = object<Ifc_BSpline_Curve>(4);
    // Bad data still yield an object. The refusal shows in usable(), in an empty generated curve
    // and in sample() returning false, so neither way of reading points may bypass it.
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->usable());
    curve->generate(geometry_test::item_edit());
    EXPECT_EQ(curve->point_count(), 0);
    std::vector<Vector3d> points;
    EXPECT_FALSE(curve->sample(points));
  }
}

TEST_F(Bspline_Curves, ControlPolygonsBeyondTheLimitAreRefused) {
  // The largest accepted count and the first refused one, which pins the limit as inclusive.
  for (int n : {max_bspline_curve_points, max_bspline_curve_points + 1}) {
    SCOPED_TRACE(n);
    std::string text, refs = "(", mult = "(2", knots = "(0.";
    for (int i = 1; i <= n; ++i) {
      text += "#" + std::to_string(i) + "=IFCCARTESIANPOINT((" + std::to_string(i) + ".,0.));\n";
      refs += (i > 1 ? ",#" : "#") + std::to_string(i);
    }
    // Degree 1 with n points needs n + 2 knots: a double knot at each end and n - 2 single ones
    // between. For n = 4 this writes (2,1,1,2) and (0.,1.,2.,3.). The knots stay valid at both
    // sizes, so only the point count can cause a refusal.
    for (int k = 1; k < n - 1; ++k) mult += ",1", knots += "," + std::to_string(k) + ".";
    mult += ",2)";
    knots += "," + std::to_string(n - 1) + ".)";
    // The points take ids 1 to n, so the curve is #n+1. refs is still open here, and the text that
    // follows closes its bracket.
    text += "#" + std::to_string(n + 1) + "=IFCBSPLINECURVEWITHKNOTS(1," + refs +
            "),.UNSPECIFIED.,.F.,.F.," + mult + "," + knots + ",.UNSPECIFIED.);\n";
    load(text);
    auto* curve = object<Ifc_BSpline_Curve>(uint32_t(n + 1));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->usable(), n <= max_bspline_curve_points);
  }
}

}  // namespace
