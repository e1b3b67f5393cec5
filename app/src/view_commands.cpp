// The view tab's display commands: standard directions, edges, transparency, lighting,
// antialiasing, background, closest approach, cutting on and off, section fill, zoom commands,
// projection drawing options, move mode and the storey spread.
#include <QSignalBlocker>
#include <QSlider>

#include "command_support.h"
#include "foundation/localisation.h"
#include "grids/ost_tree_grid.h"
#include "main_window.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"

using commands::k_fov_max;
using commands::k_fov_min;
using commands::settings;

namespace {

constexpr const char* k_storey_bars[] = {"tb_storey_x", "tb_storey_y", "tb_storey_z"};

}  // namespace

int next_alpha(int alpha, bool two_d, int partial) {
  if (two_d) return alpha == 255 ? 0 : 255;
  if (alpha == 255) return partial;
  if (alpha == partial) return 0;
  if (alpha == 0) return 255;
  return alpha;
}

void Tfrm_ifc_view::wire_view_commands() {
  // The storey bars: x and y spread both ways, z only upwards.
  for (const char* name : k_storey_bars) {
    auto* bar = qobject_cast<QSlider*>(ribbon->widget(control(name)));
    if (!bar) continue;
    const bool z = std::string_view(name) == "tb_storey_z";
    const QSignalBlocker quiet(bar);
    bar->setRange(z ? 0 : -125, z ? 100 : 125);
    bar->setTickInterval(z ? 10 : 25);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setValue(0);
  }
  ribbon->set_enabled(control("btn_storey_reset"), false);
  if (auto* fov = qobject_cast<QSlider*>(ribbon->widget(control("tb_fov")))) {
    const QSignalBlocker quiet(fov);
    fov->setRange(k_fov_min, k_fov_max);
  }
  if (renderer) renderer->OnDblClick = [this](IfcRenderer&) { renderer_dbl_click(); };
  if (grid) grid->OnDblClick = [this](GridBase*) { grid_dbl_click(); };
  wire_view_popup();
}

void Tfrm_ifc_view::btn_xy_click(int id) {
  if (!renderer) return;
  const std::string name = control_name(id);
  for (const commands::Standard_View& d : commands::k_standard_views) {
    if (name != d.button) continue;
    // The default direction has no meaning for the flat projections.
    if (name == "btn_view_default" && settings().view_mode == 1) break;
    renderer->camera.set_angles(d.y, d.z);
    break;
  }
  renderer->invalidate(true);
  update_ribbon();
}

void Tfrm_ifc_view::btn_edges_click(int) {
  if (!renderer) return;
  ViewOptions& options = renderer->view_options;
  options.edges = !options.edges;
  settings().edges = options.edges;
  renderer->update_colors(&options);
  renderer->invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::btn_alpha_click(int id) {
  if (!renderer) return;
  ViewOptions& options = renderer->view_options;
  const bool two_d = settings().view_mode == 1;
  if (id == control("btn_alpha")) options.alpha = uint8_t(next_alpha(options.alpha, two_d, partial_alpha));
  else if (id == control("btn_alpha_part")) options.alpha = partial_alpha;
  else options.alpha = uint8_t(ribbon->tag(id));
  if (!two_d) settings().alpha_3d = options.alpha;
  renderer->update_colors(&options);
  renderer->invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::btn_light_click(int id) {
  settings().lighting_type = int32_t(ribbon->tag(id));
  // The texture step hands the lighting to the view in its next paint.
  load_metallic_texture();
  if (renderer) renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_antialiasing_click(int id) {
  const bool on = ribbon->down(id);
  settings().antialiasing = on;
  if (!renderer) return;
  renderer->set_antialiasing(on ? 8 : 0);
  load_metallic_texture();
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_color_click(int id) {
  const int scheme = int(ribbon->tag(id));
  settings().back_color = scheme;
  if (!renderer) return;
  renderer->set_background(uint32_t(scheme));
  renderer->update_colors(&renderer->view_options);
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_detail_click(int id) {
  const int detail = int(ribbon->tag(id));
  settings().max_detail = detail;
  if (!renderer) return;
  renderer->navigation.near_setting = detail;
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_cut_slice_click(int) {
  if (!renderer) return;
  ViewOptions& options = renderer->view_options;
  // A slice becomes a plain cut; only a plain cut switches off.
  options.cutting_enabled = !(options.cutting_enabled && !options.slice);
  options.slice = false;
  if (!options.cutting_enabled) renderer->interaction.mode = InteractionMode::mode_none;
  renderer->invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::btn_fill_slice_click(int id) {
  toggle_button(id);
  const bool fill = is_button_checked(id);
  settings().fill_slice = fill;
  if (!renderer) return;
  renderer->view_options.fill_section = fill;
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_resetuj_click(int) {
  reset_zoom();
  compute_measurement_result();
  update_ribbon();
}

void Tfrm_ifc_view::btn_go_to_click(int) {
  if (!renderer) return;
  renderer->zoom_to_selection();
  renderer->invalidate(false);
  compute_measurement_result();
}

void Tfrm_ifc_view::renderer_dbl_click() {
  // The change display keeps its camera: a double click there only picks.
  if (!renderer || renderer->view_options.show_changes) return;
  renderer->zoom_to_selection();
  compute_measurement_result();
}

void Tfrm_ifc_view::grid_dbl_click() { btn_go_to_click(0); }

void Tfrm_ifc_view::btn_bold_projectionsClick(int) {
  if (!renderer) return;
  renderer->view_options.projection_wide_lines = !renderer->view_options.projection_wide_lines;
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_projection_allClick(int) {
  if (!renderer) return;
  renderer->view_options.projection_all_edges = !renderer->view_options.projection_all_edges;
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_move_modeClick(int id) {
  const bool on = ribbon->down(id);
  if (renderer) renderer->navigation.move_mode = on;
  ribbon->set_images(id, on ? 72 : 71, ribbon->large_image(id));
  ribbon->set_caption(id, global_strings().get("btn_move_mode"));
}

Vector3d Tfrm_ifc_view::storey_spread() const {
  double position[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    if (auto* bar = qobject_cast<QSlider*>(ribbon->widget(control(k_storey_bars[i]))))
      position[i] = bar->value() / 100.0;
  return {position[0], position[1], position[2]};
}

void Tfrm_ifc_view::tb_storey_change(int) {
  const Vector3d spread = storey_spread();
  ribbon->set_enabled(control("btn_storey_reset"),
                      spread.x != 0 || spread.y != 0 || spread.z != 0);
  if (!renderer) return;
  renderer->spread_storeys(spread.x, spread.y, spread.z);
  renderer->update_selection_box();
  renderer->update_projection_planes();
  renderer->invalidate(false);
  // The wheel and the keys act on the view again.
  if (renderer->control) renderer->control->setFocus();
}

void Tfrm_ifc_view::reset_storey_controls() {
  for (const char* name : k_storey_bars) {
    if (auto* bar = qobject_cast<QSlider*>(ribbon->widget(control(name)))) {
      const QSignalBlocker quiet(bar);
      bar->setValue(0);
    }
  }
  ribbon->set_enabled(control("btn_storey_reset"), false);
}

void Tfrm_ifc_view::btn_storey_resetClick(int) {
  reset_storey_controls();
  if (renderer) {
    renderer->spread_storeys(0, 0, 0);
    renderer->update_selection_box();
  }
  reset_zoom();
  compute_measurement_result();
  update_ribbon();
}

// ---- what plug-ins ask of the window's view controls

std::array<int32_t, 3> Tfrm_ifc_view::plugin_storey_spread() {
  std::array<int32_t, 3> positions{};
  for (size_t i = 0; i < 3; ++i)
    if (auto* bar = qobject_cast<QSlider*>(ribbon->widget(control(k_storey_bars[i]))))
      positions[i] = bar->value();
  return positions;
}

std::array<int32_t, 3> Tfrm_ifc_view::plugin_set_storey_spread(
    const std::array<int32_t, 3>& positions) {
  std::array<int32_t, 3> taken = positions;
  for (size_t i = 0; i < 3; ++i) {
    auto* bar = qobject_cast<QSlider*>(ribbon->widget(control(k_storey_bars[i])));
    if (!bar) continue;
    const QSignalBlocker quiet(bar);  // no storey command runs
    bar->setValue(positions[i]);
    taken[i] = bar->value();
  }
  ribbon->set_enabled(control("btn_storey_reset"), taken[0] != 0 || taken[1] != 0 || taken[2] != 0);
  return taken;
}

bool Tfrm_ifc_view::plugin_show_structure_grid(bool with_properties) {
  bool changed = false;
  const int structure = control("btn_structure");
  if (!ribbon->down(structure)) {
    ribbon->set_down(structure, true);
    settings().tree = CTT_STRUCTURE;
    changed = true;
  }
  const int properties = control("btn_show_prop");
  if (with_properties && !is_button_checked(properties)) {
    set_button_checked(properties, true);
    settings().show_prop = true;
    changed = true;
  }
  if (!changed) return false;
  apply_panel_sizes();
  update_ribbon();
  if (renderer) renderer->invalidate(false);
  return true;
}
