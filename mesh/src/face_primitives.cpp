// Sliver test, point in triangle, plane split and segment/plane intersection.
#include <algorithm>
#include <cmath>

#include "mesh/face.h"
#include "mesh/mesh_kernel.h"

namespace OpenGL {

namespace {
constexpr double on_plane_tolerance = 1e-6;
constexpr double same_point_squared = 1e-12;

Face* make_piece(const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3f& n) {
  Face* f = new_face();
  f->v0 = a;
  f->v1 = b;
  f->v2 = c;
  f->normal = n;
  f->next = nullptr;
  return f;
}

enum class Side { on, front, back };
Side side_of(double s) {
  if (std::fabs(s) < on_plane_tolerance) return Side::on;
  return s > 0 ? Side::front : Side::back;
}
}  // namespace

Vector3f triangle_normal(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
  // Corners that run counterclockwise seen from the normal's tip: (0,0,0), (1,0,0), (0,1,0) give
  // (0,0,1).
  Vector3d n = (c - b).cross(a - b);
  n.normalize();
  return Vector3f(n);
}

bool Face::is_valid() const {
  double d01 = (v1 - v0).squared_length(), d12 = (v2 - v1).squared_length(),
         d20 = (v0 - v2).squared_length();
  if (d01 < same_point_squared || d12 < same_point_squared || d20 < same_point_squared)
    return false;
  double area = 0.5 * (v2 - v0).cross(v1 - v0).length();
  double l01 = std::sqrt(d01), l12 = std::sqrt(d12), l20 = std::sqrt(d20);
  double perimeter = l01 + l12 + l20;
  double longest = std::max({l01, l12, l20});
  // Dividing by two lengths makes the ratio independent of scale. A flat triangle of base 1 and
  // height h scores about h/4, so heights under roughly 4e-6 are refused.
  return (area / perimeter) / longest >= 1e-6;
}

bool Face::contains_point(const Vector3d& p) const {
  auto same_side = [&p](const Vector3d& a, const Vector3d& b, const Vector3d& opposite) {
    Vector3d edge = b - a;
    // Zero counts, so borders are inside. An offset of p along the normal drops out of the dot
    // product, which makes this a test of p's perpendicular projection; nearest_face_plane relies
    // on that.
    return edge.cross(p - a).dot(edge.cross(opposite - a)) >= 0;
  };
  return same_side(v1, v2, v0) && same_side(v2, v0, v1) && same_side(v0, v1, v2);
}

bool Face::touches(const Face& other, double epsilon) const {
  Vector3d shift = Vector3d(normal) * epsilon;
  for (int sign = 1; sign >= -1; sign -= 2) {
    Vector3d s = shift * double(sign);
    if (triangles_intersect(v0, v1, v2, normal, other.v0 + s, other.v1 + s, other.v2 + s,
                            other.normal))
      return true;
  }
  return false;
}

Face* Face::split_by_plane(const Plane& plane, Face*& second, Face*& third) const {
  // Null marks an unused piece, which split_by_face skips. The pieces come from new_face and pass
  // to the caller; this face stays unchanged.
  second = third = nullptr;
  Side s0 = side_of(plane.signed_distance(v0)), s1 = side_of(plane.signed_distance(v1)),
       s2 = side_of(plane.signed_distance(v2));
  if (s0 == s1 && s1 == s2) return nullptr;
  Vector3d a, b, c;
  bool has_a = segment_plane_intersection(v0, v1, plane, a);
  bool has_b = segment_plane_intersection(v1, v2, plane, b);
  bool has_c = segment_plane_intersection(v2, v0, plane, c);
  const Vector3f& n = normal;
  // Two cut edges isolate their shared corner as one triangle, and a diagonal divides the
  // remaining quad. The vertex order keeps the winding, so the pieces can reuse the normal.
  if (has_a && has_b) {
    second = make_piece(a, v1, b, n);
    third = make_piece(a, b, v2, n);
    return make_piece(v0, a, v2, n);
  }
  if (has_a && has_c) {
    second = make_piece(a, v2, c, n);
    third = make_piece(a, c, v0, n);
    return make_piece(a, v1, v2, n);
  }
  if (has_b && has_c) {
    second = make_piece(b, v2, c, n);
    third = make_piece(v0, b, c, n);
    return make_piece(v0, v1, b, n);
  }
  // With a single usable cut the plane normally passes through the opposite corner, so two pieces
  // suffice and third stays null.
  if (has_a) {
    second = make_piece(a, v1, v2, n);
    return make_piece(v0, a, v2, n);
  }
  if (has_b) {
    second = make_piece(v0, b, v2, n);
    return make_piece(v0, v1, b, n);
  }
  if (has_c) {
    second = make_piece(v1, v2, c, n);
    return make_piece(v0, v1, c, n);
  }
  return nullptr;
}

bool segment_plane_intersection(const Vector3d& a, const Vector3d& b, const Plane& plane,
                                Vector3d& out) {
  Vector3d n(plane.normal);
  double den = n.dot(b - a);
  if (den == 0) return false;
  // Solves n·(a + t(b - a)) + distance = 0: for the plane z = 1 (distance -1) and z running from 0
  // to 4, t = 1/4.
  double t = (-n.dot(a) - plane.distance) / den;
  if (!(t > 0 && t < 1)) return false;
  Vector3d p = a + (b - a) * t;
  // A hit this close to an end would give split_by_plane a piece with a vanishing edge, so it
  // counts as no cut.
  if ((p - a).squared_length() < same_point_squared) return false;
  if ((p - b).squared_length() < same_point_squared) return false;
  out = p;
  return true;
}

bool point_on_segment(const Vector3d& a, const Vector3d& b, const Vector3d& p) {
  // Measures the detour through p. The sideways slack grows with length: at the middle of a unit
  // segment p may lie about 0.0007 off.
  return std::fabs((p - a).length() + (b - p).length() - (b - a).length()) < 1e-6;
}

}  // namespace OpenGL
