// A plug-in whose object cannot be made: the load hook must swallow the failure.
#include <stdexcept>

#include "plugin_sdk/plugin_base.h"

PluginBase* make_plugin(void*) { throw std::runtime_error("no object on purpose"); }
