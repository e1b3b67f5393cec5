/*
 * Checks how Solid builds, copies, transforms and moves its face list, and what happens to the
 * flags, cached box and edge list that go with it. Faces hang on a singly linked list with a
 * separate count, so several tests compare both. Adding a triangle or quad resets the flags, so
 * tests that need certain flag values set them after building the faces. Volume, where needed,
 * comes from the signed sum in the shape helpers, whose sign tells inward from outward faces.
 */
#include "mesh/solid.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "mesh_test_shapes.h"

using OpenGL::Face;
using OpenGL::Solid;

namespace {

// A unit cube of 12 outward faces.
void add_cube(Solid& s, double size = 1) {
  Vector3d c[8];
  // The bits of i choose the coordinates: bit 0 is x, bit 1 is y, bit 2 is z. So c[5] is (size, 0,
  // size), and the quads below list their corners anticlockwise as seen from outside.
  for (int i = 0; i < 8; ++i) c[i] = Vector3d(i & 1 ? size : 0, i & 2 ? size : 0, i & 4 ? size : 0);
  s.add_quad(c[0], c[2], c[3], c[1]);  // bottom, facing -z
  s.add_quad(c[4], c[5], c[7], c[6]);  // top
  s.add_quad(c[0], c[1], c[5], c[4]);  // y = 0
  s.add_quad(c[2], c[6], c[7], c[3]);  // y = 1
  s.add_quad(c[0], c[4], c[6], c[2]);  // x = 0
  s.add_quad(c[1], c[3], c[7], c[5]);  // x = 1
}

TEST(SolidBuild, DegenerateTrianglesAndQuadsAddNothingButResetFlags) {
  struct Case {
    const char* what;
    std::vector<Vector3d> corners;
    uint32_t faces;
  } cases[] = {
      {"collinear triangle", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0},
      // Area exactly 1e-9 is not above it.
      {"area exactly 1e-9", {{0, 0, 0}, {2e-9, 0, 0}, {0, 1, 0}}, 0},
      {"proper triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1},
      {"quad with degenerate first triangle", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0},
      {"proper quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2},
  };
  for (const Case& c : cases) {
    Solid s;
    // The flags and the box get values that differ from the expected ones, so that the checks
    // prove a reset even when no face is added. In the fourth case the corners 0, 2 and 3 span an
    // area of 1, yet the collinear first three reject the whole quad.
    s.oriented = 1;
    s.volume_factor = -1;
    s.box.min.x = 0;
    if (c.corners.size() == 3)
      s.add_triangle(c.corners[0], c.corners[1], c.corners[2]);
    else
      s.add_quad(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
    EXPECT_EQ(s.face_count, c.faces) << c.what;
    EXPECT_EQ(s.oriented, 0) << c.what;
    EXPECT_EQ(s.volume_factor, 1.0) << c.what;
    EXPECT_TRUE(s.box.is_empty()) << c.what;
    if (c.faces > 0) {
      EXPECT_FLOAT_EQ(s.faces->normal.z, 1) << c.what;
    }
  }
}

TEST(SolidBuild, CopyFacesReversesOrderAndTakesFlagsIntoEmptyMesh) {
  Solid source;
  source.add_triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  source.add_triangle({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
  source.add_triangle({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
  // Set after the triangles, since add_triangle would put oriented and volume_factor back.
  source.oriented = 1;
  source.volume_factor = -1;
  source.shared_vertices = 1;

  Solid copy;
  copy.copy_faces(source);
  auto a = mesh_test::face_list(source), b = mesh_test::face_list(copy);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(copy.face_count, 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b[i]->v0, a[2 - i]->v0);
    // Equal corners but different addresses: the copy owns new faces, and the source keeps its
    // own.
    EXPECT_NE(b[i], a[2 - i]);
  }
  EXPECT_EQ(copy.oriented, 1);
  EXPECT_EQ(copy.volume_factor, -1);
  EXPECT_EQ(copy.shared_vertices, 1);

  // Into a mesh that has faces: oriented is the logical and, the factor back to 1.
  Solid other;
  other.add_triangle({5, 0, 0}, {6, 0, 0}, {5, 1, 0});
  other.oriented = 1;
  // 1 and 0 give 0 here, and the source's factor of -1 is not taken over because the target
  // already has a face.
  source.oriented = 0;
  other.copy_faces(source);
  EXPECT_EQ(other.face_count, 4u);
  EXPECT_EQ(other.oriented, 0);
  EXPECT_EQ(other.volume_factor, 1.0);
}

TEST(SolidTransform, MirrorTurnsNormalsInwardUntilFlipped) {
  Solid s;
  add_cube(s);
  ASSERT_EQ(s.face_count, 12u);
  EXPECT_NEAR(mesh_test::signed_volume(s), 1.0, 1e-12);
  s.edge_points = {{0, 0, 0}, {1, 0, 0}};
  s.corners.insert({1, 1, 1});
  s.oriented = 1;

  OpenGL::Matrix mirror;
  // The scale, though given second, acts on the points first: x = 1 becomes -2 x 1 + 10 = 8, and
  // the cube ends up between x = 8 and x = 10. The negative factor reverses the winding, so the
  // signed volume is -2.
  mirror.translate(10, 0, 0);
  mirror.scale(-2, 1, 1);
  s.transform(mirror);
  EXPECT_NEAR(mesh_test::signed_volume(s), -2.0, 1e-12);  // inward
  EXPECT_EQ(s.oriented, 1);                               // flags stay
  EXPECT_EQ(s.edge_points[1], Vector3d(8, 0, 0));
  EXPECT_TRUE(s.corners.contains({8, 1, 1}));
  for (const Face* f = s.faces; f != nullptr; f = f->next)
    EXPECT_EQ(f->normal, OpenGL::triangle_normal(f->v0, f->v1, f->v2));

  s.flip();
  EXPECT_NEAR(mesh_test::signed_volume(s), 2.0, 1e-12);
  Vector3d min, max;
  ASSERT_TRUE(s.get_box(min, max));
  EXPECT_EQ(min, Vector3d(8, 0, 0));
  EXPECT_EQ(max, Vector3d(10, 1, 1));
}

TEST(SolidBox, CachedFreshAndEmpty) {
  Solid empty;
  Vector3d min(7, 7, 7), max(8, 8, 8);
  EXPECT_FALSE(empty.get_box(min, max));
  EXPECT_FALSE(empty.get_box_transformed(OpenGL::Matrix(), min, max));
  // On failure the caller's values stay as they were.
  EXPECT_EQ(min, Vector3d(7, 7, 7));

  Solid s;
  add_cube(s, 2);
  ASSERT_TRUE(s.get_box(min, max));
  EXPECT_EQ(max, Vector3d(2, 2, 2));
  OpenGL::Matrix m;
  // A quarter turn about z maps (x, y) to (-y, x), so x runs from -2 to 0. The tolerance allows
  // for a cosine of 90 degrees that is not exactly zero.
  m.rotate(90, 0, 0, 1);
  ASSERT_TRUE(s.get_box_transformed(m, min, max));
  EXPECT_NEAR(min.x, -2, 1e-12);
  EXPECT_NEAR(max.x, 0, 1e-12);
  EXPECT_EQ(s.box.max, Vector3d(2, 2, 2));  // the cache is left alone
  s.transform(m);
  ASSERT_TRUE(s.get_box(min, max));  // recomputed after transform
  EXPECT_NEAR(min.x, -2, 1e-12);
}

TEST(SolidLists, TakeAppendAndEdges) {
  Solid a, b;
  add_cube(a);
  b.add_triangle({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
  b.oriented = 1;
  // Moves the faces instead of copying them: 12 + 1 = 13 in a, and b is left with a null list and
  // a zero count.
  a.append_faces(b);
  EXPECT_EQ(a.face_count, 13u);
  EXPECT_EQ(mesh_test::face_list(a).size(), 13u);
  EXPECT_EQ(b.faces, nullptr);
  EXPECT_EQ(b.face_count, 0u);

  Solid c;
  c.oriented = 0;
  // c has no faces and oriented 0, so the 1 found after the take must have come from a.
  a.oriented = 1;
  c.take_faces(a);
  EXPECT_EQ(c.face_count, 13u);
  EXPECT_EQ(c.oriented, 1);
  EXPECT_EQ(a.face_count, 0u);

  a.edge_points = {{1, 2, 3}, {4, 5, 6}};
  a.edges_merged = 1;
  a.shared_vertices = 1;
  // These points must vanish: take_edges replaces the target's list, giving 2 points and not 4,
  // and clears the source's list and merged flag.
  c.edge_points = {{9, 9, 9}, {9, 9, 8}};
  c.take_edges(a);
  EXPECT_EQ(c.edge_points.size(), 2u);
  EXPECT_EQ(c.edge_points[0], Vector3d(1, 2, 3));
  EXPECT_EQ(c.edges_merged, 1);
  EXPECT_TRUE(a.edge_points.empty());
  EXPECT_EQ(a.edges_merged, 0);

  c.take_edges(c);  // from itself: empties and keeps the flags cleared
  EXPECT_TRUE(c.edge_points.empty());
  EXPECT_EQ(c.edges_merged, 0);
  EXPECT_EQ(c.shared_vertices, 0);
}

}  // namespace
