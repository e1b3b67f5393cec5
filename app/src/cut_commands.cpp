// The cutting-plane group: the click modes that make planes, the slice display, the active
// plane, flipping and removing planes, and the step by which Shift and the wheel move a plane.
#include <QComboBox>

#include "main_window.h"
#include "ui/ribbon/ribbon.h"

namespace {

// An index denotes a plane only inside the list (an empty list may hold -1 or 0).
bool is_plane_index(const ViewOptions& options, int index) {
  return index >= 0 && index < int(options.planes.size());
}

}  // namespace

void Tfrm_ifc_view::btn_cut_mode_click(int id) {
  // The ribbon disables these at the plane limit; keys and plug-ins get here too.
  if (!renderer || !renderer->view_options.can_add_plane()) return;
  renderer->interaction.mode = InteractionMode(int32_t(ribbon->tag(id)));
  renderer->view_options.cutting_enabled = true;
  renderer->invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::btn_add_plane_click(int) {
  if (!renderer || !renderer->view_options.can_add_plane()) return;
  IfcRenderer& view = *renderer;
  if (InteractionMode::is_cut(view.interaction.mode)) {
    view.interaction.mode = InteractionMode::mode_none;
  } else {
    view.interaction.mode = InteractionMode::cut_face;
    view.view_options.cutting_enabled = true;
  }
  view.view_options.slice = false;
  view.invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::btn_slice_click(int) {
  if (!renderer) return;
  ViewOptions& options = renderer->view_options;
  options.slice = !options.slice;
  options.cutting_enabled = options.slice;
  if (!options.slice) renderer->interaction.mode = InteractionMode::mode_none;
  renderer->invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::cmb_cut_change(int index) {
  if (!renderer || !is_plane_index(renderer->view_options, index)) return;
  renderer->view_options.active_plane = index;
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_flip_cut_click(int) {
  if (!renderer) return;
  ViewOptions& options = renderer->view_options;
  if (!is_plane_index(options, options.active_plane)) return;
  Vector3d& normal = options.planes[size_t(options.active_plane)].normal;
  normal = Vector3d(-normal.x, -normal.y, -normal.z);
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_remove_cut_click(int) {
  if (!renderer) return;
  ViewOptions& options = renderer->view_options;
  if (!is_plane_index(options, options.active_plane)) return;
  options.planes.erase(options.planes.begin() + options.active_plane);
  const int last = int(options.planes.size()) - 1;
  if (options.active_plane >= last) options.active_plane = last;
  if (options.planes.empty()) cutting_plane_counter = 0;
  renderer->invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::btn_clear_cuts_click(int) {
  if (!renderer) return;
  renderer->clear_cutting_planes();
  renderer->invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::btn_cut_delta_click(int id) {
  cut_step = int(ribbon->tag(id));
  ribbon->set_caption(control("btn_move_cut"), ribbon->caption(id));
}

