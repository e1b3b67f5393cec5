// Interval-overlap test of two triangles (Moller 1997): each triangle crosses the line where the
// two planes meet in an interval; the triangles intersect when the intervals overlap.
#include <algorithm>
#include <cmath>

#include "mesh/face.h"

namespace OpenGL {

namespace {
constexpr double zero_distance = 1e-6;

struct Interval {
  double lo, hi;
};

double snapped(double d) { return std::fabs(d) < zero_distance ? 0.0 : d; }

bool all_one_side(const double d[3]) {
  return (d[0] > 0 && d[1] > 0 && d[2] > 0) || (d[0] < 0 && d[1] < 0 && d[2] < 0);
}

// Index of the corner alone on its side of the other plane; -1 when all lie in it.
int lone_corner(const double d[3]) {
  if (d[0] * d[1] > 0) return 2;
  if (d[0] * d[2] > 0) return 1;
  if (d[1] * d[2] > 0 || d[0] != 0) return 0;
  if (d[1] != 0) return 1;
  if (d[2] != 0) return 2;
  return -1;
}

// Where the triangle's edges from the lone corner cross the other plane, on the projection axis.
Interval crossing_interval(const double p[3], const double d[3], int lone) {
  int i = (lone + 1) % 3, j = (lone + 2) % 3;
  double ti = p[lone] + (p[i] - p[lone]) * d[lone] / (d[lone] - d[i]);
  double tj = p[lone] + (p[j] - p[lone]) * d[lone] / (d[lone] - d[j]);
  return {std::min(ti, tj), std::max(ti, tj)};
}

double component(const Vector3d& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

bool triangles_intersect(const Vector3d& a0, const Vector3d& a1, const Vector3d& a2,
                         const Vector3f& na, const Vector3d& b0, const Vector3d& b1,
                         const Vector3d& b2, const Vector3f& nb) {
  Vector3d n1(na), n2(nb);
  double d1 = -n1.dot(a0), d2 = -n2.dot(b0);
  // Distances of each triangle's corners to the other's plane.
  double da[3] = {snapped(n2.dot(a0) + d2), snapped(n2.dot(a1) + d2), snapped(n2.dot(a2) + d2)};
  if (all_one_side(da)) return false;
  double db[3] = {snapped(n1.dot(b0) + d1), snapped(n1.dot(b1) + d1), snapped(n1.dot(b2) + d1)};
  if (all_one_side(db)) return false;

  int lone_a = lone_corner(da), lone_b = lone_corner(db);
  if (lone_a < 0 || lone_b < 0) return false;  // coplanar

  Vector3d direction = n1.cross(n2);
  double ax = std::fabs(direction.x), ay = std::fabs(direction.y), az = std::fabs(direction.z);
  int axis = 0;
  double largest = ax;
  if (ay > largest) {
    axis = 1;
    largest = ay;
  }
  if (az > largest) axis = 2;

  double pa[3] = {component(a0, axis), component(a1, axis), component(a2, axis)};
  double pb[3] = {component(b0, axis), component(b1, axis), component(b2, axis)};
  Interval ia = crossing_interval(pa, da, lone_a);
  Interval ib = crossing_interval(pb, db, lone_b);
  // Overlap of positive length only: touching intervals do not count.
  return std::max(ia.lo, ib.lo) < std::min(ia.hi, ib.hi);
}

}  // namespace OpenGL
