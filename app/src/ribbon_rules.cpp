// What the ribbon's controls show, one rule a line: the state of the workspace decides whether
// a control is down, enabled, shown, ticked or lit, and its caption, value, image, style or face.
// The window applies every rule after each change.
#include <algorithm>
#include <string>
#include <utility>

#include "command_support.h"
#include "dialogs/view_settings.h"
#include "foundation/codepage.h"
#include "foundation/display_units.h"
#include "foundation/localisation.h"
#include "foundation/number_format.h"
#include "ifc/ifc_tree.h"
#include "ribbon_table.h"
#include "ui/ribbon/ribbon_types.h"
#include "workspace.h"

// Undo and clear in measurement_rules hang on this. One of the three stores is enough: objects
// picked for a volume, segments or areas. It looks at what the view still holds, not at the
// measurement member, which keeps the figures of the last result.
bool Workspace::measured() const {
  const IfcRenderer::Measuring& m = view_->measurements;
  return m.volume_selection.count() != 0 || !m.segments.empty() || !m.areas.empty();
}

// The setting is clamped at each use and not corrected where it is stored: 9 gives 6 decimals and
// -1 gives 0. result_number() formats both the main result and the axis values with it.
int Workspace::result_decimals() const { return std::clamp(int(settings().measure_round), 0, 6); }

// Without a model there are no revisions to count, so the answer is 0 and callers need no check of
// their own.
size_t Workspace::revision_count() const { return model_ ? model_->revision_files().count() : 0; }

// Also 0 without a model. several_files() compares it with 1 to decide whether the storey merge
// choices appear.
size_t Workspace::file_count() const { return model_ ? model_->opened_files().count() : 0; }

// A workspace with settings of its own answers with those, any other with the program's shared
// ones. The method is const but the reference is not: whoever holds a const Workspace, as the
// rules below do, can still write settings through it, so a rule must take care only to read.
Ifc_Config& Workspace::settings() const { return own_settings_ ? *own_settings_ : commands::settings(); }

// A range test, so it rests on the order of the mode constants: both ends count, and a mode
// numbered between measure_edge and measure_plane_distance becomes a length mode without a change
// here. Renumbering the modes would alter what btn_length shows.
bool is_length_mode(int32_t mode) {
  return mode >= InteractionMode::measure_edge && mode <= InteractionMode::measure_plane_distance;
}

// Listed one by one, so the order of the constants does not matter, but a new area mode has to be
// added by hand. The down state and face of btn_area, the caption of bar_offset and the choice in
// by_mode() all follow from this test.
bool is_area_mode(int32_t mode) {
  return mode == InteractionMode::measure_plane_area || mode == InteractionMode::measure_curved_area ||
         mode == InteractionMode::measure_same_normal_area ||
         mode == InteractionMode::measure_total_area;
}

// A namespace of its own: the short names below would meet others in a library batch.
namespace ribbon_rule {
namespace {

using W = const Workspace&;
using T = std::intptr_t;
using IM = InteractionMode;
// The aspects answered by yes or no. A row of a rule table settles one aspect of one control, so a
// control takes as many rows as it has aspects that change: btn_edges has one for enabled and one
// for down.
constexpr Ribbon_Aspect down = Ribbon_Aspect::down;
// Independent of down: disabling a button does not release it. Where a button has to come up as
// well, its down row repeats the enabling test, as those of btn_fly_mode, btn_edges and
// btn_minimap do.
constexpr Ribbon_Aspect enabled = Ribbon_Aspect::enabled;
constexpr Ribbon_Aspect shown = Ribbon_Aspect::shown;
constexpr Ribbon_Aspect ticked = Ribbon_Aspect::ticked;
// Follows the bits of change_kinds. With 5, which is 1 | 4, the buttons for unchanged and added
// are lit and the other five are not. The layer and property buttons each cover two bits and light
// when either is set.
constexpr Ribbon_Aspect lit = Ribbon_Aspect::lit;
// Apart from shown: btn_round has a row for each, shown for every result but a count and placed
// only for coordinates.
constexpr Ribbon_Aspect placed = Ribbon_Aspect::placed;
using V = Ribbon_Value;
// The aspects that carry a value. The row's aspect and the filled field of Ribbon_Value have to go
// together: caption, text and tip are made with as_text(), value, image, style and face with
// as_number(), and items with plane_list().
constexpr Ribbon_Show caption = Ribbon_Show::caption;
// What stands inside an edit box, apart from its caption. The two are renewed at different times:
// the offset boxes have their captions in value_rules and their texts in measurement_value_rules.
constexpr Ribbon_Show text = Ribbon_Show::text;
constexpr Ribbon_Show value = Ribbon_Show::value;
constexpr Ribbon_Show image = Ribbon_Show::image;
// Travels as the int of a Button_Style, since Ribbon_Value holds a plain number.
constexpr Ribbon_Show style = Ribbon_Show::style;
// Travels as the int of an interaction mode, or as -1 when the last result's mode lies outside the
// button's family.
constexpr Ribbon_Show face = Ribbon_Show::face;
constexpr Ribbon_Show items = Ribbon_Show::items;
constexpr Ribbon_Show tip = Ribbon_Show::tip;

// True for the one view mode k_view_3d alone. In k_view_3d_projections the projection buttons come
// up, and the minimap and the field of view are disabled.
bool is_3d(W w) { return w.view_mode() == k_view_3d; }
// Asked by both rows of btn_fly_mode. The fly_mode flag itself is left as it is, so the button
// goes down again by itself once the perspective is back.
bool fly_possible(W w) { return !w.two_d() && w.perspective(); }
// The same pattern for the edges: while slicing or in 2D the setting is kept, but the button shows
// neither enabled nor down.
bool edges_possible(W w) { return !w.two_d() && !w.slicing(); }
// Kept as a plain number because btn_groups tests a range: CTT_GROUPS to CTT_OTHER, both included,
// so its down state depends on the order of those constants.
int32_t tree(W w) { return w.settings().tree; }
// Undocking and the property panel need a tree. Without one their rows show disabled and unticked
// whatever the settings say, and the stored choices return with the tree.
bool has_tree(W w) { return tree(w) != CTT_NONE; }
// A single file has no storeys of another file to merge with, so one file and no file both answer
// false. The merge buttons and their separator then hide, and btn_structure loses its drop-down.
bool several_files(W w) { return w.file_count() > 1; }
// The merge buttons compare this with 0, 1 and 2, so -1 leaves all three up. That is the answer
// for a tree other than the storey tree, and also without a model, which has to be tested before
// storey_merge_mode is read.
int merge_mode(W w) { return tree(w) == CTT_STOREY && w.model() ? w.model()->storey_merge_mode : -1; }
// The show setting is a set of bits, and show_bit() turns the kind asked for into its mask.
// Several kinds can therefore be ticked together, independently of one another.
bool shows(W w, SHOW_type what) { return (w.settings().show & show_bit(what)) != 0; }
// The flat projections and the oblique view keep the standard directions: the one the camera
// looks along shows down.
bool looks_along(W w, int index) {
  // The index is not checked. The rows pass 0 to 5 for default, front, left, top, back and right,
  // so k_standard_views needs at least six entries in just that order; reordering it would press
  // the wrong button.
  const commands::Standard_View& d = commands::k_standard_views[index];
  // Both angles have to match. Outside the flat and the oblique views the first test fails, so no
  // direction button is down even when the camera happens to look exactly along one.
  return (w.two_d() || w.oblique()) && view_angle_is(w.view().camera.angle_y, d.y) &&
         view_angle_is(w.view().camera.angle_z, d.z);
}
// Joins two things that name a material differently: the button's tag, looked up with
// material_of(), and the caption key that the workspace keeps for the weight. The button is down
// when both lead to the same key.
bool weighs_with(W w, T material) {
  const commands::Material* m = commands::material_of(material);
  // The order of the tests matters: an unknown tag gives no material, and the workspace's key may
  // be null, which must not reach the comparison with a string_view. That comparison is of the
  // characters, so equal keys match even if they are stored at different addresses.
  return m && w.weight_caption_key && std::string_view(m->caption_key) == w.weight_caption_key;
}
// The modes whose result an automatic move can take.
bool auto_move_mode(int32_t r) {
  // An explicit list, so a new mode gets no automatic move until it is added. Coordinates, curved
  // areas, the centroid and the plane distance are not in it, and btn_auto_move is disabled for
  // them even with a model loaded.
  return r == IM::measure_volume || r == IM::measure_plane_area || r == IM::measure_edge ||
         r == IM::measure_longest_edge || r == IM::measure_weight ||
         r == IM::measure_same_normal_area || r == IM::measure_count || r == IM::measure_total_area;
}
// A single value, or one of a series: the offset bar has nothing to move.
bool offset_mode(int32_t r) {
  // Written as exclusions, the other way round from auto_move_mode(): a new mode shows the offset
  // bar unless it is named here. Coordinates pass too, and the bar then serves for the point,
  // under the caption btn_coordinates.
  return r != IM::measure_volume && r != IM::measure_plane_distance && r != IM::measure_weight &&
         r != IM::measure_count;
}
// Asks for the mode of the result and not for the active one. The bars describe the figures on
// show, which stay after the measuring mode has been left, so mode() would change their captions
// under a result still displayed.
bool coordinates(W w) { return w.result_mode() == IM::measure_coordinates; }
// The centroid and the distance take one pair at a time.
bool allows_multiple(int32_t r) { return r != IM::measure_centroid && r != IM::measure_plane_distance; }
// A model far from the origin can be moved there, once the pivot is far from it as well.
Regenerate_State regenerate(W w) {
  // Worked out afresh for each of the two btn_regen rows, visible and enabled, so nothing has to
  // be told when the pivot moves.
  const Ifc_Tree* model = w.model();
  // With no model there is no box to judge, so a default state is returned before the pointer is
  // used.
  if (!model) return {};
  const Vector3d& low = model->box_min;
  const Vector3d& high = model->box_max;
  const Vector3d& pivot = w.view().camera.pivot;
  // regenerate_state() takes plain arrays. The three have to keep the same order, x, y, z, because
  // the corners and the pivot are matched by position.
  const double minimum[3] = {low.x, low.y, low.z};
  const double maximum[3] = {high.x, high.y, high.z};
  const double at[3] = {pivot.x, pivot.y, pivot.z};
  // The first argument says that there is a model, which is certain after the early return. What
  // counts as far from the origin is decided in regenerate_state() and not here.
  return regenerate_state(true, minimum, maximum, at);
}
// Looked up at each call. The tables below are constant and hold only keys, so the words are
// fetched when a rule is applied.
std::u16string text_of(const char* key) { return global_strings().get(key); }
// A caption with its unit in brackets.
std::u16string with_unit(const char* key, int quantity) {
  // The caption's key and the quantity have to be chosen to fit each other. With a text of
  // "Weight" and a unit of "kg" the result is "Weight [kg]".
  return text_of(key) + u" [" + display_unit_caption(quantity) + u"]";
}
// The step a plane moves by, as its button in the step menu is captioned.
const char* cut_step_key(int step) {
  // Steps are in millimetres: 10 is the 1 cm button and 1000 the 1 m one. Everything else, 100
  // among them, falls to the 10 cm caption, so btn_move_cut has a caption for whatever step is
  // set.
  return step == 10 ? "btn_cut_delta_1cm" : step == 1000 ? "btn_cut_delta_1m" : "btn_cut_delta_10cm";
}
// Fills the number alone and leaves the other fields of Ribbon_Value at their defaults, so it
// suits only the aspects that read a number.
V as_number(int n) {
  V v;
  v.number = n;
  return v;
}
// Shared by the three buttons for the rest, so that they change style together. The style only
// says whether a press can stay; which one is down comes from the rest_display rows, applied after
// this.
V rest_style(W w) {
  return as_number(int(w.settings().keep_unselected_display ? Button_Style::checked : Button_Style::standard));
}
// Taken by value and moved on, so a text built inside a rule is handed over without another copy.
V as_text(std::u16string words) {
  V v;
  v.text = std::move(words);
  return v;
}
// What the offset bar's controls say: in the area modes of the planes, for the coordinates of
// the axes, otherwise of the lengths along the axes.
std::u16string by_mode(W w, std::u16string area, std::u16string point, std::u16string length) {
  // The arguments go in the order area, point, length, and all three are built before the mode is
  // looked at, so passing a text costs its lookup even when it is not chosen. For edit_offset_x
  // the choice is " XY ", " X " or the text of axis_X.
  return is_area_mode(w.result_mode()) ? area : coordinates(w) ? point : length;
}
// A result in the chosen precision. The thousands separator comes as the no-break space byte of
// the program's code page.
std::u16string result_number(W w, double number) {
  // The formatted bytes have to go through the converter of the code page. The no-break space is
  // the single byte A0 there, which on its own is not valid UTF-8, so utf8_to_utf16() would be the
  // wrong way for these numbers, although it suits the plain digits elsewhere.
  return w1250_to_utf16(format_double_fmt(number, w.result_decimals(), true, true));
}
// Nothing measured, or nothing that could be: no number rather than a misleading 0. A count is
// a whole number.
std::u16string result_value(W w) {
  // The last result as the workspace keeps it, read and not computed: applying the rule again
  // without a new result gives the same text.
  const MeasurementResult& r = w.measurement;
  // Counts leave here, before the precision and the note on what was left out. The value is cut to
  // a whole number, so 12.0 becomes "12", with neither decimals nor separators.
  if (w.result_mode() == IM::measure_count)
    return r.has_value ? utf8_to_utf16(std::to_string(int64_t(r.value))) : u"";
  // has_value decides, not the number: a true result of 0 is still written as a number, while a
  // missing one gives an empty text.
  std::u16string said = r.has_value ? result_number(w, r.value) : u"";
  // Added whether or not there is a value. With 3 left out, the number is followed by " (3 ", the
  // words of txt_left_out and ")"; when there was no value the bracket stands alone and still
  // tells why the field has no number.
  if (r.left_out != 0)
    said += u" (" + utf8_to_utf16(std::to_string(r.left_out)) + u" " + text_of("txt_left_out") + u")";
  return said;
}
// A count has no axes.
std::u16string result_axis(W w, double along) {
  // Both conditions belong to the choice: without a value, or for a count, the field is emptied,
  // so no figure of an earlier result stays in it. The caller passes the component of the axes in
  // either case, and it is simply not used then.
  return w.measurement.has_value && w.result_mode() != IM::measure_count ? result_number(w, along) : u"";
}
// Gives the list of cmb_cut and its chosen entry in one value, so that the number always refers to
// the items delivered with it.
V plane_list(W w) {
  const ViewOptions& options = w.options();
  V list;
  // One entry for each plane in the order of options.planes, with no plane skipped. The position
  // in the list is thus the plane's index, which lets the active plane serve as the chosen entry
  // below.
  for (const CuttingPlane& plane : options.planes) list.items.push_back(plane.name);
  // An index into the planes that may point at none of them, so it is checked before it is handed
  // on.
  const int active = options.active_plane;
  // With three planes 0, 1 and 2 pass, while 3 or a negative index becomes -1, meaning no entry is
  // chosen. An empty list gives -1 for every index. The size is cast to int so that the comparison
  // is between signed numbers.
  list.number = active >= 0 && active < int(list.items.size()) ? active : -1;
  return list;
}

// clang-format off
constexpr Ribbon_Rule rules[] = {
  // ---- view mode and projection
  {"btn_mode_3d", down, [](W w, T) { return is_3d(w); }},
  {"btn_mode_2d", down, [](W w, T) { return w.two_d(); }},
  {"btn_mode_2d", enabled, [](W w, T) { return !w.slicing(); }},
  {"btn_mode_3d2d", down, [](W w, T) { return w.view_mode() == k_view_3d_projections; }},
  {"btn_perspective", down, [](W w, T) { return is_3d(w) && w.perspective(); }},
  {"btn_ortho", down, [](W w, T) { return is_3d(w) && !w.perspective() && !w.oblique(); }},
  {"btn_oblique", down, [](W w, T) { return is_3d(w) && !w.perspective() && w.oblique(); }},
  {"tb_fov", enabled, [](W w, T) { return is_3d(w) && w.perspective(); }},
  {"btn_mode_3d2d_0", down, [](W w, T tag) { return w.view_mode() == k_view_3d_projections && w.options().projection_layout == tag; }},
  {"btn_mode_3d2d_1", down, [](W w, T tag) { return w.view_mode() == k_view_3d_projections && w.options().projection_layout == tag; }},
  {"btn_mode_3d2d_2", down, [](W w, T tag) { return w.view_mode() == k_view_3d_projections && w.options().projection_layout == tag; }},
  {"btn_mode_3d2d_3", down, [](W w, T tag) { return w.view_mode() == k_view_3d_projections && w.options().projection_layout == tag; }},
  {"btn_mode_3d2d_4", down, [](W w, T tag) { return w.view_mode() == k_view_3d_projections && w.options().projection_layout == tag; }},
  {"btn_mode_3d2d_5", down, [](W w, T tag) { return w.view_mode() == k_view_3d_projections && w.options().projection_layout == tag; }},
  {"btn_fly_mode", enabled, [](W w, T) { return fly_possible(w); }},
  {"btn_fly_mode", down, [](W w, T) { return fly_possible(w) && w.view().navigation.fly_mode; }},
  {"btn_max_05", down, [](W w, T tag) { return w.view().navigation.fly_max_step == double(tag); }},
  {"btn_max_10", down, [](W w, T tag) { return w.view().navigation.fly_max_step == double(tag); }},
  {"btn_fix_z", down, [](W w, T) { return w.view().navigation.fly_fix_z; }},
  {"btn_bold_projections", down, [](W w, T) { return w.options().projection_wide_lines; }},
  {"btn_projection_all", down, [](W w, T) { return w.options().projection_all_edges; }},

  // ---- minimap
  {"btn_minimap", enabled, [](W w, T) { return is_3d(w); }},
  {"btn_minimap", down, [](W w, T) { return is_3d(w) && w.minimap().visible; }},
  {"btn_minimap_background", down, [](W w, T) { return w.minimap().background; }},
  {"btn_minimap_show_proxy", down, [](W w, T) { return w.minimap().show_proxy; }},
  {"btn_minimap_show_beam", down, [](W w, T) { return w.minimap().show_beam; }},
  {"btn_minimap_show_curtain_wall", down, [](W w, T) { return w.minimap().show_curtain_wall; }},
  {"btn_minimap_show_plate", down, [](W w, T) { return w.minimap().show_plate; }},
  {"btn_minimap_show_stair", down, [](W w, T) { return w.minimap().show_stair; }},
  {"btn_minimap_small", down, [](W w, T tag) { return w.minimap().size == tag; }},
  {"btn_minimap_medium", down, [](W w, T tag) { return w.minimap().size == tag; }},
  // Any other size is drawn as the large one.
  {"btn_minimap_large", down, [](W w, T) { return w.minimap().size != 300 && w.minimap().size != 400; }},
  {"btn_minimap_bottom_left", down, [](W w, T tag) { return w.minimap().position == tag; }},
  {"btn_minimap_top_left", down, [](W w, T tag) { return w.minimap().position == tag; }},
  {"btn_minimap_top_right", down, [](W w, T tag) { return w.minimap().position == tag; }},
  {"btn_minimap_bottom_right", down, [](W w, T tag) { return w.minimap().position == tag; }},
  {"btn_minimap_zoom_all", down, [](W w, T tag) { return w.minimap().range == tag; }},
  {"btn_minimap_zoom_10", down, [](W w, T tag) { return w.minimap().range == tag; }},
  {"btn_minimap_zoom_20", down, [](W w, T tag) { return w.minimap().range == tag; }},

  // ---- camera directions
  {"btn_view_default", enabled, [](W w, T) { return !w.two_d() && !w.oblique(); }},
  {"btn_turn_left", enabled, [](W w, T) { return !w.two_d(); }},
  {"btn_turn_right", enabled, [](W w, T) { return !w.two_d(); }},
  {"btn_view_default", down, [](W w, T) { return looks_along(w, 0); }},
  {"btn_view_front", down, [](W w, T) { return looks_along(w, 1); }},
  {"btn_view_left", down, [](W w, T) { return looks_along(w, 2); }},
  {"btn_view_top", down, [](W w, T) { return looks_along(w, 3); }},
  {"btn_view_back", down, [](W w, T) { return looks_along(w, 4); }},
  {"btn_view_right", down, [](W w, T) { return looks_along(w, 5); }},

  // ---- display
  {"btn_edges", enabled, [](W w, T) { return edges_possible(w); }},
  {"btn_edges", down, [](W w, T) { return edges_possible(w) && w.settings().edges; }},
  {"btn_active_selection", down, [](W w, T) { return w.settings().active_selection; }},
  {"btn_white", down, [](W w, T tag) { return w.settings().back_color == tag; }},
  {"btn_blue_white", down, [](W w, T tag) { return w.settings().back_color == tag; }},
  {"btn_blue_green", down, [](W w, T tag) { return w.settings().back_color == tag; }},
  {"btn_gray", down, [](W w, T tag) { return w.settings().back_color == tag; }},
  {"btn_black", down, [](W w, T tag) { return w.settings().back_color == tag; }},
  // A detail button's tag is its millimetres.
  {"btn_detail_10", down, [](W w, T tag) { return w.settings().max_detail == tag; }},
  {"btn_detail_100", down, [](W w, T tag) { return w.settings().max_detail == tag; }},
  {"btn_detail_1_m", down, [](W w, T tag) { return w.settings().max_detail == tag; }},
  {"btn_antialiasing", down, [](W w, T) { return w.settings().antialiasing; }},
  {"btn_active_selection", shown, [](W w, T) { return w.active_selection_possible; }},
  {"btn_regen", shown, [](W w, T) { return regenerate(w).visible; }},
  {"btn_regen", enabled, [](W w, T) { return regenerate(w).enabled; }},
  {"btn_light_standard", down, [](W w, T tag) { return w.settings().lighting_type == tag; }},
  {"btn_light_texture", down, [](W w, T tag) { return w.settings().lighting_type == tag; }},
  {"btn_light_none", down, [](W w, T tag) { return w.settings().lighting_type == tag; }},
  {"btn_light_back_faces", down, [](W w, T tag) { return w.settings().lighting_type == tag; }},
  {"btn_move_mode", down, [](W w, T) { return w.view().navigation.move_mode; }},
  {"btn_use_colors", down, [](W w, T) { return w.settings().use_colors; }},
  {"btn_alpha", enabled, [](W w, T) { return !w.slicing(); }},
  {"btn_alpha", down, [](W w, T) { return !w.slicing() && w.options().alpha != 255; }},
  {"btn_alpha_none", down, [](W w, T) { return w.options().alpha == 255; }},
  {"btn_alpha_part", down, [](W w, T) { return w.options().alpha > 0 && w.options().alpha < 255; }},
  {"btn_alpha_full", down, [](W w, T) { return w.options().alpha == 0; }},
  {"btn_alpha_part", enabled, [](W w, T) { return !w.two_d(); }},

  // ---- cutting
  {"btn_cut", enabled, [](W w, T) { return !w.two_d() && w.has_planes(); }},
  {"btn_cut", down, [](W w, T) { return w.cutting_with_planes() && !w.options().slice; }},
  {"btn_slice", enabled, [](W w, T) { return !w.two_d() && w.has_planes(); }},
  {"btn_slice", down, [](W w, T) { return w.cutting_with_planes() && w.options().slice; }},
  {"btn_fill_slice", enabled, [](W w, T) { return w.cutting_with_planes(); }},
  {"btn_fill_slice", ticked, [](W w, T) { return w.settings().fill_slice; }},
  {"btn_add_plane", enabled, [](W w, T) { return !w.two_d() && w.options().can_add_plane(); }},
  {"btn_add_plane", down, [](W w, T) { return IM::is_cut(w.mode()); }},
  {"btn_cut_x", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_cut_y", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_cut_z", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_cut_plane", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_cut_edge", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_cut_x", enabled, [](W w, T) { return w.options().can_add_plane(); }},
  {"btn_cut_y", enabled, [](W w, T) { return w.options().can_add_plane(); }},
  {"btn_cut_z", enabled, [](W w, T) { return w.options().can_add_plane(); }},
  {"btn_cut_plane", enabled, [](W w, T) { return w.options().can_add_plane(); }},
  {"btn_cut_edge", enabled, [](W w, T) { return w.options().can_add_plane(); }},
  {"btn_clear_cuts", enabled, [](W w, T) { return w.has_planes(); }},
  {"cmb_cut", enabled, [](W w, T) { return w.cutting_with_planes(); }},
  {"btn_remove_cut", enabled, [](W w, T) { return w.cutting_with_planes(); }},
  {"btn_move_cut", enabled, [](W w, T) { return w.cutting_with_planes(); }},
  {"btn_flip_cut", enabled, [](W w, T) { return w.cutting_with_planes(); }},
  {"btn_cut_delta_1cm", down, [](W w, T tag) { return w.cut_step == tag; }},
  {"btn_cut_delta_10cm", down, [](W w, T tag) { return w.cut_step == tag; }},
  {"btn_cut_delta_1m", down, [](W w, T tag) { return w.cut_step == tag; }},

  // ---- measuring modes: a mode button's tag is its mode
  {"btn_volume", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_weight", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_counting", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_coordinates", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_point", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_edge", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_largest_edge", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_centroid", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_distance", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_surface", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_curved", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_same_normal", down, [](W w, T tag) { return w.mode() == tag; }},
  {"btn_surface_total", down, [](W w, T tag) { return w.mode() == tag; }},
  // The family's split buttons show the family's mode, whichever member their face shows.
  {"btn_area", down, [](W w, T) { return is_area_mode(w.mode()); }},
  {"btn_length", down, [](W w, T) { return is_length_mode(w.mode()); }},
  {"bar_offset", shown, [](W w, T) { return offset_mode(w.result_mode()); }},
  {"bar_center", shown, [](W w, T) { return coordinates(w); }},
  {"bar_value", shown, [](W w, T) { return !coordinates(w); }},
  {"btn_round", shown, [](W w, T) { return w.result_mode() != IM::measure_count; }},
  // The unit system and the precision in the offset bar belong to the coordinates.
  {"btn_unit_system", placed, [](W w, T) { return coordinates(w); }},
  {"btn_round", placed, [](W w, T) { return coordinates(w); }},
  // The coordinates take one point at a time: the button, disabled, still shows the flag.
  {"btn_multiple_measure", enabled, [](W w, T) { return !coordinates(w) && allows_multiple(w.result_mode()); }},
  {"btn_multiple_measure", down, [](W w, T) { return (coordinates(w) || allows_multiple(w.result_mode())) && w.view().interaction.result_multiple; }},
  {"btn_unit_kg", down, [](W w, T) { return w.settings().unit_kg; }},
  {"btn_unit_t", down, [](W w, T) { return !w.settings().unit_kg; }},
  {"btn_unit_t_", down, [](W w, T) { return !w.settings().unit_kg; }},
  // A counting unit's tag is its unit.
  {"btn_unit_szt", down, [](W w, T tag) { return w.settings().counting_unit_type == tag; }},
  {"btn_unit_kpl", down, [](W w, T tag) { return w.settings().counting_unit_type == tag; }},
  {"btn_unit_zest", down, [](W w, T tag) { return w.settings().counting_unit_type == tag; }},
  {"btn_user_unit", down, [](W w, T tag) { return w.settings().counting_unit_type == tag; }},
  {"btn_metric_system", down, [](W w, T) { return w.settings().inter_unit == UTIN_SI; }},
  {"btn_imperial_units", down, [](W w, T) { return w.settings().inter_unit == UTIN_UK; }},
  {"btn_us_customary_units", down, [](W w, T) { return w.settings().inter_unit == UTIN_US; }},
  {"btn_move", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_move_x", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_move_y", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_move_z", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_filtr", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_auto_move", enabled, [](W w, T) { return w.has_model() && auto_move_mode(w.result_mode()); }},
  {"btn_select_opaque", ticked, [](W w, T) { return w.options().opaque_only_picking; }},
  {"btn_hide_after_measure", ticked, [](W w, T) { return w.settings().hide_after_measure; }},
  {"btn_cancel_measure", enabled, [](W w, T) { return IM::is_measure(w.mode()); }},

  // ---- objects, selection and side panel
  {"btn_show_all", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_reset", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_rest_show", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_rest_hide", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_keep", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_rest_alpha", enabled, [](W w, T) { return w.has_model() && !w.slicing(); }},
  {"btn_keep", down, [](W w, T) { return w.settings().keep_unselected_display; }},
  // A rest button's tag is its display.
  {"btn_rest_show", down, [](W w, T tag) { return int(w.rest_display) == tag; }},
  {"btn_rest_alpha", down, [](W w, T tag) { return int(w.rest_display) == tag; }},
  {"btn_rest_hide", down, [](W w, T tag) { return int(w.rest_display) == tag; }},
  // A material's button (its tag the material) is down while the weight is of it.
  {"btn_stal", down, [](W w, T tag) { return weighs_with(w, tag); }},
  {"btn_beton", down, [](W w, T tag) { return weighs_with(w, tag); }},
  {"btn_zelbet", down, [](W w, T tag) { return weighs_with(w, tag); }},
  {"btn_aluminium", down, [](W w, T tag) { return weighs_with(w, tag); }},
  {"sep_merge_storey", shown, [](W w, T) { return several_files(w); }},
  {"btn_merge_storey_id", shown, [](W w, T) { return several_files(w); }},
  {"btn_merge_storey_elevation", shown, [](W w, T) { return several_files(w); }},
  {"btn_merge_storey_name", shown, [](W w, T) { return several_files(w); }},
  {"btn_structure", down, [](W w, T) { return tree(w) == CTT_STRUCTURE || tree(w) == CTT_STOREY; }},
  {"btn_types", down, [](W w, T) { return tree(w) == CTT_TYPES; }},
  {"btn_layers", down, [](W w, T) { return tree(w) == CTT_LAYERS; }},
  {"btn_groups", down, [](W w, T) { return tree(w) >= CTT_GROUPS && tree(w) <= CTT_OTHER; }},
  {"btn_all_groups", down, [](W w, T) { return tree(w) == CTT_GROUPS; }},
  {"btn_systems", down, [](W w, T) { return tree(w) == CTT_SYSTEMS; }},
  {"btn_zones", down, [](W w, T) { return tree(w) == CTT_ZONES; }},
  {"btn_other_groups", down, [](W w, T) { return tree(w) == CTT_OTHER; }},
  {"btn_merge_storey_id", down, [](W w, T) { return merge_mode(w) == 0; }},
  {"btn_merge_storey_elevation", down, [](W w, T) { return merge_mode(w) == 1; }},
  {"btn_merge_storey_name", down, [](W w, T) { return merge_mode(w) == 2; }},
  {"btn_center_view", ticked, [](W w, T) { return w.settings().center_view; }},
  {"btn_undock_window", enabled, [](W w, T) { return has_tree(w); }},
  {"btn_undock_window", ticked, [](W w, T) { return has_tree(w) && w.settings().undock_window; }},
  {"btn_undock", down, [](W w, T) { return w.settings().undock_window; }},
  {"btn_show_prop", enabled, [](W w, T) { return has_tree(w); }},
  {"btn_show_prop", ticked, [](W w, T) { return has_tree(w) && w.settings().show_prop; }},
  {"btn_only_active", down, [](W w, T) { return w.settings().show_only_active; }},
  {"btn_only_active2", ticked, [](W w, T) { return w.settings().show_only_active; }},
  {"btn_expand_storey", shown, [](W w, T) { return tree(w) == CTT_STRUCTURE; }},
  {"btn_selected_color", ticked, [](W w, T) { return w.options().selection_colour; }},
  {"tb_storey_x", enabled, [](W w, T) { return w.has_model(); }},
  {"tb_storey_y", enabled, [](W w, T) { return w.has_model(); }},
  {"tb_storey_z", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_storey_reset", enabled, [](W w, T) { return w.storey_spread != std::array<int32_t, 3>{}; }},

  // ---- revisions, files and project
  {"btn_show_unchanged", enabled, [](W w, T) { return w.has_revisions(); }},
  {"btn_show_layer", enabled, [](W w, T) { return w.has_revisions(); }},
  {"btn_show_deleted", enabled, [](W w, T) { return w.has_revisions(); }},
  {"btn_show_added", enabled, [](W w, T) { return w.has_revisions(); }},
  {"btn_show_changed_old", enabled, [](W w, T) { return w.has_revisions(); }},
  {"btn_show_changed_new", enabled, [](W w, T) { return w.has_revisions(); }},
  {"btn_show_property", enabled, [](W w, T) { return w.has_revisions(); }},
  // A change kind's button lights while its kind is shown.
  {"btn_show_unchanged", lit, [](W w, T) { return (w.change_kinds & 1) != 0; }},
  {"btn_show_deleted", lit, [](W w, T) { return (w.change_kinds & 2) != 0; }},
  {"btn_show_added", lit, [](W w, T) { return (w.change_kinds & 4) != 0; }},
  {"btn_show_changed_old", lit, [](W w, T) { return (w.change_kinds & 8) != 0; }},
  {"btn_show_changed_new", lit, [](W w, T) { return (w.change_kinds & 16) != 0; }},
  {"btn_show_layer", lit, [](W w, T) { return (w.change_kinds & (32 | 64)) != 0; }},
  {"btn_show_property", lit, [](W w, T) { return (w.change_kinds & (128 | 256)) != 0; }},
  {"btn_show_last_revision", enabled, [](W w, T) { return w.has_revisions(); }},
  {"btn_show_only_changed", enabled, [](W w, T) { return w.has_revisions(); }},
  {"btn_show_last_revision", ticked, [](W w, T) { return shows(w, SHOW_LAST_REVISION); }},
  {"btn_show_only_changed", ticked, [](W w, T) { return shows(w, SHOW_ONLY_CHANGED); }},
  {"btn_open_revision", enabled, [](W w, T) { return w.can_open_revision(); }},
  {"btn_revision_list", shown, [](W, T) { return false; }},
  {"btn_revision_list", enabled, [](W w, T) { return w.can_open_revision(); }},
  {"btn_add_ifc", shown, [](W, T) { return true; }},
  {"btn_add_ifc", enabled, [](W w, T) { return w.can_add_files(); }},
  {"btn_file_list", shown, [](W, T) { return true; }},
  {"btn_file_list", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_save_qpf", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_save_as_qpf", enabled, [](W w, T) { return w.has_model(); }},
  {"btn_repeat", down, [](W w, T) { return w.schedule_repeat; }},

  // ---- the window's look: a scheme button's tag is its scheme
  {"btn_classic_blue", down, [](W w, T tag) { return int(w.settings().skin) == tag; }},
  {"btn_modern_white", down, [](W w, T tag) { return int(w.settings().skin) == tag; }},
  {"btn_graphite", down, [](W w, T tag) { return int(w.settings().skin) == tag; }},
  {"btn_touch_mode", down, [](W w, T) { return w.settings().touch_mode; }},
  {"bar_wprowadz_zmiany", shown, [](W, T) { return true; }},
  {"btn_update_menu", shown, [](W w, T) { return w.update_available; }},
  {"btn_stay_on_top", shown, [](W, T) { return false; }},
  {"btn_stay_on_top", down, [](W w, T) { return w.settings().window_stay_on_top; }},
  {"tab_schedule", shown, [](W, T) { return false; }},
  // The schedule's day bar shows while the view draws the schedule's colours.
  {"tb_schedule", shown, [](W w, T) { return w.options().schedule_colours; }},
};
// The controls that follow the selection alone: the window applies these at every pick.
constexpr Ribbon_Rule selection_rules[] = {
  {"btn_show_selected", enabled, [](W w, T) { return w.selected() > 0; }},
  {"btn_hide_selected", enabled, [](W w, T) { return w.selected() > 0; }},
  {"btn_select_group", enabled, [](W w, T) { return w.selected() > 0; }},
  {"btn_selected_alpha", enabled, [](W w, T) { return w.selected() > 0; }},
  {"btn_goto", enabled, [](W w, T) { return w.selected() > 0; }},
  {"btn_compare", enabled, [](W w, T) { return w.selected() > 0 && w.has_revisions(); }},
};
// The controls that follow the measurements alone: the window applies these at every result.
constexpr Ribbon_Rule measurement_rules[] = {
  {"btn_undo_measure", enabled, [](W w, T) { return w.measured(); }},
  {"btn_clear_measure", enabled, [](W w, T) { return w.measured(); }},
  // A centre is taken from a point measured.
  {"btn_set_coordinate_center", enabled, [](W w, T) { return !coordinates(w) || !w.view().measurements.segments.empty(); }},
};

// What is no yes or no. Applied before the rules above: a face brings its item's down state,
// which the split button's own rule then sets.
constexpr Ribbon_Value_Rule value_rules[] = {
  // The family's split buttons take the face of the member last measured with.
  {"btn_area", face, [](W w, T) { return as_number(is_area_mode(w.result_mode()) ? int(w.result_mode()) : -1); }},
  {"btn_length", face, [](W w, T) { return as_number(is_length_mode(w.result_mode()) ? int(w.result_mode()) : -1); }},
  // Several files drop down how their storeys merge.
  // While the rest's display is kept, the chosen one stays pressed; otherwise the buttons act once.
  {"btn_rest_show", style, [](W w, T) { return rest_style(w); }},
  {"btn_rest_alpha", style, [](W w, T) { return rest_style(w); }},
  {"btn_rest_hide", style, [](W w, T) { return rest_style(w); }},
  {"btn_structure", style, [](W w, T) { return as_number(int(several_files(w) ? Button_Style::checked_drop_down : Button_Style::checked)); }},
  {"tb_fov", value, [](W w, T) { return as_number(commands::perspective_fov(w.settings())); }},
  {"cmb_cut", items, [](W w, T) { return plane_list(w); }},
  {"btn_move_mode", image, [](W w, T) { return as_number(w.view().navigation.move_mode ? 72 : 71); }},
  {"btn_move_cut", caption, [](W w, T) { return as_text(text_of(cut_step_key(w.cut_step))); }},
  {"bar_offset", caption, [](W w, T) { return as_text(text_of(is_area_mode(w.result_mode()) ? "bar_offset_area" : coordinates(w) ? "btn_coordinates" : "bar_offset_length")); }},
  {"btn_unit_system", caption, [](W w, T) { return as_text(u"[" + InteractionMode::result_unit(w.result_mode()) + u"]"); }},
  {"btn_unit_kg", caption, [](W w, T) { return as_text(with_unit(w.settings().inter_unit == UTIN_SI ? "weight_in_kg" : "weight_in_lb", UQ_MASS)); }},
  {"btn_unit_t", caption, [](W, T) { return as_text(with_unit("weight_in_t", UQ_MASS_TONNES)); }},
  {"btn_weight", caption, [](W w, T) { return as_text(text_of(w.weight_caption_key ? w.weight_caption_key : "btn_weight")); }},
  {"edit_user_unit", text, [](W w, T) { return as_text(w.settings().counting_user_unit); }},
  {"edit_offset_x", caption, [](W w, T) { return as_text(by_mode(w, u" XY ", u" X ", text_of("axis_X"))); }},
  {"edit_offset_y", caption, [](W w, T) { return as_text(by_mode(w, u" YZ ", u" Y ", text_of("axis_Y"))); }},
  {"edit_offset_z", caption, [](W w, T) { return as_text(by_mode(w, u" XZ ", u" Z ", text_of("axis_Z"))); }},
  // A point moves along no axis: its buttons' tips say nothing more than their captions.
  {"btn_move_x", tip, [](W w, T) { return as_text(by_mode(w, text_of("plain_XY_hint"), u"", text_of("btn_move_x_hint"))); }},
  {"btn_move_y", tip, [](W w, T) { return as_text(by_mode(w, text_of("plain_YZ_hint"), u"", text_of("btn_move_y_hint"))); }},
  {"btn_move_z", tip, [](W w, T) { return as_text(by_mode(w, text_of("plain_XZ_hint"), u"", text_of("btn_move_z_hint"))); }},
};
// The controls that follow the selection alone.
constexpr Ribbon_Value_Rule selection_value_rules[] = {
  {"bar_selected", caption, [](W w, T) {
     // Read once, so the test and the number shown come from the same count.
     const size_t n = w.selected();
     // Three selected objects add " (3)" to the caption, and none adds nothing, rather than a
     // "(0)". The empty string is spelled out as a std::u16string because both branches of the
     // choice need a common type.
     return as_text(text_of("bar_selected") + (n > 0 ? u" (" + utf8_to_utf16(std::to_string(n)) + u")" : std::u16string()));
   }},
};
// The last result's texts. A list of its own, which the window applies with the texts at each
// result, rather than an aspect applied with every refresh of the ribbon: an edit keeps the
// result it was given until the next one (while no measuring mode is on, the last one stays).
constexpr Ribbon_Value_Rule measurement_value_rules[] = {
  {"edit_measure", text, [](W w, T) { return as_text(result_value(w)); }},
  {"edit_offset_x", text, [](W w, T) { return as_text(result_axis(w, w.measurement.axes.x)); }},
  {"edit_offset_y", text, [](W w, T) { return as_text(result_axis(w, w.measurement.axes.y)); }},
  {"edit_offset_z", text, [](W w, T) { return as_text(result_axis(w, w.measurement.axes.z)); }},
};
// clang-format on

}  // namespace
}  // namespace ribbon_rule

// The spans of this and the next five functions point into constant tables that live as long as
// the program, so the window may keep them. Their length is taken from the table, so a new row
// needs no count changed. These rules go after ribbon_value_rules(), whose faces bring a down
// state that btn_area and btn_length correct here.
std::span<const Ribbon_Rule> ribbon_rules() {
  return {std::begin(ribbon_rule::rules), std::end(ribbon_rule::rules)};
}

// Kept short because they run at every pick. A control placed here must depend on nothing but the
// selection; btn_compare also asks for revisions, so it is brought up to date only when this list
// is applied.
std::span<const Ribbon_Rule> ribbon_selection_rules() {
  return {std::begin(ribbon_rule::selection_rules), std::end(ribbon_rule::selection_rules)};
}

// To be applied whenever the stored measurements change, also when the last one is undone or
// cleared, as measured() may then turn false. The rule for the coordinate centre depends on the
// result's mode too: it is enabled in every other mode, and for coordinates once a segment is
// held.
std::span<const Ribbon_Rule> ribbon_measurement_rules() {
  return {std::begin(ribbon_rule::measurement_rules), std::end(ribbon_rule::measurement_rules)};
}

// Goes before ribbon_rules(). Most of these rows follow the settings and the result's mode, not
// the figures, so the captions and tips of the offset boxes change with the mode while their texts
// wait for the next result.
std::span<const Ribbon_Value_Rule> ribbon_value_rules() {
  return {std::begin(ribbon_rule::value_rules), std::end(ribbon_rule::value_rules)};
}

// Holds the caption of bar_selected alone, and belongs with ribbon_selection_rules(): applying one
// without the other would leave the number shown and the enabled buttons telling of different
// selections.
std::span<const Ribbon_Value_Rule> ribbon_selection_value_rules() {
  return {std::begin(ribbon_rule::selection_value_rules), std::end(ribbon_rule::selection_value_rules)};
}

// Applied at a new result and not with an ordinary refresh, since each row writes the text of an
// edit box and would overwrite what stands there. The four rows read one measurement, so they have
// to be applied together for the main value and its axes to agree.
std::span<const Ribbon_Value_Rule> ribbon_measurement_value_rules() {
  return {std::begin(ribbon_rule::measurement_value_rules), std::end(ribbon_rule::measurement_value_rules)};
}
