// Typed reads of record parameters and the parameter constructors.
#include "ifc/step_access.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ifc/ifc_schema.h"
#include "ifc/step_store.h"

void step_param_address_fault() {
  std::fputs("corvane: a parameter address lies outside the 47-bit user space\n", stderr);
  std::abort();
}

void step_param_set_text(Step_Param& p, const char16_t* text) {
  p.bits = step_param_word(step_kind_text, step_param_address(text));
}

void step_param_set(Step_Param& p, uint32_t kind, int32_t value) {
  const bool kept = kind == step_kind_integer || kind == step_kind_ref;
  step_param_set_kind(p, kind);
  if (kept) step_param_set_int_value(p, value);
}

void step_param_set_enum(Step_Param& p, const char* literal) {
  step_param_set_kind(p, step_kind_enum);
  step_param_set_int_value(p, ifc_enum_index(literal));
}

void step_param_set_real(Step_Param& p, double value) {
  step_param_set_real(p, step_kind_real, value);
}

void step_param_set_real(Step_Param& p, uint32_t kind, double value) {
  uint64_t b;
  std::memcpy(&b, &value, sizeof b);
  if (kind == step_kind_real && (b & Step_Param::real_flip) != Step_Param::real_flip) {
    p.bits = b ^ Step_Param::real_flip;
    return;
  }
  step_param_set_kind(p, kind);
  if (b == 0) return;  // +0.0 needs no word of its own
  auto* word = reinterpret_cast<uint64_t*>(step_param_alloc(1));
  *word = b;
  p.bits |= step_param_address(word);
}

void step_param_set_bool(Step_Param& p, uint8_t value) {
  p.bits = step_param_word(step_kind_logical, value);
}

void step_param_set_kind(Step_Param& p, uint32_t kind) { p.bits = step_param_word(kind & 15u, 0); }

void step_param_set_list(Step_Param& p, uint32_t kind, Step_Param* items, uint32_t count) {
  step_param_set_kind(p, kind);
  if (count == 0 || items == nullptr) return;
  uint64_t value = step_param_address(items);
  if (count < Step_Param::inline_counts)
    value |= count;
  else
    items[-1].bits = count;
  p.bits |= Step_Param::list_flag | value;
}

void step_param_set_int_value(Step_Param& p, int32_t value) {
  p.bits = (p.bits & ~Step_Param::value_mask) | uint64_t{static_cast<uint32_t>(value)};
}

namespace {

bool is_list_kind(uint32_t kind) {
  return kind == step_kind_list || kind == step_kind_line_index || kind == step_kind_arc_index;
}

const Step_Entity* resolve(int32_t new_id) {
  return new_id < 1 ? nullptr : step_store_get(static_cast<uint32_t>(new_id));
}

}  // namespace

uint32_t step_value_list_size(const Step_Param& p) {
  return is_list_kind(p.kind()) ? p.count() : 0;
}

const Step_Param* step_value_list_item(const Step_Param& p, int j) {
  if (!is_list_kind(p.kind()) || j < 0 || static_cast<uint32_t>(j) >= p.count()) return nullptr;
  return p.items() + j;
}

int32_t step_value_int(const Step_Param& p) {
  return p.kind() == step_kind_integer ? p.int_value() : 0;
}

double step_value_real(const Step_Param& p) {
  if (p.has_items()) return 0.0;  // a list inside a measure: its pointer is no number
  switch (p.kind()) {
    case step_kind_integer:
      return p.int_value();
    case step_kind_real:
    case step_kind_length:
    case step_kind_area:
    case step_kind_volume:
    case step_kind_mass:
      return p.real();
    default:
      return 0.0;
  }
}

const char16_t* step_value_text(const Step_Param& p) {
  if (p.kind() == step_kind_text) return p.text();
  if (p.kind() == step_kind_enum)
    return ifc_enum_literal(p.int_value());  // null for an unknown literal
  return nullptr;
}

int32_t step_value_ref(const Step_Param& p) {
  return p.kind() == step_kind_ref ? p.int_value() : 0;
}

const Step_Entity* step_value_entity(const Step_Param& p) {
  return p.kind() == step_kind_ref ? resolve(p.int_value()) : nullptr;
}

uint32_t step_param_count(const Step_Entity* e) { return e == nullptr ? 0 : e->param_count; }

const Step_Param& step_param_at(const Step_Param* items, uint32_t n, int i) {
  if (items == nullptr || i < 0 || static_cast<uint32_t>(i) >= n) return step_empty_param();
  return items[i];
}

const Step_Param& step_param_at(const Step_Entity* e, int i) {
  return e == nullptr ? step_empty_param() : step_param_at(e->params, e->param_count, i);
}

bool step_param_present(const Step_Entity* e, int i) { return step_param_at(e, i).kind() != 0; }

int32_t step_param_int(const Step_Entity* e, int i) { return step_value_int(step_param_at(e, i)); }

double step_param_real(const Step_Entity* e, int i) { return step_value_real(step_param_at(e, i)); }

double step_param_abs_real(const Step_Entity* e, int i) { return std::fabs(step_param_real(e, i)); }

Opt_Real_Value step_param_optional_real(const Step_Entity* e, int i) {
  const Step_Param& p = step_param_at(e, i);
  if (p.kind() == step_kind_real) return {true, p.real()};
  return {false, 0.0};
}

uint8_t step_param_bool(const Step_Entity* e, int i) {
  // The first byte of the value whatever the kind: plain .F./.T./.U. are indexes 0, 1, 2.
  return step_param_at(e, i).byte();
}

int32_t step_param_enum(const Step_Entity* e, int i) {
  const Step_Param& p = step_param_at(e, i);
  return p.kind() == step_kind_enum ? p.int_value() : -1;
}

int32_t step_param_enum_or_default(const Step_Entity* e, int i) {
  const Step_Param& p = step_param_at(e, i);
  return p.kind() != step_kind_unset ? p.int_value() : ifc_enum::NOTDEFINED;
}

const char16_t* step_param_text(const Step_Entity* e, int i) {
  return step_value_text(step_param_at(e, i));
}

int32_t step_param_ref_id(const Step_Entity* e, int i) {
  const Step_Param& p = step_param_at(e, i);
  return (p.kind() == step_kind_unset || p.kind() == step_kind_omitted) ? 0 : p.int_value();
}

const Step_Entity* step_param_entity(const Step_Entity* e, int i) {
  return step_value_entity(step_param_at(e, i));
}

uint32_t step_param_list_size(const Step_Entity* e, int i) {
  return step_value_list_size(step_param_at(e, i));
}

const Step_Param* step_param_list_item(const Step_Entity* e, int i, int j) {
  const Step_Param& p = step_param_at(e, i);
  if (p.kind() != step_kind_list) return &p;
  return step_value_list_item(p, j);
}

namespace {

const Step_Param& item_or_empty(const Step_Entity* e, int i, int j) {
  const Step_Param* item = step_param_list_item(e, i, j);
  return item != nullptr ? *item : step_empty_param();
}

}  // namespace

const char16_t* step_param_list_text(const Step_Entity* e, int i, int j) {
  return step_value_text(item_or_empty(e, i, j));
}

int32_t step_param_list_raw(const Step_Entity* e, int i, int j) {
  return item_or_empty(e, i, j).int_value();
}

double step_param_list_real(const Step_Entity* e, int i, int j) {
  const Step_Param& p = item_or_empty(e, i, j);
  if (p.kind() == step_kind_real) return p.real();
  if (p.kind() == step_kind_integer) return p.int_value();
  return 0.0;
}

int32_t step_param_list_ref(const Step_Entity* e, int i, int j) {
  return step_value_ref(item_or_empty(e, i, j));
}

const Step_Entity* step_param_list_entity(const Step_Entity* e, int i, int j) {
  return resolve(step_param_list_ref(e, i, j));
}
