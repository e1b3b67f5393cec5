/*
 * Checks how a Solid turns its triangles into feature edges, stored as consecutive point pairs in
 * edge_points, and how those segments are then merged, listed and copied. Extraction is run
 * through both the general path and the one selected by shared_vertices, and the general one is
 * compared with a brute-force reference. The merge tests start from edge networks split into
 * collinear pieces and count what remains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "mesh/solid.h"
#include "mesh_test_shapes.h"

using OpenGL::Solid;
using namespace mesh_test;

namespace {

// Points 2k and 2k + 1 form segment k. Testing k + 1 < size instead of k < size - 1 keeps an empty
// list from wrapping the unsigned size.
std::vector<std::pair<Vector3d, Vector3d>> segments(const Solid& s) {
  std::vector<std::pair<Vector3d, Vector3d>> out;
  for (size_t k = 0; k + 1 < s.edge_points.size(); k += 2)
    out.emplace_back(s.edge_points[k], s.edge_points[k + 1]);
  return out;
}

// A face diagonal differs in two coordinates and a zero-length segment in none, so both are
// refused.
bool axis_aligned(const Vector3d& a, const Vector3d& b) {
  int differing =
      (std::fabs(a.x - b.x) > 1e-9) + (std::fabs(a.y - b.y) > 1e-9) + (std::fabs(a.z - b.z) > 1e-9);
  return differing == 1;
}

// Every candidate edge against every candidate of a later triangle, as the edge rule reads:
// the oracle the hashed extraction must match exactly, order included.
std::vector<Vector3d> all_pairs_reference(const Solid& s) {
  struct Cand {
    Vector3d dir, start, end;
    const OpenGL::Face* face;
  };
  std::vector<Cand> c;
  for (const OpenGL::Face* f = s.faces; f; f = f->next) {
    // A face adds three candidates or none. Candidates 3t to 3t + 2 thus belong to one triangle,
    // which the index arithmetic below relies on.
    if (!f->is_valid()) continue;
    const Vector3d* v[3] = {&f->v0, &f->v1, &f->v2};
    for (int e = 0; e < 3; ++e) {
      Cand x{*v[e] - *v[(e + 1) % 3], *v[e], *v[(e + 1) % 3], f};
      double len = x.dir.length();
      // A zero-length edge keeps a zero direction; its dot product of 0 then fails the parallel
      // test below.
      if (len != 0) x.dir /= len;
      c.push_back(x);
    }
  }
  std::vector<Vector3d> out;
  for (size_t j = 0; j < c.size(); ++j) {
    // Starts at the first candidate of the next triangle, so each pair of triangles is visited
    // once: j = 4 belongs to triangle 1 and i starts at 6.
    for (size_t i = 3 * (j / 3) + 3; i < c.size(); ++i) {
      const Vector3d ni(c[i].face->normal), nj(c[j].face->normal);
      // The limit is the cosine of about 0.001 radians, and fabs lets opposite normals count as
      // parallel too. The normal is the same for the whole triangle, so its other edges are
      // skipped: i = 6 becomes 8, and the loop's increment moves on to 9.
      if (std::fabs(ni.dot(nj)) >= 0.9999995) {
        i = 3 * (i / 3) + 2;
        continue;
      }
      if (std::fabs(c[i].dir.dot(c[j].dir)) < 0.9999995) continue;
      using OpenGL::point_on_segment;
      bool a1 = point_on_segment(c[j].start, c[j].end, c[i].start);
      bool a2 = point_on_segment(c[j].start, c[j].end, c[i].end);
      Vector3d p, q;
      if (a1 && a2) {
        p = c[i].start, q = c[i].end;
      } else {
        // When neither segment contains the other, the overlap runs between one end of each. With
        // j from 0 to 2 and i from 1 to 3, a1 and b2 hold and the result is 1 to 2. The branch
        // order also fixes which point comes first, and the comparison with extract_edges depends
        // on that.
        bool b1 = point_on_segment(c[i].start, c[i].end, c[j].start);
        bool b2 = point_on_segment(c[i].start, c[i].end, c[j].end);
        if (b1 && b2)
          p = c[j].start, q = c[j].end;
        else if (a1 && b1)
          p = c[i].start, q = c[j].start;
        else if (a1 && b2)
          p = c[i].start, q = c[j].end;
        else if (a2 && b1)
          p = c[i].end, q = c[j].start;
        else if (a2 && b2)
          p = c[i].end, q = c[j].end;
        else
          continue;
      }
      // Drops overlaps shorter than 1e-6, such as collinear segments that merely meet at an end.
      if ((p - q).squared_length() < 1e-12) continue;
      out.push_back(p);
      out.push_back(q);
    }
  }
  return out;
}

// A box edge split into `pieces` collinear segments along x at y = z = 0, plus the rest of the
// cube's edges whole: the unmerged network a boolean leaves behind.
void add_split_cube_edges(Solid& s, int pieces) {
  Solid cube;
  add_unit_cube(cube);
  cube.extract_edges(0);
  for (auto [a, b] : segments(cube)) {
    bool along_x_at_origin = std::fabs(a.y) < 1e-9 && std::fabs(b.y) < 1e-9 &&
                             std::fabs(a.z) < 1e-9 && std::fabs(b.z) < 1e-9;
    if (!along_x_at_origin) {
      s.edge_points.push_back(a);
      s.edge_points.push_back(b);
      continue;
    }
    // The end of one piece and the start of the next come from the same division, so they are
    // exactly equal. The result has 11 + pieces segments.
    for (int k = 0; k < pieces; ++k) {
      s.edge_points.push_back({double(k) / pieces, 0, 0});
      s.edge_points.push_back({double(k + 1) / pieces, 0, 0});
    }
  }
}

}  // namespace

TEST(FeatureEdges, BoxGivesItsTwelveEdgesAndNoDiagonal) {
  for (bool shared : {false, true}) {
    Solid cube;
    add_unit_cube(cube);
    cube.shared_vertices = shared;
    cube.extract_edges(0);
    auto segs = segments(cube);
    EXPECT_EQ(segs.size(), 12u) << "shared vertices " << shared;
    for (auto [a, b] : segs) {
      EXPECT_TRUE(axis_aligned(a, b));
      EXPECT_NEAR((a - b).length(), 1.0, 1e-12);
    }
    EXPECT_FALSE(cube.shared_vertices)
        << "the vertex-pair path hands later work to the general one";
  }
}

TEST(FeatureEdges, CoplanarNeighboursOnBothPaths) {
  // Two triangles of one square: no crease. The vertex-pair path keeps the four boundary edges.
  for (bool shared : {false, true}) {
    Solid square;
    square.add_quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    square.shared_vertices = shared;
    square.extract_edges(0);
    // The general path needs two triangles with differing normals to make a segment, so a lone
    // flat square yields none there.
    EXPECT_EQ(segments(square).size(), shared ? 4u : 0u);
  }
}

TEST(FeatureEdges, ExistingSegmentsAreKept) {
  Solid cube;
  add_unit_cube(cube);
  cube.edge_points = {{5, 5, 5}, {6, 6, 6}};
  cube.extract_edges(0);
  // A solid that already has segments gains none from its faces; the cube's twelve edges are not
  // appended.
  ASSERT_EQ(cube.edge_points.size(), 2u);
  EXPECT_EQ(cube.edge_points[0], Vector3d(5, 5, 5));
}

TEST(FeatureEdges, HashedExtractionMatchesAllPairs) {
  // Tiled boxes (collinear overlaps, many coplanar pairs), a rotated one and random triangles.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-2, 2);
  for (int round = 0; round < 4; ++round) {
    Solid s;
    if (round == 0) add_tiled_box(s, {0, 0, 0}, {3, 2, 1}, 4);
    if (round == 1) add_tiled_box(s, {-1e5, 2e5, 7}, {-1e5 + 3000, 2e5 + 200, 3007}, 3);
    if (round >= 2) {
      for (int k = 0; k < 300; ++k) {
        Vector3d a(coordinate(random), coordinate(random), coordinate(random));
        Vector3d b = a + Vector3d(coordinate(random), 0, 0);
        // In round 2 the factor is 0, so the random triangles are all horizontal and parallel to
        // one another; round 3 tilts them. Edge a-b runs along x in both, parallel to some of the
        // box's edges.
        Vector3d c = a + Vector3d(0, coordinate(random), coordinate(random) * (round - 2));
        s.add_triangle(a, b, c);
      }
      add_tiled_box(s, {-1, -1, -1}, {1, 1, 1}, 2);
    }
    const std::vector<Vector3d> expected = all_pairs_reference(s);
    s.extract_edges(0);
    // Must stop the test on a mismatch, because the loop below indexes both lists up to the
    // expected size.
    ASSERT_EQ(s.edge_points.size(), expected.size()) << "round " << round;
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(s.edge_points[k], expected[k]);
  }
}

TEST(FeatureEdges, CandidateBufferGrowsForLargeMeshes) {
  Solid s;
  add_tiled_box(s, {0, 0, 0}, {1, 1, 1}, 40);  // 19200 faces, 57600 candidates
  s.extract_edges(3);
  s.merge_edges();
  // Each box edge arrives as 40 collinear pieces, one per tile, and has to come out as one.
  EXPECT_EQ(segments(s).size(), 12u);
}

TEST(MergeEdges, SplitBoxEdgeBecomesOneEdgeBetweenCorners) {
  Solid s;
  add_split_cube_edges(s, 3);
  // Eleven whole edges plus the three pieces.
  ASSERT_EQ(segments(s).size(), 14u);
  s.merge_edges();
  auto segs = segments(s);
  ASSERT_EQ(segs.size(), 12u);
  for (auto [a, b] : segs) EXPECT_NEAR((a - b).length(), 1.0, 1e-9);
  EXPECT_TRUE(s.edges_merged);
  EXPECT_TRUE(s.corners.empty());
  s.merge_edges();  // a second call changes nothing
  EXPECT_EQ(segments(s).size(), 12u);
}

TEST(MergeEdges, PiecesThatCannotBeJoinedAreKept) {
  // A straight chain of three pieces with no corner anywhere (open polyline): nothing to join,
  // and every piece stays.
  Solid chain;
  chain.edge_points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  chain.merge_edges();
  EXPECT_EQ(segments(chain).size(), 3u);

  // A chain leaving a corner and ending in no corner: its pieces stay too.
  Solid tail;
  add_split_cube_edges(tail, 1);
  tail.edge_points.insert(tail.edge_points.end(),
                          {{0, 0, 0}, {-1, -1, 0}, {-1, -1, 0}, {-2, -2, 0}});
  tail.merge_edges();
  // The cube's 12 edges and the 2 tail pieces, none joined or lost.
  EXPECT_EQ(segments(tail).size(), 14u);
}

TEST(MergeEdges, LargeNetworksKeepAndJoinTheirEdges) {
  // 2000 boxes whose bottom x edges are split in two: over 20000 endpoints.
  Solid s;
  for (int k = 0; k < 2000; ++k) {
    Solid cube;
    add_split_cube_edges(cube, 2);
    // Unit boxes placed 3 apart share no points, so no edge can be joined across boxes. Each adds
    // 13 segments, or 26 endpoints, which makes 52000 in total.
    for (Vector3d p : cube.edge_points) s.edge_points.push_back(p + Vector3d(3.0 * k, 0, 0));
  }
  ASSERT_GE(s.edge_points.size(), 20000u);
  s.merge_edges();
  EXPECT_EQ(segments(s).size(), 2000u * 12u);
}

TEST(ListEdges, RecordsPointIntoTheMergedSegments) {
  Solid s;
  add_split_cube_edges(s, 2);
  std::vector<OpenGL::Edge> edges;
  // The 13 segments give 12 records, so listing merges first. The records point into edge_points
  // and become invalid once that vector reallocates.
  s.list_edges(edges);
  ASSERT_EQ(edges.size(), 12u);
  EXPECT_EQ(edges[0].start, &s.edge_points[0]);
  EXPECT_EQ(edges[11].end, &s.edge_points[23]);
}

TEST(CopyEdges, FlagsFollowTheFirstSource) {
  Solid a, b, target;
  a.edge_points = {{0, 0, 0}, {1, 0, 0}};
  a.edges_merged = 1;
  a.shared_vertices = 1;
  b.edge_points = {{0, 1, 0}, {1, 1, 0}};
  target.copy_edges(a);
  EXPECT_TRUE(target.edges_merged && target.shared_vertices);
  // Adding a second source to existing segments leaves both flags cleared, although the first copy
  // had set them.
  target.copy_edges(b);
  EXPECT_EQ(target.edge_points.size(), 4u);
  EXPECT_FALSE(target.edges_merged || target.shared_vertices);
  // Copying onto itself must double the 4 points exactly, even though the source list grows, and
  // may reallocate, during the append.
  target.copy_edges(target);
  EXPECT_EQ(target.edge_points.size(), 8u);
}
