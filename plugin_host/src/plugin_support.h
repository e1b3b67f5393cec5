#pragma once
// Small pieces the plug-in operations share: texts handed out, coordinates handed out, walks.
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "math/vector3.h"

namespace plugin {

// A model text as handed out: null when absent or empty (an absent attribute reads as the pool's
// empty text).
inline const char16_t* text_or_null(const char16_t* text) {
  return text != nullptr && *text != 0 ? text : nullptr;
}

// Plug-ins see absolute model coordinates: the internal ones plus the model origin offset.
inline Vector3d to_absolute(const Vector3d& internal) { return internal + model_offset(); }

// Calls visit(node) for the node and every node below it, in pre-order.
template <class Visit>
void for_each_in_subtree(Ifc_Tree_Node* node, Visit visit) {
  const Smp_Node* end = node;
  for (Smp_Node* n = node; n != nullptr;) {
    visit(static_cast<Ifc_Tree_Node*>(n));
    if (n->first_child() != nullptr) {
      n = n->first_child();
      continue;
    }
    while (n != end && n->next_sibling() == nullptr) n = n->get_parent();
    n = n == end ? nullptr : n->next_sibling();
  }
}

}  // namespace plugin
