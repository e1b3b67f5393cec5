// Corner points of the edge network and the merge of collinear pieces into whole edges between
// corners. Pieces that cannot be joined at a corner stay as they are, so no mesh loses edges.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "mesh/solid.h"
#include "spatial_keys.h"

namespace OpenGL {

using mesh_detail::Cell3;
using mesh_detail::Cell3_Hash;

namespace {

// Endpoints closer than this (squared 1e-6) meet at one corner.
constexpr double corner_reach = 1e-3;
// Grid cells a little wider than the reach: points within it are never two cells apart.
constexpr double corner_cell = corner_reach * 1.01;
constexpr double corner_reach_sq = 1e-6;
constexpr double match_sq = 1e-6;

using Cell_Lists = std::unordered_map<Cell3, std::vector<uint32_t>, Cell3_Hash>;

template <class Fn>
void for_each_neighbour_cell(const Cell3& c, Fn&& fn) {
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy)
      for (int64_t dz = -1; dz <= 1; ++dz) fn(Cell3{c.x + dx, c.y + dy, c.z + dz});
}

// Number of endpoints after i that lie within the corner reach of endpoint i, counted up to
// `enough`.
int later_neighbours(const std::vector<Vector3d>& points, const Cell_Lists& grid, uint32_t i,
                     int enough) {
  int count = 0;
  const Vector3d& p = points[i];
  for_each_neighbour_cell(mesh_detail::cell_of(p, corner_cell), [&](const Cell3& c) {
    if (count >= enough) return;
    auto it = grid.find(c);
    if (it == grid.end()) return;
    const std::vector<uint32_t>& list = it->second;
    for (auto k = std::upper_bound(list.begin(), list.end(), i); k != list.end(); ++k) {
      if ((points[*k] - p).squared_length() < corner_reach_sq && ++count >= enough) return;
    }
  });
  return count;
}

Vector3f unit_float(const Vector3d& from, const Vector3d& to) {
  Vector3f d(to - from);
  d.normalize();
  return d;
}

// A piece with one corner end: it runs from the corner (start) away to its other end.
struct Chain_End {
  Vector3d start, end;
  Vector3f direction;
  bool removed = false;
};

// Joins each chain end with the nearest later one that lies ahead of it and runs back towards
// it; an end without a partner keeps its own piece in `leftover`.
void join_chain_ends(std::vector<Chain_End>& ends, std::vector<Vector3d>& out,
                     std::vector<Vector3d>& leftover) {
  // Directions within the match tolerance differ by less than one cell per component.
  Cell_Lists by_direction;
  for (uint32_t k = 0; k < ends.size(); ++k)
    by_direction[mesh_detail::cell_of(Vector3d(ends[k].direction), corner_cell)].push_back(k);
  for (uint32_t l = 0; l < ends.size(); ++l) {
    Chain_End& L = ends[l];
    if (L.removed) continue;
    uint32_t best = UINT32_MAX;
    double best_sq = HUGE_VAL;
    for_each_neighbour_cell(
        mesh_detail::cell_of(Vector3d(-L.direction), corner_cell), [&](const Cell3& c) {
          auto it = by_direction.find(c);
          if (it == by_direction.end()) return;
          for (auto r = std::upper_bound(it->second.begin(), it->second.end(), l);
               r != it->second.end(); ++r) {
            const Chain_End& R = ends[*r];
            if (R.removed) continue;
            if ((L.direction + R.direction).squared_length() >= match_sq) continue;
            if ((unit_float(L.start, R.start) - L.direction).squared_length() >= match_sq) continue;
            const double sq = (R.start - L.start).squared_length();
            if (sq < best_sq || (sq == best_sq && *r < best)) {
              best_sq = sq;
              best = *r;
            }
          }
        });
    if (best != UINT32_MAX) {
      out.push_back(L.start);
      out.push_back(ends[best].start);
      ends[best].removed = true;
    } else {
      leftover.push_back(L.start);
      leftover.push_back(L.end);
    }
  }
}

// Appends to `out` every leftover piece that no segment of `out` already spans.
void keep_uncovered(const std::vector<Vector3d>& leftover, std::vector<Vector3d>& out) {
  const size_t joined = out.size() / 2, loose = leftover.size() / 2;
  std::vector<mesh_detail::Sweep_Box> boxes;
  boxes.reserve(joined + loose);
  for (size_t k = 0; k < joined; ++k) {
    const Vector3d &a = out[2 * k], &b = out[2 * k + 1];
    boxes.push_back(
        mesh_detail::segment_box(a, b, mesh_detail::on_segment_reach((b - a).length())));
  }
  for (size_t k = 0; k < loose; ++k)
    boxes.push_back(mesh_detail::segment_box(leftover[2 * k], leftover[2 * k + 1], 0));
  std::vector<uint8_t> covered(loose, 0);
  mesh_detail::for_each_overlapping_pair(boxes, [&](uint32_t i, uint32_t j) {
    if (i >= joined || j < joined) return;  // one joined segment and one leftover piece
    const size_t piece = j - joined;
    if (covered[piece]) return;
    const Vector3d &a = out[2 * i], &b = out[2 * i + 1];
    if (point_on_segment(a, b, leftover[2 * piece]) &&
        point_on_segment(a, b, leftover[2 * piece + 1]))
      covered[piece] = 1;
  });
  for (size_t k = 0; k < loose; ++k) {
    if (covered[k]) continue;
    out.push_back(leftover[2 * k]);
    out.push_back(leftover[2 * k + 1]);
  }
}

}  // namespace

void Solid::find_corners() {
  if (!corners.empty()) return;
  const std::vector<Vector3d>& points = edge_points;
  Cell_Lists grid;
  grid.reserve(points.size());
  for (uint32_t k = 0; k < points.size(); ++k)
    grid[mesh_detail::cell_of(points[k], corner_cell)].push_back(k);
  for (uint32_t i = 0; i < points.size(); ++i) {
    // Endpoint i with at least two later endpoints beside it: three or more segment ends meet.
    if (later_neighbours(points, grid, i, 2) >= 2) corners.insert(points[i]);
  }
}

void Solid::merge_edges() {
  if (edges_merged || edge_points.empty()) return;
  find_corners();
  const auto is_corner = [&](const Vector3d& p) { return corners.contains(p); };
  std::vector<Vector3d> out;
  out.reserve(edge_points.size());
  std::vector<Chain_End> ends;
  std::vector<Vector3d> loose;
  for (size_t k = 0; k + 1 < edge_points.size(); k += 2) {
    const Vector3d &p = edge_points[k], &q = edge_points[k + 1];
    const bool pc = is_corner(p), qc = is_corner(q);
    if (pc && qc) {
      out.push_back(p);
      out.push_back(q);
    } else if (pc) {
      ends.push_back({p, q, unit_float(p, q)});
    } else if (qc) {
      ends.push_back({q, p, unit_float(q, p)});
    } else {
      loose.push_back(p);
      loose.push_back(q);
    }
  }
  std::vector<Vector3d> leftover;
  join_chain_ends(ends, out, leftover);
  leftover.insert(leftover.end(), loose.begin(), loose.end());
  keep_uncovered(leftover, out);
  edge_points.assign(out.begin(), out.end());
  edges_merged = 1;
  corners.clear();
}

}  // namespace OpenGL
