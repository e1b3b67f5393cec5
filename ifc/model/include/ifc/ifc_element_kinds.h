#pragma once
// Element kinds that type objects give, and the tessellation parameter sets of element classes
// that mesh with a set of their own.
#include <cstdint>

#include "ifc/element_kind.h"
#include "ifc/ifc_node.h"

class Ifc_Tree_Node;
class Geometry_Create_Param;
class Ifc_Config;

// The element kind (0 to ifc_kind::last_kind) that a type gives the elements it types, by the type id of its
// node; 0 when the type gives none. A filter type decides by its PredefinedType.
int32_t type_element_kind(const Ifc_Tree_Node* type_node);
// The same by type id and the type's PredefinedType index.
int32_t type_element_kind_of(int32_t type_id, int32_t predefined_type);

// The parameter set an element meshes with, chosen by its class (subclasses inherit it). The
// geometry run applies it (product_segments, geometry/tessellation_settings.h).
enum class Ifc_Segment_Param_Set {
  none,  // the product meshes with the geometry run's default set
  distribution_element,
  reinforcing_element,
  column,
  beam,
};
Ifc_Segment_Param_Set ifc_segment_param_set(const Ifc_Node* object);
// The settings' parameter set of that name; null for none.
const Geometry_Create_Param* ifc_segment_params(const Ifc_Config& config,
                                                Ifc_Segment_Param_Set set);

// The kind an element ends with when typed by the type node: a non-zero kind is replaced by a
// non-zero kind of the type; kind 0 is never changed.
int32_t refined_element_kind(int32_t element_kind, const Ifc_Tree_Node* type_node);
