// The settings store over the XML module: writing through the XML writer, reading through its
// parser into a detached element tree.
#include "ost_config_io.h"

#include <string>
#include <string_view>

#include "foundation/codepage.h"
#include "foundation/xml.h"

namespace {

// The element and attribute names of settings files, stored by index in the parsed tree.
const char* const k_known_names[] = {"Aktywny", "encoding", "Name", "Item",    "Items",
                                     "Object",  "Property", "Type", "version", "xml"};

class Xml_Writer_Sink : public Settings_Xml_Sink {
 public:
  void raw(std::string_view text) override {
    for (char c : text) xml_write_char(c);
  }
  void escaped(std::string_view text) override { xml_write_text(std::string(text).c_str()); }
};

void to_element(const Xml_Tree_Node& node, Settings_Xml_Element& out) {
  out.name = node.name() != nullptr ? node.name() : "";
  for (const auto& a : node.attributes()) {
    const char* name = node.attribute_name(a);
    out.attributes.emplace_back(name != nullptr ? name : "", a.value);
  }
  out.text = node.text() != nullptr ? node.text() : "";
  // The parser limits the nesting depth, so this recursion is bounded.
  for (const Xml_Tree_Node* c = node.first_child_node(); c != nullptr; c = c->next_sibling_node()) {
    out.children.emplace_back();
    to_element(*c, out.children.back());
  }
}

}  // namespace

const char* const* settings_known_names() { return k_known_names; }

int settings_known_name_count() { return static_cast<int>(std::size(k_known_names)); }

void settings_element_of(const Xml_Tree_Node& node, Settings_Xml_Element& out) {
  out = Settings_Xml_Element{};
  to_element(node, out);
}

void write_settings_xml(const Stream_Object& object, int indent) {
  Xml_Writer_Sink sink;
  write_settings_object(sink, object, indent);
}

std::filesystem::path settings_native_path(const std::u16string& path) {
  return std::filesystem::path(utf16_to_utf8(path));
}
