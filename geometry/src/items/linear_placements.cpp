#include "geometry/linear_placements.h"

#include <cmath>

#include "geometry/curves.h"
#include "ifc/geometry_run_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"
#include "attribute_reads.h"

namespace {

double length_or_zero(const Step_Entity* record, int i) {
  const uint32_t kind = step_param_at(record, i).kind();
  if (kind == step_kind_integer || kind == step_kind_real || kind == step_kind_length)
    return step_param_real(record, i);
  return 0.0;
}

bool finite(const Vector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// ---- points by distance

Ifc_Point_By_Distance_Expression::Ifc_Point_By_Distance_Expression(const Step_Entity* record)
    : Ifc_Point(record),
      lateral_(length_or_zero(record, 1)),
      vertical_(length_or_zero(record, 2)),
      longitudinal_(length_or_zero(record, 3)),
      basis_(geometry_read_object<Ifc_Curve>(record, 4)) {
  const Step_Param& along = step_param_at(record, 0);
  distance_ = along.kind() == step_kind_real
                  ? alignment::Curve_Measure::parameter(step_param_real(record, 0))
                  : alignment::Curve_Measure::length(length_or_zero(record, 0));
}

void Ifc_Point_By_Distance_Expression::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (basis_) basis_->move_to_model(target, source);
  Ifc_Point::move_references(target, source);
}

bool Ifc_Point_By_Distance_Expression::prepare() {
  frame_.prepare([this](alignment::Curve_Frame& frame) {
    if (basis_) basis_->keep_points();
    const alignment::Alignment_Curve* path = basis_ ? basis_->path() : nullptr;
    if (!path) return true;
    alignment::Curve_Frame f = path->frame_at(distance_.value);
    f.point = f.point + f.lateral * lateral_ + f.up * vertical_ + f.tangent * longitudinal_;
    if (!finite(f.point) || !finite(f.tangent) || !finite(f.lateral) || !finite(f.up)) return true;
    frame = f;
    usable_ = true;
    return true;
  });
  return usable_;
}

// ---- linear axis placements

Ifc_Axis2_Placement_Linear::Ifc_Axis2_Placement_Linear(const Step_Entity* record)
    : Ifc_Axis2_Placement(record),
      point_(geometry_read_object<Ifc_Point_By_Distance_Expression>(record, 0)),
      axis_(geometry_read_object<Ifc_Direction>(record, 1)),
      ref_direction_(geometry_read_object<Ifc_Direction>(record, 2)) {}

void Ifc_Axis2_Placement_Linear::apply_matrix(OpenGL::Matrix& m) const {
  if (!point_) return;
  const alignment::Curve_Frame& f = point_->frame();
  m.translate(f.point.x, f.point.y, f.point.z);
  m.multiply_basis(f.tangent, f.lateral, f.up);
  // Axis and RefDirection in the frame, taken as a 3D placement takes its own.
  Vector3d z = ifc_direction_or(axis_, Vector3d(0, 0, 1));
  z.normalize();
  Vector3d x = ifc_direction_or(ref_direction_, Vector3d(1, 0, 0));
  x = x - z * x.dot(z);
  if (x.length() < 1e-9) {
    x = std::abs(z.x) < 0.9 ? Vector3d(1, 0, 0) : Vector3d(0, 1, 0);
    x = x - z * x.dot(z);
  }
  x.normalize();
  m.multiply_basis(x, z.cross(x), z);
}

void Ifc_Axis2_Placement_Linear::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (point_) point_->move_to_model(target, source);
  if (axis_) axis_->move_to_model(target, source);
  if (ref_direction_) ref_direction_->move_to_model(target, source);
  Ifc_Axis2_Placement::move_references(target, source);
}

// ---- linear placements

Ifc_Linear_Placement::Ifc_Linear_Placement(const Step_Entity* record)
    : Ifc_Local_Placement(record),
      cartesian_position_(geometry_read_object<Ifc_Axis2_Placement3D>(record, 2)),
      file_id_(record ? step_file_id(*record) : 0) {}

void Ifc_Linear_Placement::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (cartesian_position_) cartesian_position_->move_to_model(target, source);
  Ifc_Local_Placement::move_references(target, source);
}

void Ifc_Linear_Placement::prepare_shared_parts() {
  if (prepared_) return;
  prepared_ = true;
  auto* linear = dynamic_cast<Ifc_Axis2_Placement_Linear*>(relative_placement());
  if (!linear || !linear->prepare()) {
    // Along no curve: put nowhere rather than at the origin.
    set_unevaluable_parent(ifc_type::IfcLinearPlacement);
    return;
  }
  if (!cartesian_position_) return;
  OpenGL::Matrix computed, given;
  linear->apply_matrix(computed);
  cartesian_position_->apply_matrix(given);
  difference_ = (computed.transform_point(Vector3d{}) - given.transform_point(Vector3d{})).length();
  const double factor = current_geometry_run().length_factor;
  off_position_ = !(*difference_ * (factor > 0 ? factor : 1.0) <= 0.001);
}
