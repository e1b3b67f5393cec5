#pragma once
// The objects of one run of the program: its settings and the grids' layouts, the language, the
// services the core reports through, the grids' printout and export dialog, the fonts and the
// dialogs' image store, with the application object when the run makes its own. The lower rooms
// still find them through their own doors (program_config(), the grids' context in force, ...):
// the context installs each there and, when it ends, takes each away again, last made first (the
// core's services go back to those installed before). Nothing of a run outlives it, and the next
// run in the same process starts as clean as the first. One context at a time.
#include <memory>
#include <string>

class Ifc_Config;
struct Grids_Context;
class Tdlg_storage;
namespace config {
class GridsConfig;
}

class Program_Context {
 public:
  // Reads the settings from $XDG_CONFIG_HOME/Corvane View/ ("main.cfg", "grids.cfg"; defaults
  // when the folder cannot be made, and nothing saved) and resets the choices that never survive
  // a start (keep_unselected_display; tree 1 unless 0). Installs the geometry kernel.
  Program_Context();
  // Writes the settings and releases everything the context installed.
  ~Program_Context();
  Program_Context(const Program_Context&) = delete;
  Program_Context& operator=(const Program_Context&) = delete;

  // The language of the settings, the system or the command line, loaded from `folder`, and the
  // library's texts translated through it.
  void start_language(const std::u16string& folder);
  // The application object when there is none yet (after the GL platform's preparation), then
  // the program's message and wait dialogs behind the core's services, the grids' printout and
  // export dialog, and the fonts.
  void start_gui(int& argc, char** argv);
  // The dialogs' image store.
  Tdlg_storage& start_dialogs();

  Ifc_Config& settings();
  config::GridsConfig& grid_settings();
  // What the run's grids follow (layouts, export dialog, touch mode, sizes); in force while the
  // context lives.
  Grids_Context& grids();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
