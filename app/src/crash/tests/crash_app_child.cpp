// The program with its crash reporter and a reporter stand-in; the first shown window says
// "shown" on its standard output and clicks a standard-view button, which "-test_exception" makes
// throw. With CORVANE_TEST_PLUGINS naming a folder, the plug-ins are loaded from there, and the
// child outlives the program's end: a thread a plug-in left running faults after the unload, and
// that fault, not the exit, is to end it.
// Arguments: REPORTER RECORD_FILE answer|hang, then the program's own arguments.
#include "app/start_program.h"
#include "crash/crash_reporter_qt.h"
#include "foundation/codepage.h"
#include "main_window.h"
#include "render/gl_platform.h"
#include "ui/ribbon/ribbon.h"

#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  Start_Hooks hooks;
  hooks.on_shown = [](Tfrm_ifc_view& window) {
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
    QTimer::singleShot(0, &window,
                       [&window] { window.get_ribbon()->click(window.control("btn_view_front")); });
  };
  const char* plugins = std::getenv("CORVANE_TEST_PLUGINS");
  if (plugins) hooks.plugin_folder = utf8_to_utf16(plugins);
  set_start_hooks(hooks);
  const QStringList reporter{QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                             QString::fromLocal8Bit(argv[3])};
  // The program's start-up installs nothing while hooks drive it: install as the program would.
  OpenGL::prepare_gl_platform();
  int app_argc = argc - 3;
  argv[3] = argv[0];
  Program_Application application(app_argc, argv + 3);
  crash::install_program_crash_reporter(reporter);
  const int code = start_program(app_argc, argv + 3);
  if (plugins) std::this_thread::sleep_for(std::chrono::seconds(60));
  return code;
}
