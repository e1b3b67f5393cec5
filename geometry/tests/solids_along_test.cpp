// Solids and surfaces along a path read from STEP records: sectioned solids against the
// extrusion they equal, sections that cannot be joined, open cross-sections swept as surfaces,
// and areas swept along a directrix with a fixed or a derived reference.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/shared_parts.h"
#include "foundation/thread_check.h"
#include "geometry/alignment_curves.h"
#include "geometry/curves.h"
#include "geometry/profiles_arbitrary.h"
#include "geometry/solids.h"
#include "geometry/solids_along.h"
#include "geometry_test_support.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema_ids.h"

namespace {

using geometry_test::Items;

// #3 a straight directrix 10 long along x; #6 a 2 x 1 rectangle centred on its origin; #7 a
// circle; #10..#17 positions along #3 at 1 and 9 (#14, #16: 0.5 to the left and 2 up).
const char* sections_along_x = R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCCARTESIANPOINT((10.,0.,0.));
#3=IFCPOLYLINE((#1,#2));
#4=IFCCARTESIANPOINT((0.,0.));
#5=IFCAXIS2PLACEMENT2D(#4,$);
#6=IFCRECTANGLEPROFILEDEF(.AREA.,$,#5,2.,1.);
#7=IFCCIRCLEPROFILEDEF(.AREA.,$,#5,0.5);
#10=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(1.),$,$,$,#3);
#11=IFCAXIS2PLACEMENTLINEAR(#10,$,$);
#12=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(9.),$,$,$,#3);
#13=IFCAXIS2PLACEMENTLINEAR(#12,$,$);
#14=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(1.),0.5,2.,$,#3);
#15=IFCAXIS2PLACEMENTLINEAR(#14,$,$);
#16=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(9.),0.5,2.,$,#3);
#17=IFCAXIS2PLACEMENTLINEAR(#16,$,$);
#8=IFCCARTESIANPOINT((10.,10.,0.));
#9=IFCPOLYLINE((#1,#2,#8));
#18=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(20.),$,$,$,#9);
#19=IFCAXIS2PLACEMENTLINEAR(#18,$,$);
#21=IFCPOINTBYDISTANCEEXPRESSION(IFCLENGTHMEASURE(0.),$,$,$,#9);
#22=IFCAXIS2PLACEMENTLINEAR(#21,$,$);
#30=IFCCARTESIANPOINT((1.,0.,0.));
#31=IFCDIRECTION((1.,0.,0.));
#32=IFCDIRECTION((0.,1.,0.));
#33=IFCAXIS2PLACEMENT3D(#30,#31,#32);
#34=IFCEXTRUDEDAREASOLID(#6,#33,#20,8.);
#20=IFCDIRECTION((0.,0.,1.));
)";

std::string sections_along_x_with(const std::string& records) {
  return std::string(sections_along_x) + records;
}

struct Along_Box {
  Vector3d lo, hi;
};

Along_Box along_box_of(OpenGL::Solid& m) {
  Along_Box b;
  EXPECT_TRUE(m.get_box(b.lo, b.hi));
  return b;
}

void expect_along_box(OpenGL::Solid& m, const Along_Box& expected, double tolerance = 1e-9) {
  const Along_Box b = along_box_of(m);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR((&b.lo.x)[k], (&expected.lo.x)[k], tolerance) << "lo " << k;
    EXPECT_NEAR((&b.hi.x)[k], (&expected.hi.x)[k], tolerance) << "hi " << k;
  }
}

// Two equal sections on a straight directrix are the extrusion of the section between them:
// the profile's x axis to the left of the way, its y axis up, offsets moving both.
TEST(SectionedSolidHorizontal, EqualSectionsGiveTheExtrusion) {
  Items items(sections_along_x_with(R"(
#40=IFCSECTIONEDSOLIDHORIZONTAL(#3,(#6,#6),(#11,#13));
#41=IFCSECTIONEDSOLIDHORIZONTAL(#3,(#6,#6),(#15,#17));
#42=IFCSECTIONEDSOLIDHORIZONTAL(#3,(#6,#6),(#13,#11));
)"),
              3);
  auto* extrusion = items.get<Ifc_Extruded_Area_Solid>(34);
  ASSERT_NE(extrusion, nullptr);
  extrusion->build_mesh(geometry_test::item_edit());
  const double reference = geometry_test::signed_volume(extrusion->mesh());
  ASSERT_NEAR(reference, 16.0, 1e-9);
  expect_along_box(extrusion->mesh(geometry_test::item_edit()), {{1, -1, -0.5}, {9, 1, 0.5}});
  struct Case {
    uint32_t id;
    Along_Box box;
  };
  // #42: the positions given from the far end first.
  const Case cases[] = {{40, {{1, -1, -0.5}, {9, 1, 0.5}}},
                        {41, {{1, -0.5, 1.5}, {9, 1.5, 2.5}}},
                        {42, {{1, -1, -0.5}, {9, 1, 0.5}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* solid = items.get<Ifc_Sectioned_Solid_Horizontal>(c.id);
    ASSERT_NE(solid, nullptr);
    solid->prepare_shared_parts();
    solid->build_mesh(geometry_test::item_edit());
    OpenGL::Solid& m = solid->mesh(geometry_test::item_edit());
    EXPECT_TRUE(geometry_test::closed(m));
    EXPECT_NEAR(geometry_test::signed_volume(m), reference, reference * 0.001);
    expect_along_box(m, c.box);
    EXPECT_EQ(solid->undrawn_geometry(), Undrawn_Geometry::none);
  }
}

// Where the directrix turns a corner the sections meet on the mitre: a centred section keeps
// its area times the length of the way.
TEST(SectionedSolidHorizontal, SectionsMitredAtACorner) {
  Items items(sections_along_x_with("#43=IFCSECTIONEDSOLIDHORIZONTAL(#9,(#6,#6),(#22,#19));\n"), 3);
  auto* solid = items.get<Ifc_Sectioned_Solid_Horizontal>(43);
  ASSERT_NE(solid, nullptr);
  solid->prepare_shared_parts();
  solid->build_mesh(geometry_test::item_edit());
  EXPECT_TRUE(geometry_test::closed(solid->mesh()));
  EXPECT_NEAR(geometry_test::signed_volume(solid->mesh()), 2.0 * 20.0, 1e-9);
  expect_along_box(solid->mesh(geometry_test::item_edit()), {{0, -1, -0.5}, {11, 10, 0.5}});
}

// Between two sections the outline is interpolated point by point: a rectangle growing from
// 2 x 1 to 4 x 1 over 8 gives the mean section times the length.
TEST(SectionedSolidHorizontal, OutlineInterpolatedBetweenSections) {
  Items items(sections_along_x_with(R"(
#50=IFCRECTANGLEPROFILEDEF(.AREA.,$,#5,4.,1.);
#51=IFCSECTIONEDSOLIDHORIZONTAL(#3,(#6,#50),(#11,#13));
)"),
              3);
  auto* solid = items.get<Ifc_Sectioned_Solid_Horizontal>(51);
  ASSERT_NE(solid, nullptr);
  solid->prepare_shared_parts();
  solid->build_mesh(geometry_test::item_edit());
  EXPECT_TRUE(geometry_test::closed(solid->mesh()));
  EXPECT_NEAR(geometry_test::signed_volume(solid->mesh()), 3.0 * 8.0, 1e-9);
  expect_along_box(solid->mesh(geometry_test::item_edit()), {{1, -2, -0.5}, {9, 2, 0.5}});
}

// Sections that cannot be joined point by point, or that cannot be placed, draw nothing and say
// why.
TEST(SectionedSolidHorizontal, SectionsThatCannotBeJoinedAreNamed) {
  Items items(sections_along_x_with(R"(
#60=IFCSECTIONEDSOLIDHORIZONTAL(#3,(#6,#7),(#11,#13));
#61=IFCSECTIONEDSOLIDHORIZONTAL(#3,(#6,#6),(#11,#11));
#62=IFCSECTIONEDSOLIDHORIZONTAL(#3,(#6,#6,#6),(#11,#13));
#63=IFCSECTIONEDSOLIDHORIZONTAL($,(#6,#6),(#11,#13));
#64=IFCPOLYLINE(());
#65=IFCSECTIONEDSOLIDHORIZONTAL(#64,(#6,#6),(#11,#13));
)"),
              3);
  struct Case {
    uint32_t id;
    Undrawn_Geometry undrawn;
  };
  // #61: both at one station; #62: three sections at two positions; #63: no directrix; #65: a
  // directrix that cannot be measured along.
  const Case cases[] = {{60, Undrawn_Geometry::sections_unequal},
                        {61, Undrawn_Geometry::values_unusable},
                        {62, Undrawn_Geometry::values_unusable},
                        {63, Undrawn_Geometry::values_unusable},
                        {65, Undrawn_Geometry::kind_not_drawn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* solid = items.get<Ifc_Sectioned_Solid_Horizontal>(c.id);
    ASSERT_NE(solid, nullptr);
    solid->prepare_shared_parts();
    solid->build_mesh(geometry_test::item_edit());
    EXPECT_EQ(solid->mesh().face_count, 0u);
    EXPECT_EQ(solid->undrawn_geometry(), c.undrawn);
  }
}

// An open cross-section: steps of a width at a slope, the width horizontal or along the slope,
// from the offset point.
TEST(OpenCrossProfileDef, StepsOfWidthsAndSlopes) {
  Items items(R"(
#1=IFCOPENCROSSPROFILEDEF(.CURVE.,$,.T.,(3.,4.),(0.,45.),('a','b','c'),$);
#2=IFCOPENCROSSPROFILEDEF(.CURVE.,$,.F.,(2.,1.),(30.,-90.),$,#3);
#3=IFCCARTESIANPOINT((1.,-1.));
#4=IFCOPENCROSSPROFILEDEF(.CURVE.,$,.T.,(2.,1.,5.),(180.,90.),$,$);
)",
              3);
  const double r3 = std::sqrt(3.0);
  struct Case {
    uint32_t id;
    std::vector<Vector3d> points;
    double perimeter;
  };
  // #4: a horizontal width at a vertical slope has no step; the third width has no slope.
  const Case cases[] = {
      {1, {{0, 0, 0}, {3, 0, 0}, {7, 4, 0}}, 3 + 4 * std::sqrt(2.0)},
      {2, {{1, -1, 0}, {1 + r3, 0, 0}, {1 + r3, -1, 0}}, 3},
      {4, {{0, 0, 0}, {-2, 0, 0}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* profile = items.get<Ifc_Open_Cross_Profile_Def>(c.id);
    ASSERT_NE(profile, nullptr);
    profile->build_outline();
    Dptr_vct<Vector3d> line;
    Ifc_Profile_Def::get_outer_loop(*profile, line);
    ASSERT_EQ(line.count(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(line[uint32_t(i)].x, c.points[i].x, 1e-12) << i;
      EXPECT_NEAR(line[uint32_t(i)].y, c.points[i].y, 1e-12) << i;
    }
    EXPECT_NEAR(profile->perimeter(), c.perimeter, 1e-12);
    EXPECT_EQ(profile->area(), 0.0);
  }
  EXPECT_EQ(items.get<Ifc_Open_Cross_Profile_Def>(1)->tags().size(), 3u);
}

// An open cross-section swept as a surface: its line's length times the length between the
// sections, standing to the left of the way and up; no caps.
TEST(SectionedSurface, OpenCrossSectionSweptAsSurface) {
  Items items(sections_along_x_with(R"(
#70=IFCOPENCROSSPROFILEDEF(.CURVE.,$,.T.,(3.,4.),(0.,45.),$,$);
#71=IFCSECTIONEDSURFACE(#3,(#11,#13),(#70,#70));
#72=IFCOPENCROSSPROFILEDEF(.CURVE.,$,.T.,(3.),(0.),$,$);
#73=IFCSECTIONEDSURFACE(#3,(#11,#13),(#70,#72));
)"),
              3);
  auto* surface = items.get<Ifc_Sectioned_Surface>(71);
  ASSERT_NE(surface, nullptr);
  surface->prepare_shared_parts();
  surface->build_mesh(geometry_test::item_edit());
  EXPECT_NEAR(geometry_test::area(surface->mesh()), 8 * (3 + 4 * std::sqrt(2.0)), 1e-9);
  expect_along_box(surface->mesh(geometry_test::item_edit()), {{1, 0, 0}, {9, 7, 4}});
  EXPECT_EQ(surface->undrawn_geometry(), Undrawn_Geometry::none);
  // Three points against two.
  auto* unequal = items.get<Ifc_Sectioned_Surface>(73);
  unequal->prepare_shared_parts();
  unequal->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(unequal->mesh().face_count, 0u);
  EXPECT_EQ(unequal->undrawn_geometry(), Undrawn_Geometry::sections_unequal);
}

// #3 straight along x (10), #8 a right-angled corner in plan (20), #9 rising 6 over 8 (10).
const char* sweep_directrices = R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCCARTESIANPOINT((10.,0.,0.));
#3=IFCPOLYLINE((#1,#2));
#7=IFCCARTESIANPOINT((10.,10.,0.));
#8=IFCPOLYLINE((#1,#2,#7));
#11=IFCCARTESIANPOINT((8.,0.,6.));
#9=IFCPOLYLINE((#1,#11));
#4=IFCCARTESIANPOINT((0.,0.));
#5=IFCAXIS2PLACEMENT2D(#4,$);
#6=IFCRECTANGLEPROFILEDEF(.AREA.,$,#5,2.,1.);
#20=IFCDIRECTION((0.,0.,1.));
#21=IFCDIRECTION((0.,1.,0.));
#30=IFCCARTESIANPOINT((0.,0.,5.));
#31=IFCAXIS2PLACEMENT3D(#30,$,$);
)";

// A rectangle swept along a directrix: area times length, mitred at a corner, between the
// start and end given by length or by a polyline's parameter, placed by Position.
TEST(FixedReferenceSweptAreaSolid, VolumeIsAreaTimesLength) {
  Items items(std::string(sweep_directrices) + R"(
#40=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#3,$,$,#20);
#41=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#8,$,$,#20);
#42=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#9,$,$,#21);
#43=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#3,IFCLENGTHMEASURE(2.),IFCLENGTHMEASURE(7.),#20);
#44=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#3,IFCPARAMETERVALUE(0.5),$,#20);
#45=IFCFIXEDREFERENCESWEPTAREASOLID(#6,#31,#3,$,$,#20);
#46=IFCDIRECTRIXDERIVEDREFERENCESWEPTAREASOLID(#6,$,#9,$,$,#21);
#47=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#3,IFCLENGTHMEASURE(7.),IFCLENGTHMEASURE(2.),#20);
#48=IFCPOLYLINE(());
#49=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#48,$,$,#20);
)",
              3);
  struct Case {
    uint32_t id;
    double volume;
    Along_Box box;
  };
  // The reference up: the profile's x axis up, its y axis to the right of the way.
  const Case cases[] = {
      {40, 20, {{0, -0.5, -1}, {10, 0.5, 1}}},
      {41, 40, {{0, -0.5, -1}, {10.5, 10, 1}}},
      // The reference +y on a rising way: x to the left, y = tangent x left, up and back.
      {42, 20, {{-0.3, -1, -0.4}, {8.3, 1, 6.4}}},
      {43, 10, {{2, -0.5, -1}, {7, 0.5, 1}}},
      {44, 10, {{5, -0.5, -1}, {10, 0.5, 1}}},
      {45, 20, {{0, -0.5, 4}, {10, 0.5, 6}}},
      // No cant: the derived reference is the fixed one.
      {46, 20, {{-0.3, -1, -0.4}, {8.3, 1, 6.4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* solid = items.get<Ifc_Fixed_Reference_Swept_Area_Solid>(c.id);
    ASSERT_NE(solid, nullptr);
    solid->prepare_shared_parts();
    solid->build_mesh(geometry_test::item_edit());
    OpenGL::Solid& m = solid->mesh(geometry_test::item_edit());
    EXPECT_TRUE(geometry_test::closed(m));
    EXPECT_NEAR(geometry_test::signed_volume(m), c.volume, 1e-9);
    expect_along_box(m, c.box);
    EXPECT_EQ(solid->undrawn_geometry(), Undrawn_Geometry::none);
  }
  // An end before the start sweeps nothing: unusable values.
  auto* reversed = items.get<Ifc_Fixed_Reference_Swept_Area_Solid>(47);
  reversed->prepare_shared_parts();
  reversed->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(reversed->mesh().face_count, 0u);
  EXPECT_EQ(reversed->undrawn_geometry(), Undrawn_Geometry::values_unusable);
  // A directrix that cannot be measured along: a kind not drawn.
  auto* unmeasured = items.get<Ifc_Fixed_Reference_Swept_Area_Solid>(49);
  unmeasured->prepare_shared_parts();
  unmeasured->build_mesh(geometry_test::item_edit());
  EXPECT_EQ(unmeasured->mesh().face_count, 0u);
  EXPECT_EQ(unmeasured->undrawn_geometry(), Undrawn_Geometry::kind_not_drawn);
}

// The IFC4 entity is drawn as well.
TEST(FixedReferenceSweptAreaSolid, DrawnInIfc4Files) {
  Items items(
      std::string(sweep_directrices) + "#40=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#8,$,$,#20);\n",
      2);
  auto* solid = items.get<Ifc_Fixed_Reference_Swept_Area_Solid>(40);
  ASSERT_NE(solid, nullptr);
  solid->prepare_shared_parts();
  solid->build_mesh(geometry_test::item_edit());
  EXPECT_NEAR(geometry_test::signed_volume(solid->mesh()), 40, 1e-9);
}

// A road's axis as the gradient curve gives it: 100 m straight in plan, then 50 m of a left-hand
// arc of radius 200, rising at 5 % throughout.
constexpr double road_grade = 0.05;
constexpr double road_plan_length = 150.0;

std::unique_ptr<const alignment::Alignment_Curve> road_axis() {
  using namespace alignment;
  std::vector<Curve_Segment> plan;
  plan.emplace_back(Parent_Curve::line({}), Placement_2D{{0, 0}, {1, 0}}, Curve_Measure::length(0),
                    Curve_Measure::length(100));
  plan.emplace_back(Parent_Curve::circle({}, 200), Placement_2D{{100, 0}, {1, 0}},
                    Curve_Measure::length(0), Curve_Measure::length(50));
  std::vector<Curve_Segment> vertical;
  vertical.emplace_back(Parent_Curve::line({}), Placement_2D{{0, 3}, {1, road_grade}},
                        Curve_Measure::length(0),
                        Curve_Measure::length(road_plan_length * std::hypot(1, road_grade)));
  return std::make_unique<Gradient_Curve>(Composite_Curve(std::move(plan)), std::move(vertical));
}

// A curve whose path is the road's axis, standing in for the alignment curve records.
class Road_Axis_Curve : public Ifc_Curve {
 public:
  explicit Road_Axis_Curve(const Step_Entity* record) : Ifc_Curve(record) {}

 protected:
  void make_points(Dptr_vct<Vector3d>& out) override {
    for (const Vector3d& p : road_axis()->sample_points()) out.add(p);
  }
  std::unique_ptr<const alignment::Alignment_Curve> make_path() override { return road_axis(); }
};

Ifc_Node* create_road_axis(const Step_Entity* record) { return new Road_Axis_Curve(record); }

// Gradient curve records read as the road's axis for the length of the scope.
class Road_Axis_Records {
 public:
  Road_Axis_Records() : saved_(ifc_installed_entity_creator(ifc_type::IfcGradientCurve)) {
    ifc_install_entity_creator(ifc_type::IfcGradientCurve, create_road_axis);
  }
  ~Road_Axis_Records() { ifc_install_entity_creator(ifc_type::IfcGradientCurve, saved_); }
  Road_Axis_Records(const Road_Axis_Records&) = delete;
  Road_Axis_Records& operator=(const Road_Axis_Records&) = delete;

 private:
  Ifc_Entity_Creator saved_;
};

// A rectangle swept along a gradient curve with a fixed and with a derived reference: area times
// the length along the rising, turning axis; the two alike where the axis has no cant.
TEST(SweptAlongGradientCurve, VolumeIsAreaTimesLength) {
  Items items(R"(
#1=IFCGRADIENTCURVE((),.F.,$,$);
#4=IFCCARTESIANPOINT((0.,0.));
#5=IFCAXIS2PLACEMENT2D(#4,$);
#6=IFCRECTANGLEPROFILEDEF(.AREA.,$,#5,3.,0.4);
#20=IFCDIRECTION((0.,0.,1.));
#40=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#1,$,$,#20);
#41=IFCDIRECTRIXDERIVEDREFERENCESWEPTAREASOLID(#6,$,#1,$,$,#20);
#42=IFCFIXEDREFERENCESWEPTAREASOLID(#6,$,#1,IFCLENGTHMEASURE(20.),IFCLENGTHMEASURE(120.),#20);
)",
              3);
  const Road_Axis_Records road_axis_records;
  const double slope_factor = std::hypot(1, road_grade);
  struct Case {
    uint32_t id;
    double length;  // along the plan
  };
  const Case cases[] = {{40, road_plan_length}, {41, road_plan_length}, {42, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* solid = items.get<Ifc_Fixed_Reference_Swept_Area_Solid>(c.id);
    ASSERT_NE(solid, nullptr);
    solid->prepare_shared_parts();
    solid->build_mesh(geometry_test::item_edit());
    OpenGL::Solid& m = solid->mesh(geometry_test::item_edit());
    EXPECT_TRUE(geometry_test::closed(m));
    const double expected = 3 * 0.4 * c.length * slope_factor;
    EXPECT_NEAR(geometry_test::signed_volume(m), expected, expected * 0.001);
  }
  // The start of the whole sweep: the section stands upright across the way at height 3.
  Vector3d lo, hi;
  ASSERT_TRUE(items.get<Ifc_Fixed_Reference_Swept_Area_Solid>(40)
                  ->mesh(geometry_test::item_edit())
                  .get_box(lo, hi));
  EXPECT_NEAR(lo.z, 3 - 1.5 / slope_factor, 1e-6);
  EXPECT_NEAR(lo.y, -0.2, 1e-9);
}

// What the meshes read (the directrix's points and path, the profiles' outlines) is prepared on
// the main thread; a worker then builds every kind without filling anything shared.
TEST(SolidsAlongThreads, BuiltOnAWorkerAfterPreparing) {
  Items items(sections_along_x_with(R"(
#40=IFCSECTIONEDSOLIDHORIZONTAL(#3,(#6,#6),(#11,#13));
#70=IFCOPENCROSSPROFILEDEF(.CURVE.,$,.T.,(3.,4.),(0.,45.),$,$);
#71=IFCSECTIONEDSURFACE(#3,(#11,#13),(#70,#70));
#72=IFCFIXEDREFERENCESWEPTAREASOLID(#7,$,#3,$,$,#20);
#73=IFCDIRECTRIXDERIVEDREFERENCESWEPTAREASOLID(#6,$,#3,$,$,#20);
)"),
              3);
  for (const uint32_t id : {40u, 71u, 72u, 73u}) {
    SCOPED_TRACE(id);
    auto* item = items.get<Ifc_Geometric_Representation_Item>(id);
    ASSERT_NE(item, nullptr);
    item->prepare_shared_parts();
    {
      const Run_Worker_Mark worker;
      const Job_Owner_Mark job(item);
      item->build_mesh(geometry_test::item_edit());
    }
    EXPECT_GT(item->mesh().face_count, 0u);
  }
}

}  // namespace
