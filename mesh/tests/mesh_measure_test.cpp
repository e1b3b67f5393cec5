/*
 * Checks what Solid reports about a mesh: area, volume, extents, groups of coplanar faces, and the
 * nearest or longest edge used for snapping. The measuring tests build faces and compare with
 * hand-computed numbers, also after turning faces round or removing some. The snapping tests work
 * on edge_points, a flat list in which two consecutive points form one segment, filled by
 * extract_edges or by hand. The edge searches return squared distances and overwrite the query
 * point with an end of the edge found.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "mesh/solid.h"
#include "mesh_test_shapes.h"

using OpenGL::Face;
using OpenGL::Solid;
using namespace mesh_test;
using OpenGL::Vector3f;

namespace {

// Turns every other face round (vertex order and normal).
void flip_every_other(Solid& s) {
  int k = 0;
  for (Face* f = s.faces; f; f = f->next, ++k) {
    // Starts with the head face and turns faces 0, 2, 4 and so on. Swapping two corners reverses
    // the winding, and the normal is negated with it so that the two still agree.
    if (k % 2) continue;
    std::swap(f->v1, f->v2);
    f->normal = -f->normal;
  }
}

std::vector<Vector3d> vertices(const Solid& s) {
  std::vector<Vector3d> out;
  for (const Face* f = s.faces; f; f = f->next) out.insert(out.end(), {f->v0, f->v1, f->v2});
  return out;
}

}  // namespace

TEST(MeshMeasure, UnitCubeAreaAndVolume) {
  Solid cube;
  add_unit_cube(cube);
  EXPECT_NEAR(cube.area(), 6.0, 1e-12);
  expect_closed_volume(cube, 1.0, 1e-9);
}

TEST(MeshMeasure, VolumeMeasuresInvertedFacesWithoutChangingThem) {
  Solid cube;
  add_unit_cube(cube);
  cube.flip();
  // A copy of the positions by value, so the later comparison shows whether volume moved or
  // reordered a corner.
  const std::vector<Vector3d> before = vertices(cube);
  expect_closed_volume(cube, 1.0, 1e-9);
  EXPECT_EQ(vertices(cube), before);
  EXPECT_FALSE(cube.oriented);

  Solid mixed;
  add_box(mixed, {0, 0, 0}, {2, 1, 1});
  flip_every_other(mixed);
  expect_closed_volume(mixed, 2.0, 1e-9);
  mixed.fix_orientation();
  EXPECT_TRUE(mixed.oriented);
  for (const Face* f = mixed.faces; f; f = f->next) {
    Vector3d c;
    f->centroid(c);
    // The vector from the box centre to a face's centroid points outwards because the box is
    // convex; on the side x = 2 its x is 1.
    Vector3d outward = c - Vector3d(1, 0.5, 0.5);
    EXPECT_GT(outward.dot(Vector3d(f->normal)), 0) << "face left pointing inwards";
  }
}

TEST(MeshMeasure, LargeInvertedMeshIsRepairedToo) {
  // 2 x 6 x 40 x 40 = 19200 faces, far above the size at which repair used to stop.
  Solid box;
  add_tiled_box(box, {0, 0, 0}, {2, 3, 4}, 40);
  flip_every_other(box);
  expect_closed_volume(box, 24.0, 1e-6);
  box.fix_orientation();
  ASSERT_TRUE(box.oriented);  // from now on the faces are measured as they stand
  bool open = false;
  EXPECT_NEAR(box.volume(open), 24.0, 1e-6);
  EXPECT_FALSE(open);
}

TEST(MeshMeasure, OpenMeshIsFlagged) {
  Solid cube;
  add_unit_cube(cube);
  // Drop the top: the two faces whose normal points up.
  Face** link = &cube.faces;
  // link is the address of the pointer that leads to f, so removing the head face needs no special
  // case.
  while (Face* f = *link) {
    if (f->normal.z > 0.5) {
      *link = f->next;
      // The list already bypasses f here, so the walk goes on after the free. link stays where it
      // is, as it now holds the next face to test.
      OpenGL::free_face(f);
      // Unlinking by hand does not touch the count, so it is kept in step here: 12 - 2 = 10.
      --cube.face_count;
    } else {
      link = &f->next;
    }
  }
  ASSERT_EQ(cube.face_count, 10u);
  bool open = false;
  cube.volume(open);
  EXPECT_TRUE(open);
}

TEST(MeshMeasure, VolumeFactorAndEmptyMesh) {
  Solid box;
  add_box(box, {0, 0, 0}, {1, 1, 2});
  // The factor multiplies the measured volume: 1 x 1 x 2 x 1.5 = 3.
  box.volume_factor = 1.5;
  expect_closed_volume(box, 3.0, 1e-9);

  Solid empty;
  bool open = false;
  EXPECT_EQ(empty.volume(open), 0.0);
  double ext[6];
  empty.extents(ext);
  for (double e : ext) EXPECT_EQ(e, 0.0);
  Vector3d p(1, 2, 3), q, end;
  double len;
  EXPECT_EQ(empty.nearest_edge(p, q), DBL_MAX);
  EXPECT_EQ(empty.longest_edge(p, end, len), DBL_MAX);
  EXPECT_EQ(p, Vector3d(1, 2, 3));
}

TEST(MeshMeasure, ExtentsOfUnitCube) {
  Solid cube;
  add_unit_cube(cube);
  double e[6];
  cube.extents(e);
  // Along each axis: the far side (area 1) at distance 1; the near side contributes 0.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(e[k], 1.0, 1e-12) << k;
  for (int k = 3; k < 6; ++k) EXPECT_GT(e[k], 0.0) << k;
}

TEST(MeshMeasure, FacesByPlaneGroupNearPlanes) {
  Solid s;
  s.add_triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  s.add_triangle({2, 0, 0.0005}, {3, 0, 0.0005}, {2, 1, 0.0005});
  s.add_triangle({10, 0, 1}, {11, 0, 1}, {10, 1, 1});
  OpenGL::Plane_Face_Map map;
  s.collect_faces_by_plane(map);
  ASSERT_EQ(map.size(), 2u);
  // Ascending distance: z = 1 (d = -1) first, then the two near z = 0.
  EXPECT_EQ(map[0].faces.size(), 1u);
  EXPECT_EQ(map[1].faces.size(), 2u);

  // Planes that drift 0.0006 per face: each joins the group of a plane within the tolerance.
  Solid drift;
  // The heights run from 0 to 0.0024, so neighbours are within 0.001 but the two ends are not, and
  // one group cannot hold them all.
  for (int k = 0; k < 5; ++k) {
    double z = 0.0006 * k;
    drift.add_triangle({2.0 * k, 0, z}, {2.0 * k + 1, 0, z}, {2.0 * k, 1, z});
  }
  // The map still holds the three faces of the first mesh; a total of 5 requires the call to
  // replace them, not add to them.
  drift.collect_faces_by_plane(map);
  size_t total = 0;
  for (const auto& g : map) {
    total += g.faces.size();
    for (const Face* f : g.faces) EXPECT_NEAR(f->v0.z, -g.plane.distance, 0.001 + 1e-9);
  }
  EXPECT_EQ(total, 5u);
}

TEST(MeshMeasure, NearestFacePlane) {
  Solid cube;
  add_unit_cube(cube);
  OpenGL::Plane plane;
  // This distance is plain, 1 - 0.99 = 0.01, unlike the squared ones of the edge searches.
  EXPECT_NEAR(cube.nearest_face_plane({0.5, 0.5, 0.99}, plane), 0.01, 1e-9);
  EXPECT_NEAR(plane.normal.z, 1.0f, 1e-6);
  EXPECT_EQ(cube.nearest_face_plane({5, 5, 5}, plane), DBL_MAX);
}

TEST(MeshSnapping, NearestEdgeAndVertex) {
  Solid s;
  s.edge_points = {{0, 0, 0}, {1, 0, 0}};
  s.edges_merged = 1;
  Vector3d p(2, 0.1, 0), q;
  EXPECT_EQ(s.nearest_edge(p, q), DBL_MAX) << "the foot lies beyond the segment's end";
  p = {0.5, 0.1, 0};
  // The point is 0.1 from the segment, so the squared distance is 0.01. p and q come back as the
  // segment's ends.
  EXPECT_NEAR(s.nearest_edge(p, q), 0.01, 1e-12);
  EXPECT_EQ(p, Vector3d(0, 0, 0));
  EXPECT_EQ(q, Vector3d(1, 0, 0));
  Vector3d v(0.9, 0.2, 0);
  s.nearest_vertex(v);
  EXPECT_EQ(v, Vector3d(1, 0, 0));
}

TEST(MeshSnapping, NearestEdgeWidensSplitPiecesToTheWholeEdge) {
  Solid cube;
  add_unit_cube(cube);
  cube.extract_edges(0);
  // Replace the edge along x at y = z = 0 by three pieces.
  std::vector<Vector3d> kept;
  for (size_t k = 0; k < cube.edge_points.size(); k += 2) {
    const Vector3d &a = cube.edge_points[k], &b = cube.edge_points[k + 1];
    // The sum is zero just when both ends have y = z = 0, which singles out the edge to be
    // replaced.
    if (std::fabs(a.y) + std::fabs(b.y) + std::fabs(a.z) + std::fabs(b.z) < 1e-9) continue;
    kept.insert(kept.end(), {a, b});
  }
  kept.insert(kept.end(),
              {{0, 0, 0}, {0.3, 0, 0}, {0.3, 0, 0}, {0.7, 0, 0}, {0.7, 0, 0}, {1, 0, 0}});
  cube.edge_points = kept;
  cube.edges_merged = 0;
  // The foot falls on the middle piece, 0.3 to 0.7, yet the ends returned must span 0 to 1. The
  // checks use min and max, so either order of the ends passes.
  Vector3d p(0.5, -0.01, 0), q;
  EXPECT_NEAR(cube.nearest_edge(p, q), 1e-4, 1e-12);
  EXPECT_NEAR(std::min(p.x, q.x), 0.0, 1e-9);
  EXPECT_NEAR(std::max(p.x, q.x), 1.0, 1e-9);
  EXPECT_NEAR((p - q).length(), 1.0, 1e-9);
}

TEST(MeshSnapping, LongestEdgePrefersTheEndNearerTheReference) {
  Solid s;
  add_box(s, {0, 0, 0}, {3, 1, 1});
  s.extract_edges(0);
  // The nearest corner is (3, 1, 1), at a squared distance of 0.1 x 0.1 = 0.01. Edges of length 3
  // and 1 meet there; the longer one is expected, with len = 3 x 3 = 9.
  Vector3d r(3.1, 1, 1), end;
  double len;
  const double distance = s.longest_edge(r, end, len);
  EXPECT_NEAR(len, 9.0, 1e-12);
  EXPECT_NEAR(distance, 0.01, 1e-12);
  EXPECT_NEAR(std::max(r.x, end.x), 3.0, 1e-12);
  EXPECT_NEAR(std::min(r.y, end.y), 1.0, 1e-12);
}
