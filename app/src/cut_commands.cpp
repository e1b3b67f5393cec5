// The cutting-plane group: the click modes that make planes, the slice display, the active
// plane, flipping and removing planes, and the step by which Shift and the wheel move a plane.

#include "main_window.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

namespace {

// An index denotes a plane only inside the list (an empty list may hold -1 or 0).
bool is_plane_index(const ViewOptions& options, int index) {
  return index >= 0 && index < int(options.planes.size());
}

}  // namespace

void Tfrm_ifc_view::cmb_cut_change(int index) {
  if (!renderer || !is_plane_index(renderer->view_options, index)) return;
  renderer->view_options.active_plane = index;
  renderer->invalidate(false);
}

namespace commands {

void choose_cut_mode(Workspace& w, Tag mode) {
  // The ribbon disables these at the plane limit; keys and plug-ins get here too.
  IfcRenderer& view = w.view();
  if (!view.view_options.can_add_plane()) return;
  view.interaction.mode = InteractionMode(int32_t(mode));
  view.view_options.cutting_enabled = true;
  view.invalidate(false);
}

void toggle_add_plane(Workspace& w, Tag) {
  IfcRenderer& view = w.view();
  if (!view.view_options.can_add_plane()) return;
  if (InteractionMode::is_cut(view.interaction.mode)) {
    view.interaction.mode = InteractionMode::mode_none;
  } else {
    view.interaction.mode = InteractionMode::cut_face;
    view.view_options.cutting_enabled = true;
  }
  view.view_options.slice = false;
  view.invalidate(false);
}

void toggle_slice(Workspace& w, Tag) {
  ViewOptions& options = w.view().view_options;
  options.slice = !options.slice;
  options.cutting_enabled = options.slice;
  if (!options.slice) w.view().interaction.mode = InteractionMode::mode_none;
  w.view().invalidate(false);
}

void flip_cut(Workspace& w, Tag) {
  ViewOptions& options = w.view().view_options;
  if (!is_plane_index(options, options.active_plane)) return;
  Vector3d& normal = options.planes[size_t(options.active_plane)].normal;
  normal = Vector3d(-normal.x, -normal.y, -normal.z);
  w.view().invalidate(false);
}

void remove_cut(Workspace& w, Tag) {
  ViewOptions& options = w.view().view_options;
  if (!is_plane_index(options, options.active_plane)) return;
  options.planes.erase(options.planes.begin() + options.active_plane);
  const int last = int(options.planes.size()) - 1;
  if (options.active_plane >= last) options.active_plane = last;
  if (options.planes.empty()) cutting_plane_counter = 0;
  w.view().invalidate(false);
}

void clear_cuts(Workspace& w, Tag) {
  w.view().clear_cutting_planes();
  w.view().invalidate(false);
}

void choose_cut_step(Workspace& w, Tag millimetres) { w.cut_step = int(millimetres); }

}  // namespace commands
