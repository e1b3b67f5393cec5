#include "item_mesh_release.h"

#include <vector>

#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"

Item_Mesh_Release::Item_Mesh_Release(Ifc_Tree& tree) {
  std::vector<Ifc_Geometric_Representation_Item*> placed;
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product();
    if (!p) continue;
    for_each_copied_item(*p, [this](Ifc_Geometric_Representation_Item& g) { ++copies_left_[&g]; });
    p->list_mapped_items(placed);
  }
  for (Ifc_Geometric_Representation_Item* g : placed) copies_left_.erase(g);
}

void Item_Mesh_Release::copied(Ifc_Product& product) {
  for_each_copied_item(product, [this](Ifc_Geometric_Representation_Item& g) {
    auto it = copies_left_.find(&g);
    if (it == copies_left_.end() || --it->second > 0) return;
    copies_left_.erase(it);
    g.release_mesh();
  });
}
