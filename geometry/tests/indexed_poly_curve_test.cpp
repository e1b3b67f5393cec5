// The IFC4 indexed poly curve: shared segment ends, straightened arcs, bad indexes.
#include <gtest/gtest.h>

#include "geometry/indexed_poly_curve.h"
#include "geometry_test_support.h"

namespace {

using geometry_test::Items;

TEST(IndexedPolyCurve, SegmentsShareTheirEndsAndArcsAreStraightened) {
  Items items(R"(
#1=IFCCARTESIANPOINTLIST2D(((0.,0.),(1.,0.),(2,1),(1.,2.)));
#2=IFCINDEXEDPOLYCURVE(#1,(IFCLINEINDEX((1,2)),IFCARCINDEX((2,3,4))),.F.);
#3=IFCINDEXEDPOLYCURVE(#1,$,.F.);
#4=IFCINDEXEDPOLYCURVE(#1,(IFCLINEINDEX((1,7)),IFCLINEINDEX((7,2,3))),.F.);
#5=IFCINDEXEDPOLYCURVE($,(IFCLINEINDEX((1,2))),.F.);
)");
  auto points = [](Ifc_Indexed_Poly_Curve* c) {
    c->keep_points();
    return c->points();
  };
  const std::vector<Vector3d> all = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}};
  // The indexes 1, 2 and 2, 3, 4 name five ends but give four points, because the shared end 2
  // goes in once; the arc adds only its listed points, with none computed between them.
  EXPECT_EQ(points(items.get<Ifc_Indexed_Poly_Curve>(2)), all);
  EXPECT_EQ(points(items.get<Ifc_Indexed_Poly_Curve>(3)), all);
  // Index 7 names no point: it adds nothing.
  const std::vector<Vector3d> partial = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
  EXPECT_EQ(points(items.get<Ifc_Indexed_Poly_Curve>(4)), partial);
  auto* empty = items.get<Ifc_Indexed_Poly_Curve>(5);
  empty->keep_points();
  // With no point list the segment (1, 2) has nothing to look up, so the count stays 0, and
  // reading past the end gives a default vector.
  EXPECT_EQ(empty->point_count(), 0);
  EXPECT_EQ(empty->point_at(3), Vector3d());
}

}  // namespace
