#include "app/start_program.h"

#include <QPointer>

#include <chrono>
#include <memory>

#include "app/program_context.h"
#include "app_resources.h"
#include "dialogs/ifc_winieta_corvane.h"
#include "foundation/display_units.h"
#include "foundation/localisation.h"
#include "foundation/program_folder.h"
#include "foundation/running_lock.h"
#include "foundation/shell_services.h"
#include "crash/crash_reporter_qt.h"
#include "main_window.h"
#include "quit_signals.h"

namespace {

Start_Hooks hooks;
Program_Application::Notify_Hook notify_hook;

}  // namespace

void set_start_hooks(Start_Hooks new_hooks) { hooks = std::move(new_hooks); }

const Start_Hooks& start_hooks() { return hooks; }

std::u16string app_program_folder() {
  if (hooks.program_folder.empty()) return program_folder();
  std::u16string folder = hooks.program_folder;
  if (folder.back() != u'/') folder += u'/';
  return folder;
}

void install_crash_reporter() {
  // Tests and tools that drive a start in-process keep their own failure handling (the
  // sanitizers', the test framework's); only the program reports its failures.
  if (hooks.on_shown) return;
  crash::install_program_crash_reporter();
}

namespace {

int run_crash_report(int argc, char** argv) {
  Program_Context context;
  context.start_language(app_program_folder());
  std::unique_ptr<Program_Application> own_application;
  if (QApplication::instance() == nullptr) {
    own_application = std::make_unique<Program_Application>(argc, argv);
  }
  set_program_identity();
  return crash::run_crash_reporter(QString::fromLocal8Bit(argv[2]));
}

}  // namespace

Program_Application::Program_Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Program_Application::notify(QObject* receiver, QEvent* event) {
  if (!notify_hook) return QApplication::notify(receiver, event);
  return notify_hook(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

void Program_Application::set_notify_hook(Notify_Hook hook) { notify_hook = std::move(hook); }

int start_program(int argc, char** argv) {
  // The reporter of a failed run: another process of the program, showing only the report dialog.
  if (argc >= 3 && std::string_view(argv[1]) == "-crash_report") return run_crash_report(argc, argv);
  set_command_line(argc, argv);
  // Only a sign to installers: a second instance starts like the first.
  create_running_mutex();
  {
    Program_Context context;
    context.start_language(app_program_folder());
    build_unit_captions();
    install_crash_reporter();
    context.start_gui(argc, argv);

    // The splash fades out by itself; it never keeps the program running.
    QPointer<Tdlg_ifc_winieta_corvane> splash = new Tdlg_ifc_winieta_corvane(false, false);
    splash->setAttribute(Qt::WA_QuitOnClose, false);
    splash->show();
    context.start_dialogs();
    auto window = std::make_unique<Tfrm_ifc_view>();
    window->show();
    crash::set_report_window(window.get());
    if (is_command_line_switch("-test_exception")) crash::arm_test_exception(*window);
    // Until the settings are written, a quit by the system goes through the window's close.
    Quit_Signals system_quit([&window] {
      if (window) window->close_for_system();
    });
    QApplication::exec();
    delete splash.data();

    // The window draws from the context's store until it is gone: it goes first.
    crash::set_report_window(nullptr);
    window.reset();
    // An update check the window cancelled ends within moments; none runs into the exit.
    Ifc_Update::wait_for_workers(std::chrono::seconds(3));
  }
  release_running_mutex();
  return 0;
}
