// A model never opens to an empty or partly empty view without a word: products that no spatial
// structure places, and products whose geometry is of a kind that is not drawn, are told in the
// warning table when the file is opened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_geom_items.h"
#include "ifc/ifc_product.h"
#include "ifc/open_file.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;

std::string fixture_text(const char* name) {
  std::ifstream in(std::string(IFC_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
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
      {"a CSG solid, a block and a curved advanced B-rep",
       "undrawn_geometry.ifc",
       {},
       {u"3 products have geometry of a kind that is not drawn (IfcCsgSolid: 1, IfcBlock: 1, "
        u"IfcAdvancedBrep with curved surfaces: 1).\nThe first: #21, #22, #23."}},
      {"a CSG solid only",
       "undrawn_geometry.ifc",
       {{"'CSG',(#73));", "'SweptSolid',(#60));"},
        {"'AdvancedBrep',(#171));", "'SweptSolid',(#60));"}},
       {u"1 product has geometry of a kind that is not drawn (IfcCsgSolid: 1): #21."}},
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
    const std::string path = ::testing::TempDir() + "unshown_" + std::to_string(getpid()) + ".ifc";
    std::ofstream(path, std::ios::binary) << text;
    Headless_Services services;
    Scoped_Ui_Services scope(services);
    Opened_Model model = open_model_file(utf8_to_utf16(path));
    std::remove(path.c_str());
    ASSERT_NE(model.tree, nullptr);
    std::vector<std::u16string> shown;
    for (const auto& w : services.warnings()) shown.push_back(w.request.text);
    EXPECT_EQ(shown, c.warnings);
    // What is placed and drawable is in the tree with its mesh, whatever else is told.
    for (const Ifc_Tree_Node* n : find_all(*model.tree, "IfcWall:Drawn wall"))
      EXPECT_TRUE(n->get_product()->has_geometry());
    if (!c.warnings.empty()) continue;
    for (const char* label : {"IfcWall:Lost wall", "IfcSlab:Lost slab"}) {
      const Ifc_Tree_Node* n = find_one(*model.tree, label);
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
