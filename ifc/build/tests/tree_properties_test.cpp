// What the relationship pass gives property branches, material property groups and element
// kinds, on the hand-written files.
#include <gtest/gtest.h>

#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;
using Labels = std::vector<std::string>;

// Labels of the children of the node's property branch, sorted.
Labels property_sets(Ifc_Tree_Node* node) {
  Ifc_Tree_Node* branch = node ? node->find_property_branch() : nullptr;
  return branch ? child_labels(branch) : Labels{};
}

// The own node of the one material that has IFC4 material properties in the file.
Ifc_Tree_Node* material_own_node(Ifc_Tree& tree) {
  Ifc_Tree_Node* found = nullptr;
  for (uint32_t id = 1; id < tree.objects().count(); ++id) {
    Ifc_Node* o = tree.objects()[id];
    if (!o || o->type_id() != ifc_type::IfcMaterial || !o->get_tree_node()) continue;
    EXPECT_EQ(found, nullptr) << "a second material with an own node";
    found = o->get_tree_node();
  }
  return found;
}

TEST(TreeProperties, DefinitionsAndTypesFillPropertyBranches) {
  Loaded model(data_path("tree_relationships.ifc"));
  ASSERT_TRUE(model.built());
  Ifc_Tree& tree = model.tree();
  // Lining properties add nothing; a property set and a quantity set do.
  EXPECT_EQ(
      property_sets(find_one(tree, "IfcWall:W2")),
      (Labels{"IfcElementQuantity:Qto_WallBaseQuantities", "IfcPropertySet:Pset_WallCommon"}));
  // The type adds its property set, not its lining, to each typed object.
  EXPECT_EQ(property_sets(find_one(tree, "IfcBuildingElementProxy:Typed wall")),
            Labels{"IfcPropertySet:Pset_WallCommon"});
  EXPECT_EQ(property_sets(find_one(tree, "IfcWall:W1")), Labels{"IfcPropertySet:Pset_WallCommon"});
}

TEST(TreeProperties, ProxyTypedAsWallBecomesAWallByKind) {
  Loaded model(data_path("tree_relationships.ifc"));
  ASSERT_TRUE(model.built());
  // A proxy typed by a wall type becomes a wall by kind.
  Ifc_Product* proxy = find_one(model.tree(), "IfcBuildingElementProxy:Typed wall")->get_product();
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->element_kind(), 1);
}

TEST(TreeProperties, MaterialPropertySetsShareTheMaterialsOwnNode) {
  struct Case {
    bool dont_read_properties;
    size_t rows_per_group;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
    Loaded model(data_path("tree_relationships.ifc"), 0, c.dont_read_properties);
    ASSERT_TRUE(model.built());
    Ifc_Tree_Node* own = material_own_node(model.tree());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->type_id(), ifc_type::Ost_PropertyBranch);
    int groups = 0;
    for (Ifc_Tree_Node* g = own->first_child_node(); g; g = g->next_sibling_node()) {
      ++groups;
      EXPECT_EQ(child_labels(g).size(), c.rows_per_group) << label(g);
    }
    EXPECT_EQ(groups, 2);
    // Without properties nothing reaches the property branches.
    if (c.dont_read_properties) {
      EXPECT_TRUE(property_sets(find_one(model.tree(), "IfcWall:W2")).empty());
    }
  }
}

TEST(TreeProperties, PipeSegmentTypedAsWaterEndsInItsCategory) {
  Loaded model(data_path("tree_build.ifc"));
  ASSERT_TRUE(model.built());
  Ifc_Tree_Node* pipe = find_one(model.tree(), "IfcFlowSegment:Drain pipe");
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(label(pipe->parent_node()), "Ost_Wodkan");
  // Level 1's other-elements category was emptied by the split and removed.
  EXPECT_EQ(child_labels(find_one(model.tree(), "IfcBuildingStorey:Level 1")),
            (Labels{"Ost_Building_Element_Proxy", "Ost_Sciany", "Ost_Wodkan"}));
}

}  // namespace
