#pragma once
// The settings file format: a stream object as XML elements Object, Property, Items and Item,
// and back. The byte-level XML work (declaration, escaping, parsing) is the XML module's; this
// file only knows the layout of the elements and the value texts of each value-type code.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/settings_stream.h"

// Where the element text goes: `raw` unescaped, `escaped` through the XML writer's escaping.
class Settings_Xml_Sink {
 public:
  virtual ~Settings_Xml_Sink() = default;
  virtual void raw(std::string_view text) = 0;
  virtual void escaped(std::string_view text) = 0;
};

// Writes one Object element (and its properties) at indent `level` (three blanks per level).
void write_settings_object(Settings_Xml_Sink& sink, const Stream_Object& object, int level);

// A parsed element, detached from the XML module's tree so the format can be read (and tested)
// on its own. `text` is the element's character data ("" when it has none).
struct Settings_Xml_Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<Settings_Xml_Element> children;

  // The first attribute with exactly this name; null when absent.
  const std::string* attribute(std::string_view attribute_name) const;
};

// Reads an Object element: its Name attribute and every child element named exactly
// "Property". A property whose Type or value text cannot be used gets a Null value, which no
// setting accepts, so it is skipped later. Never throws on malformed content.
Stream_Object read_settings_object(const Settings_Xml_Element& object);

// Value text of an integer, float or set as the reader understands it (exposed for tests).
bool parse_settings_int(std::string_view text, int64_t& value);
bool parse_settings_double(std::string_view text, double& value);
std::string format_settings_double(double value, bool single);
