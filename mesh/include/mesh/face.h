#pragma once
// One triangle of a mesh and the triangle-level primitives the mesh algorithms build on.
// Faces come from the process-wide face pool (face_pool.h), never from the heap one by one.
#include "math/plane.h"
#include "math/vector3.h"

namespace OpenGL {

struct Face {
  // Corners; the front side is the one from which they run counter-clockwise.
  Vector3d v0, v1, v2;
  // Unit normal, (v1 - v0) x (v2 - v0) normalised unless an operation states otherwise.
  Vector3f normal;
  // Next face of the owning mesh's list; null at the end.
  Face* next = nullptr;

  // Copies corners and normal of another face; keeps this face's own `next`.
  void assign(const Face& other) {
    v0 = other.v0;
    v1 = other.v1;
    v2 = other.v2;
    normal = other.normal;
  }
  void centroid(Vector3d& out) const { out = (v0 + v1 + v2) * (1.0 / 3.0); }
  // Sliver test: false when two corners are closer than 1e-6 or the face is too thin
  // ((area / perimeter) / longest side below 1e-6).
  bool is_valid() const;
  // p (assumed in or near the face's plane) lies inside the triangle or on its edges.
  bool contains_point(const Vector3d& p) const;
  // The other face, moved by +/- epsilon along this face's normal, intersects this one.
  bool touches(const Face& other, double epsilon) const;
  // Splits the face by the plane into two or three new pool faces (normal of this face, null
  // `next`): returns the first piece and fills `second`/`third` (null when absent); null when
  // the plane does not cut the face. This face is left unchanged.
  Face* split_by_plane(const Plane& plane, Face*& second, Face*& third) const;
};

// A face from the process-wide pool (contents default: the caller fills every field), and back.
Face* new_face();
void free_face(Face* face);

// Unit normal of the triangle (a, b, c) by the right-hand rule, as floats; zero stays zero.
Vector3f triangle_normal(const Vector3d& a, const Vector3d& b, const Vector3d& c);

// Intersection of segment a-b with the plane strictly inside the segment (0 < t < 1, and not
// within 1e-6 of either end).
bool segment_plane_intersection(const Vector3d& a, const Vector3d& b, const Plane& plane,
                                Vector3d& out);
// |(|p - a| + |b - p| - |b - a|)| < 1e-6.
bool point_on_segment(const Vector3d& a, const Vector3d& b, const Vector3d& p);

// Interval-overlap test of two triangles (Moller 1997) with distances below 1e-6 treated as 0:
// coplanar triangles and triangles that only touch do not intersect; two triangles in different
// planes sharing an edge do.
bool triangles_intersect(const Vector3d& a0, const Vector3d& a1, const Vector3d& a2,
                         const Vector3f& na, const Vector3d& b0, const Vector3d& b1,
                         const Vector3d& b2, const Vector3f& nb);

}  // namespace OpenGL
