#pragma once
// Item meshes that the world copies make redundant. A product's own items are copied into its
// world meshes; after the last copy of an item only its quantities still read its mesh, and
// those keep their figures (Ifc_Geometric_Representation_Item::release_mesh). Items that mapped
// items place stay whole: their meshes are shared and drawn as instances.
//
// Measuring the figures of a mesh can take far longer than copying it (an open or inconsistent
// mesh is measured as if repaired), so worker threads release the items while the main thread
// goes on copying. An item is handed over only after its last copy, so no thread reads it again.
#include <cstddef>
#include <cstdint>
#include <thread>
#include <unordered_map>
#include <vector>

#include "geometry_job_stack.h"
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
  // Counts, over the products in the order of the world copies (the tree's), how often each own
  // item with faces is copied; items that any mapped item places are left out. Starts
  // the run's workers as release threads (at least one), which measure with the run's context.
  // Items whose release failed go to `failures`.
  Item_Mesh_Release(const std::vector<Ifc_Product*>& products, Geometry_Run_Context& run,
                    Run_Failures& failures);
  // Finishes the releases still under way.
  ~Item_Mesh_Release();
  Item_Mesh_Release(const Item_Mesh_Release&) = delete;
  Item_Mesh_Release& operator=(const Item_Mesh_Release&) = delete;

  // After the product's world copies: hands the items that no later product copies to the
  // release threads.
  void copied(Ifc_Product& product);
  // Waits until every item handed over is released and ends the threads. The figures measure
  // with the kernel's current tolerance: call it before that changes.
  void finish();
  // Items whose meshes are still to be handed over.
  std::size_t pending() const { return copies_left_.size(); }

 private:
  std::unordered_map<Ifc_Geometric_Representation_Item*, int64_t> copies_left_;
  // Items gathered before they go to the threads in one push.
  std::vector<Ifc_Geometric_Representation_Item*> due_;
  Geometry_Job_Stack<Ifc_Geometric_Representation_Item> jobs_;
  std::vector<std::thread> threads_;
};
