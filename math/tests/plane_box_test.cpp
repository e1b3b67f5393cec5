/*
 * Checks that a box starts empty and takes its first point as both corners, and that plane
 * comparison is decided by the first component differing by more than 0.001.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "math/bounding_box.h"
#include "math/plane.h"

namespace {

TEST(BoundingBox, InitBoundsAndEmptiness) {
  Vector3d min, max;
  OpenGL::init_bounds(min, max);
  // This literal is DBL_MAX written out, so the test does not rest on the macro the code uses.
  EXPECT_EQ(min.x, 1.7976931348623157e308);
  EXPECT_EQ(max.x, -1.7976931348623157e308);
  OpenGL::BoundingBox box;
  EXPECT_TRUE(box.is_empty());
  box.add(Vector3d(1, -2, 3));
  EXPECT_FALSE(box.is_empty());
  EXPECT_EQ(box.min, Vector3d(1, -2, 3));
  EXPECT_EQ(box.max, Vector3d(1, -2, 3));
}

TEST(ComparePlanesStandard, FirstComponentBeyondToleranceDecides) {
  // Normals are stored without normalising, so a single component can be set just inside or
  // outside the tolerance.
  auto plane = [](float x, float y, float z, double d) {
    OpenGL::Plane p;
    p.normal = {x, y, z};
    p.distance = d;
    return p;
  };
  struct Case {
    OpenGL::Plane a, b;
    int want;
  } cases[] = {
      {plane(0, 0, 1, 0), plane(0, 0, 1, 0.0009), 0},
      {plane(0, 0, 1, 0), plane(0, 0, 1, 0.0011), -1},
      {plane(0, 0, 1, 5), plane(0, 0, 1, -5), 1},
      {plane(0.0005f, 0, 1, 9), plane(0, 0, 1, 0), 1},   // x equal within 0.001, d decides
      {plane(0.002f, 0, 1, -9), plane(0, 0, 1, 0), 1},   // x decides before d
      {plane(0, -0.002f, 1, 9), plane(0, 0, 1, 0), -1},  // y decides
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenGL::ComparePlanesStandard::compare(c.a, c.b), c.want);
    // The operator is true only for -1; equal and greater both give false.
    EXPECT_EQ(OpenGL::ComparePlanesStandard()(c.a, c.b), c.want < 0);
  }
}

}  // namespace
