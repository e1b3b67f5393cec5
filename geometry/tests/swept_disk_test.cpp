// Swept-disk solids read from STEP records: directrix points, duplicates, bores, quantities and
// the hexagon volume factor (the tube shapes themselves are covered by the builder tests).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/ifc_config.h"
#include "geometry/solids.h"
#include "geometry/tessellation_settings.h"
#include "geometry_test_support.h"

namespace {

using geometry_test::Items;
using std::numbers::pi;

// #10 straight along x (length 10), #11 the same with its first point repeated.
const char* directrices = R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCCARTESIANPOINT((10.,0.,0.));
#10=IFCPOLYLINE((#1,#2));
#11=IFCPOLYLINE((#1,#1,#2));
)";

// Volume of an m-sided section inscribed in a circle of radius r, over length l.
class Swept_Disk : public ::testing::Test {
 protected:
  void TearDown() override { set_segment_params(nullptr); }
};

TEST_F(Swept_Disk, TubesAlongTheDirectrix) {
  Items items(std::string(directrices) +
              "#100=IFCSWEPTDISKSOLID(#10,0.5,$,$,$);\n"
              "#101=IFCSWEPTDISKSOLID(#11,0.5,$,0.,1.);\n"
              "#102=IFCSWEPTDISKSOLID(#10,1.,1.,$,$);\n"
              "#103=IFCSWEPTDISKSOLID(#10,1.,-0.5,$,$);\n"
              "#104=IFCSWEPTDISKSOLID(#10,0.,$,$,$);\n"
              "#105=IFCSWEPTDISKSOLID($,1.,$,$,$);\n");
  struct Case {
    uint32_t id;
    uint32_t triangles;
    double volume;
  };
  // A repeated first point is dropped; InnerRadius equal to Radius or negative makes no bore;
  // no radius or no directrix, no mesh.
  const Case cases[] = {{100, 144, geometry_test::prism_volume(36, 0.5, 10)},
                        {101, 144, geometry_test::prism_volume(36, 0.5, 10)},
                        {102, 144, geometry_test::prism_volume(36, 1, 10)},
                        {103, 144, geometry_test::prism_volume(36, 1, 10)},
                        {104, 0, 0},
                        {105, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* tube = items.get<Ifc_Swept_Disk_Solid>(c.id);
    ASSERT_NE(tube, nullptr);
    tube->build_mesh(geometry_test::item_edit());
    EXPECT_EQ(tube->mesh().face_count, c.triangles);
    EXPECT_NEAR(geometry_test::signed_volume(tube->mesh()), c.volume, 1e-9);
    if (c.triangles) {
      EXPECT_TRUE(geometry_test::closed(tube->mesh()));
    }
  }
}

TEST_F(Swept_Disk, HollowTubeQuantitiesSubtractTheBore) {
  Items items(std::string(directrices) + "#100=IFCSWEPTDISKSOLID(#10,1.,0.5,$,$);\n");
  auto* hollow = items.get<Ifc_Swept_Disk_Solid>(100);
  hollow->build_mesh(geometry_test::item_edit());
  EXPECT_NEAR(geometry_test::signed_volume(hollow->mesh()),
              geometry_test::prism_volume(36, 1, 10) - geometry_test::prism_volume(36, 0.5, 10),
              1e-9);
  Geometry_Quantities q;
  q.init();
  hollow->add_quantities(q);
  EXPECT_NEAR(q.section_area, pi * 0.75, 1e-12);
  EXPECT_NEAR(q.section_perimeter, 2 * pi * 1.5, 1e-12);
  EXPECT_DOUBLE_EQ(q.radius, 1.0);
}

TEST_F(Swept_Disk, HexagonalSectionsReportTheRoundVolume) {
  Items items(std::string(directrices) + "#100=IFCSWEPTDISKSOLID(#10,1.,$,$,$);\n");
  Geometry_Create_Param hexagon;
  hexagon.circle_segments = 6;
  set_segment_params(&hexagon);
  auto* tube = items.get<Ifc_Swept_Disk_Solid>(100);
  tube->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(tube->mesh().face_count, 24u);
  EXPECT_DOUBLE_EQ(tube->mesh().volume_factor, 1.2091995761561452);
  EXPECT_NEAR(geometry_test::signed_volume(tube->mesh()) * tube->mesh().volume_factor, pi * 10,
              1e-9);
}

}  // namespace
