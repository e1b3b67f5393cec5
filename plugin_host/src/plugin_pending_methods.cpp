// generated from plugin_host/gen/plugin_exports.tsv by gen_plugin_exports.py; do not edit
// Methods whose family is not written yet answer the zero of their result.
#include "plugin_host/plugin.h"

namespace plugin {


}  // namespace plugin
