#pragma once
// The demo plug-in: the template a plug-in starts from. It adds nothing to PluginBase yet; put
// your own work into the operations below.

#include "plugin_sdk/plugin_base.h"

class Plugin : public PluginBase {
 public:
  explicit Plugin(void* module_handle);
  ~Plugin() override;
  void on_plugin_load(PluginHandle plugin_handle, bool flag, uintptr_t window) override;
  void on_model_load() override;
};
