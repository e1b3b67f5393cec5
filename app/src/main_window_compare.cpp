// The revision list, the file list and the revision compare window of the main window.
#include <QApplication>

#include "compare/compare_window.h"
#include "compare/revision_list.h"
#include "ifc/ifc_tree.h"
#include "main_window.h"
#include "ui/ribbon/image_store.h"
#include "ui/ribbon/ribbon.h"

namespace {

// Opens the lists of revisions and added files as modal windows, and runs one compare window that
// stays open beside the main window. Both lists take their commands from file_list_command. The
// compare window is made at first use and then reused: each opening gives it the current change
// filter and the node before it is shown.
Image_List* small_images() { return dlg_storage ? &dlg_storage->img_small : nullptr; }

}  // namespace

// The first function opens a file, the second tells whether that is possible now. Both capture
// this, so the command must not outlive the window.
File_List_Command Tfrm_ifc_view::file_list_command(bool revisions) {
  return {[this, revisions] {
            if (revisions) btn_open_revision_on_click(0);
            else btn_add_ifc_on_click(0);
          },
          [this, revisions] {
            return revisions ? workspace_.can_open_revision() : workspace_.can_add_files();
          }};
}

void Tfrm_ifc_view::btn_revision_list_click(int) {
  if (!model_tree) return;
  Tfrm_revision_list window(&model_tree->revision_files(), File_List_Kind::revisions, false,
                            file_list_command(true), small_images(), this);
  window.exec();
}

void Tfrm_ifc_view::btn_file_list_click(int) {
  if (!model_tree) return;
  // While revisions are loaded the files cannot be taken out of the model.
  const bool revisions_shown = model_tree->revision_files().count() > 1;
  Tfrm_revision_list window(&model_tree->opened_files(), File_List_Kind::added_files,
                            !revisions_shown, file_list_command(false), small_images(),
                            this);
  window.hide_revision_column();
  window.exec();
  // Runs after the modal list has closed, so changes made there are applied in one go.
  if (!revisions_shown) apply_shown_files();
}

void Tfrm_ifc_view::compare_selected(int) {
  if (!renderer || renderer->selecting.selection.count() == 0) return;
  // With several objects selected, only the first is compared.
  open_compare_window(renderer->selecting.selection[0]);
}

void Tfrm_ifc_view::open_compare_window(Ifc_Tree_Node* node) {
  if (!node) return;
  if (!compare_window) {
    Tfrm_ifc_compare::Host host;
    host.small_images = small_images();
    host.large_images = dlg_storage ? &dlg_storage->img_large : nullptr;
    // Reads renderer at each call, so the compare window gets null when there is no renderer.
    host.main_view_options = [this] { return renderer ? &renderer->view_options : nullptr; };
    host.select_tree_node = [this](Ifc_Tree_Node* chosen) { select_tree_node(chosen); };
    compare_window = std::make_unique<Tfrm_ifc_compare>(std::move(host), this);
  }
  compare_window->set_change_filter(renderer->view_options.class_mask);
  compare_window->set_object(node);
  compare_window->show();
  compare_window->form_show();
}

void Tfrm_ifc_view::hide_compare_window() {
  if (!compare_window) return;
  // Clears the node first, so that the hidden window is not left showing it.
  compare_window->set_object(nullptr);
  compare_window->hide();
}
