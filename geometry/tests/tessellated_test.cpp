// IFC4 face sets: index rules, PnIndex, integer coordinates, holes; IFC 4.3 terrain flags.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/tessellated.h"
#include "geometry_test_support.h"

namespace {

using geometry_test::Items;

const char* face_sets = R"(
#1=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(1.,1.,0.),(0.,1.,0.)));
#2=IFCTRIANGULATEDFACESET(#1,$,.T.,((1,2,3),(1,3,4),(1,4,5),(0,1,2),(-1,2,3)),$);
#3=IFCCARTESIANPOINTLIST3D(((0,0,0),(2,0,0),(2,2,0),(0,2,0),(1,1,0)));
#4=IFCTRIANGULATEDFACESET(#3,$,$,((1,2,3),(1,3,4)),$);
#5=IFCTRIANGULATEDFACESET(#1,$,$,((1,2,3)),(4,3,2,1));
#6=IFCTRIANGULATEDFACESET(#3,$,$,((1,2,5),(1,5,3)),$);
#7=IFCTRIANGULATEDFACESET(#1,$,$,((1,2,3),(1,2,9)),(1,2,3));
#8=IFCTRIANGULATEDFACESET(#1,((0.,0.,1.)),$,((1,2,3),(1,3,4)),((1,1,1),(1,1,1)));
)";

TEST(TriangulatedFaceSet, IndexRulesTable) {
  Items items(face_sets);
  struct Case {
    uint32_t id;
    uint32_t triangles;
    double area;
  };
  // #2: the triples naming 5, 0 and -1 are dropped. #4: integer coordinates are widened.
  // #5: PnIndex maps 1, 2, 3 to points 4, 3, 2. #6: the second triple's points are collinear.
  // #7: PnIndex has 3 entries, so index 9 is dropped. #8: a first-release IFC4 NormalIndex in
  // PnIndex's place is not a PnIndex.
  const Case cases[] = {{2, 2, 1.0}, {4, 2, 4.0}, {5, 1, 0.5},
                        {6, 1, 1.0}, {7, 1, 0.5}, {8, 2, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* set = items.get<Ifc_Triangulated_Face_Set>(c.id);
    ASSERT_NE(set, nullptr);
    set->build_mesh(geometry_test::item_edit());
    EXPECT_EQ(set->mesh().face_count, c.triangles);
    EXPECT_NEAR(geometry_test::area(set->mesh()), c.area, 1e-12);
    EXPECT_EQ(set->mesh().shared_vertices, 1);
  }
  // PnIndex (4, 3, 2): the triangle runs 4-3-2, clockwise seen from +z.
  auto* mapped = items.get<Ifc_Triangulated_Face_Set>(5);
  EXPECT_EQ(mapped->mesh().faces->v0, Vector3d(0, 1, 0));
  EXPECT_FLOAT_EQ(mapped->mesh().faces->normal.z, -1.f);
}

TEST(PolygonalFaceSet, BadIndexesSkippedAndHolesCut) {
  Items items(R"(
#1=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(4.,0.,0.),(4.,4.,0.),(0.,4.,0.),(1.,1.,0.),(3.,1.,0.),(3.,3.,0.),(1.,3.,0.)));
#2=IFCINDEXEDPOLYGONALFACE((1,2,3,4,9));
#3=IFCPOLYGONALFACESET(#1,$,(#2),$);
#4=IFCINDEXEDPOLYGONALFACEWITHVOIDS((1,2,3,4),((5,8,7,6)));
#5=IFCPOLYGONALFACESET(#1,.T.,(#4),$);
#6=IFCINDEXEDPOLYGONALFACE((1,2,3));
#7=IFCPOLYGONALFACESET(#1,.T.,(#6),(1,2,4));
)");
  struct Case {
    uint32_t id;
    double area;
  };
  // #3: index 9 is skipped, the quadrilateral 1-2-3-4 stays. #5: the hole is cut out.
  // #7: PnIndex turns 1, 2, 3 into points 1, 2, 4.
  const Case cases[] = {{3, 16.0}, {5, 12.0}, {7, 8.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* set = items.get<Ifc_Polygonal_Face_Set>(c.id);
    ASSERT_NE(set, nullptr);
    set->build_mesh(geometry_test::item_edit());
    EXPECT_NEAR(geometry_test::area(set->mesh()), c.area, 1e-12);
    EXPECT_EQ(set->mesh().shared_vertices, 1);
  }
}

}  // namespace

// A terrain of two triangles: both drawn with breakline flags, a negative flag (hole or void)
// leaves its triangle out, and a triangle beyond the flags is drawn.
TEST(TriangulatedIrregularNetwork, FlagsLeaveOutHolesAndVoids) {
  Items items(R"(
#1=IFCCARTESIANPOINTLIST3D(((0.,0.,10.),(2.,0.,10.),(2.,3.,11.),(0.,3.,11.)));
#2=IFCTRIANGULATEDIRREGULARNETWORK(#1,$,.F.,((1,2,3),(1,3,4)),$,(0,7));
#3=IFCTRIANGULATEDIRREGULARNETWORK(#1,$,.F.,((1,2,3),(1,3,4)),$,(-1,0));
#4=IFCTRIANGULATEDIRREGULARNETWORK(#1,$,.F.,((1,2,3),(1,3,4)),$,(0,-2));
#5=IFCTRIANGULATEDIRREGULARNETWORK(#1,$,.F.,((1,2,3),(1,3,4)),$,(0));
)",
              3);
  // A 2 m wide strip rising 1 m over 3 m: each triangle is half of 2 x sqrt(10).
  const double half = std::sqrt(10.0);
  struct Case {
    uint32_t id;
    uint32_t triangles;
    double area;
    double min_z;
  };
  const Case cases[] = {
      {2, 2, 2 * half, 10}, {3, 1, half, 10}, {4, 1, half, 10}, {5, 2, 2 * half, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* tin = items.get<Ifc_Triangulated_Irregular_Network>(c.id);
    ASSERT_NE(tin, nullptr);
    tin->build_mesh(geometry_test::item_edit());
    EXPECT_EQ(tin->mesh().face_count, c.triangles);
    EXPECT_NEAR(geometry_test::area(tin->mesh()), c.area, 1e-12);
    Vector3d lo, hi;
    ASSERT_TRUE(tin->mesh(geometry_test::item_edit()).get_box(lo, hi));
    EXPECT_NEAR(lo.z, c.min_z, 1e-12);
  }
  // Counter-clockwise seen from above: the terrain faces up.
  EXPECT_GT(items.get<Ifc_Triangulated_Irregular_Network>(2)->mesh().faces->normal.z, 0.f);
}
