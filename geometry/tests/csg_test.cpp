// CSG primitives and solids from small STEP texts: each primitive alone, as the root of a CSG
// solid and in booleans, measured against the exact solids and against the polyhedra inscribed
// in them (computed here from closed formulas); malformed values refused without a mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "foundation/ifc_config.h"
#include "geometry/boolean_results.h"
#include "geometry/csg.h"
#include "geometry/mapped_items.h"
#include "geometry/tessellation_settings.h"
#include "geometry_test_support.h"
#include "ifc/ifc_geom_representation.h"

namespace {

using geometry_test::Items;
using std::numbers::pi;

// ---- the polyhedra inscribed in the round primitives, from closed formulas

// Area of the regular n-gon inscribed in a circle of radius r.
double ngon_area(int n, double r) { return n / 2.0 * r * r * std::sin(2 * pi / n); }

struct Figures {
  double volume = 0;
  double area = 0;
};

// The frustum between two aligned regular n-gons of circumradius r1 (bottom) and r2 (top), h
// apart: its volume and the area of its sides.
Figures ngon_frustum(int n, double r1, double r2, double h) {
  const double a1 = ngon_area(n, r1), a2 = ngon_area(n, r2);
  const double edge1 = 2 * r1 * std::sin(pi / n), edge2 = 2 * r2 * std::sin(pi / n);
  const double slant = std::hypot(h, (r1 - r2) * std::cos(pi / n));
  return {h / 3 * (a1 + a2 + std::sqrt(a1 * a2)), n * (edge1 + edge2) / 2 * slant};
}

Figures cylinder_polyhedron(int n, double r, double h) {
  const Figures f = ngon_frustum(n, r, r, h);
  return {f.volume, f.area + 2 * ngon_area(n, r)};
}

Figures cone_polyhedron(int n, double r, double h) {
  const Figures f = ngon_frustum(n, r, 0, h);
  return {f.volume, f.area + ngon_area(n, r)};
}

// n meridians and (n + 1) / 2 bands of equal polar angle.
Figures sphere_polyhedron(int n, double r) {
  const int bands = (n + 1) / 2;
  Figures sum;
  for (int j = 0; j < bands; ++j) {
    const double a = pi * j / bands, b = pi * (j + 1) / bands;
    const Figures f =
        ngon_frustum(n, r * std::sin(b), r * std::sin(a), r * (std::cos(a) - std::cos(b)));
    sum.volume += f.volume;
    sum.area += f.area;
  }
  return sum;
}

Figures pyramid_figures(double x, double y, double h) {
  return {x * y * h / 3, x * y + x * std::hypot(h, y / 2) + y * std::hypot(h, x / 2)};
}

class Csg : public ::testing::Test {
 protected:
  void TearDown() override { set_segment_params(nullptr); }

  static void fine_segments() {
    Geometry_Create_Param fine;
    fine.circle_segments = 360;
    set_segment_params(&fine);
  }

  // Outward, and of the expected volume and area within the relative tolerance; the kernel's
  // volume agrees with the one measured here and finds the mesh closed. Primitives also share
  // every edge exactly (mesh booleans leave T-junctions where they cut).
  static void expect_figures(const OpenGL::Solid& m, const Figures& expected, double tolerance,
                             bool edges_shared = true) {
    ASSERT_NE(m.face_count, 0u);
    if (edges_shared) {
      EXPECT_TRUE(geometry_test::closed(m));
    }
    EXPECT_NEAR(geometry_test::signed_volume(m), expected.volume, expected.volume * tolerance);
    EXPECT_NEAR(geometry_test::area(m), expected.area, expected.area * tolerance);
    bool open = false;
    EXPECT_NEAR(m.volume(open), expected.volume, expected.volume * tolerance);
    EXPECT_FALSE(open);
  }

  static void expect_near(const Vector3d& a, const Vector3d& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
  }

  template <class T>
  static T* built(Items& items, uint32_t id) {
    T* item = items.get<T>(id);
    EXPECT_NE(item, nullptr) << "#" << id;
    if (item) item->build_mesh(geometry_test::item_edit());
    return item;
  }
};

// A rotated and shifted Position: its x axis along world y, z along world z, at (1, 2, 3).
const char* const rotated_position = R"(
#1=IFCCARTESIANPOINT((1.,2.,3.));
#2=IFCDIRECTION((0.,0.,1.));
#3=IFCDIRECTION((0.,1.,0.));
#4=IFCAXIS2PLACEMENT3D(#1,#2,#3);
)";

struct Primitive_Case {
  const char* record;                       // #10, at #4
  std::function<Figures(int n)> inscribed;  // the mesh at n segments to a circle
  Figures exact;
  // The box in the primitive's own coordinates.
  Vector3d lo, hi;
};

const Primitive_Case primitive_cases[] = {
    {"IFCBLOCK(#4,2.,3.,4.)",
     [](int) {
       return Figures{24, 52};
     },
     {24, 52},
     {0, 0, 0},
     {2, 3, 4}},
    {"IFCRECTANGULARPYRAMID(#4,2.,3.,4.)",
     [](int) { return pyramid_figures(2, 3, 4); },
     pyramid_figures(2, 3, 4),
     {0, 0, 0},
     {2, 3, 4}},
    {"IFCRIGHTCIRCULARCYLINDER(#4,4.,1.5)",
     [](int n) { return cylinder_polyhedron(n, 1.5, 4); },
     {pi * 2.25 * 4, 2 * pi * 2.25 + 2 * pi * 1.5 * 4},
     {-1.5, -1.5, 0},
     {1.5, 1.5, 4}},
    {"IFCRIGHTCIRCULARCONE(#4,4.,1.5)",
     [](int n) { return cone_polyhedron(n, 1.5, 4); },
     {pi * 2.25 * 4 / 3, pi * 2.25 + pi * 1.5 * std::hypot(1.5, 4.)},
     {-1.5, -1.5, 0},
     {1.5, 1.5, 4}},
    {"IFCSPHERE(#4,1.5)",
     [](int n) { return sphere_polyhedron(n, 1.5); },
     {4 * pi * 3.375 / 3, 4 * pi * 2.25},
     {-1.5, -1.5, -1.5},
     {1.5, 1.5, 1.5}},
};

// Each primitive alone and as the root of a CSG solid, in both schemas: at the default setting
// the inscribed polyhedron, at a fine one the exact solid within 0.5 %, at the Position.
TEST_F(Csg, EachPrimitiveAloneAndInACsgSolid) {
  for (int schema : {1, 2}) {
    for (const Primitive_Case& c : primitive_cases) {
      SCOPED_TRACE(std::string(c.record) + (schema == 1 ? " IFC2X3" : " IFC4"));
      for (bool fine : {false, true}) {
        if (fine) fine_segments();
        Items items(
            std::string(rotated_position) + "#10=" + c.record + ";\n#11=IFCCSGSOLID(#10);\n",
            schema);
        auto* primitive = built<Ifc_Csg_Primitive_3D>(items, 10);
        auto* solid = built<Ifc_Csg_Solid>(items, 11);
        ASSERT_TRUE(primitive && solid);
        const Figures expected = fine ? c.exact : c.inscribed(36);
        for (const OpenGL::Solid* m : {&primitive->mesh(), &solid->mesh()}) {
          expect_figures(*m, expected, fine ? 0.005 : 1e-9);
          // Own x along world y: own (x, y, z) lands on (1 - y, 2 + x, 3 + z).
          const OpenGL::BoundingBox box = m->current_box();
          const Vector3d lo(1 - c.hi.y, 2 + c.lo.x, 3 + c.lo.z),
              hi(1 - c.lo.y, 2 + c.hi.x, 3 + c.hi.z);
          expect_near(box.min, lo);
          expect_near(box.max, hi);
        }
        EXPECT_EQ(primitive->undrawn_geometry(), Undrawn_Geometry::none);
        set_segment_params(nullptr);
      }
    }
  }
}

// The curves follow the element kind's segment setting, as circles elsewhere do.
TEST_F(Csg, RoundPrimitivesFollowTheSegmentSetting) {
  Geometry_Create_Param coarse;
  coarse.circle_segments = 7;
  set_segment_params(&coarse);
  Items items(std::string(rotated_position) +
              "#10=IFCRIGHTCIRCULARCYLINDER(#4,4.,1.5);\n#11=IFCRIGHTCIRCULARCONE(#4,4.,1.5);\n"
              "#12=IFCSPHERE(#4,1.5);\n");
  auto* cylinder = built<Ifc_Csg_Primitive_3D>(items, 10);
  auto* cone = built<Ifc_Csg_Primitive_3D>(items, 11);
  auto* sphere = built<Ifc_Csg_Primitive_3D>(items, 12);
  ASSERT_TRUE(cylinder && cone && sphere);
  // Caps of 5 triangles, 7 side quads; a base of 5 and 7 sides; 4 bands of 7 segments.
  EXPECT_EQ(cylinder->mesh().face_count, 24u);
  EXPECT_EQ(cone->mesh().face_count, 12u);
  EXPECT_EQ(sphere->mesh().face_count, 7u * 2 + 7u * 2 * 2);
  expect_figures(cylinder->mesh(), cylinder_polyhedron(7, 1.5, 4), 1e-9);
  expect_figures(cone->mesh(), cone_polyhedron(7, 1.5, 4), 1e-9);
  expect_figures(sphere->mesh(), sphere_polyhedron(7, 1.5), 1e-9);
}

// A 4 x 4 x 2 block less a cylinder of radius 1 through it, as a boolean result, as the root of a
// CSG solid, through a mapped item, nested in a further difference and clipped by a half-space.
const char* const difference_records = R"(
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCAXIS2PLACEMENT3D(#1,$,$);
#3=IFCCARTESIANPOINT((2.,2.,-1.));
#4=IFCAXIS2PLACEMENT3D(#3,$,$);
#10=IFCBLOCK(#2,4.,4.,2.);
#11=IFCRIGHTCIRCULARCYLINDER(#4,4.,1.);
#20=IFCBOOLEANRESULT(.DIFFERENCE.,#10,#11);
#21=IFCCSGSOLID(#20);
#22=IFCSHAPEREPRESENTATION($,'Body','CSG',(#20));
#23=IFCREPRESENTATIONMAP(#2,#22);
#24=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#1,$,$);
#25=IFCMAPPEDITEM(#23,#24);
#30=IFCCARTESIANPOINT((3.5,-1.,-1.));
#31=IFCAXIS2PLACEMENT3D(#30,$,$);
#32=IFCBLOCK(#31,2.,6.,4.);
#33=IFCBOOLEANRESULT(.DIFFERENCE.,#20,#32);
#40=IFCCARTESIANPOINT((0.,0.,1.));
#41=IFCAXIS2PLACEMENT3D(#40,$,$);
#42=IFCPLANE(#41);
#43=IFCHALFSPACESOLID(#42,.T.);
#44=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#10,#43);
#45=IFCCSGSOLID(#44);
)";

TEST_F(Csg, BlockMinusCylinderInBooleansCsgSolidsAndMappedItems) {
  for (bool fine : {false, true}) {
    SCOPED_TRACE(fine ? "fine" : "default");
    if (fine) fine_segments();
    const int n = fine ? 360 : 36;
    Items items(difference_records);
    const double tolerance = fine ? 0.005 : 1e-6;
    // The hole: its section and the area of its wall, 2 high.
    const double disk = fine ? pi : ngon_area(n, 1);
    const double wall = (fine ? 2 * pi : n * 2 * std::sin(pi / n)) * 2;
    const Figures cut{32 - 2 * disk, 64 - 2 * disk + wall};
    auto* difference = built<Ifc_Boolean_Result>(items, 20);
    ASSERT_NE(difference, nullptr);
    expect_figures(difference->mesh(), cut, tolerance, false);
    EXPECT_EQ(difference->geometry_issues, 0);
    auto* solid = built<Ifc_Csg_Solid>(items, 21);
    ASSERT_NE(solid, nullptr);
    expect_figures(solid->mesh(), cut, tolerance, false);
    // The mapped item builds the shared representation's items.
    auto* mapped = items.get<Ifc_Mapped_Item>(25);
    ASSERT_NE(mapped, nullptr);
    Ifc_Representation* shared = mapped->mapped_representation();
    ASSERT_TRUE(shared && shared->items().count() == 1);
    mapped->build_mesh(geometry_test::item_edit());
    EXPECT_TRUE(mapped->has_faces());
    // A slice of the holed block cut away beside the hole.
    auto* nested = built<Ifc_Boolean_Result>(items, 33);
    ASSERT_NE(nested, nullptr);
    bool open = false;
    EXPECT_NEAR(nested->mesh().volume(open), 28 - 2 * disk, (28 - 2 * disk) * tolerance);
    EXPECT_FALSE(open);
    // A primitive clipped by a half-space, tolerated though the schema wants a solid model
    // there: the part above z = 1.
    auto* clipped = built<Ifc_Csg_Solid>(items, 45);
    ASSERT_NE(clipped, nullptr);
    expect_figures(clipped->mesh(), {16, 48}, 1e-9, false);
    set_segment_params(nullptr);
  }
}

// Values that make no solid are refused: no mesh, no crash, and the item says its values are
// unusable so the open can count it. A CSG solid whose tree leads back to itself stops.
TEST_F(Csg, MalformedPrimitivesAreRefused) {
  Items items(std::string(rotated_position) + R"(
#5=IFCAXIS2PLACEMENT2D(#1,$);
#10=IFCBLOCK(#4,0.,1.,1.);
#11=IFCBLOCK(#4,1.,-1.,1.);
#12=IFCBLOCK($,1.,1.,1.);
#13=IFCBLOCK(#5,1.,1.,1.);
#14=IFCBLOCK(#4,1.,1.,$);
#15=IFCRECTANGULARPYRAMID(#4,1.,1.,0.);
#16=IFCRIGHTCIRCULARCYLINDER(#4,1.,-2.);
#17=IFCRIGHTCIRCULARCONE(#4,1.E300,1.);
#18=IFCSPHERE(#4,1.E10);
#19=IFCSPHERE(#4,-0.);
#20=IFCSPHERE(#4,'a');
#30=IFCCSGSOLID(#10);
#31=IFCCSGSOLID($);
#32=IFCCSGSOLID(#32);
#33=IFCCSGSOLID(#34);
#34=IFCBOOLEANRESULT(.DIFFERENCE.,#33,#18);
)");
  for (uint32_t id = 10; id <= 20; ++id) {
    SCOPED_TRACE(id);
    auto* primitive = built<Ifc_Csg_Primitive_3D>(items, id);
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->mesh().face_count, 0u);
    EXPECT_FALSE(primitive->usable());
    EXPECT_EQ(primitive->undrawn_geometry(), Undrawn_Geometry::values_unusable);
  }
  for (uint32_t id = 30; id <= 33; ++id) {
    SCOPED_TRACE(id);
    auto* solid = built<Ifc_Csg_Solid>(items, id);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->mesh().face_count, 0u);
  }
  // The refused block is what the CSG solid is made of.
  auto* solid = items.get<Ifc_Csg_Solid>(30);
  ASSERT_EQ(solid->operand_items().size(), 1u);
  EXPECT_EQ(solid->operand_items()[0]->undrawn_geometry(), Undrawn_Geometry::values_unusable);
}

}  // namespace
