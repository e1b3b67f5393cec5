// Handlers of property definitions and type objects.
#include "ifc/ifc_element_kinds.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_property_nodes.h"
#include "ifc/ifc_product.h"
#include "ifc_relationships.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/step_access.h"
#include "rel_append.h"
#include "rel_attributes.h"

namespace {

// The node of a property set or an element quantity; null for other definitions (door and
// window lining and panel properties, type objects).
Ifc_Tree_Node* definition_node(const Step_Entity* definition) {
  switch (definition->type_id) {
    case ifc_type::IfcPropertySet:
      return ifc_property_set_node(definition);
    case ifc_type::IfcElementQuantity:
      return ifc_element_quantity_node(definition);
    default:
      return nullptr;
  }
}

bool is_empty_text(const char16_t* text) { return !text || !text[0]; }

// Name and description fall back to the type's; the kind is refined by the type.
void take_from_type(Ifc_Tree_Node* object_node, Ifc_Tree_Node* type_node) {
  if (is_empty_text(object_node->get_name())) object_node->set_name(type_node->get_name());
  if (is_empty_text(object_node->get_description()))
    object_node->set_description(type_node->get_description());
  Ifc_Product* product = object_node->get_product();
  if (!product || product->element_kind() == ifc_kind::none) return;
  const int32_t kind = type_element_kind(type_node);
  if (kind != ifc_kind::none) product->set_element_kind(kind);
}

}  // namespace

void ifc_rel_defines_by_properties(const Step_Entity* record) {
  namespace attribute = rel_attribute::defines_by_properties;
  const Step_Entity* definition =
      step_param_entity(record, attribute::relating_property_definition);
  if (!definition) return;
  for_each_listed_record(record, attribute::related_objects, [&](const Step_Entity* related) {
    Ifc_Tree_Node* target = node_for_id(related->new_id);
    if (!target || rel_closes_loop(find_node(definition->new_id), target)) return;
    Ifc_Tree_Node* set = definition_node(definition);
    if (set) target->get_property_branch()->add_child(set);
  });
}

void ifc_rel_defines_by_type(const Step_Entity* record) {
  namespace attribute = rel_attribute::defines_by_type;
  const Step_Entity* type = step_param_entity(record, attribute::relating_type);
  if (!type) return;
  for_each_listed_record(record, attribute::related_objects, [&](const Step_Entity* related) {
    Ifc_Tree_Node* object_node = node_for_id(related->new_id);
    if (!object_node || rel_closes_loop(find_node(type->new_id), object_node)) return;
    // From the second object on the placed type node comes back as a copy.
    Ifc_Tree_Node* type_node = node_for_entity(type);
    if (!type_node) return;
    object_node->add_child(type_node);
    take_from_type(object_node, type_node);
    for_each_listed_record(type, rel_attribute::type_object::has_property_sets,
                           [&](const Step_Entity* definition) {
                             Ifc_Tree_Node* set = definition_node(definition);
                             if (set) object_node->get_property_branch()->add_child(set);
                           });
  });
}
