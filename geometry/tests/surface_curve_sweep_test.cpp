// Surface-curve swept solids on planes: the profile's x axis on the plane's normal, its y axis
// to the right of the way along the directrix, mitred bends, whole directrix swept.
#include <gtest/gtest.h>

#include <string>

#include "geometry/solids.h"
#include "geometry_test_support.h"

namespace {

using geometry_test::Items;

// Profiles 0.4 (x) by 0.2 (y): #10 centred on the directrix, #11 with its corner on it.
// Planes: #4 z = 0, #32 z = 3, #35 y = 0 with normal +y. Directrices: #20 straight along x,
// #21 a closed 4 x 4 square, #22 an L of two 4 long legs, #23 a single point, #24 straight
// along x in 3D.
const char* const sweep_records = R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCDIRECTION((0.,0.,1.));
#3=IFCAXIS2PLACEMENT3D(#1,$,$);
#4=IFCPLANE(#3);
#5=IFCCARTESIANPOINT((0.,0.));
#6=IFCAXIS2PLACEMENT2D(#5,$);
#7=IFCCARTESIANPOINT((0.2,0.1));
#8=IFCAXIS2PLACEMENT2D(#7,$);
#10=IFCRECTANGLEPROFILEDEF(.AREA.,$,#6,0.4,0.2);
#11=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,0.4,0.2);
#12=IFCCARTESIANPOINT((10.,0.));
#13=IFCCARTESIANPOINT((4.,0.));
#14=IFCCARTESIANPOINT((4.,4.));
#15=IFCCARTESIANPOINT((0.,4.));
#16=IFCCARTESIANPOINT((10.,0.,0.));
#20=IFCPOLYLINE((#5,#12));
#21=IFCPOLYLINE((#5,#13,#14,#15,#5));
#22=IFCPOLYLINE((#5,#13,#14));
#23=IFCPOLYLINE((#5,#5));
#24=IFCPOLYLINE((#1,#16));
#30=IFCCARTESIANPOINT((0.,0.,3.));
#31=IFCAXIS2PLACEMENT3D(#30,$,$);
#32=IFCPLANE(#31);
#33=IFCDIRECTION((0.,1.,0.));
#34=IFCAXIS2PLACEMENT3D(#1,#33,$);
#35=IFCPLANE(#34);
#36=IFCCARTESIANPOINT((0.,0.,10.));
#37=IFCAXIS2PLACEMENT3D(#36,$,$);
)";

class Surface_Curve_Sweep : public ::testing::Test {};

TEST_F(Surface_Curve_Sweep, ProfileSweptAlongTheWholeDirectrixOnItsPlane) {
  struct Case {
    const char* what;
    const char* record;
    double volume;
    Vector3d lo, hi;
  };
  const Case cases[] = {
      {"straight, centred",
       "IFCSURFACECURVESWEPTAREASOLID(#10,#3,#20,$,$,#4)",
       0.8,
       {0, -0.1, -0.2},
       {10, 0.1, 0.2}},
      // x on the normal (up), y to the right of the way (-y here).
      {"straight, corner on the directrix",
       "IFCSURFACECURVESWEPTAREASOLID(#11,#3,#20,$,$,#4)",
       0.8,
       {0, -0.2, 0},
       {10, 0, 0.4}},
      {"straight, placed 10 up",
       "IFCSURFACECURVESWEPTAREASOLID(#11,#37,#20,$,$,#4)",
       0.8,
       {0, -0.2, 10},
       {10, 0, 10.4}},
      {"a 2D directrix put on the plane z = 3",
       "IFCSURFACECURVESWEPTAREASOLID(#11,#3,#20,$,$,#32)",
       0.8,
       {0, -0.2, 3},
       {10, 0, 3.4}},
      {"on the plane y = 0",
       "IFCSURFACECURVESWEPTAREASOLID(#11,#3,#24,$,$,#35)",
       0.8,
       {0, 0, 0},
       {10, 0.4, 0.2}},
      // Mitred corners: the centre line's length times the section.
      {"closed square, centred",
       "IFCSURFACECURVESWEPTAREASOLID(#10,#3,#21,$,$,#4)",
       16 * 0.08,
       {-0.1, -0.1, -0.2},
       {4.1, 4.1, 0.2}},
      {"closed square, outside the directrix",
       "IFCSURFACECURVESWEPTAREASOLID(#11,#3,#21,$,$,#4)",
       (4.4 * 4.4 - 16) * 0.4,
       {-0.2, -0.2, 0},
       {4.2, 4.2, 0.4}},
      // StartParam and EndParam do not shorten the sweep.
      {"an L, parameters 0 to 1",
       "IFCSURFACECURVESWEPTAREASOLID(#10,#3,#22,0.,1.,#4)",
       8 * 0.08,
       {0, -0.1, -0.2},
       {4.1, 4, 0.2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Items items(std::string(sweep_records) + "#100=" + c.record + ";\n");
    auto* solid = items.get<Ifc_Surface_Curve_Swept_Area_Solid>(100);
    ASSERT_NE(solid, nullptr);
    solid->build_mesh(geometry_test::item_edit());
    const OpenGL::Solid& m = solid->mesh();
    ASSERT_NE(m.face_count, 0u);
    EXPECT_TRUE(geometry_test::closed(m));
    EXPECT_NEAR(geometry_test::signed_volume(m), c.volume, 1e-9);
    bool open = false;
    EXPECT_NEAR(m.volume(open), c.volume, 1e-6);
    EXPECT_FALSE(open);
    const OpenGL::BoundingBox box = m.current_box();
    EXPECT_NEAR(box.min.x, c.lo.x, 1e-9);
    EXPECT_NEAR(box.min.y, c.lo.y, 1e-9);
    EXPECT_NEAR(box.min.z, c.lo.z, 1e-9);
    EXPECT_NEAR(box.max.x, c.hi.x, 1e-9);
    EXPECT_NEAR(box.max.y, c.hi.y, 1e-9);
    EXPECT_NEAR(box.max.z, c.hi.z, 1e-9);
    EXPECT_EQ(solid->undrawn_geometry(), Undrawn_Geometry::none);
  }
}

// No mesh and no crash: a surface other than a plane is a kind not drawn; a missing profile or
// directrix, or a directrix of one point, are unusable values.
TEST_F(Surface_Curve_Sweep, WhatCannotBeSweptIsToldApart) {
  const struct {
    const char* record;
    Undrawn_Geometry told;
  } cases[] = {
      {"IFCSURFACECURVESWEPTAREASOLID(#10,#3,#20,$,$,$)", Undrawn_Geometry::kind_not_drawn},
      {"IFCSURFACECURVESWEPTAREASOLID(#10,#3,#20,$,$,#20)", Undrawn_Geometry::kind_not_drawn},
      {"IFCSURFACECURVESWEPTAREASOLID($,#3,#20,$,$,#4)", Undrawn_Geometry::values_unusable},
      {"IFCSURFACECURVESWEPTAREASOLID(#10,#3,$,$,$,#4)", Undrawn_Geometry::values_unusable},
      {"IFCSURFACECURVESWEPTAREASOLID(#10,#3,#23,$,$,#4)", Undrawn_Geometry::values_unusable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    Items items(std::string(sweep_records) + "#100=" + c.record + ";\n");
    auto* solid = items.get<Ifc_Surface_Curve_Swept_Area_Solid>(100);
    ASSERT_NE(solid, nullptr);
    solid->build_mesh(geometry_test::item_edit());
    EXPECT_EQ(solid->mesh().face_count, 0u);
    EXPECT_EQ(solid->undrawn_geometry(), c.told);
  }
}

}  // namespace
