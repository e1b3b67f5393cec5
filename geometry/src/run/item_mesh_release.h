#pragma once
// Item meshes that the world copies make redundant. A product's own items are copied into its
// world meshes; after the last copy of an item only its quantities still read its mesh, and
// those keep their figures (Ifc_Geometric_Representation_Item::release_mesh). Items that mapped
// items place stay whole: their meshes are shared and drawn as instances.
//
// The copies run on the run's workers, a product at a time; the thread that makes an item's last
// copy releases it (measuring its figures can take far longer than copying it: an open or
// inconsistent mesh is measured as if repaired). No thread reads the item after that.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ifc/geometry_run_context.h"
#include "ifc/ifc_entities.h"
#include "worker_guard.h"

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
  // Counts over the products how often each own item with faces is copied; items that any
  // mapped item places are left out. Items whose release failed go to `failures`.
  Item_Mesh_Release(const Mesh_Gate::Edit& edit, const std::vector<Ifc_Product*>& products,
                    Run_Failures& failures);
  Item_Mesh_Release(const Item_Mesh_Release&) = delete;
  Item_Mesh_Release& operator=(const Item_Mesh_Release&) = delete;

  // After the product's world copies, on the thread that made them (any thread, side by side):
  // releases the items that no other product copies any more. The figures measure with the
  // thread's run context.
  void copied(Ifc_Product& product);

 private:
  static constexpr int64_t never_released = INT64_MAX / 2;

  const Mesh_Gate::Edit& edit_;
  Run_Failures& failures_;
  // Each item's slot in copies_left_; the map does not change once made.
  std::unordered_map<Ifc_Geometric_Representation_Item*, size_t> slots_;
  std::unique_ptr<std::atomic<int64_t>[]> copies_left_;
};
