#pragma once
// Reflection of settings classes: each class lists its persistent properties once, in a table of
// `Property<T>` (name, value-type code, accessor, declared default, nested items). The table
// sets the initial values, copies objects, writes the non-default values and reads them back.
//
// Reading never trusts the file: a value of the wrong type, an unknown enumeration or set member,
// or an unknown property name is skipped; numbers are clamped to the property's valid range.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/settings_stream.h"
#include "foundation/codepage.h"

// What one property does with objects of T. Each kind of property is one class: a table entry
// holds one pointer to it, which keeps the tables of the settings classes quick to compile.
template <class T>
class Property_Behaviour {
 public:
  virtual ~Property_Behaviour() = default;
  virtual void reset(T& object) const = 0;
  virtual void copy(T& target, const T& source) const = 0;
  virtual bool equal(const T& a, const T& b) const = 0;
  virtual bool is_default(const T& object) const = 0;
  virtual void write_value(const T& object, const std::string& prefix,
                           std::vector<Stream_Property>& out) const = 0;
  virtual bool read(T& object, std::string_view rest, const Stream_Value& value) const = 0;
};

template <class T>
struct Property {
  std::string name;
  Value_Type type = Value_Type::Null;
  std::shared_ptr<const Property_Behaviour<T>> behaviour;

  // Sets the declared default (which is also the initial value).
  void reset(T& object) const { behaviour->reset(object); }
  // Copies this property from `source` into `target`.
  void copy(T& target, const T& source) const { behaviour->copy(target, source); }
  // True when the property has the same value in both objects.
  bool equal(const T& a, const T& b) const { return behaviour->equal(a, b); }
  // True when the property equals its declared default.
  bool is_default(const T& object) const { return behaviour->is_default(object); }
  // Appends the stream form of the property whatever its value; `prefix` is the dotted path of
  // the enclosing object ("" at the top).
  void write_value(const T& object, const std::string& prefix,
                   std::vector<Stream_Property>& out) const {
    behaviour->write_value(object, prefix, out);
  }
  // Applies a value read from a file. `rest` is the part of a dotted name after this property's
  // own name ("" for a plain property). False when the value was not usable (then nothing changed).
  bool read(T& object, std::string_view rest, const Stream_Value& value) const {
    return behaviour->read(object, rest, value);
  }
};

namespace settings_detail {

// A behaviour made of six callables, one per operation.
template <class T, class Reset, class Copy, class Equal, class Is_Default, class Write, class Read>
class Lambda_Behaviour final : public Property_Behaviour<T> {
 public:
  Lambda_Behaviour(Reset reset, Copy copy, Equal equal, Is_Default is_default, Write write,
                   Read read)
      : reset_(std::move(reset)),
        copy_(std::move(copy)),
        equal_(std::move(equal)),
        is_default_(std::move(is_default)),
        write_(std::move(write)),
        read_(std::move(read)) {}
  void reset(T& object) const override { reset_(object); }
  void copy(T& target, const T& source) const override { copy_(target, source); }
  bool equal(const T& a, const T& b) const override { return equal_(a, b); }
  bool is_default(const T& object) const override { return is_default_(object); }
  void write_value(const T& object, const std::string& prefix,
                   std::vector<Stream_Property>& out) const override {
    write_(object, prefix, out);
  }
  bool read(T& object, std::string_view rest, const Stream_Value& value) const override {
    return read_(object, rest, value);
  }

 private:
  Reset reset_;
  Copy copy_;
  Equal equal_;
  Is_Default is_default_;
  Write write_;
  Read read_;
};

template <class T, class Reset, class Copy, class Equal, class Is_Default, class Write, class Read>
Property<T> make_property(std::string name, Value_Type type, Reset reset, Copy copy, Equal equal,
                          Is_Default is_default, Write write, Read read) {
  using B = Lambda_Behaviour<T, Reset, Copy, Equal, Is_Default, Write, Read>;
  Property<T> p;
  p.name = std::move(name);
  p.type = type;
  p.behaviour = std::make_shared<const B>(std::move(reset), std::move(copy), std::move(equal),
                                          std::move(is_default), std::move(write), std::move(read));
  return p;
}

// A base class's property seen from a derived class.
template <class Derived, class Base>
class Inherited_Behaviour final : public Property_Behaviour<Derived> {
 public:
  explicit Inherited_Behaviour(std::shared_ptr<const Property_Behaviour<Base>> base)
      : base_(std::move(base)) {}
  void reset(Derived& object) const override { base_->reset(object); }
  void copy(Derived& target, const Derived& source) const override { base_->copy(target, source); }
  bool equal(const Derived& a, const Derived& b) const override { return base_->equal(a, b); }
  bool is_default(const Derived& object) const override { return base_->is_default(object); }
  void write_value(const Derived& object, const std::string& prefix,
                   std::vector<Stream_Property>& out) const override {
    base_->write_value(object, prefix, out);
  }
  bool read(Derived& object, std::string_view rest, const Stream_Value& value) const override {
    return base_->read(object, rest, value);
  }

 private:
  std::shared_ptr<const Property_Behaviour<Base>> base_;
};

}  // namespace settings_detail

template <class T>
using Property_Table = std::vector<Property<T>>;

// --- operations over a whole table

template <class T>
void reset_properties(T& object, const Property_Table<T>& table) {
  for (const auto& p : table) p.reset(object);
}

template <class T>
void copy_properties(T& target, const T& source, const Property_Table<T>& table) {
  if (&target == &source) return;
  for (const auto& p : table) p.copy(target, source);
}

template <class T>
void write_properties(const T& object, const Property_Table<T>& table, const std::string& prefix,
                      std::vector<Stream_Property>& out) {
  for (const auto& p : table) {
    if (!p.is_default(object)) p.write_value(object, prefix, out);
  }
}

template <class T>
bool properties_are_default(const T& object, const Property_Table<T>& table) {
  return std::all_of(table.begin(), table.end(),
                     [&](const auto& p) { return p.is_default(object); });
}

// Applies one named value: an exact name first, else the part before the first '.' names a
// nested object or list and the rest is handed to it. Unknown names give false.
template <class T>
bool read_property(T& object, const Property_Table<T>& table, std::string_view name,
                   const Stream_Value& value) {
  for (const auto& p : table) {
    if (p.name == name) return p.read(object, std::string_view{}, value);
  }
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const auto head = name.substr(0, dot);
  for (const auto& p : table) {
    if (p.name == head) return p.read(object, name.substr(dot + 1), value);
  }
  return false;
}

// Applies every property of a list; returns how many were used.
template <class T>
int read_properties(T& object, const Property_Table<T>& table,
                    const std::vector<Stream_Property>& properties) {
  int used = 0;
  for (const auto& sp : properties) {
    if (read_property(object, table, sp.name, sp.value)) ++used;
  }
  return used;
}

// Re-targets a base class's table at a derived class.
template <class Derived, class Base>
Property_Table<Derived> inherit_properties(const Property_Table<Base>& base) {
  Property_Table<Derived> table;
  for (const auto& b : base) {
    Property<Derived> p;
    p.name = b.name;
    p.type = b.type;
    p.behaviour =
        std::make_shared<const settings_detail::Inherited_Behaviour<Derived, Base>>(b.behaviour);
    table.push_back(std::move(p));
  }
  return table;
}

// --- builders

namespace settings_detail {

// A scalar property whose default test is `==` and whose stream value comes from `to_value`.
template <class T, class Access, class V, class ToValue, class FromValue>
Property<T> scalar_property(std::string name, Value_Type type, Access access, V def,
                            ToValue to_value, FromValue from_value) {
  return settings_detail::make_property<T>(
      name, type, [access, def](T& o) { std::invoke(access, o) = def; },
      [access](T& t, const T& s) { std::invoke(access, t) = std::invoke(access, s); },
      [access](const T& x, const T& y) { return std::invoke(access, x) == std::invoke(access, y); },
      [access, def](const T& o) { return std::invoke(access, o) == def; },
      [name, access, to_value](const T& o, const std::string& prefix,
                               std::vector<Stream_Property>& out) {
        out.push_back(Stream_Property{prefix + name, to_value(std::invoke(access, o))});
      },
      [access, from_value](T& o, std::string_view rest, const Stream_Value& sv) {
        if (!rest.empty()) return false;
        return from_value(std::invoke(access, o), sv);
      });
}

inline int find_name(std::span<const std::string_view> names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace settings_detail

// bool: written as code 8 or 9.
template <class T, class Access>
Property<T> bool_property(std::string name, Access access, bool def) {
  return settings_detail::scalar_property<T>(
      std::move(name), Value_Type::False, access, def, [](bool v) { return stream_bool(v); },
      [](bool& field, const Stream_Value& sv) {
        if (sv.type != Value_Type::False && sv.type != Value_Type::True) return false;
        field = sv.type == Value_Type::True;
        return true;
      });
}

// 32-bit integer (code 4); any integer width is accepted and clamped to [lo, hi].
template <class T, class Access>
Property<T> int_property(std::string name, Access access, int32_t def,
                         int32_t lo = std::numeric_limits<int32_t>::min(),
                         int32_t hi = std::numeric_limits<int32_t>::max()) {
  return settings_detail::scalar_property<T>(
      std::move(name), Value_Type::Int32, access, def, [](int32_t v) { return stream_int(v); },
      [lo, hi](int32_t& field, const Stream_Value& sv) {
        if (!is_integer_type(sv.type)) return false;
        field = static_cast<int32_t>(std::clamp<int64_t>(sv.integer, lo, hi));
        return true;
      });
}

// double (code 21); float codes and integers are accepted; non-finite values are refused and
// the rest clamped to [lo, hi].
template <class T, class Access>
Property<T> double_property(std::string name, Access access, double def,
                            double lo = -std::numeric_limits<double>::max(),
                            double hi = std::numeric_limits<double>::max()) {
  return settings_detail::scalar_property<T>(
      std::move(name), Value_Type::Double, access, def, [](double v) { return stream_real(v); },
      [lo, hi](double& field, const Stream_Value& sv) {
        double v = 0;
        if (is_float_type(sv.type)) {
          v = sv.real;
        } else if (is_integer_type(sv.type)) {
          v = static_cast<double>(sv.integer);
        } else {
          return false;
        }
        if (!std::isfinite(v)) return false;
        field = std::clamp(v, lo, hi);
        return true;
      });
}

// Enumeration streamed as its identifier (code 7); `names` lists the identifiers in value order.
template <class T, class Access, class E>
Property<T> enum_property(std::string name, Access access, E def,
                          std::span<const std::string_view> names) {
  return settings_detail::scalar_property<T>(
      std::move(name), Value_Type::Ident, access, def,
      [names](E v) {
        const auto index = static_cast<size_t>(v);
        return stream_ident(index < names.size() ? std::string(names[index]) : std::string());
      },
      [names](E& field, const Stream_Value& sv) {
        if (sv.type != Value_Type::Ident) return false;
        const int index = settings_detail::find_name(names, sv.text);
        if (index < 0) return false;
        field = static_cast<E>(index);
        return true;
      });
}

// 8-bit (Windows-1250) text, code 6.
template <class T, class Access>
Property<T> ansi_property(std::string name, Access access, std::string def = {}) {
  return settings_detail::scalar_property<T>(
      std::move(name), Value_Type::String, access, std::move(def),
      [](const std::string& v) { return stream_text(v, Value_Type::String); },
      [](std::string& field, const Stream_Value& sv) {
        if (sv.type == Value_Type::WString) {
          field = utf16_to_w1250(utf8_to_utf16(sv.text));
          return true;
        }
        if (sv.type != Value_Type::String && sv.type != Value_Type::LString &&
            sv.type != Value_Type::Utf8String)
          return false;
        field = sv.text;
        return true;
      });
}

// UTF-16 text stored as UTF-8 (code 18), so that any character survives.
template <class T, class Access>
Property<T> wide_property(std::string name, Access access, std::u16string def = {}) {
  return settings_detail::scalar_property<T>(
      std::move(name), Value_Type::WString, access, std::move(def),
      [](const std::u16string& v) { return stream_text(utf16_to_utf8(v), Value_Type::WString); },
      [](std::u16string& field, const Stream_Value& sv) {
        if (sv.type == Value_Type::String || sv.type == Value_Type::LString) {
          field = w1250_to_utf16(sv.text);  // an 8-bit text from a hand-edited file
          return true;
        }
        if (sv.type != Value_Type::WString && sv.type != Value_Type::Utf8String) return false;
        field = utf8_to_utf16(sv.text);
        return true;
      });
}

// Set of enumeration members held as a bit mask (bit i = member i), code 11. Unknown member
// names in a file are ignored; the known ones still count.
template <class T, class Access>
Property<T> set_property(std::string name, Access access, uint32_t def,
                         std::span<const std::string_view> names) {
  const uint32_t valid = names.size() >= 32 ? ~0u : ((1u << names.size()) - 1u);
  return settings_detail::scalar_property<T>(
      std::move(name), Value_Type::Set, access, def,
      [names](uint32_t v) {
        std::vector<std::string> members;
        for (size_t i = 0; i < names.size() && i < 32; ++i) {
          if (v & (1u << i)) members.emplace_back(names[i]);
        }
        return stream_set(std::move(members));
      },
      [names, valid](uint32_t& field, const Stream_Value& sv) {
        if (sv.type != Value_Type::Set) return false;
        uint32_t v = 0;
        for (const auto& m : sv.members) {
          const int index = settings_detail::find_name(names, m);
          if (index >= 0 && index < 32) v |= 1u << index;
        }
        field = v & valid;
        return true;
      });
}

// A list of texts (a string list), streamed as "<name>.Strings" of code 1 whose elements have
// `item_type` (6 for 8-bit texts, 18 for UTF-16 texts). `Access` gives a std::vector of
// std::string (code 6) or std::u16string (code 18). The default is the empty list.
// `limit` (0 = none) caps how many elements are taken from a file.
template <class T, class Access>
Property<T> string_list_property(std::string name, Access access, size_t limit = 0) {
  using List = std::remove_cvref_t<decltype(std::invoke(access, std::declval<T&>()))>;
  using Text = typename List::value_type;
  constexpr bool wide = std::is_same_v<Text, std::u16string>;
  return settings_detail::make_property<T>(
      name, Value_Type::List, [access](T& o) { std::invoke(access, o).clear(); },
      [access](T& t, const T& s) { std::invoke(access, t) = std::invoke(access, s); },
      [access](const T& x, const T& y) { return std::invoke(access, x) == std::invoke(access, y); },
      [access](const T& o) { return std::invoke(access, o).empty(); },
      [name, access](const T& o, const std::string& prefix, std::vector<Stream_Property>& out) {
        const auto& list = std::invoke(access, o);
        Stream_Value v;
        v.type = Value_Type::List;
        for (const auto& text : list) {
          if constexpr (wide) {
            v.list.push_back(stream_text(utf16_to_utf8(text), Value_Type::WString));
          } else {
            v.list.push_back(stream_text(text, Value_Type::String));
          }
        }
        out.push_back(Stream_Property{prefix + name + ".Strings", std::move(v)});
      },
      [access, limit](T& o, std::string_view rest, const Stream_Value& sv) {
        if (rest != "Strings" || sv.type != Value_Type::List) return false;
        List list;
        for (const auto& item : sv.list) {
          if (limit != 0 && list.size() >= limit) break;
          if constexpr (wide) {
            if (item.type == Value_Type::WString || item.type == Value_Type::Utf8String)
              list.push_back(utf8_to_utf16(item.text));
          } else {
            if (item.type == Value_Type::String || item.type == Value_Type::LString)
              list.push_back(item.text);
          }
        }
        std::invoke(access, o) = std::move(list);
        return true;
      });
}

// A nested object streamed as dotted names ("<name>.<sub property>"). `def` is the declared
// default of this occurrence: each sub-property is written when it differs from `def`'s value
// (not from the sub-table's own defaults), and reset copies `def`.
template <class T, class Access, class Sub>
Property<T> object_property(std::string name, Access access, Sub def,
                            const Property_Table<Sub>& sub_table) {
  return settings_detail::make_property<T>(
      name, Value_Type::Null,
      [access, def, &sub_table](T& o) { copy_properties(std::invoke(access, o), def, sub_table); },
      [access, &sub_table](T& t, const T& s) {
        copy_properties(std::invoke(access, t), std::invoke(access, s), sub_table);
      },
      [access, &sub_table](const T& x, const T& y) {
        for (const auto& sp : sub_table) {
          if (!sp.equal(std::invoke(access, x), std::invoke(access, y))) return false;
        }
        return true;
      },
      [access, def, &sub_table](const T& o) {
        for (const auto& sp : sub_table) {
          if (!sp.equal(std::invoke(access, o), def)) return false;
        }
        return true;
      },
      [name, access, def, &sub_table](const T& o, const std::string& prefix,
                                      std::vector<Stream_Property>& out) {
        const Sub& value = std::invoke(access, o);
        for (const auto& sp : sub_table) {
          if (!sp.equal(value, def)) sp.write_value(value, prefix + name + ".", out);
        }
      },
      [access, &sub_table](T& o, std::string_view rest, const Stream_Value& sv) {
        if (rest.empty()) return false;
        return read_property(std::invoke(access, o), sub_table, rest, sv);
      });
}

// A collection (code 14) of items of type Item, each streamed with Item's own table (only the
// values that differ from the item defaults). `Access` gives a std::vector<Item>; the default is
// the empty collection. A new item read from a file starts from the item table's defaults.
template <class T, class Access, class Item>
Property<T> collection_property(std::string name, Access access,
                                const Property_Table<Item>& item_table, size_t limit = 0) {
  return settings_detail::make_property<T>(
      name, Value_Type::Collection, [access](T& o) { std::invoke(access, o).clear(); },
      [access](T& t, const T& s) { std::invoke(access, t) = std::invoke(access, s); },
      [access, &item_table](const T& x, const T& y) {
        const auto& a = std::invoke(access, x);
        const auto& b = std::invoke(access, y);
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
          for (const auto& ip : item_table) {
            if (!ip.equal(a[i], b[i])) return false;
          }
        }
        return true;
      },
      [access](const T& o) { return std::invoke(access, o).empty(); },
      [name, access, &item_table](const T& o, const std::string& prefix,
                                  std::vector<Stream_Property>& out) {
        Stream_Value v;
        v.type = Value_Type::Collection;
        for (const auto& item : std::invoke(access, o)) {
          std::vector<Stream_Property> props;
          write_properties(item, item_table, "", props);
          v.items.push_back(std::move(props));
        }
        out.push_back(Stream_Property{prefix + name, std::move(v)});
      },
      [access, &item_table, limit](T& o, std::string_view rest, const Stream_Value& sv) {
        if (!rest.empty() || sv.type != Value_Type::Collection) return false;
        std::vector<Item> items;
        for (const auto& props : sv.items) {
          if (limit != 0 && items.size() >= limit) break;
          Item item;
          reset_properties(item, item_table);
          read_properties(item, item_table, props);
          items.push_back(std::move(item));
        }
        std::invoke(access, o) = std::move(items);
        return true;
      });
}
