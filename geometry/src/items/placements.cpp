#include "geometry/placements.h"

#include <cmath>
#include <vector>

#include "ifc/step_access.h"
#include "attribute_reads.h"

namespace {
// Unit vectors this close to (anti)parallel count as parallel.
constexpr double parallel_dot = 0.9999995;

// An X direction that is not parallel to z: the reference itself when it is not; else the X
// axis, or the Y axis when z runs along X. Otherwise both X and Y would collapse to zero and the
// product with them.
Vector3d usable_reference(const Vector3d& z, const Vector3d& ref) {
  double zl = z.length(), rl = ref.length();
  if (zl == 0 || rl == 0) return ref;
  if (std::fabs(z.dot(ref) / (zl * rl)) < parallel_dot) return ref;
  Vector3d x_axis(1, 0, 0);
  if (std::fabs(z.x / zl) < parallel_dot) return x_axis;
  return Vector3d(0, 1, 0);
}
}  // namespace

Vector3d ifc_direction_or(const Ifc_Direction* direction, const Vector3d& fallback) {
  if (direction == nullptr || direction->is_zero()) return fallback;
  return direction->ratios();
}

// ---- Ifc_Placement

Ifc_Placement::Ifc_Placement(const Step_Entity* record)
    : Ifc_Representation_Item(record), location_(geometry_read_object<Ifc_Cartesian_Point>(record, 0)) {}

void Ifc_Placement::apply_matrix(OpenGL::Matrix& m) const {
  if (location_ == nullptr) return;
  Vector3d p = location_->coordinates();
  m.translate(p.x, p.y, p.z);
}

void Ifc_Placement::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (location_) location_->move_to_model(target, source);
  Ifc_Representation_Item::move_references(target, source);
}

// ---- Ifc_Axis1_Placement

Ifc_Axis1_Placement::Ifc_Axis1_Placement(const Step_Entity* record)
    : Ifc_Placement(record), axis_(geometry_read_object<Ifc_Direction>(record, 1)) {}

void Ifc_Axis1_Placement::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (axis_) axis_->move_to_model(target, source);
  Ifc_Placement::move_references(target, source);
}

// ---- Ifc_Axis2_Placement2D

Ifc_Axis2_Placement2D::Ifc_Axis2_Placement2D(const Step_Entity* record)
    : Ifc_Axis2_Placement(record), ref_direction_(geometry_read_object<Ifc_Direction>(record, 1)) {}

void Ifc_Axis2_Placement2D::apply_matrix(OpenGL::Matrix& m) const {
  Vector3d d = ifc_direction_or(ref_direction_, Vector3d(1, 0, 0));
  // A direction without horizontal part would zero both axes.
  if (d.x == 0 && d.y == 0) d = Vector3d(1, 0, 0);
  Ifc_Placement::apply_matrix(m);
  m.rotate_z_to(d);
}

void Ifc_Axis2_Placement2D::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (ref_direction_) ref_direction_->move_to_model(target, source);
  Ifc_Placement::move_references(target, source);
}

// ---- Ifc_Axis2_Placement3D

Ifc_Axis2_Placement3D::Ifc_Axis2_Placement3D(const Step_Entity* record)
    : Ifc_Axis2_Placement(record),
      axis_(geometry_read_object<Ifc_Direction>(record, 1)),
      ref_direction_(geometry_read_object<Ifc_Direction>(record, 2)) {}

Vector3d Ifc_Axis2_Placement3D::axis_or_default() const {
  return ifc_direction_or(axis_, Vector3d(0, 0, 1));
}

void Ifc_Axis2_Placement3D::apply_with_axis(OpenGL::Matrix& m, const Vector3d& z) const {
  Vector3d x = usable_reference(z, ifc_direction_or(ref_direction_, Vector3d(1, 0, 0)));
  Ifc_Placement::apply_matrix(m);
  m.multiply_axis_basis(z, x);
}

void Ifc_Axis2_Placement3D::apply_matrix(OpenGL::Matrix& m) const {
  apply_with_axis(m, axis_or_default());
}

void Ifc_Axis2_Placement3D::apply_reversed_matrix(OpenGL::Matrix& m) const {
  apply_with_axis(m, -axis_or_default());
}

void Ifc_Axis2_Placement3D::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (axis_) axis_->move_to_model(target, source);
  if (ref_direction_) ref_direction_->move_to_model(target, source);
  Ifc_Placement::move_references(target, source);
}

// ---- Ifc_Local_Placement

Ifc_Local_Placement::Ifc_Local_Placement(const Step_Entity* record)
    : Ifc_Object_Placement(record),
      placement_rel_to_(geometry_read_object<Ifc_Object_Placement>(record, 0)),
      relative_placement_(geometry_read_object<Ifc_Placement>(record, 1)) {
  set_unevaluable_parent(unevaluable_placement_type(step_param_entity(record, 0), placement_rel_to_));
}

void Ifc_Local_Placement::apply_relative(OpenGL::Matrix& m) const {
  if (relative_placement_) relative_placement_->apply_matrix(m);
}

void Ifc_Local_Placement::apply_parents(OpenGL::Matrix& m) const {
  // Walk up without recursion; a chain that loops back stops the walk and adds nothing.
  std::vector<const Ifc_Object_Placement*> chain;
  for (const Ifc_Object_Placement* p = placement_rel_to_; p != nullptr; p = p->parent_placement()) {
    if (p == this) return;
    for (const Ifc_Object_Placement* seen : chain)
      if (seen == p) return;
    chain.push_back(p);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->apply_relative(m);
}

void Ifc_Local_Placement::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (placement_rel_to_) placement_rel_to_->move_to_model(target, source);
  if (relative_placement_) relative_placement_->move_to_model(target, source);
  Ifc_Object_Placement::move_references(target, source);
}
