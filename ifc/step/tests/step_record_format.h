// A compact text form of parsed parameters for table-driven tests: kind 1 "i5", 2 "r2.5", 3 'text',
// 4 "b1", 5 "(..)", 6 "#", 7 "*", 8 "e20", 9-13 with a real "m9:2.5", 0 "$", any other list
// "k14(..)". References print without their ids, which tests never depend on.
#pragma once

#include <cstdio>
#include <string>

#include "ifc/step_param.h"

inline std::string format_step_param(const Step_Param& p);

inline std::string format_step_items(const Step_Param* items, uint32_t n) {
  std::string s;
  for (uint32_t k = 0; k < n; ++k) s += (k ? "," : "") + format_step_param(items[k]);
  return s;
}

inline std::string format_step_param(const Step_Param& p) {
  char buf[64];
  const uint32_t kind = p.kind();
  bool list = p.count() > 0 || kind == step_kind_list || kind == step_kind_line_index ||
              kind == step_kind_arc_index;
  if (list) {
    std::string inner = "(" + format_step_items(p.items(), p.count()) + ")";
    return kind == step_kind_list ? inner : "k" + std::to_string(kind) + inner;
  }
  switch (kind) {
    case step_kind_unset:
      return "$";
    case step_kind_integer:
      return "i" + std::to_string(p.integer64());
    case step_kind_real:
      std::snprintf(buf, sizeof buf, "r%g", p.real());
      return buf;
    case step_kind_text: {
      std::string s = "'";
      for (const char16_t* t = p.text(); *t; ++t)
        s.push_back(*t < 0x80 ? static_cast<char>(*t) : '?');
      return s + "'";
    }
    case step_kind_logical:
      return "b" + std::to_string(p.byte());
    case step_kind_ref:
      return "#";
    case step_kind_omitted:
      return "*";
    case step_kind_enum:
      return "e" + std::to_string(p.int_value());
    default:
      std::snprintf(buf, sizeof buf, "m%u:%g", kind, p.real());
      return buf;
  }
}

inline std::string format_step_record(const Step_Entity* e) {
  return e == nullptr ? "FAIL" : format_step_items(e->params, e->param_count);
}
