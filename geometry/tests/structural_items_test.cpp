// Structural analysis members and connections through the whole-model geometry run: the bare
// face of a surface member's topology representation and a surface connection's shell are
// meshed, the edge of a curve member is drawn as a line, a point connection's vertex gives
// nothing, and none of them counts as geometry of a kind that is not drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/product_figures.h"
#include "ifc/element_kind.h"
#include "ifc/ifc_entities.h"
#include "model_run_fixture.h"

namespace {

using run_test::Ifc_Writer;
using run_test::Run_Model;

// Records every point the lines pass through.
class Point_Recorder : public Line_Sink {
 public:
  void line_strip(const Vector3d* points, size_t count) override {
    points_.insert(points_.end(), points, points + count);
  }
  std::vector<Vector3d> points_;
};

std::string id_ref(int id) { return "#" + std::to_string(id); }

int vertex(Ifc_Writer& w, const std::string& xyz) {
  const int point = w.add("IFCCARTESIANPOINT((" + xyz + "))");
  return w.add("IFCVERTEXPOINT(" + id_ref(point) + ")");
}

// A product of `entity` (IFC4, nine attributes) placed at `placement` with one topology
// representation of `type` holding `item`; contained in the storey.
int analysis_item(Ifc_Writer& w, const std::string& entity, const std::string& name, int placement,
                  const std::string& type, int item, const std::string& tail) {
  const int rep =
      w.add("IFCTOPOLOGYREPRESENTATION(#2,'Reference','" + type + "',(" + id_ref(item) + "))");
  const int shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(" + id_ref(rep) + "))");
  const int id = w.add(entity + "('" + name + std::string(22 - name.size(), '0') + "',$,'" + name +
                       "',$,$," + id_ref(placement) + "," + id_ref(shape) + "," + tail + ")");
  w.contain(id);
  return id;
}

// The items of the product's one representation.
const Dptr_vct<Ifc_Representation_Item*>& items_of(const Ifc_Product& p) {
  return p.representation()->representations()[0]->items();
}

TEST(StructuralItems, FacesAreMeshedEdgesDrawnAndVerticesLeftWithoutAWarning) {
  set_model_offset(Vector3d{});
  Ifc_Writer w;
  // The surface member stands 10 m along x: a 4 m x 3 m face in the plane y = 2, bounded by an
  // edge loop as analysis exports write it.
  const int origin = w.add("IFCCARTESIANPOINT((10.,0.,0.))");
  const int moved_at = w.add("IFCAXIS2PLACEMENT3D(" + id_ref(origin) + ",$,$)");
  const int moved = w.add("IFCLOCALPLACEMENT(#7," + id_ref(moved_at) + ")");
  const char* corners[] = {"1.,2.,0.", "5.,2.,0.", "5.,2.,3.", "1.,2.,3."};
  int vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = vertex(w, corners[i]);
  std::string oriented;
  for (int i = 0; i < 4; ++i) {
    const int edge =
        w.add("IFCEDGE(" + id_ref(vertices[i]) + "," + id_ref(vertices[(i + 1) % 4]) + ")");
    const int o = w.add("IFCORIENTEDEDGE(*,*," + id_ref(edge) + ",.T.)");
    oriented += (oriented.empty() ? "" : ",") + id_ref(o);
  }
  const int loop = w.add("IFCEDGELOOP((" + oriented + "))");
  const int bound = w.add("IFCFACEOUTERBOUND(" + id_ref(loop) + ",.T.)");
  const int plane_at = w.add("IFCCARTESIANPOINT((1.,2.,0.))");
  const int normal = w.add("IFCDIRECTION((0.,-1.,0.))");
  const int x_axis = w.add("IFCDIRECTION((1.,0.,0.))");
  const int plane_position = w.add("IFCAXIS2PLACEMENT3D(" + id_ref(plane_at) + "," +
                                   id_ref(normal) + "," + id_ref(x_axis) + ")");
  const int plane = w.add("IFCPLANE(" + id_ref(plane_position) + ")");
  const int face = w.add("IFCFACESURFACE((" + id_ref(bound) + ")," + id_ref(plane) + ",.T.)");
  analysis_item(w, "IFCSTRUCTURALSURFACEMEMBER", "Shell", moved, "Face", face, ".SHELL.,0.2");

  const int edge =
      w.add("IFCEDGE(" + id_ref(vertex(w, "0.,0.,3.")) + "," + id_ref(vertex(w, "4.,0.,3.")) + ")");
  analysis_item(w, "IFCSTRUCTURALCURVEMEMBER", "Beam", 7, "Edge", edge, ".RIGID_JOINED_MEMBER.,$");
  analysis_item(w, "IFCSTRUCTURALPOINTCONNECTION", "Support", 7, "Vertex", vertex(w, "0.,0.,0."),
                "$,$");
  // A shell of plain faces: a 2 m x 1 m floor joint at z = 1.
  std::string points;
  for (const char* p : {"0.,5.,1.", "2.,5.,1.", "2.,6.,1.", "0.,6.,1."})
    points +=
        (points.empty() ? "" : ",") + id_ref(w.add(std::string("IFCCARTESIANPOINT((") + p + "))"));
  const int poly = w.add("IFCPOLYLOOP((" + points + "))");
  const int plain =
      w.add("IFCFACE((" + id_ref(w.add("IFCFACEOUTERBOUND(" + id_ref(poly) + ",.T.)")) + "))");
  analysis_item(w, "IFCSTRUCTURALSURFACECONNECTION", "Joint", 7, "Shell",
                w.add("IFCOPENSHELL((" + id_ref(plain) + "))"), "$");

  Run_Model model(w);
  ASSERT_TRUE(model.load().geometry_ok) << model.load().error;

  Ifc_Product* shell = model.product("Shell");
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->element_kind(), ifc_kind::structural_analysis);
  Product_Figures f;
  ASSERT_TRUE(product_figures(*shell, f));
  EXPECT_EQ(f.triangles, 2u);
  EXPECT_NEAR(f.area, 12.0, 1e-9);
  EXPECT_NEAR(f.min.x, 11, 1e-9);
  EXPECT_NEAR(f.min.y, 2, 1e-9);
  EXPECT_NEAR(f.min.z, 0, 1e-9);
  EXPECT_NEAR(f.max.x, 15, 1e-9);
  EXPECT_NEAR(f.max.y, 2, 1e-9);
  EXPECT_NEAR(f.max.z, 3, 1e-9);
  // An open sheet: measured about the file's origin, as the reference engines measure it (the
  // plane lies 2 m from the origin: 12 m2 x 2 m / 3).
  EXPECT_NEAR(std::fabs(f.volume), 8.0, 1e-9);

  Ifc_Product* beam = model.product("Beam");
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->element_kind(), ifc_kind::structural_analysis);
  EXPECT_FALSE(product_figures(*beam, f));
  ASSERT_EQ(items_of(*beam).count(), 1u);
  Ifc_Geometric_Representation_Item* line = items_of(*beam)[0]->as_geometric_item();
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->is_drawable());
  Point_Recorder drawn;
  line->draw_lines(drawn);
  ASSERT_EQ(drawn.points_.size(), 2u);
  EXPECT_NEAR(drawn.points_[0].x, 0, 1e-12);
  EXPECT_NEAR(drawn.points_[1].x, 4, 1e-12);
  EXPECT_NEAR(drawn.points_[1].z, 3, 1e-12);

  Ifc_Product* support = model.product("Support");
  ASSERT_NE(support, nullptr);
  EXPECT_EQ(support->element_kind(), ifc_kind::structural_analysis);
  EXPECT_FALSE(product_figures(*support, f));
  ASSERT_EQ(items_of(*support).count(), 1u);
  EXPECT_EQ(items_of(*support)[0]->as_geometric_item(), nullptr);

  Ifc_Product* joint = model.product("Joint");
  ASSERT_NE(joint, nullptr);
  ASSERT_TRUE(product_figures(*joint, f));
  EXPECT_EQ(f.triangles, 2u);
  EXPECT_NEAR(f.area, 2.0, 1e-9);
  EXPECT_NEAR(f.min.y, 5, 1e-9);
  EXPECT_NEAR(f.max.x, 2, 1e-9);
  EXPECT_NEAR(f.max.z, 1, 1e-9);

  for (Ifc_Product* p : {shell, beam, support, joint}) EXPECT_TRUE(p->undrawn_items().empty());
}

}  // namespace
