#pragma once
// What the generated entry points use: the thread test, handle resolution, sending a call to the
// main thread in a call record, and the last line of defence against exceptions.
#include <cstdint>

#include "plugin_host/call_gate.h"
#include "plugin_host/handle_registry.h"
#include "plugin_host/plugin_types.h"

namespace plugin {
class Plugin;
}

namespace plugin::exports {

// A call from another thread as it travels: the handle as given, the export's call index, the
// arguments in 64-bit slots by their kinds, and the result slot.
struct PluginCallRecord {
  uint64_t handle = 0;
  uint32_t call_index = 0;
  uint64_t param1 = 0;
  uint64_t param2 = 0;
  uint64_t param3 = 0;
  uint64_t result = 0;
};

inline bool on_main_thread() noexcept { return call_gate().is_main_thread(); }
// The plug-in of a live handle (main thread); null for any handle that names none.
[[gnu::always_inline]] inline plugin::Plugin* resolve(PluginHandle handle) {
  return handle_registry().find_on_main_thread(handle);
}
// Carries the call to the main thread and waits; 0 when it did not run there.
uint64_t send(PluginHandle handle, uint32_t call_index, uint64_t param1, uint64_t param2,
              uint64_t param3);
// Runs the call a record carries, through the export it names (generated).
void dispatch(PluginCallRecord& record);
extern const uint32_t last_call_index;

// Inside a catch block of an export: nothing unwinds into the plug-in. Running out of memory is
// fatal; any other exception of the program goes to the crash reporter naming the plug-in.
void export_failed(PluginHandle handle, const char* export_name) noexcept;

// The exports that run on whatever thread calls them.
void on_calling_thread_need_save_changes(PluginHandle handle, bool value);
void on_calling_thread_need_save_qpf(PluginHandle handle, bool value);
void* on_calling_thread_debug_test(PluginHandle handle, int32_t code);

}  // namespace plugin::exports
