/*
 * Makes tagged stream values: each maker sets the type and at most one payload field, and a
 * boolean lives in the type alone. Where a maker takes a type, it is stored unchecked, so the
 * caller must pass one that matches the field being filled.
 */
#include "foundation/settings_stream.h"

#include <utility>

Stream_Value stream_empty(Value_Type type) {
  Stream_Value v;
  v.type = type;
  return v;
}

Stream_Value stream_bool(bool value) {
  Stream_Value v;
  v.type = value ? Value_Type::True : Value_Type::False;
  return v;
}

Stream_Value stream_int(int64_t value, Value_Type type) {
  Stream_Value v;
  v.type = type;
  v.integer = value;
  return v;
}

Stream_Value stream_real(double value, Value_Type type) {
  Stream_Value v;
  v.type = type;
  v.real = value;
  return v;
}

Stream_Value stream_text(std::string value, Value_Type type) {
  Stream_Value v;
  v.type = type;
  v.text = std::move(value);
  return v;
}

Stream_Value stream_ident(std::string value) {
  return stream_text(std::move(value), Value_Type::Ident);
}

Stream_Value stream_set(std::vector<std::string> members) {
  Stream_Value v;
  v.type = Value_Type::Set;
  v.members = std::move(members);
  return v;
}

// Int64 is not counted here, so a caller that also accepts it has to test for it separately.
bool is_integer_type(Value_Type type) {
  return type == Value_Type::Int8 || type == Value_Type::Int16 || type == Value_Type::Int32;
}

bool is_float_type(Value_Type type) {
  return type == Value_Type::Extended || type == Value_Type::Single || type == Value_Type::Double;
}
