#pragma once
// Item meshes that the world copies make redundant. A product's own items are copied into its
// world meshes; after the last copy of an item only its quantities still read its mesh, and
// those keep their figures (Ifc_Geometric_Representation_Item::release_mesh). Items that mapped
// items place stay whole: their meshes are shared and drawn as instances.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "ifc/ifc_entities.h"

// Calls f(item) for every own geometric item with faces of the product, in the order (and as
// often) as the world copies take them.
template <class F>
void for_each_copied_item(Ifc_Product& product, F f) {
  if (!product.representation()) return;
  for (Ifc_Representation* r : product.representation()->representations()) {
    for (Ifc_Representation_Item* item : r->items()) {
      Ifc_Geometric_Representation_Item* g = item ? item->as_geometric_item() : nullptr;
      if (g && g->mesh().face_count != 0) f(*g);
    }
  }
}

class Item_Mesh_Release {
 public:
  // Counts, over the products of the tree in the walk of the world copies, how often each own
  // item with faces is copied; items that any mapped item places are left out.
  explicit Item_Mesh_Release(Ifc_Tree& tree);
  // After the product's world copies: releases the meshes of its own items that no later
  // product copies.
  void copied(Ifc_Product& product);
  // Items whose meshes are still to be released.
  std::size_t pending() const { return copies_left_.size(); }

 private:
  std::unordered_map<Ifc_Geometric_Representation_Item*, int64_t> copies_left_;
};
