// The view tab's display commands: edges, transparency, lighting, antialiasing, background,
// closest approach, cutting on and off, section fill, zoom commands, projection drawing options,
// move mode and the storey spread.
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <array>
#include <iterator>

#include "command_support.h"
#include "foundation/localisation.h"
#include "grids/ost_tree_grid.h"
#include "main_window.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

using commands::k_fov_max;
using commands::k_fov_min;
using commands::settings;

// In 3D the steps run 255, partial, 0 and back to 255, which needs a partial value strictly
// between 0 and 255. Another value, such as one picked directly, is returned unchanged: with
// partial 100, 60 stays 60. The flat view knows only two states, and anything but 255 goes to 255.
int next_alpha(int alpha, bool two_d, int partial) {
  if (two_d) return alpha == 255 ? 0 : 255;
  if (alpha == 255) return partial;
  if (alpha == partial) return 0;
  if (alpha == 0) return 255;
  return alpha;
}

namespace {

// A storey bar's positions, in hundredths of the spread: x and y spread both ways, z only
// upwards. The bars' rows carry their axis as the tag.
struct Storey_Bar_Range {
  int low, high, tick;
};
// Indexed by axis: x, y, z. A position of -125 means a spread of -1.25. The same limits serve the
// sliders and the positions plug-ins ask for.
constexpr Storey_Bar_Range k_storey_bar_ranges[3] = {
    {-125, 125, 25}, {-125, 125, 25}, {0, 100, 10}};

}  // namespace

void Tfrm_ifc_view::set_up_storey_bar(int bar, int) {
  // A negative tag turns into a huge unsigned number, so the one comparison below refuses it too.
  const auto axis = size_t(ribbon->tag(bar));
  if (axis >= std::size(k_storey_bar_ranges)) return;
  set_up_controls_.storey_bars[axis] = bar;
  auto* slider = qobject_cast<QSlider*>(ribbon->widget(bar));
  if (!slider) return;
  const Storey_Bar_Range& range = k_storey_bar_ranges[axis];
  // Setting the range can move the slider's value, and setting the value would signal as well;
  // unblocked, either could run the storey command during set-up.
  const QSignalBlocker quiet(slider);
  slider->setRange(range.low, range.high);
  slider->setTickInterval(range.tick);
  slider->setTickPosition(QSlider::TicksBelow);
  // Comes after the range, because a slider clamps its value to the range it has at that moment.
  slider->setValue(workspace_.storey_spread[axis]);
}

void Tfrm_ifc_view::set_up_fov_bar(int bar, int) {
  if (auto* fov = qobject_cast<QSlider*>(ribbon->widget(bar))) {
    // The new range may push the current value inside its limits, which must not count as the user
    // moving the bar.
    const QSignalBlocker quiet(fov);
    fov->setRange(k_fov_min, k_fov_max);
  }
}

// Connects only what exists already, so it has to run after the renderer and the grid are created.
// The handlers hold this window's pointer.
void Tfrm_ifc_view::wire_view_commands() {
  if (renderer) renderer->OnDblClick = [this](IfcRenderer&) { renderer_dbl_click(); };
  if (grid) grid->OnDblClick = [this](GridBase*) { grid_dbl_click(); };
}

void Tfrm_ifc_view::btn_resetuj_click(int) {
  reset_zoom();
  compute_measurement_result();
  update_ribbon();
}

void Tfrm_ifc_view::renderer_dbl_click() {
  // The change display keeps its camera: a double click there only picks.
  if (!renderer || renderer->view_options.show_changes) return;
  renderer->zoom_to_selection();
  compute_measurement_result();
}

void Tfrm_ifc_view::grid_dbl_click() { commands::go_to_selection(workspace_, 0); }

namespace commands {

namespace {

// The transparency commands all end here. The colours are updated from the changed options before
// the repaint is requested.
void show_alpha(Workspace& w, int alpha) {
  ViewOptions& options = w.view().view_options;
  // Only the low eight bits survive, so the value has to be within 0 to 255; 256 would become 0.
  options.alpha = uint8_t(alpha);
  // The 3D view's transparency is kept in the settings; the flat view's is not.
  if (!w.two_d()) w.settings().alpha_3d = options.alpha;
  w.view().update_colors(&options);
  w.view().invalidate(false);
}

}  // namespace

void step_alpha(Workspace& w, Tag) {
  show_alpha(w, next_alpha(w.options().alpha, w.two_d(), w.partial_alpha));
}

void choose_alpha(Workspace& w, Tag alpha) { show_alpha(w, int(alpha)); }

void choose_partial_alpha(Workspace& w, Tag) { show_alpha(w, w.partial_alpha); }

void toggle_edges(Workspace& w, Tag) {
  ViewOptions& options = w.view().view_options;
  options.edges = !options.edges;
  w.settings().edges = options.edges;
  w.view().update_colors(&options);
  w.view().invalidate(false);
}

void choose_lighting(Workspace& w, Tag lighting) {
  w.settings().lighting_type = int32_t(lighting);
  // The texture step hands the lighting to the view in its next paint.
  w.services().show_lighting();
  w.view().invalidate(false);
}

void toggle_antialiasing(Workspace& w, Tag) {
  const bool on = !w.settings().antialiasing;
  w.settings().antialiasing = on;
  w.view().set_antialiasing(on ? 8 : 0);
  w.services().show_lighting();
  w.view().invalidate(false);
}

void choose_background(Workspace& w, Tag scheme) {
  // The settings keep the colour as a signed number and the view takes it unsigned; the 32 bits
  // are the same, so a colour with the top bit set is merely stored as a negative number.
  w.settings().back_color = int32_t(scheme);
  IfcRenderer& view = w.view();
  view.set_background(uint32_t(scheme));
  view.update_colors(&view.view_options);
  view.invalidate(false);
}

void choose_detail(Workspace& w, Tag millimetres) {
  w.settings().max_detail = int32_t(millimetres);
  w.view().navigation.near_setting = int32_t(millimetres);
  w.view().invalidate(false);
}

void toggle_cut(Workspace& w, Tag) {
  ViewOptions& options = w.view().view_options;
  // A slice becomes a plain cut; only a plain cut switches off.
  options.cutting_enabled = !(options.cutting_enabled && !options.slice);
  options.slice = false;
  // With cutting off, an interaction in progress is ended so that the mouse does not go on working
  // on a cut that is no longer there.
  if (!options.cutting_enabled) w.view().interaction.mode = InteractionMode::mode_none;
  w.view().invalidate(false);
}

void toggle_fill_slice(Workspace& w, Tag) {
  const bool fill = !w.settings().fill_slice;
  w.settings().fill_slice = fill;
  w.view().view_options.fill_section = fill;
  w.view().invalidate(false);
}

void go_to_selection(Workspace& w, Tag) {
  w.view().zoom_to_selection();
  w.view().invalidate(false);
  w.services().show_measurement();
}

// Like the all-edges option below, this lives in the view's options alone and is not written to
// the settings, unlike the edges switch.
void toggle_bold_projections(Workspace& w, Tag) {
  ViewOptions& options = w.view().view_options;
  options.projection_wide_lines = !options.projection_wide_lines;
  w.view().invalidate(false);
}

void toggle_projection_all(Workspace& w, Tag) {
  ViewOptions& options = w.view().view_options;
  options.projection_all_edges = !options.projection_all_edges;
  w.view().invalidate(false);
}

void toggle_move_mode(Workspace& w, Tag) {
  w.view().navigation.move_mode = !w.view().navigation.move_mode;
}

}  // namespace commands

Vector3d Tfrm_ifc_view::storey_spread() const {
  const std::array<int32_t, 3>& at = workspace_.storey_spread;
  // Turns hundredths into factors: positions -125, 50, 100 give -1.25, 0.5, 1.0. The divisor is a
  // double so that the fraction is kept.
  return {at[0] / 100.0, at[1] / 100.0, at[2] / 100.0};
}

// Copies the stored positions to the bars only; the model is not moved. A bar that is missing or
// not a slider is skipped.
void Tfrm_ifc_view::show_storey_spread() {
  for (size_t i = 0; i < 3; ++i) {
    if (auto* bar = qobject_cast<QSlider*>(ribbon->widget(set_up_controls_.storey_bars[i]))) {
      const QSignalBlocker quiet(bar);  // no storey command runs
      bar->setValue(workspace_.storey_spread[i]);
    }
  }
}

template <int axis>
void Tfrm_ifc_view::tb_storey_axis_change(int position) {
  // Stored first, because the common handler reads the spread from the workspace and not from its
  // argument.
  workspace_.storey_spread[axis] = position;
  tb_storey_change();
}
// The template's body is in this file only, so the three axes are instantiated here for callers
// elsewhere to link against.
template void Tfrm_ifc_view::tb_storey_axis_change<0>(int);
template void Tfrm_ifc_view::tb_storey_axis_change<1>(int);
template void Tfrm_ifc_view::tb_storey_axis_change<2>(int);

void Tfrm_ifc_view::tb_storey_change(int) {
  const Vector3d spread = storey_spread();
  update_ribbon();
  if (!renderer) return;
  // The storeys move first; the selection box and the projection planes are then updated to match
  // their new places.
  renderer->spread_storeys(spread.x, spread.y, spread.z);
  renderer->update_selection_box();
  renderer->update_projection_planes();
  renderer->invalidate(false);
  // The wheel and the keys act on the view again.
  if (renderer->control) renderer->control->setFocus();
}

void Tfrm_ifc_view::reset_storey_controls() {
  workspace_.storey_spread = {};
  // Whoever resets them refreshes the ribbon (a load does at its end).
  show_storey_spread();
}

void Tfrm_ifc_view::btn_storey_resetClick(int) {
  reset_storey_controls();
  if (renderer) {
    // The bars were reset with their signals blocked, so no storey command ran and the model has
    // to be put back here.
    renderer->spread_storeys(0, 0, 0);
    renderer->update_selection_box();
  }
  reset_zoom();
  compute_measurement_result();
  update_ribbon();
}

// ---- what plug-ins ask of the window's view controls

std::array<int32_t, 3> Tfrm_ifc_view::plugin_storey_spread() { return workspace_.storey_spread; }

// Returns what was really taken: {200, -300, -5} becomes {125, -125, 0}. The bars are set quietly,
// so tb_storey_change does not run from here.
std::array<int32_t, 3> Tfrm_ifc_view::plugin_set_storey_spread(
    const std::array<int32_t, 3>& positions) {
  std::array<int32_t, 3> taken = positions;
  for (size_t i = 0; i < 3; ++i)
    taken[i] = std::clamp(positions[i], k_storey_bar_ranges[i].low, k_storey_bar_ranges[i].high);
  workspace_.storey_spread = taken;
  show_storey_spread();
  update_ribbon();
  return taken;
}

bool Tfrm_ifc_view::plugin_show_structure_grid(bool with_properties) {
  bool changed = false;
  Ifc_Config& config = settings();
  // The storey tree counts as a structure grid too, so a user's choice of it is kept.
  if (config.tree != CTT_STRUCTURE && config.tree != CTT_STOREY) {
    config.tree = CTT_STRUCTURE;
    changed = true;
  }
  // Without the request the property panel is left as it is; this never hides it.
  if (with_properties && !config.show_prop) {
    config.show_prop = true;
    changed = true;
  }
  // False tells the plug-in that everything was already showing, and spares the layout and the
  // repaint.
  if (!changed) return false;
  apply_panel_sizes();
  update_ribbon();
  if (renderer) renderer->invalidate(false);
  return true;
}
