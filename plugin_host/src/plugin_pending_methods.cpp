// generated from plugin_host/gen/plugin_exports.tsv by gen_plugin_exports.py; do not edit
// Methods whose family is not written yet answer the zero of their result.
#include "plugin_host/plugin.h"

namespace plugin {

void Plugin::get_measure(MeasureInfo*) {}
int32_t Plugin::get_measure_objects(ObjectId*, uint32_t) { return 0; }
int32_t Plugin::get_measure_elements(double*, uint32_t) { return 0; }
void Plugin::clear_measure() {}
void Plugin::set_measure_type(int32_t, int32_t) {}
int32_t Plugin::get_measure_state(void*, uint32_t) { return 0; }
void Plugin::set_measure_state(int32_t, const void*, uint32_t) {}

}  // namespace plugin
