#include "app/start_program.h"

#include <QIcon>
#include <QPointer>

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include "dialogs/ifc_winieta_corvane.h"
#include "foundation/codepage.h"
#include "foundation/display_units.h"
#include "foundation/gui/ini_form.h"
#include "foundation/ifc_config.h"
#include "foundation/library_text.h"
#include "foundation/localisation.h"
#include "foundation/program_folder.h"
#include "foundation/running_lock.h"
#include "foundation/settings_folder.h"
#include "foundation/shell_services.h"
#include "foundation/ui_services.h"
#include "grids/grids_config.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_save_dialog.h"
#include "grids/style/control_style.h"
#include "crash/crash_reporter_qt.h"
#include "main_window.h"
#include "quit_signals.h"
#include "render/gl_platform.h"
#include "ui/message_dialog.h"
#include "ui/ribbon/image_store.h"

namespace {

Start_Hooks hooks;
std::unique_ptr<Ifc_Config> program_settings;
std::unique_ptr<config::GridsConfig> grid_settings;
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

void create_settings() {
  std::u16string folder = settings_folder();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(utf16_to_utf8(folder), error);
    // A folder that cannot be made: defaults, and nothing is saved.
    if (error || !std::filesystem::is_directory(utf16_to_utf8(folder), error)) folder.clear();
  }
  const std::u16string main_path = folder.empty() ? std::u16string() : folder + k_main_settings_file;
  const std::u16string grids_path = folder.empty() ? std::u16string() : folder + k_grid_settings_file;
  program_settings = std::make_unique<Ifc_Config>(main_path);
  grid_settings = std::make_unique<config::GridsConfig>(grids_path);
  config::GridsConfig::Current = grid_settings.get();
  set_program_config(program_settings.get());
  TIniForm::set_window_list(&program_settings->okna);
  // The treatment of unselected objects and the layer views never outlive a run.
  program_settings->keep_unselected_display = false;
  if (program_settings->tree != CTT_NONE) program_settings->tree = CTT_STRUCTURE;
}

void free_settings() {
  TIniForm::set_window_list(nullptr);
  set_program_config(nullptr);
  program_settings.reset();
  if (config::GridsConfig::Current == grid_settings.get()) config::GridsConfig::Current = nullptr;
  grid_settings.reset();
}

void install_crash_reporter() {
  // Tests and tools that drive a start in-process keep their own failure handling (the
  // sanitizers', the test framework's); only the program reports its failures.
  if (hooks.on_shown) return;
  crash::install_program_crash_reporter();
}

namespace {

int run_crash_report(int argc, char** argv) {
  create_settings();
  const std::u16string language =
      choose_language(*program_settings, command_line_arguments(), read_language_from_registry);
  load_language(app_program_folder(), language);
  set_text_translator(lookup_text);
  int exit_code = 0;
  {
    std::unique_ptr<Program_Application> own_application;
    if (QApplication::instance() == nullptr) {
      own_application = std::make_unique<Program_Application>(argc, argv);
    }
    exit_code = crash::run_crash_reporter(QString::fromLocal8Bit(argv[2]));
  }
  free_settings();
  set_text_translator({});
  return exit_code;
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
  create_settings();
  const std::u16string language =
      choose_language(*program_settings, command_line_arguments(), read_language_from_registry);
  load_language(app_program_folder(), language);
  set_text_translator(lookup_text);
  build_unit_captions();
  install_crash_reporter();

  // Tests run several starts in one process under their own application object.
  std::unique_ptr<Program_Application> own_application;
  if (QApplication::instance() == nullptr) {
    OpenGL::prepare_gl_platform();
    own_application = std::make_unique<Program_Application>(argc, argv);
  }
  Qt_Ui_Services services;
  Ui_Services* previous_services = set_ui_services(&services);
  install_grid_printout();
  // The grids' export asks for its file through the program's one save dialog.
  Ost_save_dialog export_dialog;
  Ost_column_grid::SaveDialog = &export_dialog;

  init_app_fonts();
  // The splash fades out by itself; it never keeps the program running.
  QPointer<Tdlg_ifc_winieta_corvane> splash = new Tdlg_ifc_winieta_corvane(false, false);
  splash->setAttribute(Qt::WA_QuitOnClose, false);
  splash->show();
  auto store = std::make_unique<Tdlg_storage>();
  dlg_storage = store.get();
  auto window = std::make_unique<Tfrm_ifc_view>();
  window->show();
  crash::set_report_window(window.get());
  if (is_command_line_switch("-test_exception")) crash::arm_test_exception(*window);
  // Until the settings are written, a quit by the system goes through the window's close.
  Quit_Signals quit_signals([&window] {
    if (window) window->close_for_system();
  });
  QApplication::exec();
  delete splash.data();

  // The window draws from the store until it is gone: it goes first.
  crash::set_report_window(nullptr);
  window.reset();
  // An update check the window cancelled ends within moments; none runs into the exit.
  Ifc_Update::wait_for_workers(std::chrono::seconds(3));
  dlg_storage = nullptr;
  store.reset();
  free_settings();
  free_app_fonts();
  Ost_column_grid::SaveDialog = nullptr;
  set_ui_services(previous_services);
  set_text_translator({});
  release_running_mutex();
  return 0;
}
