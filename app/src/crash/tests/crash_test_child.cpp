// Installs the crash writer, then fails in the way its last argument names.
// Arguments: REPORT_ROOT REPORTER RECORD_FILE answer|hang WAIT_MS ACTION
#include "crash_writer.h"

#include "foundation/current_plugin.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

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
  } else if (action == "throw") {
    throw std::runtime_error("thrown on purpose");
  }
  return 0;
}
