// Installs the crash writer, then fails in the way its last argument names.
// Arguments: REPORT_ROOT REPORTER RECORD_FILE answer|hang WAIT_MS ACTION
#include "crash_writer.h"

#include "foundation/current_plugin.h"
#include "foundation/sanitizer_build.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Recurses until the stack runs out; the limit comes from outside, so the compiler cannot tell.
volatile int recursion_limit = 1 << 30;

int recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth >= recursion_limit) return frame[0];
  return recurse(depth + 1) + frame[0];
}

// The fault itself, kept from the undefined-behaviour checker, which would stop the child first.
__attribute__((no_sanitize("undefined"))) void write_through_null() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

// A call through a null function pointer: the fault is at address 0, in no function at all.
// The store after it keeps the call from becoming a jump, which would leave no frame of this
// function behind.
volatile int calls_returned = 0;
__attribute__((noinline)) void call_through_null() {
  void (*volatile target)() = nullptr;
  target();
  calls_returned = calls_returned + 1;
}

// Faults inside malloc while it holds the heap's lock, as a corrupted heap makes it do, with
// another thread busy in the allocator. The address checker owns the heap of its builds and
// stops at the corruption itself: there the fault is an ordinary one while the other thread
// allocates.
__attribute__((noinline)) void allocate_from_a_corrupted_heap() {
  static std::atomic<bool> busy{false};
  std::thread([] {
    for (unsigned n = 0;; ++n) {
      void* volatile block = std::malloc(2048 + (n % 64) * 512);
      std::free(block);
      busy.store(true);
    }
  }).detach();
  while (!busy.load()) {
  }
#if CORVANE_ADDRESS_SANITIZER
  write_through_null();
#else
  // Too big for the thread cache and kept off the top by a neighbour, the freed block goes to
  // the unsorted list; a wild back link there is followed by the next large allocation.
  void* volatile block = std::malloc(4000);
  void* volatile neighbour = std::malloc(64);
  std::free(block);
  static_cast<void* volatile*>(block)[1] = reinterpret_cast<void*>(16);
  void* volatile again = std::malloc(5000);
  std::free(again);
  std::free(neighbour);
#endif
}

// Calls into the library on a thread of its own; the call never returns, and the store after it
// keeps it from becoming a jump, so that this function's return address stays on the stack.
__attribute__((noinline)) void run_in_library(void (*run_on)(std::atomic<bool>*),
                                              std::atomic<bool>* started) {
  run_on(started);
  calls_returned = calls_returned + 1;
}

// Frees the library while a thread still runs in it, as the program frees a plug-in that left its
// thread running; the thread then faults in code that is no longer mapped and ends the process.
int free_library_under_a_running_thread() {
  void* library = ::dlopen(CRASH_TEST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) return 4;
  auto run_on = reinterpret_cast<void (*)(std::atomic<bool>*)>(::dlsym(library, "run_on"));
  if (!run_on) return 4;
  static std::atomic<bool> started{false};
  std::thread(run_in_library, run_on, &started).detach();
  while (!started.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  plugin_slot::note_unloaded_plugin("freed_library.so");
  ::dlclose(library);
  std::this_thread::sleep_for(std::chrono::seconds(60));
  return 5;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) return 2;
  crash::Crash_Setup setup;
  setup.report_root = argv[1];
  setup.reporter = {argv[2], argv[3], argv[4]};
  setup.build = "release";
  setup.compile_timestamp = crash::build_timestamp();
  setup.language = "English";
  setup.reporter_wait_ms = std::atoi(argv[5]);
  if (!crash::install_crash_reporter(setup)) return 3;
  crash::set_opengl_text("test renderer");
  const std::string action = argv[6];
  if (action == "plugin_null_write") {
    plugin_slot::Current_Plugin_Guard guard("libdemo_plugin.so");
    write_through_null();
  } else if (action == "recursion") {
    return recurse(0);
  } else if (action == "null_call") {
    call_through_null();
  } else if (action == "fault_inside_malloc") {
    allocate_from_a_corrupted_heap();
  } else if (action == "kill_self") {
    ::kill(::getpid(), SIGSEGV);
  } else if (action == "sigqueue_self") {
    ::sigqueue(::getpid(), SIGSEGV, sigval{});
  } else if (action == "thread_in_freed_library") {
    return free_library_under_a_running_thread();
  } else if (action == "throw") {
    throw std::runtime_error("thrown on purpose");
  }
  return 0;
}
