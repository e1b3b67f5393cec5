#pragma once
// Which rows of an object's property branch plug-ins count: the sets (children whose object is
// an IFC root entity: property sets and element quantities) and, within a set, the properties
// and quantities a property record can be made of. The listing operations and the property
// row a plug-in makes current share this numbering.
#include "ifc/ifc_tree_node.h"
#include "plugin_host/plugin_types.h"

namespace plugin {

bool is_property_set_node(const Ifc_Tree_Node* node);
bool is_property_row_node(const Ifc_Tree_Node* node);

// Calls visit(set node, set index) for every set of the object's node, in order, until visit
// returns false.
template <class Visit>
void for_each_set(const Ifc_Tree_Node& object_node, Visit visit) {
  const Ifc_Tree_Node* branch = object_node.find_property_branch();
  if (branch == nullptr) return;
  int32_t index = 0;
  for (Ifc_Tree_Node* c = branch->first_child_node(); c; c = c->next_sibling_node())
    if (is_property_set_node(c) && !visit(*c, index++)) return;
}

// The set node of that index; null when there is none.
Ifc_Tree_Node* property_set_node(const Ifc_Tree_Node& object_node, int32_t set_index);
// The row of the set's property of that index; null when there is none.
Ifc_Tree_Node* property_row_node(const Ifc_Tree_Node& set, int32_t property_index);
// The record of a property row (set and property indexes 0): its name and its value, the first
// value of a list, the lower bound of a bounded value; false for any other node.
bool property_record(const Ifc_Tree_Node& node, PropertyInfo& out);

}  // namespace plugin
