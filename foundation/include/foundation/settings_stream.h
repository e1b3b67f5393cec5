#pragma once
// The neutral form of a settings object between the object itself and its XML file: a list of
// named, typed values. The value-type codes are the ones the settings files carry in their
// Type attributes, so a file written by any version reads back the same way.

#include <cstdint>
#include <string>
#include <vector>

enum class Value_Type : int32_t {
  Null = 0,
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,
  Ident = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
  LString = 12,
  Nil = 13,
  Collection = 14,
  Single = 15,
  Currency = 16,
  Date = 17,
  WString = 18,
  Int64 = 19,
  Utf8String = 20,
  Double = 21,
};

struct Stream_Property;

// One value. Which fields are meaningful depends on `type`:
//   integers (2, 3, 4, 16, 19): `integer`; floats (5, 15, 21, 17): `real`;
//   texts: `text` holds Windows-1250 bytes for 6 and 12, the identifier for 7, UTF-8 for 18 and 20;
//   sets (11): `members`; lists (1): `list`; collections (14): `items`, one property list per item.
struct Stream_Value {
  Value_Type type = Value_Type::Null;
  int64_t integer = 0;
  double real = 0.0;
  std::string text;
  std::vector<std::string> members;
  std::vector<Stream_Value> list;
  std::vector<std::vector<Stream_Property>> items;
};

// A named value; list elements and the values of collection items carry their own names,
// list elements none.
struct Stream_Property {
  std::string name;
  Stream_Value value;
};

// A whole object as it appears in a file: its name (may be empty) and its properties.
struct Stream_Object {
  std::string name;
  std::vector<Stream_Property> properties;
};

// Small constructors for the common value kinds.
Stream_Value stream_empty(Value_Type type);
Stream_Value stream_bool(bool value);
Stream_Value stream_int(int64_t value, Value_Type type = Value_Type::Int32);
Stream_Value stream_real(double value, Value_Type type = Value_Type::Double);
Stream_Value stream_text(std::string value, Value_Type type);
Stream_Value stream_ident(std::string value);
Stream_Value stream_set(std::vector<std::string> members);

// True for the codes 2, 3 and 4 (the integer widths any integer property accepts).
bool is_integer_type(Value_Type type);
// True for the float codes 5, 15 and 21.
bool is_float_type(Value_Type type);
