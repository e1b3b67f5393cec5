#include "geometry/curves_bspline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "../attribute_reads.h"
#include "geometry/points.h"
#include "geometry/tessellation_settings.h"
#include "ifc/step_access.h"

namespace {
// The most pieces one direction of a curve or surface is divided into.
constexpr int max_pieces = 1024;
}  // namespace

std::vector<double> bspline_read_reals(const Step_Entity* record, uint32_t i) {
  std::vector<double> out;
  const uint32_t n = step_param_list_size(record, int(i));
  out.reserve(n);
  for (uint32_t j = 0; j < n; ++j) {
    const Step_Param* p = step_param_list_item(record, int(i), int(j));
    out.push_back(p ? step_value_real(*p) : std::nan(""));
  }
  return out;
}

std::vector<int> bspline_read_ints(const Step_Entity* record, uint32_t i) {
  std::vector<int> out;
  const uint32_t n = step_param_list_size(record, int(i));
  out.reserve(n);
  for (uint32_t j = 0; j < n; ++j) {
    const Step_Param* p = step_param_list_item(record, int(i), int(j));
    out.push_back(p ? int(step_value_int(*p)) : 0);
  }
  return out;
}

int bspline_pieces_per_span(const Bspline_Basis& basis, double turning) {
  const int spans = std::max<int>(1, int(basis.breaks().size()) - 1);
  const double step = 2.0 * std::numbers::pi / std::max(arc_segments(), 1);
  const double wanted = std::ceil(turning / step);
  int per_span = int(std::ceil(wanted / spans));
  per_span = std::max(per_span, basis.degree > 1 ? 2 : 1);
  return std::clamp(per_span, 1, std::max(1, max_pieces / spans));
}

Ifc_BSpline_Curve::Ifc_BSpline_Curve(const Step_Entity* record) : Ifc_Bounded_Curve(record) {
  degree_ = int(step_param_int(record, 0));
  geometry_read_list(record, 1, control_points_);
  // A point that could not be made leaves a gap the knots would not fit.
  if (control_points_.count() == step_param_list_size(record, 1))
    for (const Ifc_Cartesian_Point* p : control_points_) data_.points.push_back(p->coordinates());
}

void Ifc_BSpline_Curve::finish(bool basis_ok) {
  basis_ok_ = basis_ok;
  usable_ = basis_ok && bspline_curve_valid(data_);
}

bool Ifc_BSpline_Curve::sample(std::vector<Vector3d>& out) const {
  if (!usable_) {
    out.clear();
    return false;
  }
  return sample_range(data_.basis.t_min(), data_.basis.t_max(), out);
}

bool Ifc_BSpline_Curve::sample_range(double t0, double t1, std::vector<Vector3d>& out) const {
  out.clear();
  if (!usable_) return false;
  const bool reversed = t1 < t0;
  if (reversed) std::swap(t0, t1);
  t0 = std::max(t0, data_.basis.t_min());
  t1 = std::min(t1, data_.basis.t_max());
  if (!(t1 > t0)) return false;
  const int per_span = bspline_pieces_per_span(data_.basis, data_.control_turning());
  // Knots inside the range are kept as points so that the polyline follows each span.
  std::vector<double> cuts{t0};
  for (double k : data_.basis.breaks())
    if (k > t0 && k < t1) cuts.push_back(k);
  cuts.push_back(t1);
  for (size_t s = 0; s + 1 < cuts.size(); ++s)
    for (int k = 0; k < per_span; ++k)
      out.push_back(data_.at(cuts[s] + (cuts[s + 1] - cuts[s]) * k / per_span));
  out.push_back(data_.at(t1));
  if (reversed) std::reverse(out.begin(), out.end());
  return true;
}

void Ifc_BSpline_Curve::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  for (Ifc_Cartesian_Point* p : control_points_) p->move_to_model(target, source);
  Ifc_Bounded_Curve::move_references(target, source);
}

Ifc_BSpline_Curve_With_Knots::Ifc_BSpline_Curve_With_Knots(const Step_Entity* record)
    : Ifc_BSpline_Curve(record) {
  finish(make_bspline_basis(degree_, int(data_.points.size()), bspline_read_ints(record, 5),
                            bspline_read_reals(record, 6), data_.basis));
}

Ifc_Rational_BSpline_Curve_With_Knots::Ifc_Rational_BSpline_Curve_With_Knots(
    const Step_Entity* record)
    : Ifc_BSpline_Curve_With_Knots(record) {
  data_.weights = bspline_read_reals(record, 8);
  // Without weights the data would pass as a plain B-spline: a rational curve must have them.
  finish(basis_ok() && !data_.weights.empty());
}

Ifc_Bezier_Curve::Ifc_Bezier_Curve(const Step_Entity* record) : Ifc_BSpline_Curve(record) {
  finish(make_bezier_basis(degree_, int(data_.points.size()), data_.basis));
}

Ifc_Rational_Bezier_Curve::Ifc_Rational_Bezier_Curve(const Step_Entity* record)
    : Ifc_Bezier_Curve(record) {
  data_.weights = bspline_read_reals(record, 5);
  finish(basis_ok() && !data_.weights.empty());
}
