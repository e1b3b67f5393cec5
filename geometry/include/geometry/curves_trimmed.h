#pragma once
// Trimmed curves: a line, circle or ellipse cut at two trims, each given by a point, by a
// parameter of the basis curve's parameterisation, or by both.
#include <cstdint>

#include "geometry/curves.h"

// One element of a trimming select (not a model entity): a Cartesian point or a parameter.
struct Ifc_Trimming_Select {
  // kind_point (the type id of IfcCartesianPoint), kind_parameter (of IfcParameterValue) or 0.
  int32_t kind = 0;
  double parameter = 0.0;
  Ifc_Cartesian_Point* point = nullptr;

  static constexpr int32_t kind_point = 93;
  static constexpr int32_t kind_parameter = 372;
};

class Ifc_Trimmed_Curve : public Ifc_Bounded_Curve {
 public:
  Ifc_Trimmed_Curve() = default;
  // BasisCurve (0); Trim1 (1) and Trim2 (2), up to two selects each; SenseAgreement (3, true
  // unless .F.); MasterRepresentation (4).
  explicit Ifc_Trimmed_Curve(const Step_Entity* record);

  // Lines, circles and ellipses are cut as their parameterisations say; B-spline curves by
  // their own parameters or by the points; any other basis that samples is cut at the trim
  // points.
  bool sample(std::vector<Vector3d>& out) const override;
  // The basis curve's piece between the points, against the basis when SenseAgreement is false.
  bool sample_between(const Vector3d& from, const Vector3d& to, bool forward,
                      std::vector<Vector3d>& out) const override;

  Ifc_Curve* basis_curve() const { return basis_; }
  const Ifc_Trimming_Select& select(int trim, int k) const { return trims_[trim][k]; }
  bool sense_agreement() const { return sense_; }
  int32_t master_representation() const { return master_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  // A trim reduced to one value of the form the curve is built from.
  struct Trim_Value {
    bool by_point = false;
    Vector3d point;
    double parameter = 0.0;
  };
  bool trim_has(int trim, int32_t kind) const;
  Trim_Value trim_point_value(int trim) const;
  Trim_Value trim_parameter_value(int trim) const;
  bool prefers_points() const;
  Trim_Value resolve_trim(int trim, bool points_first) const;
  void sample_line(const Ifc_Line& line, std::vector<Vector3d>& out) const;
  void sample_conic(const Ifc_Conic& conic, std::vector<Vector3d>& out) const;
  void sample_other(std::vector<Vector3d>& out) const;

  Ifc_Curve* basis_ = nullptr;
  Ifc_Trimming_Select trims_[2][2];
  bool sense_ = true;
  int32_t master_ = -1;
};
