// Half-spaces and boolean results built from small STEP texts. The solids being cut are blocks
// made by a test class installed for IfcBlock (an axis-aligned box at the Position's Location).
#include <gtest/gtest.h>

#include <string>

#include "geometry/boolean_results.h"
#include "geometry/geometry_init.h"
#include "geometry/half_spaces.h"
#include "geometry/placements.h"
#include "geometry/points.h"
#include "ifc/geometry_issues.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"
#include "step_text_fixture.h"
#include "geometry_test_support.h"

namespace {

class Test_Block : public Ifc_Geometric_Representation_Item {
 public:
  explicit Test_Block(const Step_Entity* record) : Ifc_Geometric_Representation_Item(record) {
    position_ = ifc_attribute_object(record, 0);
    size_ = {step_param_real(record, 1), step_param_real(record, 2), step_param_real(record, 3)};
  }
  void generate(const Mesh_Gate::Edit& edit) override {
    if (mesh().face_count) return;
    auto* placement = dynamic_cast<Ifc_Placement*>(position_);
    const Vector3d lo = ifc_point_coordinates(placement ? placement->location() : nullptr);
    const Vector3d hi = lo + size_;
    OpenGL::Solid& s = mesh(edit);
    s.add_quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
    s.add_quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
    s.add_quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
    s.add_quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
    s.add_quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    s.add_quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
  }

 private:
  Ifc_Node* position_ = nullptr;
  Vector3d size_;
};

Ifc_Node* create_test_block(const Step_Entity* record) { return new Test_Block(record); }

// Shared records: origin, z axis, placements at the origin and at z = 3, the block A (10^3 at
// the origin) and the plane z = 3 with normal (0, 0, 1).
const char* const common_records = R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCDIRECTION((0.,0.,1.));
#3=IFCAXIS2PLACEMENT3D(#1,$,$);
#4=IFCCARTESIANPOINT((0.,0.,3.));
#5=IFCAXIS2PLACEMENT3D(#4,#2,$);
#6=IFCPLANE(#5);
#10=IFCBLOCK(#3,10.,10.,10.);
)";

class Boolean_Result_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    geometry_init();
    saved_ = ifc_installed_entity_creator(ifc_type::IfcBlock);
    ifc_install_entity_creator(ifc_type::IfcBlock, create_test_block);
  }
  void TearDown() override { ifc_install_entity_creator(ifc_type::IfcBlock, saved_); }

  // Loads the common records and `text` into the fixture's model, then builds the item written
  // as #id.
  static Ifc_Geometric_Representation_Item* build(Step_Text_Fixture& model, const std::string& text,
                                                  uint32_t id) {
    EXPECT_TRUE(model.load_text(std::string(common_records) + text));
    return item_of(model, id);
  }
  // The item written as #id, built.
  static Ifc_Geometric_Representation_Item* item_of(Step_Text_Fixture& model, uint32_t id) {
    Ifc_Node* node = ifc_get_or_create(model.record(id));
    Ifc_Geometric_Representation_Item* item = node ? node->as_geometric_item() : nullptr;
    if (item) item->generate(geometry_test::item_edit());
    return item;
  }

  static double closed_volume(const Ifc_Geometric_Representation_Item* item) {
    bool open = false;
    const double v = item->mesh().volume(open);
    EXPECT_FALSE(open) << "the result is not closed";
    return v;
  }

  Ifc_Entity_Creator saved_ = nullptr;
};

TEST_F(Boolean_Result_Test, NestedDifferencesAreFlattenedAndSubtractedInOrder) {
  Step_Text_Fixture model;
  auto* item = build(model, R"(
#11=IFCCARTESIANPOINT((1.,1.,-1.));
#12=IFCAXIS2PLACEMENT3D(#11,$,$);
#13=IFCBLOCK(#12,2.,2.,12.);
#14=IFCCARTESIANPOINT((5.,1.,-1.));
#15=IFCAXIS2PLACEMENT3D(#14,$,$);
#16=IFCBLOCK(#15,2.,2.,12.);
#17=IFCCARTESIANPOINT((2.,-1.,4.));
#18=IFCAXIS2PLACEMENT3D(#17,$,$);
#19=IFCBLOCK(#18,6.,12.,2.);
#20=IFCBOOLEANRESULT(.DIFFERENCE.,#10,#13);
#21=IFCBOOLEANRESULT(.DIFFERENCE.,#20,#16);
#22=IFCBOOLEANRESULT(.DIFFERENCE.,#21,#19);
)",
                     22);
  auto* result = dynamic_cast<Ifc_Boolean_Result*>(item);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->operands().count(), 3u);
  EXPECT_EQ(result->operands()[0], ifc_get_or_create(model.record(19)));
  EXPECT_EQ(result->operands()[1], ifc_get_or_create(model.record(16)));
  EXPECT_EQ(result->operands()[2], ifc_get_or_create(model.record(13)));
  EXPECT_EQ(result->first_operand(), ifc_get_or_create(model.record(10)));
  // Two 2 x 2 holes through z and a 6 x 10 x 2 slot through y that crosses both (overlaps of 4
  // and 8): the later cuts test against a refreshed copy of the mesh.
  EXPECT_NEAR(closed_volume(item), 1000 - 40 - 40 - 120 + 4 + 8, 1e-6);
  EXPECT_EQ(item->mesh().reference, nullptr);
  EXPECT_EQ(item->geometry_issues, 0);
}

TEST_F(Boolean_Result_Test, HalfSpaceClippingKeepsTheSideAwayFromTheMaterial) {
  struct Case {
    const char* flag;
    double volume, area, z_min, z_max;
  };
  for (const Case& c : {Case{".T.", 700, 480, 3, 10}, Case{".F.", 300, 320, 0, 3}}) {
    for (const char* kind : {"IFCBOOLEANCLIPPINGRESULT", "IFCBOOLEANRESULT"}) {
      Step_Text_Fixture model;
      auto* item = build(model,
                         std::string("#30=IFCHALFSPACESOLID(#6,") + c.flag + ");\n#31=" + kind +
                             "(.DIFFERENCE.,#10,#30);\n",
                         31);
      ASSERT_NE(item, nullptr);
      EXPECT_NEAR(closed_volume(item), c.volume, 1e-6) << kind << " " << c.flag;
      Vector3d lo, hi;
      ASSERT_TRUE(item->mesh(geometry_test::item_edit()).get_box(lo, hi));
      EXPECT_NEAR(lo.z, c.z_min, 1e-9);
      EXPECT_NEAR(hi.z, c.z_max, 1e-9);
      EXPECT_EQ(item->mesh().reference, nullptr) << "no frozen copy stays attached";
      Geometry_Quantities q;
      q.want_area = q.want_volume = q.want_extents = 1;
      item->add_quantities(q);
      EXPECT_NEAR(q.volume, c.volume, 1e-6);
      EXPECT_NEAR(q.area, c.area, 1e-6);
      EXPECT_GT(q.extents[2], 0);
    }
  }
}

TEST_F(Boolean_Result_Test, BoxedHalfSpaceTakesAwayItsHalfSpaceNotItsBox) {
  // The enclosure covers only a corner of the block; the half-space above z = 3 goes as a whole.
  Step_Text_Fixture model;
  auto* item = build(model, R"(
#30=IFCBOUNDINGBOX(#1,2.,2.,20.);
#31=IFCBOXEDHALFSPACE(#6,.F.,#30);
#32=IFCBOOLEANRESULT(.DIFFERENCE.,#10,#31);
)",
                     32);
  EXPECT_NEAR(closed_volume(item), 300, 1e-6);

  // On its own a boxed half-space has its box as mesh, placed by the plane.
  EXPECT_NEAR(closed_volume(item_of(model, 31)), 80, 1e-9);
}

TEST_F(Boolean_Result_Test, PolygonalBoundedHalfSpaceReachesTheWholeBlock) {
  // The boundary square (-1..5)^2 lies in the plane of its Position; the base plane z = 3 keeps
  // the material below it (AgreementFlag true): the cut takes away [0,5] x [0,5] x [0,3].
  // The second case puts the Position 100 below the block, beyond a slab of twice its diagonal.
  for (const char* position_z : {"0.", "-100."}) {
    Step_Text_Fixture model;
    auto* item = build(model,
                       std::string(R"(
#40=IFCCARTESIANPOINT((-1.,-1.));
#41=IFCCARTESIANPOINT((5.,-1.));
#42=IFCCARTESIANPOINT((5.,5.));
#43=IFCCARTESIANPOINT((-1.,5.));
#44=IFCPOLYLINE((#40,#41,#42,#43,#40));
#45=IFCCARTESIANPOINT((0.,0.,)") +
                           position_z + R"());
#46=IFCAXIS2PLACEMENT3D(#45,$,$);
#47=IFCPOLYGONALBOUNDEDHALFSPACE(#6,.T.,#46,#44);
#48=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#10,#47);
#49=IFCBOOLEANRESULT(.DIFFERENCE.,#10,#47);
)",
                       48);
    EXPECT_NEAR(closed_volume(item), 1000 - 75, 1e-6) << "position z " << position_z;
    EXPECT_NEAR(closed_volume(item_of(model, 49)), 1000 - 75, 1e-6) << "position z " << position_z;
  }
}

// A wall end clipped twice by the same sloped plane (two bounded half-spaces, the second one
// reaching further past the end). Part of the second prism's cap lies beyond the wall, with its
// centre exactly in the plane of the wall's side face: the inside test from there must not run
// along that face, or the fragment stays as a stray face beyond the wall.
TEST_F(Boolean_Result_Test, RepeatedClippingPlaneLeavesNothingBeyondTheSolid) {
  Step_Text_Fixture model;
  auto* item = build(model, R"(
#50=IFCCARTESIANPOINT((0.3,-0.3));
#51=IFCCARTESIANPOINT((13.7,-0.3));
#52=IFCCARTESIANPOINT((14.,0.));
#53=IFCCARTESIANPOINT((0.3,0.));
#54=IFCPOLYLINE((#50,#51,#52,#53,#50));
#55=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#54);
#56=IFCEXTRUDEDAREASOLID(#55,#3,#2,2.7);
#60=IFCCARTESIANPOINT((2.5280963,0.,6.0229164));
#61=IFCDIRECTION((0.38703355,0.,0.92206563));
#62=IFCDIRECTION((0.,1.,0.));
#63=IFCAXIS2PLACEMENT3D(#60,#61,#62);
#64=IFCPLANE(#63);
#70=IFCCARTESIANPOINT((12.69274,-0.45));
#71=IFCCARTESIANPOINT((12.69274,0.15));
#72=IFCCARTESIANPOINT((14.01,0.15));
#73=IFCCARTESIANPOINT((14.01,-0.45));
#74=IFCPOLYLINE((#73,#72,#71,#70,#73));
#75=IFCCARTESIANPOINT((15.00001,0.15));
#76=IFCCARTESIANPOINT((15.00001,-0.45));
#77=IFCPOLYLINE((#76,#75,#71,#70,#76));
#80=IFCPOLYGONALBOUNDEDHALFSPACE(#64,.F.,#3,#74);
#81=IFCPOLYGONALBOUNDEDHALFSPACE(#64,.F.,#3,#77);
#90=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#56,#80);
#91=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#90,#81);
)",
                     91);
  ASSERT_NE(item, nullptr);
  const double once = closed_volume(item_of(model, 90));
  EXPECT_NEAR(closed_volume(item), once, 1e-9);
  EXPECT_LT(once, 13.7 * 0.3 * 2.7);
  Vector3d lo, hi;
  ASSERT_TRUE(item->mesh(geometry_test::item_edit()).get_box(lo, hi));
  EXPECT_NEAR(lo.x, 0.3, 1e-9);
  EXPECT_NEAR(hi.x, 14, 1e-9);
  EXPECT_NEAR(lo.y, -0.3, 1e-9);
  EXPECT_NEAR(hi.y, 0, 1e-9);
  EXPECT_EQ(item->geometry_issues, 0);
}

TEST_F(Boolean_Result_Test, UnionAndIntersectionUseTheSecondOperand) {
  Step_Text_Fixture model;
  auto* item = build(model, R"(
#11=IFCCARTESIANPOINT((5.,5.,5.));
#12=IFCAXIS2PLACEMENT3D(#11,$,$);
#13=IFCBLOCK(#12,10.,10.,10.);
#20=IFCBOOLEANRESULT(.UNION.,#10,#13);
#21=IFCBOOLEANRESULT(.INTERSECTION.,#10,#13);
)",
                     20);
  EXPECT_NEAR(closed_volume(item), 2000 - 125, 1e-6);
  EXPECT_NEAR(closed_volume(item_of(model, 21)), 125, 1e-6);
}

TEST_F(Boolean_Result_Test, ProblemsAreRecordedNeverHidden) {
  Step_Text_Fixture model;
  auto* item = build(model, R"(
#20=IFCBOOLEANRESULT(.DIFFERENCE.,#21,#10);
#21=IFCBOOLEANRESULT(.DIFFERENCE.,#20,#10);
#30=IFCCYLINDRICALSURFACE(#3,1.);
#31=IFCHALFSPACESOLID(#30,.T.);
#32=IFCBOOLEANRESULT(.DIFFERENCE.,#10,#31);
#33=IFCSPHERE(#3,0.);
#34=IFCBOOLEANRESULT(.DIFFERENCE.,#10,#33);
#35=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#10,#33);
)",
                     20);
  // Operands that refer to each other: the build ends and says what it could not use. A
  // half-space on a cylinder and a sphere without a radius are operands that cannot be built.
  ASSERT_NE(item, nullptr);
  EXPECT_NE(item->geometry_issues, 0);
  for (uint32_t id : {32u, 34u}) {
    auto* r = item_of(model, id);
    EXPECT_TRUE(r->geometry_issues & geometry_issue_operand_missing) << id;
    EXPECT_NEAR(closed_volume(r), 1000, 1e-9) << "the block is kept as it was";
  }
  auto* clip = item_of(model, 35);
  EXPECT_EQ(clip->mesh().face_count, 0u);
  EXPECT_TRUE(clip->geometry_issues & geometry_issue_operand_missing);
}

}  // namespace
