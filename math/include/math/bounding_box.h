#pragma once
// Axis-aligned box of two corners and the reset to an empty box.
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

}  // namespace OpenGL
