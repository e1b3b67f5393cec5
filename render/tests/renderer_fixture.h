#pragma once
// The renderer's shared test model (data/renderer_fixture.ifc), read with the real reader and
// built into its model tree: building A with storeys A0 (elevation 0), A1 (3) and A2 (none,
// standing at 6), building B 20 m along x with B1 (3, as A1) and B0 (-3); walls WA0 .. WB0, an
// opening O1 in WA0 filled by door D1, window N1, space S1, column C1 (a mapped item), column C2
// (the same map again, scaled by 2 and turned 30 degrees) and grid G1 (U axes 1-3, V axes A, B).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/model_load.h"
#include "ui/headless_services.h"

namespace renderer_fixture {

inline std::string data_path(const char* name) {
  return std::string(RENDER_TEST_DATA_DIR) + "/" + name;
}

inline std::string narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += *text < 128 ? char(*text) : '?';
  return out;
}

inline std::string name_of(const Ifc_Tree_Node* node) { return narrow(node->get_name()); }
inline std::string name_of(const Ifc_Product* product) {
  return product && product->tree_node() ? name_of(product->tree_node()) : std::string();
}

struct Box {
  Vector3d min;
  Vector3d max;
};

// World boxes of the fixture's products in metres, as the geometry run makes them.
inline const std::map<std::string, Box>& product_boxes() {
  static const std::map<std::string, Box> boxes = {
      {"WA0", {{0, 0, 0}, {4, 0.2, 3}}},          {"WA1", {{0, 0, 3}, {4, 0.2, 6}}},
      {"WA2", {{0, 0, 6}, {4, 0.2, 9}}},          {"WB1", {{20, 0, 3}, {24, 0.2, 6}}},
      {"WB0", {{20, 0, -3}, {24, 0.2, 0}}},       {"O1", {{0.5, -0.1, 0}, {1.5, 0.3, 2}}},
      {"D1", {{0.5, 0.075, 0}, {1.5, 0.125, 2}}}, {"N1", {{1.5, 0.075, 4}, {2.5, 0.125, 5}}},
      {"S1", {{0, 0.5, 3}, {4, 3.5, 5.8}}},       {"C1", {{20.85, 0.85, 3}, {21.15, 1.15, 6}}},
      {"G1", {{-1, -1, 0}, {9, 6, 0}}},
  };
  return boxes;
}

// The fixture loaded (geometry classes installed); every product of the table gets its box.
class Model {
 public:
  Model() : scope_(services_) {
    geometry_init();
    load_ = load_model(utf8_to_utf16(data_path("renderer_fixture.ifc")));
    if (!load_.built || !load_.tree) {
      ADD_FAILURE() << "the renderer fixture did not load: " << load_.error;
      return;
    }
    for (Smp_Node* n = load_.tree->first_root(); n; n = n->next_in_tree()) {
      Ifc_Product* product = static_cast<Ifc_Tree_Node*>(n)->get_product();
      if (!product) continue;
      auto it = product_boxes().find(name_of(product));
      if (it != product_boxes().end()) product->set_world_box(it->second.min, it->second.max);
    }
  }
  ~Model() { release_model_load(load_); }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  Ifc_Tree* tree() { return load_.tree.get(); }

  Ifc_Tree_Node* node(const std::string& name) {
    for (Smp_Node* n = tree()->first_root(); n; n = n->next_in_tree()) {
      auto* node = static_cast<Ifc_Tree_Node*>(n);
      if (name_of(node) == name) return node;
    }
    ADD_FAILURE() << "no node " << name;
    return nullptr;
  }
  Ifc_Product* product(const std::string& name) {
    Ifc_Tree_Node* n = node(name);
    return n ? n->get_product() : nullptr;
  }

 private:
  Headless_Services services_;
  Scoped_Ui_Services scope_;
  Model_Load load_;
};

}  // namespace renderer_fixture
