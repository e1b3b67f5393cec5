#pragma once
// Axis-aligned box of two corners, the reset to an empty box, and the overlap tests and growth
// the mesh kernel and the geometry run share.
#include <cfloat>

#include "math/vector3.h"

namespace OpenGL {

// Starts an empty box: every minimum coordinate at the largest double, every maximum at its
// negative, so that the first point added sets both corners.
inline void init_bounds(Vector3d& min, Vector3d& max) {
  min.set(DBL_MAX, DBL_MAX, DBL_MAX);
  max.set(-DBL_MAX, -DBL_MAX, -DBL_MAX);
}

struct BoundingBox {
  Vector3d min{DBL_MAX, DBL_MAX, DBL_MAX};
  Vector3d max{-DBL_MAX, -DBL_MAX, -DBL_MAX};

  // Empty while the minimum x is the largest double (some users mark it empty by that alone).
  bool is_empty() const { return min.x == DBL_MAX; }
  void reset() { init_bounds(min, max); }
  void add(const Vector3d& p) {
    if (p.x < min.x) min.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.z < min.z) min.z = p.z;
    if (p.x > max.x) max.x = p.x;
    if (p.y > max.y) max.y = p.y;
    if (p.z > max.z) max.z = p.z;
  }
  // Extends the box by another one; an empty one adds nothing.
  void add(const BoundingBox& o) {
    if (o.is_empty()) return;
    add(o.min);
    add(o.max);
  }
};

// Overlap with positive extent on every axis (boxes that only touch do not overlap).
inline bool overlaps_strictly(const BoundingBox& a, const BoundingBox& b) {
  return a.min.x < b.max.x && a.max.x > b.min.x && a.min.y < b.max.y && a.max.y > b.min.y &&
         a.min.z < b.max.z && a.max.z > b.min.z;
}

// Overlap or touch on every axis.
inline bool overlaps_closed(const BoundingBox& a, const BoundingBox& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
         a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// The box moved out by `by` on every side.
inline BoundingBox grown(const BoundingBox& box, double by) {
  BoundingBox g = box;
  g.min -= Vector3d(by, by, by);
  g.max += Vector3d(by, by, by);
  return g;
}

// The box moved out on every side by `fraction` of its own extent along that axis.
inline BoundingBox grown_relative(BoundingBox box, double fraction) {
  const Vector3d margin = (box.max - box.min) * fraction;
  box.min -= margin;
  box.max += margin;
  return box;
}

}  // namespace OpenGL
