// Pure sampling of curves for edges and swept surfaces: every answer is computed from what the
// records gave, without the points that `keep_points` keeps, so that shared curves may be
// sampled by several item workers at once.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "arc_steps.h"
#include "geometry/curves.h"
#include "geometry/points.h"
#include "geometry/tessellation_settings.h"

namespace {

using std::numbers::pi;

double size_of(const std::vector<Vector3d>& line) {
  Vector3d lo = line.front(), hi = line.front();
  for (const Vector3d& p : line) {
    lo = Vector3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vector3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  return (hi - lo).length();
}

// Appends the polyline's vertices strictly between positions a < b.
void append_inner(const std::vector<Vector3d>& line, double a, double b,
                  std::vector<Vector3d>& out) {
  for (size_t i = size_t(std::floor(a)) + 1; double(i) < b && i < line.size(); ++i)
    out.push_back(line[i]);
}

}  // namespace

double polyline_nearest_position(const std::vector<Vector3d>& line, const Vector3d& p) {
  double best = 0.0, best_d = HUGE_VAL;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vector3d d = line[i + 1] - line[i];
    const double len2 = d.dot(d);
    const double f = len2 > 0.0 ? std::clamp((p - line[i]).dot(d) / len2, 0.0, 1.0) : 0.0;
    const Vector3d q = line[i] + d * f;
    const double dist = (p - q).dot(p - q);
    if (dist < best_d) {
      best_d = dist;
      best = double(i) + f;
    }
  }
  return best;
}

bool cut_polyline(std::vector<Vector3d> line, const Vector3d& from, const Vector3d& to,
                  bool forward, std::vector<Vector3d>& out) {
  out.clear();
  if (line.size() < 2) return false;
  if (!forward) std::reverse(line.begin(), line.end());
  const double tol = 1e-7 * size_of(line) + 1e-9;
  const bool closed = (line.front() - line.back()).length() <= tol;
  const double last = double(line.size() - 1);
  const double a = polyline_nearest_position(line, from);
  const double b = polyline_nearest_position(line, to);
  const bool same_end = (from - to).length() <= tol;
  if (same_end && !closed) return false;
  out.push_back(from);
  if (same_end || (b <= a && closed)) {
    // Around the closing point of a closed curve (its last point repeats the first).
    append_inner(line, a, last + 0.5, out);
    append_inner(line, 0.0, same_end ? a : b, out);
  } else if (b > a) {
    append_inner(line, a, b, out);
  } else {
    // An open curve walked against the edge's sense: the file's senses disagree, so follow
    // the edge's vertices back along the curve.
    for (long i = long(std::ceil(a)) - 1; i >= 0 && double(i) > b; --i)
      out.push_back(line[size_t(i)]);
  }
  out.push_back(to);
  // Points that coincide with the exact ends add nothing.
  std::vector<Vector3d> clean;
  clean.reserve(out.size());
  for (const Vector3d& p : out)
    if (clean.empty() || (p - clean.back()).length() > tol) clean.push_back(p);
  if (clean.size() > 1 && (clean.back() - to).length() > tol) clean.push_back(to);
  if (clean.size() == 1) clean.push_back(to);
  clean.back() = to;
  out.swap(clean);
  return out.size() >= 2;
}

bool Ifc_Curve::sample(std::vector<Vector3d>& out) const {
  out.clear();
  return false;
}

bool Ifc_Curve::sample_between(const Vector3d& from, const Vector3d& to, bool forward,
                               std::vector<Vector3d>& out) const {
  std::vector<Vector3d> line;
  if (!sample(line)) return false;
  return cut_polyline(std::move(line), from, to, forward, out);
}

bool Ifc_Polyline::sample(std::vector<Vector3d>& out) const {
  out.clear();
  for (const Ifc_Cartesian_Point* p : points_) out.push_back(p->coordinates());
  return out.size() >= 2;
}

bool Ifc_Line::sample(std::vector<Vector3d>& out) const {
  out = {start_, end_};
  return has_direction_;
}

bool Ifc_Line::sample_between(const Vector3d& from, const Vector3d& to, bool,
                              std::vector<Vector3d>& out) const {
  out = {from, to};
  return true;
}

bool Ifc_Conic::sample(std::vector<Vector3d>& out) const {
  out.clear();
  const int n = std::max(circle_points(), 4);
  for (int i = 0; i < n; ++i)
    out.push_back(point_at_angle(i == n - 1 ? 0.0 : 2.0 * pi * i / (n - 1)));
  return true;
}

bool Ifc_Conic::sample_between(const Vector3d& from, const Vector3d& to, bool forward,
                               std::vector<Vector3d>& out) const {
  out.clear();
  const double a1 = angle_of_point(from);
  double a2 = angle_of_point(to);
  const double tol = 1e-9;
  if (std::fabs(a2 - a1) < tol || std::fabs(std::fabs(a2 - a1) - 2.0 * pi) < tol)
    a2 = a1 + (forward ? 2.0 * pi : -2.0 * pi);
  const Arc_Steps arc = trimmed_arc_steps(a1, a2, forward, arc_segments());
  out.push_back(from);
  for (int k = 1; k < arc.steps; ++k) out.push_back(point_at_angle(arc_step_angle(arc, k)));
  out.push_back(to);
  return true;
}
