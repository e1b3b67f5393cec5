// Stand-in for the step branch (removed on merge).
#include "ifc/pending/step_entity.h"
#include "ifc/pending/ifc_strings.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {
const Step_Param empty_param;
std::vector<Step_Entity*>& store() {
  static std::vector<Step_Entity*> s;
  return s;
}
uint32_t id_counter = 0;
std::unordered_map<uint32_t, uint32_t>& renumbering() {
  static std::unordered_map<uint32_t, uint32_t> m;
  return m;
}
}  // namespace

uint32_t step_param_count(const Step_Entity* e) { return e ? e->param_count : 0; }
// Never returns null: a null record or an index past the end gives the shared empty parameter, so
// the readers below need no checks of their own.
const Step_Param* step_param_at(const Step_Entity* e, uint32_t i) {
  return (e && i < e->param_count) ? &e->params[i] : &empty_param;
}
bool step_param_present(const Step_Entity* e, uint32_t i) { return step_param_at(e, i)->kind != 0; }
int32_t step_param_int(const Step_Entity* e, uint32_t i) {
  const Step_Param* p = step_param_at(e, i);
  return p->kind == 1 ? p->i : 0;
}
double step_param_real(const Step_Entity* e, uint32_t i) {
  const Step_Param* p = step_param_at(e, i);
  if (p->kind == 1) return p->i;
  if (p->kind == 2 || (p->kind >= 9 && p->kind <= 12)) return p->d;
  return 0.0;
}
// Stricter than step_param_real(): an integer parameter, kind 1, gives false and 0.0 here.
bool step_param_optional_real(const Step_Entity* e, uint32_t i, double* value) {
  const Step_Param* p = step_param_at(e, i);
  *value = p->kind == 2 ? p->d : 0.0;
  return p->kind == 2;
}
uint8_t step_param_bool(const Step_Entity* e, uint32_t i) { return step_param_at(e, i)->b; }
int32_t step_param_enum(const Step_Entity* e, uint32_t i) {
  const Step_Param* p = step_param_at(e, i);
  return p->kind == 8 ? p->i : -1;
}
// The fallback 20 applies only to kind 0. Any other kind returns its raw integer, without the kind
// 8 test of step_param_enum().
int32_t step_param_enum_or_default(const Step_Entity* e, uint32_t i) {
  const Step_Param* p = step_param_at(e, i);
  return p->kind != 0 ? p->i : 20;
}
const char16_t* step_param_text(const Step_Entity* e, uint32_t i) {
  const Step_Param* p = step_param_at(e, i);
  return p->kind == 3 ? p->text : nullptr;
}
int32_t step_param_ref_id(const Step_Entity* e, uint32_t i) {
  const Step_Param* p = step_param_at(e, i);
  return (p->kind == 0 || p->kind == 7) ? 0 : p->i;
}
Step_Entity* step_param_entity(const Step_Entity* e, uint32_t i) {
  const Step_Param* p = step_param_at(e, i);
  // Negative ids are refused before the cast, which would turn them into huge indices.
  if (p->kind != 6 || p->i < 0) return nullptr;
  return step_store_at(uint32_t(p->i));
}
uint32_t step_param_list_size(const Step_Entity* e, uint32_t i) {
  const Step_Param* p = step_param_at(e, i);
  return (p->kind == 5 || p->kind == 14 || p->kind == 15) ? p->count : 0;
}
int32_t step_param_list_ref(const Step_Entity* e, uint32_t i, uint32_t j) {
  const Step_Param* p = step_param_at(e, i);
  // A single reference where a list is expected answers for every j, although
  // step_param_list_size() reports 0 for it.
  if (p->kind != 5) return p->kind == 6 ? p->i : 0;
  if (j >= p->count) return 0;
  return p->list[j].kind == 6 ? p->list[j].i : 0;
}
Step_Entity* step_param_list_entity(const Step_Entity* e, uint32_t i, uint32_t j) {
  int32_t id = step_param_list_ref(e, i, j);
  // Id 0 means no reference here, so slot 0 cannot be reached through a list.
  return id < 1 ? nullptr : step_store_at(uint32_t(id));
}

// This is the highest slot set plus one, not the number of records; gaps hold null.
uint32_t step_store_count() { return uint32_t(store().size()); }
Step_Entity* step_store_at(uint32_t i) { return i < store().size() ? store()[i] : nullptr; }
void step_store_set(uint32_t i, Step_Entity* e) {
  if (i >= store().size()) store().resize(i + 1, nullptr);
  store()[i] = e;
}
// Drops the pointers and their memory only; the records themselves are not deleted.
void step_store_reset() { store().clear(); store().shrink_to_fit(); }

uint32_t step_id_new() { return ++id_counter; }
// The same old id gets the same new id until step_id_renumber_init() clears the map. New ids share
// the counter with step_id_new(), so the two never hand out the same number between counter
// resets.
uint32_t step_id_renumber(uint32_t old_id) {
  auto it = renumbering().find(old_id);
  if (it != renumbering().end()) return it->second;
  uint32_t n = ++id_counter;
  renumbering().emplace(old_id, n);
  return n;
}
// The counter is incremented before use: start(100) stores 99, and the next new id is 100.
// Existing mappings stay.
void step_id_renumber_start(uint32_t n) { id_counter = n - 1; }
void step_id_renumber_init() {
  id_counter = 0;
  renumbering().clear();
}

extern const char* const pending_type_names[936];
const char* ifc_type_name(int32_t type_id) {
  return (type_id >= 0 && type_id < 936) ? pending_type_names[type_id] : nullptr;
}
std::u16string ifc_type_caption(int32_t type_id) {
  std::u16string s;
  if (const char* n = ifc_type_name(type_id))
    for (; *n; ++n) s.push_back(char16_t(*n));
  return s;
}

// Multiplies before the xor, as FNV-1 does, but takes whole UTF-16 units instead of bytes. Null
// and empty text both give the starting value.
int64_t hash64_wcs(const char16_t* text) {
  uint64_t h = 14695981039346656037ull;
  if (text)
    for (; *text; ++text) {
      h *= 1099511628211ull;
      h ^= uint16_t(*text);
    }
  return int64_t(h);
}

// Equal texts share one pointer, and null or empty text gives a static empty string, never null.
// Pointers stay valid until clear(): when the map grows, only the owning unique_ptr can move, not
// the characters.
const char16_t* Ifc_Strings::intern(const char16_t* text) {
  static const char16_t empty[1] = {0};
  if (!text || !*text) return empty;
  std::u16string key(text);
  auto it = texts_.find(key);
  if (it != texts_.end()) return it->second.get();
  auto copy = std::make_unique<char16_t[]>(key.size() + 1);
  // The extra unit copies the terminating zero.
  std::memcpy(copy.get(), text, (key.size() + 1) * sizeof(char16_t));
  const char16_t* p = copy.get();
  texts_.emplace(std::move(key), std::move(copy));
  return p;
}
void Ifc_Strings::clear() { texts_.clear(); }
