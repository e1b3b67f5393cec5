// The main window's project commands: save, save as, the window's state after a save, and the
// questions about unsaved plug-in data asked before a close or an open.
#include <QDir>
#include <QFileInfo>

#include "foundation/gui/cursor_wait.h"
#include "foundation/gui/qt_text.h"
#include "foundation/localisation.h"
#include "ifc/ifc_tree.h"
#include "main_window.h"
#include "project_file.h"

namespace {

constexpr unsigned mb_yes_no = 0x4;
constexpr unsigned mb_icon_warning = 0x30;
constexpr unsigned mb_icon_error = 0x10;
constexpr int id_yes = 6;

// The list a project packs: the revisions when there is more than one, else the opened files.
Ifc_File_List& packed_list(Ifc_Tree& tree, bool& revisions) {
  revisions = tree.revision_files().count() > 1;
  return revisions ? tree.revision_files() : tree.opened_files();
}

}  // namespace

void Tfrm_ifc_view::btn_save_qpf_click(int) { save_project(); }

void Tfrm_ifc_view::btn_save_as_qpf_click(int) { save_project_as(); }

bool Tfrm_ifc_view::save_project() {
  if (model_tree && is_project_path(opened_path)) return write_project_file(opened_path);
  return save_project_as();
}

bool Tfrm_ifc_view::save_project_as() {
  if (!model_tree) return false;
  std::u16string folder, name;
  if (!opened_path.empty()) {
    const QFileInfo opened(to_qstring(opened_path));
    folder = opened.absolutePath().toStdU16String();
    name = (opened.completeBaseName() + QStringLiteral(".QPF")).toStdU16String();
  }
  const std::vector<std::u16string> chosen = show_file_dialog(File_Dialog::save, folder, name);
  if (chosen.empty()) return false;
  return write_project_file(chosen.front());
}

bool Tfrm_ifc_view::write_project_file(const std::u16string& path) {
  if (!model_tree) return false;
  CursorWait wait;
  const std::u16string target = project_target_path(path);
  bool revisions = false;
  Ifc_File_List& packed = packed_list(*model_tree, revisions);
  // "Replaced": the target is the opened project or an archive a packed record reads from; the
  // records not packed then have nothing left to read from.
  bool replaced = same_file(target, opened_path);
  for (size_t i = 0; i < packed.count() && !replaced; ++i)
    replaced = same_file(target, record_archive_path(packed.at(i)->path));
  Project_Contents contents;
  contents.files = &packed;
  contents.revisions = revisions;
  if (is_project_path(opened_path)) contents.kept_from = opened_path;
  contents.plugin_entries = [this](Project_Entry_Writer& entries) { plugins.fire_save_qpf(entries); };
  std::vector<std::u16string> stored;
  try {
    stored = write_project(target, contents);
  } catch (const std::exception&) {
    wait.restore();
    ask(global_strings().get("message.SAVE_QPF_ERROR"), mb_icon_error, "warning.ok");
    return false;
  }
  after_project_saved(target, replaced, stored);
  return true;
}

void Tfrm_ifc_view::after_project_saved(const std::u16string& path, bool replaced,
                                        const std::vector<std::u16string>& stored) {
  remember_opened_file(opened_path);
  opened_path = path;
  bool revisions = false;
  address_saved_records(packed_list(*model_tree, revisions), path, stored, replaced);
  update_title(false);
}

bool Tfrm_ifc_view::query_unsaved_data() {
  return ask_save_project_for_plugins() || ask_discard_plugin_data();
}

bool Tfrm_ifc_view::ask_save_project_for_plugins() {
  if (!is_save_qpf_needed()) return false;
  // With no model there is nothing to save: as if answered No.
  if (!model_tree ||
      ask(global_strings().get("warning.need_save_qpf"), mb_yes_no | mb_icon_warning,
          "warning.yes_no") != id_yes) {
    reset_save_qpf();
    return false;
  }
  if (!save_project()) return true;
  reset_save_qpf();
  return false;
}

bool Tfrm_ifc_view::ask_discard_plugin_data() {
  if (!is_save_changes_needed()) return false;
  if (ask(global_strings().get("warning.need_save_data"), mb_yes_no | mb_icon_warning,
          "warning.yes_$no") != id_yes)
    return true;
  reset_save_changes();
  return false;
}

bool Tfrm_ifc_view::is_save_qpf_needed() const {
  return stand_in_flags ? stand_in_flags->project : plugins.is_save_qpf_needed();
}

bool Tfrm_ifc_view::is_save_changes_needed() const {
  return stand_in_flags ? stand_in_flags->changes : plugins.is_save_changes_needed();
}

void Tfrm_ifc_view::reset_save_qpf() {
  if (stand_in_flags) stand_in_flags->project = false;
  else plugins.reset_save_qpf();
}

void Tfrm_ifc_view::reset_save_changes() {
  if (stand_in_flags) stand_in_flags->changes = false;
  else plugins.reset_save_changes();
}
