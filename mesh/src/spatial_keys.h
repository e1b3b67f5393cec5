#pragma once
// Helpers that turn tolerance comparisons into well-defined searches: integer cell keys for
// hashing points and directions, and a search over axis-aligned boxes that reports every pair
// that overlaps. Callers apply their exact tolerance test to what these return, so the result
// equals a test of every pair, without the quadratic cost on ordinary meshes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "math/vector3.h"

namespace OpenGL::mesh_detail {

// Index of the cell of `cell` width holding v; non-finite and huge values go to the end cells.
inline int64_t cell_index(double v, double cell) {
  const double q = std::floor(v / cell);
  if (!(q > -4.0e18)) return -(int64_t(1) << 62);  // also NaN
  if (!(q < 4.0e18)) return int64_t(1) << 62;
  return int64_t(q);
}

inline uint64_t mix64(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

struct Cell3 {
  int64_t x = 0, y = 0, z = 0;
  bool operator==(const Cell3&) const = default;
};

inline Cell3 cell_of(const Vector3d& p, double cell) {
  return {cell_index(p.x, cell), cell_index(p.y, cell), cell_index(p.z, cell)};
}

struct Cell3_Hash {
  size_t operator()(const Cell3& c) const {
    uint64_t h = mix64(uint64_t(c.x));
    h = mix64(h ^ uint64_t(c.y));
    return size_t(mix64(h ^ uint64_t(c.z)));
  }
};

// Axis-aligned box of one item taking part in a sweep.
struct Sweep_Box {
  double min[3];
  double max[3];
};

inline bool boxes_touch(const Sweep_Box& a, const Sweep_Box& b) {
  for (int k = 0; k < 3; ++k)
    if (b.min[k] > a.max[k] || a.min[k] > b.max[k]) return false;
  return true;
}

// Calls pair(i, j), i < j, for every two boxes among `subset` that overlap or touch on all three
// axes, sweeping them along the axis on which their centres spread most.
template <class Pair_Fn>
void sweep_pairs(const std::vector<Sweep_Box>& boxes, std::vector<uint32_t> subset,
                 Pair_Fn&& pair) {
  if (subset.size() < 2) return;
  int axis = 0;
  double best_spread = -1;
  for (int k = 0; k < 3; ++k) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (uint32_t i : subset) {
      double c = 0.5 * (boxes[i].min[k] + boxes[i].max[k]);
      lo = std::min(lo, c);
      hi = std::max(hi, c);
    }
    if (hi - lo > best_spread) {
      best_spread = hi - lo;
      axis = k;
    }
  }
  std::sort(subset.begin(), subset.end(), [&](uint32_t a, uint32_t b) {
    return boxes[a].min[axis] < boxes[b].min[axis] ||
           (boxes[a].min[axis] == boxes[b].min[axis] && a < b);
  });
  for (size_t s = 0; s < subset.size(); ++s) {
    const Sweep_Box& a = boxes[subset[s]];
    for (size_t t = s + 1; t < subset.size(); ++t) {
      const Sweep_Box& b = boxes[subset[t]];
      if (b.min[axis] > a.max[axis]) break;
      if (boxes_touch(a, b)) pair(std::min(subset[s], subset[t]), std::max(subset[s], subset[t]));
    }
  }
}

// Calls pair(i, j), i < j, exactly once for every two boxes that overlap or touch on all three
// axes. Boxes go into a hashed grid whose cells are about twice the typical box; a pair is
// reported by the one cell that holds the low corner of its overlap. The few boxes much larger
// than a cell are matched by a sweep instead, and so is everything when the grid cannot help.
template <class Pair_Fn>
void for_each_overlapping_pair(const std::vector<Sweep_Box>& boxes, Pair_Fn&& pair) {
  const size_t n = boxes.size();
  std::vector<uint32_t> all(n);
  std::iota(all.begin(), all.end(), 0u);
  if (n < 2) return;
  std::vector<double> sizes(n);
  for (size_t i = 0; i < n; ++i)
    sizes[i] = std::max({boxes[i].max[0] - boxes[i].min[0], boxes[i].max[1] - boxes[i].min[1],
                         boxes[i].max[2] - boxes[i].min[2]});
  std::nth_element(sizes.begin(), sizes.begin() + n / 2, sizes.end());
  const double cell = 2 * sizes[n / 2];
  if (n < 64 || !(cell > 0) || !std::isfinite(cell)) {
    sweep_pairs(boxes, std::move(all), pair);
    return;
  }
  std::vector<uint32_t> oversize;
  std::unordered_map<Cell3, std::vector<uint32_t>, Cell3_Hash> grid;
  grid.reserve(n * 2);
  for (uint32_t i = 0; i < n; ++i) {
    const Sweep_Box& b = boxes[i];
    const Cell3 lo = cell_of({b.min[0], b.min[1], b.min[2]}, cell);
    const Cell3 hi = cell_of({b.max[0], b.max[1], b.max[2]}, cell);
    if (hi.x - lo.x > 2 || hi.y - lo.y > 2 || hi.z - lo.z > 2) {
      oversize.push_back(i);
      continue;
    }
    for (int64_t x = lo.x; x <= hi.x; ++x)
      for (int64_t y = lo.y; y <= hi.y; ++y)
        for (int64_t z = lo.z; z <= hi.z; ++z) grid[Cell3{x, y, z}].push_back(i);
  }
  if (oversize.size() * 4 > n) {
    sweep_pairs(boxes, std::move(all), pair);
    return;
  }
  for (const auto& [key, list] : grid) {
    for (size_t s = 0; s < list.size(); ++s) {
      const Sweep_Box& a = boxes[list[s]];
      for (size_t t = s + 1; t < list.size(); ++t) {
        const Sweep_Box& b = boxes[list[t]];
        if (!boxes_touch(a, b)) continue;
        const Vector3d low(std::max(a.min[0], b.min[0]), std::max(a.min[1], b.min[1]),
                           std::max(a.min[2], b.min[2]));
        if (cell_of(low, cell) == key) pair(std::min(list[s], list[t]), std::max(list[s], list[t]));
      }
    }
  }
  // Oversize boxes against every box (the pairs among grid boxes are done above).
  std::vector<uint8_t> is_oversize(n, 0);
  for (uint32_t i : oversize) is_oversize[i] = 1;
  for (uint32_t o : oversize) {
    for (uint32_t i = 0; i < n; ++i) {
      if (i == o || (is_oversize[i] && i < o)) continue;
      if (boxes_touch(boxes[o], boxes[i])) pair(std::min(o, i), std::max(o, i));
    }
  }
}

// Box of the segment a-b grown by `reach` on every side.
inline Sweep_Box segment_box(const Vector3d& a, const Vector3d& b, double reach) {
  return {{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::min(a.z, b.z) - reach},
          {std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach, std::max(a.z, b.z) + reach}};
}

// How far from the segment a point can lie and still pass point_on_segment (|p-a| + |b-p| -
// |b-a| < 1e-6): the half minor axis of that ellipse, with room for rounding.
inline double on_segment_reach(double length) {
  return std::sqrt(0.5e-6 * length + 0.25e-12) * 1.01 + 1e-9 * (1.0 + length);
}

}  // namespace OpenGL::mesh_detail
