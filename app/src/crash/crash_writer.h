#pragma once
// Writes an error report when the program fails and hands it to the reporter, a separate process
// that shows the report dialog. Fatal signals are handled on an alternate stack with only
// async-signal-safe calls, from texts prepared at installation; C++ exceptions are reported by
// ordinary code. Both end the process.

#include <functional>
#include <string>
#include <vector>

namespace crash {

struct Crash_Setup {
  // Folder that receives one "<time>-<pid>" folder per report; made when a report is written.
  std::string report_root;
  // The reporter program and its first arguments; "-crash_report" and the report's path follow.
  std::vector<std::string> reporter;
  std::string build;              // "release" or "release beta"
  std::string compile_timestamp;  // e.g. "Dec 14 2026 10:00:00"
  std::string language;           // the loaded language's id
  int reporter_wait_ms = 5000;    // longest wait for the reporter's screenshot
};

// The build's instruction set, as the report names it.
const char* instruction_set();
// The compile date and time of this build in the compiler's form ("Dec 14 2026 10:00:00").
std::string build_timestamp();

// Prepares every text the signal path needs (and the program's symbol table, which names the
// frames of the call stack) and installs the handlers of SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT on an alternate stack, and the terminate handler. Calling it again replaces
// the texts. False when a handler could not be installed.
bool install_crash_reporter(const Crash_Setup& setup);

// Texts that become known later: the OpenGL driver description, the top-level window's X11 id
// (the reporter grabs it for a signal report; 0 = no screenshot), the loaded language.
void set_opengl_text(const std::string& text);
void set_window_id(unsigned long id);
void set_language(const std::string& language);

// Called on the failing thread before an exception report is written, with the path the
// screenshot should go to (the window grab of the Qt side); may do nothing.
void set_screenshot_hook(std::function<void(const std::string& png_path)> hook);

// Writes an exception report ("exception" = what) into a new report folder, grabs the screenshot
// through the hook, and gives the report's path ("" when nothing could be written).
std::string write_exception_report(const std::string& what);

// Reports an exception and ends the process with exit code 1 without its normal shutdown: starts
// the reporter on the written report, then _exit(1).
[[noreturn]] void report_exception_and_exit(const std::string& what);

// The report header a signal or an exception report starts with (the prepared fields and the
// running plug-in), exposed for tests.
std::string prepared_header();

}  // namespace crash
