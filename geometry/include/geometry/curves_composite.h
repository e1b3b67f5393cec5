#pragma once
// Curves built from other curves: offset curves, composite curves with their segments, and
// geometric sets. A malformed file whose references loop back to a curve whose points are being
// kept or sampled stops there: the inner request adds nothing (keep_points), or the sample fails.
#include <cstdint>

#include "foundation/dptr_vct.h"
#include "geometry/curves.h"

class Ifc_Curve_Segment;

// The basis curve's points moved sideways by Distance: in the basis plane to the left of the
// direction of travel (2D), or along tangent × RefDirection (3D). Corners are mitred so that
// both sides keep the distance; very sharp corners are limited (see curve_offset.h). The common
// base of the 2D and 3D offset curves.
class Ifc_Offset_Curve : public Ifc_Curve {
 public:
  Ifc_Offset_Curve() = default;
  // BasisCurve (0), Distance (1, signed), SelfIntersect (2, stored only).
  explicit Ifc_Offset_Curve(const Step_Entity* record);

  Ifc_Curve* basis_curve() const { return basis_; }
  double distance() const { return distance_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // The basis curve's kept points, offset.
  void make_points(Dptr_vct<Vector3d>& out) override;
  // The unit vector pointing to the positive offset side of a segment running along
  // `tangent` (a unit vector); (0, 0, 0) where that side is undefined.
  virtual Vector3d side_of(const Vector3d& tangent) const = 0;

 private:
  Ifc_Curve* basis_ = nullptr;
  double distance_ = 0.0;
  uint8_t self_intersect_ = 0;
};

class Ifc_Offset_Curve_2D : public Ifc_Offset_Curve {
 public:
  Ifc_Offset_Curve_2D() = default;
  explicit Ifc_Offset_Curve_2D(const Step_Entity* record) : Ifc_Offset_Curve(record) {}

 protected:
  // The tangent turned by +90 degrees in the x-y plane.
  Vector3d side_of(const Vector3d& tangent) const override;
};

class Ifc_Offset_Curve_3D : public Ifc_Offset_Curve {
 public:
  Ifc_Offset_Curve_3D() = default;
  // As the 2D curve, plus RefDirection (3).
  explicit Ifc_Offset_Curve_3D(const Step_Entity* record);

  Ifc_Direction* ref_direction() const { return ref_direction_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // tangent × RefDirection, normalised; (0, 0, 0) without RefDirection or along it.
  Vector3d side_of(const Vector3d& tangent) const override;

 private:
  Ifc_Direction* ref_direction_ = nullptr;
};

// Not geometric: a part of a composite curve.
class Ifc_Composite_Curve_Segment : public Ifc_Representation_Item {
 public:
  Ifc_Composite_Curve_Segment() = default;
  // Transition (0, stored only), SameSense (1, true unless .F.), ParentCurve (2).
  explicit Ifc_Composite_Curve_Segment(const Step_Entity* record);

  int32_t transition() const { return transition_; }
  bool same_sense() const { return same_sense_; }
  Ifc_Curve* parent_curve() const { return parent_curve_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  int32_t transition_ = -1;
  bool same_sense_ = true;
  Ifc_Curve* parent_curve_ = nullptr;
};

// The segments' points joined: a point closer than 0.001 to the one before it is dropped, and a
// curve whose end comes that close to its start ends exactly on it.
//
// IFC 4.3 composites of IfcCurveSegment (alignments, and profiles drawn with them) are the
// kernel's Composite_Curve of those segments as their path, their points sampled from it. A
// composite mixing both kinds of segment has neither points nor sample.
class Ifc_Composite_Curve : public Ifc_Bounded_Curve {
 public:
  Ifc_Composite_Curve() = default;
  // Segments (0) in file order, SelfIntersect (1, stored only).
  explicit Ifc_Composite_Curve(const Step_Entity* record);

  // The segments' samples joined as make_points joins their points; false for curve segments,
  // whose points are only kept.
  bool sample(std::vector<Vector3d>& out) const override;
  const Dptr_vct<Ifc_Composite_Curve_Segment*>& segments() const { return segments_; }
  const Dptr_vct<Ifc_Curve_Segment*>& curve_segments() const { return curve_segments_; }
  // A segment could not be evaluated (known once the path is kept).
  Undrawn_Geometry undrawn_geometry() const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // The segments' kept points joined; curve segments: the path sampled.
  void make_points(Dptr_vct<Vector3d>& out) override;
  // Curve segments: the kernel's composite of them.
  std::unique_ptr<const alignment::Alignment_Curve> make_path() override;
  // Written by make_path (main thread): a curve segment was left out or is faulty.
  bool unusable_segments_ = false;

 private:
  Dptr_vct<Ifc_Composite_Curve_Segment*> segments_{1};
  Dptr_vct<Ifc_Curve_Segment*> curve_segments_{1};
  uint8_t self_intersect_ = 0;
  bool mixed_segments_ = false;  // curve segments beside composite curve segments
};

// IFC2X3's 2D composite curve: a composite curve.
class Ifc_2D_Composite_Curve : public Ifc_Composite_Curve {
 public:
  Ifc_2D_Composite_Curve() = default;
  explicit Ifc_2D_Composite_Curve(const Step_Entity* record) : Ifc_Composite_Curve(record) {}
};

// Elements (0) that are geometric representation items, in file order; item kind 297.
class Ifc_Geometric_Set : public Ifc_Geometric_Representation_Item {
 public:
  Ifc_Geometric_Set();
  explicit Ifc_Geometric_Set(const Step_Entity* record);

  void generate(const Mesh_Gate::Edit& edit) override;
  // The elements' points are what the set shares with other items: each element prepares its
  // own.
  void prepare_shared_parts() override;
  // True when any element is drawable (asked in order up to the first that is).
  bool is_drawable() const override;
  // Every element's lines.
  void draw_lines(Line_Sink& sink) const override;
  const Dptr_vct<Ifc_Geometric_Representation_Item*>& elements() const { return elements_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Geometric_Representation_Item*> elements_{1};
};
