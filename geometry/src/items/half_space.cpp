// Half-space solids: the plane and material side of a half-space, the box of a boxed
// half-space, and the prism of a polygonal bounded half-space.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ifc/geometry_run_context.h"
#include "geometry/curves.h"
#include "geometry/half_spaces.h"
#include "geometry/placements.h"
#include "geometry/points.h"
#include "geometry/solids.h"
#include "mesh/tessellator.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/step_access.h"
#include "items/half_space_boundary.h"
#include "items/plane_position.h"

namespace {

OpenGL::Plane reversed(OpenGL::Plane p) {
  p.normal = -p.normal;
  p.distance = -p.distance;
  return p;
}

// The boundary's points, closed: the first point repeated at the end when the last differs.
std::vector<Vector3d> closed_boundary_points(Ifc_Node* boundary) {
  std::vector<Vector3d> points = boundary_points(boundary);
  if (points.size() > 2 && (points.back() - points.front()).squared_length() >= 1e-12)
    points.push_back(points.front());
  return points;
}

void translate_z(OpenGL::Solid& mesh, double dz) {
  OpenGL::Matrix m;
  m.translate(0, 0, dz);
  mesh.transform(m);
}

}  // namespace

// ---- plain half-space

Ifc_Half_Space_Solid::Ifc_Half_Space_Solid(const Step_Entity* record)
    : Ifc_Geometric_Representation_Item(record) {
  base_surface_ = ifc_attribute_object(record, 0);
  agreement_flag_ = ifc_read_bool(record, 1);
  set_item_kind(geometry_solid_item_kind);
}

bool Ifc_Half_Space_Solid::base_plane(OpenGL::Plane& out) const {
  return plane_of_surface(base_surface_, out);
}

bool Ifc_Half_Space_Solid::kept_side_plane(OpenGL::Plane& out) const {
  if (!base_plane(out)) return false;
  // AgreementFlag true: the normal points away from the material already.
  if (!agreement_flag_) out = reversed(out);
  return true;
}

void Ifc_Half_Space_Solid::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (base_surface_) base_surface_->move_to_model(target, source);
  Ifc_Geometric_Representation_Item::move_references(target, source);
}

// ---- boxed half-space

Ifc_Boxed_Half_Space::Ifc_Boxed_Half_Space(const Step_Entity* record)
    : Ifc_Half_Space_Solid(record) {
  enclosure_ = ifc_attribute_object(record, 2);
  // Corner (0), XDim, YDim, ZDim (1 to 3) of the IfcBoundingBox.
  const Step_Entity* box = step_param_entity(record, 2);
  corner_ = ifc_point_coordinates(ifc_attribute_object(box, 0));
  size_ = {step_param_real(box, 1), step_param_real(box, 2), step_param_real(box, 3)};
}

void Ifc_Boxed_Half_Space::generate(const Mesh_Gate::Edit& edit) {
  OpenGL::Solid& m = mesh(edit);
  if (m.face_count != 0 || !enclosure_) return;
  const double x0 = corner_.x, y0 = corner_.y, z0 = corner_.z;
  const double x1 = x0 + size_.x, y1 = y0 + size_.y, z1 = z0 + size_.z;
  m.add_quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});  // top
  m.add_quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0});  // bottom
  m.add_quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});  // front
  m.add_quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0});  // back
  m.add_quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});  // right
  m.add_quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});  // left
  const Ifc_Axis2_Placement3D* position = plane_position(base_surface());
  if (!position) return;
  OpenGL::Matrix placement;
  if (agreement_flag())
    position->apply_reversed_matrix(placement);
  else
    position->apply_matrix(placement);
  m.transform(placement);
}

void Ifc_Boxed_Half_Space::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (enclosure_) enclosure_->move_to_model(target, source);
  Ifc_Half_Space_Solid::move_references(target, source);
}

// ---- polygonal bounded half-space

Ifc_Polygonal_Bounded_Half_Space::Ifc_Polygonal_Bounded_Half_Space(const Step_Entity* record)
    : Ifc_Half_Space_Solid(record) {
  position_ = ifc_attribute_object(record, 2);
  boundary_ = ifc_attribute_object(record, 3);
}

void Ifc_Polygonal_Bounded_Half_Space::prepare_shared_parts() {
  if (Ifc_Curve* curve = boundary_curve(boundary_)) curve->keep_points();
}

void Ifc_Polygonal_Bounded_Half_Space::build_prism(double depth, OpenGL::Solid& m) const {
  m.clear();
  if (!boundary_) return;
  const std::vector<Vector3d> points = closed_boundary_points(boundary_);
  if (points.size() < 3 || !(depth > 0) || !std::isfinite(depth)) return;
  // Cap fed forward, lifted to z = depth; then the cap fed backward stays at z = 0.
  m.begin_polygon();
  for (const Vector3d& p : points) OpenGL::tess_vertex(&p);
  OpenGL::end_polygon();
  translate_z(m, depth);
  m.begin_polygon();
  for (auto p = points.rbegin(); p != points.rend(); ++p) OpenGL::tess_vertex(&*p);
  OpenGL::end_polygon();
  const Vector3d up(0, 0, depth);
  for (size_t i = 0; i + 1 < points.size(); ++i)
    m.add_quad(points[i], points[i + 1], points[i + 1] + up, points[i] + up);
  translate_z(m, -depth / 2);
  m.transform(position_matrix());
  OpenGL::Plane plane;
  if (!base_plane(plane)) return;
  // Keep the material side: the base normal points away from it when AgreementFlag is true.
  if (agreement_flag()) plane = reversed(plane);
  const double epsilon = current_geometry_run().epsilon;
  m.fix_orientation(epsilon);
  m.cut_by_plane(plane, epsilon);
}

double Ifc_Polygonal_Bounded_Half_Space::depth_reaching(const Vector3d& min,
                                                        const Vector3d& max) const {
  const double diagonal = (max - min).length();
  const OpenGL::Matrix placement = position_matrix();
  const Vector3d origin(placement[12], placement[13], placement[14]);
  Vector3d axis(placement[8], placement[9], placement[10]);
  axis.normalize();
  // Farthest box corner from the boundary's plane (z = 0 of its Position).
  double farthest = 0;
  for (int k = 0; k < 8; ++k) {
    const Vector3d corner(k & 1 ? max.x : min.x, k & 2 ? max.y : min.y, k & 4 ? max.z : min.z);
    farthest = std::max(farthest, std::fabs((corner - origin).dot(axis)));
  }
  // Twice the diagonal, or more when the box lies farther from the boundary's plane than that.
  return 2 * std::max(diagonal, farthest + 0.01 * diagonal);
}

OpenGL::Matrix Ifc_Polygonal_Bounded_Half_Space::position_matrix() const {
  OpenGL::Matrix m;
  if (auto* placement = dynamic_cast<const Ifc_Placement*>(position_)) placement->apply_matrix(m);
  return m;
}

void Ifc_Polygonal_Bounded_Half_Space::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (position_) position_->move_to_model(target, source);
  if (boundary_) boundary_->move_to_model(target, source);
  Ifc_Half_Space_Solid::move_references(target, source);
}
