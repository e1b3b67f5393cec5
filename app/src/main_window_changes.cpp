// The "changes" tab: which kinds of revision change the view shows, and opening a further
// revision.
#include <cstdint>

#include "compare/compare_window.h"
#include "ifc/ifc_tree.h"
#include "main_window.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

namespace {

struct Change_Kind {
  const char* button;
  uint32_t bits;  // the view's change-class bits the button stands for
};

constexpr Change_Kind k_change_kinds[] = {
    {"btn_show_unchanged", 1},  {"btn_show_deleted", 2},      {"btn_show_added", 4},
    {"btn_show_changed_old", 8}, {"btn_show_changed_new", 16}, {"btn_show_layer", 32 | 64},
    {"btn_show_property", 128 | 256},
};

constexpr uint32_t k_all_changes = 511;
// These buttons show their tag as the image when off and tag + 8 when on.
constexpr int k_on_image_offset = 8;

}  // namespace

uint32_t commands::change_filter(const Workspace& w) {
  // Without revisions (the buttons disabled) no kind is hidden.
  return w.has_revisions() ? w.change_kinds : k_all_changes;
}

bool Tfrm_ifc_view::is_tag_button_checked(int id) const {
  return ribbon->small_image(id) == ribbon->tag(id) + k_on_image_offset;
}

void Tfrm_ifc_view::set_tag_button_checked(int id, bool checked) {
  const int image = static_cast<int>(ribbon->tag(id)) + (checked ? k_on_image_offset : 0);
  ribbon->set_images(id, image, ribbon->large_image(id));
}

bool Tfrm_ifc_view::has_revisions() const {
  return model_tree && model_tree->revision_files().count() > 1;
}

void Tfrm_ifc_view::apply_change_filter() {
  if (renderer) renderer->view_options.class_mask = commands::change_filter(workspace_);
}

void Tfrm_ifc_view::show_all_changes() {
  if (renderer) renderer->view_options.class_mask = k_all_changes;
}

void Tfrm_ifc_view::btn_show_changes_click(int id) {
  for (const Change_Kind& kind : k_change_kinds)
    if (id != 0 && id == control(kind.button)) workspace_.change_kinds ^= kind.bits;
  apply_change_filter();
  // Inside a load the ribbon shows the model once, at the load's end.
  if (model_busy_) model_views_stale_ = true;
  else update_ribbon();
  if (!renderer) return;
  renderer->update_colors(&renderer->view_options);
  renderer->invalidate(true);
  if (compare_window) compare_window->set_change_filter(renderer->view_options.class_mask);
}

void Tfrm_ifc_view::show_change_display(bool shown) {
  if (!renderer) return;
  if (shown) {
    renderer->view_options.show_changes = true;
    btn_show_changes_click(0);
    return;
  }
  if (!renderer->view_options.show_changes) return;
  renderer->view_options.show_changes = false;
  renderer->update_colors(&renderer->view_options);
  renderer->invalidate(true);
}

void Tfrm_ifc_view::btn_open_revision_on_click(int) {
  if (!model_tree) return;
  const std::vector<std::u16string> chosen = show_file_dialog(File_Dialog::add, {}, {});
  if (!chosen.empty()) open_revisions(chosen.front());
}
