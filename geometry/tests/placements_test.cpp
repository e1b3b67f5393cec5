/*
 * Checks how points, directions, placements and surfaces are read from small STEP texts and how
 * placements turn into 4x4 matrices. Each test loads its records into the fixture's text store,
 * then asks the factory for objects by file id, which resolves the references between them.
 * Matrices are judged by their axis columns or by where they send a point or vector. The later
 * tests cover chained placements, caching of the combined matrix, and loops of parents, which must
 * end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/geometry_init.h"
#include "geometry/placements.h"
#include "geometry/surfaces.h"
#include "step_text_fixture.h"
#include "geometry_test_support.h"

namespace {

// Component of the unit vector along (1, 1, 0): 1 / sqrt(2), about 0.7071.
const double root_half = std::sqrt(0.5);

class Placements : public ::testing::Test {
 protected:
  // Runs before each test body, so the geometry set-up is done before the first object is
  // requested.
  void SetUp() override { geometry_init(); }

  // Gives null when the factory yields nothing or an object of another type, so a test that
  // dereferences the result at once relies on its text being right. Asking twice for one id is
  // expected to give the same object; the pointer comparisons below depend on that.
  template <class T>
  T* object(uint32_t file_id) {
    return dynamic_cast<T*>(ifc_get_or_create(step.record(file_id)));
  }

  Step_Text_Fixture step;
};

// The tolerance is absolute and applies per coordinate; `what` names the table row or check in a
// failure.
void expect_exact_near(const Vector3d& got, const Vector3d& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-12) << what;
  EXPECT_NEAR(got.y, want.y, 1e-12) << what;
  EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

TEST_F(Placements, PointsReadZOnlyFromThreeElementLists) {
  ASSERT_TRUE(
      step.load_text("#1=IFCCARTESIANPOINT((1.,2.));\n"
                     "#2=IFCCARTESIANPOINT((1.,2.,3.,4.));\n"
                     "#3=IFCCARTESIANPOINT((1.,2.,3.));\n"
                     "#4=IFCCARTESIANPOINT((5));\n"
                     "#5=IFCDIRECTION((0.,2.));\n"
                     "#6=IFCVECTOR(#5,-2.5);\n"));
  expect_exact_near(object<Ifc_Cartesian_Point>(1)->coordinates(), {1, 2, 0}, "two elements");
  // A fourth element does not merely get ignored: z stays 0 although the list holds a 3.
  expect_exact_near(object<Ifc_Cartesian_Point>(2)->coordinates(), {1, 2, 0}, "four elements");
  expect_exact_near(object<Ifc_Cartesian_Point>(3)->coordinates(), {1, 2, 3}, "three elements");
  expect_exact_near(object<Ifc_Cartesian_Point>(4)->coordinates(), {5, 0, 0}, "integer widened");
  auto* v = object<Ifc_Vector>(6);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->orientation(), object<Ifc_Direction>(5));
  // The text says -2.5; the magnitude is expected without its sign.
  EXPECT_EQ(v->magnitude(), 2.5);
}

// Columns of the placement's matrix: X, Y, Z axes and the origin.
struct Axes {
  Vector3d x, y, z, origin;
};
// Columns lie one after another in the 16 values, four apart, so the translation is at 12 to 14.
// The bottom-row elements 3, 7, 11 and 15 are left out.
Axes axes_of(const OpenGL::Matrix& m) {
  return {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}, {m[12], m[13], m[14]}};
}

// The third axis follows from the other two as Y = Z x X. For record 11, Z = (0, 0, 1) and X =
// (0.7071, 0.7071, 0) give Y = (-0.7071, 0.7071, 0). A zero axis, or a reference parallel to the
// axis, must fall back to a usable frame rather than yield zero columns.
TEST_F(Placements, Axis2Placement3DTable) {
  ASSERT_TRUE(
      step.load_text("#1=IFCCARTESIANPOINT((1.,2.,3.));\n"
                     "#2=IFCDIRECTION((0.,0.,0.));\n"
                     "#3=IFCDIRECTION((0.,0.,1.));\n"
                     "#4=IFCDIRECTION((1.,1.,0.));\n"
                     "#5=IFCDIRECTION((0.,0.,3.));\n"
                     "#6=IFCDIRECTION((1.,0.,0.));\n"
                     "#10=IFCAXIS2PLACEMENT3D(#1,#2,$);\n"
                     "#11=IFCAXIS2PLACEMENT3D(#1,#3,#4);\n"
                     "#12=IFCAXIS2PLACEMENT3D(#1,#3,#5);\n"
                     "#13=IFCAXIS2PLACEMENT3D(#1,#6,$);\n"
                     "#14=IFCAXIS2PLACEMENT3D($,$,$);\n"));
  struct Case {
    const char* what;
    uint32_t id;
    Axes want;
  } cases[] = {
      {"zero axis, no reference: translation", 10, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}}},
      {"reference (1, 1, 0)",
       11,
       {{root_half, root_half, 0}, {-root_half, root_half, 0}, {0, 0, 1}, {1, 2, 3}}},
      {"reference parallel to the axis", 12, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}}},
      {"axis along X, no reference", 13, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 2, 3}}},
      {"nothing set: identity", 14, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    auto* p = object<Ifc_Axis2_Placement3D>(c.id);
    ASSERT_NE(p, nullptr) << c.what;
    OpenGL::Matrix m;
    p->apply_matrix(m);
    Axes got = axes_of(m);
    expect_exact_near(got.x, c.want.x, c.what);
    expect_exact_near(got.y, c.want.y, c.what);
    expect_exact_near(got.z, c.want.z, c.what);
    expect_exact_near(got.origin, c.want.origin, c.what);
  }

  OpenGL::Matrix reversed;
  object<Ifc_Axis2_Placement3D>(14)->apply_reversed_matrix(reversed);
  Axes r = axes_of(reversed);
  expect_exact_near(r.z, {0, 0, -1}, "reversed");
  // With z negated, x cross y equals z only if exactly one of the other two directions flips as
  // well; negating z alone would mirror the geometry.
  expect_exact_near(r.x.cross(r.y), r.z, "reversed stays right-handed");
}

TEST_F(Placements, Axis2Placement2D) {
  ASSERT_TRUE(
      step.load_text("#1=IFCCARTESIANPOINT((4.,5.));\n"
                     "#2=IFCDIRECTION((0.,2.));\n"
                     "#3=IFCDIRECTION((0.,0.,5.));\n"
                     "#10=IFCAXIS2PLACEMENT2D(#1,#2);\n"
                     "#11=IFCAXIS2PLACEMENT2D(#1,#3);\n"
                     "#12=IFCAXIS2PLACEMENT2D(#1,$);\n"));
  struct Case {
    const char* what;
    uint32_t id;
    // Image of the point (1, 0, 0), so it includes the origin (4, 5): turned by 90 degrees it is
    // (0, 1) + (4, 5) = (4, 6), unturned (5, 5).
    Vector3d x_image;
  } cases[] = {
      {"(0, 2) rotates by 90 degrees", 10, {4, 6, 0}},
      {"no horizontal part: X kept", 11, {5, 5, 0}},
      {"no reference", 12, {5, 5, 0}},
  };
  for (const Case& c : cases) {
    OpenGL::Matrix m;
    object<Ifc_Axis2_Placement2D>(c.id)->apply_matrix(m);
    expect_exact_near(m.transform_point({1, 0, 0}), c.x_image, c.what);
  }
}

TEST_F(Placements, LocalPlacementChainOrderAndCache) {
  ASSERT_TRUE(
      step.load_text("#1=IFCCARTESIANPOINT((10.,0.,0.));\n"
                     "#2=IFCCARTESIANPOINT((0.,5.,0.));\n"
                     "#3=IFCCARTESIANPOINT((0.,0.,1.));\n"
                     "#4=IFCDIRECTION((0.,0.,1.));\n"
                     "#5=IFCDIRECTION((0.,1.,0.));\n"
                     "#10=IFCAXIS2PLACEMENT3D(#1,#4,#5);\n"
                     "#11=IFCAXIS2PLACEMENT3D(#2,$,$);\n"
                     "#12=IFCAXIS2PLACEMENT3D(#3,$,$);\n"
                     "#20=IFCLOCALPLACEMENT($,#10);\n"
                     "#21=IFCLOCALPLACEMENT(#20,#11);\n"
                     "#22=IFCLOCALPLACEMENT(#21,#12);\n"));
  auto* own = object<Ifc_Local_Placement>(22);
  ASSERT_NE(own, nullptr);
  OpenGL::Matrix m;
  // The parents' matrices must be applied outside the own one. In the opposite order the turn
  // would not reach the offsets and the origin would land at (10, 5, 1).
  own->apply_matrix(m);
  // Grandparent turns by 90 degrees about Z and moves by 10 in x; the parent's (0, 5, 0) and the
  // own (0, 0, 1) are turned with it: (10 - 5, 0, 1).
  expect_exact_near(m.transform_point({0, 0, 0}), {5, 0, 1}, "origin");
  // A vector takes the rotation only; the translations of the chain must not show here.
  expect_exact_near(m.transform_vector({1, 0, 0}), {0, 1, 0}, "x axis");
  EXPECT_TRUE(own->has_world_matrix());
  EXPECT_FALSE(object<Ifc_Local_Placement>(21)->has_world_matrix());  // only the one asked
  OpenGL::Matrix again;
  own->apply_matrix(again);
  // Compared exactly, not within a tolerance: the second call has to reproduce the first result
  // bit for bit.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(again[i], m[i]);
}

// A placement chain that loops (not constructible from a file: the factory cuts it, so it is
// made by hand) stops instead of recursing; its parents contribute nothing.
TEST_F(Placements, PlacementCyclesStop) {
  ASSERT_TRUE(
      step.load_text("#1=IFCCARTESIANPOINT((1.,0.,0.));\n"
                     "#2=IFCAXIS2PLACEMENT3D(#1,$,$);\n"
                     "#3=IFCLOCALPLACEMENT(#4,#2);\n"
                     "#4=IFCLOCALPLACEMENT(#3,#2);\n"));
  auto* a = object<Ifc_Local_Placement>(3);
  auto* b = object<Ifc_Local_Placement>(4);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The factory already cut the cycle in the file: one of them has no parent.
  EXPECT_TRUE(a->parent_placement() == nullptr || b->parent_placement() == nullptr);
  // Closes the loop in both directions, whichever link the factory had cut.
  a->set_placement_rel_to(b);
  b->set_placement_rel_to(a);
  OpenGL::Matrix m;
  a->apply_matrix(m);
  // Both placements move by 1 in x, so a result of 2 would mean that the parent b had been counted
  // too.
  expect_exact_near(m.transform_point({0, 0, 0}), {1, 0, 0}, "own relative placement only");

  // The shortest loop, with no relative placement set, so the matrix has to leave the origin where
  // it is.
  Ifc_Local_Placement self_loop;
  self_loop.set_placement_rel_to(&self_loop);
  OpenGL::Matrix n;
  self_loop.apply_matrix(n);
  expect_exact_near(n.transform_point({0, 0, 0}), {0, 0, 0}, "self loop");
}

TEST_F(Placements, SurfacesAreReadWithoutMesh) {
  ASSERT_TRUE(
      step.load_text("#1=IFCAXIS2PLACEMENT3D($,$,$);\n"
                     "#2=IFCPLANE(#1);\n"
                     "#3=IFCCURVEBOUNDEDPLANE(#2,$,(#99,#2));\n"
                     "#4=IFCDIRECTION((0.,0.,1.));\n"
                     "#5=IFCSURFACEOFLINEAREXTRUSION($,#1,#4,2.5);\n"));
  auto* plane = object<Ifc_Plane>(2);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->position(), object<Ifc_Axis2_Placement3D>(1));
  // Building a plane must be harmless and leave its mesh without faces.
  plane->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(plane->mesh().face_count, 0u);
  auto* bounded = object<Ifc_Curve_Bounded_Plane>(3);
  ASSERT_NE(bounded, nullptr);
  EXPECT_EQ(bounded->basis_surface(), plane);
  // Record 99 is not in the text. Its slot still counts, so the positions of the entries after it
  // do not shift.
  ASSERT_EQ(bounded->inner_boundaries().count(), 2u);  // the dangling entry kept as null
  EXPECT_EQ(bounded->inner_boundaries()[0], nullptr);
  // The swept curve is unset ($), yet the object is created and its depth and direction can be
  // read.
  auto* extrusion = object<Ifc_Surface_Of_Linear_Extrusion>(5);
  ASSERT_NE(extrusion, nullptr);
  EXPECT_EQ(extrusion->depth(), 2.5);
  EXPECT_EQ(extrusion->extruded_direction(), object<Ifc_Direction>(4));
}

}  // namespace
