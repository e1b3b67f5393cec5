#pragma once
// The entries of the factory's dispatch table (private to the factory).
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"

using Ifc_Create_Entry = Ifc_Node* (*)(const Step_Entity* record);

extern const Ifc_Create_Entry ifc_dispatch_table[ifc_type_count];
// The types of the table's "ahead" column: their entries' constructors read only their record,
// intern texts and ask the factory for the records it references (so the references in the
// record are the requests); nothing else of the model, no tree node, no new id, no unit.
extern const int32_t ifc_made_ahead_types[];
extern const size_t ifc_made_ahead_type_count;

template <class C>
Ifc_Node* ifc_create(const Step_Entity* record) {
  return new C(record);
}

// Entries of product types (and the electrical circuit) leave construction with the type's
// fixed element kind.
template <class C, int Kind>
Ifc_Node* ifc_create_with_kind(const Step_Entity* record) {
  C* object = new C(record);
  object->set_element_kind(Kind);
  return object;
}

inline Ifc_Node* ifc_create_none(const Step_Entity*) { return nullptr; }

// Runs the record's entry (an installed creator, else the table's) without registering.
Ifc_Node* ifc_run_entry(const Step_Entity* record);
// True when the type's entry yields null for every record.
bool ifc_type_never_has_object(int32_t type_id);
// True when the type's entry is the one of properties and quantities (null while they are
// skipped).
bool ifc_type_is_property(int32_t type_id);
