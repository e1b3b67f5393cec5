#pragma once
// The entity factory: the one way entity objects are made from parsed STEP records.
//
// A fixed table indexed by type id decides the class of every type. The first request for a
// record constructs its object (depth first: a constructor resolves its references through the
// factory) and registers it in the current id -> object table; later requests return the
// registered object. Nothing is thrown: unsupported types, abstract types, properties under
// dont_read_properties, a record that is already being built further up (a reference cycle in
// a malformed file) and references nested deeper than ifc_max_construction_depth all yield null.
#include <cstdint>

#include "ifc/entity_deps.h"

class Ifc_Node;

// Deepest nesting of constructions; deeper references yield null instead of exhausting the stack.
inline constexpr uint32_t ifc_max_construction_depth = 2000;

// The registered object of the record, else a new one (registered), else null. Null with no
// current object table.
Ifc_Node* ifc_get_or_create(const Step_Entity* record);
// The object of the record that attribute i references; null for unset, omitted or dangling.
Ifc_Node* ifc_attribute_object(const Step_Entity* record, uint32_t i);
// The object of the record stored under new id `id`; null for -1 and for ids without a record.
Ifc_Node* ifc_object_of_id(int64_t id);
// The entry of IfcAsymmetricIShapeProfileDef, IfcDistributionControlElement and
// IfcIShapeProfileDef: the class by the current schema (the two profiles are plain nodes until
// the geometry kernel installs its classes).
Ifc_Node* ifc_create_schema_variant(const Step_Entity* record);
// The entry of the property and quantity types; null while dont_read_properties is set.
Ifc_Node* ifc_create_property(const Step_Entity* record);
// A new empty object for type ids 434, 436 and 690 to 693 (null for others), with that type id
// set and id 0; the caller gives it an id (step_id_new) and registers it.
Ifc_Node* ifc_create_by_type(int32_t type_id);

// Makes the object of one record. The geometry kernel installs the creators of its geometric
// classes at start (geometry_register_entity_classes); without them those types get neutral
// base objects.
using Ifc_Entity_Creator = Ifc_Node* (*)(const Step_Entity* record);
// Installs the creator of a type id in place of the fixed table's entry; null restores the
// table's entry. Out-of-range type ids are ignored. Main thread, while no model is loading.
// Whether the type is made ahead stays the table's word (ifc_type_made_ahead).
void ifc_install_entity_creator(int32_t type_id, Ifc_Entity_Creator creator);
// The creator installed for the type id, null when the table's entry is used.
Ifc_Entity_Creator ifc_installed_entity_creator(int32_t type_id);

// True when the type's records may be made ahead of the build (ifc/prepared_objects.h): the type
// is in the "ahead" column of the table (ifc/model/gen/entity_factory.tsv), which vouches for
// the constructor that runs, the table's entry or the creator installed over it. The column is
// the only place that says so.
bool ifc_type_made_ahead(int32_t type_id);

// Number of entries per group of the dispatch table (for checks and tests).
struct Ifc_Dispatch_Counts {
  int one_class;
  int schema_variant;
  int property;
  int null_entry;
  int unsupported;
};
extern const Ifc_Dispatch_Counts ifc_dispatch_counts;
