#pragma once
// The curves of road and rail axes as the records give them: the parent curves that only curve
// segments use (spirals, polynomial curves; lines and circles are the plain curves), curve
// segments, gradient curves, segmented reference curves (cant) and curves offset by distances.
// Composite curves of curve segments are Ifc_Composite_Curve's (curves_composite.h).
//
// Each makes its kernel curve (alignment_curves.h) once, on the main thread, as its path
// (make_path), and its points by sampling that path to a chord tolerance of 1 cm in the file's
// units. A curve whose values cannot be evaluated draws what it can, and says so through
// undrawn_geometry (the "not drawn" warning names it).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/dptr_vct.h"
#include "geometry/alignment_curves.h"
#include "geometry/curves_composite.h"

class Ifc_Placement;
class Ifc_Axis2_Placement3D;

// A parent curve of curve segments: Position (0) and its terms. Unbounded, so without points of
// its own.
class Ifc_Alignment_Parent_Curve : public Ifc_Curve {
 public:
  Ifc_Alignment_Parent_Curve() = default;
  explicit Ifc_Alignment_Parent_Curve(const Step_Entity* record);

  // The kernel's parent for a segment of `segment_length` (cosine and sine spirals span the
  // segment that uses them).
  virtual alignment::Parent_Curve parent_curve(double segment_length) const = 0;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  const alignment::Placement_2D& position() const { return position_; }

 private:
  Ifc_Placement* position_item_ = nullptr;
  alignment::Placement_2D position_;
};

// ClothoidConstant (1).
class Ifc_Clothoid : public Ifc_Alignment_Parent_Curve {
 public:
  Ifc_Clothoid() = default;
  explicit Ifc_Clothoid(const Step_Entity* record);
  alignment::Parent_Curve parent_curve(double segment_length) const override;

 private:
  double constant_ = 0.0;
};

// CosineTerm (1), ConstantTerm (2, optional).
class Ifc_Cosine_Spiral : public Ifc_Alignment_Parent_Curve {
 public:
  Ifc_Cosine_Spiral() = default;
  explicit Ifc_Cosine_Spiral(const Step_Entity* record);
  alignment::Parent_Curve parent_curve(double segment_length) const override;

 private:
  double cosine_ = 0.0;
  std::optional<double> constant_;
};

// SineTerm (1), LinearTerm (2, optional), ConstantTerm (3, optional).
class Ifc_Sine_Spiral : public Ifc_Alignment_Parent_Curve {
 public:
  Ifc_Sine_Spiral() = default;
  explicit Ifc_Sine_Spiral(const Step_Entity* record);
  alignment::Parent_Curve parent_curve(double segment_length) const override;

 private:
  double sine_ = 0.0;
  std::optional<double> linear_, constant_;
};

// The second-, third- and seventh-order polynomial spirals: the terms from the highest power
// (attribute 1) down to the constant (attribute order + 1).
class Ifc_Polynomial_Spiral : public Ifc_Alignment_Parent_Curve {
 public:
  Ifc_Polynomial_Spiral() = default;
  Ifc_Polynomial_Spiral(const Step_Entity* record, int order);
  alignment::Parent_Curve parent_curve(double segment_length) const override;

 private:
  std::array<std::optional<double>, 8> terms_{};
};

class Ifc_Second_Order_Polynomial_Spiral : public Ifc_Polynomial_Spiral {
 public:
  explicit Ifc_Second_Order_Polynomial_Spiral(const Step_Entity* record)
      : Ifc_Polynomial_Spiral(record, 2) {}
};

class Ifc_Third_Order_Polynomial_Spiral : public Ifc_Polynomial_Spiral {
 public:
  explicit Ifc_Third_Order_Polynomial_Spiral(const Step_Entity* record)
      : Ifc_Polynomial_Spiral(record, 3) {}
};

class Ifc_Seventh_Order_Polynomial_Spiral : public Ifc_Polynomial_Spiral {
 public:
  explicit Ifc_Seventh_Order_Polynomial_Spiral(const Step_Entity* record)
      : Ifc_Polynomial_Spiral(record, 7) {}
};

// CoefficientsX (1), CoefficientsY (2); CoefficientsZ (3) is not read: segments are plane.
class Ifc_Polynomial_Curve : public Ifc_Alignment_Parent_Curve {
 public:
  Ifc_Polynomial_Curve() = default;
  explicit Ifc_Polynomial_Curve(const Step_Entity* record);
  alignment::Parent_Curve parent_curve(double segment_length) const override;

 private:
  std::vector<double> x_, y_;
};

// Transition (0, stored only), Placement (1), SegmentStart (2) and SegmentLength (3) as a length
// or a parameter (a circle's in the file's plane angle unit), ParentCurve (4): a line, a circle,
// a spiral or a polynomial curve. Its path is the kernel's Curve_Segment, in its placement's
// plane.
class Ifc_Curve_Segment : public Ifc_Curve {
 public:
  Ifc_Curve_Segment() = default;
  explicit Ifc_Curve_Segment(const Step_Entity* record);

  Ifc_Curve* parent() const { return parent_; }
  Ifc_Placement* placement() const { return placement_; }
  // The kept path as a segment (null before keep_points, or when it could not be made).
  const alignment::Curve_Segment* segment() const;
  Undrawn_Geometry undrawn_geometry() const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  void make_points(Dptr_vct<Vector3d>& out) override;
  std::unique_ptr<const alignment::Alignment_Curve> make_path() override;

 private:
  Ifc_Placement* placement_ = nullptr;
  alignment::Curve_Measure start_, length_;
  Ifc_Curve* parent_ = nullptr;
  bool unusable_ = false;  // written by make_path (main thread)
};

// The kernel segments of curve segments, each kept first (main thread); false when one is
// missing or cannot be evaluated (it is then left out).
bool keep_kernel_segments(const Dptr_vct<Ifc_Curve_Segment*>& items,
                          std::vector<alignment::Curve_Segment>& out);

// Heights over BaseCurve (2), a composite curve of curve segments in plan: Segments (0) are the
// vertical segments in the plane of (distance along, height); EndPoint (3) is not read.
class Ifc_Gradient_Curve : public Ifc_Composite_Curve {
 public:
  Ifc_Gradient_Curve() = default;
  explicit Ifc_Gradient_Curve(const Step_Entity* record);
  Ifc_Curve* base_curve() const { return base_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  std::unique_ptr<const alignment::Alignment_Curve> make_path() override;

 private:
  Ifc_Curve* base_ = nullptr;
};

// Cant over BaseCurve (2), a gradient curve: Segments (0) placed by 3D placements whose location
// gives (distance along, height) and whose Axis the roll; EndPoint (3) gives the end's. The
// cant is taken linearly between those placements (see Cant_Curve).
class Ifc_Segmented_Reference_Curve : public Ifc_Composite_Curve {
 public:
  Ifc_Segmented_Reference_Curve() = default;
  explicit Ifc_Segmented_Reference_Curve(const Step_Entity* record);
  Ifc_Curve* base_curve() const { return base_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  std::unique_ptr<const alignment::Alignment_Curve> make_path() override;

 private:
  Ifc_Curve* base_ = nullptr;
  Ifc_Axis2_Placement3D* end_point_ = nullptr;
};

class Ifc_Point_By_Distance_Expression;

// BasisCurve (0) at the OffsetValues (1), points by distance along it with lateral and vertical
// offsets, taken linearly between them; Tag (2) is not read.
class Ifc_Offset_Curve_By_Distances : public Ifc_Curve {
 public:
  Ifc_Offset_Curve_By_Distances() = default;
  explicit Ifc_Offset_Curve_By_Distances(const Step_Entity* record);
  Undrawn_Geometry undrawn_geometry() const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  void make_points(Dptr_vct<Vector3d>& out) override;
  std::unique_ptr<const alignment::Alignment_Curve> make_path() override;

 private:
  Ifc_Curve* basis_ = nullptr;
  Dptr_vct<Ifc_Point_By_Distance_Expression*> offsets_{1};
  bool unusable_ = false;  // written by make_path (main thread)
};

// A placement seen in its plane: location and x axis ((0, 0) and +x for none).
alignment::Placement_2D alignment_placement(const Ifc_Placement* placement);

// Points and samples a curve whose points come from its path: the path kept, then sampled to
// the chord tolerance of 1 cm in the file's units.
void sample_kept_path(const alignment::Alignment_Curve* path, Dptr_vct<Vector3d>& out);
