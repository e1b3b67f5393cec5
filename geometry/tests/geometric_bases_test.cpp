/*
 * Checks two results that are computed once and then reused: a placement's world matrix, and the
 * display lists of a geometric item. Small subclasses override the virtual steps and record the
 * calls they get, so a repeated computation shows up as a higher count or a longer vector. The
 * item test depends on call order, since lists can only be compiled after the mesh has been built.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometry/geometry_init.h"
#include "ifc/ifc_entities.h"
#include "geometry_test_support.h"

namespace {

// A placement that counts how often its chain is walked.
class Counting_Placement : public Ifc_Object_Placement {
 public:
  mutable int parents_walked = 0;
  void apply_parents(OpenGL::Matrix& m) const override {
    ++parents_walked;
    m.translate(10, 0, 0);
  }
  void apply_relative(OpenGL::Matrix& m) const override { m.rotate(90, 0, 0, 1); }
};

TEST(ObjectPlacement, WorldMatrixIsParentsThenOwnAndCached) {
  Counting_Placement p;
  EXPECT_FALSE(p.has_world_matrix());
  OpenGL::Matrix m;
  // The own rotation acts on the point first, then the parents' shift: (1,0,0) turns to (0,1,0)
  // and lands at (10,1,0). The reverse order would give (0,11,0).
  p.apply_matrix(m);
  EXPECT_TRUE(p.has_world_matrix());
  Vector3d moved = m.transform_point({1, 0, 0});
  EXPECT_NEAR(moved.x, 10, 1e-12);
  EXPECT_NEAR(moved.y, 1, 1e-12);
  OpenGL::Matrix again;
  again.translate(0, 0, 1);
  // Starts from a non-identity matrix to show that the cached one is multiplied in, not assigned:
  // z keeps its 1 in element 14 while x gains 10 in element 12.
  p.apply_matrix(again);
  EXPECT_EQ(p.parents_walked, 1);
  EXPECT_NEAR(again[14], 1, 1e-12);
  EXPECT_NEAR(again[12], 10, 1e-12);
}

class Triangle_Item : public Ifc_Geometric_Representation_Item {
 public:
  void generate(const Mesh_Gate::Edit& edit) override {
    mesh(edit).add_triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  }
};

class Recording_Compiler : public Display_List_Compiler {
 public:
  std::vector<const OpenGL::Solid*> faces, edges;
  uint32_t compile_run_faces(Mesh_Run run) override {
    faces.insert(faces.end(), run.begin(), run.end());
    // Differs from the edge id, so swapped face and edge lists would fail the test.
    return 7;
  }
  uint32_t compile_run_edges(Mesh_Run run) override {
    edges.insert(edges.end(), run.begin(), run.end());
    return 8;
  }
  uint32_t compile_placed_lines(std::span<const Placed_Lines>) override {
    return 0;
  }
};

TEST(GeometricItem, BuildMeshColoursTheMeshAndSharedListsAreMadeOnce) {
  geometry_init();
  Triangle_Item item;
  Recording_Compiler compiler;
  item.build_display_lists(compiler);  // no faces yet: nothing
  EXPECT_TRUE(compiler.faces.empty());

  item.style_colour = Rgba{100, 51, 0, 128};
  item.has_colour = 1;
  item.build_mesh(geometry_test::item_edit());
  EXPECT_EQ(item.mesh().face_count, 1u);
  EXPECT_EQ(item.mesh().has_colour, 1);
  EXPECT_EQ(item.mesh().face_colour, (Rgba{100, 51, 0, 128}));
  // Edges get half of each face colour channel, rounded down (51 gives 25), with alpha unchanged.
  EXPECT_EQ(item.mesh().edge_colour, (Rgba{50, 25, 0, 128}));

  item.build_display_lists(compiler);
  item.build_display_lists(compiler);
  ASSERT_EQ(compiler.faces.size(), 1u);
  EXPECT_EQ(compiler.faces[0], &item.mesh());
  IfcGeometricObject& record = item.display_record();
  EXPECT_EQ(record.face_list(), 7u);
  EXPECT_EQ(record.edge_list(), 8u);
  EXPECT_EQ(record.triangle_count, 1u);
  EXPECT_EQ(record.base_colour, item.style_colour);
  EXPECT_EQ(record.has_own_colour, 1);
  EXPECT_EQ(record.mesh(), &item.mesh());
  EXPECT_TRUE(record.is_mesh());
  record.delete_lists();  // no renderer hook here: the ids are only cleared
}

}  // namespace
