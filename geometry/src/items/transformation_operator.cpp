// Cartesian transformation operators: LocalOrigin + B x S x p, with the basis B derived as IFC
// derives it (normalised, orthogonal, defaults for missing axes).
#include <cmath>

#include "../attribute_reads.h"
#include "geometry/mapped_items.h"

namespace {

// Squared length below which an axis counts as zero, and the squared sine below which two unit
// axes count as parallel.
constexpr double zero_axis_squared = 1e-24;
constexpr double parallel_sine_squared = 1e-12;

// DirectionRatios of a direction record: x, y and (only for three ratios) z.
bool read_direction(const Step_Entity* direction, Vector3d& out) {
  if (!direction) return false;
  const uint32_t n = step_param_list_size(direction, 0);
  if (n == 0) return false;
  out = Vector3d(step_param_list_real(direction, 0, 0),
                 n > 1 ? step_param_list_real(direction, 0, 1) : 0.0,
                 n == 3 ? step_param_list_real(direction, 0, 2) : 0.0);
  return true;
}

// A usable axis: present and not zero, normalised.
bool unit_axis(const Vector3d* axis, Vector3d& out) {
  if (!axis || axis->squared_length() < zero_axis_squared) return false;
  out = *axis / axis->length();
  return true;
}

bool parallel(const Vector3d& a, const Vector3d& b) {
  return a.cross(b).squared_length() < parallel_sine_squared;
}

// The part of v perpendicular to the unit vector n, normalised; false when nothing is left.
bool perpendicular_part(const Vector3d& v, const Vector3d& n, Vector3d& out) {
  Vector3d p = v - n * v.dot(n);
  if (p.squared_length() < parallel_sine_squared) return false;
  out = p / p.length();
  return true;
}

// Scale factors: absent or 0 gives the fallback.
double read_scale(const Step_Entity* record, uint32_t i, double fallback) {
  const double s = ifc_read_real(record, i);
  return s == 0.0 ? fallback : s;
}

}  // namespace

void operator_base_axes_2d(const Vector3d* axis1, const Vector3d* axis2, Vector3d& x, Vector3d& y) {
  // Only the x-y part of 2D axes counts.
  Vector3d a1_flat, a2_flat, a1, a2;
  if (axis1) a1_flat = Vector3d(axis1->x, axis1->y, 0);
  if (axis2) a2_flat = Vector3d(axis2->x, axis2->y, 0);
  const bool has1 = unit_axis(axis1 ? &a1_flat : nullptr, a1);
  const bool has2 = unit_axis(axis2 ? &a2_flat : nullptr, a2);
  if (has1) {
    x = a1;
    y = Vector3d(-a1.y, a1.x, 0);  // the orthogonal complement
    if (has2 && a2.dot(y) < 0) y = -y;
  } else if (has2) {
    y = a2;
    x = Vector3d(a2.y, -a2.x, 0);
  } else {
    x = Vector3d(1, 0, 0);
    y = Vector3d(0, 1, 0);
  }
}

void operator_base_axes_3d(const Vector3d* axis1, const Vector3d* axis2, const Vector3d* axis3,
                           Vector3d& x, Vector3d& y, Vector3d& z) {
  if (!unit_axis(axis3, z)) z = Vector3d(0, 0, 1);
  // X: Axis1 made perpendicular to Z; without a usable Axis1, (1, 0, 0) unless Z lies along it.
  Vector3d a1;
  const bool has1 = unit_axis(axis1, a1) && !parallel(a1, z);
  if (!has1) a1 = parallel(Vector3d(1, 0, 0), z) ? Vector3d(0, 1, 0) : Vector3d(1, 0, 0);
  perpendicular_part(a1, z, x);
  // Y: Axis2 (default (0, 1, 0)) made perpendicular to Z and X; Z x X when nothing is left.
  Vector3d a2(0, 1, 0);
  if (axis2 && axis2->squared_length() >= zero_axis_squared) a2 = *axis2;
  Vector3d temp = a2 - z * a2.dot(z);
  Vector3d rest = temp - x * temp.dot(x);
  if (rest.squared_length() < parallel_sine_squared)
    y = z.cross(x);
  else
    y = rest / rest.length();
}

// ---- Operators

Ifc_Cartesian_Transformation_Operator::Ifc_Cartesian_Transformation_Operator(
    const Step_Entity* record)
    : Ifc_Node(record),
      axis1_(geometry_read_object<Ifc_Direction>(record, 0)),
      axis2_(geometry_read_object<Ifc_Direction>(record, 1)),
      local_origin_(geometry_read_object<Ifc_Cartesian_Point>(record, 2)),
      scale_(read_scale(record, 3, 1.0)) {
  const Step_Entity* origin = step_param_entity(record, 2);
  if (origin && local_origin_) {
    Vector3d p;
    const uint32_t n = step_param_list_size(origin, 0);
    p = Vector3d(step_param_list_real(origin, 0, 0),
                 n > 1 ? step_param_list_real(origin, 0, 1) : 0.0,
                 n == 3 ? step_param_list_real(origin, 0, 2) : 0.0);
    origin_ = p;
    has_origin_ = true;
  }
  has_axis_[0] = axis1_ && read_direction(step_param_entity(record, 0), axis_[0]);
  has_axis_[1] = axis2_ && read_direction(step_param_entity(record, 1), axis_[1]);
}

void Ifc_Cartesian_Transformation_Operator::compute_matrix() {
  matrix_.set_identity();
  build_matrix(matrix_);
}

void Ifc_Cartesian_Transformation_Operator::apply_matrix(OpenGL::Matrix& m) const {
  m.multiply(matrix_);
}

void Ifc_Cartesian_Transformation_Operator::build_matrix(OpenGL::Matrix&) const {}

void Ifc_Cartesian_Transformation_Operator::translate_to_origin(OpenGL::Matrix& m) const {
  if (has_origin_) m.translate(origin_.x, origin_.y, origin_.z);
}

void Ifc_Cartesian_Transformation_Operator::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (axis1_) axis1_->move_to_model(target, source);
  if (axis2_) axis2_->move_to_model(target, source);
  if (local_origin_) local_origin_->move_to_model(target, source);
}

Ifc_Cartesian_Transformation_Operator_2D::Ifc_Cartesian_Transformation_Operator_2D(
    const Step_Entity* record)
    : Ifc_Cartesian_Transformation_Operator(record) {
  compute_matrix();
}

void Ifc_Cartesian_Transformation_Operator_2D::build_matrix(OpenGL::Matrix& m) const {
  translate_to_origin(m);
  Vector3d x, y;
  operator_base_axes_2d(axis(0), axis(1), x, y);
  m.multiply_basis2d(x, y);
  m.scale(scale(), scale2(), 1.0);
}

Ifc_Cartesian_Transformation_Operator_2D_non_Uniform::
    Ifc_Cartesian_Transformation_Operator_2D_non_Uniform(const Step_Entity* record)
    : Ifc_Cartesian_Transformation_Operator_2D(record), scale2_(read_scale(record, 4, scale())) {
  compute_matrix();
}

Ifc_Cartesian_Transformation_Operator_3D::Ifc_Cartesian_Transformation_Operator_3D(
    const Step_Entity* record)
    : Ifc_Cartesian_Transformation_Operator(record),
      axis3_(geometry_read_object<Ifc_Direction>(record, 4)) {
  has_axis3_ = axis3_ && read_direction(step_param_entity(record, 4), axis3_ratios_);
  compute_matrix();
}

void Ifc_Cartesian_Transformation_Operator_3D::build_matrix(OpenGL::Matrix& m) const {
  translate_to_origin(m);
  Vector3d x, y, z;
  operator_base_axes_3d(axis(0), axis(1), has_axis3_ ? &axis3_ratios_ : nullptr, x, y, z);
  m.multiply_basis(x, y, z);
  m.scale(scale(), scale2(), scale3());
}

void Ifc_Cartesian_Transformation_Operator_3D::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (axis3_) axis3_->move_to_model(target, source);
  Ifc_Cartesian_Transformation_Operator::move_references(target, source);
}

Ifc_Cartesian_Transformation_Operator_3D_non_Uniform::
    Ifc_Cartesian_Transformation_Operator_3D_non_Uniform(const Step_Entity* record)
    : Ifc_Cartesian_Transformation_Operator_3D(record),
      scale2_(read_scale(record, 5, scale())),
      scale3_(read_scale(record, 6, scale())) {
  compute_matrix();
}
