#include "item_mesh_release.h"

#include "foundation/shared_parts.h"

Item_Mesh_Release::Item_Mesh_Release(const Mesh_Gate::Edit& edit,
                                     const std::vector<Ifc_Product*>& products,
                                     Run_Failures& failures)
    : edit_(edit), failures_(failures) {
  std::vector<int64_t> copies;
  std::vector<Ifc_Geometric_Representation_Item*> placed;
  for (Ifc_Product* p : products) {
    for_each_copied_item(*p, [this, &copies](Ifc_Geometric_Representation_Item& g) {
      const auto [it, fresh] = slots_.try_emplace(&g, copies.size());
      if (fresh) copies.push_back(0);
      ++copies[it->second];
    });
    p->list_mapped_items(placed);
  }
  // An item that a mapped item places keeps a count that no product's copies bring to zero.
  for (Ifc_Geometric_Representation_Item* g : placed)
    if (auto it = slots_.find(g); it != slots_.end()) copies[it->second] = never_released;
  copies_left_ = std::make_unique<std::atomic<int64_t>[]>(copies.size());
  for (size_t slot = 0; slot < copies.size(); ++slot)
    copies_left_[slot].store(copies[slot], std::memory_order_relaxed);
}

void Item_Mesh_Release::copied(Ifc_Product& product) {
  for_each_copied_item(product, [this](Ifc_Geometric_Representation_Item& g) {
    auto it = slots_.find(&g);
    if (it == slots_.end()) return;
    // The last copy: the other threads' copies of the item came before its count fell to zero.
    if (copies_left_[it->second].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // The job of the last copy owns the item from then on.
    const Job_Owner_Mark job(&g);
    if (!run_worker_job([this, &g] { g.release_mesh(edit_); })) failures_.add(&g);
  });
}
