#include "foundation/memory_guard.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

struct Out_Of_Memory_State {
  std::mutex lock;
  std::u16string caption = u"Error";
  std::u16string message = u"Out of memory.";
  std::atomic<Out_Of_Memory_Hook> hook{nullptr};
  std::thread::id hook_thread;
};

Out_Of_Memory_State& state() {
  static Out_Of_Memory_State s;
  return s;
}

// Plain narrowing for the stderr fallback; no allocation-heavy conversion while memory is gone.
void write_utf16(std::FILE* f, const std::u16string& text) {
  for (char16_t c : text) std::fputc(c < 0x80 ? static_cast<int>(c) : '?', f);
}

}  // namespace

void set_out_of_memory_texts(std::u16string caption, std::u16string message) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().caption = std::move(caption);
  state().message = std::move(message);
}

void set_out_of_memory_hook(Out_Of_Memory_Hook hook) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().hook_thread = std::this_thread::get_id();
  state().hook = hook;
}

void fatal_out_of_memory() {
  auto& s = state();
  Out_Of_Memory_Hook hook = s.hook.load();
  if (hook != nullptr && std::this_thread::get_id() == s.hook_thread) {
    hook(s.caption, s.message);
  } else {
    write_utf16(stderr, s.caption);
    std::fputs(": ", stderr);
    write_utf16(stderr, s.message);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  std::_Exit(1);
}
