#pragma once
// The life of the process: the running lock, the program's context (app/program_context.h), the
// main window and the event loop, then the clean-up in reverse. main() only calls start_program;
// tests and tools run the same start-up in-process.
#include <QApplication>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Ifc_Config;
class Tfrm_ifc_view;

// What tests and tools change about a start; none of it is reachable from the command line.
struct Start_Hooks {
  // Runs once, after the main window has been shown the first time.
  std::function<void(Tfrm_ifc_view& window)> on_shown;
  // Replaces the program's folder (where "lang" lies); empty: the folder of the binary.
  std::u16string program_folder;
  // Starts the program again after a language choice; empty: the program itself, detached.
  std::function<bool()> restart;
  // Replaces the plug-in folder; empty: "plugins" in the program's folder.
  std::u16string plugin_folder;
};
void set_start_hooks(Start_Hooks hooks);
const Start_Hooks& start_hooks();

// The whole life of the process; returns the exit code (0).
int start_program(int argc, char** argv);

// The program's folder, ending with '/': the hooks' folder, else the binary's.
std::u16string app_program_folder();

// The system-wide language choice: "Language" of the system scope settings of "CORVANE" /
// "Corvane View"; empty when there is none.
std::u16string read_language_from_registry();
// A language name may build a path: not empty, without "/", "\", ".." and NUL.
bool is_usable_language_name(std::u16string_view name);
// The language: the settings', else the system's, else "English"; then the follower of the first
// "-lang" among the arguments (argv[0] excluded) when there is one. Unusable names count as not
// given. The result is stored into the settings.
std::u16string choose_language(Ifc_Config& settings, const std::vector<std::string>& arguments,
                               const std::function<std::u16string()>& system_language);
// Loads "<folder>lang/<name>.lang" into the program's table (a missing file leaves it empty).
bool load_language(const std::u16string& folder, const std::u16string& name);
// The text translator of the component library: the program's table.
std::u16string lookup_text(std::string_view key);

// Registers the crash reporter; nothing yet.
void install_crash_reporter();

// The application object of the program: every event passes its notify hook (the crash
// reporter's), which calls the default delivery.
class Program_Application : public QApplication {
 public:
  using Deliver = std::function<bool()>;
  using Notify_Hook = std::function<bool(QObject* receiver, QEvent* event, const Deliver& deliver)>;
  Program_Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  static void set_notify_hook(Notify_Hook hook);
};
