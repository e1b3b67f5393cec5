/*
 * Keeps the current plugin's name and a list of unloaded plugin names in fixed static arrays.
 * Writers fill in the text and then publish it through an atomic with release order; readers load
 * that atomic with acquire order before handing out a pointer. Current_Plugin_Guard sets a name
 * for a scope and puts the earlier one back at its end.
 */
#include "foundation/current_plugin.h"

#include <atomic>
#include <cstring>

namespace plugin_slot {
namespace {

char slot_name[name_capacity];
// Written last on set and first on clear, so a reader that sees true finds a whole name.
std::atomic<bool> slot_set{false};

// Cuts the name to name_capacity - 1 characters and terminates it; a null source gives an empty
// name.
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

char unloaded_names[max_unloaded][name_capacity];
// Raised after the name is written, so a reader sees only whole names.
std::atomic<std::size_t> unloaded_count{0};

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

void note_unloaded_plugin(const char* file_name) noexcept {
  if (!file_name || file_name[0] == '\0') return;
  const std::size_t count = unloaded_count.load(std::memory_order_relaxed);
  char name[name_capacity];
  // Cut before comparing, so that an overlong name equals its stored, equally cut copy.
  copy_name(name, file_name);
  for (std::size_t i = 0; i < count; ++i)
    if (std::strcmp(unloaded_names[i], name) == 0) return;
  // Once the table is full, further names are dropped.
  if (count == max_unloaded) return;
  std::memcpy(unloaded_names[count], name, name_capacity);
  unloaded_count.store(count + 1, std::memory_order_release);
}

std::size_t unloaded_plugin_count() noexcept {
  return unloaded_count.load(std::memory_order_acquire);
}

const char* unloaded_plugin(std::size_t index) noexcept {
  return index < unloaded_plugin_count() ? unloaded_names[index] : nullptr;
}

Current_Plugin_Guard::Current_Plugin_Guard(const char* file_name) noexcept {
  // With no current plugin this stores an empty name, which makes the destructor clear the slot
  // again.
  copy_name(previous_, current_plugin());
  set_current_plugin(file_name);
}

Current_Plugin_Guard::~Current_Plugin_Guard() { set_current_plugin(previous_); }

}  // namespace plugin_slot
