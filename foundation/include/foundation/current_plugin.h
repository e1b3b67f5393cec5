#pragma once
// The name of the plug-in whose call is running, kept in a fixed buffer so that a fatal-signal
// handler can read it without allocating or locking. One slot for the process: plug-in calls are
// serialised onto the main thread.

#include <cstddef>

namespace plugin_slot {

constexpr std::size_t name_capacity = 256;

// Sets the running plug-in's file name (cut to fit, always zero-terminated); null or empty clears.
void set_current_plugin(const char* file_name) noexcept;

// The running plug-in's file name, or null when no plug-in call runs. Async-signal-safe.
const char* current_plugin() noexcept;

// Sets the slot for the guard's life and restores the previous name after it (nested calls).
class Current_Plugin_Guard {
 public:
  explicit Current_Plugin_Guard(const char* file_name) noexcept;
  ~Current_Plugin_Guard();
  Current_Plugin_Guard(const Current_Plugin_Guard&) = delete;
  Current_Plugin_Guard& operator=(const Current_Plugin_Guard&) = delete;

 private:
  char previous_[name_capacity];
};

}  // namespace plugin_slot
