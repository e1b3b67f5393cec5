#pragma once
// B-spline and NURBS evaluation in double precision (de Boor's basis functions, rational
// weights, knots given with multiplicities). The data are plain values, checked once when they
// are made and never changed afterwards, so any number of threads may evaluate them at once.
#include <cstdint>
#include <vector>

#include "math/vector3.h"

// Limits past which a curve or surface is refused rather than evaluated: a malformed or hostile
// file must not make the kernel allocate or compute without bound.
inline constexpr int max_bspline_degree = 25;
inline constexpr int max_bspline_curve_points = 16384;
inline constexpr int max_bspline_surface_points = 16384;

// The basis of one parameter direction: the expanded knot vector (every knot repeated by its
// multiplicity) of `count` control points of degree `degree`.
struct Bspline_Basis {
  int degree = 0;
  int count = 0;
  std::vector<double> knots;

  // The valid parameter range [knots[degree], knots[count]].
  double t_min() const { return knots[size_t(degree)]; }
  double t_max() const { return knots[size_t(count)]; }
  // The knot span holding t (clamped into the range): knots[s] <= t < knots[s + 1].
  int span(double t) const;
  // The degree + 1 non-zero basis functions of span s at t, into n.
  void functions(int s, double t, double* n) const;
  // The distinct knots inside the valid range, both ends included.
  std::vector<double> breaks() const;
};

// Builds a basis from knots and their multiplicities. False when the degree is out of 1 ..
// max_bspline_degree, the lists differ in length, a multiplicity is below 1 or above degree + 1,
// the knots decrease or are not finite, the number of
// knots does not equal count + degree + 1, or the valid range is empty.
bool make_bspline_basis(int degree, int count, const std::vector<int>& multiplicities,
                        const std::vector<double>& knots, Bspline_Basis& out);
// The basis of a piecewise Bézier curve of `count` points: knots 0, 1, .., (count - 1) / degree,
// the ends repeated degree + 1 times and the inner ones degree times. False when count - 1 is
// not a multiple of the degree or the degree is out of range.
bool make_bezier_basis(int degree, int count, Bspline_Basis& out);

// True when every weight is finite and above 0 (an empty list means not rational).
bool bspline_weights_valid(const std::vector<double>& weights);

struct Bspline_Curve_Data {
  Bspline_Basis basis;
  std::vector<Vector3d> points;
  // One per point, or empty when the curve is not rational.
  std::vector<double> weights;

  Vector3d at(double t) const;
  // Total turning of the control polygon in radians (how curved the curve can be).
  double control_turning() const;
};

// False when the point and weight counts do not match the basis or a weight is not above 0.
bool bspline_curve_valid(const Bspline_Curve_Data& c);

struct Bspline_Surface_Data {
  Bspline_Basis u;
  Bspline_Basis v;
  // u.count rows of v.count points: point (i, j) at i * v.count + j.
  std::vector<Vector3d> points;
  std::vector<double> weights;

  Vector3d at(double s, double t) const;
  // The largest turning of the control net's rows (along u: which = 0) or columns (along v).
  double control_turning(int which) const;
};

bool bspline_surface_valid(const Bspline_Surface_Data& s);
