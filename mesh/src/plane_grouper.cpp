#include "mesh/plane_grouper.h"

#include <cmath>

namespace OpenGL {

namespace {
// A little wider than the tolerance, so that planes within it are never two cells apart after
// the rounding of the division.
constexpr double plane_cell_size = plane_compare_tolerance * 1.01;

int64_t cell_index(double v) {
  double q = std::floor(v / plane_cell_size);
  constexpr double limit = 4.0e18;
  if (!(q > -limit)) return int64_t(-limit);
  if (q > limit) return int64_t(limit);
  return int64_t(q);
}

void components(const Plane& p, double out[4]) {
  out[0] = p.normal.x;
  out[1] = p.normal.y;
  out[2] = p.normal.z;
  out[3] = p.distance;
}
}  // namespace

size_t Plane_Grouper::Cell_Hash::operator()(const Cell& c) const {
  size_t h = 0;
  for (int64_t k : c.k) h ^= std::hash<int64_t>()(k) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

size_t Plane_Grouper::group_of(const Plane& plane) {
  double v[4];
  components(plane, v);
  Cell cell{{cell_index(v[0]), cell_index(v[1]), cell_index(v[2]), cell_index(v[3])}};
  size_t best = representatives_.size();
  // The 81 neighbouring cells; the earliest representative within the tolerance wins, as the
  // first key inserted into an ordered map would.
  for (int n = 0; n < 81; ++n) {
    Cell probe = cell;
    int code = n;
    for (int i = 0; i < 4; ++i, code /= 3) probe.k[i] += code % 3 - 1;
    auto it = cells_.find(probe);
    if (it == cells_.end()) continue;
    for (uint32_t index : it->second) {
      if (index >= best) break;  // indexes ascend within a cell
      if (ComparePlanesStandard::compare(representatives_[index], plane) == 0) best = index;
    }
  }
  if (best < representatives_.size()) return best;
  cells_[cell].push_back(uint32_t(representatives_.size()));
  representatives_.push_back(plane);
  return representatives_.size() - 1;
}

void Plane_Grouper::clear() {
  representatives_.clear();
  cells_.clear();
}

}  // namespace OpenGL
