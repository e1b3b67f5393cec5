// Lookups in the generated vocabulary tables.
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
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
  Name_Index(const char* const* entries, int count, bool fold_case) : fold_case_(fold_case) {
    size_t size = 1;
    while (size < static_cast<size_t>(count) * 4) size <<= 1;  // at most a quarter full
    slots_.assign(size, -1);
    mask_ = size - 1;
    folded_.reserve(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index) {
      std::string entry = entries[index];
      for (char& c : entry) c = static_cast<char>(fold(c));
      folded_.push_back(std::move(entry));
      size_t k = hash(folded_.back().data(), folded_.back().size()) & mask_;
      while (slots_[k] >= 0) k = (k + 1) & mask_;
      slots_[k] = static_cast<int16_t>(index);
    }
  }

  // The index of the entry equal to the key of `length` bytes; -1 when there is none.
  int32_t find(const char* key, size_t length) const {
    for (size_t k = hash(key, length) & mask_;; k = (k + 1) & mask_) {
      const int16_t index = slots_[k];
      if (index < 0) return -1;
      const std::string& entry = folded_[static_cast<size_t>(index)];
      if (entry.size() == length && equal(key, length, entry.data())) return index;
    }
  }

 private:
  unsigned char fold(char c) const {
    const auto b = static_cast<unsigned char>(c);
    return fold_case_ ? ascii_upper(b) : b;
  }

  // Up to 8 bytes as one word; with case folding, bit 5 of every byte is cleared, which maps
  // texts that differ only in the case of letters onto one word.
  uint64_t word(const char* p, size_t n) const {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    return fold_case_ ? w & 0xDFDFDFDFDFDFDFDFULL : w;
  }

  // From the length and the first, middle and last eight bytes: a name is hashed in a few steps
  // whatever its length, and names of one table differ there.
  uint64_t hash(const char* key, size_t length) const {
    const size_t head = length < 8 ? length : 8;
    uint64_t h = (word(key, head) + length) * 0x9E3779B97F4A7C15ULL;
    if (length > 8) {
      h ^= word(key + length - 8, 8) * 0xC2B2AE3D27D4EB4FULL;
      h ^= word(key + (length - 8) / 2, 8) * 0x165667B19E3779F9ULL;
    }
    return h ^ (h >> 29) ^ (h >> 47);
  }

  // Both are `length` bytes long; `entry` is folded. Names in files are mostly written in
  // capitals: the bytes are compared as they stand first, folded only when they differ.
  bool equal(const char* key, size_t length, const char* entry) const {
    if (std::memcmp(key, entry, length) == 0) return true;
    if (!fold_case_) return false;
    for (size_t k = 0; k < length; ++k)
      if (fold(key[k]) != static_cast<unsigned char>(entry[k])) return false;
    return true;
  }

  bool fold_case_;
  std::vector<int16_t> slots_;
  std::vector<std::string> folded_;  // the entries, in capitals when the case is folded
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

namespace {

// Names met in files that the table lacks; rare, so one lock serves the parser threads.
struct Unknown_Names {
  std::mutex lock;
  std::deque<std::string> names;  // by id - ifc_type_count; a deque keeps the texts in place
  std::unordered_map<std::string, int32_t> ids;
};

Unknown_Names& unknown_names() {
  static Unknown_Names* names = new Unknown_Names;  // never destroyed: used until exit
  return *names;
}

}  // namespace

int32_t ifc_type_of_unknown_name(const char* name, size_t length) {
  Unknown_Names& u = unknown_names();
  std::string key(name, length);
  std::lock_guard<std::mutex> hold(u.lock);
  const auto found = u.ids.find(key);
  if (found != u.ids.end()) return found->second;
  const auto id = static_cast<int32_t>(ifc_type_count + u.names.size());
  u.names.push_back(key);
  u.ids.emplace(std::move(key), id);
  return id;
}

const char* ifc_type_name(int32_t type_id) {
  if (type_id >= 0 && type_id < ifc_type_count) return ifc_type_names[type_id];
  if (type_id < ifc_type_count) return nullptr;
  Unknown_Names& u = unknown_names();
  std::lock_guard<std::mutex> hold(u.lock);
  const size_t k = size_t(type_id - ifc_type_count);
  return k < u.names.size() ? u.names[k].c_str() : nullptr;
}

const std::u16string& ifc_type_caption(int32_t type_id) {
  return global_strings().get(ifc_type_name(type_id));
}

int32_t ifc4x3_attribute_count(int32_t type_id) {
  return (type_id >= 0 && type_id < ifc_type_count) ? ifc4x3_attribute_counts[type_id] : -1;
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
