// The geometric side of products: revision keys, the geometry comparison, record colours, the
// display records made through a recording compiler, quantities of open meshes, empty boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/thread_check.h"
#include "geometry/geometry_run.h"
#include "mesh/solid.h"
#include "geometry/product_figures.h"
#include "ifc/ifc_schema_ids.h"
#include "geometry_test_support.h"
#include "geometry_text_fixture.h"
#include "ifc/display_list_compiler.h"
#include "ifc/geometry_quantities.h"
#include "model_run_fixture.h"

namespace {

using run_test::Box;
using run_test::Ifc_Writer;
using run_test::Run_Model;

void add_box(OpenGL::Solid& s, const Vector3d& lo, const Vector3d& hi) {
  const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  s.add_quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
  s.add_quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0});
  s.add_quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
  s.add_quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0});
  s.add_quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
  s.add_quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});
}

// Appends a flat mesh of `triangles` triangles in the colour given.
void add_flat_mesh(Ifc_Product& p, uint8_t has_colour, const Rgba& colour, int triangles) {
  auto* mesh = new OpenGL::Solid;
  for (int i = 0; i < triangles; ++i)
    mesh->add_triangle(Vector3d(i, 0, 0), Vector3d(i + 1, 0, 0), Vector3d(i, 1, 0));
  mesh->has_colour = has_colour;
  mesh->face_colour = colour;
  p.add_mesh(geometry_test::item_edit(), mesh);
}

// A product without tree node whose one own mesh is the box.
void give_box(Ifc_Product& p, const Vector3d& lo, const Vector3d& hi) {
  auto* mesh = new OpenGL::Solid;
  add_box(*mesh, lo, hi);
  p.add_mesh(geometry_test::item_edit(), mesh);
}

class ProductGeometry : public ::testing::Test {
 protected:
  void SetUp() override { set_model_offset(Vector3d{}); }
};

TEST_F(ProductGeometry, KeyAppendsTheRevisionIndexFromOneOn) {
  Ifc_Product p;
  p.set_global_id(u"2XPyKWY018sA1ygZKgQPtU");
  EXPECT_EQ(p.key(), hash64_wcs(u"2XPyKWY018sA1ygZKgQPtU"));
  EXPECT_EQ(p.get_key(), p.key());
  p.set_revision_index(2);
  EXPECT_EQ(p.key(), hash64_wcs(u"2XPyKWY018sA1ygZKgQPtU2"));
  p.set_revision_index(12);
  EXPECT_EQ(p.key(), hash64_wcs(u"2XPyKWY018sA1ygZKgQPtU12"));
}

TEST_F(ProductGeometry, GeometryDiffersByBoxAreaAndExtents) {
  struct Case {
    const char* what;
    bool old_has_box;
    bool new_has_box;
    Vector3d move;  // of the new box
    double grow_x;  // added to the new box's x size
    bool differs;
  };
  const Case cases[] = {
      {"same", true, true, {0, 0, 0}, 0, false},
      {"moved 0.005 in every coordinate", true, true, {0.005, 0.005, 0.005}, 0, false},
      {"moved 0.01", true, true, {0.01, 0, 0}, 0, true},
      {"both empty", false, false, {0, 0, 0}, 0, false},
      {"old empty", false, true, {0, 0, 0}, 0, true},
      {"new empty", true, false, {0, 0, 0}, 0, true},
      // The corners move by 0.004 only; the area grows by 0.032.
      {"area changed", true, true, {-0.004, 0, 0}, 0.008, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ifc_Product older, newer;
    if (c.old_has_box) give_box(older, {0, 0, 0}, {1, 1, 1});
    if (c.new_has_box) give_box(newer, c.move, Vector3d{1 + c.grow_x, 1, 1} + c.move);
    EXPECT_EQ(product_geometry_differs(newer, older), c.differs);
  }
}

TEST_F(ProductGeometry, RecordColoursComeFromTheBaseColour) {
  const Rgba black{0, 0, 0, 255};
  IfcGeometricObject faces = IfcGeometricObject::mesh_record(nullptr, black, true, 0, 0);
  faces.apply_base_colour();
  EXPECT_EQ(faces.face_colour, (Rgba{26, 26, 26, 255}));
  EXPECT_EQ(faces.edge_colour, black);

  IfcGeometricObject red_faces =
      IfcGeometricObject::mesh_record(nullptr, Rgba{200, 10, 11, 128}, true, 0, 0);
  red_faces.apply_base_colour();
  EXPECT_EQ(red_faces.face_colour, (Rgba{200, 10, 11, 128}));
  EXPECT_EQ(red_faces.edge_colour, (Rgba{100, 5, 5, 128}));

  IfcGeometricObject lines = IfcGeometricObject::lines_record(black, true, 0);
  lines.apply_base_colour();
  EXPECT_EQ(lines.edge_colour, black);
  EXPECT_EQ(lines.face_colour, Rgba{});

  IfcGeometricObject unstyled = IfcGeometricObject::mesh_record(nullptr, black, false, 0, 0);
  unstyled.apply_base_colour();
  EXPECT_EQ(unstyled.face_colour, Rgba{});

  // An instance without a colour of its own shows its shared record's colour.
  IfcMappedObject instance;
  instance.shared = &red_faces;
  instance.apply_base_colour();
  EXPECT_EQ(instance.face_colour, red_faces.face_colour);
  EXPECT_EQ(instance.edge_colour, red_faces.edge_colour);
  // One with its own colour uses it, the shared record's kind deciding faces.
  IfcMappedObject own;
  own.shared = &red_faces;
  own.has_own_colour = 1;
  own.base_colour = black;
  own.apply_base_colour();
  EXPECT_EQ(own.face_colour, (Rgba{26, 26, 26, 255}));
}

TEST_F(ProductGeometry, OpenMeshGivesNoVolumeAndEmptyProductNoBox) {
  Ifc_Product open;
  auto* mesh = new OpenGL::Solid;
  mesh->add_quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  open.add_mesh(geometry_test::item_edit(), mesh);
  Geometry_Quantities q;
  q.want_area = q.want_volume = 1;
  open.quantities(q);
  EXPECT_EQ(q.not_closed, 1);
  EXPECT_EQ(q.product_volume, 0);
  EXPECT_NEAR(q.product_area, 1.0, 1e-12);

  Ifc_Product empty;
  Vector3d lo{7, 7, 7}, hi{7, 7, 7};
  EXPECT_FALSE(empty.get_local_box(lo, hi));
  empty.display_shift = Vector3d{1, 2, 3};
  empty.apply_shift();
  EXPECT_FALSE(empty.get_world_box(lo, hi));
  expect_near(empty.centre(), {0, 0, 0}, 0);
  EXPECT_FALSE(empty.has_geometry());

  Ifc_Product shifted;
  give_box(shifted, {0, 0, 0}, {2, 2, 2});
  shifted.display_shift = Vector3d{10, 0, 0};
  shifted.apply_shift();
  EXPECT_DOUBLE_EQ(shifted.instance_matrix[12], 10);
  ASSERT_TRUE(shifted.get_world_box(lo, hi));
  expect_near(lo, {10, 0, 0}, 0);
  expect_near(shifted.centre(), {11, 1, 1}, 0);
}

// Hands out list ids in order and records what each was made from.
class Recording_Compiler : public Display_List_Compiler {
 public:
  uint32_t compile_run_faces(Mesh_Run run) override {
    calls.push_back("faces " + faces_of(run));
    return ++last;
  }
  uint32_t compile_run_edges(Mesh_Run run) override {
    calls.push_back("edges " + faces_of(run));
    return ++last;
  }
  // The face counts of the run's meshes, joined by "+".
  static std::string faces_of(Mesh_Run run) {
    std::string text;
    for (const OpenGL::Solid* mesh : run)
      text += (text.empty() ? "" : "+") + std::to_string(mesh->face_count);
    return text;
  }
  uint32_t compile_placed_lines(std::span<const Placed_Lines> items) override {
    calls.push_back("lines " + std::to_string(items.size()));
    return ++last;
  }
  uint32_t last = 0;
  std::vector<std::string> calls;
};

TEST_F(ProductGeometry, DisplayRecordsOwnMeshesThenLinesThenInstances) {
  Ifc_Writer w;
  // A body of one extruded box and a mapped box, and a footprint of two polylines.
  const int solid_profile_at = w.add("IFCCARTESIANPOINT((0.5,0.5))");
  const int profile_position =
      w.add("IFCAXIS2PLACEMENT2D(#" + std::to_string(solid_profile_at) + ",$)");
  const int profile =
      w.add("IFCRECTANGLEPROFILEDEF(.AREA.,$,#" + std::to_string(profile_position) + ",1.,1.)");
  const int solid = w.add("IFCEXTRUDEDAREASOLID(#" + std::to_string(profile) + ",#6,#8,1.)");
  const int shared_solid = w.add("IFCEXTRUDEDAREASOLID(#" + std::to_string(profile) + ",#6,#8,2.)");
  const int shared = w.add("IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#" +
                           std::to_string(shared_solid) + "))");
  const int map = w.add("IFCREPRESENTATIONMAP(#6,#" + std::to_string(shared) + ")");
  const int origin = w.add("IFCCARTESIANPOINT((5.,0.,0.))");
  const int op =
      w.add("IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#" + std::to_string(origin) + ",1.,$)");
  const int mapped =
      w.add("IFCMAPPEDITEM(#" + std::to_string(map) + ",#" + std::to_string(op) + ")");
  const int body = w.add("IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#" +
                         std::to_string(solid) + ",#" + std::to_string(mapped) + "))");
  const int p1 = w.add("IFCCARTESIANPOINT((0.,0.))");
  const int p2 = w.add("IFCCARTESIANPOINT((1.,0.))");
  const int p3 = w.add("IFCCARTESIANPOINT((1.,1.))");
  const int line = w.add("IFCPOLYLINE((#" + std::to_string(p1) + ",#" + std::to_string(p2) + "))");
  const int line2 = w.add("IFCPOLYLINE((#" + std::to_string(p2) + ",#" + std::to_string(p3) + "))");
  const int footprint = w.add("IFCSHAPEREPRESENTATION(#2,'FootPrint','Curve2D',(#" +
                              std::to_string(line) + ",#" + std::to_string(line2) + "))");
  const int shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(body) + ",#" +
                          std::to_string(footprint) + "))");
  w.contain(w.add("IFCBUILDINGELEMENTPROXY('0Run00000000000000Prx1',$,'Proxy',$,$,#7,#" +
                  std::to_string(shape) + ",$,$)"));
  Run_Model m(w, Model_Load_Until::geometry, false);
  ASSERT_TRUE(m.load().geometry_ok) << m.load().error;
  Ifc_Product* p = m.product("Proxy");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->meshes().size(), 1u);  // the extruded box; the mapped box stays shared

  Recording_Compiler compiler;
  p->build_display_lists(compiler);
  EXPECT_EQ(p->lists_stale, 0);
  // Own mesh first; then the representations in order: the body's mapped box, the footprint,
  // whose two line items share one list.
  EXPECT_EQ(compiler.calls,
            (std::vector<std::string>{"faces 12", "edges 12", "faces 12", "edges 12", "lines 2"}));
  ASSERT_EQ(p->geometric_records().size(), 3u);
  EXPECT_EQ(p->geometric_records()[0].mesh(), p->meshes()[0]);
  EXPECT_EQ(p->geometric_records()[0].triangle_count, 12u);
  EXPECT_TRUE(p->geometric_records()[0].is_mesh());
  EXPECT_EQ(p->geometric_records()[0].run_length(), 1u);
  // A record per line item, counted as one triangle each; the first holds the list of both.
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(p->geometric_records()[i].mesh(), nullptr);
    EXPECT_EQ(p->geometric_records()[i].face_list(), 0u);
    EXPECT_EQ(p->geometric_records()[i].triangle_count, 1u);
    EXPECT_TRUE(p->geometric_records()[i].is_lines());
  }
  EXPECT_EQ(p->geometric_records()[1].edge_list(), 5u);
  EXPECT_EQ(p->geometric_records()[1].run_length(), 2u);
  EXPECT_EQ(p->geometric_records()[2].edge_list(), 0u);
  EXPECT_EQ(p->geometric_records()[2].run_length(), 0u);
  ASSERT_EQ(p->mapped_records().size(), 1u);
  EXPECT_EQ(p->mapped_records()[0].shared->face_list(), 3u);
  EXPECT_TRUE(p->mapped_records()[0].shared->is_mesh());
  EXPECT_DOUBLE_EQ(p->mapped_records()[0].matrix[12], 5.0);

  // A rebuild replaces the records; the shared lists are made once.
  p->build_display_lists(compiler);
  EXPECT_EQ(compiler.calls.size(), 8u);
  EXPECT_EQ(p->geometric_records().size(), 3u);
  EXPECT_EQ(p->mapped_records().size(), 1u);

  // Once the mapped items are replaced, no instance records are made.
  p->mapped_items_replaced = 1;
  p->build_display_lists(compiler);
  EXPECT_TRUE(p->mapped_records().empty());
  EXPECT_EQ(p->geometric_records().size(), 3u);
}

// Own meshes of one colour in a row share their lists; each mesh keeps its record.
TEST_F(ProductGeometry, OwnMeshesOfOneColourInARowShareTheirLists) {
  const Rgba red{200, 0, 0, 255};
  const Rgba blue{0, 0, 200, 255};
  struct Mesh_Case {
    uint8_t has_colour;
    Rgba colour;
    int triangles;
  };
  // Runs: the first two; blue; red again; red without a colour of its own.
  const Mesh_Case cases[] = {{1, red, 1}, {1, red, 2}, {1, blue, 1}, {1, red, 1}, {0, red, 1}};
  Ifc_Product product;
  for (const Mesh_Case& c : cases) add_flat_mesh(product, c.has_colour, c.colour, c.triangles);
  Recording_Compiler compiler;
  product.build_display_lists(compiler);
  EXPECT_EQ(compiler.calls,
            (std::vector<std::string>{"faces 1+2", "edges 1+2", "faces 1", "edges 1", "faces 1",
                                      "edges 1", "faces 1", "edges 1"}));
  const auto& records = product.geometric_records();
  ASSERT_EQ(records.size(), std::size(cases));
  const uint32_t face_lists[] = {1, 0, 3, 5, 7};
  const uint32_t run_lengths[] = {2, 0, 1, 1, 1};
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(records[i].is_mesh());
    EXPECT_EQ(records[i].run_length(), run_lengths[i]);
    EXPECT_EQ(records[i].mesh(), product.meshes()[uint32_t(i)]);
    EXPECT_EQ(records[i].triangle_count, uint32_t(cases[i].triangles));
    EXPECT_EQ(records[i].base_colour, cases[i].colour);
    EXPECT_EQ(records[i].has_own_colour, cases[i].has_colour);
    EXPECT_EQ(records[i].face_list(), face_lists[i]);
    EXPECT_EQ(records[i].edge_list(), face_lists[i] == 0 ? 0u : face_lists[i] + 1);
  }
}

// Only the first record of a run holds its lists; the others are mesh records all the same and
// take the run's colours as faces and edges, not as lines.
TEST_F(ProductGeometry, EveryRecordOfAColouredRunTakesTheMeshColours) {
  const Rgba glass{40, 120, 200, 100};
  Ifc_Product product;
  for (int triangles : {1, 2, 1}) add_flat_mesh(product, 1, glass, triangles);
  Recording_Compiler compiler;
  product.build_display_lists(compiler);
  EXPECT_EQ(compiler.calls, (std::vector<std::string>{"faces 1+2+1", "edges 1+2+1"}));
  auto& records = product.geometric_records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].run_length(), 3u);
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    records[i].apply_base_colour();
    EXPECT_EQ(records[i].face_colour, glass);
    EXPECT_EQ(records[i].edge_colour, (Rgba{20, 60, 100, 100}));
  }
}

// The split of a site with its own geometry leaves the GlobalId on the site node and the
// geometry on its terrain child; figures compared with other engines go by the site's GlobalId.
// Records are made by kind: the first record of a run holds the run's lists and is built once
// its kind's list is there; a later record takes the first's kind and holds none.
TEST_F(ProductGeometry, RecordsAreMadeByKindAndBuiltByKindAndLists) {
  OpenGL::Solid mesh;
  mesh.add_triangle(Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 1, 0));
  const Rgba red{200, 0, 0, 255};
  const IfcGeometricObject first_mesh = IfcGeometricObject::mesh_record(&mesh, red, true, 3, 4, 2);
  const IfcGeometricObject first_lines = IfcGeometricObject::lines_record(red, false, 5, 3);
  IfcGeometricObject deleted = first_mesh;
  deleted.delete_lists();  // no renderer hook here: the ids are only cleared
  struct Case {
    const char* what;
    IfcGeometricObject record;
    Record_Kind kind;
    uint32_t run;
    bool built;
    uint32_t triangles;
  } cases[] = {
      {"first of a mesh run", first_mesh, Record_Kind::mesh, 2, true, 1},
      {"later of a mesh run", IfcGeometricObject::later_record(first_mesh, &mesh, red, true),
       Record_Kind::mesh, 0, false, 1},
      {"mesh whose lists were not made", IfcGeometricObject::mesh_record(&mesh, red, true, 0, 0),
       Record_Kind::mesh, 1, false, 1},
      {"mesh whose lists were deleted", deleted, Record_Kind::mesh, 2, false, 1},
      {"first of a lines run", first_lines, Record_Kind::lines, 3, true, 1},
      {"later of a lines run", IfcGeometricObject::later_record(first_lines, nullptr, red, false),
       Record_Kind::lines, 0, false, 1},
      // Lines draw no faces: an edge list is what makes them built.
      {"lines without their list", IfcGeometricObject::lines_record(red, false, 0),
       Record_Kind::lines, 1, false, 1},
      {"nothing built", IfcGeometricObject{}, Record_Kind::none, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.record.kind(), c.kind);
    EXPECT_EQ(c.record.run_length(), c.run);
    EXPECT_EQ(c.record.holds_run(), c.run != 0);
    EXPECT_EQ(c.record.built(), c.built);
    EXPECT_EQ(c.record.triangle_count, c.triangles);
    if (!c.record.holds_run()) {
      EXPECT_EQ(c.record.face_list(), 0u);
      EXPECT_EQ(c.record.edge_list(), 0u);
    }
  }
}

// A record whose kind, run and lists disagree stops the program where it is made.
TEST(DisplayRecordDeathTest, KindRunAndListsThatDisagreeStop) {
  if (!thread_checks_on) GTEST_SKIP() << "built without the thread checks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  OpenGL::Solid mesh;
  const IfcGeometricObject first = IfcGeometricObject::mesh_record(&mesh, Rgba{}, false, 1, 2, 2);
  EXPECT_DEATH(IfcGeometricObject::later_record(IfcGeometricObject{}, &mesh, Rgba{}, false),
               "disagree");
  EXPECT_DEATH(IfcGeometricObject::later_record(first, nullptr, Rgba{}, false), "disagree");
  EXPECT_DEATH(IfcGeometricObject::mesh_record(&mesh, Rgba{}, false, 1, 2, 0), "disagree");
  EXPECT_DEATH(IfcGeometricObject::lines_record(Rgba{}, false, 0, 0), "disagree");
}

TEST_F(ProductGeometry, TerrainFiguresGoByTheSiteGlobalId) {
  Ifc_Writer w;
  w.site_body({0, 0, -1, 10, 8, 1});
  w.element("IFCWALL", "Wall", {0, 0, 0, 4, 0.2, 3});
  Run_Model m(w);
  ASSERT_TRUE(m.load().geometry_ok);
  const Ifc_Tree_Node* terrain = nullptr;
  const Ifc_Tree_Node* wall = nullptr;
  for (Smp_Node* n = m.tree().first_root(); n; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->type_id() == ifc_type::Ost_Podloze) terrain = node;
    if (node->get_product() == m.product("Wall")) wall = node;
  }
  ASSERT_NE(terrain, nullptr);
  ASSERT_NE(terrain->parent_node(), nullptr);
  const char16_t* site_guid = terrain->parent_node()->get_product()->global_id();
  ASSERT_NE(site_guid, nullptr);
  EXPECT_EQ(product_figures_guid(*terrain), site_guid);
  Product_Figures f;
  ASSERT_TRUE(product_figures(*terrain->get_product(), f));
  EXPECT_NEAR(f.volume, 80.0, 1e-6);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(product_figures_guid(*wall), wall->get_product()->global_id());
}

}  // namespace
