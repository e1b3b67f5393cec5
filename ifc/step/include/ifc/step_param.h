// One parsed STEP record and its tagged parameters. Records and parameter arrays live in the
// process-wide store (ifc/step_store.h) and are released together after a load.
#pragma once

#include <cstdint>
#include <cstring>

// Parameter kinds. The numbers are fixed: other code and tests compare them.
enum Step_Kind : uint32_t {
  step_kind_unset = 0,        // "$"; also the shared empty parameter past the end of an array
  step_kind_integer = 1,      // an integer, also inside any typed value
  step_kind_real = 2,         // a real, also inside a typed value that is not a measure below
  step_kind_text = 3,         // a string: pooled UTF-16 text of the reader's pool
  step_kind_logical = 4,      // an enumeration inside a typed value: 1 for .T., else 0
  step_kind_list = 5,         // a parenthesised list
  step_kind_ref = 6,          // #n: the new id that renumbering gave n
  step_kind_omitted = 7,      // "*"
  step_kind_enum = 8,         // .LITERAL.: index in the enumeration table, -1 when absent
  step_kind_length = 9,       // real inside IFCLENGTHMEASURE / IFCPOSITIVELENGTHMEASURE /
                              // IFCNONNEGATIVELENGTHMEASURE
  step_kind_area = 10,        // real inside IFCAREAMEASURE
  step_kind_volume = 11,      // real inside IFCVOLUMEMEASURE
  step_kind_mass = 12,        // real inside IFCMASSMEASURE
  step_kind_label = 13,       // real or list inside IFCLABEL
  step_kind_line_index = 14,  // list inside IFCLINEINDEX
  step_kind_arc_index = 15,   // list inside IFCARCINDEX
};

// 8 bytes, copied by value. A large model holds tens of millions of parameters, so the kind and
// the value share one word:
// - a real of kind 2 that is not a quiet NaN is its own bits with bits 51..62 flipped, so that
//   those bits are never all zero;
// - every other parameter has bits 51..62 zero: bits 47..50 hold the kind, bit 63 marks a list
//   with elements, and bits 0..46 the value: a 32-bit number or byte, a text pointer, the
//   address of a real kept beside the parameters (a real inside a typed value of kinds 9 to 15,
//   and a NaN of kind 2; zero reads as 0.0), or the address of the first element of a list with its
//   element count in the three low bits when below 8, else in the word just before the first
//   element;
// - an integer of kind 1 beyond 32 bits (rare: an IFCINTEGER of 19 digits) sets bit 46 and keeps
//   its 64-bit value in a word beside the parameters, whose address divided by 8 is in bits 0..43.
// An all-zero word is kind 0 without value. Addresses of the x86-64 Linux user space fit 47 bits.
struct Step_Param {
  uint64_t bits;

  static constexpr uint64_t real_flip = 0x7FF8000000000000ull;
  static constexpr uint64_t list_flag = 0x8000000000000000ull;
  static constexpr int kind_shift = 47;
  static constexpr uint64_t value_mask = (uint64_t{1} << kind_shift) - 1;
  static constexpr uint32_t inline_counts = 8;  // lists below this count keep it in the pointer
  static constexpr uint64_t wide_flag = uint64_t{1} << 46;

  bool holds_real_bits() const { return (bits & real_flip) != 0; }
  uint64_t value_bits() const { return bits & value_mask; }

  uint32_t kind() const {
    return holds_real_bits() ? uint32_t{step_kind_real} : uint32_t(bits >> kind_shift) & 15u;
  }

  // A list with elements (of any kind); every other parameter has count 0 and no items.
  bool has_items() const { return (bits & (list_flag | real_flip)) == list_flag; }
  uint32_t count() const {
    if (!has_items()) return 0;
    const uint32_t small = uint32_t(bits & 7u);
    return small != 0 ? small : uint32_t(items()[-1].bits);
  }
  const Step_Param* items() const {
    return has_items() ? reinterpret_cast<const Step_Param*>(value_bits() & ~uint64_t{7}) : nullptr;
  }

  // The double of a real (kind 2, and kinds 9 to 15 without elements); 0.0 for any other
  // parameter.
  double real() const {
    double d = 0.0;
    if (holds_real_bits()) {
      const uint64_t b = bits ^ real_flip;
      std::memcpy(&d, &b, sizeof d);
    } else if (!has_items() && is_real_kind(kind()) && value_bits() != 0) {
      std::memcpy(&d, reinterpret_cast<const void*>(value_bits()), sizeof d);
    }
    return d;
  }

  // An integer (kind 1) beyond 32 bits: kind 1 and the wide flag, nothing else above bit 46.
  bool is_wide_integer() const {
    return (bits >> 46) == ((uint64_t{step_kind_integer} << 1) | 1u);
  }

  // The value of an integer (kind 1) in full, also beyond 32 bits; 0 for any other kind.
  int64_t integer64() const {
    if (is_wide_integer()) {
      int64_t v;
      std::memcpy(&v, reinterpret_cast<const void*>((value_bits() & ~wide_flag) << 3), sizeof v);
      return v;
    }
    return !holds_real_bits() && kind() == step_kind_integer ? int64_t{int_value()} : 0;
  }

  // The 32-bit value of integers, references, enumeration indexes and logical bytes; for any
  // other parameter the low 32 bits of its value (of the double of a real, of an address). An
  // integer beyond 32 bits gives 0: code that computes with 32 bits finds no value there.
  int32_t int_value() const {
    if (holds_real_bits() || (!has_items() && is_real_kind(kind()))) {
      const double d = real();
      uint64_t b;
      std::memcpy(&b, &d, sizeof b);
      return int32_t(uint32_t(b));
    }
    if (has_items()) return int32_t(uint32_t(reinterpret_cast<uintptr_t>(items())));
    return is_wide_integer() ? 0 : int32_t(uint32_t(value_bits()));
  }

  // The first value byte: the logical byte of kinds 4 and 8, the low byte of int_value otherwise.
  uint8_t byte() const { return uint8_t(uint32_t(int_value())); }

  // The pooled text of kind 3; null for any other kind.
  const char16_t* text() const {
    return !holds_real_bits() && kind() == step_kind_text
               ? reinterpret_cast<const char16_t*>(value_bits())
               : nullptr;
  }

  static bool is_real_kind(uint32_t k) { return k == step_kind_real || k >= step_kind_length; }
};
static_assert(sizeof(Step_Param) == 8, "Step_Param must stay 8 bytes");

// One instance record. A new record is all zero.
struct Step_Entity {
  uint32_t new_id;           // dense id from renumbering; index into the store
  uint32_t file_id;          // the number after "#" in the file; 0 when it is above 2^31 - 1
                             // (step_file_id gives every number)
  int32_t type_id;           // type table id; 0 for a name the table lacks
  uint32_t param_count;      // top-level parameters in file order
  const Step_Param* params;  // in the parameter arena; null when param_count is 0
};

// Parameter constructors; each replaces the whole parameter.
void step_param_set_text(Step_Param& p, const char16_t* text);     // kind 3
void step_param_set(Step_Param& p, uint32_t kind, int32_t value);  // value kept for kinds 1 and 6
void step_param_set_enum(Step_Param& p, const char* literal);      // kind 8, ifc_enum_index
void step_param_set_real(Step_Param& p, double value);             // kind 2
void step_param_set_bool(Step_Param& p, uint8_t value);            // kind 4
void step_param_set_kind(Step_Param& p, uint32_t kind);            // a kind without value
// A real of kind 2 or 9 to 15. A value that needs a word of its own (a measure, a NaN) keeps it
// in the store's shared parameter arena until release_step_entities.
void step_param_set_real(Step_Param& p, uint32_t kind, double value);
// A list of `count` elements at `items` (8-byte aligned). A list of 8 or more elements keeps its
// count in items[-1], which the caller provides; an empty list is the kind without value.
void step_param_set_list(Step_Param& p, uint32_t kind, Step_Param* items, uint32_t count);
// The 32-bit value of a parameter of kind 1, 6 or 8 (renumbering rewrites references in place).
void step_param_set_int_value(Step_Param& p, int32_t value);

// Encodes a parameter word; the parser and the constructors above build on these.
inline uint64_t step_param_word(uint32_t kind, uint64_t value) {
  return (uint64_t{kind} << Step_Param::kind_shift) | value;
}

// Ends the program: an address that does not fit the value bits (never on x86-64 Linux).
[[noreturn]] void step_param_address_fault();

// The value bits of an address.
inline uint64_t step_param_address(const void* address) {
  const auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
  if (a > Step_Param::value_mask) step_param_address_fault();
  return a;
}
