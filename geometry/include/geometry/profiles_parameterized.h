#pragma once
// The parameterised profiles: standard cross-sections given by a few dimensions and a 2D
// placement. Polygonal kinds build their outline once (build_outline) in a fixed point order,
// counter-clockwise, and hand it out with the first point repeated at the end; circles and
// ellipses compute their points on request with the current `circle_points`.
//
// Dimensions are stored as absolute values unless a kind says "signed"; an absent attribute
// reads as 0 and gives degenerate (repeated or collinear) points. Dimensions are not checked
// against each other.
#include <cstdint>

#include "foundation/dptr_vct.h"
#include "foundation/shared_parts.h"
#include "geometry/profile_def.h"
#include "math/matrix.h"

class Ifc_Placement;

class Ifc_Parameterized_Profile_Def : public Ifc_Profile_Def {
 public:
  Ifc_Parameterized_Profile_Def() = default;
  // Position (2), null when absent (the identity placement).
  explicit Ifc_Parameterized_Profile_Def(const Step_Entity* record);

  // Polygonal kinds: the outline, built once and moved by the position matrix.
  void build_outline() override;
  // The outline's count + 1 (the first point repeated), 0 before the outline is built.
  int outer_count() override;
  // Outline point i modulo the count.
  Vector3d outer_point(int i) override;

  // The position matrix: the identity, then Position's placement; taken when the record is
  // read, so points asked before build_outline are placed too.
  const OpenGL::Matrix& get_position() const { return position_matrix_; }
  Ifc_Placement* position() const { return position_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // Appends the kind's outline in profile coordinates (z = 0); kinds whose points are
  // computed on request append nothing.
  virtual void append_outline(Dptr_vct<Vector3d>& out);
  // Replaces every point p by position matrix × p.
  void place(Dptr_vct<Vector3d>& points);

 private:
  Ifc_Placement* position_ = nullptr;
  OpenGL::Matrix position_matrix_;
  // Built on the main thread before the geometry run's workers read it.
  Prepared_Part<Dptr_vct<Vector3d>, profile_outline_part> outline_;
};

// XDim (3), YDim (4).
class Ifc_Rectangle_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_Rectangle_Profile_Def() = default;
  explicit Ifc_Rectangle_Profile_Def(const Step_Entity* record);
  double x_dim() const { return x_dim_; }
  double y_dim() const { return y_dim_; }

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double x_dim_ = 0.0;
  double y_dim_ = 0.0;
};

// RoundingRadius (5): every corner rounded, the corner points doubled when the radius is 0.
class Ifc_Rounded_Rectangle_Profile_Def : public Ifc_Rectangle_Profile_Def {
 public:
  Ifc_Rounded_Rectangle_Profile_Def() = default;
  explicit Ifc_Rounded_Rectangle_Profile_Def(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double rounding_radius_ = 0.0;
};

// WallThickness (5), InnerFilletRadius (6), OuterFilletRadius (7); one inner loop, the
// rectangle shrunk by the wall on every side, without a repeated closing point.
class Ifc_Rectangle_Hollow_Profile_Def : public Ifc_Rectangle_Profile_Def {
 public:
  Ifc_Rectangle_Hollow_Profile_Def() = default;
  explicit Ifc_Rectangle_Hollow_Profile_Def(const Step_Entity* record);

  void build_outline() override;
  int inner_loop_count() override { return 1; }
  int inner_count(int loop) override;
  Vector3d inner_point(int loop, int j) override;

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double wall_thickness_ = 0.0;
  double inner_fillet_radius_ = 0.0;
  double outer_fillet_radius_ = 0.0;
  Prepared_Part<Dptr_vct<Vector3d>, profile_outline_part> inner_outline_;
};

// BottomXDim (3), TopXDim (4), YDim (5), TopXOffset (6, signed).
class Ifc_Trapezium_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_Trapezium_Profile_Def() = default;
  explicit Ifc_Trapezium_Profile_Def(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double bottom_x_dim_ = 0.0;
  double top_x_dim_ = 0.0;
  double y_dim_ = 0.0;
  double top_x_offset_ = 0.0;
};

// IFC2X3: OverallWidth (3), OverallDepth (4), WebThickness (5), FlangeThickness (6),
// FilletRadius (7).
class Ifc_IShape_Profile_Def_3 : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_IShape_Profile_Def_3() = default;
  explicit Ifc_IShape_Profile_Def_3(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

  double overall_width_ = 0.0;
  double overall_depth_ = 0.0;
  double web_thickness_ = 0.0;
  double flange_thickness_ = 0.0;
  double fillet_radius_ = 0.0;
};

// IFC2X3: the I-shape's attributes (its fillet unused) with TopFlangeWidth (8) and
// TopFlangeThickness (9); no fillets.
class Ifc_Asymmetric_IShape_Profile_Def_3 : public Ifc_IShape_Profile_Def_3 {
 public:
  Ifc_Asymmetric_IShape_Profile_Def_3() = default;
  explicit Ifc_Asymmetric_IShape_Profile_Def_3(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double top_flange_width_ = 0.0;
  double top_flange_thickness_ = 0.0;
};

// IFC4: as IFC2X3 plus FlangeEdgeRadius (8) rounding the inner corners of the flange tips.
class Ifc_IShape_Profile_Def_4 : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_IShape_Profile_Def_4() = default;
  explicit Ifc_IShape_Profile_Def_4(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double overall_width_ = 0.0;
  double overall_depth_ = 0.0;
  double web_thickness_ = 0.0;
  double flange_thickness_ = 0.0;
  double fillet_radius_ = 0.0;
  double flange_edge_radius_ = 0.0;
};

// IFC4, all signed: BottomFlangeWidth (3), OverallDepth (4), WebThickness (5),
// BottomFlangeThickness (6), TopFlangeWidth (8), TopFlangeThickness (9); no fillets.
class Ifc_Asymmetric_IShape_Profile_Def_4 : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_Asymmetric_IShape_Profile_Def_4() = default;
  explicit Ifc_Asymmetric_IShape_Profile_Def_4(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double bottom_flange_width_ = 0.0;
  double overall_depth_ = 0.0;
  double web_thickness_ = 0.0;
  double bottom_flange_thickness_ = 0.0;
  double top_flange_width_ = 0.0;
  double top_flange_thickness_ = 0.0;
};

// Depth (3), Width (4; Depth when 0), Thickness (5).
class Ifc_LShape_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_LShape_Profile_Def() = default;
  explicit Ifc_LShape_Profile_Def(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double depth_ = 0.0;
  double width_ = 0.0;
  double thickness_ = 0.0;
};

// Depth (3), FlangeWidth (4), WebThickness (5), FlangeThickness (6).
class Ifc_UShape_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_UShape_Profile_Def() = default;
  explicit Ifc_UShape_Profile_Def(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double depth_ = 0.0;
  double flange_width_ = 0.0;
  double web_thickness_ = 0.0;
  double flange_thickness_ = 0.0;
};

// Depth (3), Width (4), WallThickness (5), Girth (6).
class Ifc_CShape_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_CShape_Profile_Def() = default;
  explicit Ifc_CShape_Profile_Def(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double depth_ = 0.0;
  double width_ = 0.0;
  double wall_thickness_ = 0.0;
  double girth_ = 0.0;
};

// Depth (3), FlangeWidth (4), WebThickness (5), FlangeThickness (6).
class Ifc_ZShape_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_ZShape_Profile_Def() = default;
  explicit Ifc_ZShape_Profile_Def(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double depth_ = 0.0;
  double flange_width_ = 0.0;
  double web_thickness_ = 0.0;
  double flange_thickness_ = 0.0;
};

// Depth (3), FlangeWidth (4), WebThickness (5), FlangeThickness (6).
class Ifc_TShape_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_TShape_Profile_Def() = default;
  explicit Ifc_TShape_Profile_Def(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double depth_ = 0.0;
  double flange_width_ = 0.0;
  double web_thickness_ = 0.0;
  double flange_thickness_ = 0.0;
};

// OverallHeight (3), HeadWidth (4), HeadDepth2 (6), WebThickness (8), BaseDepth2 (10); the base
// as wide as the head.
class Ifc_Crane_Rail_FShape_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_Crane_Rail_FShape_Profile_Def() = default;
  explicit Ifc_Crane_Rail_FShape_Profile_Def(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double overall_height_ = 0.0;
  double head_width_ = 0.0;
  double head_depth2_ = 0.0;
  double web_thickness_ = 0.0;
  double base_depth2_ = 0.0;
};

// OverallHeight (3), BaseWidth2 (4), HeadWidth (6), HeadDepth2 (7), WebThickness (9),
// BaseDepth1 (11).
class Ifc_Crane_Rail_AShape_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_Crane_Rail_AShape_Profile_Def() = default;
  explicit Ifc_Crane_Rail_AShape_Profile_Def(const Step_Entity* record);

 protected:
  void append_outline(Dptr_vct<Vector3d>& out) override;

 private:
  double overall_height_ = 0.0;
  double base_width2_ = 0.0;
  double head_width_ = 0.0;
  double head_depth2_ = 0.0;
  double web_thickness_ = 0.0;
  double base_depth1_ = 0.0;
};

// Radius (3). Points on request: `circle_points` per turn, the last repeating the first.
class Ifc_Circle_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_Circle_Profile_Def() = default;
  explicit Ifc_Circle_Profile_Def(const Step_Entity* record);

  void build_outline() override;
  int outer_count() override;
  Vector3d outer_point(int i) override;
  // π R² and 2 π R.
  double area() override;
  double perimeter() override;
  double radius() const { return radius_; }

 protected:
  // Point i of a turn of `count` points on the circle of radius r, placed.
  Vector3d placed_circle_point(double r, int i, int count);

 private:
  double radius_ = 0.0;
};

// WallThickness (4): one inner loop, the circle of radius R - WallThickness.
class Ifc_Circle_Hollow_Profile_Def : public Ifc_Circle_Profile_Def {
 public:
  Ifc_Circle_Hollow_Profile_Def() = default;
  explicit Ifc_Circle_Hollow_Profile_Def(const Step_Entity* record);

  int inner_loop_count() override { return 1; }
  int inner_count(int loop) override;
  Vector3d inner_point(int loop, int j) override;
  // π t (2R - t); the perimeter is the outer circle's.
  double area() override;
  double wall_thickness() const { return wall_thickness_; }

 private:
  double wall_thickness_ = 0.0;
};

// SemiAxis1 (3), SemiAxis2 (4).
class Ifc_Ellipse_Profile_Def : public Ifc_Parameterized_Profile_Def {
 public:
  Ifc_Ellipse_Profile_Def() = default;
  explicit Ifc_Ellipse_Profile_Def(const Step_Entity* record);

  void build_outline() override;
  int outer_count() override;
  Vector3d outer_point(int i) override;
  // π a b and π (1.5 (a + b) - √(a b)).
  double area() override;
  double perimeter() override;

 private:
  double semi_axis1_ = 0.0;
  double semi_axis2_ = 0.0;
};
