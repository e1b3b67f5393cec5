// Area, volume with its closedness test, and the six directional extents of a mesh.
#include <algorithm>
#include <cmath>

#include "mesh/solid.h"
#include "mesh_volume_sums.h"

namespace OpenGL {

BoundingBox Solid::current_box() const {
  // A box computed below is not stored, so while box is empty each call walks the faces again.
  if (!box.is_empty()) return box;
  BoundingBox b;
  for (const Face* f = faces; f; f = f->next) {
    b.add(f->v0);
    b.add(f->v1);
    b.add(f->v2);
  }
  return b;
}

namespace mesh_detail {

namespace {

double coord(const Vector3d& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float coord(const Vector3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Sums of one axis against the two reference levels, as in step 3 of the volume.
struct Axis_Sums {
  double s1 = 0, s2 = 0;
};

// Adds signed prisms between each face's projection along the axis and a reference level. In a
// closed mesh the signed projected areas cancel, so both levels give the same volume. A unit cube
// from z = 0 to 1 has levels -1 and -2: s1 = 2 - 1 = 1 and s2 = 3 - 2 = 1. Without its bottom the
// sums are 2 and 3.
Axis_Sums axis_sums(const Solid& mesh, const BoundingBox& box, int axis,
                    const std::vector<uint8_t>* flipped) {
  const double lo = coord(box.min, axis), hi = coord(box.max, axis);
  const double r1 = lo - 1, r2 = lo - 1 - (hi - lo);
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  Axis_Sums sums;
  size_t index = 0;
  for (const Face* f = mesh.faces; f; f = f->next, ++index) {
    double nk = coord(f->normal, axis);
    // Nearly edge-on faces project to almost no area, and the sign of their normal component is
    // unreliable. The loop header still advances index, keeping flipped aligned with the face
    // list.
    if (std::fabs(nk) < 0.001) continue;
    if (flipped && (*flipped)[index]) nk = -nk;
    const double du1 = coord(f->v1, u) - coord(f->v0, u), dv1 = coord(f->v1, v) - coord(f->v0, v);
    const double du2 = coord(f->v2, u) - coord(f->v0, u), dv2 = coord(f->v2, v) - coord(f->v0, v);
    const double projected = 0.5 * std::fabs(du1 * dv2 - dv1 * du2);
    // The mean corner height gives the exact prism volume under a flat triangle.
    const double h = (coord(f->v0, axis) + coord(f->v1, axis) + coord(f->v2, axis)) / 3.0;
    const double sign = nk > 0 ? 1.0 : -1.0;
    sums.s1 += sign * projected * (h - r1);
    sums.s2 += sign * projected * (h - r2);
  }
  return sums;
}

}  // namespace

Volume_Sums projected_volume(const Solid& mesh, const BoundingBox& box,
                             const std::vector<uint8_t>* flipped) {
  Volume_Sums result;
  double axis_volume[3] = {0, 0, 0};
  for (int axis : {2, 1, 0}) {
    Axis_Sums s = axis_sums(mesh, box, axis, flipped);
    // Clamping turns the negative sums of an inside-out mesh into 0, which the next test reports
    // as not closed.
    const double a = std::max(s.s1, 0.0), b = std::max(s.s2, 0.0);
    const double big = std::max(a, b), small = std::min(a, b);
    // The two levels must agree within 1%. The negated form also rejects NaN, and a rejected axis
    // keeps volume 0.
    if (big == 0 || !((big - small) / big < 0.01))
      result.not_closed = true;
    else
      axis_volume[axis] = small;
  }
  const double v_max = std::max({axis_volume[0], axis_volume[1], axis_volume[2]});
  const double v_min = std::min({axis_volume[0], axis_volume[1], axis_volume[2]});
  // The axes must agree as well: 100 against 98 passes at 0.02, 100 against 96 fails at 0.04. The
  // largest value is returned even when the mesh is not closed.
  if (v_max != 0 && (v_max - v_min) / v_max >= 0.03) result.not_closed = true;
  result.volume = v_max;
  return result;
}

bool is_closed(const Solid& mesh) {
  // An empty operand thus makes inputs_closed false, and cut_outcome then reports done.
  if (mesh.face_count == 0) return false;
  return !projected_volume(mesh, mesh.current_box(), nullptr).not_closed;
}

}  // namespace mesh_detail

namespace {

double face_area(const Face& f) { return 0.5 * (f.v1 - f.v0).cross(f.v2 - f.v0).length(); }

}  // namespace

double Solid::area() const {
  double sum = 0;
  for (const Face* f = faces; f; f = f->next) sum += face_area(*f);
  return sum;
}

double Solid::volume(bool& not_closed, double epsilon) const {
  // not_closed is only ever set to true, here not even that, so the caller has to initialise it.
  if (face_count == 0) return 0;
  const BoundingBox bounds = current_box();
  mesh_detail::Volume_Sums sums = mesh_detail::projected_volume(*this, bounds, nullptr);
  if (!oriented && mesh_detail::needs_repair(sums)) {
    // Measure as if repaired, leaving the faces as they are.
    const std::vector<uint8_t> inward = mesh_detail::inward_faces(*this, epsilon);
    // The flags follow the order of the face list, one per face, as axis_sums reads them by
    // position.
    sums = mesh_detail::projected_volume(*this, bounds, &inward);
  }
  if (sums.not_closed) not_closed = true;
  return sums.volume * volume_factor;
}

void Solid::extents(double out[6]) const {
  for (int k = 0; k < 6; ++k) out[k] = 0;
  if (face_count == 0) return;
  const BoundingBox bounds = current_box();
  const double s = std::sqrt(2.0) / 2.0;
  const Vector3d directions[6] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},
                                  {-s, s, 0}, {0, -s, s}, {s, 0, -s}};
  // Each origin lies on the side of the box from which its direction points inward, so distances
  // inside the box are not negative. For (-s, s, 0) that is the edge at max x, min y.
  const Vector3d origins[6] = {{bounds.min.x, 0, 0},
                               {0, bounds.min.y, 0},
                               {0, 0, bounds.min.z},
                               {bounds.max.x, bounds.min.y, 0},
                               {0, bounds.max.y, bounds.min.z},
                               {bounds.min.x, 0, bounds.max.z}};
  for (const Face* f = faces; f; f = f->next) {
    const double a = face_area(*f);
    const Vector3d n(f->normal);
    for (int k = 0; k < 6; ++k) {
      const Vector3d& d = directions[k];
      const double mean =
          (std::fabs(d.dot(f->v0 - origins[k])) + std::fabs(d.dot(f->v1 - origins[k])) +
           std::fabs(d.dot(f->v2 - origins[k]))) /
          3.0;
      // No sign is applied, so opposite faces add up instead of cancelling. For a unit cube at the
      // origin along x, the face at x = 0 adds 0, the one at x = 1 adds 1 and the side faces add
      // 0.
      out[k] += a * std::fabs(d.dot(n)) * mean;
    }
  }
}

}  // namespace OpenGL
