// Faces, loops and bounds through the tessellator; surface models and B-reps.
#include <gtest/gtest.h>

#include "geometry/brep.h"
#include "geometry/topology.h"
#include "geometry_test_support.h"

namespace {

using geometry_test::Items;

// A 4 x 4 square at z = 0 with a 2 x 2 hole; #20 is the face.
const char* square_with_hole = R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCCARTESIANPOINT((4.,0.,0.));
#3=IFCCARTESIANPOINT((4.,4.,0.));
#4=IFCCARTESIANPOINT((0.,4.,0.));
#5=IFCCARTESIANPOINT((1.,1.,0.));
#6=IFCCARTESIANPOINT((3.,1.,0.));
#7=IFCCARTESIANPOINT((3.,3.,0.));
#8=IFCCARTESIANPOINT((1.,3.,0.));
#10=IFCPOLYLOOP((#1,#2,#3,#4));
#11=IFCPOLYLOOP((#5,#8,#7,#6));
#12=IFCFACEOUTERBOUND(#10,.T.);
#13=IFCFACEBOUND(#11,.T.);
#20=IFCFACE((#12,#13));
#21=IFCPOLYLOOP((#1,#2));
#22=IFCFACEOUTERBOUND(#21,.T.);
#23=IFCFACE((#22));
#24=IFCFACEOUTERBOUND(#10,.F.);
#25=IFCFACE((#24));
#26=IFCFACE((#13));
)";

float normal_z(const OpenGL::Solid& m) { return m.faces ? m.faces->normal.z : 0.f; }

TEST(Topology, FacesTessellateTheirBoundsWithHolesAndOrientation) {
  Items items(square_with_hole);
  struct Case {
    uint32_t face;
    double area;
    float normal_z;
  };
  // The hole is cut out; a 2-point loop adds nothing; Orientation .F. turns the face over; a
  // face whose only bound is an inner bound still tessellates it.
  const Case cases[] = {{20, 12.0, 1.f}, {23, 0.0, 0.f}, {25, 16.0, -1.f}, {26, 4.0, -1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    auto* face = items.get<Ifc_Face>(c.face);
    ASSERT_NE(face, nullptr);
    OpenGL::Solid mesh;
    face->tessellate_into(mesh);
    EXPECT_NEAR(geometry_test::area(mesh), c.area, 1e-9);
    if (mesh.faces) {
      for (const OpenGL::Face* f = mesh.faces; f; f = f->next)
        EXPECT_FLOAT_EQ(f->normal.z, c.normal_z);
    }
    EXPECT_EQ(normal_z(mesh), c.normal_z);
  }
}

TEST(Topology, EdgeLoopPassesTheFirstVertexOfEachOrientedEdge) {
  // A square of four edges; the second and fourth are stored the other way round and used
  // reversed, so the loop still runs 1-2-3-4.
  Items items(R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCCARTESIANPOINT((1.,0.,0.));
#3=IFCCARTESIANPOINT((1.,1.,0.));
#4=IFCCARTESIANPOINT((0.,1.,0.));
#11=IFCVERTEXPOINT(#1);
#12=IFCVERTEXPOINT(#2);
#13=IFCVERTEXPOINT(#3);
#14=IFCVERTEXPOINT(#4);
#21=IFCEDGECURVE(#11,#12,$,.T.);
#22=IFCEDGECURVE(#13,#12,$,.T.);
#23=IFCEDGECURVE(#13,#14,$,.T.);
#24=IFCEDGECURVE(#11,#14,$,.T.);
#31=IFCORIENTEDEDGE(*,*,#21,.T.);
#32=IFCORIENTEDEDGE(*,*,#22,.F.);
#33=IFCORIENTEDEDGE(*,*,#23,.T.);
#34=IFCORIENTEDEDGE(*,*,#24,.F.);
#40=IFCEDGELOOP((#31,#32,#33,#34));
#41=IFCFACEOUTERBOUND(#40,.T.);
#42=IFCFACE((#41));
)");
  auto* e32 = items.get<Ifc_Oriented_Edge>(32);
  ASSERT_NE(e32, nullptr);
  ASSERT_NE(e32->edge_vertex(0), nullptr);
  EXPECT_EQ(*e32->edge_vertex(0), Vector3d(1, 0, 0));
  EXPECT_EQ(*e32->edge_vertex(1), Vector3d(1, 1, 0));
  OpenGL::Solid mesh;
  items.get<Ifc_Face>(42)->tessellate_into(mesh);
  EXPECT_EQ(mesh.face_count, 2u);
  EXPECT_NEAR(geometry_test::area(mesh), 1.0, 1e-12);
  EXPECT_FLOAT_EQ(normal_z(mesh), 1.f);
}

TEST(Brep, CubeWithAndWithoutVoidAndASecondGenerate) {
  std::string data = geometry_test::cube_brep(3, 0, 1) + geometry_test::cube_brep(1, 1, 100) +
                     "#200=IFCFACETEDBREPWITHVOIDS(#28,(#127));\n"
                     "#201=IFCFACEBASEDSURFACEMODEL((#28,#127));\n"
                     "#202=IFCSHELLBASEDSURFACEMODEL((#127));\n";
  Items items(data);
  auto* cube = items.get<Ifc_Faceted_Brep>(29);
  ASSERT_NE(cube, nullptr);
  cube->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(cube->mesh().face_count, 12u);
  EXPECT_NEAR(geometry_test::signed_volume(cube->mesh()), 27.0, 1e-9);
  EXPECT_TRUE(geometry_test::closed(cube->mesh()));
  EXPECT_EQ(cube->mesh().shared_vertices, 1);
  EXPECT_EQ(cube->mesh().oriented, 0);
  cube->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(cube->mesh().face_count, 12u);

  // The void keeps the orientation its faces are written with (outward here), so the signed
  // volume adds it; the mesh holds the outer shell's 12 triangles and then the void's 12.
  auto* hollow = items.get<Ifc_Faceted_Brep_With_Voids>(200);
  ASSERT_NE(hollow, nullptr);
  hollow->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(hollow->mesh().face_count, 24u);
  EXPECT_NEAR(geometry_test::signed_volume(hollow->mesh()), 28.0, 1e-9);

  auto* surfaces = items.get<Ifc_Face_Based_Surface_Model>(201);
  ASSERT_NE(surfaces, nullptr);
  surfaces->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(surfaces->mesh().face_count, 24u);
  auto* shells = items.get<Ifc_Shell_Based_Surface_Model>(202);
  ASSERT_NE(shells, nullptr);
  shells->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(shells->mesh().face_count, 12u);
  EXPECT_EQ(shells->mesh().shared_vertices, 1);
}

TEST(Brep, VoidWrittenInwardIsSubtracted) {
  // The same cubes, the small one's faces reversed by their bounds' Orientation.
  std::string inner = geometry_test::cube_brep(1, 1, 100);
  for (size_t at = inner.find(",.T.)"); at != std::string::npos; at = inner.find(",.T.)", at))
    inner.replace(at, 5, ",.F.)");
  Items items(geometry_test::cube_brep(3, 0, 1) + inner +
              "#200=IFCFACETEDBREPWITHVOIDS(#28,(#127));\n");
  auto* hollow = items.get<Ifc_Faceted_Brep_With_Voids>(200);
  hollow->build_mesh(geometry_test::item_edit());
  EXPECT_NEAR(geometry_test::signed_volume(hollow->mesh()), 26.0, 1e-9);
  EXPECT_TRUE(geometry_test::closed(hollow->mesh()));
}

}  // namespace
