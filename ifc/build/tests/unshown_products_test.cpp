// A model never opens to an empty or partly empty view without a word: products that no spatial
// structure places, and products whose geometry is of a kind that is not drawn, are told in the
// warning table when the file is opened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_geom_items.h"
#include "ifc/ifc_product.h"
#include "ifc/open_file.h"
#include "step_edits.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;

std::string fixture_text(const char* name) {
  std::ifstream in(std::string(IFC_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The texts of the warnings shown while the STEP text is opened, in order; the model's tree
// through `tree_out` when asked.
std::vector<std::u16string> warnings_on_open(const std::string& text,
                                             std::unique_ptr<Ifc_Tree>* tree_out = nullptr) {
  const std::string path = ::testing::TempDir() + "unshown_" + std::to_string(getpid()) + ".ifc";
  std::ofstream(path, std::ios::binary) << text;
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  Opened_Model model = open_model_file(utf8_to_utf16(path));
  std::remove(path.c_str());
  EXPECT_NE(model.tree, nullptr);
  std::vector<std::u16string> shown;
  for (const auto& w : services.warnings()) shown.push_back(w.request.text);
  if (tree_out) *tree_out = std::move(model.tree);
  return shown;
}

struct Unshown_Case {
  const char* what;
  const char* fixture;
  std::vector<std::pair<std::string, std::string>> edits;
  // The texts of the warnings the open shows, in order.
  std::vector<std::u16string> warnings;
};

}  // namespace

TEST(UnshownProducts, TheOpenTellsWhatTheViewLeavesOut) {
  geometry_init();
  const Unshown_Case cases[] = {
      {"two elements in no storey",
       "unplaced_products.ifc",
       {},
       {u"2 products are not placed in the model's spatial structure and are not shown "
        u"(the first: #20, #21)."}},
      {"one element in no storey",
       "unplaced_products.ifc",
       {{"#10=IFCSITE",
         "#5=IFCRELCONTAINEDINSPATIALSTRUCTURE('0UnplacedContained0001',$,$,$,"
         "(#21),#12);\n#10=IFCSITE"}},
       {u"1 product is not placed in the model's spatial structure and is not shown (#20)."}},
      {"every element in its storey",
       "unplaced_products.ifc",
       {{"#10=IFCSITE",
         "#5=IFCRELCONTAINEDINSPATIALSTRUCTURE('0UnplacedContained0001',$,$,$,"
         "(#20,#21),#12);\n#10=IFCSITE"}},
       {}},
      {"a CSG solid and a block drawn beside a curved advanced B-rep",
       "undrawn_geometry.ifc",
       {},
       {u"1 product has geometry of a kind that is not drawn (IfcAdvancedBrep with curved "
        u"surfaces: 1): #23."}},
      {"a CSG solid of a block without a length and a block without a placement",
       "undrawn_geometry.ifc",
       {{"#69=IFCBLOCK(#53,1.,1.,1.);", "#69=IFCBLOCK(#53,0.,1.,1.);"},
        {"#73=IFCBLOCK(#53,2.,2.,2.);", "#73=IFCBLOCK($,2.,2.,2.);"},
        {"'AdvancedBrep',(#171));", "'SweptSolid',(#60));"}},
       {u"2 products have geometry of a kind that is not drawn (IfcBlock with unusable values: "
        u"2).\nThe first: #21, #22."}},
      {"a curved advanced B-rep cut from an extrusion",
       "undrawn_geometry.ifc",
       {{"'AdvancedBrep',(#171));",
         "'CSG',(#190));\n#190=IFCBOOLEANRESULT(.DIFFERENCE.,#60,#171);"}},
       {u"1 product has geometry of a kind that is not drawn (IfcAdvancedBrep with curved "
        u"surfaces: 1): #23."}},
  };
  for (const Unshown_Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = fixture_text(c.fixture);
    ASSERT_FALSE(text.empty());
    for (const auto& [from, to] : c.edits) {
      const size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    std::unique_ptr<Ifc_Tree> tree;
    EXPECT_EQ(warnings_on_open(text, &tree), c.warnings);
    ASSERT_NE(tree, nullptr);
    // What is placed and drawable is in the tree with its mesh, whatever else is told.
    for (const char* label : {"IfcWall:Drawn wall", "IfcBuildingElementProxy:CSG solid",
                              "IfcBuildingElementProxy:Block"})
      for (const Ifc_Tree_Node* n : find_all(*tree, label))
        EXPECT_EQ(n->get_product()->has_geometry(), n->get_product()->undrawn_items().empty())
            << label;
    if (!c.warnings.empty()) continue;
    for (const char* label : {"IfcWall:Lost wall", "IfcSlab:Lost slab"}) {
      const Ifc_Tree_Node* n = find_one(*tree, label);
      EXPECT_TRUE(n && n->has_geometry(true)) << label;
    }
  }
}

// The advanced B-rep's plane face is drawn, its face bounded by one circle is what is left out.
TEST(UnshownProducts, AnAdvancedBrepKeepsItsPlaneFacesAndSaysItLeftCurvedOnesOut) {
  geometry_init();
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  Opened_Model model =
      open_model_file(utf8_to_utf16(std::string(IFC_FIXTURES_DIR) + "/undrawn_geometry.ifc"));
  ASSERT_NE(model.tree, nullptr);
  const Ifc_Tree_Node* node = find_one(*model.tree, "IfcBuildingElementProxy:Curved B-rep");
  ASSERT_NE(node, nullptr);
  const Ifc_Product* brep = node->get_product();
  EXPECT_TRUE(brep->has_geometry());
  const std::vector<const Ifc_Geometric_Representation_Item*> left_out = brep->undrawn_items();
  ASSERT_EQ(left_out.size(), 1u);
  EXPECT_EQ(left_out[0]->undrawn_geometry(), Undrawn_Geometry::curved_faces_left_out);
  EXPECT_TRUE(find_one(*model.tree, "IfcWall:Drawn wall")->get_product()->undrawn_items().empty());
}

namespace {

// Records added to the bundled house (lengths in mm): a block as large as the ground floor's
// south wall #81, a niche-sized extrusion and block, a sphere, a half-space, and booleans over
// them. #76 is the house's up direction, #77 the wall's own extrusion, #14 the origin placement,
// #16 the body context.
constexpr const char* boolean_records = R"(#1000=IFCCARTESIANPOINT((0.,-150.,0.));
#1001=IFCAXIS2PLACEMENT3D(#1000,$,$);
#1002=IFCBLOCK(#1001,10000.,300.,3000.);
#1003=IFCCARTESIANPOINT((7500.,0.));
#1004=IFCAXIS2PLACEMENT2D(#1003,$);
#1005=IFCRECTANGLEPROFILEDEF(.AREA.,$,#1004,1000.,400.);
#1006=IFCCARTESIANPOINT((0.,0.,500.));
#1007=IFCAXIS2PLACEMENT3D(#1006,$,$);
#1008=IFCEXTRUDEDAREASOLID(#1005,#1007,#76,1000.);
#1009=IFCCARTESIANPOINT((2000.,-200.,500.));
#1010=IFCAXIS2PLACEMENT3D(#1009,$,$);
#1011=IFCBLOCK(#1010,1000.,400.,1000.);
#1012=IFCSPHERE(#1010,300.);
#1013=IFCCSGSOLID(#1011);
#1014=IFCCARTESIANPOINT((0.,0.,2500.));
#1015=IFCAXIS2PLACEMENT3D(#1014,$,$);
#1016=IFCPLANE(#1015);
#1017=IFCHALFSPACESOLID(#1016,.F.);
#1020=IFCBOOLEANRESULT(.DIFFERENCE.,#1002,#1008);
#1021=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1011);
#1022=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#1002,#1017);
#1023=IFCBOOLEANRESULT(.DIFFERENCE.,#1020,#1011);
#1024=IFCBOOLEANRESULT(.UNION.,#1008,#1011);
#1025=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1024);
#1026=IFCBOOLEANRESULT(.INTERSECTION.,#77,#1002);
#1027=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1013);
#1028=IFCBOOLEANRESULT(.DIFFERENCE.,#1002,#1012);
#1029=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1008);
#1030=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#77,#1017);
#1031=IFCBOOLEANRESULT(.DIFFERENCE.,#1032,#1008);
#1032=IFCBOOLEANRESULT(.DIFFERENCE.,#1031,#1011);
#1033=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#1020,#1017);
#1034=IFCBLOCK(#1010,1000.,0.,1000.);
#1035=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1034);
#1036=IFCCSGSOLID(#1034);
#1037=IFCBOOLEANRESULT(.DIFFERENCE.,#77,#1036);
#1038=IFCBOOLEANRESULT(.DIFFERENCE.,#1034,#1008);
#1040=IFCSHAPEREPRESENTATION(#16,'Body','CSG',(#1020));
#1041=IFCREPRESENTATIONMAP(#14,#1040);
#1042=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#13,$,$);
#1043=IFCMAPPEDITEM(#1041,#1042);
)";

// The house with the south wall's body (#79) made of the one item given.
std::string house_with_wall_body(const std::string& item, const char* representation_type) {
  std::string text =
      step_edits::read_step_text(std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc");
  const size_t data_end = text.rfind("ENDSEC;");
  if (data_end == std::string::npos) return {};
  text.insert(data_end, boolean_records);
  if (!step_edits::replace_attribute(text, 79, 2, representation_type) ||
      !step_edits::replace_attribute(text, 79, 3, "(" + item + ")"))
    return {};
  return text;
}

}  // namespace

// Primitives are drawn as boolean operands, at any depth and through mapped items, and the open
// says nothing of them. A boolean takes what its operands leave out: over a block whose values
// make no solid, the body is empty or its cut is not made, and the product is told under it.
TEST(UnshownProducts, ABooleanIsToldUnderTheOperandItLeavesOut) {
  geometry_init();
  const std::u16string unusable =
      u"1 product has geometry of a kind that is not drawn (IfcBlock with unusable values: 1): "
      u"#81.";
  struct Boolean_Case {
    const char* what;
    const char* item;
    const char* representation_type;
    std::vector<std::u16string> warnings;
  } cases[] = {
      {"a block minus an extrusion", "#1020", "'CSG'", {}},
      {"the same through a mapped item", "#1043", "'MappedRepresentation'", {}},
      {"an extrusion minus a block", "#1021", "'CSG'", {}},
      {"a block clipped by a half-space", "#1022", "'Clipping'", {}},
      {"a nested difference over a block, flattened", "#1023", "'CSG'", {}},
      {"a clipping of a difference over a block", "#1033", "'Clipping'", {}},
      {"a block in a union that is cut away", "#1025", "'CSG'", {}},
      {"an extrusion intersected with a block", "#1026", "'CSG'", {}},
      {"a block among operands that refer back to their result", "#1032", "'CSG'", {}},
      {"an extrusion minus a CSG solid", "#1027", "'CSG'", {}},
      {"a block minus a sphere", "#1028", "'CSG'", {}},
      {"an extrusion minus an extrusion", "#1029", "'CSG'", {}},
      {"an extrusion clipped by a half-space", "#1030", "'Clipping'", {}},
      {"an extrusion minus a block without a width", "#1035", "'CSG'", {unusable}},
      {"an extrusion minus a CSG solid of that block", "#1037", "'CSG'", {unusable}},
      {"that block minus an extrusion", "#1038", "'CSG'", {unusable}},
  };
  for (const Boolean_Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = house_with_wall_body(c.item, c.representation_type);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(warnings_on_open(text), c.warnings);
  }
}
