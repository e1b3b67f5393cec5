// Lookups in the generated vocabulary tables.
#include <cstring>

#include "foundation/localisation.h"
#include "ifc/ifc_schema.h"
#include "schema_tables.h"

namespace {

unsigned char ascii_upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// Compares a name of `length` bytes with a zero-terminated table name, both upper-cased.
int compare_nocase(const char* name, size_t length, const char* table_name) {
  // The order must match that of the sorted index, or the binary search misses names. A proper
  // prefix sorts first: "IFCWALL" against "IfcWallStandardCase" passes all 7 bytes, then meets 'S'
  // and gives -1.
  for (size_t k = 0; k < length; ++k) {
    unsigned char a = ascii_upper(static_cast<unsigned char>(name[k]));
    unsigned char b = ascii_upper(static_cast<unsigned char>(table_name[k]));
    if (b == 0) return 1;  // the name is longer (never read past the table name's end)
    if (a != b) return a < b ? -1 : 1;
  }
  return table_name[length] == 0 ? 0 : -1;
}

int compare_bytes(const char* literal, size_t length, const char* table_literal) {
  for (size_t k = 0; k < length; ++k) {
    unsigned char a = static_cast<unsigned char>(literal[k]);
    unsigned char b = static_cast<unsigned char>(table_literal[k]);
    // Tested before the bytes are compared, so a zero byte inside the literal cannot carry the
    // loop past the table entry's end.
    if (b == 0) return 1;
    if (a != b) return a < b ? -1 : 1;
  }
  return table_literal[length] == 0 ? 0 : -1;
}

}  // namespace

// Binary search over the half-open range lo to hi. The sorted table holds type ids, so names stay
// indexed by id and are reached through it. The name needs no terminator, so a slice of a larger
// buffer works. Unknown and null names give 0.
int32_t ifc_type_of_name(const char* name, size_t length) {
  if (name == nullptr) return 0;
  int lo = 0, hi = ifc_type_count;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int id = ifc_type_sorted[mid];
    int r = compare_nocase(name, length, ifc_type_names[id]);
    if (r == 0) return id;
    if (r < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return 0;
}

int32_t ifc_type_of_name(const char* name) {
  return name == nullptr ? 0 : ifc_type_of_name(name, std::strlen(name));
}

const char* ifc_type_name(int32_t type_id) {
  return (type_id >= 0 && type_id < ifc_type_count) ? ifc_type_names[type_id] : nullptr;
}

const std::u16string& ifc_type_caption(int32_t type_id) {
  return global_strings().get(ifc_type_name(type_id));
}

// Same search as for type names, but case-sensitive. A miss is -1, because 0 is a valid index.
int32_t ifc_enum_index(const char* literal, size_t length) {
  if (literal == nullptr) return -1;
  int lo = 0, hi = ifc_enum_count;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int index = ifc_enum_sorted[mid];
    int r = compare_bytes(literal, length, ifc_enum_literals_ascii[index]);
    if (r == 0) return index;
    if (r < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return -1;
}

int32_t ifc_enum_index(const char* literal) {
  return literal == nullptr ? -1 : ifc_enum_index(literal, std::strlen(literal));
}

// Uses the same index as the ASCII table, so a result of ifc_enum_index() fits both.
const char16_t* ifc_enum_literal(int32_t index) {
  return (index >= 0 && index < ifc_enum_count) ? ifc_enum_literals_utf16[index] : nullptr;
}

const char* ifc_enum_literal_ascii(int32_t index) {
  return (index >= 0 && index < ifc_enum_count) ? ifc_enum_literals_ascii[index] : nullptr;
}
