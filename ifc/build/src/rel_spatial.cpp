// Handlers that build the spatial hierarchy: aggregation, containment, voids and fillings.
#include "ifc/ifc_elements.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc_relationships.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"
#include "rel_append.h"
#include "rel_attributes.h"
#include "tree_colours.h"
#include "ifc/spatial_types.h"

bool rel_closes_loop(const Ifc_Tree_Node* node, const Ifc_Tree_Node* target) {
  if (!node) return false;
  for (const Ifc_Tree_Node* n = target; n; n = n->parent_node())
    if (n == node) return true;
  return false;
}

bool rel_place_under(Ifc_Tree_Node* target, const Step_Entity* record) {
  if (!target || !record) return true;
  // Checked before node_for_entity, which would already have detached a placed product.
  if (rel_closes_loop(find_node(record->new_id), target)) return false;
  target->add_child(node_for_entity(record));
  return true;
}

namespace {

// Places every listed record under the relating object at `relating`; false when the
// relationship cannot be followed (see ifc_relationships.h): then nothing is placed under a
// relating object without an object of its own, and what it lists stays where the rest of the
// file places it. `place` decides per entry. A relating record the reader could not read leaves the
// entries out silently (the unread records are told); a reference to a record the file never
// held still fails the build.
template <class Place>
bool follow(const Step_Entity* record, int relating, int related, Place&& place) {
  const uint32_t id = uint32_t(step_param_ref_id(record, relating));
  if (step_record_was_skipped(id)) return true;
  // Relating nothing the tree can hold: a fault only when it lists a product (a relationship of
  // plans, schedules or tasks is no part of the spatial tree).
  const auto lists_no_product = [&] {
    bool product = false;
    for_each_listed_record(record, related, [&](const Step_Entity* entry) {
      const Ifc_Node* object = ifc_get_or_create(entry);
      product |= object && object->is_product();
    });
    return !product;
  };
  if (id == 0) return lists_no_product();
  if (!find_node(id)) {
    const Step_Entity* target = id < step_store_count() ? step_store_get(id) : nullptr;
    if (target && !ifc_get_or_create(target)) return lists_no_product();
  }
  Ifc_Tree_Node* node = node_for_id(id);
  if (!node) return lists_no_product();
  bool followed = true;
  for_each_listed_record(record, related, [&](const Step_Entity* entry) {
    if (!place(node, entry)) followed = false;
  });
  return followed;
}

}  // namespace

bool ifc_rel_aggregates(const Step_Entity* record) {
  namespace attribute = rel_attribute::aggregates;
  return follow(record, attribute::relating_object, attribute::related_objects,
                [](Ifc_Tree_Node* relating, const Step_Entity* part) {
                  return rel_place_under(relating, part);
                });
}

bool ifc_rel_contained_in_spatial_structure(const Step_Entity* record) {
  namespace attribute = rel_attribute::contained_in_spatial_structure;
  return follow(record, attribute::relating_structure, attribute::related_elements,
                [](Ifc_Tree_Node* structure, const Step_Entity* element) {
                  // Openings and the other subtractions are placed by the voids relationship only.
                  return is_opening_type(element->type_id) || rel_place_under(structure, element);
                });
}

bool ifc_rel_nests(const Step_Entity* record) {
  namespace attribute = rel_attribute::nests;
  // Only an alignment lists what it nests (layouts, segments, referents); other nestings
  // (tasks, ports) are no part of the spatial tree.
  const Step_Entity* relating = step_param_entity(record, attribute::relating_object);
  if (!relating || !ifc_is_alignment_type(relating->type_id)) return true;
  return follow(record, attribute::relating_object, attribute::related_objects,
                [](Ifc_Tree_Node* nesting, const Step_Entity* part) {
                  return rel_place_under(nesting, part);
                });
}

bool ifc_rel_referenced_in_spatial_structure(const Step_Entity* record) {
  namespace attribute = rel_attribute::referenced_in_spatial_structure;
  return follow(record, attribute::relating_structure, attribute::related_elements,
                [](Ifc_Tree_Node* structure, const Step_Entity* element) {
                  // A reference lists a product in a structure that does not hold it: it places
                  // only a product that no relationship has placed yet, and a containment,
                  // aggregation or nesting met later moves it to its place.
                  if (is_opening_type(element->type_id)) return true;
                  const Ifc_Tree_Node* placed = find_node(element->new_id);
                  if (placed && placed->get_parent()) return true;
                  const Ifc_Node* object = ifc_get_or_create(element);
                  return !object || !object->is_product() || rel_place_under(structure, element);
                });
}

void ifc_rel_voids_element(const Step_Entity* record) {
  namespace attribute = rel_attribute::voids_element;
  const Step_Entity* element = step_param_entity(record, attribute::relating_building_element);
  const Step_Entity* opening = step_param_entity(record, attribute::related_opening_element);
  if (!element || !opening) return;
  rel_place_under(node_for_id(element->new_id), opening);
}

void ifc_rel_fills_element(const Step_Entity* record) {
  namespace attribute = rel_attribute::fills_element;
  const Step_Entity* opening_record =
      step_param_entity(record, attribute::relating_opening_element);
  const Step_Entity* filling_record =
      step_param_entity(record, attribute::related_building_element);
  if (!opening_record || !filling_record) return;
  // Objects only: the filling is placed by its containment, the opening by its voids record.
  auto* element = dynamic_cast<Ifc_Element*>(ifc_get_or_create(filling_record));
  auto* opening = dynamic_cast<Ifc_Opening_Element*>(ifc_get_or_create(opening_record));
  if (!element || !opening) return;
  // An element drawn only as bounding boxes (or not at all) takes the opening's shape.
  if (product_has_own_shape(element)) return;
  element->set_representation(opening->representation());
  element->set_placement(opening->placement());
}

void ifc_rel_space_boundary(const Step_Entity* record) { (void)record; }
