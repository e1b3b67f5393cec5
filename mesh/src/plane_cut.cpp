// Cut of a mesh by a plane: the part on the side the normal points to stays, closed by a cap.
#include <cmath>

#include "mesh/solid.h"
#include "mesh_boolean_parts.h"
#include "mesh_volume_sums.h"
#include "ray_parity.h"

namespace OpenGL {

using namespace mesh_detail;

namespace {

// The cap: a quad on the plane over the mesh box grown by one unit on the two free axes,
// corners in the order that gives the cap its winding. False when the plane's normal has no
// component above 0.1 to solve for.
bool cap_corners(const Plane& plane, const BoundingBox& box, Vector3d corner[4]) {
  const double a = plane.normal.x, b = plane.normal.y, c = plane.normal.z, d = plane.distance;
  const Vector3d lo = box.min - Vector3d(1, 1, 1), hi = box.max + Vector3d(1, 1, 1);
  if (std::fabs(c) > 0.1) {
    const double xy[4][2] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int k = 0; k < 4; ++k)
      corner[k] = {xy[k][0], xy[k][1], -(a * xy[k][0] + b * xy[k][1] + d) / c};
    return true;
  }
  if (std::fabs(a) > 0.1) {
    const double yz[4][2] = {{lo.y, lo.z}, {lo.y, hi.z}, {hi.y, hi.z}, {hi.y, lo.z}};
    for (int k = 0; k < 4; ++k)
      corner[k] = {-(b * yz[k][0] + c * yz[k][1] + d) / a, yz[k][0], yz[k][1]};
    return true;
  }
  if (std::fabs(b) > 0.1) {
    const double xz[4][2] = {{lo.x, lo.z}, {lo.x, hi.z}, {hi.x, hi.z}, {hi.x, lo.z}};
    for (int k = 0; k < 4; ++k)
      corner[k] = {xz[k][0], -(a * xz[k][0] + c * xz[k][1] + d) / b, xz[k][1]};
    return true;
  }
  return false;
}

}  // namespace

Cut_Status Solid::cut_by_plane(const Plane& plane, double epsilon) {
  if (face_count == 0) return Cut_Status::not_applied;
  const BoundingBox bounds = current_box();
  Vector3d corner[4];
  if (!cap_corners(plane, bounds, corner)) return Cut_Status::not_applied;
  // One quad needs no tessellator: two triangles with the quad's winding, on any thread.
  Solid cap;
  cap.add_quad(corner[0], corner[1], corner[2], corner[3]);
  const bool input_closed = is_closed(*this);
  const uint8_t was_oriented = oriented;
  Solid kept, cap_parts;
  kept.split_copy(*this, cap, epsilon);
  cap_parts.split_copy(cap, *this, epsilon);
  keep_faces_if(
      kept, [&](const Face& f) { return plane.signed_distance(beside(f, -1, epsilon)) > -1e-6; });
  {
    const Vector3d ray(plane.normal);
    const Inside_Tester inside(*this, size_t(cap_parts.face_count) * 2);
    keep_faces_if(cap_parts, [&](const Face& f) {
      return inside.contains_point(beside(f, 1, epsilon), ray) &&
             inside.contains_point(beside(f, -1, epsilon), ray);
    });
  }
  take_faces(kept);
  if (cap_parts.faces && Vector3d(cap_parts.faces->normal).dot(Vector3d(plane.normal)) > 0)
    cap_parts.flip();  // the cap faces away from the kept part
  append_faces(cap_parts);
  edge_points.clear();
  edges_merged = 0;
  shared_vertices = 0;
  volume_factor = 1.0;
  reset_box();
  oriented = was_oriented;
  return cut_outcome(input_closed, *this);
}

}  // namespace OpenGL
