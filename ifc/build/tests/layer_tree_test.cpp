// The layer tree built from a small hand-written model: storey merge modes, layers merged by
// name, revisions in the types branch, the elevation key and the event pump.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "foundation/ui_services.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_units.h"
#include "ifc/lay_tree.h"
#include "ifc/grp_tree_node.h"
#include "ifc/layer_tree_build.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

std::string lay_label(const Lay_Tree_Node* node) {
  std::string s = ifc_type_name(node->type_id());
  const std::string name = narrow(node->get_name());
  return name.empty() ? s : s + ":" + name;
}

std::vector<std::string> lay_child_labels(const Lay_Tree_Node* node) {
  std::vector<std::string> v;
  for (const Lay_Tree_Node* c = node->first_child_lay(); c; c = c->next_sibling_lay())
    v.push_back(lay_label(c));
  std::sort(v.begin(), v.end());
  return v;
}

// Labels of the layer nodes below the node that stand for products, sorted.
std::vector<std::string> products_below(const Lay_Tree_Node* node) {
  std::vector<std::string> v;
  for (Smp_Node* n = node->first_child(); n && n != node->next_after_subtree();
       n = n->next_in_tree()) {
    const auto* lay = static_cast<const Lay_Tree_Node*>(n);
    if (lay->linked_node() && lay->linked_node()->is_product()) v.push_back(lay_label(lay));
  }
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<const Lay_Tree_Node*> lay_children_of_type(const Lay_Tree_Node* node, int32_t type) {
  std::vector<const Lay_Tree_Node*> v;
  for (const Lay_Tree_Node* c = node->first_child_lay(); c; c = c->next_sibling_lay())
    if (c->type_id() == type) v.push_back(c);
  return v;
}

const Lay_Tree_Node* only_child_of_type(const Lay_Tree_Node* node, int32_t type) {
  std::vector<const Lay_Tree_Node*> v = lay_children_of_type(node, type);
  EXPECT_EQ(v.size(), 1u) << ifc_type_name(type);
  return v.size() == 1 ? v[0] : nullptr;
}

const Lay_Tree_Node* child_named(const Lay_Tree_Node* node, const std::string& label) {
  for (const Lay_Tree_Node* c = node->first_child_lay(); c; c = c->next_sibling_lay())
    if (lay_label(c) == label) return c;
  return nullptr;
}

const Lay_Tree_Node* building_of_storeys_branch(const Lay_Tree& layers) {
  const Lay_Tree_Node* project = only_child_of_type(layers.storeys_root(), ifc_type::IfcProject);
  const Lay_Tree_Node* site = project ? only_child_of_type(project, ifc_type::IfcSite) : nullptr;
  return site ? only_child_of_type(site, ifc_type::IfcBuilding) : nullptr;
}

TEST(LayerTree, ConstructorMakesRootsAndBranches) {
  Lay_Tree layers;
  ASSERT_NE(layers.types_root(), nullptr);
  EXPECT_EQ(layers.types_root()->type_id(), ifc_type::Ost_Typy);
  EXPECT_EQ(layers.storeys_root()->type_id(), ifc_type::Ost_Pietra);
  EXPECT_EQ(layers.container_root()->type_id(), 0);
  EXPECT_EQ(layers.count(), 7);
  EXPECT_EQ(layers.find_branch(ifc_type::Ost_Systems), layers.systems_branch());
  EXPECT_EQ(layers.find_branch(ifc_type::Ost_Layers), layers.layers_branch());
  EXPECT_EQ(layers.find_branch(ifc_type::IfcWall), nullptr);
  EXPECT_EQ(layers.types_root()->check_state(), Smp_Node::check_on);
}

struct Storey_Mode_Case {
  int32_t mode;
  // Storey nodes under the building, sorted, and the products under each.
  std::vector<std::string> storeys;
  std::vector<std::vector<std::string>> products;
};

TEST(LayerTree, StoreyMergeModes) {
  const std::vector<Storey_Mode_Case> cases = {
      // By GlobalId: every storey apart.
      {0,
       {"IfcBuildingStorey:Level 1", "IfcBuildingStorey:Level 1", "IfcBuildingStorey:Roof",
        "IfcBuildingStorey:Roof"},
       {}},
      // By elevation: 3.0004 and 3.0 merge; the roof without elevation stays apart from 6.0.
      {1,
       {"IfcBuildingStorey:Level 1", "IfcBuildingStorey:Roof", "IfcBuildingStorey:Roof"},
       {{"IfcWall:W1", "IfcWall:W2"}}},
      // By name: the two levels merge and so do the two roofs.
      {2,
       {"IfcBuildingStorey:Level 1", "IfcBuildingStorey:Roof"},
       {{"IfcWall:W1", "IfcWall:W2"}, {"IfcSlab:S2", "IfcWall:W3", "IfcWall:W4"}}},
  };
  Loaded model(data_path("layer_tree.ifc"));
  ASSERT_TRUE(model.built());
  for (const Storey_Mode_Case& c : cases) {
    SCOPED_TRACE(c.mode);
    model.tree().storey_merge_mode = c.mode;
    Lay_Tree layers;
    build_storey_branch(model.tree(), layers);
    const Lay_Tree_Node* building = building_of_storeys_branch(layers);
    ASSERT_NE(building, nullptr);
    std::vector<std::string> storeys;
    for (const Lay_Tree_Node* s : lay_children_of_type(building, ifc_type::IfcBuildingStorey))
      storeys.push_back(lay_label(s));
    std::sort(storeys.begin(), storeys.end());
    EXPECT_EQ(storeys, c.storeys);
    for (size_t i = 0; i < c.products.size(); ++i) {
      const Lay_Tree_Node* storey = child_named(building, c.storeys[i]);
      ASSERT_NE(storey, nullptr);
      EXPECT_EQ(products_below(storey), c.products[i]);
    }
    // The slab contained directly in the building stays under the building (key "brak" when
    // merging by name), whatever the mode.
    std::vector<std::string> direct;
    for (const Lay_Tree_Node* ch = building->first_child_lay(); ch; ch = ch->next_sibling_lay())
      if (ch->type_id() != ifc_type::IfcBuildingStorey)
        for (const std::string& p : products_below(ch)) direct.push_back(p);
    EXPECT_EQ(direct, std::vector<std::string>{"IfcSlab:S1"});
    // Rebuilding empties the branch first.
    const int32_t count = layers.count();
    build_storey_branch(model.tree(), layers);
    EXPECT_EQ(layers.count(), count);
  }
}

TEST(LayerTree, ElevationKeyRoundsHalvesToEvenAndClamps) {
  constexpr int32_t int_max = std::numeric_limits<int32_t>::max();
  constexpr int32_t int_min = std::numeric_limits<int32_t>::min();
  const struct {
    double elevation;
    int32_t key;
  } cases[] = {
      {3.0004, 3000},
      {3.0, 3000},
      {0.0625, 62},   // 62.5: halves go to the even neighbour
      {0.1875, 188},  // 187.5
      {-0.0625, -62},
      {1e300, int_max - 1},
      {-1e300, int_min},
      {std::numeric_limits<double>::infinity(), int_max - 1},
      {std::numeric_limits<double>::quiet_NaN(), int_max - 1},
      {2147483.647, int_max - 1},  // would meet the key of a storey without Elevation
  };
  for (const auto& c : cases) EXPECT_EQ(storey_elevation_key(c.elevation), c.key) << c.elevation;
}

TEST(LayerTree, LayersOfTheSameNameMerge) {
  Loaded model(data_path("layer_tree.ifc"));
  ASSERT_TRUE(model.built());
  Ifc_Project* project = model.tree().first_project();
  ASSERT_NE(project, nullptr);
  // Layer members are representations until the geometry run maps them to their products;
  // map them here the way that run does.
  // Owner of each layer's one item, by the layer's name and description.
  const std::map<std::string, std::string> owners = {
      {"A-WALL/first", "IfcWall:W1"}, {"A-WALL/second", "IfcWall:W3"}, {"A-OTHER/", "IfcWall:W2"}};
  int layer_count = 0;
  for (Grp_Tree_Node* layer = project->layers_node()->first_child_group(); layer;
       layer = layer->next_sibling_group(), ++layer_count) {
    ASSERT_NE(layer->object(), nullptr);
    ASSERT_NE(layer->first_child_group(), nullptr);
    const std::string key =
        narrow(layer->object()->get_name()) + "/" + narrow(layer->object()->get_description());
    ASSERT_EQ(owners.count(key), 1u) << key;
    Ifc_Tree_Node* owner = find_one(model.tree(), owners.at(key));
    ASSERT_NE(owner, nullptr);
    layer->first_child_group()->set_object(owner->object());
  }
  EXPECT_EQ(layer_count, 3);
  Lay_Tree layers;
  build_membership_branches(model.tree(), layers);
  EXPECT_EQ(lay_child_labels(layers.layers_branch()),
            (std::vector<std::string>{"IfcPresentationLayerAssignment:A-OTHER",
                                      "IfcPresentationLayerAssignment:A-WALL"}));
  const Lay_Tree_Node* wall_layer =
      child_named(layers.layers_branch(), "IfcPresentationLayerAssignment:A-WALL");
  ASSERT_NE(wall_layer, nullptr);
  EXPECT_EQ(lay_child_labels(wall_layer), (std::vector<std::string>{"IfcWall:W1", "IfcWall:W3"}));
  // Rebuilding empties the branches first.
  const int32_t count = layers.count();
  build_membership_branches(model.tree(), layers);
  EXPECT_EQ(layers.count(), count);
}

TEST(LayerTree, TypeBranchGroupsProductsAndPutsNewerRevisionAfterOlder) {
  Loaded model(data_path("layer_tree.ifc"));
  ASSERT_TRUE(model.built());
  // The last wall in tree order becomes the newer revision of the first one, so that only the
  // revision link can put it right after the older one.
  std::vector<Ifc_Product*> walls;
  for (Ifc_Tree_Node* n : all_nodes(model.tree()))
    if (n->type_id() == ifc_type::IfcWall && n->get_product()) walls.push_back(n->get_product());
  ASSERT_EQ(walls.size(), 4u);
  Ifc_Product* newer = walls.back();
  Ifc_Product* older = walls.front();
  newer->link_older(older);
  newer->set_change_flags(0x010);
  older->set_change_flags(0x008);

  Lay_Tree layers;
  build_type_branch(model.tree(), layers);
  const Lay_Tree_Node* wall_group = only_child_of_type(layers.types_root(), ifc_type::IfcWall);
  ASSERT_NE(wall_group, nullptr);
  EXPECT_EQ(wall_group->child_count(), 4);
  const Lay_Tree_Node* older_node = find_lay_node_of_product(layers.types_root(), older);
  ASSERT_NE(older_node, nullptr);
  ASSERT_NE(older_node->next_sibling_lay(), nullptr);
  EXPECT_EQ(older_node->next_sibling_lay()->linked_node()->get_product(), newer);
  // Spatial elements and openings are not listed.
  EXPECT_TRUE(lay_children_of_type(layers.types_root(), ifc_type::IfcBuildingStorey).empty());
  EXPECT_EQ(only_child_of_type(layers.types_root(), ifc_type::IfcSlab)->child_count(), 2);
  // A second build reuses the type groups.
  build_type_branch(model.tree(), layers);
  EXPECT_EQ(lay_children_of_type(layers.types_root(), ifc_type::IfcWall).size(), 1u);
}

// Services that count event pumps and run a handler in each, as the application's event loop
// could.
class Pumping_Services final : public Ui_Services {
 public:
  int show_warning(int, Warning_Args) override { return warning_result_ok; }
  std::unique_ptr<Wait_Window> open_wait_window(bool, int, Warning_Args) override {
    return nullptr;
  }
  void pump_events() override {
    ++pumps;
    if (handler) handler();
  }
  int pumps = 0;
  std::function<void()> handler;
};

TEST(LayerTree, TypeBuildPumpsEventsAndSurvivesReentry) {
  Ifc_Tree model;
  auto* root = new Ifc_Tree_Node(1, ifc_type::IfcProject);
  model.add_root(root);
  for (int i = 0; i < 1200; ++i) root->add_child(new Ifc_Tree_Node(2 + i, ifc_type::IfcWall));
  Lay_Tree layers;
  Pumping_Services services;
  int nested_storey_builds = 0;
  services.handler = [&] {
    // A handler that asks for a rebuild while the build runs.
    build_type_branch(model, layers);
    build_storey_branch(model, layers);
    ++nested_storey_builds;
  };
  Ui_Services* before = set_ui_services(&services);
  build_type_branch(model, layers);
  set_ui_services(before);
  EXPECT_EQ(services.pumps, 1201 / layer_build_pump_interval);
  EXPECT_EQ(nested_storey_builds, services.pumps);
  // The nested builds were skipped: nothing was added twice or deleted under the running one.
  EXPECT_EQ(layers.storeys_root()->child_count(), 0);
  EXPECT_EQ(layers.types_root()->child_count(), 0);  // nodes without products are not listed
}

}  // namespace
