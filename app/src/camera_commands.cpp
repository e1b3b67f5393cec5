// View modes (3D, 2D projections, 3D with projections), the projection kinds, the two cameras
// the workspace keeps for 3D and 2D, the field of view, the standard directions, the quarter
// turns, fly options, the minimap range and the centring option.
#include <QSlider>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

#include "command_support.h"
#include "main_window.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

using commands::perspective_fov;
using commands::settings;

bool angles_equal_mod_360(double angle, int degrees) { return view_angle_is(angle, degrees); }

void Tfrm_ifc_view::set_3d_view() { commands::set_3d_view(workspace_, perspective_fov()); }

// In the projections mode the projection planes are updated after the fit, since they would
// otherwise still match the camera from before it.
void Tfrm_ifc_view::reset_zoom() {
  if (!renderer) return;
  renderer->zoom_all();
  if (settings().view_mode == k_view_3d_projections) commands::show_projections(workspace_);
  renderer->invalidate(false);
}

// Ignored in 2D, so the flat view's camera keeps its own field of view and the stored perspective
// angle stays as it was.
void Tfrm_ifc_view::tb_fov_change(int value) {
  if (!renderer || settings().view_mode == k_view_2d) return;
  renderer->camera.field_of_view = value;
  settings().perspective_fov = value;
  renderer->invalidate(false);
  update_ribbon();
}

namespace commands {

// Reads `view_mode` as the mode being left, so callers store the new mode only afterwards. Coming
// from 2D it puts back the alpha and edges of the settings, which `set_2d_view` had overridden,
// and swaps the two saved cameras. A saved camera with zoom 0 counts as not stored yet: then the
// angles are reset, the model is fitted and the result is saved.
void set_3d_view(Workspace& w, double fov) {
  IfcRenderer& view = w.view();
  Ifc_Config& config = w.settings();
  if (config.view_mode == k_view_2d) {
    view.view_options.alpha = uint8_t(config.alpha_3d);
    view.view_options.edges = config.edges;
    w.saved_2d_camera = view.camera;
    if (w.saved_3d_camera.zoom != 0) {
      view.camera = w.saved_3d_camera;
    } else {
      view.camera.field_of_view = fov;
      view.camera.reset_angles();
      view.zoom_all();
      w.saved_3d_camera = view.camera;
    }
  }
  view.view_options.orbit_enabled = true;
  // Set again after the swap because the saved 3D camera may carry another projection: one saved
  // as orthographic has 0 here, while the perspective button asks for 65, for instance.
  view.camera.field_of_view = fov;
  view.view_options.projections = 0;
  view.invalidate(true);
}

// The counterpart of `set_3d_view`: the cameras are swapped only when another mode is being left,
// so a repeated call does not overwrite the saved 3D camera with the flat one. The caller stores
// the new mode.
void set_2d_view(Workspace& w) {
  IfcRenderer& view = w.view();
  if (w.settings().view_mode != k_view_2d) {
    w.saved_3d_camera = view.camera;
    if (w.saved_2d_camera.zoom != 0) {
      view.camera = w.saved_2d_camera;
    } else {
      view.camera.field_of_view = 0;
      view.camera.oblique = false;
      view.camera.reset_angles();
      view.zoom_all();
      w.saved_2d_camera = view.camera;
    }
  }
  view.view_options.orbit_enabled = false;
  view.view_options.alpha = 0;
  view.view_options.edges = true;
  view.view_options.projections = 0;
}

void show_projections(Workspace& w) {
  w.view().view_options.projections = 1;
  w.view().update_projection_planes();
}

namespace {

enum class View_Choice { perspective, ortho, oblique, flat, projections, layout };

// One view mode chosen: the camera of the mode, centred again when the projection or the mode
// changed.
void choose_view(Workspace& w, View_Choice choice, int32_t layout) {
  IfcRenderer& view = w.view();
  Ifc_Config& config = w.settings();
  // A copy taken before the switch, because `set_3d_view` and `set_2d_view` may replace the whole
  // camera. It later decides the fit, the pivot and the centring.
  const CentralCam previous = view.camera;
  const int previous_mode = config.view_mode;
  const bool was_ortho = previous.field_of_view == 0;
  switch (choice) {
    case View_Choice::perspective:
      set_3d_view(w, perspective_fov());
      view.camera.oblique = false;
      if (was_ortho || previous_mode == k_view_2d) view.zoom_all();
      config.view_mode = k_view_3d;
      break;
    case View_Choice::ortho:
    case View_Choice::oblique:
      set_3d_view(w, 0);
      view.camera.oblique = false;
      // The 2D test is needed besides `was_ortho`: a flat camera also has field of view 0, so
      // going from 2D to the orthographic view would otherwise pass as no change.
      if (!was_ortho || previous_mode == k_view_2d) view.zoom_all();
      if (choice == View_Choice::oblique) {
        view.camera.oblique = true;
        view.camera.set_angles(0, 0);
      }
      config.view_mode = k_view_3d;
      break;
    case View_Choice::flat:
      if (previous_mode == k_view_2d) {
        // A second click on the 2D button stays in 2D and flips the alpha between 0 and 255.
        view.view_options.alpha = view.view_options.alpha == 0 ? 255 : 0;
      } else {
        set_2d_view(w);
        view.camera.oblique = false;
        config.view_mode = k_view_2d;
      }
      break;
    case View_Choice::projections:
    case View_Choice::layout: {
      // Clicking the projections button again steps through the six layouts, 0, 1 and so on to 5,
      // then back to 0; from another mode it starts at 0. This has to be read before
      // `set_3d_view`, which sets `projections` to 0.
      ViewOptions& options = view.view_options;
      if (choice == View_Choice::projections)
        options.projection_layout = options.projections == 1 ? (options.projection_layout + 1) % 6 : 0;
      else
        options.projection_layout = layout;
      // The wide layouts need room between the model and its projections.
      options.projection_spacing_factor = options.projection_layout >= 4 ? 1.1 : 1.0;
      set_3d_view(w, perspective_fov());
      show_projections(w);
      view.camera.oblique = false;
      if (was_ortho || previous_mode == k_view_2d) view.zoom_all();
      config.view_mode = k_view_3d_projections;
      break;
    }
  }
  // A restored camera brings its own old pivot, so the current one is put back. The pivot is
  // centred again only when the field of view, the mode or the oblique setting differs from
  // before.
  view.camera.pivot = previous.pivot;
  if (view.camera.field_of_view != previous.field_of_view || config.view_mode != previous_mode ||
      view.camera.oblique != previous.oblique)
    view.center_pivot();
  view.minimap.needs_fit = true;
  view.update_colors(&view.view_options);
  view.invalidate(false);
}

void turn(Workspace& w, double angle) {
  const bool two_d = w.settings().view_mode == k_view_2d;
  w.view().turn(angle, w.settings().animations && !two_d);
  w.view().invalidate(true);
}

}  // namespace

void view_3d(Workspace& w, Tag) { choose_view(w, View_Choice::perspective, 0); }
void view_ortho(Workspace& w, Tag) { choose_view(w, View_Choice::ortho, 0); }
void view_oblique(Workspace& w, Tag) { choose_view(w, View_Choice::oblique, 0); }
void view_2d(Workspace& w, Tag) { choose_view(w, View_Choice::flat, 0); }
void view_projections(Workspace& w, Tag) { choose_view(w, View_Choice::projections, 0); }
void view_layout(Workspace& w, Tag layout) { choose_view(w, View_Choice::layout, int32_t(layout)); }

// One function per standard direction, so that the command pointer alone tells the direction:
// `look_along<1>` sets angles 0 and 0. `is_look_along` relies on this.
template <int index>
void look_along(Workspace& w, Tag) {
  const Standard_View& d = k_standard_views[index];
  // The default direction has no meaning for the flat projections.
  if (index != 0 || w.settings().view_mode != k_view_2d) w.view().camera.set_angles(d.y, d.z);
  w.view().invalidate(true);
}
// The template's body is visible only here, so other files can link just the instances listed. A
// new entry in `k_standard_views` needs its own line.
template void look_along<0>(Workspace&, Tag);
template void look_along<1>(Workspace&, Tag);
template void look_along<2>(Workspace&, Tag);
template void look_along<3>(Workspace&, Tag);
template void look_along<4>(Workspace&, Tag);
template void look_along<5>(Workspace&, Tag);

namespace {
template <std::size_t... index>
bool is_one_of_look_along(void (*command)(Workspace&, Tag), std::index_sequence<index...>) {
  // Expands to a comparison with each instance joined by "or", for as many directions as the table
  // has.
  return ((command == &look_along<int(index)>) || ...);
}
}  // namespace

bool is_look_along(void (*command)(Workspace&, Tag)) {
  return is_one_of_look_along(command, std::make_index_sequence<std::size(k_standard_views)>());
}

void turn_left(Workspace& w, Tag) { turn(w, 90); }
void turn_right(Workspace& w, Tag) { turn(w, -90); }

void toggle_fly_mode(Workspace& w, Tag) {
  w.view().navigation.fly_mode = !w.view().navigation.fly_mode;
}

void choose_fly_step(Workspace& w, Tag millimetres) {
  w.view().navigation.fly_max_step = double(millimetres);
}

void toggle_fix_z(Workspace& w, Tag) {
  w.view().navigation.fly_fix_z = !w.view().navigation.fly_fix_z;
}

void choose_minimap_range(Workspace& w, Tag metres) {
  w.view().minimap.range = int32_t(metres);
  // The new range takes effect through a fresh fit of the minimap, which the flag requests before
  // the repaint.
  w.view().minimap.needs_fit = true;
  w.view().invalidate(false);
}

void toggle_center_view(Workspace& w, Tag) { w.settings().center_view = !w.settings().center_view; }

}  // namespace commands
