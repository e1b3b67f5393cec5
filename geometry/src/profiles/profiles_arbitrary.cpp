#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/profiles_arbitrary.h"
#include "ifc/geometry_run_context.h"
#include "ifc/ifc_entity_factory.h"

namespace {

Ifc_Curve* read_curve(const Step_Entity* record, uint32_t i) {
  return dynamic_cast<Ifc_Curve*>(ifc_attribute_object(record, i));
}

int curve_count(const Ifc_Curve* curve) { return curve ? curve->point_count() : 0; }
Vector3d curve_point(const Ifc_Curve* curve, int i) {
  return curve ? curve->point_at(i) : Vector3d{};
}

// The band around a centre line: one side out, the other back, each `half_width` from the line,
// corners moved along the bisector of the two segment normals.
void centre_line_band(const std::vector<Vector3d>& line, double half_width,
                      Dptr_vct<Vector3d>& out) {
  size_t n = line.size();
  if (n == 0) return;
  std::vector<Vector3d> sides(n > 1 ? n - 1 : 0);
  for (size_t s = 0; s + 1 < n; ++s) {
    Vector3d d = line[s + 1] - line[s];
    sides[s] = Vector3d{d.y, -d.x, d.z};  // d turned by -90 degrees in the x-y plane
  }
  std::vector<Vector3d> normals(n);
  for (size_t k = 0; k < n; ++k) {
    if (k > 0) normals[k] += sides[k - 1];
    if (k + 1 < n) normals[k] += sides[k];
    normals[k].normalize();
  }
  for (size_t k = 0; k < n; ++k) out.add(line[k] + normals[k] * half_width);
  for (size_t k = n; k-- > 0;) out.add(line[k] - normals[k] * half_width);
}

}  // namespace

// ---- arbitrary closed and open profiles

Ifc_Arbitrary_Closed_Profile_Def::Ifc_Arbitrary_Closed_Profile_Def(const Step_Entity* record)
    : Ifc_Profile_Def(record), curve_(read_curve(record, 2)) {}

void Ifc_Arbitrary_Closed_Profile_Def::build_outline() {
  if (curve_) curve_->keep_points();
}
int Ifc_Arbitrary_Closed_Profile_Def::outer_count() { return curve_count(curve_); }
Vector3d Ifc_Arbitrary_Closed_Profile_Def::outer_point(int i) { return curve_point(curve_, i); }

void Ifc_Arbitrary_Closed_Profile_Def::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (curve_) curve_->move_to_model(target, source);
  Ifc_Profile_Def::move_references(target, source);
}

Ifc_Arbitrary_Open_Profile_Def::Ifc_Arbitrary_Open_Profile_Def(const Step_Entity* record)
    : Ifc_Profile_Def(record), curve_(read_curve(record, 2)) {}

void Ifc_Arbitrary_Open_Profile_Def::build_outline() {
  if (curve_) curve_->keep_points();
}
int Ifc_Arbitrary_Open_Profile_Def::outer_count() { return curve_count(curve_); }
Vector3d Ifc_Arbitrary_Open_Profile_Def::outer_point(int i) { return curve_point(curve_, i); }

void Ifc_Arbitrary_Open_Profile_Def::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (curve_) curve_->move_to_model(target, source);
  Ifc_Profile_Def::move_references(target, source);
}

// ---- centre line

Ifc_Center_Line_Profile_Def::Ifc_Center_Line_Profile_Def(const Step_Entity* record)
    : Ifc_Arbitrary_Open_Profile_Def(record), thickness_(step_param_abs_real(record, 3)) {}

// Thickness is the whole width of the band, as IFC defines it: half of it on each side.
void Ifc_Center_Line_Profile_Def::build_outline() {
  Ifc_Curve* line = curve();
  outline_.prepare([line, this](Dptr_vct<Vector3d>& outline) {
    if (line) {
      line->keep_points();
      centre_line_band(line->points(), thickness_ / 2.0, outline);
    }
    return true;
  });
}

int Ifc_Center_Line_Profile_Def::outer_count() { return int(outline_.get().count()); }
Vector3d Ifc_Center_Line_Profile_Def::outer_point(int i) { return outline_.get()[uint32_t(i)]; }

// ---- open cross-section

Ifc_Open_Cross_Profile_Def::Ifc_Open_Cross_Profile_Def(const Step_Entity* record)
    : Ifc_Profile_Def(record), horizontal_widths_(ifc_read_bool(record, 2) == 1) {
  for (uint32_t j = 0; j < step_param_list_size(record, 3); ++j)
    widths_.push_back(step_param_list_real(record, 3, int(j)));
  for (uint32_t j = 0; j < step_param_list_size(record, 4); ++j)
    slopes_.push_back(step_param_list_real(record, 4, int(j)));
  for (uint32_t j = 0; j < step_param_list_size(record, 5); ++j)
    tags_.push_back(ifc_intern(step_param_list_text(record, 5, int(j))));
  if (const Step_Entity* point = step_param_entity(record, 6))
    for (int k = 0; k < 2; ++k)
      (k == 0 ? offset_.x : offset_.y) = step_param_list_real(point, 0, k);
}

void Ifc_Open_Cross_Profile_Def::build_outline() {
  outline_.prepare([this](Dptr_vct<Vector3d>& line) {
    const double to_radians =
        current_geometry_run().plane_angle_degrees ? std::numbers::pi / 180.0 : 1.0;
    Vector3d at = offset_;
    line.add(at);
    for (size_t i = 0; i < std::min(widths_.size(), slopes_.size()); ++i) {
      const double c = std::cos(slopes_[i] * to_radians);
      const double s = std::sin(slopes_[i] * to_radians);
      // A horizontal width stretches the step to that run along x.
      if (horizontal_widths_ && std::fabs(c) < 1e-12) continue;
      const double length = horizontal_widths_ ? widths_[i] / std::fabs(c) : widths_[i];
      if (!std::isfinite(length)) continue;
      at += Vector3d(c, s, 0) * length;
      line.add(at);
    }
    return true;
  });
}

int Ifc_Open_Cross_Profile_Def::outer_count() { return int(outline_.get().count()); }
Vector3d Ifc_Open_Cross_Profile_Def::outer_point(int i) { return outline_.get()[uint32_t(i)]; }
double Ifc_Open_Cross_Profile_Def::perimeter() { return loop_length(outline_.get(), false); }

// ---- with voids

Ifc_Arbitrary_Profile_Def_With_Voids::Ifc_Arbitrary_Profile_Def_With_Voids(
    const Step_Entity* record)
    : Ifc_Arbitrary_Closed_Profile_Def(record) {
  uint32_t n = step_param_list_size(record, 3);
  for (uint32_t j = 0; j < n; ++j) {
    auto* curve =
        dynamic_cast<Ifc_Curve*>(ifc_get_or_create(step_param_list_entity(record, 3, int(j))));
    if (curve) inner_curves_.add(curve);
  }
}

void Ifc_Arbitrary_Profile_Def_With_Voids::build_outline() {
  Ifc_Arbitrary_Closed_Profile_Def::build_outline();
  for (Ifc_Curve* curve : inner_curves_) curve->keep_points();
}

int Ifc_Arbitrary_Profile_Def_With_Voids::inner_loop_count() { return int(inner_curves_.count()); }
int Ifc_Arbitrary_Profile_Def_With_Voids::inner_count(int loop) {
  return inner_curves_[uint32_t(loop)]->point_count();
}
Vector3d Ifc_Arbitrary_Profile_Def_With_Voids::inner_point(int loop, int j) {
  return inner_curves_[uint32_t(loop)]->point_at(j);
}

void Ifc_Arbitrary_Profile_Def_With_Voids::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Curve* curve : inner_curves_) curve->move_to_model(target, source);
  Ifc_Arbitrary_Closed_Profile_Def::move_references(target, source);
}

// ---- composite

Ifc_Composite_Profile_Def::Ifc_Composite_Profile_Def(const Step_Entity* record)
    : Ifc_Profile_Def(record), label_(ifc_read_text(record, 3)) {
  uint32_t n = step_param_list_size(record, 2);
  for (uint32_t j = 0; j < n; ++j) {
    Ifc_Node* object = ifc_get_or_create(step_param_list_entity(record, 2, int(j)));
    auto* member = dynamic_cast<Ifc_Profile_Def*>(object);
    // A composite profile never holds another composite profile.
    if (member && !dynamic_cast<Ifc_Composite_Profile_Def*>(member)) members_.add(member);
  }
}

void Ifc_Composite_Profile_Def::build_outline() {
  for (Ifc_Profile_Def* member : members_) member->build_outline();
}

int Ifc_Composite_Profile_Def::part_count() { return int(members_.count()); }
Ifc_Profile_Def* Ifc_Composite_Profile_Def::part(int i) { return members_[uint32_t(i)]; }

void Ifc_Composite_Profile_Def::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Profile_Def* member : members_) member->move_to_model(target, source);
  Ifc_Profile_Def::move_references(target, source);
}
