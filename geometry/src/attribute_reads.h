#pragma once
// Typed attribute reads of the geometric entity classes: references resolved through the
// entity factory, objects of an unexpected class treated as absent (a malformed file names a
// wrong entity; it must not be used as the wrong type).
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_node.h"

// The object of attribute i when it is a T, else null.
template <class T>
T* geometry_read_object(const Step_Entity* record, uint32_t i) {
  return dynamic_cast<T*>(ifc_attribute_object(record, i));
}

// The objects of list attribute i that are T's, in file order; others skipped.
template <class T>
void geometry_read_list(const Step_Entity* record, uint32_t i, Dptr_vct<T*>& out) {
  const uint32_t n = step_param_list_size(record, int(i));
  out.reserve(out.count() + n);
  for (uint32_t j = 0; j < n; ++j)
    if (T* object =
            dynamic_cast<T*>(ifc_get_or_create(step_param_list_entity(record, int(i), int(j)))))
      out.add(object);
}

// Logical attribute i: true for any value but .F. (.U. reads as true).
inline bool geometry_read_logical(const Step_Entity* record, uint32_t i) {
  const uint32_t kind = step_param_at(record, int(i)).kind();
  const bool logical = kind == step_kind_enum || kind == step_kind_logical;
  return !(logical && step_param_bool(record, int(i)) == 0);
}

// Calls move_to_model on every non-null element of a typed list.
template <class T>
void geometry_move_all(Dptr_vct<T*>& objects, Ifc_Tree* target, Ifc_Tree* source) {
  for (uint32_t i = 0; i < objects.count(); ++i)
    if (objects[i]) objects[i]->move_to_model(target, source);
}
