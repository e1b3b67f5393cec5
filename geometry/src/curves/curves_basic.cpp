#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "common/busy_mark.h"
#include "geometry/curves.h"
#include "geometry/placements.h"
#include "geometry/points.h"
#include "geometry/tessellation_settings.h"
#include "ifc/ifc_entity_factory.h"

namespace {

using std::numbers::pi;
constexpr int curve_item_kind = 162;

}  // namespace

// ---- Ifc_Curve

Ifc_Curve::Ifc_Curve() { set_item_kind(curve_item_kind); }

Ifc_Curve::Ifc_Curve(const Step_Entity* record) : Ifc_Geometric_Representation_Item(record) {
  set_item_kind(curve_item_kind);
}

Ifc_Curve::Ifc_Curve(Points_On_Request) : on_request_(true) { set_item_kind(curve_item_kind); }

Ifc_Curve::Ifc_Curve(const Step_Entity* record, Points_On_Request)
    : Ifc_Geometric_Representation_Item(record), on_request_(true) {
  set_item_kind(curve_item_kind);
}

bool Ifc_Curve::is_drawable() const { return point_count() != 0; }

void Ifc_Curve::draw_lines(Line_Sink& sink) const {
  const std::vector<Vector3d> strip = points();
  if (!strip.empty()) sink.line_strip(strip.data(), strip.size());
}

void Ifc_Curve::keep_points() {
  if (path_.prepared()) return;
  const Busy_Mark mark(this);
  if (!mark.entered()) return;
  if (!on_request_)
    curve_points_.prepare([this](Dptr_vct<Vector3d>& points) {
      make_points(points);
      return true;
    });
  keep_path();
}

const alignment::Alignment_Curve* Ifc_Curve::keep_path() {
  path_.prepare([this](std::unique_ptr<const alignment::Alignment_Curve>& path) {
    path = make_path();
    return true;
  });
  return path_.get().get();
}

std::unique_ptr<const alignment::Alignment_Curve> Ifc_Curve::make_path() {
  // Points that are fixed or kept already; conics compute theirs here.
  if (!on_request_ && !curve_points_.prepared()) return nullptr;
  std::vector<Vector3d> line = points();
  if (line.empty()) return nullptr;
  return std::make_unique<alignment::Polyline_Curve>(line);
}

void Ifc_Curve::keep_fixed_points(Dptr_vct<Vector3d>&& fixed) {
  curve_points_.prepare([&fixed](Dptr_vct<Vector3d>& points) {
    points = std::move(fixed);
    return true;
  });
}

void Ifc_Curve::make_points(Dptr_vct<Vector3d>& out) {
  std::vector<Vector3d> line;
  sample(line);
  out.reserve(uint32_t(line.size()));
  for (const Vector3d& p : line) out.add(p);
}

int Ifc_Curve::point_count() const {
  if (on_request_) return count_on_request();
  return int(curve_points_.get().count());
}

Vector3d Ifc_Curve::point_at(int i) const {
  if (on_request_) return point_on_request(i);
  const Dptr_vct<Vector3d>& points = curve_points_.get();
  return i >= 0 && uint32_t(i) < points.count() ? points[uint32_t(i)] : Vector3d{};
}

std::vector<Vector3d> Ifc_Curve::points() const {
  const int n = point_count();
  std::vector<Vector3d> out;
  out.reserve(size_t(std::max(n, 0)));
  for (int i = 0; i < n; ++i) out.push_back(point_at(i));
  return out;
}

// ---- Ifc_Polyline

Ifc_Polyline::Ifc_Polyline(const Step_Entity* record) : Ifc_Bounded_Curve(record) {
  uint32_t n = step_param_list_size(record, 0);
  points_.reserve(n);
  Dptr_vct<Vector3d> coordinates;
  coordinates.reserve(n);
  for (uint32_t j = 0; j < n; ++j) {
    auto* point = dynamic_cast<Ifc_Cartesian_Point*>(
        ifc_get_or_create(step_param_list_entity(record, 0, int(j))));
    if (!point) continue;
    points_.add(point);
    coordinates.add(point->coordinates());
  }
  keep_fixed_points(std::move(coordinates));
}

void Ifc_Polyline::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Cartesian_Point* point : points_) point->move_to_model(target, source);
  Ifc_Bounded_Curve::move_references(target, source);
}

// ---- Ifc_Line

Ifc_Line::Ifc_Line(const Step_Entity* record)
    : Ifc_Curve(record),
      pnt_(dynamic_cast<Ifc_Cartesian_Point*>(ifc_attribute_object(record, 0))),
      dir_(dynamic_cast<Ifc_Vector*>(ifc_attribute_object(record, 1))) {
  if (pnt_) start_ = pnt_->coordinates();
  has_direction_ = dir_ && dir_->orientation();
  if (has_direction_) {
    unit_direction_ = dir_->orientation()->ratios();
    unit_direction_.normalize();
    magnitude_ = dir_->magnitude();
  }
  end_ = has_direction_ ? point_at_parameter(1.0) : start_;
  keep_line_points();
}

Ifc_Line::Ifc_Line() { keep_line_points(); }

void Ifc_Line::keep_line_points() {
  Dptr_vct<Vector3d> ends;
  ends.add(start_);
  ends.add(end_);
  keep_fixed_points(std::move(ends));
}

Vector3d Ifc_Line::point_at_parameter(double t) const {
  return start_ + unit_direction() * (t * magnitude());
}

void Ifc_Line::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (pnt_) pnt_->move_to_model(target, source);
  if (dir_) dir_->move_to_model(target, source);
  Ifc_Curve::move_references(target, source);
}

// ---- Ifc_Conic

Ifc_Conic::Ifc_Conic(const Step_Entity* record)
    : Ifc_Curve(record, Points_On_Request{}),
      position_(dynamic_cast<Ifc_Placement*>(ifc_attribute_object(record, 0))) {
  if (position_) position_->apply_matrix(matrix_);
}

int Ifc_Conic::count_on_request() const { return circle_points(); }

// Point i of a full turn whose last point repeats the first.
Vector3d Ifc_Conic::point_on_request(int i) const {
  int n = count_on_request();
  double degrees = n > 1 ? double(i) * 360.0 / double(n - 1) : 0.0;
  return point_at_angle(degrees * pi / 180.0);
}

Vector3d Ifc_Conic::local_point(double) const { return {}; }

Vector3d Ifc_Conic::centre() const { return matrix().transform_point(Vector3d{}); }

// In the conic's own coordinates, so that a conic in any plane, and an ellipse by its own
// parameter rather than the polar angle, gives the angle at which point_at_angle comes nearest.
double Ifc_Conic::angle_of_point(const Vector3d& p) const {
  OpenGL::Matrix inverse;
  if (!OpenGL::Matrix::invert(matrix(), inverse)) return 0.0;
  Vector3d unit = to_unit_circle(inverse.transform_point(p));
  if (unit.x == 0.0 && unit.y == 0.0) return 0.0;
  double a = std::atan2(unit.y, unit.x);
  return a < 0.0 ? a + 2.0 * pi : a;
}

void Ifc_Conic::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (position_) position_->move_to_model(target, source);
  Ifc_Curve::move_references(target, source);
}

// ---- Ifc_Circle, Ifc_Ellipse

Ifc_Circle::Ifc_Circle(const Step_Entity* record)
    : Ifc_Conic(record), radius_(step_param_abs_real(record, 1)) {}

Vector3d Ifc_Circle::local_point(double theta) const {
  return {radius_ * std::cos(theta), radius_ * std::sin(theta), 0.0};
}

Ifc_Ellipse::Ifc_Ellipse(const Step_Entity* record)
    : Ifc_Conic(record),
      semi_axis1_(step_param_abs_real(record, 1)),
      semi_axis2_(step_param_abs_real(record, 2)) {}

Vector3d Ifc_Ellipse::local_point(double theta) const {
  return {semi_axis1_ * std::cos(theta), semi_axis2_ * std::sin(theta), 0.0};
}

Vector3d Ifc_Ellipse::to_unit_circle(const Vector3d& local) const {
  // A zero semi-axis flattens the ellipse to a segment; its parameter follows the other axis.
  return {semi_axis1_ != 0.0 ? local.x / semi_axis1_ : 0.0,
          semi_axis2_ != 0.0 ? local.y / semi_axis2_ : 0.0, 0.0};
}
