#include "geometry/curves_alignment.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "geometry/placements.h"
#include "geometry/points.h"
#include "geometry/linear_placements.h"
#include "ifc/geometry_run_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/step_access.h"
#include "attribute_reads.h"

namespace {

using alignment::Curve_Measure;
using alignment::Placement_2D;

// A number of attribute i (a plain or typed real, or an integer); none for "$" and the rest.
std::optional<double> optional_number(const Step_Entity* record, int i) {
  const Step_Param& p = step_param_at(record, i);
  const uint32_t kind = p.kind();
  if (kind == step_kind_integer || kind == step_kind_real || kind == step_kind_length)
    return step_param_real(record, i);
  return std::nullopt;
}

double number(const Step_Entity* record, int i) { return optional_number(record, i).value_or(0.0); }

// An IfcCurveMeasureSelect: IFCPARAMETERVALUE (read as a real) is a parameter, a length measure
// a length.
Curve_Measure curve_measure(const Step_Entity* record, int i) {
  const Step_Param& p = step_param_at(record, i);
  if (p.kind() == step_kind_real) return Curve_Measure::parameter(step_param_real(record, i));
  return Curve_Measure::length(number(record, i));
}

// The chord tolerance of drawing, 1 cm, in the units of the run's file.
double file_chord_tolerance() {
  const double factor = current_geometry_run().length_factor;
  return alignment::default_chord_tolerance / (factor > 0 ? factor : 1.0);
}

// The kernel parent of a segment's parent curve; none for a kind that cannot be one.
std::optional<alignment::Parent_Curve> segment_parent(const Ifc_Curve* curve,
                                                      double segment_length) {
  if (const auto* parent = dynamic_cast<const Ifc_Alignment_Parent_Curve*>(curve))
    return parent->parent_curve(segment_length);
  if (const auto* line = dynamic_cast<const Ifc_Line*>(curve)) {
    const Vector3d o = line->origin(), d = line->unit_direction();
    return alignment::Parent_Curve::line({{o.x, o.y}, {d.x, d.y}}, line->magnitude());
  }
  if (const auto* circle = dynamic_cast<const Ifc_Circle*>(curve)) {
    const Vector3d centre = circle->centre();
    const Vector3d x = circle->matrix().transform_point(Vector3d(1, 0, 0)) - centre;
    return alignment::Parent_Curve::circle({{centre.x, centre.y}, {x.x, x.y}}, circle->radius());
  }
  return std::nullopt;
}

}  // namespace

Placement_2D alignment_placement(const Ifc_Placement* placement) {
  if (!placement) return {};
  OpenGL::Matrix m;
  placement->apply_matrix(m);
  const Vector3d o = m.transform_point(Vector3d{});
  const Vector3d x = m.transform_point(Vector3d(1, 0, 0)) - o;
  return {{o.x, o.y}, {x.x, x.y}};
}

void sample_kept_path(const alignment::Alignment_Curve* path, Dptr_vct<Vector3d>& out) {
  if (!path) return;
  const std::vector<Vector3d> points = path->sample_points(file_chord_tolerance());
  out.reserve(uint32_t(points.size()));
  for (const Vector3d& p : points) out.add(p);
}

// ---- parent curves

Ifc_Alignment_Parent_Curve::Ifc_Alignment_Parent_Curve(const Step_Entity* record)
    : Ifc_Curve(record),
      position_item_(geometry_read_object<Ifc_Placement>(record, 0)),
      position_(alignment_placement(position_item_)) {}

void Ifc_Alignment_Parent_Curve::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (position_item_) position_item_->move_to_model(target, source);
  Ifc_Curve::move_references(target, source);
}

Ifc_Clothoid::Ifc_Clothoid(const Step_Entity* record)
    : Ifc_Alignment_Parent_Curve(record), constant_(number(record, 1)) {}

alignment::Parent_Curve Ifc_Clothoid::parent_curve(double) const {
  return alignment::Parent_Curve::clothoid(position(), constant_);
}

Ifc_Cosine_Spiral::Ifc_Cosine_Spiral(const Step_Entity* record)
    : Ifc_Alignment_Parent_Curve(record),
      cosine_(number(record, 1)),
      constant_(optional_number(record, 2)) {}

alignment::Parent_Curve Ifc_Cosine_Spiral::parent_curve(double segment_length) const {
  return alignment::Parent_Curve::cosine_spiral(position(), cosine_, constant_, segment_length);
}

Ifc_Sine_Spiral::Ifc_Sine_Spiral(const Step_Entity* record)
    : Ifc_Alignment_Parent_Curve(record),
      sine_(number(record, 1)),
      linear_(optional_number(record, 2)),
      constant_(optional_number(record, 3)) {}

alignment::Parent_Curve Ifc_Sine_Spiral::parent_curve(double segment_length) const {
  return alignment::Parent_Curve::sine_spiral(position(), sine_, linear_, constant_,
                                              segment_length);
}

Ifc_Polynomial_Spiral::Ifc_Polynomial_Spiral(const Step_Entity* record, int order)
    : Ifc_Alignment_Parent_Curve(record) {
  for (int power = 0; power <= order; ++power)
    terms_[size_t(power)] = optional_number(record, 1 + order - power);
}

alignment::Parent_Curve Ifc_Polynomial_Spiral::parent_curve(double) const {
  return alignment::Parent_Curve::polynomial_spiral(position(), terms_);
}

Ifc_Polynomial_Curve::Ifc_Polynomial_Curve(const Step_Entity* record)
    : Ifc_Alignment_Parent_Curve(record) {
  for (int axis = 0; axis < 2; ++axis) {
    std::vector<double>& c = axis == 0 ? x_ : y_;
    const uint32_t n = step_param_list_size(record, 1 + axis);
    for (uint32_t j = 0; j < n; ++j) c.push_back(step_param_list_real(record, 1 + axis, int(j)));
  }
}

alignment::Parent_Curve Ifc_Polynomial_Curve::parent_curve(double) const {
  return alignment::Parent_Curve::polynomial_curve(position(), x_, y_);
}

// ---- curve segments

Ifc_Curve_Segment::Ifc_Curve_Segment(const Step_Entity* record)
    : Ifc_Curve(record),
      placement_(geometry_read_object<Ifc_Placement>(record, 1)),
      start_(curve_measure(record, 2)),
      length_(curve_measure(record, 3)),
      parent_(geometry_read_object<Ifc_Curve>(record, 4)) {}

void Ifc_Curve_Segment::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (placement_) placement_->move_to_model(target, source);
  if (parent_) parent_->move_to_model(target, source);
  Ifc_Curve::move_references(target, source);
}

const alignment::Curve_Segment* Ifc_Curve_Segment::segment() const {
  return dynamic_cast<const alignment::Curve_Segment*>(path());
}

std::unique_ptr<const alignment::Alignment_Curve> Ifc_Curve_Segment::make_path() {
  const bool circle = dynamic_cast<const Ifc_Circle*>(parent_) != nullptr;
  const double to_radians =
      circle && current_geometry_run().plane_angle_degrees ? std::numbers::pi / 180.0 : 1.0;
  const auto in_radians = [to_radians](Curve_Measure m) {
    if (m.kind == Curve_Measure::Kind::parameter) m.value *= to_radians;
    return m;
  };
  const Curve_Measure start = in_radians(start_), length = in_radians(length_);
  std::optional<alignment::Parent_Curve> parent = segment_parent(parent_, std::abs(length.value));
  unusable_ = !parent;
  // A segment without a usable parent is a point at its placement, heading its way.
  if (!parent) parent = alignment::Parent_Curve::line({});
  auto segment =
      std::make_unique<alignment::Curve_Segment>(*parent, alignment_placement(placement_), start,
                                                 unusable_ ? Curve_Measure::length(0) : length);
  if (segment->fault() != alignment::Curve_Fault::none) unusable_ = true;
  return segment;
}

void Ifc_Curve_Segment::make_points(Dptr_vct<Vector3d>& out) { sample_kept_path(keep_path(), out); }

Undrawn_Geometry Ifc_Curve_Segment::undrawn_geometry() const {
  return unusable_ ? Undrawn_Geometry::values_unusable : Undrawn_Geometry::none;
}

bool keep_kernel_segments(const Dptr_vct<Ifc_Curve_Segment*>& items,
                          std::vector<alignment::Curve_Segment>& out) {
  bool all = true;
  for (Ifc_Curve_Segment* item : items) {
    item->keep_points();
    const alignment::Curve_Segment* segment = item->segment();
    if (!segment) {
      all = false;
      continue;
    }
    if (item->undrawn_geometry() != Undrawn_Geometry::none) all = false;
    out.push_back(*segment);
  }
  return all;
}

// ---- gradient curves

Ifc_Gradient_Curve::Ifc_Gradient_Curve(const Step_Entity* record)
    : Ifc_Composite_Curve(record), base_(geometry_read_object<Ifc_Curve>(record, 2)) {}

void Ifc_Gradient_Curve::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (base_) base_->move_to_model(target, source);
  Ifc_Composite_Curve::move_references(target, source);
}

std::unique_ptr<const alignment::Alignment_Curve> Ifc_Gradient_Curve::make_path() {
  std::vector<alignment::Curve_Segment> vertical;
  unusable_segments_ = !keep_kernel_segments(curve_segments(), vertical);
  if (base_) base_->keep_points();
  const auto* plan =
      base_ ? dynamic_cast<const alignment::Composite_Curve*>(base_->path()) : nullptr;
  if (!plan) {
    // Heights over nothing: the base is missing or not a composite of curve segments.
    unusable_segments_ = true;
    return nullptr;
  }
  return std::make_unique<alignment::Gradient_Curve>(*plan, std::move(vertical));
}

// ---- segmented reference curves

Ifc_Segmented_Reference_Curve::Ifc_Segmented_Reference_Curve(const Step_Entity* record)
    : Ifc_Composite_Curve(record),
      base_(geometry_read_object<Ifc_Curve>(record, 2)),
      end_point_(geometry_read_object<Ifc_Axis2_Placement3D>(record, 3)) {}

void Ifc_Segmented_Reference_Curve::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (base_) base_->move_to_model(target, source);
  if (end_point_) end_point_->move_to_model(target, source);
  Ifc_Composite_Curve::move_references(target, source);
}

namespace {

// A cant station from a 3D placement: its location's x is the distance along and its y the
// height; its Axis, seen along the curve, leans by the roll.
alignment::Cant_Curve::Station cant_station(const Ifc_Placement* placement) {
  OpenGL::Matrix m;
  placement->apply_matrix(m);
  const Vector3d o = m.transform_point(Vector3d{});
  const Vector3d z = m.transform_point(Vector3d(0, 0, 1)) - o;
  return {o.x, o.y, std::atan2(z.y, z.z)};
}

}  // namespace

std::unique_ptr<const alignment::Alignment_Curve> Ifc_Segmented_Reference_Curve::make_path() {
  if (base_) base_->keep_points();
  const auto* gradient =
      base_ ? dynamic_cast<const alignment::Gradient_Curve*>(base_->path()) : nullptr;
  if (!gradient) {
    unusable_segments_ = true;
    return nullptr;
  }
  std::vector<alignment::Cant_Curve::Station> stations;
  for (const Ifc_Curve_Segment* segment : curve_segments())
    if (const Ifc_Placement* placement = segment->placement()) {
      stations.push_back(cant_station(placement));
    } else {
      unusable_segments_ = true;
    }
  if (end_point_) stations.push_back(cant_station(end_point_));
  return std::make_unique<alignment::Cant_Curve>(*gradient, std::move(stations));
}

// ---- offset curves by distances

Ifc_Offset_Curve_By_Distances::Ifc_Offset_Curve_By_Distances(const Step_Entity* record)
    : Ifc_Curve(record), basis_(geometry_read_object<Ifc_Curve>(record, 0)) {
  const uint32_t n = step_param_list_size(record, 1);
  for (uint32_t j = 0; j < n; ++j)
    if (auto* offset = dynamic_cast<Ifc_Point_By_Distance_Expression*>(
            ifc_get_or_create(step_param_list_entity(record, 1, int(j)))))
      offsets_.add(offset);
}

void Ifc_Offset_Curve_By_Distances::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (basis_) basis_->move_to_model(target, source);
  for (Ifc_Point_By_Distance_Expression* offset : offsets_) offset->move_to_model(target, source);
  Ifc_Curve::move_references(target, source);
}

std::unique_ptr<const alignment::Alignment_Curve> Ifc_Offset_Curve_By_Distances::make_path() {
  if (basis_) basis_->keep_points();
  const alignment::Alignment_Curve* base = basis_ ? basis_->path() : nullptr;
  if (!base || offsets_.count() == 0) {
    unusable_ = true;
    return nullptr;
  }
  std::vector<alignment::Offset_Curve::Offset> offsets;
  for (const Ifc_Point_By_Distance_Expression* offset : offsets_) {
    // Distances along the basis curve; a parameter is taken as a length.
    offsets.push_back(
        {offset->distance_along().value, offset->offset_lateral(), offset->offset_vertical()});
  }
  return std::make_unique<alignment::Offset_Curve>(*base, std::move(offsets));
}

void Ifc_Offset_Curve_By_Distances::make_points(Dptr_vct<Vector3d>& out) {
  sample_kept_path(keep_path(), out);
}

Undrawn_Geometry Ifc_Offset_Curve_By_Distances::undrawn_geometry() const {
  return unusable_ ? Undrawn_Geometry::values_unusable : Undrawn_Geometry::none;
}
