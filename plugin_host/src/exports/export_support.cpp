/*
 * Carries exported calls to the main thread as a record of handle, call index and three
 * parameters, and hands back the result. The save-flag setters and the debug query skip that route
 * and run directly on the caller's thread.
 */
#include "exports/export_support.h"

#include <exception>
#include <new>

#include "foundation/current_plugin.h"
#include "foundation/memory_guard.h"
#include "plugin_host/call_gate.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"

namespace plugin::exports {

uint64_t send(PluginHandle handle, uint32_t call_index, uint64_t param1, uint64_t param2,
              uint64_t param3) {
  // The record stays on this stack: a released call never runs, so it is never reached late.
  PluginCallRecord record;
  record.handle = reinterpret_cast<uintptr_t>(handle);
  record.call_index = call_index;
  record.param1 = param1;
  record.param2 = param2;
  record.param3 = param3;
  PluginCallRecord* carried = &record;
  // Called on the main thread this runs at once; any other thread blocks here. A 0 can mean the
  // call never ran or that its result was 0.
  if (!call_gate().call([carried] {
        // An index above last_call_index skips dispatch, yet the gate still reports success.
        if (carried->call_index <= last_call_index) dispatch(*carried);
      }))
    return 0;
  return record.result;
}

void export_failed(PluginHandle handle, const char* export_name) noexcept {
  (void)export_name;
  try {
    // Rethrows the exception being handled to sort it by type, so call this only from inside a
    // catch block.
    throw;
  } catch (const std::bad_alloc&) {
    fatal_out_of_memory();
  } catch (...) {
    // The crash reporter's terminate handler reads the running plug-in from the slot.
    plugin::Plugin* p = on_main_thread() ? handle_registry().find(handle) : nullptr;
    plugin_slot::set_current_plugin(p ? p->file_name_utf8.c_str() : nullptr);
    std::terminate();
  }
}

void on_calling_thread_need_save_changes(PluginHandle handle, bool value) {
  if (handle == nullptr) return;
  handle_registry().with_plugin(handle, [value](plugin::Plugin& p) { p.need_save_changes = value; });
}

void on_calling_thread_need_save_qpf(PluginHandle handle, bool value) {
  if (handle == nullptr) return;
  handle_registry().with_plugin(handle, [value](plugin::Plugin& p) { p.need_save_qpf = value; });
}

void* on_calling_thread_debug_test(PluginHandle, int32_t code) {
  // Any code but 1 yields null.
  if (code != 1) return nullptr;
  Shell* shell = current_shell();
  return shell ? shell->plugin_ribbon() : nullptr;
}

}  // namespace plugin::exports
