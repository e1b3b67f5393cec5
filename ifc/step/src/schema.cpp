// Lookups in the generated vocabulary tables.
#include <cstring>
#include <vector>

#include "foundation/localisation.h"
#include "ifc/ifc_schema.h"
#include "schema_tables.h"

namespace {

unsigned char ascii_upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// Hash index over a constant table of distinct names: every record's type name and every
// enumeration literal of a file is looked up here, so a lookup is one hash of the key and, in
// the common case, one comparison. Built once, on first use; read-only afterwards.
class Name_Index {
 public:
  Name_Index(const char* const* entries, int count, bool fold_case)
      : entries_(entries), fold_case_(fold_case) {
    size_t size = 1;
    while (size < static_cast<size_t>(count) * 4) size <<= 1;  // at most a quarter full
    slots_.assign(size, -1);
    mask_ = size - 1;
    for (int index = 0; index < count; ++index) {
      const char* entry = entries[index];
      size_t k = hash(entry, std::strlen(entry)) & mask_;
      while (slots_[k] >= 0) k = (k + 1) & mask_;
      slots_[k] = static_cast<int16_t>(index);
    }
  }

  // The index of the entry equal to the key of `length` bytes; -1 when there is none.
  int32_t find(const char* key, size_t length) const {
    for (size_t k = hash(key, length) & mask_;; k = (k + 1) & mask_) {
      const int16_t index = slots_[k];
      if (index < 0) return -1;
      if (equal(key, length, entries_[index])) return index;
    }
  }

 private:
  unsigned char fold(char c) const {
    const auto b = static_cast<unsigned char>(c);
    return fold_case_ ? ascii_upper(b) : b;
  }

  uint64_t hash(const char* key, size_t length) const {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (size_t k = 0; k < length; ++k) h = (h ^ fold(key[k])) * 0x100000001b3ULL;
    return h ^ (h >> 29);
  }

  // Never reads past the entry's end.
  bool equal(const char* key, size_t length, const char* entry) const {
    for (size_t k = 0; k < length; ++k)
      if (entry[k] == 0 || fold(key[k]) != fold(entry[k])) return false;
    return entry[length] == 0;
  }

  const char* const* entries_;
  bool fold_case_;
  std::vector<int16_t> slots_;
  size_t mask_ = 0;
};

const Name_Index& type_index() {
  static const Name_Index index(ifc_type_names, ifc_type_count, true);
  return index;
}

const Name_Index& enum_index() {
  static const Name_Index index(ifc_enum_literals_ascii, ifc_enum_count, false);
  return index;
}

}  // namespace

int32_t ifc_type_of_name(const char* name, size_t length) {
  if (name == nullptr) return 0;
  int32_t id = type_index().find(name, length);
  return id < 0 ? 0 : id;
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

int32_t ifc_enum_index(const char* literal, size_t length) {
  if (literal == nullptr) return -1;
  return enum_index().find(literal, length);
}

int32_t ifc_enum_index(const char* literal) {
  return literal == nullptr ? -1 : ifc_enum_index(literal, std::strlen(literal));
}

const char16_t* ifc_enum_literal(int32_t index) {
  return (index >= 0 && index < ifc_enum_count) ? ifc_enum_literals_utf16[index] : nullptr;
}

const char* ifc_enum_literal_ascii(int32_t index) {
  return (index >= 0 && index < ifc_enum_count) ? ifc_enum_literals_ascii[index] : nullptr;
}
