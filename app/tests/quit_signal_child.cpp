// The program, to be ended by a signal: its first shown window marks the plug-ins' data unsaved
// (the ordinary close would ask about it) and then writes "shown" to its standard output.
#include "app/start_program.h"
#include "main_window.h"

#include <cstdio>

int main(int argc, char** argv) {
  static Tfrm_ifc_view::Unsaved_Flags unsaved{true, true};
  Start_Hooks hooks;
  hooks.on_shown = [](Tfrm_ifc_view& window) {
    window.hooks().stand_in_flags = &unsaved;
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
  };
  set_start_hooks(hooks);
  return start_program(argc, argv);
}
