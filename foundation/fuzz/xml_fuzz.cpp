// libFuzzer target: any bytes given to the XML parser end in success or a clean failure, and
// the tree built so far can be walked and read.
#include <cstddef>
#include <cstdint>

#include "foundation/xml.h"

namespace {

const char* const names[] = {"Aktywny", "encoding", "Name", "Item",    "Items",
                             "Object",  "Property", "Type", "version", "xml"};

void walk(const Xml_Tree_Node* node, std::size_t& sum) {
  for (; node != nullptr; node = node->next_sibling_node()) {
    if (const char* n = node->name()) sum += n[0];
    if (const char* t = node->text()) sum += t[0];
    for (const ATTRIB& a : node->attributes()) {
      if (const char* n = node->attribute_name(a)) sum += node->int_attribute(n, 0) != 0;
      sum += static_cast<std::size_t>(xml_double_of(a.value.c_str()) != 0);
    }
    walk(node->first_child_node(), sum);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  xml_reset();
  Xml_Tree tree(names, 10);
  xml_parse(tree, reinterpret_cast<const char*>(data), static_cast<std::int64_t>(size));
  std::size_t sum = 0;
  walk(tree.document_element(), sum);
  return 0;
}
