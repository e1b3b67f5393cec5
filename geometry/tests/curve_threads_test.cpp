// What the geometry run's workers share with the main thread: curve points kept before the
// workers start and only read on them, composite curves nested deep, and the product's segment
// settings given back on every path out of planning.
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/shared_parts.h"
#include "foundation/thread_check.h"
#include "geometry/curves.h"
#include "geometry/profile_def.h"
#include "geometry/tessellation_settings.h"
#include "geometry_test_support.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "model_run_fixture.h"
#include "run/parallel_jobs.h"
#include "run/run_stages.h"
#include "run/worker_guard.h"

namespace {

using geometry_test::Items;

// A quarter circle and a straight piece joined: a curve that keeps its points (#9), and a
// trimmed curve that keeps its own (#4).
const char* const joined_curve = R"(
#1=IFCCARTESIANPOINT((0.,0.));
#2=IFCAXIS2PLACEMENT2D(#1,$);
#3=IFCCIRCLE(#2,1.);
#4=IFCTRIMMEDCURVE(#3,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(1.5707963267948966)),.T.,.PARAMETER.);
#5=IFCCARTESIANPOINT((-1.,1.));
#6=IFCCARTESIANPOINT((0.,1.));
#7=IFCPOLYLINE((#6,#5));
#8=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#4);
#10=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#7);
#9=IFCCOMPOSITECURVE((#8,#10),.F.);
)";

// Reading points a curve never kept, or keeping them, on a worker would race with the other
// workers reading the same curve: the thread checks stop there.
TEST(CurvePointsDeathTest, AWorkerReachingPointsNotKeptStops) {
  if (!thread_checks_on) GTEST_SKIP() << "built without the thread checks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Items items(joined_curve);
  for (const uint32_t id : {4u, 9u}) {
    Ifc_Curve* curve = items.get<Ifc_Curve>(id);
    ASSERT_NE(curve, nullptr) << id;
    EXPECT_DEATH(
        {
          const Run_Worker_Mark worker;
          curve->point_count();
        },
        "a curve.s points read on a worker before it was prepared")
        << id;
    EXPECT_DEATH(
        {
          const Run_Worker_Mark worker;
          curve->keep_points();
        },
        "a curve.s points to be prepared on a worker")
        << id;
  }
  // A polyline's points are fixed when it is read; its path is kept as any other's.
  Ifc_Curve* polyline = items.get<Ifc_Curve>(7);
  ASSERT_NE(polyline, nullptr);
  EXPECT_DEATH(
      {
        const Run_Worker_Mark worker;
        polyline->path();
      },
      "a curve.s path read on a worker before it was prepared");
}

// The path is kept with the points, measures the drawn points, and is what workers read; a
// curve without points has none.
TEST(CurvePath, KeptWithThePointsAndMeasuredAlongThem) {
  Items items(std::string(joined_curve) + "#20=IFCPOLYLINE(());\n");
  Ifc_Curve* curve = items.get<Ifc_Curve>(9);
  Ifc_Curve* empty = items.get<Ifc_Curve>(20);
  ASSERT_NE(curve, nullptr);
  ASSERT_NE(empty, nullptr);
  curve->keep_points();
  empty->keep_points();
  const alignment::Alignment_Curve* path = curve->path();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(empty->path(), nullptr);
  const std::vector<Vector3d> kept = curve->points();
  double drawn = 0;
  for (size_t i = 1; i < kept.size(); ++i) drawn += (kept[i] - kept[i - 1]).length();
  EXPECT_NEAR(path->length(), drawn, 1e-12);
  // The quarter circle's chords with the default segment settings.
  EXPECT_NEAR(path->length(), std::numbers::pi / 2 + 1, 0.2);
  const Run_Worker_Mark worker;
  EXPECT_EQ(curve->path(), path);
  const alignment::Curve_Frame end = path->frame_at(path->length());
  EXPECT_LT((end.point - Vector3d(-1, 1, 0)).length(), 1e-12);
  EXPECT_LT((end.tangent - Vector3d(-1, 0, 0)).length(), 1e-12);
}

// A product, a rectangle profile (#10) and a block (#3) less a block (#6) as a boolean result
// (#7).
const char* const shared_parts_model = R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCAXIS2PLACEMENT3D(#1,$,$);
#3=IFCBLOCK(#2,10.,10.,10.);
#4=IFCCARTESIANPOINT((2.,2.,-1.));
#5=IFCAXIS2PLACEMENT3D(#4,$,$);
#6=IFCBLOCK(#5,2.,2.,12.);
#7=IFCBOOLEANRESULT(.DIFFERENCE.,#3,#6);
#8=IFCAXIS2PLACEMENT2D(#9,$);
#9=IFCCARTESIANPOINT((0.,0.));
#10=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,2.,3.);
#11=IFCBUILDINGELEMENTPROXY('2hQBAVPOr5VxhS3Jl0O47h',$,$,$,$,$,$,$,$);
)";

// The parts that workers share, reached past the rule of who fills them: an outline never
// prepared before the workers start, a boolean result's operand that no earlier wave built, a
// product's boxes computed by a job that does not own the product. Each stops the thread
// checks; the same reads and writes by the rule run.
TEST(SharedPartsDeathTest, AWorkerReachingPastWhoFillsAPartStops) {
  if (!thread_checks_on) GTEST_SKIP() << "built without the thread checks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Items items(shared_parts_model);
  auto* profile = items.get<Ifc_Profile_Def>(10);
  auto* result = items.get<Ifc_Geometric_Representation_Item>(7);
  auto* product = items.get<Ifc_Product>(11);
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(result, nullptr);
  ASSERT_NE(product, nullptr);
  result->prepare_shared_parts();
  EXPECT_DEATH(
      {
        const Run_Worker_Mark worker;
        profile->outer_count();
      },
      "a profile's outline read on a worker before it was prepared");
  EXPECT_DEATH(
      {
        const Run_Worker_Mark worker;
        const Job_Owner_Mark job(result);
        result->build_mesh();
      },
      "an item's mesh written on a worker by a job that does not own it");
  Vector3d min, max;
  EXPECT_DEATH(
      {
        const Run_Worker_Mark worker;
        product->get_world_box(min, max);
      },
      "a product's boxes written on a worker by a job that does not own it");

  profile->build_outline();
  for (const Ifc_Geometric_Representation_Item* operand : result->operand_items())
    const_cast<Ifc_Geometric_Representation_Item*>(operand)->build_mesh();
  const Run_Worker_Mark worker;
  EXPECT_EQ(profile->outer_count(), 5);
  {
    const Job_Owner_Mark job(result);
    result->build_mesh();
  }
  EXPECT_GT(result->mesh().face_count, 0u);
  const Job_Owner_Mark job(product);
  EXPECT_FALSE(product->get_world_box(min, max));  // no meshes: an empty box
}

// Kept once on the main thread, a shared curve reads the same on every worker, and asking a
// worker to keep it again writes nothing (ThreadSanitizer watches the reads).
TEST(CurvePoints, KeptOnTheMainThreadAndReadAlikeOnWorkers) {
  Items items(joined_curve);
  Ifc_Curve* curve = items.get<Ifc_Curve>(9);
  ASSERT_NE(curve, nullptr);
  curve->keep_points();
  const std::vector<Vector3d> kept = curve->points();
  ASSERT_GE(kept.size(), 4u);
  EXPECT_NEAR((kept.front() - Vector3d(1, 0, 0)).length(), 0.0, 1e-12);
  EXPECT_NEAR((kept.back() - Vector3d(-1, 1, 0)).length(), 0.0, 1e-12);

  Geometry_Run_Context run;
  run.workers = 4;
  std::vector<std::vector<Vector3d>> read(32);
  run_parallel_jobs(
      read.size(), run,
      [&](size_t i, int) {
        curve->keep_points();
        read[i] = curve->points();
        return int64_t{1};
      },
      [](int64_t) { return true; });
  for (const std::vector<Vector3d>& points : read) EXPECT_EQ(points, kept);
}

// `depth` composite curves, each the only segment of the one before, around the polyline #3
// (from (0, 0) to (1, 0)); the outermost is #11.
std::string nested_composites(int depth) {
  std::string s = "#1=IFCCARTESIANPOINT((0.,0.));\n#2=IFCCARTESIANPOINT((1.,0.));\n"
                  "#3=IFCPOLYLINE((#1,#2));\n";
  for (int k = 0; k < depth; ++k) {
    const int inner = k + 1 < depth ? 11 + 2 * (k + 1) : 3;
    s += "#" + std::to_string(10 + 2 * k) + "=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#" +
         std::to_string(inner) + ");\n";
    s += "#" + std::to_string(11 + 2 * k) + "=IFCCOMPOSITECURVE((#" + std::to_string(10 + 2 * k) +
         "),.F.);\n";
  }
  return s;
}

// Deep nesting is no loop: kept and sampled alike at every depth. (A file's loop of references
// never reaches the curves: the inner reference is read as none.)
TEST(CompositeCurveGuard, DeepNestingIsNoLoop) {
  const std::vector<Vector3d> line = {{0, 0, 0}, {1, 0, 0}};
  for (const int depth : {1, 33, 100}) {
    Items items(nested_composites(depth));
    Ifc_Curve* curve = items.get<Ifc_Curve>(11);
    ASSERT_NE(curve, nullptr) << depth;
    std::vector<Vector3d> sampled;
    EXPECT_TRUE(curve->sample(sampled)) << depth;
    EXPECT_EQ(sampled, line) << depth;
    curve->keep_points();
    EXPECT_EQ(curve->points(), line) << depth;
  }
}

// An item whose operands cannot be listed: the error leaves the planning of its product.
class Unlistable_Item : public Ifc_Geometric_Representation_Item {
 public:
  using Ifc_Geometric_Representation_Item::Ifc_Geometric_Representation_Item;
  std::vector<const Ifc_Geometric_Representation_Item*> operand_items() const override {
    throw std::runtime_error("operands unreadable");
  }
};

Ifc_Node* create_unlistable_item(const Step_Entity* record) { return new Unlistable_Item(record); }

// The planning thread's segment settings are the product's while its items are planned, and the
// thread's own again afterwards, also when an item throws.
TEST(ItemPlan, TheThreadsSegmentSettingsComeBackWhenAnItemThrows) {
  geometry_init();
  const Ifc_Entity_Creator saved = ifc_installed_entity_creator(ifc_type::IfcBlock);
  ifc_install_entity_creator(ifc_type::IfcBlock, create_unlistable_item);
  run_test::Ifc_Writer w;
  const int block = w.add("IFCBLOCK(#6,1.,1.,1.)");
  const int rep = w.add("IFCSHAPEREPRESENTATION(#2,'Body','CSG',(#" + std::to_string(block) + "))");
  const int shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(rep) + "))");
  w.element_with_shape("IFCBUILDINGELEMENTPROXY", "Unlistable", shape);
  run_test::Run_Model m(w, Model_Load_Until::tree);
  ifc_install_entity_creator(ifc_type::IfcBlock, saved);
  Ifc_Product* product = m.product("Unlistable");
  ASSERT_NE(product, nullptr);

  const int thread_circle_points = current_geometry_run().segments.circle_points;
  Geometry_Run_Context run;
  run.segments.circle_points = thread_circle_points + 8;
  run.workers = 2;
  Run_Failures failures;
  EXPECT_THROW(
      build_item_meshes_on_workers({product}, nullptr, run, Item_Pass_Progress{}, failures),
      std::runtime_error);
  EXPECT_EQ(current_geometry_run().segments.circle_points, thread_circle_points);
}

// Rails that share one joined directrix, swept on four workers: each reads the points the main
// thread kept, and every rail comes out the same.
TEST(CurvePoints, RailsSharingADirectrixAreSweptAlikeOnWorkers) {
  run_test::Ifc_Writer w;
  const int circle = w.add("IFCCIRCLE(#6,2.)");
  const int arc = w.add("IFCTRIMMEDCURVE(#" + std::to_string(circle) +
                        ",(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(1.5707963267948966)),.T.,"
                        ".PARAMETER.)");
  const int a = w.add("IFCCARTESIANPOINT((0.,2.,0.))");
  const int b = w.add("IFCCARTESIANPOINT((-3.,2.,0.))");
  const int line = w.add("IFCPOLYLINE((#" + std::to_string(a) + ",#" + std::to_string(b) + "))");
  const int s1 = w.add("IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#" + std::to_string(arc) + ")");
  const int s2 = w.add("IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#" + std::to_string(line) + ")");
  const int directrix = w.add("IFCCOMPOSITECURVE((#" + std::to_string(s1) + ",#" +
                              std::to_string(s2) + "),.F.)");
  constexpr int rails = 12;
  for (int k = 0; k < rails; ++k) {
    const int solid = w.add("IFCSWEPTDISKSOLID(#" + std::to_string(directrix) + ",0.1,$,$,$)");
    const int rep = w.add("IFCSHAPEREPRESENTATION(#2,'Body','AdvancedSweptSolid',(#" +
                          std::to_string(solid) + "))");
    const int shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(rep) + "))");
    w.element_with_shape("IFCMEMBER", "Rail " + std::to_string(k), shape);
  }
  run_test::Run_Model m(w, Model_Load_Until::geometry, true, 4);
  ASSERT_TRUE(m.load().geometry_ok) << m.load().error;
  double first_volume = 0;
  for (int k = 0; k < rails; ++k) {
    Ifc_Product* rail = m.product("Rail " + std::to_string(k));
    ASSERT_NE(rail, nullptr);
    Geometry_Quantities q;
    q.want_volume = 1;
    rail->quantities(q);
    if (k == 0) first_volume = q.product_volume;
    EXPECT_GT(q.product_volume, 0.0) << k;
    EXPECT_DOUBLE_EQ(q.product_volume, first_volume) << k;
  }
}

}  // namespace
