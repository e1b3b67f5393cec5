#pragma once
// What the window's commands act on and its ribbon shows, apart from the widgets: the settings,
// the 3D view's state parts, the open model and the few choices the window keeps itself. The
// ribbon's rules read this and nothing else, so a control shows the state, never the other way.
#include <cstdint>

#include "foundation/ifc_config.h"
#include "render/ifc_renderer.h"

class Ifc_Tree;

// A camera angle equals a standard direction: whole degrees truncated toward zero, modulo 360.
bool view_angle_is(double angle, int degrees);
// The measuring modes of the length and of the area family.
bool is_length_mode(int32_t mode);
bool is_area_mode(int32_t mode);

// The settings' view modes.
enum : int32_t { k_view_3d = 0, k_view_2d = 1, k_view_3d_projections = 2 };

struct Workspace {
  const Ifc_Config& settings;
  const IfcRenderer& view;
  Ifc_Tree* model;  // null while nothing is open
  bool schedule_repeat;

  int32_t view_mode() const { return settings.view_mode; }
  bool two_d() const { return settings.view_mode == k_view_2d; }
  InteractionMode mode() const { return view.interaction.mode; }
  InteractionMode result_mode() const { return view.interaction.result_mode; }
  const ViewOptions& options() const { return view.view_options; }
  const Minimap& minimap() const { return view.minimap; }
  bool perspective() const { return view.camera.field_of_view != 0; }
  bool oblique() const { return view.camera.oblique; }
  bool has_model() const { return model != nullptr; }
  bool has_planes() const { return !view.view_options.planes.empty(); }
  bool cutting_with_planes() const { return view.view_options.cutting_enabled && has_planes(); }
  // A slice shows: the whole model's display options do not apply.
  bool slicing() const { return view.view_options.slice_mode(); }
  bool measured() const;
  size_t selected() const { return view.selecting.selection.count(); }
  size_t revision_count() const;
  size_t file_count() const;
  bool has_revisions() const { return revision_count() > 1; }
};
