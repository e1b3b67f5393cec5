// Value records of properties: copying from parameters, texts and the emptiness test.
#include "ifc/ifc_value.h"

#include <charconv>
#include <cstring>

#include "foundation/localisation.h"
#include "foundation/number_format.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_schema.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"

namespace {

// The test relies on the measure kinds being numbered without gaps from step_kind_length to
// step_kind_mass; a new kind placed between them would be scaled and printed as a measure.
bool is_measure(uint32_t kind) { return kind >= step_kind_length && kind <= step_kind_mass; }

bool is_real(uint32_t kind) { return kind == step_kind_real || is_measure(kind); }

// Lists of every kind, including a typed list whose keyword the reader did not know (kind 0
// with elements).
bool is_list(const Step_Param& p) {
  // A label counts as a list only when it has elements. Without them it holds a number, which
  // raw_text and step_param_is_empty read in their default branches.
  return p.kind() == step_kind_list || p.kind() == step_kind_line_index ||
         p.kind() == step_kind_arc_index || (p.kind() == step_kind_label && p.count() > 0) ||
         (p.kind() == step_kind_unset && p.count() > 0);
}

std::u16string ascii_text(const char* s, size_t n) { return std::u16string(s, s + n); }

// Shortest text that reads back as the same double; "3." style is kept for whole numbers.
std::u16string raw_real_text(double x) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  std::string s(buf, r.ptr);
  // Whole numbers come out of to_chars without a point, so 3.0 gives "3" and then "3.". The search
  // for "n" leaves "nan" and "inf" as they are, and "e" does the same for "1e+20".
  if (s.find_first_of(".eEn") == std::string::npos) s += '.';
  return ascii_text(s.data(), s.size());
}

// Calls itself for list elements, so a list of integer 1, an unset value and real 3.0 becomes
// "(1,$,3.)". Lists are handled before the switch because their kind may also be unset or label.
std::u16string raw_text(const Step_Param& p, int depth) {
  if (is_list(p)) {
    std::u16string out = u"(";
    for (uint32_t j = 0; j < p.count(); ++j) {
      // The comma is written even when the depth limit leaves the element out, so the number of
      // places still matches the count.
      if (j) out += u',';
      // The reader never nests deeper than its own bound; stop here too all the same.
      if (p.items() && depth < 256) out += raw_text(p.items()[j], depth + 1);
    }
    return out + u")";
  }
  switch (p.kind()) {
    case step_kind_unset:
      return u"$";
    case step_kind_omitted:
      return u"*";
    case step_kind_integer: {
      // The longest 64-bit integer takes 20 characters with its sign, so the conversion always
      // fits and its error code is not checked.
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, p.integer64());
      return ascii_text(buf, size_t(r.ptr - buf));
    }
    case step_kind_text:
      return p.text() ? std::u16string(p.text()) : std::u16string();
    case step_kind_logical:
      return p.byte() ? u".T." : u".F.";
    case step_kind_enum: {
      const char16_t* literal = ifc_enum_literal(p.int_value());
      return literal ? u"." + std::u16string(literal) + u"." : std::u16string();
    }
    case step_kind_ref: {
      const Step_Entity* e = step_value_entity(p);
      // An entity that is found gives its own file id; otherwise the id is derived from the
      // parameter's value alone.
      const uint64_t shown =
          e ? step_file_id(*e) : step_file_id_of(uint32_t(p.int_value()), uint32_t(p.int_value()));
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, shown);
      return u"#" + ascii_text(buf, size_t(r.ptr - buf));
    }
    default:
      return raw_real_text(p.real());  // reals, measures and a label holding a number
  }
}

}  // namespace

// The kind set here decides which member of value is filled, and value_text picks the member to
// read by the same kind. The two must change together.
Ifc_Value ifc_value_of_param(const Step_Param& p) {
  Ifc_Value v;
  v.kind = p.kind();
  if (is_list(p)) {
    // Left as unset, a list with an unknown keyword would be shown by value_text as an empty text.
    if (v.kind == step_kind_unset) v.kind = step_kind_list;
    // raw_text returns a temporary string, so the value must point to the interned text instead.
    v.value.text = ifc_intern(raw_text(p, 0).c_str());
    return v;
  }
  switch (p.kind()) {
    case step_kind_unset:
    case step_kind_omitted:
      break;
    case step_kind_integer:
      if (p.is_wide_integer()) {
        // The separate kind makes readers take i64; under step_kind_integer they would read the
        // 32-bit member.
        v.kind = ifc_value_kind_wide_integer;
        v.value.i64 = p.integer64();
      } else {
        v.value.i = p.int_value();
      }
      break;
    case step_kind_text:
      v.value.text = ifc_intern(p.text());
      break;
    case step_kind_logical:
      v.value.b = p.byte();
      break;
    default:
      // Enums, references and labels holding a number are kept as raw text, so a label with 2.5
      // stores "2.5" and not a double.
      if (is_real(p.kind()))
        v.value.d = p.real();
      else
        v.value.text = ifc_intern(raw_text(p, 0).c_str());
      break;
  }
  return v;
}

Ifc_Value ifc_value_int(int32_t i) {
  Ifc_Value v;
  v.kind = step_kind_integer;
  v.value.i = i;
  return v;
}

// The kind must be real or a measure, since value_text reads the double only for those; this is
// not checked here.
Ifc_Value ifc_value_real(uint32_t kind, double d) {
  Ifc_Value v;
  v.kind = kind;
  v.value.d = d;
  return v;
}

// Only the pointer is stored, so the text has to outlive the value.
Ifc_Value ifc_value_text(const char16_t* pooled) {
  Ifc_Value v;
  v.kind = step_kind_text;
  v.value.text = pooled;
  return v;
}

Ifc_Value ifc_value_bool(uint8_t b) {
  Ifc_Value v;
  v.kind = step_kind_logical;
  v.value.b = b;
  return v;
}

std::u16string ifc_real_text(double x) {
  const char16_t* text = format_double_trim(x, 6, 0);
  return text ? std::u16string(text) : std::u16string();
}

// The text for display, unlike raw_text: unset and omitted values give an empty text instead of
// "$" and "*", and logicals give a localised word.
std::u16string value_text(const Ifc_Value& v) {
  switch (v.kind) {
    case step_kind_unset:
    case step_kind_omitted:
      return {};
    case step_kind_integer:
      return int_to_wtext(v.value.i);
    case ifc_value_kind_wide_integer: {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.value.i64);
      return ascii_text(buf, size_t(r.ptr - buf));
    }
    case step_kind_logical:
      return global_strings().get(v.value.b ? "txt.yes" : "txt.no");
    default:
      if (is_real(v.kind)) return ifc_real_text(v.value.d);
      // Texts, and the raw text of every other kind.
      return v.value.text ? std::u16string(v.value.text) : std::u16string();
  }
}

double ifc_current_scale(uint32_t kind) {
  const Ifc_Current_Units& u = ifc_context().units;
  double s = 1.0;
  switch (kind) {
    case step_kind_length:
      s = u.length_scale;
      break;
    case step_kind_area:
      s = u.area_scale;
      break;
    case step_kind_volume:
      s = u.volume_scale;
      break;
    case step_kind_mass:
      s = u.mass_scale;
      break;
    default:
      break;
  }
  // A zero, negative or NaN scale falls back to 1.0, as does a kind that is no measure, so callers
  // can multiply without a check.
  return s > 0.0 ? s : 1.0;
}

const char* ifc_current_unit_label(uint32_t kind) {
  const Ifc_Current_Units& u = ifc_context().units;
  int32_t code = -1;
  switch (kind) {
    case step_kind_length:
      code = u.length_code;
      break;
    case step_kind_area:
      code = u.area_code;
      break;
    case step_kind_volume:
      code = u.volume_code;
      break;
    case step_kind_mass:
      code = u.mass_code;
      break;
    default:
      return nullptr;
  }
  // A code outside the label table, negative ones included, gives null, as does a kind that is no
  // measure.
  return code >= 0 && code < ifc_unit_label_count ? ifc_unit_labels[code] : nullptr;
}

std::u16string measure_text(const Ifc_Value& v, double unit_scale) {
  if (!is_measure(v.kind)) return value_text(v);
  // Written as a negation so that NaN is caught along with zero and negative scales before the
  // division.
  if (!(unit_scale > 0.0)) unit_scale = 1.0;
  // With a current scale of 0.001 and a unit_scale of 0.01, a stored 2500 is multiplied by 0.1 and
  // shown as 250.
  return ifc_real_text(v.value.d * (ifc_current_scale(v.kind) / unit_scale));
}

std::u16string step_param_raw_text(const Step_Param& p) { return raw_text(p, 0); }

bool step_param_is_empty(const Step_Param& p) {
  // Lists go first, because one of kind unset that has elements would otherwise be reported empty.
  // Only the count matters: a list holding nothing but unset values is not empty.
  if (is_list(p)) return p.count() == 0;
  switch (p.kind()) {
    case step_kind_unset:
    case step_kind_omitted:
      return true;
    case step_kind_integer:
      // Zero counts as empty, as do false and 0.0 below.
      return p.integer64() == 0;
    case step_kind_enum:
      return p.int_value() == 0;
    case step_kind_logical:
      return p.byte() == 0;
    case step_kind_text:
      // Only a null pointer is empty here; a text of no characters that is not null counts as
      // present.
      return p.text() == nullptr;
    case step_kind_ref:
      return p.int_value() == 0;
    default:
      return p.real() == 0.0;  // reals, measures, a label holding a number; NaN is present
  }
}
