#pragma once
// Placements measured along a curve: a point by distance along a curve with offsets, the
// placement whose location it is (axes given in the curve's frame there), and the object
// placement that uses one. The curve's path and the point's frame are kept on the main thread
// (prepare_shared_parts, before the geometry run's workers resolve placements), read const
// afterwards.
#include <optional>

#include "foundation/shared_parts.h"
#include "geometry/alignment_curves.h"
#include "geometry/placements.h"

class Ifc_Curve;

inline constexpr char point_by_distance_part[] = "a point's frame along its curve";

// DistanceAlong (0, a length or a parameter, both taken as a distance along the curve),
// OffsetLateral (1), OffsetVertical (2), OffsetLongitudinal (3), BasisCurve (4).
class Ifc_Point_By_Distance_Expression : public Ifc_Point {
 public:
  Ifc_Point_By_Distance_Expression() = default;
  explicit Ifc_Point_By_Distance_Expression(const Step_Entity* record);

  alignment::Curve_Measure distance_along() const { return distance_; }
  double offset_lateral() const { return lateral_; }
  double offset_vertical() const { return vertical_; }
  double offset_longitudinal() const { return longitudinal_; }
  Ifc_Curve* basis_curve() const { return basis_; }

  // Keeps the basis curve and the frame at the point (main thread, once); false when the curve
  // has no path (the point is then the origin with the plain axes).
  bool prepare();
  // The curve's frame at the distance, moved to the point by the offsets (lateral along the
  // frame's lateral, vertical along its up, longitudinal along its tangent). A worker reading
  // a frame never prepared stops the thread checks.
  const alignment::Curve_Frame& frame() const { return frame_.get(); }
  Vector3d coordinates() const override { return frame().point; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  alignment::Curve_Measure distance_;
  double lateral_ = 0.0, vertical_ = 0.0, longitudinal_ = 0.0;
  Ifc_Curve* basis_ = nullptr;
  Prepared_Part<alignment::Curve_Frame, point_by_distance_part> frame_;
  bool usable_ = false;
};

// Location (0, a point by distance), Axis (1) and RefDirection (2) in the curve's frame at the
// point (x along the tangent, y lateral, z up; by default the frame itself).
class Ifc_Axis2_Placement_Linear : public Ifc_Axis2_Placement {
 public:
  Ifc_Axis2_Placement_Linear() = default;
  explicit Ifc_Axis2_Placement_Linear(const Step_Entity* record);

  Ifc_Point_By_Distance_Expression* point() const { return point_; }
  bool prepare() { return point_ && point_->prepare(); }
  // M = M x the frame's placement; reads the prepared frame.
  void apply_matrix(OpenGL::Matrix& m) const override;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Point_By_Distance_Expression* point_ = nullptr;
  Ifc_Direction* axis_ = nullptr;
  Ifc_Direction* ref_direction_ = nullptr;
};

// PlacementRelTo (0) and RelativePlacement (1, linear) as a local placement; CartesianPosition
// (2), the same placement as the file's writer computed it, is compared with the computed one.
class Ifc_Linear_Placement : public Ifc_Local_Placement {
 public:
  Ifc_Linear_Placement() = default;
  explicit Ifc_Linear_Placement(const Step_Entity* record);

  // The curve measured along and the point's frame, kept; then the comparison with
  // CartesianPosition. A placement whose curve has no path counts as one the program cannot
  // evaluate. Main thread.
  void prepare_shared_parts() override;
  // How far the computed location lies from CartesianPosition's (file units); none without
  // CartesianPosition or before prepare_shared_parts.
  std::optional<double> position_difference() const { return difference_; }
  // More than 1 mm (in the run's file units) from CartesianPosition: the file id.
  uint64_t off_given_position() const override { return off_position_ ? file_id_ : 0; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Ifc_Axis2_Placement3D* cartesian_position_ = nullptr;
  std::optional<double> difference_;
  uint64_t file_id_ = 0;
  bool off_position_ = false;
  bool prepared_ = false;
};
