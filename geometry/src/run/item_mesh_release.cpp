#include "item_mesh_release.h"

Item_Mesh_Release::Item_Mesh_Release(const std::vector<Ifc_Product*>& products,
                                     Run_Failures& failures)
    : failures_(failures) {
  std::unordered_map<Ifc_Geometric_Representation_Item*, int64_t> copies;
  std::vector<Ifc_Geometric_Representation_Item*> placed;
  for (Ifc_Product* p : products) {
    for_each_copied_item(*p, [&copies](Ifc_Geometric_Representation_Item& g) { ++copies[&g]; });
    p->list_mapped_items(placed);
  }
  for (Ifc_Geometric_Representation_Item* g : placed) copies.erase(g);
  copies_left_ = std::make_unique<std::atomic<int64_t>[]>(copies.size());
  slots_.reserve(copies.size());
  for (const auto& [item, count] : copies) {
    const size_t slot = slots_.size();
    slots_.emplace(item, slot);
    copies_left_[slot].store(count, std::memory_order_relaxed);
  }
}

void Item_Mesh_Release::copied(Ifc_Product& product) {
  for_each_copied_item(product, [this](Ifc_Geometric_Representation_Item& g) {
    auto it = slots_.find(&g);
    if (it == slots_.end()) return;
    // The last copy: the other threads' copies of the item came before its count fell to zero.
    if (copies_left_[it->second].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (!run_worker_job([&g] { g.release_mesh(); })) failures_.add(&g);
  });
}
