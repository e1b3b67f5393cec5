/*
 * Checks the in-place set operations and the plane cut of Solid on boxes whose result can be
 * worked out by hand. A test builds its operands with the shape helpers, calls the operation on
 * the first one, then judges the changed face list by volume, closedness, face count or position.
 * The left operand is overwritten, so a second operation on the same shape needs a freshly built
 * solid, while the right one can be used again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "mesh/solid.h"
#include "mesh_test_shapes.h"

using OpenGL::Cut_Status;
using OpenGL::Face;
using OpenGL::Plane;
using OpenGL::Solid;
using namespace mesh_test;
using OpenGL::Vector3f;

namespace {

// Takes the normal as given, without normalising it; the degenerate case further down relies on
// this to pass a normal about 0.087 long. Points with normal . p + distance above 0 are on the
// kept side.
Plane plane_of(Vector3f normal, double distance) {
  Plane p;
  p.normal = normal;
  p.distance = distance;
  return p;
}

}  // namespace

TEST(MeshBoolean, PiercingBoxLeavesAClosedThroughHole) {
  Solid a, b;
  add_unit_cube(a);
  // The box sticks out by 0.5 below and above the cube, so 0.5 x 0.25 x 1 = 0.125 is removed and
  // 0.875 stays.
  add_box(b, {0.25, 0.25, -0.5}, {0.75, 0.5, 1.5});
  EXPECT_EQ(a.subtract(b, 0), Cut_Status::done);
  expect_closed_volume(a, 1.0 - 0.5 * 0.25, 1e-6);
  // The hole's walls face into the hole; nothing of B's caps outside A remains.
  for (const Face* f = a.faces; f; f = f->next) {
    EXPECT_GE(std::min({f->v0.z, f->v1.z, f->v2.z}), -1e-9);
    EXPECT_LE(std::max({f->v0.z, f->v1.z, f->v2.z}), 1 + 1e-9);
    Vector3d c;
    f->centroid(c);
    bool on_hole_wall = c.x > 0.2 && c.x < 0.8 && c.y > 0.2 && c.y < 0.55;
    // Triangles of the top and bottom beside the hole can have their centroid in this window too;
    // their normal runs along z, which skips them.
    if (!on_hole_wall || std::fabs(f->normal.z) > 0.5) continue;
    // Taken at the centroid's own height, so the vector is horizontal: on the wall x = 0.25 its x
    // is 0.25, and a normal of +x gives a positive product.
    Vector3d towards_axis = Vector3d(0.5, 0.375, c.z) - c;
    EXPECT_GT(towards_axis.dot(Vector3d(f->normal)), 0);
  }
  EXPECT_TRUE(a.edge_points.empty());
}

TEST(MeshBoolean, PiercingBoxOfALargeHostKeepsItsFarEdges) {
  Solid a, b;
  add_tiled_box(a, {0, 0, 0}, {4, 1, 3}, 4);  // 192 faces: the partitioned path
  add_box(b, {1, -0.5, 1}, {2, 1.5, 2});
  EXPECT_EQ(a.subtract(b, 2), Cut_Status::done);
  expect_closed_volume(a, 12.0 - 1.0, 1e-6);
  // Nothing here calls extract_edges, so the segments must come from subtract itself.
  EXPECT_FALSE(a.edge_points.empty());
}

TEST(MeshBoolean, DisjointBoxesUniteAndIntersect) {
  Solid a, b;
  add_unit_cube(a);
  add_box(b, {2, 0, 0}, {3, 1, 1});
  EXPECT_EQ(a.unite(b), Cut_Status::done);
  EXPECT_EQ(a.face_count, 24u);
  expect_closed_volume(a, 2.0, 1e-9);

  Solid c;
  add_unit_cube(c);
  c.intersect(b);
  EXPECT_EQ(c.face_count, 0u);
}

TEST(MeshBoolean, OverlappingBoxesUniteAndIntersect) {
  // unite rewrites a, so intersect starts from a second cube, c. The overlap is 0.5 cubed = 0.125,
  // which the union counts once.
  Solid a, b, c;
  add_unit_cube(a);
  add_unit_cube(c);
  add_box(b, {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5});
  EXPECT_EQ(a.unite(b), Cut_Status::done);
  expect_closed_volume(a, 2.0 - 0.125, 1e-6);
  EXPECT_EQ(c.intersect(b), Cut_Status::done);
  expect_closed_volume(c, 0.125, 1e-6);
}

TEST(MeshBoolean, FarOperandLeavesALargeHostAsItWas) {
  Solid a, b;
  add_tiled_box(a, {0, 0, 0}, {1, 1, 1}, 4);
  a.extract_edges(0);
  const size_t segments = a.edge_points.size();
  add_box(b, {5, 5, 5}, {6, 6, 6});
  a.subtract(b, 1);
  EXPECT_EQ(a.face_count, 192u);
  EXPECT_EQ(a.edge_points.size(), segments);
  expect_closed_volume(a, 1.0, 1e-9);

  Solid empty;
  a.subtract(empty, 0);
  EXPECT_EQ(a.face_count, 192u);
}

TEST(MeshBoolean, RayThroughSharedEdgeCountsOnce) {
  Solid cube;
  add_unit_cube(cube);
  // Up through the diagonal of the bottom and top squares, where two triangles meet.
  EXPECT_TRUE(cube.contains_point({0.5, 0.5, 0.5}, Vector3f(0, 0, 1)));
  // From z = 0.5 the ray meets the top alone, one crossing, so the point is inside; counting both
  // triangles at their shared edge would make it two. From z = -0.5 it meets bottom and top and
  // the point is outside.
  EXPECT_TRUE(cube.contains_point({0.25, 0.25, 0.5}, Vector3f(0, 0, 1)));
  EXPECT_FALSE(cube.contains_point({0.25, 0.25, -0.5}, Vector3f(0, 0, 1)));
  // With a reference copy the test runs against the copy's faces.
  cube.reference = std::make_unique<Solid>();
  add_box(*cube.reference, {10, 10, 10}, {11, 11, 11});
  EXPECT_FALSE(cube.contains_point({0.5, 0.5, 0.5}, Vector3f(0, 0, 1)));
}

TEST(PlaneCut, CubeCutInHalfIsClosedWithCapFacingAway) {
  struct Case {
    Vector3f normal;
    double distance;
    Vector3d kept_centre;
  };
  // In the third case -y + 0.5 > 0 keeps the half with y < 0.5.
  const Case cases[] = {
      {{0, 0, 1}, -0.5, {0.5, 0.5, 0.75}},
      {{1, 0, 0}, -0.5, {0.75, 0.5, 0.5}},
      {{0, -1, 0}, 0.5, {0.5, 0.25, 0.5}},
  };
  for (const Case& c : cases) {
    Solid cube;
    add_unit_cube(cube);
    const Plane plane = plane_of(c.normal, c.distance);
    EXPECT_EQ(cube.cut_by_plane(plane), Cut_Status::done);
    expect_closed_volume(cube, 0.5, 1e-9);
    double cap_area = 0;
    for (const Face* f = cube.faces; f; f = f->next) {
      Vector3d q;
      f->centroid(q);
      EXPECT_GT(plane.signed_distance(q), -1e-9) << "a face of the removed part remains";
      // Three corners in the plane mark a cap face. The summed area must equal the 1 x 1 section,
      // so a missing or doubled cap triangle shows up.
      if (std::fabs(plane.signed_distance(f->v0)) < 1e-9 &&
          std::fabs(plane.signed_distance(f->v1)) < 1e-9 &&
          std::fabs(plane.signed_distance(f->v2)) < 1e-9) {
        EXPECT_LT(Vector3d(f->normal).dot(Vector3d(c.normal)), -0.99);
        cap_area += 0.5 * (f->v1 - f->v0).cross(f->v2 - f->v0).length();
      }
    }
    EXPECT_NEAR(cap_area, 1.0, 1e-9);
  }
}

TEST(PlaneCut, TiltedPlaneKeepsTheRightVolume) {
  Solid box;
  add_box(box, {0, 0, 0}, {2, 2, 2});
  // x + z = 2 through the box: the kept half (x + z > 2) is a prism of volume 4.
  const double s = std::sqrt(0.5);
  EXPECT_EQ(box.cut_by_plane(plane_of(Vector3f(float(s), 0, float(s)), -2 * s)), Cut_Status::done);
  expect_closed_volume(box, 4.0, 1e-5);
}

TEST(PlaneCut, DegenerateInputChangesNothing) {
  Solid cube;
  add_unit_cube(cube);
  EXPECT_EQ(cube.cut_by_plane(plane_of(Vector3f(0.05f, 0.05f, 0.05f), 0)), Cut_Status::not_applied);
  EXPECT_EQ(cube.face_count, 12u);
  Solid empty;
  EXPECT_EQ(empty.cut_by_plane(plane_of(Vector3f(0, 0, 1), 0)), Cut_Status::not_applied);
  // A plane missing the mesh on the kept side leaves it whole; on the other side, nothing.
  EXPECT_EQ(cube.cut_by_plane(plane_of(Vector3f(0, 0, 1), 5)), Cut_Status::done);
  expect_closed_volume(cube, 1.0, 1e-9);
  cube.cut_by_plane(plane_of(Vector3f(0, 0, 1), -5));
  EXPECT_EQ(cube.face_count, 0u);
}

TEST(MeshBoolean, SubtractRemovesSliversUniteKeepsThem) {
  auto make = [](Solid& s) {
    // Its area is 0.5 x 1 x 1e-8 = 5e-9, above the 1e-9 that add_triangle demands, so it is stored
    // and each mesh starts with 13 faces.
    s.add_triangle({0, 0, 0}, {1, 0, 0}, {0.5, 1e-8, 0});  // a sliver
    add_box(s, {5, 5, 5}, {6, 6, 6});
  };
  Solid a, b, far;
  make(a);
  make(b);
  add_box(far, {-9, -9, -9}, {-8, -8, -8});
  a.subtract(far, 0);
  b.unite(far);
  EXPECT_EQ(a.face_count, 12u);
  EXPECT_EQ(b.face_count, 13u + 12u);
}

TEST(MeshBoolean, WorkersCutTheirOwnHostsAtTheSameTime) {
  // Four workers, each with its own host, opening and edge buffer; only the face pool is shared.
  std::vector<std::thread> workers;
  double volumes[4] = {0, 0, 0, 0};
  for (int w = 1; w <= 4; ++w) {
    // w is captured by value because the loop goes on changing it. volumes is shared by reference,
    // but each thread writes its own slot w - 1 and the slots are read after the joins, so no lock
    // is needed.
    workers.emplace_back([w, &volumes] {
      Solid host, opening;
      add_tiled_box(host, {0, 0, 0}, {4, 1, 3}, 3);
      add_box(opening, {1, -0.5, 1}, {2, 1.5, 2});
      host.fix_orientation();
      host.subtract(opening, w);
      host.extract_edges(w);
      volumes[w - 1] = volume_of(host);
    });
  }
  for (std::thread& t : workers) t.join();
  for (double v : volumes) EXPECT_NEAR(v, 11.0, 1e-6);
}
