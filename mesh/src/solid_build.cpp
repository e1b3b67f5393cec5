// Building a mesh from triangles and quads, copying, transforming, flipping and boxes.
#include <vector>

#include "mesh/solid.h"
#include "mesh/tessellator.h"

namespace OpenGL {

namespace {
constexpr double min_face_area = 1e-9;

Face* make_face(const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3f& n) {
  Face* f = new_face();
  f->v0 = a;
  f->v1 = b;
  f->v2 = c;
  f->normal = n;
  return f;
}
}  // namespace

void Solid::mark_changed() {
  oriented = 0;
  volume_factor = 1.0;
  box.reset();
}

void Solid::begin_polygon() { OpenGL::begin_polygon(*this); }

void Solid::add_triangle(const Vector3d& p, const Vector3d& q, const Vector3d& r) {
  // The cross product is twice the triangle's area long and points to the side from which p, q, r
  // run counter-clockwise. For (0,0,0), (1,0,0), (1,1,0) it is (0,0,1), an area of 0.5. The area
  // test drops slivers and also keeps a zero length out of the division.
  Vector3d n = (r - q).cross(p - q);
  double len = n.length();
  if (len * 0.5 > min_face_area) add_face(make_face(p, q, r, Vector3f(n / len)));
  mark_changed();
}

void Solid::add_quad(const Vector3d& p, const Vector3d& q, const Vector3d& r, const Vector3d& s) {
  Vector3d n = (r - q).cross(p - q);
  double len = n.length();
  // Size and normal come from p, q, r alone, so s should lie in their plane. The triangles run
  // along the shared diagonal in opposite directions, r to p and then p to r, which keeps their
  // windings alike.
  if (len * 0.5 > min_face_area) {
    Vector3f normal(n / len);
    add_face(make_face(p, q, r, normal));
    add_face(make_face(r, s, p, normal));
  }
  mark_changed();
}

void Solid::copy_faces(const Solid& other) {
  // Must be read before the loop adds faces. Only a mesh that started empty can take over the
  // source's volume factor and flags; a mixed one counts as oriented only if both were.
  bool was_empty = faces == nullptr;
  for (const Face* f = other.faces; f != nullptr; f = f->next)
    add_face(make_face(f->v0, f->v1, f->v2, f->normal));
  if (was_empty) {
    volume_factor = other.volume_factor;
    oriented = other.oriented;
    shared_vertices = other.shared_vertices;
  } else {
    oriented = oriented && other.oriented;
    volume_factor = 1.0;
  }
  box.reset();
}

void Solid::transform(const Matrix& matrix) {
  // Copied first because corners is emptied below and filled again from the moved points.
  std::vector<Vector3d> saved_corners = corners.points();
  for (Face* f = faces; f != nullptr; f = f->next) {
    f->v0 = matrix.transform_point(f->v0);
    f->v1 = matrix.transform_point(f->v1);
    f->v2 = matrix.transform_point(f->v2);
    // Recomputed, never transformed: exact under scaling and shearing.
    f->normal = triangle_normal(f->v0, f->v1, f->v2);
  }
  for (Vector3d& p : edge_points) p = matrix.transform_point(p);
  corners.clear();
  for (const Vector3d& p : saved_corners) corners.insert(matrix.transform_point(p));
  box.reset();
}

// Swapping two corners reverses the winding, and the normal has to be negated with it or the two
// would disagree. No corner moves, so a stored box stays valid.
void Solid::flip() {
  for (Face* f = faces; f != nullptr; f = f->next) {
    std::swap(f->v1, f->v2);
    f->normal = -f->normal;
  }
}

bool Solid::get_box(Vector3d& min, Vector3d& max) {
  if (face_count == 0) return false;
  // The box is computed on first request and then kept, so code that moves or adds faces must
  // reset it or this returns the old extent.
  if (box.is_empty()) box = current_box();
  min = box.min;
  max = box.max;
  return true;
}

bool Solid::get_box_transformed(const Matrix& matrix, Vector3d& min, Vector3d& max) const {
  if (face_count == 0) return false;
  BoundingBox b;
  // Goes through the vertices instead of turning the stored box, which would give too large a
  // result: a ball of radius 1 turned by 45 degrees about z stays 2 wide, while its turned box
  // would measure about 2.83.
  for (const Face* f = faces; f != nullptr; f = f->next) {
    b.add(matrix.transform_point(f->v0));
    b.add(matrix.transform_point(f->v1));
    b.add(matrix.transform_point(f->v2));
  }
  min = b.min;
  max = b.max;
  return true;
}

}  // namespace OpenGL
