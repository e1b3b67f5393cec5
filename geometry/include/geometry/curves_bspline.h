#pragma once
// B-spline curves: IfcBSplineCurveWithKnots and IfcRationalBSplineCurveWithKnots (IFC4),
// IfcBezierCurve and IfcRationalBezierCurve (IFC2X3). Their data are checked once when the
// record is read; a curve whose knots, weights or size are unusable has no points. Points
// follow the arc segments of the current settings and the curve's turning.
#include <vector>

#include "geometry/bspline_math.h"
#include "geometry/curves.h"

class Ifc_BSpline_Curve : public Ifc_Bounded_Curve {
 public:
  Ifc_BSpline_Curve() = default;
  // Degree (0), ControlPointsList (1), CurveForm (2), ClosedCurve (3), SelfIntersect (4);
  // the subclasses read their knots and weights.
  explicit Ifc_BSpline_Curve(const Step_Entity* record);

  bool sample(std::vector<Vector3d>& out) const override;
  // The points from parameter t0 to t1 (either order; the range is clamped to the curve's).
  bool sample_range(double t0, double t1, std::vector<Vector3d>& out) const;

  bool usable() const { return usable_; }
  const Bspline_Curve_Data& data() const { return data_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;
  // Called by the subclasses' constructors once the basis and weights are set.
  void finish(bool basis_ok);
  bool basis_ok() const { return basis_ok_; }

  int degree_ = 0;
  Bspline_Curve_Data data_;

 private:
  Dptr_vct<Ifc_Cartesian_Point*> control_points_{1};
  bool basis_ok_ = false;
  bool usable_ = false;
};

class Ifc_BSpline_Curve_With_Knots : public Ifc_BSpline_Curve {
 public:
  Ifc_BSpline_Curve_With_Knots() = default;
  // KnotMultiplicities (5), Knots (6); KnotSpec (7) is not needed.
  explicit Ifc_BSpline_Curve_With_Knots(const Step_Entity* record);
};

class Ifc_Rational_BSpline_Curve_With_Knots : public Ifc_BSpline_Curve_With_Knots {
 public:
  Ifc_Rational_BSpline_Curve_With_Knots() = default;
  // WeightsData (8).
  explicit Ifc_Rational_BSpline_Curve_With_Knots(const Step_Entity* record);
};

// Piecewise Bézier: the knots are implied by the degree and the number of points.
class Ifc_Bezier_Curve : public Ifc_BSpline_Curve {
 public:
  Ifc_Bezier_Curve() = default;
  explicit Ifc_Bezier_Curve(const Step_Entity* record);
};

class Ifc_Rational_Bezier_Curve : public Ifc_Bezier_Curve {
 public:
  Ifc_Rational_Bezier_Curve() = default;
  // WeightsData (5).
  explicit Ifc_Rational_Bezier_Curve(const Step_Entity* record);
};

// Reals of list attribute i (integers widened).
std::vector<double> bspline_read_reals(const Step_Entity* record, uint32_t i);
// Integers of list attribute i.
std::vector<int> bspline_read_ints(const Step_Entity* record, uint32_t i);
// How many pieces a direction of a B-spline is divided into: the arc segments of the current
// settings spread over its turning, at least one piece per knot span (two when curved), capped.
int bspline_pieces_per_span(const Bspline_Basis& basis, double turning);
