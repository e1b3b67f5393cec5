#include <gtest/gtest.h>

#include "mesh/plane_grouper.h"
#include "mesh/vector_set.h"

namespace {

TEST(VectorSet, PointsWithinTheToleranceAreOne) {
  OpenGL::VectorSet set;
  EXPECT_TRUE(set.insert({1, 2, 3}));
  EXPECT_FALSE(set.insert({1 + 5e-7, 2 - 5e-7, 3}));
  EXPECT_TRUE(set.insert({1 + 2e-6, 2, 3}));
  EXPECT_TRUE(set.contains({1, 2, 3 + 9e-7}));
  EXPECT_FALSE(set.contains({1, 2, 3 + 1.5e-6}));
  EXPECT_EQ(set.size(), 2u);
  // Either side of a cell boundary.
  EXPECT_TRUE(set.insert({-0.4e-7, 0, 0}));
  EXPECT_FALSE(set.insert({0.4e-7, 0, 0}));
  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_TRUE(set.insert({1, 2, 3}));
}

// A chain of planes 0.0006 apart: each is within 0.001 of its neighbour but not of the next but
// one. Groups form around the first-added representative, whatever the cell boundaries.
TEST(PlaneGrouper, GroupsByFirstRepresentative) {
  OpenGL::Plane_Grouper g;
  auto plane = [](double d) {
    OpenGL::Plane p;
    p.normal = {0, 0, 1};
    p.distance = d;
    return p;
  };
  EXPECT_EQ(g.group_of(plane(0.0)), 0u);
  EXPECT_EQ(g.group_of(plane(0.0006)), 0u);
  EXPECT_EQ(g.group_of(plane(0.0012)), 1u);
  EXPECT_EQ(g.group_of(plane(0.0009)), 0u);  // within 0.001 of both: the first group wins
  EXPECT_EQ(g.group_of(plane(-0.001)), 0u);
  EXPECT_EQ(g.group_of(plane(0.0021)), 1u);
  OpenGL::Plane tilted = plane(0);
  tilted.normal.x = 0.0015f;
  EXPECT_EQ(g.group_of(tilted), 2u);
  EXPECT_EQ(g.group_count(), 3u);
}

}  // namespace
