// The model-tree build on a hand-written file: project root, category split, Stop.
#include <gtest/gtest.h>

#include "ifc/ifc_schema_ids.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;
using Labels = std::vector<std::string>;

const std::string building_path = "IfcProject:First project / IfcSite:Site / IfcBuilding:Building";

TEST(TreeBuild, ProjectAfterItsRelationshipsAndTheSecondProjectIgnored) {
  Loaded model(data_path("tree_build.ifc"));
  ASSERT_TRUE(model.read_ok());
  ASSERT_TRUE(model.built());
  Ifc_Tree& tree = model.tree();
  ASSERT_NE(tree.first_root(), nullptr);
  EXPECT_EQ(tree.first_root()->next_sibling(), nullptr);
  auto* root = static_cast<Ifc_Tree_Node*>(tree.first_root());
  EXPECT_EQ(label(root), "IfcProject:First project");
  EXPECT_EQ(child_labels(root), Labels{"IfcSite:Site"});
  // Nothing of the second project is in the tree.
  EXPECT_TRUE(find_all(tree, "IfcProject:Second project").empty());
  EXPECT_TRUE(find_all(tree, "IfcSite:Other site").empty());
  EXPECT_TRUE(root->has_elements());
  EXPECT_EQ(tree.geometry_generated, 0);
  EXPECT_EQ(tree.update_lock(), 0);
}

TEST(TreeBuild, OtherElementsMoveByKindAlsoAfterTheSpacesCategory) {
  Loaded model(data_path("tree_build.ifc"));
  ASSERT_TRUE(model.built());
  Ifc_Tree& tree = model.tree();
  // The building lists its spaces category before its storeys; all of them are split.
  EXPECT_EQ(child_labels(find_one(tree, "IfcBuilding:Building")),
            (Labels{"IfcBuildingStorey:Level 1", "IfcBuildingStorey:Level 2", "Ost_Obszary"}));
  struct Case {
    const char* node;
    std::string path;
  };
  const Case cases[] = {
      {"IfcTransportElement:Lift",
       building_path + " / IfcBuildingStorey:Level 1 / Ost_Building_Element_Proxy / "
                       "IfcTransportElement:Lift"},
      {"IfcTransportElement:Lift 2",
       building_path + " / IfcBuildingStorey:Level 2 / Ost_Building_Element_Proxy / "
                       "IfcTransportElement:Lift 2"},
      {"IfcTransportElement:Hall lift",
       building_path + " / Ost_Obszary / IfcSpace:Hall / Ost_Building_Element_Proxy / "
                       "IfcTransportElement:Hall lift"},
      // Kind 3 stays among the other elements.
      {"IfcFlowTerminal:Terminal",
       building_path + " / IfcBuildingStorey:Level 2 / Ost_Pozostale / IfcFlowTerminal:Terminal"},
  };
  for (const Case& c : cases) {
    Ifc_Tree_Node* n = find_one(tree, c.node);
    ASSERT_NE(n, nullptr) << c.node;
    EXPECT_EQ(path(n), c.path);
  }
  // The hall's other-elements category was emptied by the split and is gone.
  EXPECT_EQ(child_labels(find_one(tree, "IfcSpace:Hall")), Labels{"Ost_Building_Element_Proxy"});
}

TEST(TreeBuild, StopEndsTheUpdateAndFails) {
  Loaded model(data_path("tree_build.ifc"), 1);
  ASSERT_TRUE(model.read_ok());
  EXPECT_FALSE(model.built());
  EXPECT_TRUE(model.services().stop_reported());
  EXPECT_EQ(model.tree().update_lock(), 0);
}

TEST(TreeBuild, FileWithoutProjectFails) {
  Loaded model(data_path("tree_no_project.ifc"));
  ASSERT_TRUE(model.read_ok());
  EXPECT_FALSE(model.built());
  EXPECT_FALSE(model.threw());
  EXPECT_EQ(model.tree().first_root(), nullptr);
}

}  // namespace
