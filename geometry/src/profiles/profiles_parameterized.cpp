// The parameterised profile base, the rectangle kinds and the trapezium.
#include "geometry/profiles_parameterized.h"

#include "geometry/placements.h"
#include "geometry/tessellation_settings.h"
#include "ifc/ifc_entity_factory.h"
#include "outline_pen.h"

void Outline_Pen::arc(int quadrant, double r) {
  if (out_.count() == 0) return;
  Vector3d corner = out_[out_.count() - 1];
  add_fillet_arc(corner, r, quadrant, out_);
}

void Outline_Pen::rarc(int quadrant, double r) {
  if (out_.count() == 0) return;
  Vector3d corner = out_[out_.count() - 1];
  add_fillet_arc_reverse(corner, r, quadrant, out_);
}

// ---- Ifc_Parameterized_Profile_Def

Ifc_Parameterized_Profile_Def::Ifc_Parameterized_Profile_Def(const Step_Entity* record)
    : Ifc_Profile_Def(record),
      position_(dynamic_cast<Ifc_Placement*>(ifc_attribute_object(record, 2))) {
  if (position_) position_->apply_matrix(position_matrix_);
}

void Ifc_Parameterized_Profile_Def::build_outline() {
  outline_.prepare([this](Dptr_vct<Vector3d>& outline) {
    append_outline(outline);
    place(outline);
    return true;
  });
}

void Ifc_Parameterized_Profile_Def::append_outline(Dptr_vct<Vector3d>&) {}

void Ifc_Parameterized_Profile_Def::place(Dptr_vct<Vector3d>& points) {
  const OpenGL::Matrix& m = get_position();
  for (Vector3d& p : points) p = m.transform_point(p);
}

int Ifc_Parameterized_Profile_Def::outer_count() {
  const Dptr_vct<Vector3d>& outline = outline_.get();
  return outline.count() != 0 ? int(outline.count()) + 1 : 0;
}

Vector3d Ifc_Parameterized_Profile_Def::outer_point(int i) {
  const Dptr_vct<Vector3d>& outline = outline_.get();
  uint32_t n = outline.count();
  if (n == 0 || i < 0) return {};
  return outline[uint32_t(i) % n];
}

void Ifc_Parameterized_Profile_Def::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (position_) position_->move_to_model(target, source);
  Ifc_Profile_Def::move_references(target, source);
}

// ---- rectangles

void Ifc_Rectangle_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  double x = x_dim_ / 2, y = y_dim_ / 2;
  Outline_Pen pen(out);
  pen.to(-x, -y);
  pen.to(x, -y);
  pen.to(x, y);
  pen.to(-x, y);
}

void Ifc_Rounded_Rectangle_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  double x = x_dim() / 2, y = y_dim() / 2, r = rounding_radius_;
  Outline_Pen pen(out);
  pen.to(-x + r, -y);
  pen.to(x - r, -y);
  pen.arc(4, r);
  pen.to(x, -y + r);
  pen.to(x, y - r);
  pen.arc(1, r);
  pen.to(x - r, y);
  pen.to(-x + r, y);
  pen.arc(2, r);
  pen.to(-x, y - r);
  pen.to(-x, -y + r);
  pen.arc(3, r);
}

namespace {

// The hollow rectangle's outline: corners rounded only when the radius is above 0; without
// rounding the first corner is written again at the end.
void hollow_rectangle_outline(double x_dim, double y_dim, double r, Dptr_vct<Vector3d>& out) {
  double x = x_dim / 2, y = y_dim / 2;
  bool round = r > 0;
  Outline_Pen pen(out);
  pen.to(-x + r, -y);
  pen.to(x - r, -y);
  if (round) {
    pen.arc(4, r);
    pen.to(x, -y + r);
  }
  pen.to(x, y - r);
  if (round) {
    pen.arc(1, r);
    pen.to(x - r, y);
  }
  pen.to(-x + r, y);
  if (round) {
    pen.arc(2, r);
    pen.to(-x, y - r);
  }
  pen.to(-x, -y + r);
  if (round) pen.arc(3, r);
}

}  // namespace

void Ifc_Rectangle_Hollow_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  hollow_rectangle_outline(x_dim(), y_dim(), outer_fillet_radius_, out);
}

void Ifc_Rectangle_Hollow_Profile_Def::build_outline() {
  Ifc_Rectangle_Profile_Def::build_outline();
  inner_outline_.prepare([this](Dptr_vct<Vector3d>& inner) {
    double t2 = 2 * wall_thickness_;
    hollow_rectangle_outline(x_dim() - t2, y_dim() - t2, inner_fillet_radius_, inner);
    place(inner);
    return true;
  });
}

int Ifc_Rectangle_Hollow_Profile_Def::inner_count(int) {
  return int(inner_outline_.get().count());
}

Vector3d Ifc_Rectangle_Hollow_Profile_Def::inner_point(int, int j) {
  return inner_outline_.get()[uint32_t(j)];
}

// ---- trapezium

void Ifc_Trapezium_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  double b = bottom_x_dim_ / 2, y = y_dim_ / 2;
  Outline_Pen pen(out);
  pen.to(-b, -y);
  pen.to(b, -y);
  pen.to(-b + top_x_offset_ + top_x_dim_, y);
  pen.to(-b + top_x_offset_, y);
}
