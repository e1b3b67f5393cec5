#pragma once
// The value record of properties and generated rows, its texts and the emptiness test.
#include <cstdint>
#include <string>

#include "ifc/step_param.h"

// Kind of a value record holding an integer beyond 32 bits (in `value.i64`); no parameter kind.
inline constexpr uint32_t ifc_value_kind_wide_integer = 16;

// A property value: the STEP parameter kind and its value. Kind 1 keeps the int, kinds 2 and 9
// to 12 the double, kind 3 a text of the model pool, kind 4 the byte, ifc_value_kind_wide_integer
// the 64-bit integer. Unset and omitted values
// keep only the kind. Any other kind (lists, enumerations, labels holding a number, references)
// keeps its value as the raw STEP text in `value.text`, so it can still be shown.
struct Ifc_Value {
  uint32_t kind = step_kind_unset;
  union {
    int32_t i;
    int64_t i64;
    double d;
    const char16_t* text;
    uint8_t b;
  } value{};
};

// Copies a parameter into a value record; texts are interned in the current model pool.
// A list whose typed keyword the reader did not know arrives as kind 0 with elements; it is
// kept as the list it is.
Ifc_Value ifc_value_of_param(const Step_Param& p);

Ifc_Value ifc_value_int(int32_t v);
Ifc_Value ifc_value_real(uint32_t kind, double v);
Ifc_Value ifc_value_text(const char16_t* pooled);
Ifc_Value ifc_value_bool(uint8_t b);

// A real as shown in value texts: 6 decimals at most, trailing zeros dropped, with thousands
// separators; never through the process locale.
std::u16string ifc_real_text(double x);

// The text of a value: integers in decimal, reals and measures by ifc_real_text, texts as they
// are, logicals as the language's yes or no, unset and omitted values empty, any other kind its
// raw STEP text.
std::u16string value_text(const Ifc_Value& v);

// For measures (kinds 9 to 12): the value converted from a unit of scale `unit_scale` into the
// current unit of its kind; any other kind as value_text. Scales that are not positive count
// as 1.
std::u16string measure_text(const Ifc_Value& v, double unit_scale);

// The current scale (metres, square metres, ... per unit) and unit label of a measure kind
// (9 to 12); 1.0 and null for other kinds.
double ifc_current_scale(uint32_t kind);
const char* ifc_current_unit_label(uint32_t kind);

// STEP text of a parameter as the file states it ("(1.5,2.)", ".LOW.", "#12"); texts unquoted.
std::u16string step_param_raw_text(const Step_Param& p);

// True for a value that counts as empty for remove_empty_property: integer 0, a real or measure
// of 0.0 or -0.0, logical false, unset or omitted, enumeration index 0 and an empty list. Texts
// (even empty ones), non-zero numbers, NaN, true and references count as present.
bool step_param_is_empty(const Step_Param& p);
