// Alignment curves and placements along them as the records give them: a line, a clothoid and
// an arc (its parameters in degrees) joined in a composite curve, against values worked out
// here (the clothoid by its Fresnel series, the arc in closed form); a linear placement with all
// three offsets and turned axes; records that cannot be evaluated; and the rule that a worker
// reads only frames kept before.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/shared_parts.h"
#include "foundation/thread_check.h"
#include "geometry/curves_alignment.h"
#include "geometry/linear_placements.h"
#include "geometry_test_support.h"
#include "ifc/geometry_run_context.h"

namespace {
namespace alignment_entities_test {

using geometry_test::Items;

// The clothoid of constant a from its start, by the Fresnel series: (a X(s/a), a Y(s/a)).
Vector3d clothoid_by_series(double a, double s) {
  const long double u = (long double)s / a, u4 = u * u * u * u;
  long double x = 0, y = 0, c = 1, d = 0.5L * u * u;
  for (int n = 0; n < 60; ++n) {
    x += c * u / (4 * n + 1);
    y += d * u / (4 * n + 3);
    c *= -u4 / (4.0L * (2 * n + 1) * (2 * n + 2));
    d *= -u4 / (4.0L * (2 * n + 2) * (2 * n + 3));
  }
  return {double(a * x), double(a * y), 0.0};
}

std::string number(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  std::string s = buffer;
  if (s.find_first_of(".eE") == std::string::npos) s += ".";
  return s;
}

constexpr double radius = 100.0, spiral = 50.0;
const double constant = std::sqrt(radius * spiral);  // from straight to radius 100 over 50 m
const double spiral_turn = spiral * spiral / (2 * constant * constant);  // 0.25 rad

// A straight of 10 m, the clothoid (#10), and 30 degrees of a circle of radius 100 (#15) whose
// parameters start at -90 degrees (its point heading +x); the composite is #16. #22 is placed
// at 70 m with offsets 2 m left, 3 m up and 1 m on, #26 the same with its x axis turned to
// the lateral.
std::string line_spiral_arc() {
  const Vector3d p = clothoid_by_series(constant, spiral) + Vector3d(10, 0, 0);
  return "#1=IFCCARTESIANPOINT((0.,0.));\n"
         "#2=IFCDIRECTION((1.,0.));\n"
         "#3=IFCAXIS2PLACEMENT2D(#1,#2);\n"
         "#4=IFCVECTOR(#2,1.);\n"
         "#5=IFCLINE(#1,#4);\n"
         "#6=IFCCURVESEGMENT(.CONTINUOUS.,#3,IFCLENGTHMEASURE(0.),IFCLENGTHMEASURE(10.),#5);\n"
         "#7=IFCCARTESIANPOINT((10.,0.));\n"
         "#8=IFCAXIS2PLACEMENT2D(#7,#2);\n"
         "#9=IFCCLOTHOID(#3," +
         number(constant) +
         ");\n"
         "#10=IFCCURVESEGMENT(.CONTSAMEGRADIENTSAMECURVATURE.,#8,IFCLENGTHMEASURE(0.),"
         "IFCLENGTHMEASURE(50.),#9);\n"
         "#11=IFCCARTESIANPOINT((" +
         number(p.x) + "," + number(p.y) +
         "));\n"
         "#12=IFCDIRECTION((" +
         number(std::cos(spiral_turn)) + "," + number(std::sin(spiral_turn)) +
         "));\n"
         "#13=IFCAXIS2PLACEMENT2D(#11,#12);\n"
         "#14=IFCCIRCLE(#3,100.);\n"
         "#15=IFCCURVESEGMENT(.CONTSAMEGRADIENTSAMECURVATURE.,#13,IFCPARAMETERVALUE(-90.),"
         "IFCPARAMETERVALUE(30.),#14);\n"
         "#16=IFCCOMPOSITECURVE((#6,#10,#15),.F.);\n"
         "#20=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(70.),2.,3.,1.,#16);\n"
         "#21=IFCAXIS2PLACEMENTLINEAR(#20,$,$);\n"
         "#22=IFCLINEARPLACEMENT($,#21,$);\n"
         "#23=IFCDIRECTION((0.,1.,0.));\n"
         "#24=IFCAXIS2PLACEMENTLINEAR(#20,$,#23);\n"
         "#25=IFCCARTESIANPOINT((0.,0.,0.));\n"
         "#26=IFCLINEARPLACEMENT($,#24,$);\n";
}

// The arc's pose `along` metres into it: from the clothoid's end, turning left.
struct Arc_Pose {
  Vector3d point, tangent;
};
Arc_Pose on_the_arc(double along) {
  const Vector3d start = clothoid_by_series(constant, spiral) + Vector3d(10, 0, 0);
  const double h = spiral_turn;
  const Vector3d centre = start + Vector3d(-std::sin(h), std::cos(h), 0) * radius;
  const double phi = h + along / radius;
  return {centre + Vector3d(std::sin(phi), -std::cos(phi), 0) * radius,
          {std::cos(phi), std::sin(phi), 0}};
}

double gap(const Vector3d& a, const Vector3d& b) { return (a - b).length(); }

TEST(AlignmentEntities, ALineAClothoidAndAnArcInDegreesJoinAsComputedHere) {
  Geometry_Run_Context& run = current_geometry_run();
  run.plane_angle_degrees = true;
  {
    Items items(line_spiral_arc(), 3);
    auto* curve = items.get<Ifc_Composite_Curve>(16);
    ASSERT_NE(curve, nullptr);
    curve->keep_points();
    const alignment::Alignment_Curve* path = curve->path();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(curve->undrawn_geometry(), Undrawn_Geometry::none);
    const double arc = radius * 30 * std::acos(-1.0) / 180;
    EXPECT_NEAR(path->length(), 10 + spiral + arc, 1e-9);
    const struct {
      double at;
      Vector3d point, tangent;
    } cases[] = {
        {5, {5, 0, 0}, {1, 0, 0}},
        {10 + spiral, on_the_arc(0).point, on_the_arc(0).tangent},
        {10 + spiral + 20, on_the_arc(20).point, on_the_arc(20).tangent},
        {10 + spiral + arc, on_the_arc(arc).point, on_the_arc(arc).tangent},
    };
    for (const auto& c : cases) {
      const alignment::Curve_Frame f = path->frame_at(c.at);
      EXPECT_LT(gap(f.point, c.point), 1e-6) << c.at;
      EXPECT_LT(gap(f.tangent, c.tangent), 1e-9) << c.at;
    }
    // Drawn within the chord tolerance: every point on the curve, the ends exact.
    const std::vector<Vector3d> points = curve->points();
    ASSERT_GE(points.size(), 10u);
    EXPECT_LT(gap(points.front(), {0, 0, 0}), 1e-12);
    EXPECT_LT(gap(points.back(), on_the_arc(arc).point), 1e-6);
  }
  // The same records read with radians: 30 radians of the circle, not 30 degrees.
  run.plane_angle_degrees = false;
  Items in_radians(line_spiral_arc(), 3);
  auto* longer = in_radians.get<Ifc_Composite_Curve>(16);
  longer->keep_points();
  EXPECT_NEAR(longer->path()->length(), 10 + spiral + 30 * radius, 1e-6);
  run.plane_angle_degrees = true;
}

// At 70 m (10 m into the arc), 2 m to the left, 3 m up and 1 m on along the tangent; the axes
// the curve's frame, or with RefDirection (0, 1, 0) the x axis along the lateral.
TEST(AlignmentEntities, ALinearPlacementTakesItsThreeOffsetsAndItsAxesInTheCurvesFrame) {
  current_geometry_run().plane_angle_degrees = true;
  Items items(line_spiral_arc(), 3);
  const Arc_Pose at = on_the_arc(10);
  const Vector3d lateral(-at.tangent.y, at.tangent.x, 0), up(0, 0, 1);
  const Vector3d expected = at.point + lateral * 2 + up * 3 + at.tangent * 1;
  for (const uint32_t id : {22u, 26u}) {
    SCOPED_TRACE(id);
    auto* placement = items.get<Ifc_Linear_Placement>(id);
    ASSERT_NE(placement, nullptr);
    placement->prepare_shared_parts();
    EXPECT_EQ(placement->unevaluable_type(), 0);
    OpenGL::Matrix m;
    placement->apply_matrix(m);
    EXPECT_LT(gap(m.transform_point({0, 0, 0}), expected), 1e-6);
    const Vector3d x = m.transform_vector({1, 0, 0}), z = m.transform_vector({0, 0, 1});
    EXPECT_LT(gap(x, id == 22 ? at.tangent : lateral), 1e-9);
    EXPECT_LT(gap(z, up), 1e-9);
    EXPECT_FALSE(placement->position_difference());
  }
}

// Records that cannot be evaluated: drawn as far as they can be, never with a number that is
// not finite, and said through undrawn_geometry; a placement along no curve is one the program
// cannot evaluate.
TEST(AlignmentEntities, RecordsThatCannotBeEvaluatedAreSaidAndNeverCrash) {
  const std::string common =
      "#1=IFCCARTESIANPOINT((0.,0.));\n#2=IFCDIRECTION((1.,0.));\n"
      "#3=IFCAXIS2PLACEMENT2D(#1,#2);\n#4=IFCVECTOR(#2,1.);\n#5=IFCLINE(#1,#4);\n"
      "#6=IFCCURVESEGMENT(.CONTINUOUS.,#3,IFCLENGTHMEASURE(0.),IFCLENGTHMEASURE(10.),#5);\n";
  const struct {
    const char* what;
    std::string records;
    uint32_t curve;
  } cases[] = {
      {"a circle of radius 0",
       "#7=IFCCIRCLE(#3,0.);\n#8=IFCCURVESEGMENT(.CONTINUOUS.,#3,IFCPARAMETERVALUE(0.),"
       "IFCPARAMETERVALUE(1.),#7);\n#9=IFCCOMPOSITECURVE((#6,#8),.F.);\n",
       9},
      {"a segment of a parent the file does not hold",
       "#8=IFCCURVESEGMENT(.CONTINUOUS.,#3,IFCLENGTHMEASURE(0.),IFCLENGTHMEASURE(5.),#77);\n"
       "#9=IFCCOMPOSITECURVE((#6,#8),.F.);\n",
       9},
      {"a segment of a parent that is no parent curve",
       "#7=IFCPOLYLINE((#1,#1));\n#8=IFCCURVESEGMENT(.CONTINUOUS.,#3,IFCLENGTHMEASURE(0.),"
       "IFCLENGTHMEASURE(5.),#7);\n#9=IFCCOMPOSITECURVE((#6,#8),.F.);\n",
       9},
      {"a polynomial curve without coefficients",
       "#7=IFCPOLYNOMIALCURVE(#3,$,$,$);\n#8=IFCCURVESEGMENT(.CONTINUOUS.,#3,"
       "IFCPARAMETERVALUE(0.),IFCPARAMETERVALUE(5.),#7);\n#9=IFCCOMPOSITECURVE((#6,#8),.F.);\n",
       9},
      {"a spiral with a length beyond reach",
       "#7=IFCCLOTHOID(#3,1.E-300);\n#8=IFCCURVESEGMENT(.CONTINUOUS.,#3,IFCLENGTHMEASURE(0.),"
       "IFCLENGTHMEASURE(1.E300),#7);\n#9=IFCCOMPOSITECURVE((#6,#8),.F.);\n",
       9},
      {"a gradient curve over a base the file does not hold",
       "#9=IFCGRADIENTCURVE((#6),.F.,#77,$);\n", 9},
      {"a reference curve over a base that is no gradient curve",
       "#8=IFCCOMPOSITECURVE((#6),.F.);\n#9=IFCSEGMENTEDREFERENCECURVE((#6),.F.,#8,$);\n", 9},
      {"an offset curve without offsets",
       "#8=IFCCOMPOSITECURVE((#6),.F.);\n"
       "#9=IFCOFFSETCURVEBYDISTANCES(#8,(),$);\n",
       9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Items items(common + c.records, 3);
    auto* curve = items.get<Ifc_Curve>(c.curve);
    ASSERT_NE(curve, nullptr);
    curve->keep_points();
    EXPECT_EQ(curve->undrawn_geometry(), Undrawn_Geometry::values_unusable);
    for (const Vector3d& p : curve->points())
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    if (const alignment::Alignment_Curve* path = curve->path()) {
      const alignment::Curve_Frame f = path->frame_at(path->length() / 2);
      EXPECT_TRUE(std::isfinite(f.point.x + f.point.y + f.point.z + f.tangent.x + f.up.z));
    }
  }
  Items items(common +
                  "#20=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(5.),$,$,$,#77);\n"
                  "#21=IFCAXIS2PLACEMENTLINEAR(#20,$,$);\n#22=IFCLINEARPLACEMENT($,#21,$);\n",
              3);
  auto* placement = items.get<Ifc_Linear_Placement>(22);
  ASSERT_NE(placement, nullptr);
  placement->prepare_shared_parts();
  EXPECT_NE(placement->unevaluable_type(), 0);
}

// A frame along a curve is kept on the main thread before the workers resolve placements: a
// worker that reads one never kept stops the thread checks; kept, it reads alike everywhere.
TEST(AlignmentEntitiesDeathTest, AWorkerReadingAFrameNeverKeptStops) {
  if (!thread_checks_on) GTEST_SKIP() << "built without the thread checks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Items items(line_spiral_arc(), 3);
  auto* point = items.get<Ifc_Point_By_Distance_Expression>(20);
  ASSERT_NE(point, nullptr);
  EXPECT_DEATH(
      {
        const Run_Worker_Mark worker;
        point->coordinates();
      },
      "a point.s frame along its curve read on a worker before it was prepared");
  EXPECT_DEATH(
      {
        const Run_Worker_Mark worker;
        point->prepare();
      },
      "to be prepared on a worker");
  ASSERT_TRUE(point->prepare());
  const Vector3d kept = point->coordinates();
  const Run_Worker_Mark worker;
  EXPECT_EQ(point->coordinates(), kept);
}

// An alignment of `segments` pieces of 50 m, every other one a clothoid (the rest straights,
// placed end to end along +x: the joints do not matter here) as the composite #1, and
// `placements` linear placements spread along it: #(10 + 3k + 2) for k = 0 .. placements - 1.
std::string long_alignment(int segments, int placements) {
  std::string s = "#2=IFCCARTESIANPOINT((0.,0.));\n#3=IFCDIRECTION((1.,0.));\n"
                  "#4=IFCAXIS2PLACEMENT2D(#2,#3);\n#5=IFCVECTOR(#3,1.);\n#6=IFCLINE(#2,#5);\n"
                  "#7=IFCCLOTHOID(#4,120.);\n";
  const int first = 10 + 3 * placements;
  std::string list;
  for (int i = 0; i < segments; ++i) {
    const int id = first + 3 * i;
    s += "#" + std::to_string(id) + "=IFCCARTESIANPOINT((" + std::to_string(50 * i) + ".,0.));\n";
    s += "#" + std::to_string(id + 1) + "=IFCAXIS2PLACEMENT2D(#" + std::to_string(id) + ",#3);\n";
    s += "#" + std::to_string(id + 2) + "=IFCCURVESEGMENT(.CONTINUOUS.,#" +
         std::to_string(id + 1) + ",IFCLENGTHMEASURE(0.),IFCLENGTHMEASURE(50.)," +
         (i % 2 == 0 ? "#7" : "#6") + ");\n";
    list += (i ? ",#" : "#") + std::to_string(id + 2);
  }
  s += "#1=IFCCOMPOSITECURVE((" + list + "),.F.);\n";
  for (int k = 0; k < placements; ++k) {
    const int id = 10 + 3 * k;
    const double along = 50.0 * segments * (k + 0.5) / placements;
    s += "#" + std::to_string(id) + "=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(" +
         number(along) + "),1.5,0.5,$,#1);\n";
    s += "#" + std::to_string(id + 1) + "=IFCAXIS2PLACEMENTLINEAR(#" + std::to_string(id) +
         ",$,$);\n";
    s += "#" + std::to_string(id + 2) + "=IFCLINEARPLACEMENT($,#" + std::to_string(id + 1) +
         ",$);\n";
  }
  return s;
}

// Ten thousand placements along an alignment of 10 and of 1,000 segments: each spiral segment
// is integrated once, when its curve is kept, and no placement integrates again.
TEST(AlignmentEntities, PlacementsAlongAnAlignmentIntegrateNoSpiralAgain) {
  constexpr int placements = 10000;
  for (const int segments : {10, 1000}) {
    SCOPED_TRACE(segments);
    Items items(long_alignment(segments, placements), 3);
    const uint64_t before = alignment::spiral_integrations();
    for (int k = 0; k < placements; ++k) {
      auto* placement = items.get<Ifc_Linear_Placement>(uint32_t(10 + 3 * k + 2));
      ASSERT_NE(placement, nullptr);
      placement->prepare_shared_parts();
      OpenGL::Matrix m;
      placement->apply_matrix(m);
      ASSERT_EQ(placement->unevaluable_type(), 0);
    }
    EXPECT_EQ(alignment::spiral_integrations() - before, uint64_t(segments / 2));
  }
}

}  // namespace alignment_entities_test
}  // namespace
