// Transformation operators, mapped items and representations.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "geometry/brep.h"
#include "geometry/mapped_items.h"
#include "geometry_test_support.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/ifc_product.h"
#include "ifc/model_load.h"
#include "ifc/step_store.h"

namespace {

using geometry_test::Items;

Vector3d map_point(const OpenGL::Matrix& m, const Vector3d& p) { return m.transform_point(p); }

void expect_exact_near(const Vector3d& a, const Vector3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}

// Each operator is read back through the points it moves: the image of (0, 0, 0) is its
// translation, and the images of the unit points less that translation are its scaled axes.
TEST(TransformationOperator, MatrixTable) {
  Items items(R"(
#1=IFCCARTESIANPOINT((10.,0.,0.));
#2=IFCDIRECTION((2.,0.,0.));
#3=IFCDIRECTION((0.,1.));
#4=IFCDIRECTION((0.,0.,0.));
#5=IFCDIRECTION((0.,1.,0.));
#6=IFCDIRECTION((-1.,0.,0.));
#7=IFCDIRECTION((1.,1.,0.));
#10=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,$,0.5,$);
#11=IFCCARTESIANTRANSFORMATIONOPERATOR3DNONUNIFORM($,$,$,2.,$,$,$);
#12=IFCCARTESIANTRANSFORMATIONOPERATOR3DNONUNIFORM($,$,$,2.,$,3.,0.);
#13=IFCCARTESIANTRANSFORMATIONOPERATOR3D(#2,$,#1,$,$);
#14=IFCCARTESIANTRANSFORMATIONOPERATOR2D(#3,$,$,$);
#15=IFCCARTESIANTRANSFORMATIONOPERATOR3D(#4,$,$,$,$);
#16=IFCCARTESIANTRANSFORMATIONOPERATOR3D(#5,$,$,$,$);
#17=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,#6,$,$,$);
#18=IFCCARTESIANTRANSFORMATIONOPERATOR3D(#7,#5,$,$,$);
#19=IFCCARTESIANTRANSFORMATIONOPERATOR2DNONUNIFORM($,$,$,2.,$);
#20=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,$,0.,$);
)");
  // Length of each component of (1, 1, 0) once normalised, about 0.7071.
  const double h = std::sqrt(0.5);
  struct Case {
    uint32_t id;
    Vector3d x, y, z;  // images of the unit axes (without the origin)
    Vector3d origin;
    double determinant;
  };
  // With perpendicular axes the determinant is the product of the three scales. For #12 that is 2
  // * 3 * 2 = 12, its third scale of 0 falling back to Scale; for #19 it is 2 * 2 * 1 = 4, as a 2D
  // operator leaves z unscaled.
  const Case cases[] = {
      {10, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}, {}, 0.125},
      // Missing non-uniform scales take Scale.
      {11, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {}, 8},
      {12, {2, 0, 0}, {0, 3, 0}, {0, 0, 2}, {}, 12},
      // Axis1 (2, 0, 0) is normalised; LocalOrigin translates.
      {13, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0}, 1},
      // 2D: Axis1 (0, 1) alone gives the orthogonal complement as Y: a quarter turn.
      {14, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {}, 1},
      // A zero axis counts as absent.
      {15, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {}, 1},
      {16, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {}, 1},
      // Axis2 (-1, 0, 0) alone: X stays (1, 0, 0) and Y is what is left of (-1, 0, 0): nothing,
      // so Y = Z x X.
      {17, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {}, 1},
      // Axis2 not perpendicular to Axis1 is made so.
      {18, {h, h, 0}, {-h, h, 0}, {0, 0, 1}, {}, 1},
      {19, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {}, 4},
      // Scale 0 reads as 1.
      {20, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* op = items.get<Ifc_Cartesian_Transformation_Operator>(c.id);
    ASSERT_NE(op, nullptr);
    // A fresh matrix for each case, so that nothing carries over from the operator before.
    OpenGL::Matrix m;
    op->apply_matrix(m);
    expect_exact_near(map_point(m, {0, 0, 0}), c.origin);
    // Taking the origin off leaves the direction alone: #13 sends (1, 0, 0) to (11, 0, 0), and
    // less (10, 0, 0) that is (1, 0, 0).
    expect_exact_near(map_point(m, {1, 0, 0}) - c.origin, c.x);
    expect_exact_near(map_point(m, {0, 1, 0}) - c.origin, c.y);
    expect_exact_near(map_point(m, {0, 0, 1}) - c.origin, c.z);
    EXPECT_NEAR(m.determinant3(), c.determinant, 1e-12);
  }
}

// Two ways to mirror. In #3 the second axis points along -y while z keeps its direction, giving 1
// * -1 * 1 = -1; in #4 a scale of -1 on all three axes gives (-1) * (-1) * (-1) = -1. A negative
// Scale must therefore be kept, unlike a Scale of 0.
TEST(TransformationOperator, MirroringAxisGivesNegativeDeterminant) {
  Items items(R"(
#1=IFCDIRECTION((1.,0.,0.));
#2=IFCDIRECTION((0.,-1.,0.));
#3=IFCCARTESIANTRANSFORMATIONOPERATOR3D(#1,#2,$,$,$);
#4=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,$,-1.,$);
)");
  for (uint32_t id : {3u, 4u}) {
    OpenGL::Matrix m;
    items.get<Ifc_Cartesian_Transformation_Operator>(id)->apply_matrix(m);
    EXPECT_LT(m.determinant3(), 0) << id;
  }
}

// A cube B-rep (#1..#29) in a representation (#30) mapped by an item placed by origin #33 and
// target #34 into #40.
std::string mapped_cube() {
  // The last argument is the number of the first cube record: 1 puts the B-rep at #29, and the 100
  // used further down puts it at #128. The records added here must stay clear of that range.
  return geometry_test::cube_brep(1, 0, 1) + R"(
#30=IFCSHAPEREPRESENTATION($,'Body','Brep',(#29));
#31=IFCCARTESIANPOINT((0.,0.,5.));
#32=IFCCARTESIANPOINT((100.,0.,0.));
#33=IFCAXIS2PLACEMENT3D(#31,$,$);
#35=IFCREPRESENTATIONMAP(#33,#30);
#34=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#32,2.,$);
#36=IFCMAPPEDITEM(#35,#34);
#37=IFCMAPPEDITEM(#35,$);
#40=IFCSHAPEREPRESENTATION($,'Body','MappedRepresentation',(#36));
#41=IFCCARTESIANPOINTLIST3D(((0.,0.,0.),(1.,0.,0.),(0.,1.,0.)));
#42=IFCTRIANGULATEDFACESET(#41,$,$,((1,2,1)),$);
#43=IFCSHAPEREPRESENTATION($,'Body','Tessellation',(#42));
#44=IFCREPRESENTATIONMAP(#33,#43);
#45=IFCMAPPEDITEM(#44,$);
#46=IFCSHAPEREPRESENTATION($,'Body','MappedRepresentation',(#45));
)";
}

TEST(MappedItem, MatrixAppliesTargetThenOriginThenTheCallers) {
  Items items(mapped_cube());
  auto* item = items.get<Ifc_Mapped_Item>(36);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->item_kind(), 332);
  OpenGL::Matrix m;
  m.translate(0, 1000, 0);
  // The item multiplies into the matrix it is given, so the caller's shift is applied last. The
  // order of the other two shows in z: scaling first gives 1 * 2 + 5 = 7, whereas adding the
  // origin first would give (1 + 5) * 2 = 12.
  item->get_matrix(m);
  // (1, 1, 1): target scale 2 and shift (100, 0, 0), then the origin's (0, 0, 5), then M.
  expect_exact_near(m.transform_point({1, 1, 1}), {102, 1002, 7});
  OpenGL::Matrix origin_only;
  // Without a target only the origin's shift is left, so z becomes 1 + 5 = 6.
  items.get<Ifc_Mapped_Item>(37)->get_matrix(origin_only);
  expect_exact_near(origin_only.transform_point({1, 1, 1}), {1, 1, 6});
}

TEST(MappedItem, HasFacesAndQuantitiesThroughTheMappedRepresentation) {
  Items items(mapped_cube());
  auto* shape = items.get<Ifc_Representation>(40);
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->items().count(), 1u);
  // Asking for faces does not build them: the answer stays false until the build call below.
  EXPECT_FALSE(shape->has_faces());
  shape->build_item_meshes(geometry_test::item_edit());
  EXPECT_TRUE(shape->has_faces());
  // The build started at #40 reaches the B-rep through the mapped item and leaves the mesh on the
  // B-rep itself. Six square sides of two triangles each make 12.
  EXPECT_EQ(items.get<Ifc_Faceted_Brep>(29)->mesh().face_count, 12u);

  // A mapped representation whose only solid has no faces.
  auto* flat = items.get<Ifc_Representation>(46);
  // The one triangle (1, 2, 1) uses point 1 twice and has no area, so it gives no face, and that
  // result has to come back through the mapped item.
  flat->build_item_meshes(geometry_test::item_edit());
  EXPECT_FALSE(flat->has_faces());
}

TEST(MappedItem, RepresentationReachingItselfStops) {
  // #3 maps #2, whose item #3 maps #2 again (the factory breaks the construction cycle, so the
  // loop is closed by hand as a malformed model could close it through a later assignment).
  Items items(geometry_test::cube_brep(1, 0, 100) + R"(
#1=IFCAXIS2PLACEMENT3D($,$,$);
#2=IFCSHAPEREPRESENTATION($,'Body','MappedRepresentation',(#128));
#4=IFCREPRESENTATIONMAP(#1,#2);
#3=IFCMAPPEDITEM(#4,$);
)");
  auto* rep = items.get<Ifc_Representation>(2);
  auto* mapped = items.get<Ifc_Mapped_Item>(3);
  ASSERT_NE(rep, nullptr);
  ASSERT_NE(mapped, nullptr);
  ASSERT_EQ(mapped->mapped_representation(), rep);
  // This closes the loop: the representation now holds the cube and a mapped item that leads back
  // to the representation. The cube comes first, so there are real faces to find beside the cycle.
  rep->items().add(mapped);
  rep->build_item_meshes(geometry_test::item_edit());
  EXPECT_TRUE(rep->has_faces());
  EXPECT_TRUE(mapped->has_faces());
  Geometry_Quantities q;
  q.init();
  // Like the build and the face queries above, these two walks follow the same loop; returning at
  // all is part of what is tested, since unbounded recursion would exhaust the stack.
  rep->add_quantities(q);
  Ifc_Item_Product_Map products;
  EXPECT_FALSE(rep->assign_product(nullptr, products));
}

}  // namespace

// The model's colour passes reach mapped items: one wall takes its material's colour, the other
// a styled item naming its mapped item directly.
TEST(MappedItem, ColourPassesPaintMappedItems) {
  geometry_init();
  const std::string path = testing::TempDir() + "mapped_item_colours.ifc";
  {
    // The inner block closes the stream, so the text is fully written before the loader opens the
    // file.
    std::ofstream out(path, std::ios::binary);
    // Both walls map the same solid #60 through the same map #62, but by separate items, #65 and
    // #66. Red reaches the first wall from its material #40 by way of #46, #45 and #44; blue is
    // set by #50, which names #66 directly. The two colours can differ only if they are kept on
    // the mapped items and not on the shared solid.
    out << R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('mapped_item_colours.ifc','2026-01-01T00:00:00',(''),(''),'','','');
FILE_SCHEMA(('IFC4'));
ENDSEC;
DATA;
#1=IFCRELAGGREGATES('0MapAgg000000000000001',$,$,$,#90,(#10));
#2=IFCRELCONTAINEDINSPATIALSTRUCTURE('0MapCont00000000000001',$,$,$,(#20,#21),#10);
#3=IFCRELASSOCIATESMATERIAL('0MapMat000000000000001',$,$,$,(#20),#40);
#10=IFCBUILDINGSTOREY('0MapStorey000000000001',$,'Level 1',$,$,#52,$,$,.ELEMENT.,0.);
#20=IFCWALL('0MapWallMaterial000001',$,'Material wall',$,$,#52,#70,$,.STANDARD.);
#21=IFCWALL('0MapWallStyled00000001',$,'Styled wall',$,$,#52,#71,$,.STANDARD.);
#40=IFCMATERIAL('Red render',$,$);
#41=IFCCOLOURRGB($,1.,0.,0.);
#42=IFCSURFACESTYLESHADING(#41,$);
#43=IFCSURFACESTYLE('Red',.BOTH.,(#42));
#44=IFCSTYLEDITEM($,(#43),$);
#45=IFCSTYLEDREPRESENTATION(#54,'Style','Material',(#44));
#46=IFCMATERIALDEFINITIONREPRESENTATION($,$,(#45),#40);
#47=IFCCOLOURRGB($,0.,0.,1.);
#48=IFCSURFACESTYLESHADING(#47,$);
#49=IFCSURFACESTYLE('Blue',.BOTH.,(#48));
#50=IFCSTYLEDITEM(#66,(#49),$);
#51=IFCCARTESIANPOINT((0.,0.,0.));
#52=IFCLOCALPLACEMENT($,#53);
#53=IFCAXIS2PLACEMENT3D(#51,$,$);
#54=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#53,$);
#55=IFCRECTANGLEPROFILEDEF(.AREA.,$,$,4.,0.2);
#56=IFCDIRECTION((0.,0.,1.));
#60=IFCEXTRUDEDAREASOLID(#55,#53,#56,3.);
#61=IFCSHAPEREPRESENTATION(#54,'Body','SweptSolid',(#60));
#62=IFCREPRESENTATIONMAP(#53,#61);
#63=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#51,$,$);
#65=IFCMAPPEDITEM(#62,#63);
#66=IFCMAPPEDITEM(#62,#63);
#67=IFCSHAPEREPRESENTATION(#54,'Body','MappedRepresentation',(#65));
#68=IFCSHAPEREPRESENTATION(#54,'Body','MappedRepresentation',(#66));
#70=IFCPRODUCTDEFINITIONSHAPE($,$,(#67));
#71=IFCPRODUCTDEFINITIONSHAPE($,$,(#68));
#80=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);
#81=IFCUNITASSIGNMENT((#80));
#90=IFCPROJECT('0MapProject00000000001',$,'Project',$,$,$,$,(#54),#81);
ENDSEC;
END-ISO-10303-21;
)";
  }
  // Each char becomes one UTF-16 unit, which suits a path of plain ASCII characters.
  const std::u16string wide(path.begin(), path.end());
  Model_Load load = load_model(wide);
  ASSERT_TRUE(load.built) << load.error;
  struct Case {
    uint32_t wall;
    uint8_t r, g, b;
  };
  // The file gives colours as fractions from 0 to 1 and the model keeps bytes, so 1. is expected
  // as 255.
  for (const Case& c : {Case{20, 255, 0, 0}, Case{21, 0, 0, 255}}) {
    SCOPED_TRACE(c.wall);
    auto* wall = dynamic_cast<Ifc_Product*>(ifc_get_or_create(step_store_get(c.wall)));
    ASSERT_TRUE(wall && wall->representation());
    const Ifc_Representation* rep = wall->representation()->representations()[0];
    ASSERT_TRUE(rep && rep->items().count() == 1);
    const auto* mapped = dynamic_cast<const Ifc_Mapped_Item*>(rep->items()[0]);
    ASSERT_NE(mapped, nullptr);
    // Read from the mapped item itself, not from the solid behind it.
    EXPECT_TRUE(mapped->has_colour);
    EXPECT_EQ(mapped->style_colour.r, c.r);
    EXPECT_EQ(mapped->style_colour.g, c.g);
    EXPECT_EQ(mapped->style_colour.b, c.b);
  }
  // Released after the last check, because the wall and item pointers above lead into the loaded
  // model.
  release_model_load(load);
  std::remove(path.c_str());
}
