/*
 * Checks matrix composition, bases, normals, inversion, colour mixing and the matrix stack against
 * values worked out by hand. Many cases send a simple point through the result, which exposes a
 * wrong factor order or swapped rows and columns. Results that carry rounding from sines, square
 * roots or divisions are compared within a tolerance. Each test builds its own matrices, so the
 * tests do not depend on their order.
 */
#include "math/matrix.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "math/matrix_stack.h"

using OpenGL::Matrix;

namespace {

void expect_point_near(const Vector3d& got, const Vector3d& want, double tol = 1e-12) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Matrix, TranslateComposesAfterExistingTransform) {
  Matrix a;
  a.translate(1, 2, 3);
  EXPECT_EQ(a[12], 1);
  EXPECT_EQ(a[13], 2);
  EXPECT_EQ(a[14], 3);
  Matrix b;
  // Scaling first puts the later offset in scaled units, so (1, 2, 3) lands as (2, 4, 6).
  b.scale(2, 2, 2);
  b.translate(1, 2, 3);
  EXPECT_EQ(b[12], 2);
  EXPECT_EQ(b[13], 4);
  EXPECT_EQ(b[14], 6);
}

TEST(Matrix, RotateAboutZByNinetyDegrees) {
  Matrix a;
  a.rotate(90, 0, 0, 1);
  // Index 1 is row 1 of the X column and index 4 row 0 of the Y column; swapped signs would mean a
  // rotation the other way.
  EXPECT_NEAR(a[1], 1, 1e-15);
  EXPECT_NEAR(a[4], -1, 1e-15);
  expect_point_near(a.transform_point({1, 0, 0}), {0, 1, 0});
}

// The factor applied last acts first: translate then rotate rotates the point, then moves it.
TEST(Matrix, MultiplyAppliesTheOtherMatrixFirst) {
  Matrix a;
  a.translate(10, 0, 0);
  a.rotate(90, 0, 0, 1);
  // (1, 0, 0) turns to (0, 1, 0) and then moves by 10 in x.
  expect_point_near(a.transform_point({1, 0, 0}), {10, 1, 0});

  Matrix t, r;
  t.translate(10, 0, 0);
  r.rotate(90, 0, 0, 1);
  r.multiply(t);  // rotate after translating
  // Here the point moves to (11, 0, 0) before it turns.
  expect_point_near(r.transform_point({1, 0, 0}), {0, 11, 0});

  Matrix self;
  self.translate(1, 2, 3);
  self.multiply(self);  // aliasing allowed
  expect_point_near(self.transform_point({0, 0, 0}), {2, 4, 6});
}

// (3, 4, 7) has horizontal length 5, hence 0.6 and 0.8 whatever its z; (0, 0, 5) has no horizontal
// part and gives zero columns; (-2, 0, 0) is a half turn.
TEST(Matrix, RotateZTo) {
  struct Case {
    Vector3d d;
    double c0x, c0y;
  } cases[] = {{{3, 4, 7}, 0.6, 0.8}, {{0, 0, 5}, 0, 0}, {{-2, 0, 0}, -1, 0}};
  for (const Case& c : cases) {
    Matrix a;
    a.rotate_z_to(c.d);
    EXPECT_NEAR(a[0], c.c0x, 1e-15);
    EXPECT_NEAR(a[1], c.c0y, 1e-15);
    EXPECT_NEAR(a[4], -c.c0y, 1e-15);
    EXPECT_NEAR(a[5], c.c0x, 1e-15);
    EXPECT_EQ(a[10], 1);
  }
}

TEST(Matrix, AxisBasis) {
  Matrix unchanged;
  // Y = Z cross X and X = Y cross Z give back the standard axes, so the identity must stay exactly
  // as it was.
  unchanged.multiply_axis_basis({0, 0, 1}, {1, 0, 0});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(unchanged[i], Matrix()[i]) << i;

  Matrix parallel;
  parallel.multiply_axis_basis({0, 0, 1}, {0, 0, 1});
  // Elements 0 to 7 are the X and Y columns, zero because the cross product of parallel vectors is
  // zero.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(parallel[i], 0) << i;

  // A reference that is not perpendicular: X is its part perpendicular to the axis.
  Matrix skew;
  skew.multiply_axis_basis({0, 0, 2}, {1, 1, 5});
  double h = std::sqrt(0.5);
  expect_point_near(skew.transform_vector({1, 0, 0}), {h, h, 0}, 1e-15);
  expect_point_near(skew.transform_vector({0, 1, 0}), {-h, h, 0}, 1e-15);
  // The axis was given with length 2, so this shows that Z is normalised too.
  expect_point_near(skew.transform_vector({0, 0, 1}), {0, 0, 1}, 1e-15);
}

// The z values of 9 must have no effect in the 2D form. In the 3D form (1, 1, 1) maps to the sum
// of the columns, (2, 0, 0) + (1, 1, 0) + (0, 0, 3).
TEST(Matrix, BasesAreUsedAsGiven) {
  Matrix b2;
  b2.multiply_basis2d({2, 0, 9}, {0, 3, 9});
  expect_point_near(b2.transform_point({1, 1, 1}), {2, 3, 1});
  Matrix b3;
  b3.multiply_basis({2, 0, 0}, {1, 1, 0}, {0, 0, 3});
  expect_point_near(b3.transform_point({1, 1, 1}), {3, 1, 3});
}

TEST(Matrix, TransformNormal) {
  Matrix a;
  // The scale stretches the normal to length 5, so a z of 1 proves the normalisation.
  a.scale(1, 1, 5);
  OpenGL::Vector3f n(0, 0, 1);
  a.transform_normal(n);
  EXPECT_FLOAT_EQ(n.z, 1);
  OpenGL::Vector3f zero;
  a.transform_normal(zero);
  EXPECT_EQ(zero, OpenGL::Vector3f());
}

TEST(Matrix, Invert) {
  Matrix t;
  t.translate(1, 2, 3);
  Matrix inverse;
  ASSERT_TRUE(Matrix::invert(t, inverse));
  expect_point_near(inverse.transform_point({0, 0, 0}), {-1, -2, -3});

  // Translation, tilted rotation and uneven scale together fill most cofactors, which the pure
  // translation above leaves at 0 or 1.
  Matrix general;
  general.translate(4, -2, 7);
  general.rotate(33, 0.6, 0, 0.8);
  general.scale(2, 3, 0.5);
  Matrix inv;
  ASSERT_TRUE(Matrix::invert(general, inv));
  Matrix product = general;
  product.multiply(inv);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], Matrix()[i], 1e-12) << i;

  Matrix in_place = general;  // source and destination may be one matrix
  ASSERT_TRUE(Matrix::invert(in_place, in_place));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(in_place[i], inv[i], 1e-15) << i;

  Matrix singular;
  // Indices 0, 4, 8 and 12 form row 0; with it zero the determinant is exactly 0, which is what
  // invert tests for.
  singular[0] = singular[4] = singular[8] = singular[12] = 0;  // zero row
  Matrix untouched;
  untouched.translate(5, 5, 5);
  Matrix before = untouched;
  EXPECT_FALSE(Matrix::invert(singular, untouched));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(untouched[i], before[i]);
}

// At t = 0.5 towards 255, blue 30 becomes 142.5 and must give 142, not 143. At 0 and 1 the ends
// come out exactly, and alpha stays 40 throughout.
TEST(Matrix, LerpColourTruncates) {
  struct Case {
    uint8_t in[4];
    uint32_t packed;
    float t;
    uint8_t want[4];
  } cases[] = {
      {{10, 20, 30, 40}, 0x00FFFFFF, 0.5f, {132, 137, 142, 40}},
      {{10, 20, 30, 40}, 0x00030201, 0.0f, {10, 20, 30, 40}},
      {{10, 20, 30, 40}, 0x00030201, 1.0f, {1, 2, 3, 40}},
  };
  for (const Case& c : cases) {
    uint8_t out[4];
    OpenGL::lerp_color(out, c.in, c.packed, c.t);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.want[i]) << i;
  }
}

TEST(MatrixStack, PushPopReset) {
  OpenGL::MatrixStack s;
  EXPECT_EQ(s.size(), 1u);
  EXPECT_EQ(s.top()[12], 0);
  s.push();
  // push copied the top, so this change must vanish with the pop.
  s.top().translate(1, 0, 0);
  EXPECT_EQ(s.top()[12], 1);
  s.pop();
  EXPECT_EQ(s.top()[12], 0);
  s.top().translate(2, 0, 0);
  s.push();
  s.push();
  s.push();
  // Four matrices deep, all with x offset 2: popping alone would leave that offset in the last
  // one.
  s.reset();
  EXPECT_EQ(s.size(), 1u);
  EXPECT_EQ(s.top()[12], 0);
  // Removes the last matrix, so the next pop meets an empty stack and reset has to push a new
  // identity.
  s.pop();
  s.pop();  // nothing on an empty stack
  EXPECT_EQ(s.size(), 0u);
  s.reset();
  EXPECT_EQ(s.size(), 1u);
}

}  // namespace
