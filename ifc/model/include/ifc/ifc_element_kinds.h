#pragma once
// Element kinds that type objects give, and the tessellation parameters that some element
// classes switch to while their meshes are built.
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

// The parameter set an element meshes with, chosen by its class (subclasses inherit it).
enum class Ifc_Segment_Param_Set {
  none,  // the product meshes with whatever is set (the geometry run's default set)
  distribution_element,
  reinforcing_element,
  column,
  beam,
};
Ifc_Segment_Param_Set ifc_segment_param_set(const Ifc_Node* object);
// The settings' parameter set of that name; null for none.
const Geometry_Create_Param* ifc_segment_params(const Ifc_Config& config,
                                                Ifc_Segment_Param_Set set);

// Applies a parameter set to the mesh builder (installed by the geometry kernel; null: nothing).
using Segment_Params_Setter = void (*)(const Geometry_Create_Param* params);
void set_segment_params_setter(Segment_Params_Setter setter);
Segment_Params_Setter segment_params_setter();

// While alive, the product's own parameter set is applied; on leaving the scope, normally or by
// an exception, the settings' default element set is applied again. Nothing happens for a
// product without its own set, without program settings or without a setter.
class Segment_Params_Scope {
 public:
  explicit Segment_Params_Scope(const Ifc_Node* product);
  ~Segment_Params_Scope();
  Segment_Params_Scope(const Segment_Params_Scope&) = delete;
  Segment_Params_Scope& operator=(const Segment_Params_Scope&) = delete;

 private:
  Segment_Params_Setter setter_ = nullptr;
  const Geometry_Create_Param* restore_ = nullptr;
};

// Runs the product's mesh build inside its parameter scope.
template <class Build>
void build_with_segment_params(const Ifc_Node* product, Build&& build) {
  Segment_Params_Scope scope(product);
  build();
}

// The kind an element ends with when typed by the type node: a non-zero kind is replaced by a
// non-zero kind of the type; kind 0 is never changed.
int32_t refined_element_kind(int32_t element_kind, const Ifc_Tree_Node* type_node);
