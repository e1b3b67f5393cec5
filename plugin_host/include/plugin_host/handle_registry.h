#pragma once
// The handles given to plug-ins: tokens, never addresses, never given twice. A null, unknown,
// stale or switched-off token names no plug-in. Only the main thread changes the registry, so its
// own lookups need no lock (and are inline: every exported function makes one); other threads
// lock.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "plugin_host/plugin_types.h"

namespace plugin {

class Plugin;

class Handle_Registry {
 public:
  // Main thread: a new token for the plug-in.
  PluginHandle add(Plugin& plugin);
  // Main thread: the token names no plug-in from now on.
  void remove(PluginHandle handle);
  // Any thread.
  Plugin* find(PluginHandle handle);
  // Any thread: runs `step` with the token's plug-in while it cannot go away; false when none.
  bool with_plugin(PluginHandle handle, const std::function<void(Plugin&)>& step);

  [[gnu::always_inline]] Plugin* find_on_main_thread(PluginHandle handle) const {
    const auto token = reinterpret_cast<uintptr_t>(handle);
    if (token <= token_base || (token - token_base) % token_step != 0) return nullptr;
    const size_t index = (token - token_base) / token_step - 1;
    return index < entries_.size() ? entries_[index] : nullptr;
  }

 private:
  // Tokens are base + 16 x (entry + 1), far from small integers and from addresses.
  static constexpr uintptr_t token_base = 0x5C0000;
  static constexpr uintptr_t token_step = 0x10;

  std::mutex mutex_;
  std::vector<Plugin*> entries_;
};

[[gnu::always_inline]] inline Handle_Registry& handle_registry() {
  // Never destroyed: plug-in threads may still ask it while the program ends.
  static Handle_Registry* registry = new Handle_Registry;
  return *registry;
}

}  // namespace plugin
