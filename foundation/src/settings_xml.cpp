/*
 * Writes stream objects as nested elements and reads them back. On writing, write_properties and
 * write_value call each other for collections and send text straight to the sink; reading mirrors
 * this over an already parsed element tree, with a depth count that ends the recursion. The
 * numeric Type attribute decides how a value's text is formed and parsed, so the numbers behind
 * Value_Type are part of the file format. A value that cannot be used becomes Null and the rest is
 * still read.
 */
#include "settings_xml.h"

#include <charconv>
#include <cstdio>

#include "foundation/csv_buffer.h"

namespace {

// Deeper nesting than this is not something our settings produce; stop there instead of
// recursing on whatever a damaged file holds.
constexpr int k_max_depth = 16;

std::string indent(int level) { return std::string(static_cast<size_t>(level) * 3, ' '); }

bool is_xml_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_xml_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_xml_space(text.back())) text.remove_suffix(1);
  return text;
}

// Escaped text that reads back byte for byte: the reader drops leading white space of element
// text and turns line feeds into CR LF, so leading blanks and every control character are
// written as numeric character references.
void write_value_text(Settings_Xml_Sink& sink, std::string_view text) {
  // run is the start of the plain characters not yet sent. Two blanks, "a", a line feed and "b" go
  // out as reference 32 twice, "a", reference 10 and "b".
  size_t run = 0;
  bool leading = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool encode = c < 0x20 || (leading && c == ' ');
    leading = leading && is_xml_space(static_cast<char>(c));
    if (!encode) continue;
    if (i > run) sink.escaped(text.substr(run, i - run));
    // XML does not allow NUL even as a character reference, so it is dropped.
    if (c != 0) sink.raw("&#" + std::to_string(c) + ";");
    run = i + 1;
  }
  if (run < text.size()) sink.escaped(text.substr(run));
}

void write_properties(Settings_Xml_Sink& sink, const std::vector<Stream_Property>& properties,
                      int level);

void write_value(Settings_Xml_Sink& sink, const Stream_Value& v, int level) {
  switch (v.type) {
    case Value_Type::Int8:
    case Value_Type::Int16:
    case Value_Type::Int32:
    case Value_Type::Int64:
    case Value_Type::Currency:
      sink.raw(std::to_string(v.integer));
      break;
    case Value_Type::Extended:
    case Value_Type::Double:
    case Value_Type::Date:
      sink.raw(format_settings_double(v.real, false));
      break;
    case Value_Type::Single:
      sink.raw(format_settings_double(v.real, true));
      break;
    case Value_Type::String:
    case Value_Type::LString:
    case Value_Type::Ident:
    case Value_Type::WString:
    case Value_Type::Utf8String:
      write_value_text(sink, v.text);
      break;
    // The reader goes by the type code alone for these and for True, and ignores the digit.
    case Value_Type::False:
    case Value_Type::Null:
    case Value_Type::Nil:
      sink.raw("0");
      break;
    case Value_Type::True:
      sink.raw("1");
      break;
    case Value_Type::Set: {
      std::string joined;
      for (size_t i = 0; i < v.members.size(); ++i) {
        if (i > 0) joined += ", ";
        joined += v.members[i];
      }
      write_value_text(sink, joined);
      break;
    }
    case Value_Type::List:
      for (const auto& item : v.list) {
        // List items are Property elements without a name; the Utf8String code is swapped as it is
        // for named properties.
        sink.raw("\n" + indent(level + 1) + "<Property Type=\"" +
                 std::to_string(static_cast<int>(
                     item.type == Value_Type::Utf8String ? Value_Type::WString : item.type)) +
                 "\">");
        write_value(sink, item, level + 1);
        sink.raw("</Property>");
      }
      // The caller writes the closing tag next, and this puts it on its own line below the opening
      // one.
      sink.raw("\n" + indent(level));
      break;
    case Value_Type::Collection:
      sink.raw("\n" + indent(level + 1) + "<Items>");
      // Counted from a property at level 0, Items is indented by 3 blanks, Item by 6 and the
      // item's properties by 9.
      for (const auto& item : v.items) {
        sink.raw("\n" + indent(level + 2) + "<Item>\n");
        write_properties(sink, item, level + 3);
        sink.raw(indent(level + 2) + "</Item>");
      }
      sink.raw("\n" + indent(level + 1) + "</Items>\n" + indent(level));
      break;
    // Leaves the element empty; the reader gives Null for this type.
    case Value_Type::Binary:
      break;
  }
}

void write_properties(Settings_Xml_Sink& sink, const std::vector<Stream_Property>& properties,
                      int level) {
  for (const auto& p : properties) {
    // UTF-8 strings are written as wide strings: both hold UTF-8 in the file.
    const auto type = p.value.type == Value_Type::Utf8String ? Value_Type::WString : p.value.type;
    sink.raw(indent(level) + "<Property Name=\"");
    sink.escaped(p.name);
    sink.raw("\" Type=\"" + std::to_string(static_cast<int>(type)) + "\">");
    write_value(sink, p.value, level);
    sink.raw("</Property>\n");
  }
}

Stream_Value read_value(const Settings_Xml_Element& e, int depth);

std::vector<Stream_Property> read_property_children(const Settings_Xml_Element& parent, int depth) {
  std::vector<Stream_Property> out;
  for (const auto& child : parent.children) {
    if (child.name != "Property") continue;
    const std::string* name = child.attribute("Name");
    // A property without a Name is kept under an empty name, and duplicates are kept in file
    // order.
    out.push_back(Stream_Property{name ? *name : std::string(), read_value(child, depth + 1)});
  }
  return out;
}

// A missing attribute counts as code 0. Text that is no number, or a code outside 0 to Double,
// gives Null before the cast can produce a value outside that range.
Value_Type type_of(const Settings_Xml_Element& e) {
  const std::string* text = e.attribute("Type");
  int64_t code = 0;
  if (text != nullptr && !parse_settings_int(*text, code)) return Value_Type::Null;
  if (code < 0 || code > static_cast<int>(Value_Type::Double)) return Value_Type::Null;
  return static_cast<Value_Type>(code);
}

Stream_Value read_value(const Settings_Xml_Element& e, int depth) {
  Stream_Value v;
  // An object's own properties are read at depth 1, those in a collection's items at 3, then 5 and
  // so on, while a nested list adds one per level. Past 16 the value comes back unfilled.
  if (depth > k_max_depth) return v;
  const Value_Type type = type_of(e);
  v.type = type;
  switch (type) {
    case Value_Type::Int8:
    case Value_Type::Int16:
    case Value_Type::Int32:
      if (!parse_settings_int(e.text, v.integer)) v.type = Value_Type::Null;
      break;
    case Value_Type::Currency: {
      double real = 0;
      // The range is tested first because casting a double that does not fit int64_t is undefined;
      // 9.2e18 lies just inside the limit of about 9.223e18. Written as a negated range, the test
      // refuses NaN too. The cast drops the fraction, so 12.9 becomes 12.
      if (!parse_settings_double(e.text, real) || !(real > -9.2e18 && real < 9.2e18)) {
        v.type = Value_Type::Null;
      } else {
        v.integer = static_cast<int64_t>(real);
      }
      break;
    }
    case Value_Type::Extended:
    case Value_Type::Single:
    case Value_Type::Double:
      if (!parse_settings_double(e.text, v.real)) v.type = Value_Type::Null;
      break;
    case Value_Type::String:
    case Value_Type::LString:
    case Value_Type::Ident:
    case Value_Type::WString:
    case Value_Type::Utf8String:
      v.text = e.text;
      break;
    case Value_Type::Set: {
      // The element is const, so the splitter gets a copy it may cut up.
      std::string line = e.text;  // split in place
      Csv_Buffer fields(',', false);
      fields.split(line.data());
      for (int i = 0; i < fields.field_count(); ++i) {
        const auto member = trim(fields.field(i));
        // Empty parts are dropped, so an empty text gives an empty set and not one blank member.
        if (!member.empty()) v.members.emplace_back(member);
      }
      break;
    }
    case Value_Type::List:
      for (const auto& child : e.children) {
        if (child.name == "Property") v.list.push_back(read_value(child, depth + 1));
      }
      break;
    case Value_Type::Collection:
      // Only Item elements of the Items element count; anything else a hand edit left there
      // would otherwise turn into an item with default values.
      for (const auto& items : e.children) {
        if (items.name != "Items") continue;
        for (const auto& item : items.children) {
          if (item.name == "Item") v.items.push_back(read_property_children(item, depth + 1));
        }
        // Only the first Items element is used.
        break;
      }
      break;
    case Value_Type::False:
    case Value_Type::True:
    case Value_Type::Null:
    case Value_Type::Nil:
      break;
    case Value_Type::Binary:
    case Value_Type::Date:
    case Value_Type::Int64:
      // Not read back; no setting of ours has these types.
      v.type = Value_Type::Null;
      break;
  }
  return v;
}

}  // namespace

const std::string* Settings_Xml_Element::attribute(std::string_view attribute_name) const {
  for (const auto& a : attributes) {
    if (a.first == attribute_name) return &a.second;
  }
  return nullptr;
}

void write_settings_object(Settings_Xml_Sink& sink, const Stream_Object& object, int level) {
  sink.raw("\n" + indent(level) + "<Object");
  if (!object.name.empty()) {
    sink.raw(" Name=\"");
    sink.escaped(object.name);
    sink.raw("\"");
  }
  sink.raw(">\n");
  write_properties(sink, object.properties, level + 1);
  sink.raw(indent(level) + "</Object>");
}

// A missing Name leaves the name empty, which matches the writer: it omits the attribute for an
// empty name.
Stream_Object read_settings_object(const Settings_Xml_Element& object) {
  Stream_Object out;
  if (const std::string* name = object.attribute("Name")) out.name = *name;
  out.properties = read_property_children(object, 0);
  return out;
}

// from_chars accepts neither leading blanks nor a plus sign, so both are removed first, and the
// rest must be consumed whole: " +12 " gives 12, "12a" is refused. By then value may already hold
// 12, so it must not be used after a false result.
bool parse_settings_int(std::string_view text, int64_t& value) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parse_settings_double(std::string_view text, double& value) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // Parsing into a local keeps value unchanged when the text is refused.
  double parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

// Gives the shortest text that reads back as the same number, whatever the locale. A single is
// narrowed first: 0.1f printed as a double would come out as 0.10000000149011612, as a float it is
// 0.1.
std::string format_settings_double(double value, bool single) {
  char buffer[64];
  const auto result = single
                          ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                          : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
