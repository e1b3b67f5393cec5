// What the build gives groups, layers, fillings and colours, on the hand-written files.
#include <gtest/gtest.h>

#include "ifc/grp_tree_node.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_materials.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_units.h"
#include "ifc/step_access.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;
using Labels = std::vector<std::string>;

std::string object_label(const Ifc_Node* o) {
  std::string s = ifc_type_name(o->type_id());
  const std::string name = narrow(o->get_name());
  return name.empty() ? s : s + ":" + name;
}

// Labels of the objects of a group node's children, sorted.
Labels group_children(const Grp_Tree_Node* g) {
  Labels v;
  for (const Grp_Tree_Node* c = g->first_child_group(); c; c = c->next_sibling_group())
    v.push_back(c->object() ? object_label(c->object()) : "(none)");
  std::sort(v.begin(), v.end());
  return v;
}

const Grp_Tree_Node* child_group(const Grp_Tree_Node* g, const std::string& wanted) {
  for (const Grp_Tree_Node* c = g->first_child_group(); c; c = c->next_sibling_group())
    if (c->object() && object_label(c->object()) == wanted) return c;
  return nullptr;
}

Ifc_Project* project_of(Ifc_Tree& tree) {
  return dynamic_cast<Ifc_Project*>(static_cast<Ifc_Tree_Node*>(tree.first_root())->object());
}

class Objects : public ::testing::Test {
 protected:
  void load() {
    model_ = std::make_unique<Loaded>(data_path("tree_relationships.ifc"));
    ASSERT_TRUE(model_->built());
  }
  Ifc_Tree& tree() { return model_->tree(); }
  Ifc_Tree_Node* one(const std::string& wanted) { return find_one(tree(), wanted); }
  std::unique_ptr<Loaded> model_;
};

TEST_F(Objects, ElementInTwoGroupsIsListedUnderBoth) {
  load();
  const Grp_Tree_Node* groups = project_of(tree())->groups_node();
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(group_children(groups), (Labels{"IfcGroup:Group one", "IfcGroup:Group two"}));
  EXPECT_EQ(group_children(child_group(groups, "IfcGroup:Group one")),
            Labels{"IfcBuildingElementProxy:Typed wall"});
  EXPECT_EQ(group_children(child_group(groups, "IfcGroup:Group two")),
            (Labels{"IfcBuildingElementProxy:Typed wall", "IfcWall:W2"}));
}

TEST_F(Objects, LayerListsTheItemOfAStyledItem) {
  load();
  const Grp_Tree_Node* layers = project_of(tree())->layers_node();
  ASSERT_NE(layers, nullptr);
  const Grp_Tree_Node* doors = layers->first_child_group();
  ASSERT_NE(doors, nullptr);
  EXPECT_EQ(narrow(doors->object()->get_name()), "Doors");
  // The styled item stands for its solid, and the solid for the product the representations
  // assigned it to.
  EXPECT_EQ(group_children(doors), (Labels{"IfcBoundingBox", "IfcDoor:D3"}));
}

TEST_F(Objects, LayersKeepTheirOrderAndShowTheirMaterialsNames) {
  load();
  Labels layers;
  for (Ifc_Tree_Node* c = one("IfcWall:W1")->first_child_node(); c; c = c->next_sibling_node())
    if (c->type_id() == ifc_type::Ost_LayerNode) layers.push_back(narrow(c->get_name()));
  EXPECT_EQ(layers, (Labels{"Brick", "Insulation", "Plaster"}));
}

TEST_F(Objects, FillingDrawnAsBoundingBoxTakesTheOpeningsShape) {
  load();
  Ifc_Product* d1 = one("IfcDoor:D1")->get_product();
  Ifc_Product* o1 = one("IfcOpeningElement:O1")->get_product();
  ASSERT_TRUE(d1 && o1);
  EXPECT_EQ(d1->representation(), o1->representation());
  EXPECT_EQ(d1->placement(), o1->placement());
}

// The colour of the first item of the product's first representation.
const Ifc_Geometric_Representation_Item* first_item(Ifc_Product* product) {
  if (!product || !product->representation()) return nullptr;
  const auto& reps = product->representation()->representations();
  if (reps.count() == 0 || !reps[0]) return nullptr;
  const Step_Entity* rep = step_store_get(reps[0]->id());
  Ifc_Node* item = ifc_get_or_create(step_param_list_entity(rep, 3, 0));
  return item ? item->as_geometric_item() : nullptr;
}

TEST(TreeBuildObjects, StyledItemColourBeatsMaterialColour) {
  Loaded model(data_path("tree_build.ifc"));
  ASSERT_TRUE(model.built());
  struct Case {
    const char* wall;
    uint8_t r, g, b;
  };
  for (const Case& c :
       {Case{"IfcWall:Styled wall", 0, 0, 255}, Case{"IfcWall:Plain wall", 255, 0, 0}}) {
    const Ifc_Geometric_Representation_Item* item =
        first_item(find_one(model.tree(), c.wall)->get_product());
    ASSERT_NE(item, nullptr) << c.wall;
    EXPECT_TRUE(item->has_colour) << c.wall;
    EXPECT_EQ(item->style_colour.r, c.r) << c.wall;
    EXPECT_EQ(item->style_colour.g, c.g) << c.wall;
    EXPECT_EQ(item->style_colour.b, c.b) << c.wall;
  }
}

}  // namespace
