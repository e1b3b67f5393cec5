/*
 * Builds and evaluates B-spline curves and surfaces, plain or weighted. A basis is first made from
 * knots with multiplicities or from a Bezier piece layout; evaluation then clamps the parameter,
 * finds its knot span and blends the few control points whose functions are not zero there. The
 * validity checks belong before evaluation, which indexes points and weights without testing
 * sizes.
 */
#include "geometry/bspline_math.h"

#include <algorithm>
#include <cmath>

namespace {

// Angle between two vectors; 0 when either is (nearly) zero.
double angle_between(const Vector3d& a, const Vector3d& b) {
  const double la = a.length(), lb = b.length();
  if (la < 1e-12 || lb < 1e-12) return 0.0;
  // Rounding can push the quotient just past 1 for parallel vectors, where acos would give NaN.
  return std::acos(std::clamp(a.dot(b) / (la * lb), -1.0, 1.0));
}

// Sums the angles between successive legs of n points lying stride apart. Points (0,0), (1,0),
// (1,1) give a quarter turn, pi/2; fewer than three points give 0.
double polygon_turning(const Vector3d* p, size_t n, size_t stride) {
  double sum = 0.0;
  for (size_t k = 1; k + 1 < n; ++k)
    sum += angle_between(p[k * stride] - p[(k - 1) * stride], p[(k + 1) * stride] - p[k * stride]);
  return sum;
}

bool finite_point(const Vector3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

// With knots 0 0 0 1 2 2 2, degree 2 and count 4, t = 0.5 gives span 2, and both t = 1 and t = 2
// give span 3.
int Bspline_Basis::span(double t) const {
  // The last span that is not empty ends the range: t_max belongs to it.
  int lo = degree, hi = count - 1;
  if (t >= knots[size_t(hi)]) {
    while (hi > lo && knots[size_t(hi)] >= knots[size_t(hi) + 1]) --hi;
    return hi;
  }
  if (t <= knots[size_t(lo)]) {
    while (lo < hi && knots[size_t(lo)] >= knots[size_t(lo) + 1]) ++lo;
    return lo;
  }
  // Keeps knots[lo] <= t < knots[hi]. A t equal to a repeated knot moves lo to the last copy, so
  // the span found is not empty.
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (t < knots[size_t(mid)])
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

// Fills n[0 .. degree] with the functions numbered s - degree to s, so n needs degree + 1 places.
// Degree 1, knots 0 0 1 1, s = 1 and t = 0.25 give 0.75 and 0.25.
void Bspline_Basis::functions(int s, double t, double* n) const {
  // The triangular scheme of the Cox-de Boor recursion, without the zero functions.
  double left[max_bspline_degree + 1], right[max_bspline_degree + 1];
  n[0] = 1.0;
  for (int j = 1; j <= degree; ++j) {
    left[j] = t - knots[size_t(s + 1 - j)];
    right[j] = knots[size_t(s + j)] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      // The two terms add up to the width of a knot interval containing span s; it is zero only if
      // that span is empty.
      const double den = right[r + 1] + left[j - r];
      const double temp = den != 0.0 ? n[r] / den : 0.0;
      n[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    n[j] = saved;
  }
}

// Distinct knots from index degree to count, in rising order: 0 0 0 1 1 2 2 2 with degree 2 and
// count 5 gives 0, 1, 2.
std::vector<double> Bspline_Basis::breaks() const {
  std::vector<double> out;
  for (int k = degree; k <= count; ++k) {
    const double t = knots[size_t(k)];
    if (out.empty() || t > out.back()) out.push_back(t);
  }
  return out;
}

bool make_bspline_basis(int degree, int count, const std::vector<int>& multiplicities,
                        const std::vector<double>& knots, Bspline_Basis& out) {
  if (degree < 1 || degree > max_bspline_degree || count < degree + 1) return false;
  if (multiplicities.size() != knots.size() || knots.empty()) return false;
  const int64_t expected = int64_t(count) + degree + 1;
  int64_t total = 0;
  for (size_t k = 0; k < knots.size(); ++k) {
    const int m = multiplicities[k];
    if (m < 1 || m > degree + 1) return false;
    // Equal neighbours are allowed; NaN needs the finite test, since it would pass the order
    // comparison.
    if (!std::isfinite(knots[k]) || (k > 0 && knots[k] < knots[k - 1])) return false;
    total += m;
    // Stopping here keeps the total small, however long the list is.
    if (total > expected) return false;
  }
  if (total != expected) return false;
  out.degree = degree;
  out.count = count;
  out.knots.clear();
  out.knots.reserve(size_t(expected));
  for (size_t k = 0; k < knots.size(); ++k)
    out.knots.insert(out.knots.end(), size_t(multiplicities[k]), knots[k]);
  // Knots that leave no parameter range are refused only here, after out has been filled.
  return out.t_max() > out.t_min();
}

bool make_bezier_basis(int degree, int count, Bspline_Basis& out) {
  if (degree < 1 || degree > max_bspline_degree || count < degree + 1) return false;
  // Neighbouring pieces share an end point, so each piece adds degree points to the first one.
  // Degree 3 with 7 points makes 2 pieces: knots 0, 1, 2 with multiplicities 4, 3, 4, in sum 11 =
  // 7 + 3 + 1.
  if ((count - 1) % degree != 0) return false;
  const int pieces = (count - 1) / degree;
  std::vector<int> mult(size_t(pieces) + 1, degree);
  std::vector<double> knots(size_t(pieces) + 1);
  for (int k = 0; k <= pieces; ++k) knots[size_t(k)] = k;
  mult.front() = mult.back() = degree + 1;
  return make_bspline_basis(degree, count, mult, knots, out);
}

bool bspline_weights_valid(const std::vector<double>& weights) {
  // Written as a negated comparison so that NaN fails too. An empty list passes and means no
  // weights.
  for (double w : weights)
    if (!(w > 0.0) || !std::isfinite(w)) return false;
  return true;
}

Vector3d Bspline_Curve_Data::at(double t) const {
  t = std::clamp(t, basis.t_min(), basis.t_max());
  const int s = basis.span(t);
  double n[max_bspline_degree + 1];
  basis.functions(s, t, n);
  Vector3d sum;
  double wsum = 0.0;
  for (int r = 0; r <= basis.degree; ++r) {
    // span answers degree to count - 1, so the index stays within 0 to count - 1.
    const size_t i = size_t(s - basis.degree + r);
    const double w = weights.empty() ? 1.0 : weights[i];
    sum += points[i] * (n[r] * w);
    wsum += n[r] * w;
  }
  // Weights 1 and 3 at the middle of a straight piece give (0.5 a + 1.5 b) / 2, three quarters of
  // the way to b.
  return wsum != 0.0 ? sum / wsum : sum;
}

double Bspline_Curve_Data::control_turning() const {
  return polygon_turning(points.data(), points.size(), 1);
}

bool bspline_curve_valid(const Bspline_Curve_Data& c) {
  if (c.basis.count < 2 || c.points.size() != size_t(c.basis.count)) return false;
  if (c.basis.count > max_bspline_curve_points) return false;
  if (!c.weights.empty() && c.weights.size() != c.points.size()) return false;
  if (!std::all_of(c.points.begin(), c.points.end(), finite_point)) return false;
  return bspline_weights_valid(c.weights);
}

Vector3d Bspline_Surface_Data::at(double s, double t) const {
  s = std::clamp(s, u.t_min(), u.t_max());
  t = std::clamp(t, v.t_min(), v.t_max());
  const int su = u.span(s), sv = v.span(t);
  double nu[max_bspline_degree + 1], nv[max_bspline_degree + 1];
  u.functions(su, s, nu);
  v.functions(sv, t, nv);
  Vector3d sum;
  double wsum = 0.0;
  for (int a = 0; a <= u.degree; ++a) {
    // Points are stored row by row with v running fastest: with v.count 4, row 2 and column 1 is
    // index 9.
    const size_t row = size_t(su - u.degree + a) * size_t(v.count);
    for (int b = 0; b <= v.degree; ++b) {
      const size_t i = row + size_t(sv - v.degree + b);
      const double f = nu[a] * nv[b] * (weights.empty() ? 1.0 : weights[i]);
      sum += points[i] * f;
      wsum += f;
    }
  }
  return wsum != 0.0 ? sum / wsum : sum;
}

// Takes the largest turning of a single control line, not the sum: along u for which 0, stepping
// by v.count, otherwise along v.
double Bspline_Surface_Data::control_turning(int which) const {
  double most = 0.0;
  const size_t nu = size_t(u.count), nv = size_t(v.count);
  if (which == 0) {
    for (size_t j = 0; j < nv; ++j)
      most = std::max(most, polygon_turning(points.data() + j, nu, nv));
  } else {
    for (size_t i = 0; i < nu; ++i)
      most = std::max(most, polygon_turning(points.data() + i * nv, nv, 1));
  }
  return most;
}

bool bspline_surface_valid(const Bspline_Surface_Data& s) {
  // Multiplied in 64 bits so that two large counts cannot overflow before the limit is tested.
  const int64_t n = int64_t(s.u.count) * s.v.count;
  if (n > max_bspline_surface_points || s.points.size() != size_t(n)) return false;
  if (!s.weights.empty() && s.weights.size() != s.points.size()) return false;
  if (!std::all_of(s.points.begin(), s.points.end(), finite_point)) return false;
  return bspline_weights_valid(s.weights);
}
