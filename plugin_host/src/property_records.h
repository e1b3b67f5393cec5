#pragma once
// How plug-ins number an object's property sets and properties, and the record a property or
// quantity becomes. The select-property row of the property grid is found by the same numbers.
#include <cstdint>

#include "plugin_host/plugin_types.h"

class Ifc_Tree_Node;

namespace plugin {

// A child of an object's property branch is one of its sets when its object is an IFC root
// entity (property sets, element quantities); the sets are numbered 0, 1, ... in branch order.
bool is_property_set(const Ifc_Tree_Node& child);
// The set node of that index under the node's property branch; null when there is none.
Ifc_Tree_Node* property_set_node(const Ifc_Tree_Node& object_node, int32_t set_index);
// Fills the record (indexes 0) of a property or quantity node; false when the node makes none.
// Within a set the nodes that make a record are numbered 0, 1, ...
bool property_record(const Ifc_Tree_Node& node, PropertyInfo& out);
// The row select_property names: the set's own node for a negative property index, else the
// set's child with that property index; null when there is none.
Ifc_Tree_Node* property_row_node(const Ifc_Tree_Node& object_node, int32_t set_index,
                                 int32_t property_index);

}  // namespace plugin
