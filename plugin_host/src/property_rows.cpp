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

}  // namespace plugin
