// The "changes" tab: which kinds of revision change the view shows, and opening a further
// revision.
#include <cstdint>

#include "compare/compare_window.h"
#include "ifc/ifc_tree.h"
#include "main_window.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

namespace {

// Keeps the choice of change kinds in the workspace and copies it to the renderer as class_mask,
// the bit mask the view is coloured by. A toggle flips bits in change_kinds, then
// commands::show_change_filter works out the mask, recolours and redraws the view, and calls the
// services. The window's own show_change_filter hands the renderer's current mask to the compare
// window. The value 511 is the sum of the nine bits the toggles use, 1 to 256.
constexpr uint32_t k_all_changes = 511;
// These buttons show their tag as the image when off and tag + 8 when on.
constexpr int k_on_image_offset = 8;

}  // namespace

// Leaves change_kinds untouched, so the stored choice counts again as soon as there are revisions.
uint32_t commands::change_filter(const Workspace& w) {
  // Without revisions (the buttons disabled) no kind is hidden.
  return w.has_revisions() ? w.change_kinds : k_all_changes;
}

// The image shown is the only record of the state: a button with tag 5 is off with image 5 and on
// with image 13.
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

// Sets the mask only; unlike commands::show_change_filter it neither recolours nor redraws.
void Tfrm_ifc_view::apply_change_filter() {
  if (renderer) renderer->view_options.class_mask = commands::change_filter(workspace_);
}

void Tfrm_ifc_view::show_all_changes() {
  if (renderer) renderer->view_options.class_mask = k_all_changes;
}

template <uint32_t bits>
void commands::toggle_change_kind(Workspace& w, Tag) {
  // Starting from 511, toggling 32 | 64 gives 415, and toggling it again gives 511.
  w.change_kinds ^= bits;
  show_change_filter(w);
}
// The kinds of the buttons: the layer and property kinds are two bits each.
template void commands::toggle_change_kind<1>(Workspace&, commands::Tag);
template void commands::toggle_change_kind<2>(Workspace&, commands::Tag);
template void commands::toggle_change_kind<4>(Workspace&, commands::Tag);
template void commands::toggle_change_kind<8>(Workspace&, commands::Tag);
template void commands::toggle_change_kind<16>(Workspace&, commands::Tag);
template void commands::toggle_change_kind<32 | 64>(Workspace&, commands::Tag);
template void commands::toggle_change_kind<128 | 256>(Workspace&, commands::Tag);

void commands::show_change_filter(Workspace& w) {
  IfcRenderer& view = w.view();
  view.view_options.class_mask = change_filter(w);
  view.update_colors(&view.view_options);
  view.invalidate(true);
  w.services().show_change_filter();
}

void Tfrm_ifc_view::show_change_filter() {
  if (compare_window && renderer)
    compare_window->set_change_filter(renderer->view_options.class_mask);
}

void Tfrm_ifc_view::show_change_display(bool shown) {
  if (!renderer) return;
  if (shown) {
    renderer->view_options.show_changes = true;
    commands::show_change_filter(workspace_);
    return;
  }
  // Skips the costly recolouring when the changes are already hidden.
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
