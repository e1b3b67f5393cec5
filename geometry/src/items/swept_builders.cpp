// Extrusion and revolution meshes from profile loops.
#include "swept_builders.h"

#include <algorithm>
#include <cmath>

#include "mesh/solid.h"
#include "mesh/tessellator.h"

namespace {

// Turns this close to 360 degrees count as full turns (no caps).
constexpr double full_turn_tolerance_degrees = 1e-9;
// A malformed angle cannot ask for more rings than this.
constexpr double max_revolution_steps = 1e6;

void add_cap(OpenGL::Solid& mesh, const Profile_Loops& loops, bool outer_forward) {
  mesh.begin_polygon();
  feed_contour(mesh, loops.outer, outer_forward);
  for (const auto& hole : loops.inner) {
    OpenGL::next_contour();
    feed_contour(mesh, *hole, !outer_forward);
  }
  OpenGL::end_polygon();
}

void add_segment(OpenGL::Solid& mesh, const Vector3d& a, const Vector3d& b) {
  mesh.edge_points.push_back(a);
  mesh.edge_points.push_back(b);
}

// Side quads of one extruded loop; outward for the outer loop, into the hole for inner loops.
void add_sides(OpenGL::Solid& mesh, const Dptr_vct<Vector3d>& loop, const Vector3d& d,
               bool facing_forward) {
  for (uint32_t i = 0; i + 1 < loop.count(); ++i) {
    const Vector3d& p0 = loop[i];
    const Vector3d& p1 = loop[i + 1];
    if (facing_forward)
      mesh.add_quad(p0, p1, p1 + d, p0 + d);
    else
      mesh.add_quad(p0, p0 + d, p1 + d, p1);
  }
}

OpenGL::Matrix rotation_about(const Vector3d& origin, const Vector3d& direction, double degrees) {
  OpenGL::Matrix r;
  r.translate(origin.x, origin.y, origin.z);
  r.rotate(degrees, direction.x, direction.y, direction.z);
  r.translate(-origin.x, -origin.y, -origin.z);
  return r;
}

// The rings of one loop from angle 0 to n steps, joined by quads; the ring outlines between the
// two ends and the seams between rings are feature edges.
void add_rings(OpenGL::Solid& mesh, const Dptr_vct<Vector3d>& loop, const Vector3d& origin,
               const Vector3d& direction, int n, double step, bool outer) {
  const uint32_t m = loop.count();
  std::vector<Vector3d> previous, ring(m);
  for (int k = 0; k <= n; ++k) {
    const OpenGL::Matrix r = rotation_about(origin, direction, k * step);
    for (uint32_t i = 0; i < m; ++i) ring[i] = r.transform_point(loop[i]);
    if (k != 0 && k != n)
      for (uint32_t i = 0; i + 1 < m; ++i) add_segment(mesh, ring[i], ring[i + 1]);
    if (!previous.empty())
      for (uint32_t i = 0; i + 1 < m; ++i) {
        if (outer)
          mesh.add_quad(previous[i], previous[i + 1], ring[i + 1], ring[i]);
        else
          mesh.add_quad(previous[i], ring[i], ring[i + 1], previous[i + 1]);
        add_segment(mesh, previous[i], ring[i]);
      }
    previous = ring;
  }
}

}  // namespace

Dptr_vct<Vector3d>& Profile_Loops::add_inner() {
  inner.push_back(std::make_unique<Dptr_vct<Vector3d>>(16));
  return *inner.back();
}

void Profile_Loops::transform(const OpenGL::Matrix& m) {
  for (Vector3d& p : outer) p = m.transform_point(p);
  for (auto& loop : inner)
    for (Vector3d& p : *loop) p = m.transform_point(p);
}

void feed_contour(OpenGL::Solid& mesh, const Dptr_vct<Vector3d>& loop, bool forward) {
  const uint32_t m = loop.count();
  if (m == 0) return;
  for (uint32_t i = 0; i < m; ++i) OpenGL::tess_vertex(loop.at(forward ? i : m - 1 - i));
  for (uint32_t i = 0; i + 1 < m; ++i) add_segment(mesh, loop[i], loop[i + 1]);
}

double mesh_signed_volume6(const OpenGL::Solid& mesh) {
  double sum = 0;
  for (const OpenGL::Face* f = mesh.faces; f; f = f->next) sum += f->v0.dot(f->v1.cross(f->v2));
  return sum;
}

void build_extrusion(OpenGL::Solid& mesh, const Profile_Loops& loops, const Vector3d& d) {
  const bool up = d.z > 0;
  // The first cap is made in the profile plane and moved to the far end with its outline.
  add_cap(mesh, loops, up);
  OpenGL::Matrix shift;
  shift.translate(d.x, d.y, d.z);
  mesh.transform(shift);
  add_cap(mesh, loops, !up);
  add_sides(mesh, loops.outer, d, up);
  for (const auto& hole : loops.inner) add_sides(mesh, *hole, d, !up);
  for (uint32_t i = 0; i + 1 < loops.outer.count(); ++i)
    add_segment(mesh, loops.outer[i], loops.outer[i] + d);
  for (const auto& hole : loops.inner)
    for (uint32_t i = 0; i + 1 < hole->count(); ++i) add_segment(mesh, (*hole)[i], (*hole)[i] + d);
}

int revolution_step_count(double angle_degrees, int step_degrees) {
  const double step = step_degrees > 0 ? double(step_degrees) : 1.0;
  const double ratio = std::fabs(angle_degrees / step);
  if (!std::isfinite(ratio)) return 1;
  if (ratio >= max_revolution_steps) return int(max_revolution_steps);
  int n = int(ratio);
  if (double(n) != ratio) ++n;
  return std::max(n, 1);
}

void build_revolution(OpenGL::Solid& mesh, Profile_Loops& loops, const Vector3d& origin,
                      const Vector3d& direction, double angle_degrees, int step_degrees) {
  // More than a full turn only wraps the solid onto itself (and a malformed angle would ask for
  // millions of rings).
  angle_degrees = std::clamp(angle_degrees, -360.0, 360.0);
  const int n = revolution_step_count(angle_degrees, step_degrees);
  const double step = angle_degrees / n;
  add_rings(mesh, loops.outer, origin, direction, n, step, true);
  for (const auto& hole : loops.inner) add_rings(mesh, *hole, origin, direction, n, step, false);
  // A full turn closes on itself: caps would lie on each other, facing apart.
  if (std::fabs(std::fabs(angle_degrees) - 360.0) > full_turn_tolerance_degrees) {
    add_cap(mesh, loops, false);
    loops.transform(rotation_about(origin, direction, angle_degrees));
    add_cap(mesh, loops, true);
  }
  // Which way the rings face depends on the angle's sign and the profile's side of the axis;
  // the enclosed volume settles it.
  if (mesh_signed_volume6(mesh) < 0) mesh.flip();
}
