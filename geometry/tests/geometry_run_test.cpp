// The whole-model geometry run on small written models: openings cut from their hosts (single,
// overlapping, far apart, nested hosts), mirrored mapped items, recentring, Stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <sstream>
#include <string>

#include "ifc/geometry_run_context.h"
#include "foundation/ifc_config.h"
#include "geometry/geometry_run.h"
#include "mesh/mesh_kernel.h"
#include "mesh/solid.h"
#include "geometry/product_figures.h"
#include "geometry_test_support.h"
#include "geometry_text_fixture.h"
#include "ifc/geometry_issues.h"
#include "ifc/ifc_solid_iterator.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_progress.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema_ids.h"
#include "model_run_fixture.h"
#include "advanced_brep_fixture.h"

namespace {

using run_test::Box;
using run_test::Ifc_Writer;
using run_test::Run_Model;

const Box wall{0, 0, 0, 4, 0.2, 3};

double product_volume(Ifc_Product& p) {
  Geometry_Quantities q;
  q.want_volume = 1;
  p.quantities(q);
  EXPECT_EQ(q.not_closed, 0);
  return q.product_volume;
}

// Copy k of element Q aggregating part P, both with an opening of their own, 10 m along x.
void add_nested_hosts(Ifc_Writer& w, int k) {
  const double x = 10.0 * k;
  const int q = w.element("IFCROOF", "Q" + std::to_string(k), {x, 0, 0, 4, 0.2, 3});
  const int p = w.element("IFCSLAB", "P" + std::to_string(k), {x, 1, 0, 4, 0.2, 3}, false);
  w.aggregate(q, {p});
  w.voids(p, w.opening("P opening", {x + 1.5, 0.9, 0.5, 1, 0.4, 2}));
  w.voids(q, w.opening("Q opening", {x + 0.5, -0.1, 0.5, 1, 0.4, 1}));
}

// Closed as the kernel measures it: the volume sums over the three axes agree (cut faces meet
// their neighbours at T-junctions, so edges are not matched one to one).
bool all_closed(const Ifc_Product& p) {
  for (const OpenGL::Solid* mesh : p.meshes()) {
    bool not_closed = false;
    mesh->volume(not_closed);
    if (not_closed || mesh->face_count == 0) return false;
  }
  return p.meshes().size() != 0;
}

class GeometryRun : public ::testing::Test {
 protected:
  void SetUp() override { set_model_offset(Vector3d{}); }
  void TearDown() override { set_model_offset(Vector3d{}); }
};

TEST_F(GeometryRun, OpeningsAreSubtractedFromTheirHost) {
  struct Case {
    const char* what;
    std::vector<Box> openings;
    double volume;
  };
  const Case cases[] = {
      {"one through opening 1 x 2", {{1.5, -0.1, 0.5, 1, 0.4, 2}}, 2.0},
      // Union of 1 x 2 and 1 x 1.8 overlapping in 0.5 x 1.5: 3.05 m2 of wall face.
      {"two overlapping openings",
       {{1, -0.1, 0.5, 1, 0.4, 2}, {1.5, -0.1, 1, 1, 0.4, 1.8}},
       2.4 - 3.05 * 0.2},
      {"two openings far apart",
       {{0.5, -0.1, 0.5, 0.5, 0.4, 2}, {3, -0.1, 0.5, 0.5, 0.4, 2}},
       2.4 - 2 * 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ifc_Writer w;
    const int host = w.element("IFCWALL", "Wall", wall);
    for (size_t i = 0; i < c.openings.size(); ++i)
      w.voids(host, w.opening("Opening " + std::to_string(i), c.openings[i]));
    Run_Model m(w);
    ASSERT_TRUE(m.load().geometry_ok) << m.load().error;
    Ifc_Product* p = m.product("Wall");
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(product_volume(*p), c.volume, 1e-6);
    EXPECT_TRUE(all_closed(*p));
    EXPECT_EQ(p->geometry_issues, 0);
  }
}

// Element Q aggregates part P; both have an opening of their own. Q is the job's host and P is
// cut within Q's job only (run under ThreadSanitizer: two jobs on P would race). The result
// does not depend on the number of workers; counts outside 1..geometry_max_workers are clamped.
TEST_F(GeometryRun, NestedHostsWithOpeningsAreCutOnceEach) {
  Ifc_Writer w;
  constexpr int copies = 24;
  for (int k = 0; k < copies; ++k) {
    add_nested_hosts(w, k);
  }
  const struct {
    int asked, used;
  } worker_counts[] = {{default_geometry_workers(), default_geometry_workers()},
                       {1, 1},
                       {9, 9},
                       {0, 1},
                       {1000, geometry_max_workers}};
  for (const auto& workers : worker_counts) {
    SCOPED_TRACE("workers " + std::to_string(workers.asked));
    Run_Model m(w, Model_Load_Until::geometry, true, workers.asked);
    ASSERT_TRUE(m.load().geometry_ok) << m.load().error;
    EXPECT_EQ(m.load().geometry.workers, workers.used);
    for (int k = 0; k < copies; ++k) {
      Ifc_Product* q = m.product("Q" + std::to_string(k));
      Ifc_Product* p = m.product("P" + std::to_string(k));
      ASSERT_TRUE(q && p);
      // The part is a child of the element in the tree, beside the element's opening.
      ASSERT_NE(p->tree_node(), nullptr);
      EXPECT_EQ(p->tree_node()->parent_node(), q->tree_node());
      EXPECT_NEAR(product_volume(*q), 2.4 - 0.2, 1e-6);
      EXPECT_NEAR(product_volume(*p), 2.4 - 0.4, 1e-6);
      EXPECT_TRUE(all_closed(*p));
      // Every worker has an edge buffer of its own: each cut mesh got its feature edges.
      for (const OpenGL::Solid* mesh : p->meshes()) EXPECT_FALSE(mesh->edge_points.empty());
    }
  }
}

TEST_F(GeometryRun, MirroredMappedItemKeepsItsFacesOutward) {
  Ifc_Writer w;
  // Axis2 (0, -1, 0) mirrors y; the mapped box lands at y -1 .. 0.
  w.mapped_proxy("Mirrored", {0, 0, 0, 2, 1, 1}, "1.,0.,0.", "0.,-1.,0.", "0.,0.,1.");
  const int cut =
      w.mapped_proxy("Mirrored and cut", {10, 0, 0, 2, 1, 1}, "1.,0.,0.", "0.,-1.,0.", "0.,0.,1.");
  w.voids(cut, w.opening("Hole", {10.5, -1.5, -0.5, 0.5, 2, 2}));
  Run_Model m(w, Model_Load_Until::geometry, false);
  ASSERT_TRUE(m.load().geometry_ok) << m.load().error;

  Ifc_Product* mirrored = m.product("Mirrored");
  ASSERT_NE(mirrored, nullptr);
  EXPECT_EQ(mirrored->meshes().size(), 0u);  // drawn as an instance of the shared mesh
  EXPECT_NEAR(product_volume(*mirrored), 2.0, 1e-6);
  Vector3d lo, hi;
  ASSERT_TRUE(mirrored->get_local_box(lo, hi));
  expect_near(lo, {0, -1, 0}, 1e-9);
  expect_near(hi, {2, 0, 1}, 1e-9);
  Ifc_Solid_Iterator meshes;
  meshes.start(*mirrored);
  ASSERT_NE(meshes.first(), nullptr);
  EXPECT_GT(geometry_test::signed_volume(*meshes.current()), 0);

  // Cutting turned the mapped copy into an own mesh.
  Ifc_Product* cut_product = m.product("Mirrored and cut");
  ASSERT_NE(cut_product, nullptr);
  EXPECT_EQ(cut_product->mapped_items_replaced, 1);
  ASSERT_EQ(cut_product->meshes().size(), 1u);
  EXPECT_GT(geometry_test::signed_volume(*cut_product->meshes()[0]), 0);
  EXPECT_NEAR(product_volume(*cut_product), 2.0 - 0.5, 1e-6);
}

// A faceted B-rep of the box: eight points, six four-sided faces, outward.
int brep_box(Ifc_Writer& w, const Box& b) {
  int corner[8];
  for (int i = 0; i < 8; ++i) {
    char point[128];
    std::snprintf(point, sizeof point, "IFCCARTESIANPOINT((%.6f,%.6f,%.6f))",
                  b.x + (i & 1 ? b.dx : 0), b.y + (i & 2 ? b.dy : 0), b.z + (i & 4 ? b.dz : 0));
    corner[i] = w.add(point);
  }
  const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::string faces;
  for (const auto& side : sides) {
    std::string loop;
    for (int k : side) loop += (loop.empty() ? "#" : ",#") + std::to_string(corner[k]);
    const int polygon = w.add("IFCPOLYLOOP((" + loop + "))");
    const int bound = w.add("IFCFACEOUTERBOUND(#" + std::to_string(polygon) + ",.T.)");
    const int face = w.add("IFCFACE((#" + std::to_string(bound) + "))");
    faces += (faces.empty() ? "#" : ",#") + std::to_string(face);
  }
  const int shell = w.add("IFCCLOSEDSHELL((" + faces + "))");
  return w.add("IFCFACETEDBREP(#" + std::to_string(shell) + ")");
}

// A product definition shape of one representation holding the items.
int shape_of(Ifc_Writer& w, const std::vector<int>& items) {
  std::string list;
  for (int item : items) list += (list.empty() ? "#" : ",#") + std::to_string(item);
  const int rep = w.add("IFCSHAPEREPRESENTATION(#2,'Body','Brep',(" + list + "))");
  return w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(rep) + "))");
}

// Every mesh of every product (own meshes, else mapped copies), face by face and then its
// feature-edge points, in tree order.
std::string model_faces(Run_Model& m) {
  std::string out;
  char line[256];
  for (Smp_Node* n = m.tree().first_root(); n; n = n->next_in_tree()) {
    Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product();
    if (!p) continue;
    out += utf16_to_utf8(p->name() ? p->name() : u"") + "\n";
    Ifc_Solid_Iterator meshes;
    meshes.copy_edges = 1;
    meshes.start(*p);
    for (const OpenGL::Solid* mesh = meshes.first(); mesh; mesh = meshes.next()) {
      for (const OpenGL::Face* f = mesh->faces; f; f = f->next) {
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g / %.9g %.9g %.9g / %.9g %.9g %.9g\n",
                      f->v0.x, f->v0.y, f->v0.z, f->v1.x, f->v1.y, f->v1.z, f->v2.x, f->v2.y,
                      f->v2.z);
        out += line;
      }
      out += "edges\n";
      for (const Vector3d& e : mesh->edge_points) {
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", e.x, e.y, e.z);
        out += line;
      }
    }
  }
  return out;
}

std::string ref(int id) { return "#" + std::to_string(id); }

int placement_2d(Ifc_Writer& w, const std::string& xy) {
  return w.add("IFCAXIS2PLACEMENT2D(" + ref(w.add("IFCCARTESIANPOINT((" + xy + "))")) + ",$)");
}

int placement_3d(Ifc_Writer& w, const std::string& xyz) {
  return w.add("IFCAXIS2PLACEMENT3D(" + ref(w.add("IFCCARTESIANPOINT((" + xyz + "))")) + ",$,$)");
}

int extrusion(Ifc_Writer& w, int profile, double depth) {
  return w.add("IFCEXTRUDEDAREASOLID(" + ref(profile) + ",#6,#8," + std::to_string(depth) + ")");
}

int triangles(Ifc_Product& p) {
  int n = 0;
  Ifc_Solid_Iterator meshes;
  meshes.start(p);
  for (const OpenGL::Solid* mesh = meshes.first(); mesh; mesh = meshes.next())
    n += int(mesh->face_count);
  return n;
}

// The kinds that read what other items share: profiles and curves (a rounded rectangle, a
// circle, an arch of a trimmed circle in a composite curve), a revolution, tubes on one
// directrix, boolean results sharing operands (a nested difference also drawn alone, a bounded
// half-space cutting several results, two clippings of one first operand). Products of kinds
// with settings of their own (columns, beams, pipes) share profiles and curves with others.
void add_shared_part_kinds(Ifc_Writer& w) {
  const int rounded = w.add("IFCROUNDEDRECTANGLEPROFILEDEF(.AREA.,$," +
                            ref(placement_2d(w, "0.,50.")) + ",2.,1.,0.3)");
  w.element_with_shape("IFCCOLUMN", "Rounded column", shape_of(w, {extrusion(w, rounded, 3)}));
  w.element_with_shape("IFCSLAB", "Rounded slab", shape_of(w, {extrusion(w, rounded, 0.5)}));

  const int circle =
      w.add("IFCCIRCLEPROFILEDEF(.AREA.,$," + ref(placement_2d(w, "10.,50.")) + ",0.5)");
  w.element_with_shape("IFCCOLUMN", "Round column", shape_of(w, {extrusion(w, circle, 3)}));
  w.element_with_shape("IFCSLAB", "Round slab", shape_of(w, {extrusion(w, circle, 0.5)}));

  const int arc = w.add("IFCTRIMMEDCURVE(" +
                        ref(w.add("IFCCIRCLE(" + ref(placement_2d(w, "20.,50.")) + ",1.)")) +
                        ",(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(180.)),.T.,.PARAMETER.)");
  const int chord = w.add("IFCPOLYLINE((" + ref(w.add("IFCCARTESIANPOINT((19.,50.))")) + "," +
                          ref(w.add("IFCCARTESIANPOINT((21.,50.))")) + "))");
  const int arc_segment = w.add("IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.," + ref(arc) + ")");
  const int chord_segment = w.add("IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.," + ref(chord) + ")");
  const int outline =
      w.add("IFCCOMPOSITECURVE((" + ref(arc_segment) + "," + ref(chord_segment) + "),.F.)");
  const int arch = w.add("IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$," + ref(outline) + ")");
  w.element_with_shape("IFCBEAM", "Arch beam", shape_of(w, {extrusion(w, arch, 1)}));
  w.element_with_shape("IFCWALL", "Arch wall", shape_of(w, {extrusion(w, arch, 2)}));

  const int ring =
      w.add("IFCRECTANGLEPROFILEDEF(.AREA.,$," + ref(placement_2d(w, "3.,0.5")) + ",1.,1.)");
  const int axis = w.add("IFCAXIS1PLACEMENT(#5," + ref(w.add("IFCDIRECTION((0.,1.,0.))")) + ")");
  w.element_with_shape(
      "IFCBUILDINGELEMENTPROXY", "Revolved",
      shape_of(w, {w.add("IFCREVOLVEDAREASOLID(" + ref(ring) + "," +
                         ref(placement_3d(w, "30.,50.,0.")) + "," + ref(axis) + ",90.)")}));

  const int path = w.add("IFCPOLYLINE((" + ref(w.add("IFCCARTESIANPOINT((40.,50.,0.))")) + "," +
                         ref(w.add("IFCCARTESIANPOINT((44.,50.,0.))")) + "," +
                         ref(w.add("IFCCARTESIANPOINT((44.,54.,1.))")) + "))");
  w.element_with_shape("IFCPIPESEGMENT", "Pipe",
                       shape_of(w, {w.add("IFCSWEPTDISKSOLID(" + ref(path) + ",0.1,$,$,$)")}));
  w.element_with_shape("IFCMEMBER", "Rail",
                       shape_of(w, {w.add("IFCSWEPTDISKSOLID(" + ref(path) + ",0.2,0.1,$,$)")}));

  // Booleans around a 4 x 4 x 3 block at (50, 50).
  const int block = brep_box(w, {50, 50, 0, 4, 4, 3});
  const int hole = w.box_solid({51.5, 51.5, -1, 1, 1, 5});
  const int nested = w.add("IFCBOOLEANRESULT(.DIFFERENCE.," + ref(block) + "," + ref(hole) + ")");
  w.element_with_shape("IFCWALL", "Nested alone", shape_of(w, {nested}));
  const int notch = w.add("IFCBOOLEANRESULT(.DIFFERENCE.," + ref(nested) + "," +
                          ref(w.box_solid({50.5, 50.5, -1, 0.5, 0.5, 5})) + ")");
  w.element_with_shape("IFCWALL", "Nested outer", shape_of(w, {notch}));
  // Keeps what lies below z = 2 within the square.
  const int plane = w.add("IFCPLANE(" + ref(placement_3d(w, "0.,0.,2.")) + ")");
  std::string corners;
  for (const char* xy : {"-1.,-1.", "100.,-1.", "100.,100.", "-1.,100.", "-1.,-1."})
    corners +=
        (corners.empty() ? "" : ",") + ref(w.add("IFCCARTESIANPOINT((" + std::string(xy) + "))"));
  const int square = w.add("IFCPOLYLINE((" + corners + "))");
  const int bounded = w.add("IFCPOLYGONALBOUNDEDHALFSPACE(" + ref(plane) + ",.T.," +
                            ref(placement_3d(w, "0.,0.,0.")) + "," + ref(square) + ")");
  const int half =
      w.add("IFCHALFSPACESOLID(" +
            ref(w.add("IFCPLANE(" + ref(placement_3d(w, "0.,0.,1.")) + ")")) + ",.F.)");
  const int shared_first = w.box_solid({60, 50, 0, 2, 2, 3});
  const struct {
    const char* name;
    int first, second;
  } clips[] = {{"Clip bounded 1", w.box_solid({56, 50, 0, 1, 1, 3}), bounded},
               {"Clip bounded 2", w.box_solid({58, 50, 0, 1, 2, 3}), bounded},
               {"Clip shared first 1", shared_first, half},
               {"Clip shared first 2", shared_first, bounded}};
  for (const auto& c : clips)
    w.element_with_shape("IFCSLAB", c.name,
                         shape_of(w, {w.add("IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.," +
                                            ref(c.first) + "," + ref(c.second) + ")")}));
  w.element_with_shape(
      "IFCSLAB", "Bounded cut",
      shape_of(w, {w.add("IFCBOOLEANRESULT(.DIFFERENCE.," + ref(w.box_solid({64, 50, 0, 1, 1, 3})) +
                         "," + ref(bounded) + ")")}));
}

// Every item kind builds on the workers (run under ThreadSanitizer): faceted B-reps and face
// sets of their own, one shared by mapped items in several products, one that is both a
// product's item and another's boolean operand, one shared by two products directly, and the
// kinds that share profiles, curves and operands. The meshes and their edges are the same, byte
// for byte, with 1, 2 and 8 workers; shared profiles and curves are made with the settings of
// the first product that reaches them, as if the products were built one after the other.
TEST_F(GeometryRun, EveryItemKindGivesTheSameMeshesOnAnyNumberOfWorkers) {
  Ifc_Writer w;
  for (int k = 0; k < 40; ++k)
    w.element_with_shape("IFCSLAB", "Own " + std::to_string(k),
                         shape_of(w, {brep_box(w, {2.0 * k, 0, 0, 1, 1, 0.5})}));
  const int shared_rep = w.add("IFCSHAPEREPRESENTATION(#2,'Body','Brep',(#" +
                               std::to_string(brep_box(w, {0, 0, 0, 0.5, 0.5, 2})) + "))");
  const int map = w.add("IFCREPRESENTATIONMAP(#6,#" + std::to_string(shared_rep) + ")");
  for (int k = 0; k < 8; ++k) {
    const int origin = w.add("IFCCARTESIANPOINT((" + std::to_string(3 * k) + ".,10.,0.))");
    const int op =
        w.add("IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#" + std::to_string(origin) + ",1.,$)");
    const int item =
        w.add("IFCMAPPEDITEM(#" + std::to_string(map) + ",#" + std::to_string(op) + ")");
    w.element_with_shape("IFCCOLUMN", "Mapped " + std::to_string(k), shape_of(w, {item}));
  }
  const int operand = brep_box(w, {0, 20, 0, 4, 1, 3});
  w.element_with_shape("IFCWALL", "Operand as item", shape_of(w, {operand}));
  // The boolean's second operand: an extruded 1 x 3 x 1 box through the middle of the B-rep.
  const int centre = w.add("IFCCARTESIANPOINT((1.5,20.5))");
  const int profile = w.add(
      "IFCRECTANGLEPROFILEDEF(.AREA.,$,#" +
      std::to_string(w.add("IFCAXIS2PLACEMENT2D(#" + std::to_string(centre) + ",$)")) + ",1.,3.)");
  const int base = w.add("IFCCARTESIANPOINT((0.,0.,1.))");
  const int at = w.add("IFCAXIS2PLACEMENT3D(#" + std::to_string(base) + ",$,$)");
  const int through = w.add("IFCEXTRUDEDAREASOLID(#" + std::to_string(profile) + ",#" +
                            std::to_string(at) + ",#8,1.)");
  const int cut = w.add("IFCBOOLEANRESULT(.DIFFERENCE.,#" + std::to_string(operand) + ",#" +
                        std::to_string(through) + ")");
  w.element_with_shape("IFCWALL", "Operand cut", shape_of(w, {cut}));
  const int both = shape_of(w, {brep_box(w, {0, 30, 0, 1, 1, 1})});
  w.element_with_shape("IFCBEAM", "Shared first", both);
  w.element_with_shape("IFCBEAM", "Shared second", both);
  const int points =
      w.add("IFCCARTESIANPOINTLIST3D(((0.,40.,0.),(1.,40.,0.),(0.,41.,0.),(0.,40.,1.)),$)");
  w.element_with_shape("IFCSLAB", "Face set",
                       shape_of(w, {w.add("IFCTRIANGULATEDFACESET(#" + std::to_string(points) +
                                          ",$,.T.,((1,3,2),(1,2,4),(1,4,3),(2,3,4)),$)")}));
  add_shared_part_kinds(w);

  // Columns round their fillets and circles differently from the default, beams cut arcs into
  // fewer segments.
  Ifc_Config config{u""};
  config.geometry_column.round_segments = 8;
  ASSERT_NE(config.geometry_column.circle_segments,
            config.geometry_default_element.circle_segments);
  ASSERT_NE(config.geometry_beam.trim_segments, config.geometry_default_element.trim_segments);
  set_program_config(&config);
  struct Config_Reset {
    ~Config_Reset() { set_program_config(nullptr); }
  } reset;

  Run_Model one(w, Model_Load_Until::geometry, false, 1);
  ASSERT_TRUE(one.load().geometry_ok) << one.load().error;
  const std::string expected = model_faces(one);
  EXPECT_EQ(one.load().geometry.failed_products, 0u);
  Ifc_Product* cut_product = one.product("Operand cut");
  ASSERT_NE(cut_product, nullptr);
  EXPECT_NEAR(product_volume(*cut_product), 12.0 - 1.0, 1e-6);
  for (const char* name : {"Own 0", "Mapped 7", "Operand as item", "Shared second", "Face set",
                           "Rounded slab", "Round column", "Arch wall", "Revolved", "Pipe", "Rail",
                           "Nested alone", "Nested outer", "Clip bounded 1", "Clip bounded 2",
                           "Clip shared first 1", "Clip shared first 2", "Bounded cut"}) {
    Ifc_Product* p = one.product(name);
    ASSERT_NE(p, nullptr);
    EXPECT_GT(product_volume(*p), 0) << name;
    EXPECT_EQ(p->geometry_issues, 0) << name;
  }
  EXPECT_NEAR(product_volume(*one.product("Nested alone")), 48.0 - 3.0, 1e-6);
  EXPECT_NEAR(product_volume(*one.product("Nested outer")), 48.0 - 3.0 - 0.75, 1e-6);
  EXPECT_NEAR(product_volume(*one.product("Clip bounded 1")), 1.0, 1e-6);
  EXPECT_NEAR(product_volume(*one.product("Clip shared first 1")), 4.0, 1e-6);
  EXPECT_NEAR(product_volume(*one.product("Clip shared first 2")), 4.0, 1e-6);
  // The profile and the arch are outlined once, with the settings of the first product that
  // reaches them (the column, the beam); a circle profile keeps no outline, so each solid takes
  // its own product's.
  EXPECT_EQ(triangles(*one.product("Rounded slab")), triangles(*one.product("Rounded column")));
  EXPECT_EQ(triangles(*one.product("Arch wall")), triangles(*one.product("Arch beam")));
  EXPECT_NE(triangles(*one.product("Round column")), triangles(*one.product("Round slab")));
  for (int workers : {2, 8}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    Run_Model many(w, Model_Load_Until::geometry, false, workers);
    ASSERT_TRUE(many.load().geometry_ok) << many.load().error;
    EXPECT_EQ(many.load().geometry.workers, workers);
    EXPECT_EQ(model_faces(many), expected);
  }
}

// Advanced B-reps divide their faces on the workers (run under ThreadSanitizer). Two B-reps
// share every face, edge, curve and surface of a quarter cylinder on a rational B-spline patch,
// two more those of a quarter torus, so shared edges are sampled at once; the meshes are the
// same, face by face, whatever the number of workers.
TEST_F(GeometryRun, AdvancedBrepsSharingTheirEdgesDivideOnTheWorkers) {
  Ifc_Writer w;
  advanced_brep::Writer a(200000);
  const int patch = advanced_brep::quarter_cylinder(a, {advanced_brep::Curved::rational_patch});
  const int torus = advanced_brep::quarter_torus(a);
  // A B-rep's closed shell is the record before it.
  const int patch_again = a.add("IFCADVANCEDBREP(#" + std::to_string(patch - 1) + ")");
  const int torus_again = a.add("IFCADVANCEDBREP(#" + std::to_string(torus - 1) + ")");
  std::istringstream lines(a.text());
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    w.add(line.substr(eq + 1, line.size() - eq - 2), std::stoi(line.substr(1, eq - 1)));
  }
  const int breps[4] = {patch, patch_again, torus, torus_again};
  for (int k = 0; k < 16; ++k)
    w.element_with_shape("IFCSLAB", "Curved " + std::to_string(k), shape_of(w, {breps[k % 4]}));

  Run_Model one(w, Model_Load_Until::geometry, false, 1);
  ASSERT_TRUE(one.load().geometry_ok) << one.load().error;
  EXPECT_EQ(one.load().geometry.failed_products, 0u);
  const std::string expected = model_faces(one);
  Ifc_Product* p = one.product("Curved 1");
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(product_volume(*p), 3.141592653589793 / 2, 0.05);
  for (int workers : {2, 8}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    Run_Model many(w, Model_Load_Until::geometry, false, workers);
    ASSERT_TRUE(many.load().geometry_ok) << many.load().error;
    EXPECT_EQ(model_faces(many), expected);
  }
}

// CSG primitives and solids on the item workers (run under ThreadSanitizer): blocks and
// pyramids of their own, a block that is the root of two products' CSG solids, a CSG solid shared
// by mapped items, a block that is a product's item and another's boolean operand, and round
// primitives, which follow the kind's segment setting and build on the main thread. The meshes
// are the same, face by face, whatever the number of workers.
TEST_F(GeometryRun, CsgItemsBuiltOnTheWorkersGiveTheSameMeshes) {
  Ifc_Writer w;
  auto placed_at = [&](double x, double y, double z = 0) {
    const int point = w.add("IFCCARTESIANPOINT((" + std::to_string(x) + "," + std::to_string(y) +
                            "," + std::to_string(z) + "))");
    return "#" + std::to_string(w.add("IFCAXIS2PLACEMENT3D(#" + std::to_string(point) + ",$,$)"));
  };
  for (int k = 0; k < 30; ++k) {
    const std::string kind = k % 2 ? "IFCBLOCK" : "IFCRECTANGULARPYRAMID";
    const int item = w.add(kind + "(" + placed_at(2.0 * k, 0) + ",1.,1.,0.5)");
    w.element_with_shape("IFCSLAB", "Own " + std::to_string(k), shape_of(w, {item}));
  }
  const int shared_block = w.add("IFCBLOCK(" + placed_at(0, 10) + ",0.5,0.5,2.)");
  for (const char* name : {"Root first", "Root second"})
    w.element_with_shape(
        "IFCCOLUMN", name,
        shape_of(w, {w.add("IFCCSGSOLID(#" + std::to_string(shared_block) + ")")}));
  const int mapped_solid = w.add(
      "IFCCSGSOLID(#" + std::to_string(w.add("IFCBLOCK(" + placed_at(0, 20) + ",1.,1.,1.)")) + ")");
  const int map = w.add("IFCREPRESENTATIONMAP(#6,#" +
                        std::to_string(w.add("IFCSHAPEREPRESENTATION(#2,'Body','CSG',(#" +
                                             std::to_string(mapped_solid) + "))")) +
                        ")");
  for (int k = 0; k < 6; ++k) {
    const int origin = w.add("IFCCARTESIANPOINT((" + std::to_string(3 * k) + ".,0.,5.))");
    const int op =
        w.add("IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#" + std::to_string(origin) + ",1.,$)");
    w.element_with_shape("IFCCOLUMN", "Mapped " + std::to_string(k),
                         shape_of(w, {w.add("IFCMAPPEDITEM(#" + std::to_string(map) + ",#" +
                                            std::to_string(op) + ")")}));
  }
  const int operand = w.add("IFCBLOCK(" + placed_at(0, 30) + ",4.,1.,3.)");
  w.element_with_shape("IFCWALL", "Operand as item", shape_of(w, {operand}));
  const int hole = w.add("IFCRIGHTCIRCULARCYLINDER(" + placed_at(2, 30.5, -1) + ",5.,0.25)");
  const int cut =
      w.add("IFCCSGSOLID(#" +
            std::to_string(w.add("IFCBOOLEANRESULT(.DIFFERENCE.,#" + std::to_string(operand) +
                                 ",#" + std::to_string(hole) + ")")) +
            ")");
  w.element_with_shape("IFCWALL", "Operand cut", shape_of(w, {cut}));
  w.element_with_shape("IFCBEAM", "Sphere",
                       shape_of(w, {w.add("IFCSPHERE(" + placed_at(0, 40) + ",0.5)")}));

  Run_Model one(w, Model_Load_Until::geometry, false, 1);
  ASSERT_TRUE(one.load().geometry_ok) << one.load().error;
  const std::string expected = model_faces(one);
  EXPECT_EQ(one.load().geometry.failed_products, 0u);
  for (const char* name :
       {"Own 0", "Own 1", "Root second", "Mapped 5", "Operand as item", "Operand cut", "Sphere"}) {
    Ifc_Product* p = one.product(name);
    ASSERT_NE(p, nullptr);
    EXPECT_GT(product_volume(*p), 0) << name;
  }
  EXPECT_NEAR(product_volume(*one.product("Operand cut")),
              12.0 - 3 * 36 / 2.0 * 0.0625 * std::sin(2 * std::numbers::pi / 36), 1e-6);
  for (int workers : {2, 8}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    Run_Model many(w, Model_Load_Until::geometry, false, workers);
    ASSERT_TRUE(many.load().geometry_ok) << many.load().error;
    EXPECT_EQ(model_faces(many), expected);
  }
}

// Differences whose first operand has enough faces for the cut to look for its feature edges
// first, on every worker at once: each worker cuts with its own edge buffer.
TEST_F(GeometryRun, LargeDifferencesCutOnEveryWorkerAtOnce) {
  Ifc_Writer w;
  auto placed_at = [&](double x, double y, double z) {
    const int point = w.add("IFCCARTESIANPOINT((" + std::to_string(x) + "," + std::to_string(y) +
                            "," + std::to_string(z) + "))");
    return "#" + std::to_string(w.add("IFCAXIS2PLACEMENT3D(#" + std::to_string(point) + ",$,$)"));
  };
  for (int k = 0; k < 32; ++k) {
    const double x = 10.0 * k;
    int result = w.add("IFCBLOCK(" + placed_at(x, 0, 0) + ",8.,2.,3.)");
    for (int h = 0; h < 4; ++h) {
      const int hole =
          w.add("IFCRIGHTCIRCULARCYLINDER(" + placed_at(x + 1 + 2 * h, 1, -1) + ",5.,0.4)");
      result = w.add("IFCBOOLEANRESULT(.DIFFERENCE.,#" + std::to_string(result) + ",#" +
                     std::to_string(hole) + ")");
    }
    w.element_with_shape("IFCWALL", "Cut " + std::to_string(k), shape_of(w, {result}));
  }
  Run_Model one(w, Model_Load_Until::geometry, false, 1);
  ASSERT_TRUE(one.load().geometry_ok) << one.load().error;
  const std::string expected = model_faces(one);
  EXPECT_LT(product_volume(*one.product("Cut 0")), 48.0);
  for (int workers : {2, 8}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    Run_Model many(w, Model_Load_Until::geometry, false, workers);
    ASSERT_TRUE(many.load().geometry_ok) << many.load().error;
    EXPECT_EQ(model_faces(many), expected);
  }
}

// The first geometric item of the product's first representation.
Ifc_Geometric_Representation_Item* first_item(Ifc_Product& p) {
  if (!p.representation() || p.representation()->representations().count() == 0) return nullptr;
  Ifc_Representation* r = p.representation()->representations()[0];
  return r && r->items().count() != 0 ? r->items()[0]->as_geometric_item() : nullptr;
}

TEST_F(GeometryRun, ItemMeshesGoAfterTheirLastCopyAndKeepTheirQuantities) {
  Ifc_Writer w;
  w.element("IFCWALL", "Wall", wall);
  const int shared = w.shape({10, 0, 0, 1, 2, 3});
  w.element_with_shape("IFCCOLUMN", "First", shared);
  w.element_with_shape("IFCCOLUMN", "Second", shared);
  w.mapped_proxy("Mapped", {20, 0, 0, 2, 1, 1}, "1.,0.,0.", "0.,1.,0.", "0.,0.,1.");
  Run_Model m(w, Model_Load_Until::geometry, false);
  ASSERT_TRUE(m.load().geometry_ok) << m.load().error;

  struct Case {
    const char* product;
    Box box;
  };
  const Case cases[] = {
      {"Wall", wall}, {"First", {10, 0, 0, 1, 2, 3}}, {"Second", {10, 0, 0, 1, 2, 3}}};
  auto check = [&m](const Case& c) {
    SCOPED_TRACE(c.product);
    Ifc_Product* p = m.product(c.product);
    ASSERT_NE(p, nullptr);
    // Both products of the shared body got their world copy before its item mesh went.
    ASSERT_EQ(p->meshes().size(), 1u);
    EXPECT_EQ(p->meshes()[0]->face_count, 12u);
    Ifc_Geometric_Representation_Item* item = first_item(*p);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->mesh_released());
    EXPECT_EQ(item->mesh().face_count, 0u);
    EXPECT_TRUE(p->has_geometry());

    Geometry_Quantities q;
    q.want_area = q.want_volume = q.want_extents = 1;
    p->quantities(q);
    const Box& b = c.box;
    EXPECT_NEAR(q.volume, b.volume(), 1e-9);
    EXPECT_NEAR(q.area, 2 * (b.dx * b.dy + b.dy * b.dz + b.dx * b.dz), 1e-9);
    EXPECT_NEAR(q.product_volume, q.volume, 1e-9);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(q.extents[k], q.product_extents[k], 1e-9) << k;
  };
  for (const Case& c : cases) check(c);

  // The shared mesh of a mapped item is drawn as instances: it stays.
  Ifc_Product* mapped = m.product("Mapped");
  ASSERT_NE(mapped, nullptr);
  std::vector<Ifc_Geometric_Representation_Item*> placed;
  mapped->list_mapped_items(placed);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FALSE(placed[0]->mesh_released());
  EXPECT_EQ(placed[0]->mesh().face_count, 12u);
  EXPECT_NEAR(product_volume(*mapped), 2.0, 1e-6);

  // A run after a failed one makes the released meshes again: same copies, same figures.
  m.tree().geometry_generated = 0;
  ASSERT_TRUE(m.tree().generate_geometry(false));
  for (const Case& c : cases) check(c);
}

TEST_F(GeometryRun, MillimetreModelIsRecentredAndScaled) {
  Ifc_Writer w(true);
  w.element("IFCWALL", "Wall", {10000, 20000, 0, 4000, 200, 3000});
  Run_Model m(w);
  ASSERT_TRUE(m.load().geometry_ok) << m.load().error;
  const Vector3d offset = model_offset();
  expect_near(offset, {12, 20.1, 1.5}, 1e-9);
  expect_near(m.tree().project_offset(), offset, 0);
  Ifc_Product* p = m.product("Wall");
  ASSERT_NE(p, nullptr);
  Vector3d lo, hi;
  ASSERT_TRUE(p->get_world_box(lo, hi));
  expect_near(lo, {-2, -0.1, -1.5}, 1e-9);
  expect_near(hi, {2, 0.1, 1.5}, 1e-9);
  EXPECT_NEAR(product_volume(*p), 2.4, 1e-6);
  EXPECT_EQ(m.tree().geometry_generated, 1);
  // The display matrix takes a point of the file to the same place as the meshes.
  OpenGL::Matrix display;
  p->get_display_matrix(display);
  expect_near(display.transform_point({10000, 20000, 0}), {-2, -0.1, -1.5}, 1e-9);
  // The tree's model box is in display units.
  expect_near(m.tree().box_min, {-2, -0.1, -1.5}, 1e-9);

  // A second model added beside it keeps the main model's offset.
  Ifc_Writer second;
  second.element("IFCWALL", "Other", {0, 0, 0, 1, 1, 1});
  Run_Model added(second, Model_Load_Until::geometry, false);
  ASSERT_TRUE(added.load().geometry_ok);
  expect_near(model_offset(), offset, 0);
  ASSERT_TRUE(added.product("Other")->get_world_box(lo, hi));
  expect_near(lo, {-12, -20.1, -1.5}, 1e-9);
  // A second call on a generated tree does nothing more.
  EXPECT_TRUE(m.tree().generate_geometry(true));
  EXPECT_EQ(p->meshes().size(), 1u);
}

TEST_F(GeometryRun, ModelWithoutGeometryGetsNoOffset) {
  set_model_offset(Vector3d{5, 5, 5});
  Ifc_Writer w;
  Run_Model m(w);
  ASSERT_TRUE(m.load().geometry_ok) << m.load().error;
  expect_near(model_offset(), {0, 0, 0}, 0);
  EXPECT_EQ(m.load().geometry.triangles, 0u);
}

TEST_F(GeometryRun, StopInTheItemPassRestoresTheUnitsAndClearsTheFlag) {
  set_model_offset(Vector3d{1, 2, 3});
  Ifc_Writer w(true);
  w.element("IFCWALL", "Wall", {0, 0, 0, 4000, 200, 3000});
  Run_Model m(w, Model_Load_Until::tree);
  ASSERT_TRUE(m.load().built);
  {
    Ifc_Progress_Bar progress;
    m.services().set_stop_at_position_call(m.services().position_calls() + 1);
    EXPECT_FALSE(m.tree().generate_geometry(true));
  }
  EXPECT_EQ(m.tree().geometry_generated, 0);
  EXPECT_DOUBLE_EQ(m.tree().first_project()->length_scale, 0.001);
  expect_near(model_offset(), {1, 2, 3}, 0);
  EXPECT_DOUBLE_EQ(current_geometry_run().epsilon, OpenGL::display_epsilon);
  EXPECT_EQ(m.product("Wall")->meshes().size(), 0u);
}

TEST_F(GeometryRun, HostOverTheFaceLimitIsLeftUncutAndFlagged) {
  Ifc_Product host;
  auto* mesh = new OpenGL::Solid;
  // A tiled box of 2 x 6 x 52 x 52 faces, just over the limit.
  const int n = 52;
  const Vector3d lo{0, 0, 0};
  auto at = [&](const Vector3d& o, const Vector3d& u, const Vector3d& v, int i, int j) {
    return o + u * (double(i) / n) + v * (double(j) / n);
  };
  const Vector3d X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  const Vector3d sides[6][3] = {{lo + Z, X, Y}, {lo, Y, X},     {lo, X, Z},
                                {lo + Y, Z, X}, {lo + X, Y, Z}, {lo, Z, Y}};
  for (const auto& s : sides)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        mesh->add_quad(at(s[0], s[1], s[2], i, j), at(s[0], s[1], s[2], i + 1, j),
                       at(s[0], s[1], s[2], i + 1, j + 1), at(s[0], s[1], s[2], i, j + 1));
  ASSERT_GT(mesh->face_count, Ifc_Product::max_cut_faces);
  host.add_mesh(geometry_test::item_edit(), mesh);
  OpenGL::Solid opening;
  opening.add_quad({0.5, 0.5, 2}, {1.5, 0.5, 2}, {1.5, 1.5, 2}, {0.5, 1.5, 2});
  const uint32_t faces = mesh->face_count;
  host.cut_opening(geometry_test::item_edit(), opening, true, 0);
  EXPECT_EQ(mesh->face_count, faces);
  EXPECT_EQ(host.geometry_issues & geometry_issue_openings_skipped,
            geometry_issue_openings_skipped);
}

}  // namespace

namespace {

// A reinforcing bar placing a straight round tube (radius 0.1, 10 long along x) through a mapped
// item whose target operator is given whole (an IFCCARTESIANTRANSFORMATIONOPERATOR3D... text
// with #A1, #A2, #A3 for the unit axes and #O for the origin).
void scaled_tube_bar(Ifc_Writer& w, const std::string& name, const std::string& target) {
  const int p0 = w.add("IFCCARTESIANPOINT((0.,0.,0.))");
  const int p1 = w.add("IFCCARTESIANPOINT((10.,0.,0.))");
  const int line = w.add("IFCPOLYLINE((#" + std::to_string(p0) + ",#" + std::to_string(p1) + "))");
  const int tube = w.add("IFCSWEPTDISKSOLID(#" + std::to_string(line) + ",0.1,$,$,$)");
  const int shared = w.add("IFCSHAPEREPRESENTATION(#2,'Body','AdvancedSweptSolid',(#" +
                           std::to_string(tube) + "))");
  const int map = w.add("IFCREPRESENTATIONMAP(#6,#" + std::to_string(shared) + ")");
  std::string op = target;
  const std::pair<std::string, std::string> refs[] = {
      {"#A1", "#" + std::to_string(w.add("IFCDIRECTION((1.,0.,0.))"))},
      {"#A2", "#" + std::to_string(w.add("IFCDIRECTION((0.,1.,0.))"))},
      {"#A3", "#" + std::to_string(w.add("IFCDIRECTION((0.,0.,1.))"))},
      {"#O", "#5"}};
  for (const auto& [from, to] : refs) op.replace(op.find(from), from.size(), to);
  const int item =
      w.add("IFCMAPPEDITEM(#" + std::to_string(map) + ",#" + std::to_string(w.add(op)) + ")");
  const int rep = w.add("IFCSHAPEREPRESENTATION(#2,'Body','MappedRepresentation',(#" +
                        std::to_string(item) + "))");
  const int shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(rep) + "))");
  w.contain(w.add("IFCREINFORCINGBAR('0Bar" + std::string(18 - name.size(), '0') + name + "',$,'" +
                  name + "',$,$,#7,#" + std::to_string(shape) + ",$,$,0.2,$,$,.MAIN.,.PLAIN.)"));
}

// Reinforcing bars are drawn with hexagonal sections (the settings' default); the volume of a
// hexagonal tube is scaled up to that of the round one. A mapped bar's world copy keeps that
// correction whatever the mapping scales by, in every figure that measures the copy.
TEST_F(GeometryRun, ScaledMappedHexagonTubesReportTheRoundVolume) {
  Ifc_Config config{u""};
  set_program_config(&config);
  ASSERT_EQ(config.geometry_reinforcing_element.circle_segments, 6);
  Ifc_Writer w;
  scaled_tube_bar(w, "Plain", "IFCCARTESIANTRANSFORMATIONOPERATOR3D(#A1,#A2,#O,1.,#A3)");
  scaled_tube_bar(w, "Twice", "IFCCARTESIANTRANSFORMATIONOPERATOR3D(#A1,#A2,#O,2.,#A3)");
  scaled_tube_bar(w, "Stretched",
                  "IFCCARTESIANTRANSFORMATIONOPERATOR3DNONUNIFORM(#A1,#A2,#O,1.,#A3,2.,3.)");
  Run_Model m(w, Model_Load_Until::geometry, false);
  set_program_config(nullptr);
  ASSERT_TRUE(m.load().geometry_ok) << m.load().error;

  const double round = std::numbers::pi * 0.1 * 0.1 * 10;
  const struct {
    const char* name;
    double scale;  // of volumes
  } cases[] = {{"Plain", 1}, {"Twice", 8}, {"Stretched", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ifc_Product* bar = m.product(c.name);
    ASSERT_NE(bar, nullptr);
    std::vector<Ifc_Geometric_Representation_Item*> placed;
    bar->list_mapped_items(placed);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->mesh().face_count, 24u);  // 6 sides and two hexagonal caps
    EXPECT_NEAR(product_volume(*bar), round * c.scale, 1e-9);
    Product_Figures figures;
    ASSERT_TRUE(product_figures(*bar, figures));
    EXPECT_NEAR(figures.volume, round * c.scale, 1e-9);
  }
}

// Stop pressed at points spread over the whole run (item meshes, openings, feature edges), each
// time on a freshly loaded model that is deleted afterwards: a stopped run says so and leaves
// the flag clear, its workers end, and a complete run in the same process still gives the same
// volumes.
TEST_F(GeometryRun, StopAnywhereEndsTheRunAndTheNextModelRunsWhole) {
  Ifc_Writer w;
  constexpr int copies = 12;
  for (int k = 0; k < copies; ++k) {
    add_nested_hosts(w, k);
    const double x = 10.0 * k;
    w.mapped_proxy("M" + std::to_string(k), {x, 5, 0, 2, 1, 1}, "1.,0.,0.", "0.,1.,0.", "0.,0.,1.");
  }
  int64_t calls = 0;
  {
    Run_Model whole(w, Model_Load_Until::tree);
    ASSERT_TRUE(whole.load().built);
    Ifc_Progress_Bar progress;
    const int64_t before = whole.services().position_calls();
    ASSERT_TRUE(whole.tree().generate_geometry(true));
    calls = whole.services().position_calls() - before;
  }
  ASSERT_GT(calls, 3);
  const int64_t stride = std::max<int64_t>(1, calls / 12);
  for (int64_t at = 1; at <= calls; at += stride) {
    SCOPED_TRACE("stop at progress call " + std::to_string(at) + " of " + std::to_string(calls));
    Run_Model m(w, Model_Load_Until::tree);
    ASSERT_TRUE(m.load().built);
    Ifc_Progress_Bar progress;
    m.services().set_stop_at_position_call(m.services().position_calls() + at);
    const bool done = m.tree().generate_geometry(true);
    EXPECT_EQ(m.tree().geometry_generated != 0, done);
  }
  Run_Model m(w);
  ASSERT_TRUE(m.load().geometry_ok) << m.load().error;
  for (int k = 0; k < copies; ++k) {
    Ifc_Product* q = m.product("Q" + std::to_string(k));
    Ifc_Product* p = m.product("P" + std::to_string(k));
    Ifc_Product* mapped = m.product("M" + std::to_string(k));
    ASSERT_TRUE(q && p && mapped);
    EXPECT_NEAR(product_volume(*q), 2.4 - 0.2, 1e-6);
    EXPECT_NEAR(product_volume(*p), 2.4 - 0.4, 1e-6);
    EXPECT_NEAR(product_volume(*mapped), 2.0, 1e-6);
  }
}

}  // namespace

namespace {

// An item whose mesh construction throws.
class Throwing_Item : public Ifc_Geometric_Representation_Item {
 public:
  using Ifc_Geometric_Representation_Item::Ifc_Geometric_Representation_Item;
  void generate(const Mesh_Gate::Edit&) override {
    throw std::runtime_error("item construction failed");
  }
};

Ifc_Node* create_throwing_item(const Step_Entity* record) { return new Throwing_Item(record); }

}  // namespace

// A product whose item throws is flagged and counted; the run goes on and meshes the rest.
TEST_F(GeometryRun, AnItemThatThrowsIsRecordedAndTheRestMeshed) {
  geometry_init();
  const Ifc_Entity_Creator saved = ifc_installed_entity_creator(ifc_type::IfcBlock);
  ifc_install_entity_creator(ifc_type::IfcBlock, create_throwing_item);
  Ifc_Writer w;
  w.element("IFCWALL", "Before", wall);
  const int block = w.add("IFCBLOCK(#6,1.,1.,1.)");
  const int rep = w.add("IFCSHAPEREPRESENTATION(#2,'Body','CSG',(#" + std::to_string(block) + "))");
  const int shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(rep) + "))");
  const int failing = w.element_with_shape("IFCBUILDINGELEMENTPROXY", "Failing", shape);
  w.element("IFCWALL", "After", {0, 5, 0, 4, 0.2, 3});
  Run_Model m(w);
  ifc_install_entity_creator(ifc_type::IfcBlock, saved);
  ASSERT_TRUE(m.load().geometry_ok) << m.load().error;

  EXPECT_EQ(m.load().geometry.failed_products, 1u);
  EXPECT_EQ(m.load().geometry.first_failed_id, uint32_t(failing));
  Ifc_Product* failed = m.product("Failing");
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->geometry_issues & geometry_issue_failed);
  for (const char* name : {"Before", "After"}) {
    Ifc_Product* p = m.product(name);
    ASSERT_TRUE(p);
    EXPECT_NEAR(product_volume(*p), wall.volume(), 1e-9) << name;
    EXPECT_FALSE(p->geometry_issues & geometry_issue_failed) << name;
  }
}
