// Handlers of material associations, classifications and IFC4 material properties.
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_materials.h"
#include "ifc_relationships.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/step_access.h"
#include "rel_attributes.h"
#include "ifc/ifc_property_nodes.h"

namespace {

// Appends the node of a material record to the target; `as_layer` marks it as a material node.
void append_material(Ifc_Tree_Node* target, const Step_Entity* material, bool as_layer) {
  if (!material) return;
  Ifc_Tree_Node* node = node_for_entity(material);
  if (!node) return;
  if (as_layer) node->set_type_id(ifc_type::Ost_LayerNode);
  target->add_child(node);
}

// Each element of list attribute i of the record, as a material node.
void append_material_list(Ifc_Tree_Node* target, const Step_Entity* record, int i) {
  for_each_listed_record(
      record, i, [&](const Step_Entity* material) { append_material(target, material, true); });
}

// The Material of each profile of a material profile set.
void append_profile_materials(Ifc_Tree_Node* target, const Step_Entity* profile_set) {
  if (!profile_set) return;
  for_each_listed_record(
      profile_set, rel_attribute::material_profile_set::material_profiles,
      [&](const Step_Entity* profile) {
        append_material(
            target, step_param_entity(profile, rel_attribute::material_profile::material), false);
      });
}

void append_materials_of(Ifc_Tree_Node* target, const Step_Entity* m) {
  switch (m->type_id) {
    case ifc_type::IfcMaterial:
    case ifc_type::IfcMaterialLayer:
      append_material(target, m, true);
      break;
    case ifc_type::IfcMaterialLayerSet:
      append_material_list(target, m, rel_attribute::material_lists::materials);
      break;
    case ifc_type::IfcMaterialLayerSetUsage: {
      const Step_Entity* set = step_param_entity(m, rel_attribute::material_set_usage::for_set);
      if (set) append_material_list(target, set, rel_attribute::material_lists::materials);
      break;
    }
    case ifc_type::IfcMaterialList:
      append_material_list(target, m, rel_attribute::material_lists::materials);
      break;
    case ifc_type::IfcMaterialProfileSet:
      append_profile_materials(target, m);
      break;
    case ifc_type::IfcMaterialProfileSetUsage:
      append_profile_materials(target,
                               step_param_entity(m, rel_attribute::material_set_usage::for_set));
      break;
    default:
      break;
  }
}

void add_classification(Ifc_Node* object, Ifc_Node* classification) {
  Dptr_vct<Ifc_Node*>* list = object ? object->get_classifications() : nullptr;
  if (list) list->add(classification);
}

}  // namespace

void ifc_rel_associates_material(const Step_Entity* record) {
  namespace attribute = rel_attribute::associates;
  const Step_Entity* material = step_param_entity(record, attribute::relating);
  if (!material) return;
  for_each_listed_record(record, attribute::related_objects, [&](const Step_Entity* related) {
    Ifc_Tree_Node* target = node_for_id(related->new_id);
    if (target) append_materials_of(target, material);
  });
}

void ifc_rel_associates_classification(const Step_Entity* record) {
  namespace attribute = rel_attribute::associates;
  Ifc_Node* classification = ifc_attribute_object(record, attribute::relating);
  if (!classification) return;
  for_each_listed_record(record, attribute::related_objects, [&](const Step_Entity* related) {
    add_classification(ifc_get_or_create(related), classification);
  });
}

void ifc_material_classification(const Step_Entity* record) {
  namespace attribute = rel_attribute::material_classification_relationship;
  auto* material =
      dynamic_cast<Ifc_Material*>(ifc_attribute_object(record, attribute::classified_material));
  if (!material) return;
  for_each_listed_record(record, attribute::material_classifications, [&](const Step_Entity* c) {
    Ifc_Node* classification = ifc_get_or_create(c);
    if (classification) add_classification(material, classification);
  });
}

void ifc_material_properties(const Step_Entity* record) {
  namespace attribute = rel_attribute::material_properties;
  auto* material = dynamic_cast<Ifc_Material*>(ifc_attribute_object(record, attribute::material));
  if (!material) return;
  // One own node per material, shared by all its property groups.
  Ifc_Tree_Node*& own = material->own_node();
  if (!own) own = new Ifc_Tree_Node(0, ifc_type::Ost_PropertyBranch);
  Ifc_Tree_Node* group = ifc_new_property_set_node(
      record->type_id, step_param_text(record, attribute::name), ifc_group_plain);
  if (!group) return;
  own->add_child(group);
  for_each_listed_record(record, attribute::properties, [&](const Step_Entity* property) {
    group->add_child(node_for_entity(property));
  });
}
