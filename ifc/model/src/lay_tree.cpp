/*
 * Builds a tree with three roots, for types, storeys and a container that holds the layer, system,
 * zone and group branches, and finds nodes in it. A node either stands alone with a type id or is
 * linked to an Ifc_Tree_Node, from which it takes its state, name and description.
 */
#include "ifc/lay_tree.h"

#include "ifc/ifc_node.h"
#include "ifc/ifc_schema.h"
#include "foundation/text_util.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"

Lay_Tree_Node::Lay_Tree_Node() { set_check_state(check_on); }

Lay_Tree_Node::Lay_Tree_Node(int32_t type_id) : type_id_(type_id) { set_check_state(check_on); }

// The type id and the expanded state are copied once, so later changes in the linked node do not
// reach them.
Lay_Tree_Node::Lay_Tree_Node(Ifc_Tree_Node* linked) : linked_(linked) {
  if (!linked) {
    set_check_state(check_on);
    return;
  }
  type_id_ = linked->type_id();
  set_check_state(linked->is_active() ? check_on : check_off);
  set_expanded(linked->is_expanded());
}

int Lay_Tree_Node::get_check_state() const {
  // Read from the linked product at each call, not from the state set in the constructors; nodes
  // without a product report check_none.
  if (linked_ && linked_->is_product()) return linked_->is_active() ? check_on : check_off;
  return check_none;
}

const char16_t* Lay_Tree_Node::get_name() const {
  // The node's own name wins, then the linked object's. The type caption serves unlinked nodes
  // only, so a link without an object gives null.
  if (!wcs_empty(own_name_)) return own_name_;
  if (linked_) {
    const Ifc_Node* object = linked_->object();
    return object ? object->get_name() : nullptr;
  }
  return ifc_type_caption(type_id_).c_str();
}

const char16_t* Lay_Tree_Node::get_description() const {
  if (!wcs_empty(own_description_)) return own_description_;
  if (!linked_) return nullptr;
  const Ifc_Node* object = linked_->object();
  return object ? object->get_description() : nullptr;
}

Lay_Tree::Lay_Tree() {
  types_root_ = new Lay_Tree_Node(ifc_type::Ost_Typy);
  types_root_->set_expanded(true);
  storeys_root_ = new Lay_Tree_Node(ifc_type::Ost_Pietra);
  container_root_ = new Lay_Tree_Node(int32_t(0));
  add_root(types_root_);
  add_root(storeys_root_);
  add_root(container_root_);
  layers_ = new Lay_Tree_Node(ifc_type::Ost_Layers);
  layers_->set_expanded(true);
  systems_ = new Lay_Tree_Node(ifc_type::Ost_Systems);
  zones_ = new Lay_Tree_Node(ifc_type::Ost_Zones);
  groups_ = new Lay_Tree_Node(ifc_type::Ost_Groups);
  container_root_->add_child(layers_);
  container_root_->add_child(systems_);
  container_root_->add_child(zones_);
  container_root_->add_child(groups_);
}

// Looks only at direct children of the container, so the types and storeys roots are not found
// here.
Lay_Tree_Node* Lay_Tree::find_branch(int32_t type_id) const {
  for (Lay_Tree_Node* n = container_root_->first_child_lay(); n; n = n->next_sibling_lay())
    if (n->type_id() == type_id) return n;
  return nullptr;
}

Lay_Tree_Node* find_lay_node_of_product(const Lay_Tree_Node* node, const Ifc_Product* product) {
  if (!node || !product) return nullptr;
  // The search starts below the given node, which is not tested itself. The casts need every node
  // visited to be a Lay_Tree_Node.
  for (Smp_Node* n = node->first_child(); n; n = n->next_in_tree()) {
    const Ifc_Tree_Node* linked = static_cast<Lay_Tree_Node*>(n)->linked_node();
    if (linked && linked->get_product() == product) return static_cast<Lay_Tree_Node*>(n);
  }
  return nullptr;
}
