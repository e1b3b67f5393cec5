// Circles, hollow circles and ellipses: points computed on request from the current
// `circle_points`, so they follow the tessellation settings in force when a solid asks.
#include <cmath>
#include <numbers>

#include "geometry/profiles_parameterized.h"
#include "geometry/tessellation_settings.h"

namespace {

using std::numbers::pi;

// Angle (radians) of point i of a turn of `count` points whose last repeats the first.
double turn_angle(int i, int count) {
  double degrees = count > 1 ? double(i) * 360.0 / double(count - 1) : 0.0;
  return degrees * pi / 180.0;
}

}  // namespace

// ---- circle

void Ifc_Circle_Profile_Def::build_outline() {}

int Ifc_Circle_Profile_Def::outer_count() { return circle_points(); }

Vector3d Ifc_Circle_Profile_Def::outer_point(int i) {
  return placed_circle_point(radius_, i, outer_count());
}

Vector3d Ifc_Circle_Profile_Def::placed_circle_point(double r, int i, int count) {
  double theta = turn_angle(i, count);
  return get_position().transform_point(Vector3d{r * std::cos(theta), r * std::sin(theta), 0.0});
}

double Ifc_Circle_Profile_Def::area() { return pi * radius_ * radius_; }
double Ifc_Circle_Profile_Def::perimeter() { return 2.0 * pi * radius_; }

// ---- hollow circle

int Ifc_Circle_Hollow_Profile_Def::inner_count(int) { return outer_count(); }

Vector3d Ifc_Circle_Hollow_Profile_Def::inner_point(int, int j) {
  return placed_circle_point(radius() - wall_thickness_, j, inner_count(0));
}

double Ifc_Circle_Hollow_Profile_Def::area() {
  double t = wall_thickness_;
  return pi * t * (2.0 * radius() - t);
}

// ---- ellipse

void Ifc_Ellipse_Profile_Def::build_outline() {}

int Ifc_Ellipse_Profile_Def::outer_count() { return circle_points(); }

Vector3d Ifc_Ellipse_Profile_Def::outer_point(int i) {
  double theta = turn_angle(i, outer_count());
  return get_position().transform_point(
      Vector3d{semi_axis1_ * std::cos(theta), semi_axis2_ * std::sin(theta), 0.0});
}

double Ifc_Ellipse_Profile_Def::area() { return pi * semi_axis1_ * semi_axis2_; }

double Ifc_Ellipse_Profile_Def::perimeter() {
  double a = semi_axis1_, b = semi_axis2_;
  return pi * (1.5 * (a + b) - std::sqrt(a * b));
}
