#include "foundation/current_plugin.h"

#include <atomic>
#include <cstring>

namespace plugin_slot {
namespace {

char slot_name[name_capacity];
// Written last on set and first on clear, so a reader that sees true finds a whole name.
std::atomic<bool> slot_set{false};

void copy_name(char* target, const char* source) noexcept {
  std::size_t n = 0;
  if (source) {
    while (n + 1 < name_capacity && source[n] != '\0') {
      target[n] = source[n];
      ++n;
    }
  }
  target[n] = '\0';
}

}  // namespace

void set_current_plugin(const char* file_name) noexcept {
  slot_set.store(false, std::memory_order_release);
  if (!file_name || file_name[0] == '\0') {
    slot_name[0] = '\0';
    return;
  }
  copy_name(slot_name, file_name);
  slot_set.store(true, std::memory_order_release);
}

const char* current_plugin() noexcept {
  return slot_set.load(std::memory_order_acquire) ? slot_name : nullptr;
}

Current_Plugin_Guard::Current_Plugin_Guard(const char* file_name) noexcept {
  copy_name(previous_, current_plugin());
  set_current_plugin(file_name);
}

Current_Plugin_Guard::~Current_Plugin_Guard() { set_current_plugin(previous_); }

}  // namespace plugin_slot
