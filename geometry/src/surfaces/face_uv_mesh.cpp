#include "face_uv_mesh.h"

#include <algorithm>
#include <cmath>

#include "mesh/region_triangulator.h"
#include "mesh/solid.h"
#include "surface_map.h"

namespace {

using OpenGL::Region_Point;

// The most grid cells one face is divided into.
constexpr size_t max_cells = 65536;

// Where a point of the region comes from: a bound (with its loop and place in it, whose
// coordinates are kept), or the surface (grid, closures, crossings: evaluated).
struct Vertex_Origin {
  int loop = -1;
  int index = 0;
  Vector3d point;
  bool on_bound() const { return loop >= 0; }
};

struct Uv_Loop {
  std::vector<Region_Point> uv;
  std::vector<Vector3d> xyz;
  // Whole turns the loop makes in each periodic direction.
  int wraps[2] = {0, 0};
};

struct Region {
  std::vector<Region_Point> points;
  std::vector<Vertex_Origin> origins;
  std::vector<std::vector<int>> contours;
  // Points of each bound, to tell its closing side from other pairs.
  std::vector<int> loop_sizes;

  int add(Region_Point p, Vertex_Origin o) {
    points.push_back(p);
    origins.push_back(o);
    return int(points.size() - 1);
  }
};

double& coord(Region_Point& p, int d) { return d == 0 ? p.u : p.v; }
double coord(const Region_Point& p, int d) { return d == 0 ? p.u : p.v; }

// The loop in parameter space, continuous across seams, closed by a repeat of its first point
// (so that its whole turns can be read off). Points at a pole, where u is undefined, become a
// segment from the previous point's u to the next one's.
bool map_loop(const Surface_Map& map, const Face_Loop& loop, Uv_Loop& out) {
  const size_t n = loop.size();
  std::vector<Region_Point> uv(n + 1);
  std::vector<bool> pole(n + 1, false);
  const double* near = nullptr;
  double last[2] = {0, 0};
  for (size_t k = 0; k <= n; ++k) {
    const Vector3d& p = loop[k % n];
    double u = 0, v = 0;
    pole[k] = !map.params(p, near, u, v);
    if (!std::isfinite(v) || (!pole[k] && !std::isfinite(u))) return false;
    uv[k] = {pole[k] ? (near ? last[0] : 0.0) : u, v};
    if (!pole[k]) {
      // Continuous across a seam of a periodic direction.
      for (int d = 0; d < 2; ++d) {
        const double period = map.period[d];
        if (period > 0 && near) {
          double& c = coord(uv[k], d);
          c += period * std::round((last[d] - c) / period);
        }
      }
      last[0] = uv[k].u;
      last[1] = uv[k].v;
      near = last;
    }
  }
  for (int d = 0; d < 2; ++d)
    if (map.period[d] > 0)
      out.wraps[d] = int(std::lround((coord(uv[n], d) - coord(uv[0], d)) / map.period[d]));
  for (size_t k = 0; k <= n; ++k) {
    const Vector3d& p = loop[k % n];
    if (!pole[k]) {
      out.uv.push_back(uv[k]);
      out.xyz.push_back(p);
      continue;
    }
    // A pole: from the u it was reached at to the u it is left at.
    const size_t prev = (k + n - 1) % n, next = (k + 1) % (n + 1);
    double u_in = pole[prev] ? uv[k].u : uv[prev].u;
    double u_out = pole[next] ? u_in : uv[next].u;
    out.uv.push_back({u_in, uv[k].v});
    out.xyz.push_back(p);
    if (u_out != u_in) {
      out.uv.push_back({u_out, uv[k].v});
      out.xyz.push_back(p);
    }
  }
  return out.uv.size() >= 3;
}

double signed_area(const std::vector<Region_Point>& uv) {
  double a = 0;
  for (size_t i = 0, n = uv.size(); i < n; ++i) {
    const Region_Point &p = uv[i], &q = uv[(i + 1) % n];
    a += p.u * q.v - q.u * p.v;
  }
  return a / 2;
}

void reverse_loop(Uv_Loop& l) {
  std::reverse(l.uv.begin(), l.uv.end());
  std::reverse(l.xyz.begin(), l.xyz.end());
  l.wraps[0] = -l.wraps[0];
  l.wraps[1] = -l.wraps[1];
}

void shift(Uv_Loop& l, int d, double by) {
  for (Region_Point& p : l.uv) coord(p, d) += by;
}

double mean(const Uv_Loop& l, int d) {
  double s = 0;
  for (const Region_Point& p : l.uv) s += coord(p, d);
  return s / double(l.uv.size());
}

// The piece of a loop that wraps in d, cut to d in [lo, lo + period]: the loop repeated a turn
// before and after is walked from where it crosses one end to where it crosses the other. The
// cut points lie on the bound's chords.
bool cut_wrapping(const Uv_Loop& l, int d, double lo, double period, Uv_Loop& out) {
  const int w = l.wraps[d];
  std::vector<Region_Point> uv;
  std::vector<Vector3d> xyz;
  const size_t n = l.uv.size();  // the last repeats the first, a turn on
  for (int k = -1; k <= 1; ++k)
    for (size_t i = k == -1 ? 0 : 1; i < n; ++i) {
      Region_Point p = l.uv[i];
      coord(p, d) += k * w * period;
      uv.push_back(p);
      xyz.push_back(l.xyz[i]);
    }
  const double from = w > 0 ? lo : lo + period, to = w > 0 ? lo + period : lo;
  auto crosses = [&](size_t i, double at) {
    const double a = coord(uv[i], d), b = coord(uv[i + 1], d);
    return w > 0 ? (a <= at && b > at) : (a >= at && b < at);
  };
  auto cut_point = [&](size_t i, double at) {
    const double a = coord(uv[i], d), b = coord(uv[i + 1], d);
    const double f = b != a ? (at - a) / (b - a) : 0.0;
    Region_Point p{uv[i].u + (uv[i + 1].u - uv[i].u) * f, uv[i].v + (uv[i + 1].v - uv[i].v) * f};
    coord(p, d) = at;
    out.uv.push_back(p);
    out.xyz.push_back(xyz[i] + (xyz[i + 1] - xyz[i]) * f);
  };
  size_t i = 0;
  while (i + 1 < uv.size() && !crosses(i, from)) ++i;
  if (i + 1 >= uv.size()) return false;
  cut_point(i, from);
  for (++i; i + 1 < uv.size() && !crosses(i, to); ++i) {
    out.uv.push_back(uv[i]);
    out.xyz.push_back(xyz[i]);
  }
  if (i + 1 >= uv.size()) return false;
  out.uv.push_back(uv[i]);
  out.xyz.push_back(xyz[i]);
  cut_point(i, to);
  out.wraps[d] = w;
  return true;
}

// The 3D point of a crossing the tessellator made: on a bound's chord when two of its sources
// are neighbours on one bound, the bound's own point when it coincides with one, else the
// surface's point.
Vector3d crossing_point(const Surface_Map& map, const Region& r, const Region_Point& at,
                        const OpenGL::Region_Crossing& c,
                        const std::vector<Vector3d>& points_so_far) {
  for (int k = 0; k < 4; ++k) {
    const int s = c.source[k];
    if (s < 0 || size_t(s) >= r.points.size() || !r.origins[size_t(s)].on_bound()) continue;
    if (r.points[size_t(s)].u == at.u && r.points[size_t(s)].v == at.v)
      return points_so_far[size_t(s)];
  }
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      const int sa = c.source[a], sb = c.source[b];
      if (sa < 0 || sb < 0 || size_t(sa) >= r.points.size() || size_t(sb) >= r.points.size())
        continue;
      const Vertex_Origin &oa = r.origins[size_t(sa)], &ob = r.origins[size_t(sb)];
      if (!oa.on_bound() || oa.loop != ob.loop) continue;
      const int gap = std::abs(oa.index - ob.index);
      if (gap != 1 && gap != r.loop_sizes[size_t(oa.loop)] - 1) continue;
      const double wa = c.weight[a], wb = c.weight[b];
      if (!(wa + wb > 0)) continue;
      return (points_so_far[size_t(sa)] * wa + points_so_far[size_t(sb)] * wb) / (wa + wb);
    }
  return map.point(at.u, at.v);
}

struct Box {
  double lo[2] = {HUGE_VAL, HUGE_VAL};
  double hi[2] = {-HUGE_VAL, -HUGE_VAL};
  void add(const Region_Point& p) {
    for (int d = 0; d < 2; ++d) {
      lo[d] = std::min(lo[d], coord(p, d));
      hi[d] = std::max(hi[d], coord(p, d));
    }
  }
};

// Adds the rectangle [a0, a1] x [b0, b1] (d, e order) as a counter-clockwise contour of surface
// points.
void add_rectangle(Region& r, double u0, double u1, double v0, double v1) {
  r.contours.push_back(
      {r.add({u0, v0}, {}), r.add({u1, v0}, {}), r.add({u1, v1}, {}), r.add({u0, v1}, {})});
}

std::vector<double> grid_lines(const Surface_Map& map, int d, double lo, double hi) {
  std::vector<double> lines{lo};
  map.breaks(d, lo, hi, lines);
  lines.push_back(hi);
  return lines;
}

// Thins the lines to at most `most` cells, keeping both ends.
void thin(std::vector<double>& lines, size_t most) {
  if (lines.size() - 1 <= most) return;
  const size_t step = (lines.size() - 1 + most - 1) / most;
  std::vector<double> kept;
  for (size_t i = 0; i + 1 < lines.size(); i += step) kept.push_back(lines[i]);
  kept.push_back(lines.back());
  lines.swap(kept);
}

}  // namespace

bool divide_face_on_surface(const Surface_Map& map, std::vector<Face_Loop> loops, bool same_sense,
                            OpenGL::Solid& mesh) {
  std::vector<Uv_Loop> plain;
  std::vector<Uv_Loop> wrapping;
  int wrap_dir = -1;
  for (Face_Loop& loop : loops) {
    if (loop.size() < 2) continue;
    // Bounds run counter-clockwise about the face's normal: in parameter space that is
    // counter-clockwise when the face faces along the surface normal.
    if (!same_sense) std::reverse(loop.begin(), loop.end());
    Uv_Loop l;
    if (!map_loop(map, loop, l)) return false;
    if (l.wraps[0] != 0 && l.wraps[1] != 0) return false;
    const int d = l.wraps[0] != 0 ? 0 : l.wraps[1] != 0 ? 1 : -1;
    if (d < 0) {
      l.uv.pop_back();
      l.xyz.pop_back();
      if (l.uv.size() >= 3) plain.push_back(std::move(l));
      continue;
    }
    if (std::abs(l.wraps[d]) != 1 || (wrap_dir >= 0 && wrap_dir != d)) return false;
    wrap_dir = d;
    wrapping.push_back(std::move(l));
  }

  // Holes and further bounds into the turn of the first bound.
  const Uv_Loop* first = !plain.empty()      ? &plain.front()
                         : !wrapping.empty() ? &wrapping.front()
                                             : nullptr;
  if (first) {
    const double ref[2] = {mean(*first, 0), mean(*first, 1)};
    for (std::vector<Uv_Loop>* set : {&plain, &wrapping})
      for (Uv_Loop& l : *set)
        for (int d = 0; d < 2; ++d)
          if (map.period[d] > 0 && &l != first)
            shift(l, d, map.period[d] * std::round((ref[d] - mean(l, d)) / map.period[d]));
  }
  // Files do not agree on the sense of holes: the largest bound that does not wrap is the
  // outer one (none when some bound wraps round the surface) and runs counter-clockwise, every
  // other one is a hole and runs clockwise.
  size_t outer = plain.size();
  double largest = -1;
  if (wrapping.empty())
    for (size_t i = 0; i < plain.size(); ++i)
      if (std::fabs(signed_area(plain[i].uv)) > largest) {
        largest = std::fabs(signed_area(plain[i].uv));
        outer = i;
      }
  for (size_t i = 0; i < plain.size(); ++i)
    if ((signed_area(plain[i].uv) < 0) == (i == outer)) reverse_loop(plain[i]);

  Region r;
  Box box;
  for (size_t i = 0; i < plain.size(); ++i) {
    std::vector<int> contour;
    for (size_t k = 0; k < plain[i].uv.size(); ++k) {
      contour.push_back(r.add(plain[i].uv[k], {int(i), int(k), plain[i].xyz[k]}));
      box.add(plain[i].uv[k]);
    }
    r.contours.push_back(std::move(contour));
    r.loop_sizes.push_back(int(plain[i].uv.size()));
  }
  int closure_winding = 0;
  if (!wrapping.empty()) {
    const int d = wrap_dir, e = 1 - d;
    const double period = map.period[d];
    const double lo = coord(wrapping.front().uv.front(), d);
    std::vector<Uv_Loop> cut(wrapping.size());
    for (size_t i = 0; i < wrapping.size(); ++i) {
      Uv_Loop& l = wrapping[i];
      shift(l, d, period * std::round((lo - coord(l.uv.front(), d)) / period));
      if (!cut_wrapping(l, d, lo, period, cut[i])) return false;
      for (const Region_Point& p : cut[i].uv) box.add(p);
    }
    // Each cut bound is closed along the far side of the other direction; see below.
    double e_lo = box.lo[e], e_hi = box.hi[e];
    if (map.bounded(e) && map.period[e] == 0) {
      e_lo = std::min(e_lo, map.lo[e]);
      e_hi = std::max(e_hi, map.hi[e]);
    }
    for (size_t i = 0; i < cut.size(); ++i) {
      std::vector<int> contour;
      const int loop_id = int(plain.size() + i);
      for (size_t k = 0; k < cut[i].uv.size(); ++k)
        contour.push_back(r.add(cut[i].uv[k], {loop_id, int(k), cut[i].xyz[k]}));
      // The closing side runs through the surface, not along the bound.
      r.loop_sizes.push_back(0);
      Region_Point a = cut[i].uv.back(), b = cut[i].uv.front();
      coord(a, e) = e_lo;
      coord(b, e) = e_lo;
      contour.push_back(r.add(a, {}));
      contour.push_back(r.add(b, {}));
      r.contours.push_back(std::move(contour));
      closure_winding += d == 0 ? -cut[i].wraps[d] : cut[i].wraps[d];
    }
    box.lo[e] = std::min(box.lo[e], e_lo);
    box.hi[e] = std::max(box.hi[e], e_hi);
    // Closing toward the low side counts the strip below every bound; where the face holds the
    // high side, the whole band is added once more.
    if (closure_winding < 0) {
      Region_Point p0, p1;
      coord(p0, d) = lo;
      coord(p1, d) = lo + period;
      coord(p0, e) = e_lo;
      coord(p1, e) = e_hi;
      add_rectangle(r, p0.u, p1.u, p0.v, p1.v);
    }
  }
  if (r.contours.empty()) {
    // A whole closed surface: a sphere or torus without bounds.
    if (!map.bounded(0) || !map.bounded(1)) return false;
    add_rectangle(r, map.lo[0], map.hi[0], map.lo[1], map.hi[1]);
    box.add({map.lo[0], map.lo[1]});
    box.add({map.hi[0], map.hi[1]});
  }
  for (const Region_Point& p : r.points) box.add(p);
  if (!(box.hi[0] > box.lo[0]) || !(box.hi[1] > box.lo[1])) return false;

  // The grid, a little larger than the region so that no cell side runs along a bound.
  std::vector<double> lines[2];
  for (int d = 0; d < 2; ++d) {
    const double margin = (box.hi[d] - box.lo[d]) * 1e-3;
    lines[d] = grid_lines(map, d, box.lo[d] - margin, box.hi[d] + margin);
  }
  thin(lines[0], 256);
  thin(lines[1], max_cells / (lines[0].size() - 1));
  const size_t nu = lines[0].size(), nv = lines[1].size();
  const int grid0 = int(r.points.size());
  for (size_t i = 0; i < nu; ++i)
    for (size_t j = 0; j < nv; ++j) r.add({lines[0][i], lines[1][j]}, {});
  auto at = [&](size_t i, size_t j) { return grid0 + int(i * nv + j); };
  for (size_t i = 0; i + 1 < nu; ++i)
    for (size_t j = 0; j + 1 < nv; ++j)
      r.contours.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});

  OpenGL::Region_Triangles tri;
  if (!OpenGL::triangulate_region(r.points, r.contours, OpenGL::Region_Rule::at_least_two, tri))
    return false;

  std::vector<Vector3d> xyz;
  xyz.reserve(r.points.size() + tri.crossings.size());
  for (size_t i = 0; i < r.points.size(); ++i)
    xyz.push_back(r.origins[i].on_bound() ? r.origins[i].point
                                          : map.point(r.points[i].u, r.points[i].v));
  for (size_t k = 0; k < tri.crossings.size(); ++k)
    xyz.push_back(crossing_point(map, r, tri.crossing_points[k], tri.crossings[k], xyz));
  for (size_t t = 0; t + 2 < tri.corners.size(); t += 3) {
    const Vector3d& a = xyz[size_t(tri.corners[t])];
    const Vector3d& b = xyz[size_t(tri.corners[t + 1])];
    const Vector3d& c = xyz[size_t(tri.corners[t + 2])];
    if (same_sense)
      mesh.add_triangle(a, b, c);
    else
      mesh.add_triangle(a, c, b);
  }
  return true;
}
