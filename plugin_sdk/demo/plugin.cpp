/*
 * Forwards load and model-load events unchanged to PluginBase, and supplies the factory that hands
 * its caller a heap-allocated Plugin.
 */
#include "plugin.h"

Plugin::Plugin(void* module_handle) : PluginBase(module_handle) {}

Plugin::~Plugin() = default;

void Plugin::on_plugin_load(PluginHandle plugin_handle, bool flag, uintptr_t window) {
  PluginBase::on_plugin_load(plugin_handle, flag, window);
}

void Plugin::on_model_load() { PluginBase::on_model_load(); }

PluginBase* make_plugin(void* module_handle) { return new Plugin(module_handle); }
