// View modes (3D, 2D projections, 3D with projections), the projection kinds, the two cameras
// the window keeps for 3D and 2D, the field of view, the quarter turns, fly options, the minimap
// range and the centring option.
#include <QSlider>

#include <cmath>

#include "command_support.h"
#include "main_window.h"
#include "ui/ribbon/ribbon.h"

using commands::perspective_fov;
using commands::settings;

namespace {

constexpr int k_mode_3d = 0, k_mode_2d = 1, k_mode_projections = 2;

}  // namespace

bool angles_equal_mod_360(double angle, int degrees) { return view_angle_is(angle, degrees); }

void Tfrm_ifc_view::set_3d_view() { set_3d_view(perspective_fov()); }

void Tfrm_ifc_view::set_3d_view(double fov) {
  if (!renderer) return;
  IfcRenderer& view = *renderer;
  Ifc_Config& config = settings();
  if (config.view_mode == k_mode_2d) {
    view.view_options.alpha = uint8_t(config.alpha_3d);
    view.view_options.edges = config.edges;
    saved_2d_camera = view.camera;
    if (saved_3d_camera.zoom != 0) {
      view.camera = saved_3d_camera;
    } else {
      view.camera.field_of_view = fov;
      view.camera.reset_angles();
      view.zoom_all();
      saved_3d_camera = view.camera;
    }
  }
  view.view_options.orbit_enabled = true;
  view.camera.field_of_view = fov;
  view.view_options.projections = 0;
  view.invalidate(true);
}

void Tfrm_ifc_view::set_2d_view() {
  if (!renderer) return;
  IfcRenderer& view = *renderer;
  if (settings().view_mode != k_mode_2d) {
    saved_3d_camera = view.camera;
    if (saved_2d_camera.zoom != 0) {
      view.camera = saved_2d_camera;
    } else {
      view.camera.field_of_view = 0;
      view.camera.oblique = false;
      view.camera.reset_angles();
      view.zoom_all();
      saved_2d_camera = view.camera;
    }
  }
  view.view_options.orbit_enabled = false;
  view.view_options.alpha = 0;
  view.view_options.edges = true;
  view.view_options.projections = 0;
}

void Tfrm_ifc_view::show_projections() {
  if (!renderer) return;
  renderer->view_options.projections = 1;
  renderer->update_projection_planes();
}

void Tfrm_ifc_view::reset_zoom() {
  if (!renderer) return;
  renderer->zoom_all();
  if (settings().view_mode == k_mode_projections) show_projections();
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_mode_click(int id) {
  if (!renderer) return;
  IfcRenderer& view = *renderer;
  Ifc_Config& config = settings();
  const CentralCam previous = view.camera;
  const int previous_mode = config.view_mode;
  const bool was_ortho = previous.field_of_view == 0;
  const std::string name = control_name(id);
  if (name == "btn_mode_3d" || name == "btn_perspective") {
    set_3d_view(perspective_fov());
    view.camera.oblique = false;
    if (was_ortho || previous_mode == k_mode_2d) view.zoom_all();
    config.view_mode = k_mode_3d;
  } else if (name == "btn_ortho" || name == "btn_oblique") {
    set_3d_view(0);
    view.camera.oblique = false;
    if (!was_ortho || previous_mode == k_mode_2d) view.zoom_all();
    if (name == "btn_oblique") {
      view.camera.oblique = true;
      view.camera.set_angles(0, 0);
    }
    config.view_mode = k_mode_3d;
  } else if (name == "btn_mode_2d") {
    if (previous_mode == k_mode_2d) {
      view.view_options.alpha = view.view_options.alpha == 0 ? 255 : 0;
    } else {
      set_2d_view();
      view.camera.oblique = false;
      config.view_mode = k_mode_2d;
    }
  } else {
    ViewOptions& options = view.view_options;
    if (name == "btn_mode_3d2d") {
      options.projection_layout = options.projections == 1 ? (options.projection_layout + 1) % 6 : 0;
    } else if (name.starts_with("btn_mode_3d2d_")) {
      options.projection_layout = int32_t(ribbon->tag(id));
    }
    // The wide layouts need room between the model and its projections.
    options.projection_spacing_factor = options.projection_layout >= 4 ? 1.1 : 1.0;
    set_3d_view(perspective_fov());
    show_projections();
    view.camera.oblique = false;
    if (was_ortho || previous_mode == k_mode_2d) view.zoom_all();
    config.view_mode = k_mode_projections;
  }
  view.camera.pivot = previous.pivot;
  if (view.camera.field_of_view != previous.field_of_view || config.view_mode != previous_mode ||
      view.camera.oblique != previous.oblique)
    view.center_pivot();
  view.minimap.needs_fit = true;
  view.update_colors(&view.view_options);
  view.invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::tb_fov_change(int value) {
  if (!renderer || settings().view_mode == k_mode_2d) return;
  renderer->camera.field_of_view = value;
  settings().perspective_fov = value;
  renderer->invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::btn_turn_click(int id) {
  if (!renderer) return;
  const bool two_d = settings().view_mode == k_mode_2d;
  const double angle = control_name(id) == "btn_turn_left" ? 90 : -90;
  renderer->turn(angle, settings().animations && !two_d);
  renderer->invalidate(true);
  update_ribbon();
}

void Tfrm_ifc_view::btn_fly_mode_click(int) {
  if (!renderer) return;
  renderer->navigation.fly_mode = !renderer->navigation.fly_mode;
  update_ribbon();
}

void Tfrm_ifc_view::btn_fly_step_click(int id) {
  if (renderer) renderer->navigation.fly_max_step = double(ribbon->tag(id));
}

void Tfrm_ifc_view::btn_fix_z_click(int) {
  if (renderer) renderer->navigation.fly_fix_z = !renderer->navigation.fly_fix_z;
}

void Tfrm_ifc_view::btn_minimap_zoom_click(int id) {
  if (!renderer) return;
  renderer->minimap.range = int32_t(ribbon->tag(id));
  renderer->minimap.needs_fit = true;
  renderer->invalidate(false);
}

void Tfrm_ifc_view::popup_max_step_popup(int) {
  if (!renderer) return;
  const IfcRenderer::Navigation& navigation = renderer->navigation;
  ribbon->set_down(control("btn_max_05"), navigation.fly_max_step == 500);
  ribbon->set_down(control("btn_max_10"), navigation.fly_max_step == 10000);
  ribbon->set_down(control("btn_fix_z"), navigation.fly_fix_z);
}

void Tfrm_ifc_view::btn_center_view_click(int id) {
  toggle_button(id);
  settings().center_view = is_button_checked(id);
}
