#pragma once
// Plane as a unit normal in floats and a distance in double: p lies on it when
// normal . p + distance = 0.
#include "math/vector3.h"

namespace OpenGL {

struct Plane {
  Vector3f normal;
  double distance = 0;

  double signed_distance(const Vector3d& p) const {
    return double(normal.x) * p.x + double(normal.y) * p.y + double(normal.z) * p.z + distance;
  }
};

// Tolerance of plane comparison: normals and distances within it count as equal.
inline constexpr double plane_compare_tolerance = 0.001;

// Orders planes by normal x, then y, then z, then distance: the first component whose values
// differ by more than 0.001 decides (smaller is less); planes within 0.001 on all four are equal.
//
// Equality within a tolerance is not transitive, so this is NOT a strict weak ordering: never use
// it as the comparator of std::map/std::set or std::sort. Use it for pairwise tests; to group
// planes, use OpenGL::Plane_Grouper (mesh kernel), which gives the same groups correctly.
struct ComparePlanesStandard {
  // Negative, zero or positive.
  static int compare(const Plane& a, const Plane& b) {
    const double av[4] = {a.normal.x, a.normal.y, a.normal.z, a.distance};
    const double bv[4] = {b.normal.x, b.normal.y, b.normal.z, b.distance};
    for (int i = 0; i < 4; ++i) {
      double d = av[i] - bv[i];
      if (d > plane_compare_tolerance) return 1;
      if (d < -plane_compare_tolerance) return -1;
    }
    return 0;
  }
  bool operator()(const Plane& a, const Plane& b) const { return compare(a, b) < 0; }
};

}  // namespace OpenGL
