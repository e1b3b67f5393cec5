// The generated vocabulary tables (schema_tables_data.cpp).
#pragma once

#include <cstdint>

#include "ifc/ifc_schema.h"

extern const char* const ifc_type_names[ifc_type_count];
extern const int16_t ifc_type_sorted[ifc_type_count];
extern const char* const ifc_enum_literals_ascii[ifc_enum_count];
extern const char16_t* const ifc_enum_literals_utf16[ifc_enum_count];
extern const int16_t ifc_enum_sorted[ifc_enum_count];
extern const int8_t ifc4x3_attribute_counts[ifc_type_count];
