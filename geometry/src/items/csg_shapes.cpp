// Block, pyramid, cylinder, cone and sphere meshes. Faces are counter-clockwise seen from
// outside; round shapes take their points from one ring per height, so that neighbouring faces
// share exact vertices and the mesh is closed.
#include "csg_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "mesh/solid.h"

namespace {

using std::numbers::pi;

// `sides` points of the circle of the given radius at height z, counter-clockwise from +x.
std::vector<Vector3d> ring(double radius, double z, int sides) {
  std::vector<Vector3d> points(static_cast<size_t>(sides));
  for (int i = 0; i < sides; ++i) {
    const double a = 2 * pi * double(i) / double(sides);
    points[size_t(i)] = Vector3d(radius * std::cos(a), radius * std::sin(a), z);
  }
  return points;
}

size_t next(size_t i, size_t n) { return i + 1 == n ? 0 : i + 1; }

// A flat polygon as a fan from its first point, facing up (counter-clockwise seen from +z) or
// down.
void add_disk(OpenGL::Solid& mesh, const std::vector<Vector3d>& r, bool up) {
  for (size_t i = 1; i + 1 < r.size(); ++i) {
    if (up)
      mesh.add_triangle(r[0], r[i], r[i + 1]);
    else
      mesh.add_triangle(r[0], r[i + 1], r[i]);
  }
}

// The band between two rings of equal size, the upper one first.
void add_band(OpenGL::Solid& mesh, const std::vector<Vector3d>& upper,
              const std::vector<Vector3d>& lower) {
  const size_t n = upper.size();
  for (size_t i = 0; i < n; ++i)
    mesh.add_quad(lower[i], lower[next(i, n)], upper[next(i, n)], upper[i]);
}

// Triangles from a ring to a point above it (apex or north pole) or below it (south pole).
void add_fan(OpenGL::Solid& mesh, const std::vector<Vector3d>& r, const Vector3d& tip, bool above) {
  const size_t n = r.size();
  for (size_t i = 0; i < n; ++i) {
    if (above)
      mesh.add_triangle(r[i], r[next(i, n)], tip);
    else
      mesh.add_triangle(r[next(i, n)], r[i], tip);
  }
}

}  // namespace

void build_block(OpenGL::Solid& mesh, double x, double y, double z) {
  const Vector3d c[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                         {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
  mesh.add_quad(c[0], c[3], c[2], c[1]);  // bottom
  mesh.add_quad(c[4], c[5], c[6], c[7]);  // top
  mesh.add_quad(c[0], c[1], c[5], c[4]);  // y = 0
  mesh.add_quad(c[1], c[2], c[6], c[5]);  // x = x
  mesh.add_quad(c[2], c[3], c[7], c[6]);  // y = y
  mesh.add_quad(c[3], c[0], c[4], c[7]);  // x = 0
}

void build_rectangular_pyramid(OpenGL::Solid& mesh, double x, double y, double h) {
  const std::vector<Vector3d> base = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}};
  mesh.add_quad(base[0], base[3], base[2], base[1]);
  add_fan(mesh, base, Vector3d(x / 2, y / 2, h), true);
}

void build_cylinder(OpenGL::Solid& mesh, double radius, double h, int sides) {
  sides = std::max(sides, 3);
  const std::vector<Vector3d> bottom = ring(radius, 0, sides);
  const std::vector<Vector3d> top = ring(radius, h, sides);
  add_disk(mesh, bottom, false);
  add_disk(mesh, top, true);
  add_band(mesh, top, bottom);
}

void build_cone(OpenGL::Solid& mesh, double radius, double h, int sides) {
  sides = std::max(sides, 3);
  const std::vector<Vector3d> base = ring(radius, 0, sides);
  add_disk(mesh, base, false);
  add_fan(mesh, base, Vector3d(0, 0, h), true);
}

void build_sphere(OpenGL::Solid& mesh, double radius, int sides) {
  sides = std::max(sides, 3);
  const int bands = (sides + 1) / 2;
  std::vector<Vector3d> upper =
      ring(radius * std::sin(pi / bands), radius * std::cos(pi / bands), sides);
  add_fan(mesh, upper, Vector3d(0, 0, radius), true);
  for (int j = 2; j < bands; ++j) {
    const double polar = pi * double(j) / double(bands);
    std::vector<Vector3d> lower = ring(radius * std::sin(polar), radius * std::cos(polar), sides);
    add_band(mesh, upper, lower);
    upper = std::move(lower);
  }
  add_fan(mesh, upper, Vector3d(0, 0, -radius), false);
}
