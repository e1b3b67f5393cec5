#pragma once
// The ribbon's commands that act on the workspace alone: each takes its control's tag and writes
// the state it owns; whoever runs one refreshes the ribbon after it. The window runs them from
// its ribbon, keys and plug-ins; tests run them over a workspace without a window.
#include <cstdint>

#include "workspace.h"

namespace commands {

using Tag = std::intptr_t;

// ---- view (view_commands.cpp)
void toggle_edges(Workspace& w, Tag);
void choose_lighting(Workspace& w, Tag lighting);
void toggle_antialiasing(Workspace& w, Tag);
void choose_background(Workspace& w, Tag scheme);
void choose_detail(Workspace& w, Tag millimetres);
void toggle_cut(Workspace& w, Tag);
void toggle_fill_slice(Workspace& w, Tag);
void go_to_selection(Workspace& w, Tag);
void toggle_bold_projections(Workspace& w, Tag);
void toggle_projection_all(Workspace& w, Tag);
void toggle_move_mode(Workspace& w, Tag);
// The transparency button steps none, partial, full (in the flat view none and full); the menu
// chooses the level of its tag, or the partial level.
void step_alpha(Workspace& w, Tag);
void choose_alpha(Workspace& w, Tag alpha);
void choose_partial_alpha(Workspace& w, Tag);

// ---- view modes and camera (camera_commands.cpp)
// The view modes of the mode bar: 3D (also its perspective button), orthographic, oblique, the
// flat projections (a second run switches their transparency) and 3D with projections (a second
// run steps its layout; a layout button chooses the layout of its tag).
void view_3d(Workspace& w, Tag);
void view_ortho(Workspace& w, Tag);
void view_oblique(Workspace& w, Tag);
void view_2d(Workspace& w, Tag);
void view_projections(Workspace& w, Tag);
void view_layout(Workspace& w, Tag layout);
// The 3D camera again (from the flat view: the one kept), with that field of view; 0 is
// orthographic.
void set_3d_view(Workspace& w, double fov);
// The flat view's camera (kept from its last use, else looking down on the whole model).
void set_2d_view(Workspace& w);
void show_projections(Workspace& w);
// One of the six standard directions (index into k_standard_views).
template <int index>
void look_along(Workspace& w, Tag);
// Whether a command is one of the standard directions'.
bool is_look_along(void (*command)(Workspace& w, Tag));
void turn_left(Workspace& w, Tag);
void turn_right(Workspace& w, Tag);
void toggle_fly_mode(Workspace& w, Tag);
void choose_fly_step(Workspace& w, Tag millimetres);
void toggle_fix_z(Workspace& w, Tag);
void choose_minimap_range(Workspace& w, Tag metres);
void toggle_center_view(Workspace& w, Tag);

// ---- cutting planes (cut_commands.cpp)
void choose_cut_mode(Workspace& w, Tag mode);
void toggle_add_plane(Workspace& w, Tag);
void toggle_slice(Workspace& w, Tag);
void flip_cut(Workspace& w, Tag);
void remove_cut(Workspace& w, Tag);
void clear_cuts(Workspace& w, Tag);
void choose_cut_step(Workspace& w, Tag millimetres);

// ---- measuring (measure_commands.cpp, measure_results.cpp)
// A mode's button turns its mode on, or off when it is on; the family buttons do the same with
// the member last measured with.
void toggle_measure_mode(Workspace& w, Tag mode);
void toggle_length_family(Workspace& w, Tag);
void toggle_area_family(Workspace& w, Tag);
// The mode is on (switched on when it is not) and its result shown.
void ensure_measure_mode(Workspace& w, int32_t mode);
void clear_measurements(Workspace& w, Tag);
void undo_measurement(Workspace& w, Tag);
void toggle_multiple_measure(Workspace& w, Tag);
void set_multiple_measure(Workspace& w, bool on);
void cancel_measure(Workspace& w, Tag);
void toggle_select_opaque(Workspace& w, Tag);
void toggle_hide_after_measure(Workspace& w, Tag);
void choose_unit_system(Workspace& w, Tag system);
// The weight in kilograms (a tag other than 0) or tonnes.
void choose_mass_unit(Workspace& w, Tag kilograms);
// The counting unit of the tag (a CFG_UNIT_type); the user's own unit keeps the text it has.
void choose_counting_unit(Workspace& w, Tag unit);
// Showing the objects by their measured state: the tag is the filter, and only "all" (0) acts.
void filter_measured(Workspace& w, Tag filter);

// ---- objects and selection (selection_commands.cpp)
// One of the view's operations on the visibility of all objects or the selection
// (show_all, show_selected, hide_selected, show_selected_transparent).
template <void (IfcRenderer::*change)()>
void change_visibility(Workspace& w, Tag);
void toggle_keep(Workspace& w, Tag);
void toggle_selected_colour(Workspace& w, Tag);
void toggle_use_colours(Workspace& w, Tag);
// How the rest shows (the tag is a Rest_Display).
void choose_rest_display(Workspace& w, Tag display);

// ---- side panel and changes (side_panel_dock.cpp, main_window_changes.cpp)
void toggle_show_prop(Workspace& w, Tag);
// The tag is the revision filter's bit in the setting `show`.
void toggle_revision_filter(Workspace& w, Tag bit);
// The change kind of these change-class bits shown or hidden.
template <uint32_t bits>
void toggle_change_kind(Workspace& w, Tag);
// The chosen change kinds handed to the view and to whatever else shows the changes.
void show_change_filter(Workspace& w);
// The view's change-class bits: the kinds chosen; every kind while there are no revisions.
uint32_t change_filter(const Workspace& w);

// ---- schedule (schedule_commands.cpp)
void toggle_repeat(Workspace& w, Tag);
// The day moved by the tag's days, within the track bar's range.
void step_day(Workspace& w, Tag days);

}  // namespace commands
