/*
 * Hands out number-based handles for plugins and maps them back to slots in entries_. A handle
 * encodes the slot's position, so remove() clears a slot without erasing it; erasing would shift
 * later slots and make their handles name other plugins.
 */
#include "plugin_host/handle_registry.h"

#include "plugin_host/call_gate.h"

namespace plugin {

PluginHandle Handle_Registry::add(Plugin& plugin) {
  std::lock_guard<std::mutex> guard(mutex_);
  entries_.push_back(&plugin);
  // The size is read after the push, so the first plugin gets token_base + token_step and
  // token_base itself is never issued.
  return reinterpret_cast<PluginHandle>(token_base + token_step * entries_.size());
}

void Handle_Registry::remove(PluginHandle handle) {
  const auto token = reinterpret_cast<uintptr_t>(handle);
  if (token <= token_base || (token - token_base) % token_step != 0) return;
  // Undoes the arithmetic in add(): token_base + 2 * token_step gives index 1.
  const size_t index = (token - token_base) / token_step - 1;
  std::lock_guard<std::mutex> guard(mutex_);
  if (index < entries_.size()) entries_[index] = nullptr;
}

Plugin* Handle_Registry::find(PluginHandle handle) {
  if (call_gate().is_main_thread()) return find_on_main_thread(handle);
  std::lock_guard<std::mutex> guard(mutex_);
  return find_on_main_thread(handle);
}

// The lock is held while step runs, so step must not call add(), remove() or with_plugin() on this
// registry.
bool Handle_Registry::with_plugin(PluginHandle handle, const std::function<void(Plugin&)>& step) {
  std::lock_guard<std::mutex> guard(mutex_);
  Plugin* plugin = find_on_main_thread(handle);
  if (plugin == nullptr) return false;
  step(*plugin);
  return true;
}

}  // namespace plugin
