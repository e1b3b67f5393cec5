#include "geometry/curves_trimmed.h"

#include <cmath>
#include <numbers>

#include "arc_steps.h"
#include "curve_reading.h"
#include "geometry/curves_bspline.h"
#include "geometry/points.h"
#include "geometry/tessellation_settings.h"
#include "ifc/geometry_run_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/step_access.h"

namespace {

using std::numbers::pi;
// Nested lists in a select are unwrapped this deep at most.
constexpr int max_select_nesting = 8;

bool is_number_kind(uint32_t kind) {
  return kind == step_kind_integer || kind == step_kind_real ||
         (kind >= step_kind_length && kind <= step_kind_mass);
}

// One element of a trimming select: a number gives a parameter, a reference to a Cartesian
// point gives the point, a list is replaced by its first element; anything else is empty.
Ifc_Trimming_Select read_select(const Step_Param* p) {
  Ifc_Trimming_Select select;
  for (int depth = 0; p && p->kind() == step_kind_list && depth < max_select_nesting; ++depth)
    p = step_value_list_item(*p, 0);
  if (!p) return select;
  if (is_number_kind(p->kind())) {
    select.kind = Ifc_Trimming_Select::kind_parameter;
    select.parameter = step_value_real(*p);
  } else if (p->kind() == step_kind_ref) {
    auto* point = dynamic_cast<Ifc_Cartesian_Point*>(ifc_get_or_create(step_value_entity(*p)));
    if (point) {
      select.kind = Ifc_Trimming_Select::kind_point;
      select.point = point;
    }
  }
  return select;
}

}  // namespace

Ifc_Trimmed_Curve::Ifc_Trimmed_Curve(const Step_Entity* record)
    : Ifc_Bounded_Curve(record),
      basis_(dynamic_cast<Ifc_Curve*>(ifc_attribute_object(record, 0))),
      sense_(curve_read_sense(record, 3)),
      master_(ifc_read_enum(record, 4)) {
  for (int trim = 0; trim < 2; ++trim) {
    uint32_t n = step_param_list_size(record, 1 + trim);
    for (uint32_t k = 0; k < n && k < 2; ++k)
      trims_[trim][k] = read_select(step_param_list_item(record, 1 + trim, int(k)));
  }
}

void Ifc_Trimmed_Curve::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (basis_) basis_->move_to_model(target, source);
  for (auto& trim : trims_)
    for (auto& select : trim)
      if (select.point) select.point->move_to_model(target, source);
  Ifc_Bounded_Curve::move_references(target, source);
}

bool Ifc_Trimmed_Curve::trim_has(int trim, int32_t kind) const {
  return trims_[trim][0].kind == kind || trims_[trim][1].kind == kind;
}

Ifc_Trimmed_Curve::Trim_Value Ifc_Trimmed_Curve::trim_point_value(int trim) const {
  Trim_Value v;
  v.by_point = true;
  for (const auto& select : trims_[trim]) {
    if (select.kind == Ifc_Trimming_Select::kind_point) {
      v.point = select.point->coordinates();
      break;
    }
  }
  return v;
}

Ifc_Trimmed_Curve::Trim_Value Ifc_Trimmed_Curve::trim_parameter_value(int trim) const {
  Trim_Value v;
  for (const auto& select : trims_[trim]) {
    if (select.kind == Ifc_Trimming_Select::kind_parameter) {
      v.parameter = select.parameter;
      break;
    }
  }
  return v;
}

// CARTESIAN prefers points and PARAMETER parameters. Without a preference the curve is built
// from points when both trims give one, else from parameters.
bool Ifc_Trimmed_Curve::prefers_points() const {
  if (master_ == ifc_enum::CARTESIAN) return true;
  if (master_ == ifc_enum::PARAMETER) return false;
  return trim_has(0, Ifc_Trimming_Select::kind_point) &&
         trim_has(1, Ifc_Trimming_Select::kind_point);
}

// The preferred form when the trim gives it, else the other form when the trim gives that, else
// the preferred form's empty value (the origin, parameter 0).
Ifc_Trimmed_Curve::Trim_Value Ifc_Trimmed_Curve::resolve_trim(int trim, bool points_first) const {
  bool has_point = trim_has(trim, Ifc_Trimming_Select::kind_point);
  bool has_parameter = trim_has(trim, Ifc_Trimming_Select::kind_parameter);
  bool by_point = points_first ? (has_point || !has_parameter) : (has_point && !has_parameter);
  return by_point ? trim_point_value(trim) : trim_parameter_value(trim);
}

bool Ifc_Trimmed_Curve::sample(std::vector<Vector3d>& out) const {
  out.clear();
  if (!basis_) return false;
  if (const auto* line = dynamic_cast<const Ifc_Line*>(basis_)) {
    sample_line(*line, out);
  } else if (basis_->type_id() == ifc_type::IfcCircle ||
             basis_->type_id() == ifc_type::IfcEllipse) {
    if (const auto* conic = dynamic_cast<const Ifc_Conic*>(basis_)) sample_conic(*conic, out);
  } else {
    sample_other(out);
  }
  return out.size() >= 2;
}

bool Ifc_Trimmed_Curve::sample_between(const Vector3d& from, const Vector3d& to, bool forward,
                                       std::vector<Vector3d>& out) const {
  if (!basis_ || basis_ == this) return false;
  return basis_->sample_between(from, to, forward == sense_, out);
}

void Ifc_Trimmed_Curve::sample_line(const Ifc_Line& line, std::vector<Vector3d>& out) const {
  if (!line.has_parameterisation()) return;
  bool points_first = prefers_points();
  Trim_Value t1 = resolve_trim(0, points_first);
  Trim_Value t2 = resolve_trim(1, points_first);
  if (!t1.by_point && !t2.by_point) {
    // Parameters follow the line's own parameterisation, Pnt + t × Dir (Dir's magnitude counts).
    if (!sense_) std::swap(t1.parameter, t2.parameter);
    out.push_back(line.point_at_parameter(t1.parameter));
    out.push_back(line.point_at_parameter(t2.parameter));
    return;
  }
  Vector3d p1 = t1.by_point ? t1.point : line.point_at_parameter(t1.parameter);
  Vector3d p2 = t2.by_point ? t2.point : line.point_at_parameter(t2.parameter);
  Vector3d d = p2 - p1;
  d.normalize();
  if (std::fabs(d.dot(line.unit_direction()) - 1.0) > 0.1 && !sense_) std::swap(p1, p2);
  out.push_back(p1);
  out.push_back(p2);
}

void Ifc_Trimmed_Curve::sample_conic(const Ifc_Conic& conic, std::vector<Vector3d>& out) const {
  bool points_first = prefers_points();
  double angles[2];
  for (int trim = 0; trim < 2; ++trim) {
    Trim_Value v = resolve_trim(trim, points_first);
    if (v.by_point) {
      angles[trim] = conic.angle_of_point(v.point);
    } else {
      angles[trim] = v.parameter * (current_geometry_run().plane_angle_degrees ? pi / 180.0 : 1.0);
    }
  }
  Arc_Steps arc = trimmed_arc_steps(angles[0], angles[1], sense_, arc_segments());
  for (int k = 0; k <= arc.steps; ++k)
    out.push_back(conic.point_at_angle(arc_step_angle(arc, k)));
}

// B-spline curves are cut at their own parameters when the trims give them; any other basis
// (and a B-spline trimmed by points) between the trim points.
void Ifc_Trimmed_Curve::sample_other(std::vector<Vector3d>& out) const {
  if (basis_ == this) return;
  bool points_first = prefers_points();
  Trim_Value t1 = resolve_trim(0, points_first);
  Trim_Value t2 = resolve_trim(1, points_first);
  if (const auto* spline = dynamic_cast<const Ifc_BSpline_Curve*>(basis_)) {
    if (!t1.by_point && !t2.by_point) {
      double a = t1.parameter, b = t2.parameter;
      // Against the curve the piece runs from the first trim back to the second.
      if (sense_ ? b < a : a < b) return;
      spline->sample_range(a, b, out);
      return;
    }
    if (!t1.by_point) t1.point = spline->data().at(t1.parameter);
    if (!t2.by_point) t2.point = spline->data().at(t2.parameter);
  } else if (!t1.by_point || !t2.by_point) {
    return;
  }
  basis_->sample_between(t1.point, t2.point, sense_, out);
}
