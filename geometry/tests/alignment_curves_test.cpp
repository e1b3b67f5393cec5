// The alignment curves' kernel against values worked out here independently: Fresnel integrals by
// their series, circles in closed form, spirals by a Runge-Kutta march over their curvature as
// the layouts define it (radius from start to end), and parabolas in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/alignment_curves.h"

namespace {
namespace alignment_curves_test {

using namespace alignment;
using std::numbers::pi;

// The clothoid of constant A from its start, by the Fresnel series: the point at arc length s
// is (|A| X(s/|A|), sign(A) |A| Y(s/|A|)) with X(u) = ∫cos(v²/2), Y(u) = ∫sin(v²/2) from 0 to u.
Vec2 fresnel_clothoid_point(double a, double s) {
  const long double u = (long double)s / std::abs(a), u4 = u * u * u * u;
  long double x = 0, y = 0;
  long double cos_term = 1;             // (-1)^n u^4n / (4^n (2n)!)
  long double sin_term = 0.5L * u * u;  // (-1)^n u^(4n+2) / (2 4^n (2n+1)!)
  for (int n = 0; n < 200; ++n) {
    x += cos_term * u / (4 * n + 1);
    y += sin_term * u / (4 * n + 3);
    cos_term *= -u4 / (4.0L * (2 * n + 1) * (2 * n + 2));
    sin_term *= -u4 / (4.0L * (2 * n + 2) * (2 * n + 3));
    if (std::abs(cos_term) + std::abs(sin_term) < 1e-30L) break;
  }
  return {double(std::abs(a) * x), double(std::copysign(1.0, a) * std::abs(a) * y)};
}

double clothoid_heading(double a, double s) { return std::copysign(1.0, a) * s * s / (2 * a * a); }

Vec2 turn(Vec2 v, double angle) {
  return {std::cos(angle) * v.x - std::sin(angle) * v.y,
          std::sin(angle) * v.x + std::cos(angle) * v.y};
}

double angle_of(Vec2 v) { return std::atan2(v.y, v.x); }

double angle_between(Vec2 a, Vec2 b) {
  return std::abs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

double distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

Placement_2D placement_at(Vec2 at, double heading) {
  return {at, {std::cos(heading), std::sin(heading)}};
}

struct Clothoid_Case {
  const char* name;
  double constant;
  double start;
  double length;  // signed: against the clothoid's sense when negative
  Placement_2D placement;
  bool turns_left;
};

// A segment of a clothoid ends where the Fresnel integrals put it, turning the way its
// constant and its direction of travel say: both signs of the constant, a start before the
// clothoid's origin, a run against its sense, and a kilometre-long one for the precision.
TEST(AlignmentCurves, ClothoidSegmentsEndOnTheFresnelIntegrals) {
  const Clothoid_Case cases[] = {
      {"left from the origin", 200.0, 0.0, 100.0, placement_at({0, 0}, 0.0), true},
      {"right from the origin", -200.0, 0.0, 100.0, placement_at({0, 0}, 0.0), false},
      {"radius 1000 to 300, placed", 207.019667802706, 42.8571428571429, 100.0,
       placement_at({452000.0, 4540000.0}, 0.7), true},
      {"radius -300 to a straight", 173.205080756888, -100.0, 100.0, placement_at({0, 0}, 0.0),
       false},
      {"run back to the origin", 300.0, 100.0, -100.0, placement_at({10, -5}, 2.0), false},
      {"a kilometre", 500.0, 0.0, 1000.0, placement_at({-3, 7}, -1.0), true},
      {"a kilometre turning eight radians", -250.0, 0.0, 1000.0, placement_at({0, 0}, 0.0), false},
  };
  for (const Clothoid_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Curve_Segment segment(Parent_Curve::clothoid({}, c.constant), c.placement,
                                Curve_Measure::parameter(c.start), Curve_Measure::length(c.length));
    ASSERT_EQ(segment.fault(), Curve_Fault::none);
    EXPECT_DOUBLE_EQ(segment.length(), std::abs(c.length));

    const double end = c.start + c.length;
    const double back = c.length < 0 ? pi : 0.0;
    // The move puts the tangent in the direction of travel at the start on the placement.
    const double rotation =
        angle_of(c.placement.direction) - (clothoid_heading(c.constant, c.start) + back);
    const Vec2 expected =
        c.placement.location +
        turn(fresnel_clothoid_point(c.constant, end) - fresnel_clothoid_point(c.constant, c.start),
             rotation);
    // A point inside, between the integration table's nodes.
    const double inside = 0.37 * std::abs(c.length);
    const Vec2 expected_inside =
        c.placement.location +
        turn(fresnel_clothoid_point(c.constant, c.start + (c.length < 0 ? -inside : inside)) -
                 fresnel_clothoid_point(c.constant, c.start),
             rotation);
    EXPECT_LT(distance(segment.pose_at(inside).point, expected_inside), 1e-6);
    const Vec2 expected_tangent{std::cos(clothoid_heading(c.constant, end) + back + rotation),
                                std::sin(clothoid_heading(c.constant, end) + back + rotation)};

    const Pose_2D start = segment.start_pose(), last = segment.end_pose();
    EXPECT_LT(distance(start.point, c.placement.location), 1e-9);
    EXPECT_LT(angle_between(start.tangent, c.placement.direction), 1e-12);
    EXPECT_LT(distance(last.point, expected), 1e-6)
        << last.point.x << " " << last.point.y << " vs " << expected.x << " " << expected.y;
    EXPECT_LT(angle_between(last.tangent, expected_tangent), 1e-10);

    // The sign of the turn: the curvature along the way and the side the end lies on.
    const double mid = segment.curvature_at(segment.length() / 2);
    EXPECT_EQ(mid > 0, c.turns_left) << mid;
    const double side = start.tangent.x * (last.point.y - start.point.y) -
                        start.tangent.y * (last.point.x - start.point.x);
    EXPECT_EQ(side > 0, c.turns_left) << side;
  }
}

struct Arc_Case {
  const char* name;
  double radius;
  Placement_2D position;  // the circle's own placement: it must not matter
  Curve_Measure start;
  Curve_Measure length;
  Placement_2D placement;
  double turn;  // signed angle turned, radians
};

// A circle's piece ends on the closed form R (sin φ, ±(1 - cos φ)) in its placement's axes,
// whether measured by angles or by lengths, left or right, wherever the circle itself stands.
TEST(AlignmentCurves, CircularArcsEndOnTheClosedForm) {
  const Arc_Case cases[] = {
      {"left by angle", 1000.0, placement_at({0, 1000}, -pi / 2), Curve_Measure::length(0),
       Curve_Measure::parameter(0.1), placement_at({0, 0}, 0), 0.1},
      {"right by a negative angle", 300.0, placement_at({0, -300}, pi / 2),
       Curve_Measure::length(0), Curve_Measure::parameter(-1.0 / 3), placement_at({0, 0}, 0),
       -1.0 / 3},
      {"left by length, from an angle", 300.0, placement_at({5, 5}, 1.0),
       Curve_Measure::parameter(2.5), Curve_Measure::length(100), placement_at({100, 200}, 0.4),
       1.0 / 3},
      {"right by a negative length", 50.0, placement_at({-7, 3}, 0.2), Curve_Measure::length(20),
       Curve_Measure::length(-150), placement_at({-1, 1}, -2.0), -3.0},
  };
  for (const Arc_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Curve_Segment segment(Parent_Curve::circle(c.position, c.radius), c.placement, c.start,
                                c.length);
    ASSERT_EQ(segment.fault(), Curve_Fault::none);
    EXPECT_NEAR(segment.length(), c.radius * std::abs(c.turn), 1e-9);
    const double r = c.radius, phi = std::abs(c.turn), side = c.turn > 0 ? 1.0 : -1.0;
    const double heading = angle_of(c.placement.direction);
    const Vec2 expected =
        c.placement.location + turn({r * std::sin(phi), side * r * (1 - std::cos(phi))}, heading);
    const Pose_2D last = segment.end_pose();
    EXPECT_LT(distance(last.point, expected), 1e-9 * r);
    EXPECT_LT(angle_between(last.tangent, {std::cos(heading + c.turn), std::sin(heading + c.turn)}),
              1e-12);
    EXPECT_DOUBLE_EQ(last.curvature, side / r);
  }
}

// The end of a spiral marched by fourth-order Runge-Kutta over its curvature (x, y, heading),
// with steps of 5 mm: an independent check of both the terms and the integration.
Pose_2D runge_kutta_end(const std::function<double(double)>& curvature, double length) {
  const int steps = int(std::ceil(length / 0.005));
  const double h = length / steps;
  double x = 0, y = 0, t = 0;
  for (int i = 0; i < steps; ++i) {
    const double s = i * h;
    const double k1t = curvature(s), k1x = std::cos(t), k1y = std::sin(t);
    const double t2 = t + h / 2 * k1t, k2t = curvature(s + h / 2);
    const double k2x = std::cos(t2), k2y = std::sin(t2);
    const double t3 = t + h / 2 * k2t, k3t = k2t;
    const double k3x = std::cos(t3), k3y = std::sin(t3);
    const double t4 = t + h * k3t, k4t = curvature(s + h);
    const double k4x = std::cos(t4), k4y = std::sin(t4);
    x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
    y += h / 6 * (k1y + 2 * k2y + 2 * k3y + k4y);
    t += h / 6 * (k1t + 2 * k2t + 2 * k3t + k4t);
  }
  return {{x, y}, {std::cos(t), std::sin(t)}, curvature(length)};
}

struct Spiral_Case {
  const char* name;
  Parent_Curve parent;
  double length;
  // The layout's own curvature along the segment.
  std::function<double(double)> curvature;
};

// Each spiral kind with the terms a writer derived from radii 1000 m to 300 m over 100 m (as in
// the public alignment test files), checked against the curvature the layout defines; and a
// kilometre of sine spiral whose terms are derived here.
TEST(AlignmentCurves, SpiralsFollowTheirLayoutsCurvature) {
  const double k1 = 1.0 / 1000, k2 = 1.0 / 300, dk = k2 - k1, l = 100.0;
  const double long_l = 1000.0, long_k1 = 1.0 / 2000, long_dk = 1.0 / 500 - long_k1;
  const Spiral_Case cases[] = {
      {"cosine", Parent_Curve::cosine_spiral({}, -857.142857142857, 461.538461538462, l), l,
       [=](double s) { return k1 + dk * (1 - std::cos(pi * s / l)) / 2; }},
      {"sine", Parent_Curve::sine_spiral({}, -2692.79370307697, 207.019667802706, 1000., l), l,
       [=](double s) { return k1 + dk * (s / l - std::sin(2 * pi * s / l) / (2 * pi)); }},
      {"second order, first half",
       Parent_Curve::polynomial_spiral({}, {1000., std::nullopt, 128.92319893893}), l / 2,
       [=](double s) { return k1 + 2 * dk * (s / l) * (s / l); }},
      {"third order",
       Parent_Curve::polynomial_spiral({},
                                       {1000., std::nullopt, 112.624788044361, -120.989673502444}),
       l, [=](double s) { return k1 + dk * (3 * (s / l) * (s / l) - 2 * std::pow(s / l, 3)); }},
      {"seventh order, every term",
       Parent_Curve::polynomial_spiral({}, {-2000., 150., -120., 110., -100., 90., -85., 80.}), l,
       [](double s) {
         const double a[8] = {-2000., 150., -120., 110., -100., 90., -85., 80.};
         double k = 0;
         for (int n = 0; n < 8; ++n)
           k += std::copysign(1.0, a[n]) * std::pow(s, n) / std::pow(std::abs(a[n]), n + 1);
         return k;
       }},
      {"a kilometre of sine spiral",
       Parent_Curve::sine_spiral({}, -2 * pi / long_dk, 1 / std::sqrt(long_dk / long_l), 2000.,
                                 long_l),
       long_l,
       [=](double s) {
         return long_k1 + long_dk * (s / long_l - std::sin(2 * pi * s / long_l) / (2 * pi));
       }},
  };
  for (const Spiral_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Curve_Segment segment(c.parent, placement_at({0, 0}, 0), Curve_Measure::length(0),
                                Curve_Measure::length(c.length));
    ASSERT_EQ(segment.fault(), Curve_Fault::none);
    EXPECT_NEAR(segment.curvature_at(0), c.curvature(0), 1e-12);
    EXPECT_NEAR(segment.curvature_at(c.length), c.curvature(c.length), 1e-12);
    EXPECT_NEAR(segment.curvature_at(c.length / 3), c.curvature(c.length / 3), 1e-12);
    const Pose_2D expected = runge_kutta_end(c.curvature, c.length);
    const Pose_2D last = segment.end_pose();
    EXPECT_LT(distance(last.point, expected.point), 1e-6)
        << last.point.x << " " << last.point.y << " vs " << expected.point.x << " "
        << expected.point.y;
    EXPECT_LT(angle_between(last.tangent, expected.tangent), 1e-9);
  }
}

// A layout of a straight, a clothoid into a 300 m curve and the curve, each segment placed
// where the one before ends by the test's own arithmetic (as a file carries it): the joints agree
// in position, direction and curvature, the distance along runs through them without a jump,
// and the end lies where Fresnel and the circle put it.
TEST(AlignmentCurves, CompositeOfLineClothoidAndArcJoinsAndEndsInPlace) {
  const double heading0 = pi / 6, radius = 300, spiral = 80, arc = 60;
  const double a = std::sqrt(radius * spiral);
  const Vec2 p0{1000, 2000};
  const Vec2 p1 = p0 + Vec2{std::cos(heading0), std::sin(heading0)} * 100.0;
  const Vec2 p2 = p1 + turn(fresnel_clothoid_point(a, spiral), heading0);
  const double heading2 = heading0 + clothoid_heading(a, spiral);
  const double turned = arc / radius;
  const Vec2 p3 = p2 + turn({radius * std::sin(turned), radius * (1 - std::cos(turned))}, heading2);

  std::vector<Curve_Segment> segments;
  segments.emplace_back(Parent_Curve::line(placement_at({0, 0}, 0)), placement_at(p0, heading0),
                        Curve_Measure::length(0), Curve_Measure::parameter(100));
  segments.emplace_back(Parent_Curve::clothoid(placement_at({3, 4}, 1.0), a),
                        placement_at(p1, heading0), Curve_Measure::parameter(0),
                        Curve_Measure::length(spiral));
  segments.emplace_back(Parent_Curve::circle(placement_at({5, 5}, pi / 2), radius),
                        placement_at(p2, heading2), Curve_Measure::parameter(1.0),
                        Curve_Measure::length(arc));
  // The closing point of the layout.
  segments.emplace_back(Parent_Curve::line({}), placement_at(p3, 0.0), Curve_Measure::length(0),
                        Curve_Measure::length(0));
  const Composite_Curve layout(std::move(segments));
  ASSERT_DOUBLE_EQ(layout.length(), 100 + spiral + arc);

  for (size_t i = 0; i + 2 < layout.segments().size(); ++i) {
    SCOPED_TRACE(i);
    const Pose_2D end = layout.segments()[i].end_pose();
    const Pose_2D next = layout.segments()[i + 1].start_pose();
    EXPECT_LT(distance(end.point, next.point), 1e-6);
    EXPECT_LT(angle_between(end.tangent, next.tangent), 1e-9);
    EXPECT_NEAR(end.curvature, layout.segments()[i + 1].curvature_at(0), 1e-9);
    // Just before the joint and at it: no jump in the distance along.
    const double joint = layout.segment_start(i + 1);
    EXPECT_LT(distance(layout.pose_at(joint - 1e-6).point, layout.pose_at(joint).point), 2e-6);
  }
  const Pose_2D last = layout.pose_at(layout.length());
  EXPECT_LT(distance(last.point, p3), 1e-6);
  EXPECT_LT(angle_between(last.tangent, {std::cos(heading2 + turned), std::sin(heading2 + turned)}),
            1e-9);
  EXPECT_NEAR(last.curvature, 1 / radius, 1e-12);
  // Past the end the layout goes on straight: a station a hair beyond keeps its place.
  EXPECT_LT(distance(layout.pose_at(layout.length() + 0.5).point, p3 + last.tangent * 0.5), 1e-6);
  // The frame at a distance along: level, lateral to the left.
  const Curve_Frame f = layout.frame_at(150);
  EXPECT_NEAR(f.tangent.dot(f.lateral), 0.0, 1e-12);
  EXPECT_NEAR(f.tangent.cross(f.lateral).z, 1.0, 1e-12);
}

struct Vertical_Case {
  const char* name;
  double z0, g1, g2, length;
};

// A gradient: 50 m at g1, a parabolic vertical curve (a polynomial curve of the distance along)
// from g1 to g2, then g2 on. Heights and slopes against z0 + g1 x + (g2 - g1) x² / 2L, for a sag
// and a crest.
TEST(AlignmentCurves, ParabolicVerticalCurveGivesTheClosedFormHeights) {
  const Vertical_Case cases[] = {{"sag", 10.0, 0.0, 0.05, 100.0},
                                 {"crest", 10.0, -0.005, -0.01, 120.0},
                                 {"steep crest", 250.0, 0.04, -0.03, 300.0}};
  for (const Vertical_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double x0 = 50, k = (c.g2 - c.g1) / (2 * c.length);
    const double z_start = c.z0 + c.g1 * x0;
    const double z_end = z_start + c.g1 * c.length + k * c.length * c.length;
    const double total = x0 + c.length + 80;
    std::vector<Curve_Segment> plan;
    plan.emplace_back(Parent_Curve::line({}), placement_at({0, 0}, 0.3), Curve_Measure::length(0),
                      Curve_Measure::length(total));
    std::vector<Curve_Segment> vertical;
    vertical.emplace_back(Parent_Curve::line({}), placement_at({0, c.z0}, std::atan(c.g1)),
                          Curve_Measure::length(0),
                          Curve_Measure::length(x0 * std::sqrt(1 + c.g1 * c.g1)));
    vertical.emplace_back(Parent_Curve::polynomial_curve({}, {0, 1}, {z_start, c.g1, k}),
                          Placement_2D{{x0, z_start}, {1, c.g1}}, Curve_Measure::parameter(0),
                          Curve_Measure::parameter(c.length));
    vertical.emplace_back(
        Parent_Curve::line({}), placement_at({x0 + c.length, z_end}, std::atan(c.g2)),
        Curve_Measure::length(0), Curve_Measure::length(80 * std::sqrt(1 + c.g2 * c.g2)));
    const Gradient_Curve gradient(Composite_Curve(std::move(plan)), std::move(vertical));

    for (double x = 0; x <= total; x += 7.5) {
      double z = c.z0 + c.g1 * x, slope = c.g1;
      if (x > x0 + c.length) {
        z = z_end + c.g2 * (x - x0 - c.length);
        slope = c.g2;
      } else if (x > x0) {
        z = z_start + c.g1 * (x - x0) + k * (x - x0) * (x - x0);
        slope = c.g1 + 2 * k * (x - x0);
      }
      const Gradient_Curve::Height h = gradient.height_at(x);
      EXPECT_NEAR(h.z, z, 1e-7) << x;
      EXPECT_NEAR(h.slope, slope, 1e-9) << x;
      const Curve_Frame f = gradient.frame_at(x);
      EXPECT_NEAR(f.point.z, z, 1e-7);
      EXPECT_NEAR(f.point.x, x * std::cos(0.3), 1e-9);
      EXPECT_NEAR(f.tangent.z / std::hypot(f.tangent.x, f.tangent.y), slope, 1e-9);
      EXPECT_NEAR(f.up.dot(f.tangent), 0.0, 1e-12);
    }
  }
}

// A polynomial curve measured by length: the parabola y = t² cut 5 units along from its vertex
// ends where its closed-form arc length t √(1 + 4t²) / 2 + asinh(2t) / 4 reaches 5.
TEST(AlignmentCurves, PolynomialCurveMeasuredByLengthEndsAtThatArcLength) {
  const auto arc = [](double t) {
    return t * std::sqrt(1 + 4 * t * t) / 2 + std::asinh(2 * t) / 4;
  };
  double lo = 0, hi = 5;
  for (int i = 0; i < 200; ++i) (arc((lo + hi) / 2) < 5 ? lo : hi) = (lo + hi) / 2;
  const double t = (lo + hi) / 2;
  const Curve_Segment segment(Parent_Curve::polynomial_curve({}, {0, 1}, {0, 0, 1}),
                              placement_at({0, 0}, 0), Curve_Measure::length(0),
                              Curve_Measure::length(5));
  ASSERT_EQ(segment.fault(), Curve_Fault::none);
  EXPECT_NEAR(segment.length(), 5.0, 1e-9);
  EXPECT_LT(distance(segment.end_pose().point, {t, t * t}), 1e-8);
  // Halfway along by length, not by parameter.
  const Pose_2D half = segment.pose_at(2.5);
  EXPECT_NEAR(arc(half.point.x), 2.5, 1e-8);
  EXPECT_NEAR(half.curvature, 2 / std::pow(1 + 4 * half.point.x * half.point.x, 1.5), 1e-9);
}

// The farthest any curve point between two neighbouring samples lies from their chord.
double worst_chord_error(const Alignment_Curve& curve, const std::vector<double>& at) {
  double worst = 0;
  for (size_t i = 0; i + 1 < at.size(); ++i) {
    const Vector3d a = curve.frame_at(at[i]).point, b = curve.frame_at(at[i + 1]).point;
    const Vector3d chord = b - a;
    const double len2 = chord.dot(chord);
    for (int j = 1; j < 40; ++j) {
      const Vector3d p = curve.frame_at(at[i] + (at[i + 1] - at[i]) * j / 40).point;
      const double f = len2 > 0 ? std::clamp((p - a).dot(chord) / len2, 0.0, 1.0) : 0.0;
      worst = std::max(worst, (p - (a + chord * f)).length());
    }
  }
  return worst;
}

// Sampling by a chord tolerance: no chord strays farther than asked, on arcs, spirals, a
// parabola, a layout and a gradient; a circle gets about the count its radius calls for, a
// straight two points.
TEST(AlignmentCurves, ChordSamplingStaysWithinTheTolerance) {
  // A straight, a clothoid and a reverse curve to the right from where the clothoid ends.
  std::vector<Curve_Segment> parts;
  parts.emplace_back(Parent_Curve::line({}), placement_at({0, 0}, 0), Curve_Measure::length(0),
                     Curve_Measure::length(40));
  parts.emplace_back(Parent_Curve::clothoid({}, 100), placement_at({40, 0}, 0),
                     Curve_Measure::length(0), Curve_Measure::length(60));
  const Pose_2D spiral_end = parts.back().end_pose();
  parts.emplace_back(Parent_Curve::circle({}, 50),
                     Placement_2D{spiral_end.point, spiral_end.tangent}, Curve_Measure::length(0),
                     Curve_Measure::length(-70));
  const Composite_Curve layout(std::move(parts));
  std::vector<Curve_Segment> plan;
  plan.emplace_back(Parent_Curve::circle({}, 400), placement_at({0, 0}, 0),
                    Curve_Measure::length(0), Curve_Measure::length(200));
  std::vector<Curve_Segment> vertical;
  vertical.emplace_back(Parent_Curve::polynomial_curve({}, {0, 1}, {0, 0.06, -0.0004}),
                        Placement_2D{{0, 0}, {1, 0.06}}, Curve_Measure::parameter(0),
                        Curve_Measure::parameter(200));
  const Gradient_Curve gradient(Composite_Curve(std::move(plan)), std::move(vertical));

  const Curve_Segment circle(Parent_Curve::circle({}, 50), placement_at({0, 0}, 0),
                             Curve_Measure::length(0), Curve_Measure::length(100));
  const Curve_Segment sine(Parent_Curve::sine_spiral({}, -300, 60, std::nullopt, 120),
                           placement_at({0, 0}, 0), Curve_Measure::length(0),
                           Curve_Measure::length(120));
  const Curve_Segment parabola(Parent_Curve::polynomial_curve({}, {0, 1}, {0, 0, 0.02}),
                               placement_at({0, 0}, 0), Curve_Measure::parameter(-60),
                               Curve_Measure::parameter(120));
  const Curve_Segment straight(Parent_Curve::line({}), placement_at({1, 1}, 1),
                               Curve_Measure::length(0), Curve_Measure::length(500));
  struct Sampled {
    const char* name;
    const Alignment_Curve& curve;
  };
  const Sampled curves[] = {{"circle", circle}, {"sine spiral", sine},  {"parabola", parabola},
                            {"layout", layout}, {"gradient", gradient}, {"straight", straight}};
  for (const Sampled& c : curves)
    for (double tolerance : {0.01, 0.001}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(tolerance));
      const std::vector<double> at = c.curve.sample_distances(tolerance);
      ASSERT_GE(at.size(), 2u);
      EXPECT_EQ(at.front(), 0.0);
      EXPECT_DOUBLE_EQ(at.back(), c.curve.length());
      EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
      EXPECT_LE(worst_chord_error(c.curve, at), tolerance);
    }
  // 100 m of a 50 m radius at 1 cm: steps of about √(8 × 0.01 × 50) = 2 m.
  const size_t n = circle.sample_distances(0.01).size();
  EXPECT_GE(n, 51u);
  EXPECT_LE(n, 60u);
  EXPECT_EQ(straight.sample_distances(0.01).size(), 2u);
}

struct Fault_Case {
  const char* name;
  Parent_Curve parent;
  Curve_Measure start, length;
  Curve_Fault fault;
};

// Data that cannot be evaluated is named and gives a point at the placement, never NaN; a
// spiral turning millions of times is built in bounded effort; a zero clothoid constant adds no
// curvature (a straight).
TEST(AlignmentCurves, BadDataGivesAFaultAndAFinitePoint) {
  const double nan = std::nan("");
  const Fault_Case cases[] = {
      {"zero radius", Parent_Curve::circle({}, 0), Curve_Measure::length(0),
       Curve_Measure::length(10), Curve_Fault::bad_radius},
      {"NaN start", Parent_Curve::clothoid({}, 100), Curve_Measure::length(nan),
       Curve_Measure::length(10), Curve_Fault::not_finite},
      {"infinite length", Parent_Curve::line({}), Curve_Measure::length(0),
       Curve_Measure::length(HUGE_VAL), Curve_Fault::not_finite},
      {"tiny septic term",
       Parent_Curve::polynomial_spiral({}, {std::nullopt, 100., 0., 0., 0., 0., 0., 1e-300}),
       Curve_Measure::length(0), Curve_Measure::length(10), Curve_Fault::term_out_of_range},
      {"no coefficients", Parent_Curve::polynomial_curve({}, {}, {}), Curve_Measure::parameter(0),
       Curve_Measure::parameter(10), Curve_Fault::no_coefficients},
      {"zero clothoid constant", Parent_Curve::clothoid({}, 0), Curve_Measure::length(0),
       Curve_Measure::length(10), Curve_Fault::none},
      {"a spiral too long to turn in doubles", Parent_Curve::clothoid({}, 100.0),
       Curve_Measure::length(0), Curve_Measure::length(1e300), Curve_Fault::not_finite},
      {"a polynomial curve of huge coefficients",
       Parent_Curve::polynomial_curve({}, {0, 1e300}, {0, 0, 1e300}), Curve_Measure::length(0),
       Curve_Measure::length(1e300), Curve_Fault::none},
      {"a clothoid turning millions of times", Parent_Curve::clothoid({}, 1.0),
       Curve_Measure::length(0), Curve_Measure::length(10000), Curve_Fault::none},
  };
  const Placement_2D at = placement_at({3, 4}, 0.5);
  for (const Fault_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Curve_Segment segment(c.parent, at, c.start, c.length);
    EXPECT_EQ(segment.fault(), c.fault);
    if (c.fault != Curve_Fault::none) {
      EXPECT_EQ(segment.length(), 0.0);
      EXPECT_LT(distance(segment.pose_at(0).point, at.location), 1e-12);
    }
    EXPECT_LE(segment.table_size(), (size_t(1) << 15) + 2048);
    for (double d : segment.sample_distances()) {
      const Pose_2D p = segment.pose_at(d);
      ASSERT_TRUE(std::isfinite(p.point.x) && std::isfinite(p.point.y) &&
                  std::isfinite(p.tangent.x) && std::isfinite(p.curvature))
          << d;
    }
  }
  const Curve_Segment straight(Parent_Curve::clothoid({}, 0), at, Curve_Measure::length(0),
                               Curve_Measure::length(10));
  EXPECT_LT(distance(straight.end_pose().point, at.location + at.direction * 10.0), 1e-12);
}

// A polyline as a path: distances are the chords', frames follow each chord (a sloped one
// tilts `up`, a vertical one takes +y as lateral), repeated and non-finite points are dropped,
// and the ends go on straight.
TEST(PolylineCurve, FramesFollowTheChords) {
  const double nan = std::nan("");
  const Polyline_Curve path({{0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {nan, 0, 0}, {3, 4, 12}, {7, 4, 15}});
  EXPECT_DOUBLE_EQ(path.length(), 22.0);
  EXPECT_EQ(path.sample_distances(), (std::vector<double>{0, 5, 17, 22}));
  struct Case {
    double at;
    Vector3d point, tangent, lateral, up;
  };
  const Case cases[] = {
      {2.5, {1.5, 2, 0}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}, {0, 0, 1}},
      {-1, {-0.6, -0.8, 0}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}, {0, 0, 1}},
      {11, {3, 4, 6}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {17 + 2.5, {5, 4, 13.5}, {0.8, 0, 0.6}, {0, 1, 0}, {-0.6, 0, 0.8}},
      {32, {15, 4, 21}, {0.8, 0, 0.6}, {0, 1, 0}, {-0.6, 0, 0.8}},
  };
  for (const Case& c : cases) {
    const Curve_Frame f = path.frame_at(c.at);
    EXPECT_LT((f.point - c.point).length(), 1e-12) << c.at;
    EXPECT_LT((f.tangent - c.tangent).length(), 1e-12) << c.at;
    EXPECT_LT((f.lateral - c.lateral).length(), 1e-12) << c.at;
    EXPECT_LT((f.up - c.up).length(), 1e-12) << c.at;
  }
  const Polyline_Curve single({{1, 2, 3}});
  EXPECT_EQ(single.length(), 0.0);
  EXPECT_EQ(single.frame_at(5).point, Vector3d(1, 2, 3));
  EXPECT_EQ(Polyline_Curve({}).sample_distances(), std::vector<double>{0.0});
}

}  // namespace alignment_curves_test
}  // namespace
