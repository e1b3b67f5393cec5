#pragma once
// Small pieces the plug-in operations share: texts handed out, coordinates handed out, the
// nodes an id names.
#include <vector>

#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "math/vector3.h"
#include "plugin_host/plugin_types.h"

namespace plugin {

// A model text as handed out: null when absent or empty (an absent attribute reads as the pool's
// empty text).
inline const char16_t* text_or_null(const char16_t* text) {
  return text != nullptr && *text != 0 ? text : nullptr;
}

// Plug-ins see absolute model coordinates: the internal ones plus the model origin offset.
inline Vector3d to_absolute(const Vector3d& internal) { return internal + model_offset(); }

// The model a product of the model tree belongs to (its meshes' gate); null for a product
// without a node in a model.
inline Ifc_Tree* model_of(const Ifc_Product& product) {
  return product.tree_node() ? dynamic_cast<Ifc_Tree*>(product.tree_node()->tree()) : nullptr;
}

class PluginContainer;

// The nodes an id names: the selection list or every object for the pseudo ids (where
// accepted), else the node alone or the node with its subtree in pre-order.
class Node_Set {
 public:
  Node_Set(const PluginContainer& container, ObjectId id, bool pseudo_ids, bool subtree);
  const std::vector<Ifc_Tree_Node*>& nodes() const { return nodes_; }
  bool pseudo() const { return pseudo_; }

 private:
  std::vector<Ifc_Tree_Node*> nodes_;
  bool pseudo_ = false;
};

}  // namespace plugin
