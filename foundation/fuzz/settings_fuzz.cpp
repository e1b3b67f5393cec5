// Fuzz target: any bytes as a settings file must load without a crash, leave usable values and
// write back. Build with -DCORVANE_FUZZ=ON and clang; seed corpus: tests/data/settings/.
#include <cstddef>
#include <cstdint>

#include "foundation/ifc_config.h"
#include "foundation/ost_buff.h"
#include "foundation/ost_print_config.h"
#include "foundation/xml.h"
#include "ost_config_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Xml_Tree tree(settings_known_names(), settings_known_name_count());
  if (!xml_parse(tree, reinterpret_cast<const char*>(data), static_cast<int64_t>(size))) return 0;
  const Xml_Tree_Node* document = tree.document_element();
  if (document == nullptr) return 0;

  Ifc_Config config(u"");
  config.read_node(*document);
  // Values that later code divides by or indexes with stay in range.
  if (config.measure_round < 0 || config.measure_round > 6) __builtin_trap();
  if (config.geometry_default_element.revolve_segments < 1) __builtin_trap();
  OstBuff buffer;
  config.write_to_buffer(buffer);

  Ost_print_config print(u"");
  print.read_node(*document);
  print.write_to_buffer(buffer);
  return 0;
}
