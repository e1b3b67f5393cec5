// Extruded and revolved solids read from STEP records: profile, direction, placement, angle
// units and quantities (the mesh shapes themselves are covered by the builder tests).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/solids.h"
#include "geometry_test_support.h"
#include "ifc/geometry_run_context.h"

namespace {

using geometry_test::Items;
using std::numbers::pi;

// #10 a 1 x 1 rectangle centred on (0.5, 0.5); #42 a 1 x 1 rectangle centred on (2.5, 0.5);
// #20.. directions; #31 the identity placement, #32 a placement turned upside down; #46 the
// profile's y axis.
const char* profiles = R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCCARTESIANPOINT((0.5,0.5));
#3=IFCAXIS2PLACEMENT2D(#2,$);
#10=IFCRECTANGLEPROFILEDEF(.AREA.,$,#3,1.,1.);
#40=IFCCARTESIANPOINT((2.5,0.5));
#41=IFCAXIS2PLACEMENT2D(#40,$);
#42=IFCRECTANGLEPROFILEDEF(.AREA.,$,#41,1.,1.);
#20=IFCDIRECTION((0.,0.,1.));
#21=IFCDIRECTION((0.,0.,-1.));
#22=IFCDIRECTION((1.,0.,0.));
#24=IFCDIRECTION((0.,1.,0.));
#25=IFCDIRECTION((0.,3.,4.));
#30=IFCCARTESIANPOINT((0.,0.,0.));
#31=IFCAXIS2PLACEMENT3D(#30,$,$);
#32=IFCAXIS2PLACEMENT3D(#30,#21,$);
#46=IFCAXIS1PLACEMENT(#30,#24);
)";

std::string with(const std::string& records) { return std::string(profiles) + records; }

TEST(ExtrudedAreaSolid, ReadPlacedAndMeasured) {
  Items items(with(R"(
#100=IFCEXTRUDEDAREASOLID(#10,#31,#20,2.);
#101=IFCEXTRUDEDAREASOLID(#10,#32,#20,2.);
#102=IFCEXTRUDEDAREASOLID(#10,#31,#25,2.5);
#103=IFCEXTRUDEDAREASOLID(#10,#31,$,2.);
#104=IFCEXTRUDEDAREASOLID(#10,#31,#22,2.);
#105=IFCEXTRUDEDAREASOLID($,#31,#20,2.);
)"));
  struct Case {
    uint32_t id;
    uint32_t triangles;
    double volume;
    double min_z, max_z;
  };
  const Case cases[] = {
      {100, 12, 2.0, 0, 2},
      {101, 12, 2.0, -2, 0},
      // A slanted direction: the height is the direction's z part of the depth.
      {102, 12, 2.0, 0, 2},
      // No ExtrudedDirection, or one within the profile plane: nothing is built.
      {103, 0, 0, 0, 0},
      {104, 0, 0, 0, 0},
      {105, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* solid = items.get<Ifc_Extruded_Area_Solid>(c.id);
    ASSERT_NE(solid, nullptr);
    solid->build_mesh(geometry_test::item_edit());
    OpenGL::Solid& m = solid->mesh(geometry_test::item_edit());
    EXPECT_EQ(m.face_count, c.triangles);
    EXPECT_NEAR(geometry_test::signed_volume(m), c.volume, 1e-9);
    if (!c.triangles) continue;
    EXPECT_TRUE(geometry_test::closed(m));
    EXPECT_EQ(m.oriented, 1);
    EXPECT_EQ(m.edges_merged, 1);
    Vector3d lo, hi;
    ASSERT_TRUE(m.get_box(lo, hi));
    EXPECT_NEAR(lo.z, c.min_z, 1e-12);
    EXPECT_NEAR(hi.z, c.max_z, 1e-12);
  }

  Geometry_Quantities q;
  q.init();
  items.get<Ifc_Extruded_Area_Solid>(102)->add_quantities(q);
  EXPECT_NEAR(q.length, 2.0, 1e-12);
  EXPECT_NEAR(q.section_area, 1.0, 1e-12);
  EXPECT_NEAR(q.section_perimeter, 4.0, 1e-12);
}

TEST(RevolvedAreaSolid, AnglesInDegreesAndRadians) {
  Items items(with(R"(
#200=IFCREVOLVEDAREASOLID(#42,#31,#46,-270.);
#201=IFCREVOLVEDAREASOLID(#42,#31,#46,1.5707963267948966);
#202=IFCREVOLVEDAREASOLID(#42,#31,$,90.);
)"));
  auto* degrees = items.get<Ifc_Revolved_Area_Solid>(200);
  degrees->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(degrees->mesh().face_count, uint32_t(8 * 54 + 4));
  EXPECT_TRUE(geometry_test::closed(degrees->mesh()));
  EXPECT_NEAR(geometry_test::signed_volume(degrees->mesh()), 1.5 * pi * 2.5, 1.5 * pi * 2.5 * 2e-3);

  auto* radians = items.get<Ifc_Revolved_Area_Solid>(201);
  {
    // The run's unit counts, not the model's of the process.
    Geometry_Run_Context in_radians;
    in_radians.plane_angle_degrees = false;
    const Geometry_Run_Scope run(in_radians);
    radians->build_mesh(geometry_test::item_edit());
  }
  EXPECT_EQ(radians->mesh().face_count, uint32_t(8 * 18 + 4));

  // Without an axis the profile turns about its own z axis, which it does not cross.
  auto* about_z = items.get<Ifc_Revolved_Area_Solid>(202);
  about_z->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(about_z->mesh().face_count, uint32_t(8 * 18 + 4));
  EXPECT_NEAR(geometry_test::signed_volume(about_z->mesh()), 0.0, 1e-9);

  Geometry_Quantities q;
  q.init();
  degrees->add_quantities(q);
  EXPECT_NEAR(q.section_area, 1.0, 1e-12);
  EXPECT_EQ(q.length, 0.0);
}

}  // namespace
