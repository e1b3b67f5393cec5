// The I, L, U, C, Z and T shapes and the crane rails.
#include "geometry/profiles_parameterized.h"
#include "ifc/step_access.h"
#include "outline_pen.h"

namespace {

double dim(const Step_Entity* record, int i) { return step_param_abs_real(record, i); }

// The outline shared by both asymmetric I-shapes: bottom flange w × tb, top flange wt × tt.
void asymmetric_i_outline(double w, double d, double tw, double tb, double wt, double tt,
                          Dptr_vct<Vector3d>& out) {
  Outline_Pen pen(out);
  pen.to(-w / 2, -d / 2);
  pen.to(w / 2, -d / 2);
  pen.to(w / 2, -d / 2 + tb);
  pen.to(tw / 2, -d / 2 + tb);
  pen.to(tw / 2, d / 2 - tt);
  pen.to(wt / 2, d / 2 - tt);
  pen.to(wt / 2, d / 2);
  pen.to(-wt / 2, d / 2);
  pen.to(-wt / 2, d / 2 - tt);
  pen.to(-tw / 2, d / 2 - tt);
  pen.to(-tw / 2, -d / 2 + tb);
  pen.to(-w / 2, -d / 2 + tb);
}

// Both crane rails: a base of width wb and depth bd, a web, a head of width wh and depth hd.
void crane_rail_outline(double h, double wb, double wh, double hd, double tw, double bd,
                        Dptr_vct<Vector3d>& out) {
  Outline_Pen pen(out);
  pen.to(-wb / 2, -h / 2);
  pen.to(wb / 2, -h / 2);
  pen.to(wb / 2, -h / 2 + bd);
  pen.to(tw / 2, -h / 2 + bd);
  pen.to(tw / 2, h / 2 - hd);
  pen.to(wh / 2, h / 2 - hd);
  pen.to(wh / 2, h / 2);
  pen.to(-wh / 2, h / 2);
  pen.to(-wh / 2, h / 2 - hd);
  pen.to(-tw / 2, h / 2 - hd);
  pen.to(-tw / 2, -h / 2 + bd);
  pen.to(-wb / 2, -h / 2 + bd);
}

}  // namespace

// ---- I-shapes

void Ifc_IShape_Profile_Def_3::append_outline(Dptr_vct<Vector3d>& out) {
  double w = overall_width_ / 2, d = overall_depth_ / 2, tw = web_thickness_ / 2;
  double tf = flange_thickness_, r = fillet_radius_;
  bool round = r > 0;
  Outline_Pen pen(out);
  pen.to(-w, -d);
  pen.to(w, -d);
  pen.to(w, -d + tf);
  pen.to(tw + r, -d + tf);
  if (round) {
    pen.rarc(3, r);
    pen.to(tw, -d + tf + r);
  }
  pen.to(tw, d - tf - r);
  if (round) {
    pen.rarc(2, r);
    pen.to(tw + r, d - tf);
  }
  pen.to(w, d - tf);
  pen.to(w, d);
  pen.to(-w, d);
  pen.to(-w, d - tf);
  pen.to(-tw - r, d - tf);
  if (round) {
    pen.rarc(1, r);
    pen.to(-tw, d - tf - r);
  }
  pen.to(-tw, -d + tf + r);
  if (round) {
    pen.rarc(4, r);
    pen.to(-tw - r, -d + tf);
  }
  pen.to(-w, -d + tf);
}

void Ifc_Asymmetric_IShape_Profile_Def_3::append_outline(Dptr_vct<Vector3d>& out) {
  asymmetric_i_outline(overall_width_, overall_depth_, web_thickness_, flange_thickness_,
                       top_flange_width_, top_flange_thickness_, out);
}

void Ifc_IShape_Profile_Def_4::append_outline(Dptr_vct<Vector3d>& out) {
  double w = overall_width_ / 2, d = overall_depth_ / 2, tw = web_thickness_ / 2;
  double tf = flange_thickness_, r = fillet_radius_, e = flange_edge_radius_;
  bool round = r > 0, edge = e > 0;
  Outline_Pen pen(out);
  pen.to(-w, -d);
  pen.to(w, -d);
  pen.to(w, -d + tf - e);
  if (edge) {
    pen.arc(1, e);
    pen.to(w - e, -d + tf);
  }
  pen.to(tw + r, -d + tf);
  if (round) {
    pen.rarc(3, r);
    pen.to(tw, -d + tf + r);
  }
  pen.to(tw, d - tf - r);
  if (round) {
    pen.rarc(2, r);
    pen.to(tw + r, d - tf);
  }
  pen.to(w - e, d - tf);
  if (edge) {
    pen.arc(4, e);
    pen.to(w, d - tf + e);
  }
  pen.to(w, d);
  pen.to(-w, d);
  pen.to(-w, d - tf + e);
  if (edge) {
    pen.arc(3, e);
    pen.to(-w + e, d - tf);
  }
  pen.to(-tw - r, d - tf);
  if (round) {
    pen.rarc(1, r);
    pen.to(-tw, d - tf - r);
  }
  pen.to(-tw, -d + tf + r);
  if (round) {
    pen.rarc(4, r);
    pen.to(-tw - r, -d + tf);
  }
  pen.to(-w + e, -d + tf);
  if (edge) {
    pen.arc(2, e);
    pen.to(-w, -d + tf - e);
  }
}

void Ifc_Asymmetric_IShape_Profile_Def_4::append_outline(Dptr_vct<Vector3d>& out) {
  asymmetric_i_outline(bottom_flange_width_, overall_depth_, web_thickness_,
                       bottom_flange_thickness_, top_flange_width_, top_flange_thickness_, out);
}

// ---- L, U, C, Z, T

Ifc_LShape_Profile_Def::Ifc_LShape_Profile_Def(const Step_Entity* record)
    : Ifc_Parameterized_Profile_Def(record),
      depth_(dim(record, 3)),
      width_(dim(record, 4)),
      thickness_(dim(record, 5)) {
  // An equal-legged angle may leave Width out.
  if (width_ == 0.0) width_ = depth_;
}

void Ifc_LShape_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  double d = depth_ / 2, w = width_ / 2, t = thickness_;
  Outline_Pen pen(out);
  pen.to(-w, -d);
  pen.to(w, -d);
  pen.to(w, -d + t);
  pen.to(-w + t, -d + t);
  pen.to(-w + t, d);
  pen.to(-w, d);
}

void Ifc_UShape_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  double d = depth_ / 2, b = flange_width_ / 2, tw = web_thickness_, tf = flange_thickness_;
  Outline_Pen pen(out);
  pen.to(-b, -d);
  pen.to(b, -d);
  pen.to(b, -d + tf);
  pen.to(-b + tw, -d + tf);
  pen.to(-b + tw, d - tf);
  pen.to(b, d - tf);
  pen.to(b, d);
  pen.to(-b, d);
}

void Ifc_CShape_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  double d = depth_ / 2, w = width_ / 2, t = wall_thickness_, g = girth_;
  Outline_Pen pen(out);
  pen.to(-w, -d);
  pen.to(w, -d);
  pen.to(w, -d + g);
  pen.to(w - t, -d + g);
  pen.to(w - t, -d + t);
  pen.to(-w + t, -d + t);
  pen.to(-w + t, d - t);
  pen.to(w - t, d - t);
  pen.to(w - t, d - g);
  pen.to(w, d - g);
  pen.to(w, d);
  pen.to(-w, d);
}

void Ifc_ZShape_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  double d = depth_ / 2, b = flange_width_, tw = web_thickness_ / 2, tf = flange_thickness_;
  Outline_Pen pen(out);
  pen.to(-tw, -d);
  pen.to(b - tw, -d);
  pen.to(b - tw, -d + tf);
  pen.to(tw, -d + tf);
  pen.to(tw, d);
  pen.to(tw - b, d);
  pen.to(tw - b, d - tf);
  pen.to(-tw, d - tf);
}

void Ifc_TShape_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  double d = depth_ / 2, b = flange_width_ / 2, tw = web_thickness_ / 2, tf = flange_thickness_;
  Outline_Pen pen(out);
  pen.to(-tw, -d);
  pen.to(tw, -d);
  pen.to(tw, d - tf);
  pen.to(b, d - tf);
  pen.to(b, d);
  pen.to(-b, d);
  pen.to(-b, d - tf);
  pen.to(-tw, d - tf);
}

// ---- crane rails

void Ifc_Crane_Rail_FShape_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  crane_rail_outline(overall_height_, head_width_, head_width_, head_depth2_, web_thickness_,
                     base_depth2_, out);
}

void Ifc_Crane_Rail_AShape_Profile_Def::append_outline(Dptr_vct<Vector3d>& out) {
  crane_rail_outline(overall_height_, base_width2_, head_width_, head_depth2_, web_thickness_,
                     base_depth1_, out);
}
