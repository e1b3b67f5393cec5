#include "curve_offset.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Side = std::optional<Vector3d>;

// The side vector of every segment; a zero-length segment borrows its neighbour's.
std::vector<Side> segment_sides(const Dptr_vct<Vector3d>& in,
                                const std::function<Vector3d(const Vector3d&)>& side_of) {
  uint32_t n = in.count();
  std::vector<Side> sides(n > 0 ? n - 1 : 0);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    Vector3d t = in[i + 1] - in[i];
    if (t.squared_length() < 1e-24) continue;
    t.normalize();
    sides[i] = side_of(t);
  }
  Side last;
  for (auto& s : sides) (s ? last = s : s = last);
  last.reset();
  for (auto it = sides.rbegin(); it != sides.rend(); ++it) (*it ? last = *it : * it = last);
  return sides;
}

// The offset of a corner between two sides.
Vector3d corner_offset(const Vector3d& a, const Vector3d& b) {
  if (a.squared_length() == 0.0) return b;
  if (b.squared_length() == 0.0) return a;
  Vector3d m = a + b;
  if (m.squared_length() < 1e-24) return b;  // the curve turns straight back
  m.normalize();
  double c = m.dot(a);
  double factor = c > 1.0 / max_mitre_factor ? 1.0 / c : max_mitre_factor;
  return m * factor;
}

}  // namespace

void offset_polyline(const Dptr_vct<Vector3d>& in, double distance,
                     const std::function<Vector3d(const Vector3d&)>& side_of,
                     Dptr_vct<Vector3d>& out) {
  uint32_t n = in.count();
  if (n < 2 || distance == 0.0) {
    for (const Vector3d& p : in) out.add(p);
    return;
  }
  std::vector<Side> sides = segment_sides(in, side_of);
  bool closed = n > 2 && (in[n - 1] - in[0]).squared_length() < 1e-12;
  for (uint32_t k = 0; k < n; ++k) {
    Side before = k > 0 ? sides[k - 1] : (closed ? sides[n - 2] : Side{});
    Side after = k + 1 < n ? sides[k] : (closed ? sides[0] : Side{});
    Vector3d move;
    if (before && after) {
      move = corner_offset(*before, *after);
    } else if (before || after) {
      move = before ? *before : *after;
    }
    out.add(in[k] + move * distance);
  }
}
