/*
 * Keeps the command line, current file name and message hook in one static context, created at
 * first use and shared by the whole process. The accessors hand out references into it, so holders
 * see later changes. Nothing here locks, so callers on several threads must order their access
 * themselves.
 */
#include "foundation/shell_services.h"

#include <cstring>
#include <utility>

namespace {

struct Shell_Context {
  std::vector<std::string> arguments;
  std::u16string current_file;
  Application_Message_Hook message_hook;
};

Shell_Context& context() {
  static Shell_Context instance;
  return instance;
}

}  // namespace

void set_command_line(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 0; argv != nullptr && i < argc; ++i) {
    if (argv[i] != nullptr) arguments.emplace_back(argv[i]);
  }
  set_command_line(std::move(arguments));
}

void set_command_line(std::vector<std::string> arguments) {
  context().arguments = std::move(arguments);
}

const std::vector<std::string>& command_line_arguments() { return context().arguments; }

bool is_command_line_switch(const char* switch_text) {
  if (switch_text == nullptr) return false;
  const auto& args = context().arguments;
  // Starts at 1 to pass over the program name; the match is exact, including case.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == switch_text) return true;
  }
  return false;
}

std::u16string& current_file_name() { return context().current_file; }

void set_application_message_hook(Application_Message_Hook hook) {
  context().message_hook = std::move(hook);
}

bool application_on_message(int message, intptr_t wparam, intptr_t lparam) {
  const auto& hook = context().message_hook;
  return hook ? hook(message, wparam, lparam) : false;
}

// Assigns in place, so references to the argument list and file name stay valid and now show empty
// contents.
void reset_shell_services() { context() = Shell_Context{}; }
