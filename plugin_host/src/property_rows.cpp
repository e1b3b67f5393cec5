/*
 * Decides which nodes of an object's property branch count as sets and as rows, and turns a set or
 * property index back into its node. Both lookups number only the nodes their predicate accepts,
 * so a listing agrees with them only while it counts by the same predicates.
 */
#include "property_rows.h"

#include "ifc/ifc_node.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"

namespace plugin {

bool is_property_set_node(const Ifc_Tree_Node* node) {
  return node && dynamic_cast<const Ifc_Root*>(node->object()) != nullptr;
}

bool is_property_row_node(const Ifc_Tree_Node* node) {
  const Ifc_Node* object = node ? node->object() : nullptr;
  if (!object) return false;
  switch (object->type_id()) {
    case ifc_type::IfcPhysicalSimpleQuantity:
    case ifc_type::IfcQuantityArea:
    case ifc_type::IfcQuantityCount:
    case ifc_type::IfcQuantityLength:
    case ifc_type::IfcQuantityTime:
    case ifc_type::IfcQuantityVolume:
    case ifc_type::IfcQuantityWeight:
    case ifc_type::IfcPropertySingleValue:
    case ifc_type::IfcPropertyBoundedValue:
    case ifc_type::IfcPropertyEnumeratedValue:
    case ifc_type::IfcPropertyListValue:
      return true;
    default:
      return false;
  }
}

Ifc_Tree_Node* property_set_node(const Ifc_Tree_Node& object_node, int32_t set_index) {
  Ifc_Tree_Node* found = nullptr;
  for_each_set(object_node, [&](Ifc_Tree_Node& set, int32_t index) {
    // Returning false once the set is found ends the walk.
    if (index == set_index) found = &set;
    return found == nullptr;
  });
  return found;
}

Ifc_Tree_Node* property_row_node(const Ifc_Tree_Node& set, int32_t property_index) {
  int32_t index = 0;
  // The index advances only on accepted nodes: with a row, another node and a row, index 1 names
  // the third child.
  for (Ifc_Tree_Node* c = set.first_child_node(); c; c = c->next_sibling_node())
    if (is_property_row_node(c) && index++ == property_index) return c;
  return nullptr;
}

}  // namespace plugin
