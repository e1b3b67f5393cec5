// Surface-curve swept solids on a plane: the profile swept along the whole directrix with its x
// axis on the plane's normal, mitred at the bends, capped at the ends of an open directrix.
#include <cmath>
#include <vector>

#include "../attribute_reads.h"
#include "geometry/curves.h"
#include "geometry/profile_def.h"
#include "geometry/solids.h"
#include "geometry/surfaces.h"
#include "mesh/solid.h"
#include "mesh/tessellator.h"
#include "profile_loops.h"
#include "swept_builders.h"

namespace {

// Consecutive directrix points closer than this (squared) are one point.
constexpr double sweep_same_point_squared = 1e-12;
// A bend sharper than this (the cosine of half the turn) folds the section onto itself: the
// directrix turns back there, and the point is left out.
constexpr double fold_cosine = 0.001;

Vector3d unit_of(Vector3d v) {
  v.normalize();
  return v;
}

// Cosine of half the turn at b on the way a -> b -> c.
double half_turn_cosine(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
  return unit_of(unit_of(b - a) + unit_of(c - b)).dot(unit_of(c - b));
}

// The points with consecutive duplicates and turn-backs left out.
std::vector<Vector3d> usable_points(const std::vector<Vector3d>& points) {
  std::vector<Vector3d> out;
  for (const Vector3d& p : points) {
    if (!out.empty() && (p - out.back()).squared_length() < sweep_same_point_squared) continue;
    while (out.size() >= 2 && half_turn_cosine(out[out.size() - 2], out.back(), p) <= fold_cosine)
      out.pop_back();
    if (!out.empty() && (p - out.back()).squared_length() < sweep_same_point_squared) continue;
    out.push_back(p);
  }
  return out;
}

// One loop of the profile at every directrix point: a profile point (x, y) lies at
// P + x n + y s, where s is the in-plane side direction stretched for the mitre.
using Section_Rings = std::vector<std::vector<Vector3d>>;

Section_Rings loop_rings(const Dptr_vct<Vector3d>& loop, const std::vector<Vector3d>& points,
                 const std::vector<Vector3d>& sides, const Vector3d& n, bool closed) {
  Section_Rings rings(points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    if (closed && k + 1 == points.size()) {
      rings[k] = rings[0];  // the same vertices, so the tube closes exactly
      continue;
    }
    rings[k].reserve(loop.count());
    for (const Vector3d& q : loop) rings[k].push_back(points[k] + n * q.x + sides[k] * q.y);
  }
  return rings;
}

// Quads between consecutive rings: outward for the outer loop, into the hole for holes.
void join_rings(OpenGL::Solid& mesh, const Section_Rings& rings, bool outer) {
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    const std::vector<Vector3d>& a = rings[k];
    const std::vector<Vector3d>& b = rings[k + 1];
    for (size_t i = 0; i + 1 < a.size(); ++i) {
      if (outer)
        mesh.add_quad(a[i], a[i + 1], b[i + 1], b[i]);
      else
        mesh.add_quad(a[i], b[i], b[i + 1], a[i + 1]);
    }
  }
}

void add_cap(OpenGL::Solid& mesh, const std::vector<Section_Rings>& loops, size_t k, bool forward) {
  mesh.begin_polygon();
  for (size_t l = 0; l < loops.size(); ++l) {
    if (l != 0) OpenGL::next_contour();
    const std::vector<Vector3d>& r = loops[l][k];
    const bool ahead = l == 0 ? forward : !forward;
    for (size_t i = 0; i < r.size(); ++i) OpenGL::tess_vertex(&r[ahead ? i : r.size() - 1 - i]);
  }
  OpenGL::end_polygon();
}

}  // namespace

void build_surface_sweep(OpenGL::Solid& mesh, const Profile_Loops& loops,
                         const std::vector<Vector3d>& directrix, const Vector3d& normal) {
  const Vector3d n = unit_of(normal);
  const std::vector<Vector3d> p = usable_points(directrix);
  if (p.size() < 2) return;
  const bool closed = p.size() > 2 && (p.front() - p.back()).squared_length() < sweep_same_point_squared;
  const size_t count = p.size();
  // The side direction of the section at each point: the bisector of the two segments met
  // there, turned a quarter about n, stretched so that the section keeps its width across
  // either segment.
  std::vector<Vector3d> sides(count);
  for (size_t k = 0; k < count; ++k) {
    const Vector3d in = k > 0    ? unit_of(p[k] - p[k - 1])
                        : closed ? unit_of(p[count - 1] - p[count - 2])
                                 : unit_of(p[1] - p[0]);
    const Vector3d out = k + 1 < count ? unit_of(p[k + 1] - p[k]) : closed ? unit_of(p[1] - p[0]) : in;
    const Vector3d tangent = unit_of(in + out);
    const double c = tangent.dot(out);
    sides[k] = c > fold_cosine ? tangent.cross(n) * (1.0 / c) : out.cross(n);
  }
  std::vector<Section_Rings> rings;
  rings.push_back(loop_rings(loops.outer, p, sides, n, closed));
  for (const auto& hole : loops.inner) rings.push_back(loop_rings(*hole, p, sides, n, closed));
  join_rings(mesh, rings[0], true);
  for (size_t l = 1; l < rings.size(); ++l) join_rings(mesh, rings[l], false);
  if (!closed) {
    add_cap(mesh, rings, 0, false);
    add_cap(mesh, rings, count - 1, true);
  }
}

Ifc_Surface_Curve_Swept_Area_Solid::Ifc_Surface_Curve_Swept_Area_Solid(const Step_Entity* record)
    : Ifc_Swept_Area_Solid(record),
      directrix_(geometry_read_object<Ifc_Curve>(record, 2)),
      start_param_(sweep_read_curve_measure(record, 3)),
      end_param_(sweep_read_curve_measure(record, 4)),
      reference_surface_(ifc_attribute_object(record, 5)) {}

void Ifc_Surface_Curve_Swept_Area_Solid::prepare_shared_parts() {
  Ifc_Swept_Area_Solid::prepare_shared_parts();
  if (directrix_) directrix_->keep_points();
}

void Ifc_Surface_Curve_Swept_Area_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (directrix_) directrix_->move_to_model(target, source);
  if (reference_surface_) reference_surface_->move_to_model(target, source);
  Ifc_Swept_Area_Solid::move_references(target, source);
}

Undrawn_Geometry Ifc_Surface_Curve_Swept_Area_Solid::undrawn_geometry() const {
  if (!dynamic_cast<const Ifc_Plane*>(reference_surface_)) return Undrawn_Geometry::kind_not_drawn;
  if (!swept_area() || !directrix_ || directrix_unusable_) return Undrawn_Geometry::values_unusable;
  return Undrawn_Geometry::none;
}

void Ifc_Surface_Curve_Swept_Area_Solid::generate(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  auto* plane = dynamic_cast<Ifc_Plane*>(reference_surface_);
  if (m.face_count != 0 || !plane || !swept_area() || !directrix_) return;
  Profile_Loops loops;
  if (!read_profile_loops(*swept_area(), loops)) return;
  OpenGL::Matrix surface;
  if (plane->position()) plane->position()->apply_matrix(surface);
  const Vector3d origin = surface.transform_point(Vector3d(0, 0, 0));
  const Vector3d normal = unit_of(surface.transform_vector(Vector3d(0, 0, 1)));
  // The directrix lies on the plane; points off it (a 2D curve on a plane away from z = 0) are
  // put on it along its normal.
  std::vector<Vector3d> points = directrix_->points();
  for (Vector3d& q : points) q = q - normal * (q - origin).dot(normal);
  build_surface_sweep(m, loops, points, normal);
  directrix_unusable_ = m.face_count == 0;
  if (m.face_count == 0) return;
  OpenGL::Matrix placement;
  if (position()) position()->apply_matrix(placement);
  m.transform(placement);
  // Outward also under a mirroring placement; feature edges are found later from the faces.
  if (mesh_signed_volume6(m) < 0) m.flip();
  m.oriented = 1;
}
