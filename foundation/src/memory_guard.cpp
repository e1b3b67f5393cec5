/*
 * Reports that memory has run out and ends the program. The texts are kept ready in shared state
 * so that the report need not fetch them at that moment. A hook shows them if the failing thread
 * is the one that installed it; otherwise they go to stderr.
 */
#include "foundation/memory_guard.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "foundation/library_text.h"

namespace {

struct Out_Of_Memory_State {
  std::mutex lock;
  // The library's defaults until a translator is installed.
  std::u16string caption = library_text(k_library_text_error);
  std::u16string message = library_text(k_library_text_out_of_memory);
  std::atomic<Out_Of_Memory_Hook> hook{nullptr};
  std::thread::id hook_thread;
};

Out_Of_Memory_State& state() {
  static Out_Of_Memory_State s;
  return s;
}

// UTF-8 for the stderr fallback, written unit by unit: nothing is allocated while memory is gone.
// Surrogates (no user text of the report has them) become '?'.
void write_utf16(std::FILE* f, const std::u16string& text) {
  for (char16_t c : text) {
    if (c < 0x80) {
      std::fputc(c, f);
    } else if (c < 0x800) {
      // U+0142 becomes C5 82: five from the upper bits, two from the lower six.
      std::fputc(0xC0 | (c >> 6), f);
      std::fputc(0x80 | (c & 0x3F), f);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      std::fputc('?', f);
    } else {
      std::fputc(0xE0 | (c >> 12), f);
      std::fputc(0x80 | ((c >> 6) & 0x3F), f);
      std::fputc(0x80 | (c & 0x3F), f);
    }
  }
}

}  // namespace

void set_out_of_memory_texts(std::u16string caption, std::u16string message) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().caption = std::move(caption);
  state().message = std::move(message);
}

// Call this on the thread the hook must run on; null restores the stderr report.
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
  // Reached even if the hook returns. Skips destructors and exit handlers, which might need memory
  // themselves.
  std::_Exit(1);
}
