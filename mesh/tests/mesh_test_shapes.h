#pragma once
// Small meshes and checks shared by the mesh-kernel and geometry tests. The measurements are made
// here, not by the kernel, so that the tests do not depend on the code they check.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "mesh/solid.h"

namespace mesh_test {

using OpenGL::Solid;

// Axis-aligned box with outward faces, two triangles per side (12 faces).
inline void add_box(Solid& s, const Vector3d& lo, const Vector3d& hi) {
  const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  s.add_quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});  // top
  s.add_quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0});  // bottom
  s.add_quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});  // front
  s.add_quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0});  // back
  s.add_quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});  // right
  s.add_quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});  // left
}

inline void add_unit_cube(Solid& s) { add_box(s, {0, 0, 0}, {1, 1, 1}); }

// Box whose every side is a grid of n x n quads (2 n^2 triangles per side), outward faces.
inline void add_tiled_box(Solid& s, const Vector3d& lo, const Vector3d& hi, int n) {
  auto at = [&](const Vector3d& o, const Vector3d& u, const Vector3d& v, int i, int j) {
    return o + u * (double(i) / n) + v * (double(j) / n);
  };
  auto side = [&](const Vector3d& o, const Vector3d& u, const Vector3d& v) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        s.add_quad(at(o, u, v, i, j), at(o, u, v, i + 1, j), at(o, u, v, i + 1, j + 1),
                   at(o, u, v, i, j + 1));
  };
  const Vector3d d = hi - lo;
  const Vector3d X(d.x, 0, 0), Y(0, d.y, 0), Z(0, 0, d.z);
  side(lo + Z, X, Y);  // top
  side(lo, Y, X);      // bottom
  side(lo, X, Z);      // front
  side(lo + Y, Z, X);  // back
  side(lo + X, Y, Z);  // right
  side(lo, Z, Y);      // left
}

inline double volume_of(const Solid& s, bool* not_closed = nullptr) {
  bool open = false;
  double v = s.volume(open);
  if (not_closed) *not_closed = open;
  return v;
}

// Closed mesh: the volume sums agree.
inline void expect_closed_volume(const Solid& s, double expected, double tolerance = 1e-6) {
  bool open = false;
  EXPECT_NEAR(s.volume(open), expected, tolerance);
  EXPECT_FALSE(open) << "mesh is not closed";
}

// Sum over faces of centroid . normal * area / 3 (positive for outward normals).
inline double signed_volume(const Solid& m) {
  double sum = 0;
  for (const OpenGL::Face* f = m.faces; f; f = f->next) sum += f->v0.dot(f->v1.cross(f->v2));
  return sum / 6;
}

inline double area(const Solid& m) {
  double sum = 0;
  for (const OpenGL::Face* f = m.faces; f; f = f->next)
    sum += (f->v1 - f->v0).cross(f->v2 - f->v0).length() / 2;
  return sum;
}

// Closed and consistently oriented: every directed edge (vertices quantised to 1e-6) is met by
// exactly one edge running the other way.
inline bool closed(const Solid& m) {
  using Key = std::tuple<long long, long long, long long>;
  auto key = [](const Vector3d& v) {
    return Key{std::llround(v.x * 1e6), std::llround(v.y * 1e6), std::llround(v.z * 1e6)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (const OpenGL::Face* f = m.faces; f; f = f->next) {
    const Vector3d* v[3] = {&f->v0, &f->v1, &f->v2};
    for (int i = 0; i < 3; ++i) ++edges[{key(*v[i]), key(*v[(i + 1) % 3])}];
  }
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) return false;
  }
  return !edges.empty();
}

inline std::vector<const OpenGL::Face*> face_list(const Solid& s) {
  std::vector<const OpenGL::Face*> out;
  for (const OpenGL::Face* f = s.faces; f; f = f->next) out.push_back(f);
  return out;
}

}  // namespace mesh_test
