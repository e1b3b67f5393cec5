#pragma once
// Profiles that take their shape from curves or from other profiles: arbitrary closed and open
// profiles, centre-line profiles, profiles with voids, derived and composite profiles.
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/dptr_vct.h"
#include "foundation/shared_parts.h"
#include "geometry/curves.h"
#include "geometry/profile_def.h"
#include "math/matrix.h"

class Ifc_Cartesian_Transformation_Operator;

// The outer loop is the points of OuterCurve (2).
class Ifc_Arbitrary_Closed_Profile_Def : public Ifc_Profile_Def {
 public:
  Ifc_Arbitrary_Closed_Profile_Def() = default;
  explicit Ifc_Arbitrary_Closed_Profile_Def(const Step_Entity* record);

  void build_outline() override;
  int outer_count() override;
  Vector3d outer_point(int i) override;
  Ifc_Curve* outer_curve() const { return curve_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Curve* curve_ = nullptr;
};

// The outer loop is the points of Curve (2), as they are.
class Ifc_Arbitrary_Open_Profile_Def : public Ifc_Profile_Def {
 public:
  Ifc_Arbitrary_Open_Profile_Def() = default;
  explicit Ifc_Arbitrary_Open_Profile_Def(const Step_Entity* record);

  void build_outline() override;
  int outer_count() override;
  Vector3d outer_point(int i) override;
  Ifc_Curve* curve() const { return curve_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Curve* curve_ = nullptr;
};

// A band of width Thickness (3) centred on the curve: the outline runs along one side of the
// curve and back along the other, each side half the thickness away, corners moved along the
// bisector. The first point is not repeated.
class Ifc_Center_Line_Profile_Def : public Ifc_Arbitrary_Open_Profile_Def {
 public:
  Ifc_Center_Line_Profile_Def() = default;
  explicit Ifc_Center_Line_Profile_Def(const Step_Entity* record);

  void build_outline() override;
  int outer_count() override;
  Vector3d outer_point(int i) override;
  double thickness() const { return thickness_; }

 private:
  double thickness_ = 0.0;
  // Built on the main thread before the geometry run's workers read it.
  Prepared_Part<Dptr_vct<Vector3d>, profile_outline_part> outline_;
};

// An open cross-section of a road or terrain surface (IFC 4.3): a line of points from
// OffsetPoint (6; the origin when absent), each step Widths[i] (3) at Slopes[i] (4, a plane angle
// from the profile's x axis towards its y axis, in the model's unit). With HorizontalWidths (2)
// a width is the step's run along x, else its length along the slope. Tags (5), one per point,
// are kept. Steps beyond the shorter of the two lists, and a horizontal width at a vertical
// slope, are left out.
class Ifc_Open_Cross_Profile_Def : public Ifc_Profile_Def {
 public:
  Ifc_Open_Cross_Profile_Def() = default;
  explicit Ifc_Open_Cross_Profile_Def(const Step_Entity* record);

  void build_outline() override;
  int outer_count() override;
  Vector3d outer_point(int i) override;
  // Open: no area.
  double area() override { return 0.0; }
  // The length of the line, without a closing side.
  double perimeter() override;
  const std::vector<const char16_t*>& tags() const { return tags_; }

 private:
  bool horizontal_widths_ = false;
  std::vector<double> widths_;
  std::vector<double> slopes_;
  std::vector<const char16_t*> tags_;
  Vector3d offset_;
  // Built on the main thread (the slopes' unit is the run's) before the workers read it.
  Prepared_Part<Dptr_vct<Vector3d>, profile_outline_part> outline_;
};

// An arbitrary closed profile with holes: one inner loop per curve of InnerCurves (3).
class Ifc_Arbitrary_Profile_Def_With_Voids : public Ifc_Arbitrary_Closed_Profile_Def {
 public:
  Ifc_Arbitrary_Profile_Def_With_Voids() = default;
  explicit Ifc_Arbitrary_Profile_Def_With_Voids(const Step_Entity* record);

  void build_outline() override;
  int inner_loop_count() override;
  int inner_count(int loop) override;
  Vector3d inner_point(int loop, int j) override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Curve*> inner_curves_{1};
};

// ParentProfile (2) moved by the 2D Operator (3): outer and inner loops alike. Label (4).
class Ifc_Derived_Profile_Def : public Ifc_Profile_Def {
 public:
  Ifc_Derived_Profile_Def() = default;
  explicit Ifc_Derived_Profile_Def(const Step_Entity* record);

  void build_outline() override;
  int outer_count() override;
  Vector3d outer_point(int i) override;
  int inner_loop_count() override;
  int inner_count(int loop) override;
  Vector3d inner_point(int loop, int j) override;

  Ifc_Profile_Def* parent() const { return parent_; }
  const char16_t* label() const { return label_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  // The parent unless this profile is already asking it (a parent chain that loops).
  Ifc_Profile_Def* usable_parent();
  Vector3d transformed(const Vector3d& p) const;

  Ifc_Profile_Def* parent_ = nullptr;
  Ifc_Cartesian_Transformation_Operator* operator_ = nullptr;
  const char16_t* label_ = nullptr;
  std::optional<OpenGL::Matrix> matrix_;
};

// Profiles (2), without composite members, and Label (3). The solids take no points from a
// composite profile: its outer loop is empty; its members are its parts.
class Ifc_Composite_Profile_Def : public Ifc_Profile_Def {
 public:
  Ifc_Composite_Profile_Def() = default;
  explicit Ifc_Composite_Profile_Def(const Step_Entity* record);

  void build_outline() override;
  int part_count() override;
  Ifc_Profile_Def* part(int i) override;
  const char16_t* label() const { return label_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Profile_Def*> members_{1};
  const char16_t* label_ = nullptr;
};
