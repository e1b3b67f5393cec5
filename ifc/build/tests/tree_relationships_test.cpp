// Relationship handlers, on a hand-written file read by the real reader.
#include <gtest/gtest.h>

#include "ifc/ifc_elements.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_materials.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "tree_fixture.h"

namespace {

using namespace tree_fixture;
using Labels = std::vector<std::string>;

class Relationships : public ::testing::Test {
 protected:
  Relationships() : model_(data_path("tree_relationships.ifc")) {}
  void SetUp() override {
    ASSERT_TRUE(model_.read_ok());
    ASSERT_TRUE(model_.built());
  }
  Ifc_Tree_Node* one(const std::string& wanted) { return find_one(model_.tree(), wanted); }
  Loaded model_;
};

const std::string storey_a =
    "IfcProject:Relations / IfcSite:Site / IfcBuilding:Building / IfcBuildingStorey:Storey A";
const std::string storey_b =
    "IfcProject:Relations / IfcSite:Site / IfcBuilding:Building / IfcBuildingStorey:Storey B";

TEST_F(Relationships, ContainmentPlacesElementsAndVoidsPlaceOpenings) {
  struct Case {
    const char* node;
    std::string path;
  };
  const Case cases[] = {
      {"IfcWall:W1", storey_a + " / Ost_Sciany / IfcWall:W1"},
      {"IfcWall:W2", storey_a + " / Ost_Sciany / IfcWall:W2"},
      {"IfcOpeningElement:O1", storey_a + " / Ost_Sciany / IfcWall:W1 / IfcOpeningElement:O1"},
      {"IfcOpeningElement:O2", storey_a + " / Ost_Sciany / IfcWall:W2 / IfcOpeningElement:O2"},
      {"IfcOpeningElement:O3", storey_a + " / Ost_Sciany / IfcWall:W2 / IfcOpeningElement:O3"},
      {"IfcDoor:D1", storey_a + " / Ost_Drzwi / IfcDoor:D1"},
      {"IfcSpace:Room", storey_b + " / Ost_Obszary / IfcSpace:Room"},
      // Contained in storey A, then in storey B: the later relationship wins.
      {"IfcBuildingElementProxy:Typed wall",
       storey_b + " / Ost_Building_Element_Proxy / IfcBuildingElementProxy:Typed wall"},
  };
  for (const Case& c : cases) {
    Ifc_Tree_Node* n = one(c.node);
    ASSERT_NE(n, nullptr) << c.node;
    EXPECT_EQ(path(n), c.path);
  }
  // The space boundary adds nothing below the space.
  EXPECT_EQ(one("IfcSpace:Room")->first_child(), nullptr);
}

TEST_F(Relationships, LoopsInAggregationAreRefused) {
  Ifc_Tree_Node* self = one("IfcBuildingElementProxy:Self");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(path(self), storey_b + " / Ost_Building_Element_Proxy / IfcBuildingElementProxy:Self");
  // A aggregates B first; B aggregating A back is refused, so B stays below A.
  Ifc_Tree_Node* a = one("IfcBuildingElementProxy:Loop A");
  Ifc_Tree_Node* b = one("IfcBuildingElementProxy:Loop B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(path(a), storey_b + " / Ost_Building_Element_Proxy / IfcBuildingElementProxy:Loop A");
  EXPECT_EQ(b->parent_node(), a);
  EXPECT_EQ(b->first_child(), nullptr);
}

TEST_F(Relationships, FillingWithoutShapeTakesTheOpeningsShape) {
  Ifc_Product* d2 = one("IfcDoor:D2")->get_product();
  Ifc_Product* d3 = one("IfcDoor:D3")->get_product();
  Ifc_Product* o2 = one("IfcOpeningElement:O2")->get_product();
  Ifc_Product* o3 = one("IfcOpeningElement:O3")->get_product();
  ASSERT_TRUE(d2 && d3 && o2 && o3);
  // D3 has no representation of its own: it shares the opening's representation and placement.
  EXPECT_NE(o3->representation(), nullptr);
  EXPECT_EQ(d3->representation(), o3->representation());
  EXPECT_EQ(d3->placement(), o3->placement());
  // D2 has a body and keeps it.
  EXPECT_NE(d2->representation(), nullptr);
  EXPECT_NE(d2->representation(), o2->representation());
}

TEST_F(Relationships, TypeGivesItsNameOnlyToUnnamedObjects) {
  // The proxy has no Name and shows the type's; the wall keeps its own.
  EXPECT_NE(one("IfcBuildingElementProxy:Typed wall"), nullptr);
  Ifc_Tree_Node* w1 = one("IfcWall:W1");
  ASSERT_NE(w1, nullptr);
  // Each typed object lists its own copy of the type node.
  EXPECT_EQ(find_all(model_.tree(), "IfcWallType:Typed wall").size(), 2u);
  int types_below_w1 = 0;
  for (Ifc_Tree_Node* c = w1->first_child_node(); c; c = c->next_sibling_node())
    types_below_w1 += c->type_id() == ifc_type::IfcWallType;
  EXPECT_EQ(types_below_w1, 1);
}

TEST_F(Relationships, MaterialLayerSetGivesOneMaterialNodePerLayer) {
  Ifc_Tree_Node* w1 = one("IfcWall:W1");
  ASSERT_NE(w1, nullptr);
  std::vector<Ifc_Node*> layers;
  for (Ifc_Tree_Node* c = w1->first_child_node(); c; c = c->next_sibling_node())
    if (c->type_id() == ifc_type::Ost_LayerNode) layers.push_back(c->object());
  ASSERT_EQ(layers.size(), 3u);
  for (Ifc_Node* layer : layers) {
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->type_id(), ifc_type::IfcMaterialLayer);
  }
  // One material on two doors: a material node under each, for the same material object.
  Ifc_Node* on_door[2] = {};
  const char* doors[2] = {"IfcDoor:D1", "IfcDoor:D2"};
  for (int i = 0; i < 2; ++i)
    for (Ifc_Tree_Node* c = one(doors[i])->first_child_node(); c; c = c->next_sibling_node())
      if (c->type_id() == ifc_type::Ost_LayerNode) on_door[i] = c->object();
  ASSERT_NE(on_door[0], nullptr);
  EXPECT_EQ(on_door[0], on_door[1]);
  EXPECT_EQ(on_door[0]->type_id(), ifc_type::IfcMaterial);
}

TEST_F(Relationships, ClassificationsReachProductsTypesAndMaterials) {
  Ifc_Product* w2 = one("IfcWall:W2")->get_product();
  ASSERT_NE(w2, nullptr);
  ASSERT_EQ(w2->get_classifications()->count(), 1u);
  Ifc_Node* reference = *w2->get_classifications()->at(0);
  EXPECT_EQ(reference->type_id(), ifc_type::IfcClassificationReference);
  // The wall type and the material "Brick" list the same reference.
  int type_objects = 0, materials = 0;
  Dptr_vct<Ifc_Node*>& objects = model_.tree().objects();
  for (uint32_t id = 1; id < objects.count(); ++id) {
    Ifc_Node* o = objects[id];
    if (!o || !o->get_classifications() || o->get_classifications()->count() == 0) continue;
    EXPECT_EQ(*o->get_classifications()->at(0), reference);
    type_objects += o->type_id() == ifc_type::IfcWallType;
    materials += o->type_id() == ifc_type::IfcMaterial;
  }
  EXPECT_EQ(type_objects, 1);
  EXPECT_EQ(materials, 1);
  EXPECT_EQ(model_.tree().classifications_present, 1);
}

TEST(RelationshipsMalformed, DanglingRelatingObjectFailsTheBuild) {
  Loaded model(data_path("tree_dangling.ifc"));
  ASSERT_TRUE(model.read_ok());
  EXPECT_TRUE(model.threw());
  EXPECT_FALSE(model.built());
}

}  // namespace
