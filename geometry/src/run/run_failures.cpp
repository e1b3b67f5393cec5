/*
 * Traces the recorded failures back to the products they touched. finish tests each product
 * through concerns, which matches it directly, by its own meshes or by the items it places or
 * holds, so one failed shared item can flag several products.
 */
#include "ifc/geometry_issues.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_geom_representation.h"
#include "ifc/ifc_product.h"
#include "worker_guard.h"

namespace {

// Calls f(item) for every geometric item of the product's representations, with or without a
// mesh (an item whose build failed may have none).
template <class F>
void for_each_direct_item(const Ifc_Product& product, F f) {
  if (!product.representation()) return;
  for (Ifc_Representation* r : product.representation()->representations())
    for (Ifc_Representation_Item* item : r->items())
      if (Ifc_Geometric_Representation_Item* g = item ? item->as_geometric_item() : nullptr) f(*g);
}

}  // namespace

// Takes no lock itself: finish already holds mutex_, and one thread must not lock a std::mutex
// twice.
bool Run_Failures::concerns(Ifc_Product& product) const {
  if (products_.count(&product)) return true;
  if (!meshes_.empty()) {
    for (const OpenGL::Solid* mesh : product.meshes())
      if (meshes_.count(mesh)) return true;
  }
  if (!meshes_.empty() || !items_.empty()) {
    std::vector<Ifc_Geometric_Representation_Item*> placed;
    product.list_mapped_items(placed);
    for (const Ifc_Geometric_Representation_Item* item : placed)
      if (meshes_.count(&item->mesh()) || items_.count(item)) return true;
  }
  bool copied = false;
  if (!items_.empty()) {
    for_each_direct_item(product, [&](const Ifc_Geometric_Representation_Item& item) {
      copied = copied || items_.count(&item) != 0;
    });
  }
  return copied;
}

void Run_Failures::finish(const std::vector<Ifc_Product*>& products, Geometry_Run_Stats& stats) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (products_.empty() && meshes_.empty() && items_.empty()) return;
  for (Ifc_Product* product : products) {
    if (!concerns(*product)) continue;
    product->geometry_issues |= geometry_issue_failed;
    // With a count of zero on entry, only the first flagged product sets the id; later ones just
    // raise the count.
    if (stats.failed_products++ == 0) stats.first_failed_id = product->file_id();
  }
  // Emptied so that a later call does not flag the same products again.
  products_.clear();
  meshes_.clear();
  items_.clear();
}
