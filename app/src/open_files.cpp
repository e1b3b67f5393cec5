// The main window's ways of taking in a model: opening a file or a project, adding files,
// loading a revision; attaching a loaded model to the view and closing it.
#include "open_files.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <chrono>
#include <utility>

#include "foundation/codepage.h"
#include "foundation/cpu_time.h"
#include "foundation/gui/cursor_wait.h"
#include "foundation/gui/qt_text.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/shell_services.h"
#include "foundation/text_format.h"
#include "foundation/ui_services.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_strings.h"
#include "ifc/ifc_tree.h"
#include "ifc/input_check.h"
#include "ifc/lay_tree.h"
#include "ifc/model_memory.h"
#include "ifc/open_file.h"
#include "main_window.h"
#include "project_file.h"
#include "ui/message_dialog.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

namespace {

constexpr int warning_invalid_file = 14;
constexpr int warning_files_not_added = 16;
constexpr unsigned mb_ok = 0x0;

std::u16string decimal(int n) { return utf8_to_utf16(std::to_string(n)); }

// "*.ifc" -> "*.[iI][fF][cC]"; "*.*" -> "*" (a Linux name need not hold a dot).
QString either_case_pattern(std::u16string_view pattern) {
  if (pattern == u"*.*") return QStringLiteral("*");
  QString out;
  for (char16_t c : pattern) {
    const QChar ch(c);
    if (ch.isLetter() && ch.toLower() != ch.toUpper())
      out += QLatin1Char('[') + ch.toLower() + ch.toUpper() + QLatin1Char(']');
    else
      out += ch;
  }
  return out;
}

}  // namespace

QString qt_file_filter(std::u16string_view windows_filter) {
  QStringList filters;
  std::u16string_view rest = windows_filter;
  while (!rest.empty()) {
    const size_t bar = rest.find(u'|');
    const std::u16string_view name = rest.substr(0, bar);
    std::u16string_view patterns =
        bar == std::u16string_view::npos ? std::u16string_view() : rest.substr(bar + 1);
    const size_t next = patterns.find(u'|');
    rest = next == std::u16string_view::npos ? std::u16string_view() : patterns.substr(next + 1);
    patterns = patterns.substr(0, next);
    QStringList list;
    while (!patterns.empty()) {
      const size_t semi = patterns.find(u';');
      const std::u16string_view one = patterns.substr(0, semi);
      if (!one.empty()) list << either_case_pattern(one);
      patterns = semi == std::u16string_view::npos ? std::u16string_view() : patterns.substr(semi + 1);
    }
    if (name.empty() || list.isEmpty()) continue;
    filters << to_qstring(name) + QStringLiteral(" (") + list.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

std::u16string loading_time_text(int seconds) {
  std::u16string text = u"Loading time: ";
  if (seconds > 59) text += decimal(seconds / 60) + u" m";
  if (seconds % 60 != 0) text += u" " + decimal(seconds % 60) + u" s";
  return text;
}

// ---- the window's side

Tfrm_ifc_view::Model_Busy::Model_Busy(Tfrm_ifc_view& window)
    : window_(window), events_were_blocked_(window.plugins.events_blocked) {
  window_.model_busy_ = true;
  window_.plugins.events_blocked = true;
}

Tfrm_ifc_view::Model_Busy::~Model_Busy() {
  window_.plugins.events_blocked = events_were_blocked_;
  window_.model_busy_ = false;
  if (window_.model_views_stale_) window_.show_model_views();
}

void Tfrm_ifc_view::refresh_model_views() {
  if (model_busy_) {
    model_views_stale_ = true;
    return;
  }
  show_model_views();
}

void Tfrm_ifc_view::show_model_views() {
  model_views_stale_ = false;
  refresh_tree_grid();
  update_ribbon();
}

std::vector<std::u16string> Tfrm_ifc_view::show_file_dialog(File_Dialog kind,
                                                            const std::u16string& folder,
                                                            const std::u16string& name) {
  if (choose_files) return choose_files(kind, folder, name);
  const char* filter_key = kind == File_Dialog::open  ? "open.filter"
                           : kind == File_Dialog::add ? "add.filter"
                                                      : "save.filter";
  QFileDialog dialog(this);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilter(qt_file_filter(global_strings().get(filter_key)));
  if (!folder.empty()) dialog.setDirectory(to_qstring(folder));
  if (kind == File_Dialog::save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!name.empty()) dialog.selectFile(to_qstring(name));
  } else {
    dialog.setFileMode(kind == File_Dialog::add ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
  }
  if (on_file_dialog) on_file_dialog(dialog);
  std::vector<std::u16string> chosen;
  if (dialog.exec() != QDialog::Accepted) return chosen;
  for (const QString& file : dialog.selectedFiles()) chosen.push_back(file.toStdU16String());
  return chosen;
}

int Tfrm_ifc_view::ask(std::u16string_view text, unsigned flags, std::string_view captions_key) {
  const std::u16string captions = global_strings().get(captions_key);
  if (answer_question) return answer_question(text, flags, captions);
  return show_message_dialog(text, k_program_name, flags, {}, captions);
}

void Tfrm_ifc_view::btn_open_click(int) {
  const std::vector<std::u16string> chosen = show_file_dialog(File_Dialog::open, {}, {});
  if (!chosen.empty()) load_file(chosen.front());
}

void Tfrm_ifc_view::btn_add_ifc_on_click(int) {
  const std::vector<std::u16string> chosen = show_file_dialog(File_Dialog::add, {}, {});
  if (!chosen.empty()) add_files(chosen);
}

void Tfrm_ifc_view::remember_opened_file(const std::u16string& path) {
  // Through the pane's list object, which keeps pinned paths where they are.
  if (path.empty()) return;
  if (recent_pane) recent_pane->add_file(path, false);
  else if (Ifc_Config* c = program_config()) c->ostatnio_otwarte.add(path);
}

namespace {

// The files after the model itself; a path into a project archive ("|") is never remembered.
void remember_files(const Ifc_File_List& files, LastOpenedFilesMenu* menu) {
  if (menu == nullptr) return;
  for (size_t i = 1; i < files.count(); ++i) {
    const std::u16string& path = files.at(i)->path;
    if (path.find(u'|') == std::u16string::npos) menu->add_file(path, false);
  }
}

}  // namespace

void Tfrm_ifc_view::remember_added_files() {
  if (model_tree) remember_files(model_tree->opened_files(), recent_added_menu.get());
}

void Tfrm_ifc_view::remember_revisions() {
  if (model_tree) remember_files(model_tree->revision_files(), recent_revision_menu.get());
}

Tfrm_ifc_view::Load_Result Tfrm_ifc_view::load_file(const std::u16string& path) {
  if (model_busy_) {
    // Asked from inside a load (a drop, a plug-in, a menu reached through the wait window):
    // it runs once this one has ended.
    run_when_idle([this, path] { load_file(path); });
    return {};
  }
  const auto started = std::chrono::steady_clock::now();
  Model_Busy busy(*this);
  if (query_unsaved_data()) return {};

  Project_List project;
  std::u16string load_path = path;
  if (is_project_path(path)) {
    project = read_project_list(path);
    if (project.state == Project_List::State::read) {
      load_path = project.paths.front();
      project.paths.erase(project.paths.begin());
    }
  }
  // What can be known without loading is checked before the open model is let go: a file
  // that cannot be opened at all leaves the window as it was.
  if (project.state == Project_List::State::damaged) {
    show_warning(warning_invalid_file, path);
    return {};
  }
  if (const Ifc_Input_Check check = check_ifc_input(load_path); !check.ok()) {
    ask(cannot_open_text(load_path, input_problem_text(check)), message_icon_error_flag,
        "warning.ok");
    return {};
  }

  // The new model is read and built beside the open one, which is let go only once the new one
  // stands: a file found damaged while it loads, or a Stop, leaves the open model as it was.
  update_title(true);
  load_times = {};
  attach_s = 0;
  attach_cpu_s = 0;
  // A large model's display lists compile while its load ends.
  Load_Mesh_Watch watch;
  if (renderer) watch.ready = [this](Ifc_Tree& tree) { renderer->compile_lists_ahead(tree); };
  Opened_Model opened = open_model_file(load_path, &load_times, &watch);
  const bool loaded = opened.tree != nullptr;
  if (loaded) {
    remember_opened_file(opened_path);
    remember_added_files();
    remember_revisions();
    opened_path.clear();
    reset_storey_controls();
    hide_compare_window();
    show_all_changes();
    close_model();
    const auto attach_started = std::chrono::steady_clock::now();
    const double attach_cpu_started = process_cpu_seconds();
    // Deleting the closed model's tree left no text pool current.
    ifc_set_current_strings(&opened.tree->text_pool());
    model_tree = std::move(opened.tree);
    owned_layer_tree = std::move(opened.layers);
    if (workspace_.tree_choice == tree_merged_storeys) workspace_.tree_choice = tree_structure;
    attach_model(model_tree.get());
    opened_path = path;
    expand_default_nodes(model_tree->first_root());
    show_change_column(false);
    update_title(false);
    if (renderer) renderer->frame.model_announce_pending = true;
    plugins.file_added = false;
    if (!project.paths.empty()) {
      if (project.revisions) {
        for (const std::u16string& revision : project.paths) load_revision(revision);
      } else {
        load_added_files(project.paths);
      }
    }
    show_model_views();
    attach_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - attach_started).count();
    attach_cpu_s = process_cpu_seconds() - attach_cpu_started;
  } else {
    update_title(false);
    if (!opened.refusal.empty()) {
      ask(cannot_open_text(load_path, opened.refusal), message_icon_error_flag, "warning.ok");
    }
  }

  if (is_command_line_switch("-debug")) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int seconds = std::max(1, int(elapsed + 0.5));
    show_message_dialog(loading_time_text(seconds), k_program_name, mb_ok);
  }
  if (!loaded) return {};
  return {model_tree.get(), model_offset(), current_file_name()};
}

bool Tfrm_ifc_view::plugin_open_file(const std::u16string& path) {
  // To a plug-in, a question about unsaved data that the user cancelled is no failure.
  if (!model_busy_ && query_unsaved_data()) return true;
  return bool(load_file(path));
}

void Tfrm_ifc_view::open_revisions(const std::u16string& path) {
  if (!model_tree) return;
  if (model_busy_) {
    run_when_idle([this, path] { open_revisions(path); });
    return;
  }
  Model_Busy busy(*this);
  load_revision(path);
}

void Tfrm_ifc_view::load_revision(const std::u16string& path) {
  if (!model_tree || !owned_layer_tree) return;
  update_title(true);
  // The layer branches are built anew: no row or bar button may point into them meanwhile.
  empty_grids();
  std::u16string refusal;
  const bool merged = open_revision_file(*model_tree, *owned_layer_tree, path, &refusal);
  refresh_model_views();
  update_title(false);
  if (!merged) {
    if (!refusal.empty())
      ask(cannot_open_text(path, refusal), message_icon_error_flag, "warning.ok");
    return;
  }
  if (workspace_.tree_choice == tree_structure) workspace_.tree_choice = tree_merged_storeys;
  if (renderer) {
    renderer->frame.model_announce_pending = true;
    renderer->rebuild_product_list();
    renderer->rebuild_merged_storeys();
    renderer->minimap.needs_fit = true;
  }
  plugins.file_added = true;
  if (renderer) commands::show_change_filter(workspace_);
  show_change_column(true);
  refresh_model_views();
}

void Tfrm_ifc_view::add_files(const std::vector<std::u16string>& paths) {
  if (paths.empty() || !model_tree) return;
  if (model_busy_) {
    run_when_idle([this, paths] { add_files(paths); });
    return;
  }
  Model_Busy busy(*this);
  load_added_files(paths);
}

void Tfrm_ifc_view::load_added_files(const std::vector<std::u16string>& paths) {
  if (!model_tree || !owned_layer_tree) return;
  update_title(true);
  empty_grids();
  std::vector<std::u16string> refusals;
  const int not_added = add_model_files(*model_tree, *owned_layer_tree, paths, &refusals);
  refresh_tree_grid();
  update_title(false);
  // Why the damaged files were refused, in one message as an open says it; then their count.
  if (!refusals.empty()) {
    std::u16string text;
    for (const std::u16string& refusal : refusals) text += (text.empty() ? u"" : u"\n") + refusal;
    ask(text, message_icon_error_flag, "warning.ok");
  }
  if (not_added > 0) show_warning(warning_files_not_added, not_added);
  rebuild_view_lists();
  if (renderer) renderer->frame.model_announce_pending = true;
  if (renderer) commands::show_change_filter(workspace_);
  refresh_model_views();
  plugins.file_added = true;
  collapse_tree_grid();
}

bool Tfrm_ifc_view::attach_model(Ifc_Tree* tree) {
  if (!renderer) return true;
  IfcRenderer& view = *renderer;
  if (!tree) {
    view.make_current();
    view.set_model(nullptr);
    reset_zoom();
    empty_grids();
    clear_location_bar();
    refresh_model_views();
    return true;
  }
  CursorWait wait;
  const Ifc_Config* c = program_config();
  if (c && c->keep_unselected_display && workspace_.rest_display == Rest_Display::hidden) {
    // A new model never starts with every unselected object hidden.
    workspace_.rest_display = Rest_Display::shown;
  }
  view.make_current();
  view.set_model(tree);
  workspace_.saved_3d_camera.zoom = 0;
  workspace_.saved_2d_camera.zoom = 0;
  view.camera.zoom = 0;
  view.camera.oblique = false;
  set_3d_view();
  // Every model starts in plain 3D.
  if (Ifc_Config* settings = program_config()) settings->view_mode = 0;
  view.camera.set_angles(30, -45);
  reset_zoom();
  view.frame.last_frame_time = 0;
  wait.restore();
  refresh_model_views();
  apply_change_filter();
  return true;
}

void Tfrm_ifc_view::close_model() {
  const bool had_model = model_tree != nullptr;
  // The grids, the location bar and the plug-ins let go of the nodes before the trees are deleted.
  hide_compare_window();
  plugins.close_model();
  empty_grids();
  clear_location_bar();
  if (renderer) {
    renderer->make_current();
    renderer->set_model(nullptr);
  }
  model_tree.reset();
  reset_zoom();
  refresh_model_views();
  owned_layer_tree.reset();
  // Its keys are captions of the closed model's text pool.
  expanded_groups.clear();
  if (had_model) release_freed_model_memory();
}

// ---- members of later commands, as far as opening a model needs them

