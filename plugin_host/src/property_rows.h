#pragma once
// Which rows of an object's property branch plug-ins count: the sets (children whose object is
// an IFC root entity: property sets and element quantities) and, within a set, the properties
// and quantities a property record can be made of. The listing operations and the property
// row a plug-in makes current share this numbering.
#include "plugin_host/plugin_types.h"

class Ifc_Tree_Node;

namespace plugin {

bool is_property_set_node(const Ifc_Tree_Node* node);
bool is_property_row_node(const Ifc_Tree_Node* node);
// The record of a property row (set and property indexes 0): its name and its value, the first
// value of a list, the lower bound of a bounded value; false for any other node.
bool property_record(const Ifc_Tree_Node& node, PropertyInfo& out);

}  // namespace plugin
