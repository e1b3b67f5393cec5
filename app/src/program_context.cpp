#include "app/program_context.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "app/start_program.h"
#include "app_resources.h"
#include "foundation/codepage.h"
#include "foundation/display_units.h"
#include "foundation/gui/ini_form.h"
#include "foundation/ifc_config.h"
#include "foundation/library_text.h"
#include "foundation/localisation.h"
#include "foundation/settings_folder.h"
#include "foundation/shell_services.h"
#include "foundation/ui_services.h"
#include "geometry/geometry_init.h"
#include "grids/grids_config.h"
#include "grids/grids_context.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_save_dialog.h"
#include "grids/style/control_style.h"
#include "render/gl_platform.h"
#include "ui/message_dialog.h"
#include "ui/ribbon/image_store.h"

// Each part is made where the run needs it and undone in the destructor; the order of the
// members is not relied on.
struct Program_Context::Parts {
  std::unique_ptr<Ifc_Config> settings;
  std::unique_ptr<config::GridsConfig> grid_settings;
  // What every grid of the run follows: its layouts, export dialog, touch mode and sizes.
  Grids_Context grids;
  std::optional<Grids_Context_Scope> grids_in_force;
  bool translating = false;

  std::unique_ptr<Program_Application> application;
  std::unique_ptr<Qt_Ui_Services> services;
  Ui_Services* previous_services = nullptr;
  std::unique_ptr<Ost_save_dialog> export_dialog;
  bool fonts = false;

  std::unique_ptr<Tdlg_storage> dialogs;
};

Program_Context::Program_Context() : parts_(std::make_unique<Parts>()) {
  std::u16string folder = settings_folder();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(utf16_to_utf8(folder), error);
    // A folder that cannot be made: defaults, and nothing is saved.
    if (error || !std::filesystem::is_directory(utf16_to_utf8(folder), error)) folder.clear();
  }
  const std::u16string main_path = folder.empty() ? std::u16string() : folder + k_main_settings_file;
  const std::u16string grids_path = folder.empty() ? std::u16string() : folder + k_grid_settings_file;
  Parts& p = *parts_;
  p.settings = std::make_unique<Ifc_Config>(main_path);
  p.grid_settings = std::make_unique<config::GridsConfig>(grids_path);
  p.grids.layouts = p.grid_settings.get();
  p.grids_in_force.emplace(p.grids);
  set_program_config(p.settings.get());
  TIniForm::set_window_list(&p.settings->okna);
  // The treatment of unselected objects and the layer views never outlive a run.
  p.settings->keep_unselected_display = false;
  if (p.settings->tree != CTT_NONE) p.settings->tree = CTT_STRUCTURE;
  geometry_init();
}

Program_Context::~Program_Context() {
  Parts& p = *parts_;
  // The store goes before the settings are written, as the windows that drew from it are gone.
  if (p.dialogs) {
    dlg_storage = nullptr;
    p.dialogs.reset();
  }
  // The settings are written on their release, the program's first.
  TIniForm::set_window_list(nullptr);
  set_program_config(nullptr);
  p.settings.reset();
  // The grids' part goes with its layouts and export dialog: the next run's grids start afresh.
  p.grids_in_force.reset();
  p.grid_settings.reset();
  if (p.fonts) free_app_fonts();
  if (p.export_dialog) {
    p.export_dialog.reset();
    Ost_column_grid::PrintHook = nullptr;
  }
  if (p.services) {
    set_ui_services(p.previous_services);
    p.services.reset();
  }
  if (p.translating) set_text_translator({});
  // The application object closes the display, and with it the GL driver.
  if (p.application) OpenGL::keep_gl_driver_loaded();
  p.application.reset();
}

void Program_Context::start_language(const std::u16string& folder) {
  const std::u16string language =
      choose_language(settings(), command_line_arguments(), read_language_from_registry);
  load_language(folder, language);
  set_text_translator(lookup_text);
  parts_->translating = true;
}

void Program_Context::start_gui(int& argc, char** argv) {
  Parts& p = *parts_;
  // Tests run several starts in one process under their own application object.
  if (QApplication::instance() == nullptr) {
    OpenGL::prepare_gl_platform();
    p.application = std::make_unique<Program_Application>(argc, argv);
  }
  set_program_identity();
  p.services = std::make_unique<Qt_Ui_Services>();
  p.previous_services = set_ui_services(p.services.get());
  install_grid_printout();
  // The grids' export asks for its file through the program's one save dialog.
  p.export_dialog = std::make_unique<Ost_save_dialog>();
  p.grids.save_dialog = p.export_dialog.get();
  init_app_fonts();
  p.fonts = true;
}

Tdlg_storage& Program_Context::start_dialogs() {
  Parts& p = *parts_;
  if (!p.dialogs) {
    p.dialogs = std::make_unique<Tdlg_storage>();
    dlg_storage = p.dialogs.get();
  }
  return *p.dialogs;
}

Ifc_Config& Program_Context::settings() { return *parts_->settings; }

config::GridsConfig& Program_Context::grid_settings() { return *parts_->grid_settings; }

Grids_Context& Program_Context::grids() { return parts_->grids; }
