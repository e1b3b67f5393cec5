// Registries on the process-wide current id tables.
#include "ifc/ifc_context.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/spatial_types.h"
#include "ifc/step_store.h"
#include "prepared_objects_access.h"

void register_object(Ifc_Node* object) {
  Dptr_vct<Ifc_Node*>* table = ifc_context().objects;
  if (!object || !table) return;
  // Workers making objects ahead write into the table: it moves only once they are done.
  if (object->id() >= table->capacity()) prepared_before_table_growth();
  ifc_table_store(*table, object->id(), object);
}

Ifc_Node* find_object(uint32_t id) {
  Dptr_vct<Ifc_Node*>* table = ifc_context().objects;
  return (table && id < table->count()) ? *table->at(id) : nullptr;
}

void register_node(Ifc_Tree_Node* node) {
  Dptr_vct<Ifc_Tree_Node*>* table = ifc_context().nodes;
  if (node && table) ifc_table_store(*table, uint32_t(node->entity_id()), node);
}

Ifc_Tree_Node* find_node(uint32_t id) {
  Dptr_vct<Ifc_Tree_Node*>* table = ifc_context().nodes;
  return (table && id < table->count()) ? *table->at(id) : nullptr;
}

namespace {
void give_object(Ifc_Tree_Node* node, Ifc_Node* object) {
  node->set_object(object);
  if (object && object->is_product()) static_cast<Ifc_Product*>(object)->set_tree_node(node);
}

// Ports are never shown; making a node for one would only leave it unowned.
bool never_gets_a_node(const Step_Entity* record) {
  return record && record->type_id == ifc_type::IfcDistributionPort;
}
}  // namespace

Ifc_Tree_Node* new_node_for_entity(const Step_Entity* record) {
  if (!record) throw EntityNotFoundException();
  if (ifc_is_spatial_structure_type(record->type_id))
    return new Tree_Ost_Building_Node(int32_t(record->new_id), record->type_id);
  // A record of a type the table lacks shows the name the file gives it.
  return new Ifc_Tree_Node(int32_t(record->new_id), step_record_shown_type(record));
}

Ifc_Tree_Node* node_for_entity(const Step_Entity* record) {
  if (!record || never_gets_a_node(record)) return nullptr;
  Ifc_Tree_Node* node = find_node(record->new_id);
  if (!node) {
    Ifc_Node* object = ifc_get_or_create(record);
    if (!object) return nullptr;
    register_object(object);
    node = new_node_for_entity(record);
    give_object(node, object);
    register_node(node);
    return node;
  }
  if (!node->get_parent()) return node;
  if (node->is_product()) {
    node->unlink();  // a product has one place only; the caller re-inserts it
    return node;
  }
  return new Ifc_Tree_Node(*node);
}

Ifc_Tree_Node* node_for_id(uint32_t id) {
  if (Ifc_Tree_Node* node = find_node(id)) return node;
  const Step_Entity* record = id < step_store_count() ? step_store_get(id) : nullptr;
  if (never_gets_a_node(record)) return nullptr;
  Ifc_Tree_Node* node = new_node_for_entity(record);
  give_object(node, ifc_get_or_create(record));
  register_node(node);
  return node;
}

Ifc_Tree_Node* bind_object_to_node(Ifc_Node* object) {
  if (!object) return nullptr;
  Ifc_Tree_Node* node = find_node(object->id());
  if (!node) return nullptr;
  node->set_entity_id(int32_t(object->id()));
  // A node that holds the object already keeps its own type: the terrain node of a split site
  // stands for a site object under a type of its own.
  if (node->object() != object) node->set_type_id(object->type_id());
  give_object(node, object);
  register_node(node);
  return node;
}
