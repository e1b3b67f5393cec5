#pragma once
// The attributes the relationship handlers read, by position in the record, and the walk over a
// list attribute. Relationships count GlobalId, OwnerHistory, Name and Description first.
#include <cstdint>

#include "ifc/step_access.h"

namespace rel_attribute {

namespace aggregates {
inline constexpr int relating_object = 4;
inline constexpr int related_objects = 5;
}  // namespace aggregates

namespace contained_in_spatial_structure {
inline constexpr int related_elements = 4;
inline constexpr int relating_structure = 5;
}  // namespace contained_in_spatial_structure

namespace nests {
inline constexpr int relating_object = 4;
inline constexpr int related_objects = 5;
}  // namespace nests

namespace referenced_in_spatial_structure {
inline constexpr int related_elements = 4;
inline constexpr int relating_structure = 5;
}  // namespace referenced_in_spatial_structure

namespace voids_element {
inline constexpr int relating_building_element = 4;
inline constexpr int related_opening_element = 5;
}  // namespace voids_element

namespace fills_element {
inline constexpr int relating_opening_element = 4;
inline constexpr int related_building_element = 5;
}  // namespace fills_element

namespace assigns_to_group {
inline constexpr int related_objects = 4;
inline constexpr int relating_group = 6;
}  // namespace assigns_to_group

// IfcRelAssociatesMaterial and IfcRelAssociatesClassification.
namespace associates {
inline constexpr int related_objects = 4;
inline constexpr int relating = 5;  // RelatingMaterial, RelatingClassification
}  // namespace associates

namespace defines_by_properties {
inline constexpr int related_objects = 4;
inline constexpr int relating_property_definition = 5;
}  // namespace defines_by_properties

namespace defines_by_type {
inline constexpr int related_objects = 4;
inline constexpr int relating_type = 5;
}  // namespace defines_by_type

namespace type_object {
inline constexpr int has_property_sets = 5;
}  // namespace type_object

namespace material_classification_relationship {
inline constexpr int material_classifications = 0;
inline constexpr int classified_material = 1;
}  // namespace material_classification_relationship

namespace material_properties {
inline constexpr int name = 0;
inline constexpr int properties = 2;
inline constexpr int material = 3;
}  // namespace material_properties

// IfcPresentationLayerAssignment and IfcPresentationLayerWithStyle.
namespace presentation_layer {
inline constexpr int assigned_items = 2;
}  // namespace presentation_layer

namespace styled_item {
inline constexpr int item = 0;
}  // namespace styled_item

// IfcMaterialLayerSet.MaterialLayers and IfcMaterialList.Materials.
namespace material_lists {
inline constexpr int materials = 0;
}  // namespace material_lists

// IfcMaterialLayerSetUsage.ForLayerSet and IfcMaterialProfileSetUsage.ForProfileSet.
namespace material_set_usage {
inline constexpr int for_set = 0;
}  // namespace material_set_usage

namespace material_profile_set {
inline constexpr int material_profiles = 2;
}  // namespace material_profile_set

namespace material_profile {
inline constexpr int material = 2;
}  // namespace material_profile

}  // namespace rel_attribute

// Calls `visit` with each record that the list attribute at `position` of `record` refers to, in
// list order. Elements that refer to no record (missing, or no reference) are passed over.
template <class Visit>
void for_each_listed_record(const Step_Entity* record, int position, Visit&& visit) {
  const uint32_t n = step_param_list_size(record, position);
  for (uint32_t j = 0; j < n; ++j) {
    if (const Step_Entity* listed = step_param_list_entity(record, position, int(j))) visit(listed);
  }
}
