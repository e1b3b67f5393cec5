#pragma once
// What the tools that run the program's main window share: a fresh settings folder for the run,
// an answer to every modal dialog the program opens, and the start-up with one model file that
// the tool's work then uses in the shown window.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QElapsedTimer>

#include "app/start_program.h"
#include "foundation/codepage.h"
#include "main_window.h"
#include "modal_answerer.h"
#include "tool_start.h"

// A fresh settings folder (XDG_CONFIG_HOME) for the run, removed afterwards.
struct Fresh_Settings {
  explicit Fresh_Settings(const char* prefix = "corvane_bench") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    if (mkdtemp(pattern.data())) folder = pattern;
    if (!folder.empty()) setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~Fresh_Settings() {
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
  }
  std::string folder;
};

// `tool FILE`: starts the program, opens FILE in its window and runs the work there (the window
// is closed after it); with `after_first_frame`, once the model-loaded call has come after the
// view's first complete frame. 2 for a wrong call, 1 without a display or when FILE does not open.
inline int run_with_model(int argc, char** argv, const char* tool,
                          const std::function<void(Tfrm_ifc_view&, const std::string& file)>& work,
                          bool after_first_frame = false) {
  const std::string usage = std::string(tool) + " FILE";
  if (asks_for_help(argc, argv)) return print_usage(usage.c_str(), true);
  if (argc != 2 || is_option(argv[1])) return print_usage(usage.c_str());
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "%s needs a display: run it under xvfb-run -a\n", tool);
    return 1;
  }
  const std::string file = argv[1];
  Fresh_Settings settings(tool);
  bool opened = false;
  Start_Hooks hooks;
  hooks.on_shown = [&](Tfrm_ifc_view& window) {
    Modal_Answerer::install();
    window.resize(1280, 800);
    bool loaded = !after_first_frame;
    if (after_first_frame) window.get_plugins().after_model_loaded = [&] { loaded = true; };
    opened = window.load_file(utf8_to_utf16(file)) && window.get_model_tree();
    QElapsedTimer clock;
    clock.start();
    while (opened && !loaded && clock.elapsed() < 600000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    window.get_plugins().after_model_loaded = nullptr;
    opened = opened && loaded;
    if (opened) work(window, file);
    window.close();
  };
  set_start_hooks(hooks);
  char program[] = "corvane-view";
  char* program_argv[] = {program, nullptr};
  const int code = start_program(1, program_argv);
  if (!opened) std::fprintf(stderr, "%s could not be opened\n", file.c_str());
  return code != 0 || !opened ? 1 : 0;
}
