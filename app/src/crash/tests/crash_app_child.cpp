// The program with its crash reporter and a reporter stand-in; the first shown window clicks a
// standard-view button, which "-test_exception" makes throw.
// Arguments: REPORTER RECORD_FILE answer|hang, then the program's own arguments.
#include "app/start_program.h"
#include "crash/crash_reporter_qt.h"
#include "main_window.h"
#include "render/gl_platform.h"
#include "ui/ribbon/ribbon.h"

#include <QStringList>
#include <QTimer>

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  Start_Hooks hooks;
  hooks.on_shown = [](Tfrm_ifc_view& window) {
    QTimer::singleShot(0, &window,
                       [&window] { window.get_ribbon()->click(window.control("btn_view_front")); });
  };
  set_start_hooks(hooks);
  const QStringList reporter{QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                             QString::fromLocal8Bit(argv[3])};
  // The program's start-up installs nothing while hooks drive it: install as the program would.
  OpenGL::prepare_gl_platform();
  int app_argc = argc - 3;
  argv[3] = argv[0];
  Program_Application application(app_argc, argv + 3);
  crash::install_program_crash_reporter(reporter);
  return start_program(app_argc, argv + 3);
}
