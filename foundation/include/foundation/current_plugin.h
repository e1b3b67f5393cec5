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

// Plug-in libraries the program has freed, kept for the crash report: a thread a plug-in left
// running faults in code that is no longer mapped, and nothing else names whose code it was.
// The first max_unloaded distinct names are kept (cut to fit, like the running name). Noted on
// the main thread; read from a fatal-signal handler on any thread.
constexpr std::size_t max_unloaded = 32;
void note_unloaded_plugin(const char* file_name) noexcept;
// The number of names kept, and one of them (null past the end). Async-signal-safe.
std::size_t unloaded_plugin_count() noexcept;
const char* unloaded_plugin(std::size_t index) noexcept;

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
