// The fixed vocabulary of the model: entity type ids and names, enumeration literals, unit labels
// and the names of conversion-based units. The tables are constant; every lookup is safe on any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ifc/ifc_schema_ids.h"

// Type id of an entity or pseudo-type name, compared without regard to ASCII letter case.
// 0 (`aaa_no_ifc_type`) when the name is not in the table or is null.
int32_t ifc_type_of_name(const char* name);
int32_t ifc_type_of_name(const char* name, size_t length);

// A type id for a record type name the table lacks (as the file writes it), so that what shows
// such a record shows its own name: ids from ifc_type_count on, one per distinct name, kept as
// long as the program runs. No entity, category or table of the program knows these ids.
int32_t ifc_type_of_unknown_name(const char* name, size_t length);

// Name of a type id as written in the table (or in the file, for an id given by
// ifc_type_of_unknown_name); null for any other id.
const char* ifc_type_name(int32_t type_id);

// Caption of a type: the program's localisation text under its name (the name itself when the
// language file lacks it; the empty text for an id outside the table).
const std::u16string& ifc_type_caption(int32_t type_id);

// Parameters of a record of the type in the final IFC 4.3 schema (IFC4X3_ADD2); -1 for a type
// IFC 4.3 lacks and for an id outside the table.
int32_t ifc4x3_attribute_count(int32_t type_id);

// Index of an enumeration literal (without its dots), compared byte by byte and case-sensitively.
// -1 for a null literal or one the table lacks.
int32_t ifc_enum_index(const char* literal);
int32_t ifc_enum_index(const char* literal, size_t length);

// The literal of an index as UTF-16 (or ASCII); null for any index outside 0 .. ifc_enum_count - 1.
const char16_t* ifc_enum_literal(int32_t index);
const char* ifc_enum_literal_ascii(int32_t index);

// Unit labels by index; index 0 is the empty text (no label).
extern const char* const ifc_unit_labels[ifc_unit_label_count];

// Maps the name of a conversion-based unit to the label index of the unit it stands for (0: none).
struct Ifc_Conversion_Unit {
  int32_t label_index;
  const char* name;
};
extern const Ifc_Conversion_Unit ifc_conversion_units[ifc_conversion_unit_count];
