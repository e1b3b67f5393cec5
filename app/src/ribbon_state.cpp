// The ribbon's state, recomputed from the settings, the 3D view and the open model: the ribbon
// keeps no state of its own.
#include <QComboBox>
#include <QCursor>
#include <QSignalBlocker>
#include <QSlider>
#include <QString>

#include <cmath>

#include "command_support.h"
#include "foundation/gui/qt_text.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "ifc/ifc_tree.h"
#include "main_window.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"

namespace {

bool is_length_mode(int mode) { return mode >= 8 && mode <= 12; }

}  // namespace

bool view_angle_is(double angle, int degrees) {
  const auto whole = [](double value) {
    long long truncated = static_cast<long long>(std::trunc(value)) % 360;
    return truncated < 0 ? truncated + 360 : truncated;
  };
  return whole(angle) == whole(degrees);
}

void Tfrm_ifc_view::set_button_checked(int id, bool checked) {
  const int image = ribbon->small_image(id);
  if (image == 0 || image == 1)
    ribbon->set_images(id, checked ? 1 : 0, ribbon->large_image(id));
  else
    ribbon->set_down(id, checked);
}

bool Tfrm_ifc_view::is_button_checked(int id) const {
  const int image = ribbon->small_image(id);
  if (image == 1) return true;
  if (image == 0) return false;
  return ribbon->down(id);
}

void Tfrm_ifc_view::toggle_button(int id) { set_button_checked(id, !is_button_checked(id)); }

void Tfrm_ifc_view::set_split_button_face(int split, int variant) {
  ribbon->set_images(split, ribbon->small_image(variant), ribbon->large_image(variant));
  ribbon->set_caption(split, ribbon->caption(variant));
  ribbon->set_down(split, ribbon->down(variant));
  ribbon->set_tip(split, ribbon->tip_of(variant));
  ribbon->set_user_data(split, variant);
}

void Tfrm_ifc_view::update_ribbon() {
  if (!renderer) return;
  static Ifc_Config defaults{std::u16string()};
  const Ifc_Config& config = program_config() ? *program_config() : defaults;
  IfcRenderer& view = *renderer;
  const ViewOptions& options = view.view_options;
  const CentralCam& camera = view.camera;
  const int mode = view.interaction.mode;
  const int result = view.interaction.result_mode;
  const int view_mode = config.view_mode;
  const bool has_model = model_tree != nullptr;
  const bool has_planes = !options.planes.empty();
  const bool cutting = options.cutting_enabled;
  const bool cutting_in_effect = options.slice_mode();
  const bool can_add_plane = options.can_add_plane();
  const bool cut_mode = InteractionMode::is_cut(view.interaction.mode);
  const bool measured = view.measurements.volume_selection.count() != 0 ||
                        !view.measurements.segments.empty() || !view.measurements.areas.empty();
  const bool allow_multiple = result != InteractionMode::measure_centroid &&
                              result != InteractionMode::measure_plane_distance;
  const bool has_revisions = has_model && model_tree->revision_files().count() > 1;
  const bool perspective = camera.field_of_view != 0;

  auto id = [this](const char* name) { return control(name); };
  auto down = [&](const char* name, bool value) { ribbon->set_down(id(name), value); };
  auto enable = [&](const char* name, bool value) { ribbon->set_enabled(id(name), value); };
  auto show = [&](const char* name, bool value) { ribbon->set_visible(id(name), value); };
  auto on = [&](const char* name, bool value) { set_button_checked(id(name), value); };

  ribbon->begin_update();
  // ---- view mode and projection
  down("btn_mode_3d", view_mode == 0);
  down("btn_mode_2d", view_mode == 1);
  enable("btn_mode_2d", !cutting_in_effect);
  down("btn_mode_3d2d", view_mode == 2);
  down("btn_perspective", view_mode == 0 && perspective);
  down("btn_ortho", view_mode == 0 && !perspective && !camera.oblique);
  down("btn_oblique", view_mode == 0 && !perspective && camera.oblique);
  enable("tb_fov", ribbon->down(id("btn_perspective")));
  if (auto* fov = qobject_cast<QSlider*>(ribbon->widget(id("tb_fov")))) {
    // Setting the value must not run the field-of-view command.
    const QSignalBlocker quiet(fov);
    fov->setValue(commands::perspective_fov());
  }
  const char* layouts[] = {"btn_mode_3d2d_0", "btn_mode_3d2d_1", "btn_mode_3d2d_2",
                           "btn_mode_3d2d_3", "btn_mode_3d2d_4", "btn_mode_3d2d_5"};
  for (int i = 0; i < 6; ++i) down(layouts[i], view_mode == 2 && options.projection_layout == i);
  const bool fly_enabled = view_mode != 1 && perspective;
  enable("btn_fly_mode", fly_enabled);
  down("btn_fly_mode", view.navigation.fly_mode && fly_enabled);
  enable("btn_minimap", view_mode == 0);
  down("btn_minimap", view.minimap.visible && view_mode == 0);
  down("btn_minimap_background", view.minimap.background);
  down("btn_minimap_show_proxy", view.minimap.show_proxy);
  down("btn_minimap_show_beam", view.minimap.show_beam);
  down("btn_minimap_show_curtain_wall", view.minimap.show_curtain_wall);
  down("btn_minimap_show_plate", view.minimap.show_plate);
  down("btn_minimap_show_stair", view.minimap.show_stair);
  down("btn_minimap_small", view.minimap.size == 300);
  down("btn_minimap_medium", view.minimap.size == 400);
  down("btn_minimap_large", view.minimap.size != 300 && view.minimap.size != 400);
  down("btn_minimap_bottom_left", view.minimap.position == 0);
  down("btn_minimap_top_left", view.minimap.position == 1);
  down("btn_minimap_top_right", view.minimap.position == 2);
  down("btn_minimap_bottom_right", view.minimap.position == 3);
  down("btn_minimap_zoom_all", view.minimap.range == 0);
  down("btn_minimap_zoom_10", view.minimap.range == 10);
  down("btn_minimap_zoom_20", view.minimap.range == 20);
  enable("btn_view_default", view_mode != 1 && !camera.oblique);
  enable("btn_turn_left", view_mode != 1);
  enable("btn_turn_right", view_mode != 1);
  const bool fixed_directions = view_mode == 1 || camera.oblique;
  for (const commands::Standard_View& v : commands::k_standard_views)
    down(v.button, fixed_directions && view_angle_is(camera.angle_y, v.y) &&
                     view_angle_is(camera.angle_z, v.z));
  const bool edges_enabled = view_mode != 1 && !cutting_in_effect;
  enable("btn_edges", edges_enabled);
  down("btn_edges", edges_enabled && config.edges);
  down("btn_active_selection", config.active_selection);
  down("btn_use_colors", config.use_colors);
  enable("btn_alpha", !cutting_in_effect);
  down("btn_alpha", !cutting_in_effect && options.alpha != 255);
  down("btn_alpha_none", options.alpha == 255);
  down("btn_alpha_part", options.alpha > 0 && options.alpha < 255);
  down("btn_alpha_full", options.alpha == 0);
  enable("btn_alpha_part", view_mode != 1);

  // ---- cutting
  enable("btn_cut", view_mode != 1 && has_planes);
  down("btn_cut", cutting && has_planes && !options.slice);
  enable("btn_slice", view_mode != 1 && has_planes);
  down("btn_slice", cutting && has_planes && options.slice);
  enable("btn_fill_slice", cutting && has_planes);
  on("btn_fill_slice", config.fill_slice);
  enable("btn_add_plane", view_mode != 1 && can_add_plane);
  down("btn_add_plane", cut_mode);
  const char* cut_modes[] = {"btn_cut_x", "btn_cut_y", "btn_cut_z", "btn_cut_plane", "btn_cut_edge"};
  for (int i = 0; i < 5; ++i) {
    down(cut_modes[i], mode == i + 1);
    enable(cut_modes[i], can_add_plane);
  }
  enable("btn_clear_cuts", has_planes);
  enable("cmb_cut", cutting && has_planes);
  if (auto* planes = qobject_cast<QComboBox*>(ribbon->widget(id("cmb_cut")))) {
    const QSignalBlocker quiet(planes);
    planes->clear();
    for (const CuttingPlane& plane : options.planes) planes->addItem(to_qstring(plane.name));
    const int active = options.active_plane;
    planes->setCurrentIndex(active >= 0 && active < planes->count() ? active : -1);
  }
  for (const char* name : {"btn_remove_cut", "btn_move_cut", "btn_flip_cut"})
    enable(name, cutting && has_planes);
  if (view.control) view.control->setCursor(cut_mode ? Qt::CrossCursor : Qt::ArrowCursor);

  // ---- measuring modes
  down("btn_volume", mode == 6);
  down("btn_weight", mode == 13);
  down("btn_counting", mode == 16);
  down("btn_coordinates", mode == 17);
  down("btn_point", mode == 10);
  down("btn_edge", mode == 8);
  down("btn_largest_edge", mode == 9);
  down("btn_centroid", mode == 11);
  down("btn_distance", mode == 12);
  down("btn_surface", mode == 7);
  down("btn_curved", mode == 14);
  down("btn_same_normal", mode == 15);
  down("btn_surface_total", mode == 18);
  const char* area_face = result == 7    ? "btn_surface"
                          : result == 14 ? "btn_curved"
                          : result == 15 ? "btn_same_normal"
                          : result == 18 ? "btn_surface_total"
                                         : nullptr;
  if (area_face) set_split_button_face(id("btn_area"), id(area_face));
  const char* length_face = result == 10   ? "btn_point"
                            : result == 8  ? "btn_edge"
                            : result == 9  ? "btn_largest_edge"
                            : result == 11 ? "btn_centroid"
                            : result == 12 ? "btn_distance"
                                           : nullptr;
  if (length_face) set_split_button_face(id("btn_length"), id(length_face));
  // After the face (which copies the variant's Down): the split buttons show the mode.
  down("btn_area", Tfrm_ifc_view::is_area_mode(mode));
  down("btn_length", is_length_mode(mode));
  show("bar_offset", result != 6 && result != 12 && result != 13 && result != 16);
  show("bar_center", result == 17);
  show("btn_round", result != 16);
  const std::vector<int> offset_links = ribbon->links(id("bar_offset"));
  if (offset_links.size() >= 2) {
    for (size_t i = offset_links.size() - 2; i < offset_links.size(); ++i)
      ribbon->set_visible(offset_links[i], result == 17);
  }
  const int multiple = id("btn_multiple_measure");
  if (result == 17) {
    ribbon->set_enabled(multiple, false);
  } else {
    ribbon->set_enabled(multiple, allow_multiple);
    ribbon->set_down(multiple, allow_multiple && view.interaction.result_multiple);
  }
  down("btn_unit_kg", config.unit_kg);
  down("btn_unit_t", !config.unit_kg);
  down("btn_metric_system", config.inter_unit == UTIN_SI);
  down("btn_imperial_units", config.inter_unit == UTIN_UK);
  down("btn_us_customary_units", config.inter_unit == UTIN_US);
  for (const char* name : {"btn_move", "btn_move_x", "btn_move_y", "btn_move_z", "btn_filtr"})
    enable(name, has_model);
  enable("btn_auto_move", has_model && (result == 6 || result == 7 || result == 8 ||
                                        result == 9 || result == 13 || result == 15 ||
                                        result == 16 || result == 18));
  on("btn_select_opaque", options.opaque_only_picking);
  enable("btn_undo_measure", measured);
  enable("btn_clear_measure", measured);
  enable("btn_cancel_measure", InteractionMode::is_measure(view.interaction.mode));
  update_axis_captions(result);
  update_unit_captions();

  // ---- objects, selection and side panel
  enable("btn_show_all", has_model);
  enable("btn_reset", has_model);
  update_selection_buttons();
  enable("btn_rest_show", has_model);
  enable("btn_rest_hide", has_model);
  enable("btn_keep", has_model);
  enable("btn_rest_alpha", has_model && !cutting_in_effect);
  down("btn_keep", config.keep_unselected_display);
  const bool several_files = has_model && model_tree->opened_files().count() > 1;
  for (const char* name : {"sep_merge_storey", "btn_merge_storey_id", "btn_merge_storey_elevation",
                           "btn_merge_storey_name"})
    show(name, several_files);
  ribbon->set_button_style(id("btn_structure"),
                           several_files ? Button_Style::checked_drop_down : Button_Style::checked);
  const int tree = config.tree;
  down("btn_structure", tree == 1 || tree == 8);
  down("btn_types", tree == 2);
  down("btn_layers", tree == 7);
  down("btn_groups", tree >= 3 && tree <= 6);
  down("btn_all_groups", tree == 3);
  down("btn_systems", tree == 4);
  down("btn_zones", tree == 5);
  down("btn_other_groups", tree == 6);
  const int merge = tree == 8 && has_model ? model_tree->storey_merge_mode : -1;
  down("btn_merge_storey_id", merge == 0);
  down("btn_merge_storey_elevation", merge == 1);
  down("btn_merge_storey_name", merge == 2);
  on("btn_center_view", config.center_view);
  enable("btn_undock_window", tree != 0);
  on("btn_undock_window", tree != 0 && config.undock_window);
  down("btn_undock", config.undock_window);
  enable("btn_show_prop", tree != 0);
  on("btn_show_prop", tree != 0 && config.show_prop);
  down("btn_only_active", config.show_only_active);
  on("btn_only_active2", config.show_only_active);
  show("btn_expand_storey", tree == 1);
  on("btn_selected_color", options.selection_colour);
  for (const char* name : {"tb_storey_x", "tb_storey_y", "tb_storey_z"}) enable(name, has_model);

  // ---- revisions, files and project
  for (const char* name : {"btn_show_unchanged", "btn_show_layer", "btn_show_deleted",
                           "btn_show_added", "btn_show_changed_old", "btn_show_changed_new",
                           "btn_show_property", "btn_show_last_revision", "btn_show_only_changed"})
    enable(name, has_revisions);
  on("btn_show_last_revision", (config.show & show_bit(SHOW_LAST_REVISION)) != 0);
  on("btn_show_only_changed", (config.show & show_bit(SHOW_ONLY_CHANGED)) != 0);
  const bool can_open_revision = has_model && model_tree->revision_files().count() <= 1 &&
                                 model_tree->opened_files().count() <= 1;
  enable("btn_open_revision", can_open_revision);
  show("btn_revision_list", false);
  enable("btn_revision_list", can_open_revision);
  show("btn_add_ifc", true);
  enable("btn_add_ifc", has_model && model_tree->revision_files().count() <= 1);
  show("btn_file_list", true);
  enable("btn_file_list", has_model);
  enable("btn_save_qpf", has_model);
  enable("btn_save_as_qpf", has_model);
  down("btn_repeat", schedule_repeat);
  show("bar_wprowadz_zmiany", true);
  show("tab_schedule", false);
  ribbon->end_update();
}

void Tfrm_ifc_view::update_axis_captions(int result) {
  const bool area = Tfrm_ifc_view::is_area_mode(result);
  const bool coordinates = result == 17;
  Strings& texts = global_strings();
  show_bar_value(!coordinates);
  ribbon->set_caption(control("bar_offset"),
                      texts.get(area ? "bar_offset_area" : coordinates ? "btn_coordinates"
                                                                        : "bar_offset_length"));
  const char* edits[] = {"edit_offset_x", "edit_offset_y", "edit_offset_z"};
  const char16_t* area_captions[] = {u" XY ", u" YZ ", u" XZ "};
  const char16_t* axis_literals[] = {u" X ", u" Y ", u" Z "};
  const char* axis_keys[] = {"axis_X", "axis_Y", "axis_Z"};
  const char* moves[] = {"btn_move_x", "btn_move_y", "btn_move_z"};
  const char* area_tips[] = {"plain_XY_hint", "plain_YZ_hint", "plain_XZ_hint"};
  const char* move_tips[] = {"btn_move_x_hint", "btn_move_y_hint", "btn_move_z_hint"};
  for (int i = 0; i < 3; ++i) {
    const int edit = control(edits[i]);
    if (area) ribbon->set_caption(edit, area_captions[i]);
    else if (coordinates) ribbon->set_caption(edit, axis_literals[i]);
    else ribbon->set_caption(edit, texts.get(axis_keys[i]));
    const int move = control(moves[i]);
    int tip = ribbon->tip_of(move);
    if (!tip) {
      tip = ribbon->add_tip();
      ribbon->set_tip(move, tip);
    }
    ribbon->set_tip_title(tip, ribbon->caption(move));
    ribbon->set_tip_description(tip, coordinates ? std::u16string()
                                                 : texts.get(area ? area_tips[i] : move_tips[i]));
  }
}

void Tfrm_ifc_view::show_bar_value(bool shown) { ribbon->set_visible(control("bar_value"), shown); }

void Tfrm_ifc_view::update_selection_buttons() {
  const int selected = renderer ? int(renderer->selecting.selection.count()) : 0;
  for (const char* name :
       {"btn_show_selected", "btn_hide_selected", "btn_select_group", "btn_selected_alpha", "btn_goto"})
    ribbon->set_enabled(control(name), selected > 0);
  const bool has_revisions = model_tree && model_tree->revision_files().count() > 1;
  ribbon->set_enabled(control("btn_compare"), selected > 0 && has_revisions);
  std::u16string caption = selection_bar_caption;
  if (selected > 0) caption += u" (" + QString::number(selected).toStdU16String() + u")";
  ribbon->set_caption(control("bar_selected"), caption);
}
