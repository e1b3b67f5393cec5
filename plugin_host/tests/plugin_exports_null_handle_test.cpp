// generated from plugin_host/gen/plugin_exports.tsv by gen_plugin_exports.py; do not edit
// Every export with a handle that names no live plug-in answers its zero and writes nothing.
#include <cstring>

#include "exports/plugin_api.h"
#include "null_handle_fixture.h"

namespace plugin::null_handle_test {

using namespace plugin::api;

// Calls every export with `plugin`; each non-zero answer is added to `failures`.
void call_every_export(PluginHandle plugin, unsigned char* scratch, std::vector<std::string>& failures) {
  const ObjectId forged_id = 0x0123456789ABCDEFull;
  if (get_selected_id(plugin) != 0) failures.push_back("get_selected_id");
  if (get_all_objects_id(plugin) != 0) failures.push_back("get_all_objects_id");
  set_color(plugin, forged_id, 1, true);
  set_color_object(plugin, forged_id, 1, true);
  set_default_color(plugin, forged_id);
  use_selection_color(plugin, true);
  set_visible(plugin, forged_id, 1);
  set_visible_object(plugin, forged_id, 1);
  set_visible_many(plugin, reinterpret_cast<const ObjectId*>(scratch), 1, 1);
  set_visible_many_objects(plugin, reinterpret_cast<const ObjectId*>(scratch), 1, 1);
  set_object_color(plugin, forged_id, 1, true);
  set_object_color_rgb(plugin, forged_id, 1, true);
  set_object_default_color(plugin, forged_id, true);
  if (get_object_color(plugin, forged_id, reinterpret_cast<uint8_t*>(scratch)) != 0) failures.push_back("get_object_color");
  set_object_visible(plugin, forged_id, 1, true);
  set_object_active(plugin, forged_id, true, true);
  select(plugin, forged_id, true);
  unselect_openings(plugin, forged_id);
  select_many(plugin, reinterpret_cast<const ObjectId*>(scratch), 1, 1);
  apply_select_rules(plugin);
  zoom_to(plugin, forged_id);
  zoom_to_box(plugin, reinterpret_cast<const ObjectPos*>(scratch), reinterpret_cast<const ObjectPos*>(scratch));
  get_camera_pos(plugin, reinterpret_cast<CameraPos*>(scratch));
  set_camera_pos(plugin, reinterpret_cast<const CameraPos*>(scratch));
  get_direction_camera(plugin, reinterpret_cast<CameraDirection*>(scratch));
  set_direction_camera(plugin, reinterpret_cast<const CameraDirection*>(scratch));
  invalidate(plugin);
  if (get_draw_time(plugin) != 0.0) failures.push_back("get_draw_time");
  if (get_all_objects(plugin, reinterpret_cast<ObjectId*>(scratch), 1) != 0) failures.push_back("get_all_objects");
  if (get_selected(plugin, reinterpret_cast<ObjectId*>(scratch), 1) != 0) failures.push_back("get_selected");
  if (get_visible(plugin, reinterpret_cast<ObjectId*>(scratch), 1) != 0) failures.push_back("get_visible");
  if (get_active(plugin, reinterpret_cast<ObjectId*>(scratch), 1) != 0) failures.push_back("get_active");
  get_object_state(plugin, reinterpret_cast<const ObjectId*>(scratch), reinterpret_cast<ObjectState*>(scratch), 1);
  if (is_visible(plugin, forged_id) != 0) failures.push_back("is_visible");
  if (is_transparent(plugin, forged_id) != 0) failures.push_back("is_transparent");
  if (is_selected(plugin, forged_id) != 0) failures.push_back("is_selected");
  if (is_active(plugin, forged_id) != 0) failures.push_back("is_active");
  if (has_representation(plugin, forged_id) != 0) failures.push_back("has_representation");
  if (get_bounds(plugin, forged_id, reinterpret_cast<double*>(scratch)) != false) failures.push_back("get_bounds");
  if (get_childs(plugin, forged_id, reinterpret_cast<ObjectId*>(scratch), 1) != 0) failures.push_back("get_childs");
  get_object_info(plugin, reinterpret_cast<const ObjectId*>(scratch), reinterpret_cast<ObjectInfo*>(scratch), 1);
  set_user_data(plugin, forged_id, u"x", true);
  if (get_user_data(plugin, forged_id) != nullptr) failures.push_back("get_user_data");
  if (get_project(plugin, forged_id) != 0) failures.push_back("get_project");
  if (get_building(plugin, forged_id) != 0) failures.push_back("get_building");
  if (get_storey(plugin, forged_id) != 0) failures.push_back("get_storey");
  if (get_parent(plugin, forged_id) != 0) failures.push_back("get_parent");
  get_object_info2(plugin, reinterpret_cast<const ObjectId*>(scratch), reinterpret_cast<ObjectInfo2*>(scratch), 1);
  if (get_object_materials(plugin, forged_id, reinterpret_cast<ObjectRef*>(scratch), 1) != 0) failures.push_back("get_object_materials");
  if (get_layers(plugin, reinterpret_cast<ObjectRef*>(scratch), 1) != 0) failures.push_back("get_layers");
  if (get_layer_objects(plugin, forged_id, reinterpret_cast<ObjectId*>(scratch), 1) != 0) failures.push_back("get_layer_objects");
  if (get_zones(plugin, reinterpret_cast<ObjectRef*>(scratch), 1) != 0) failures.push_back("get_zones");
  if (get_zone_objects(plugin, forged_id, reinterpret_cast<ObjectId*>(scratch), 1) != 0) failures.push_back("get_zone_objects");
  if (get_property_sets(plugin, forged_id, reinterpret_cast<PropertySetInfo*>(scratch), 1) != 0) failures.push_back("get_property_sets");
  if (get_properties(plugin, reinterpret_cast<const PropertyQuery*>(scratch), reinterpret_cast<PropertyInfo*>(scratch), 1) != 0) failures.push_back("get_properties");
  if (get_properties2(plugin, reinterpret_cast<const PropertyQuery*>(scratch), reinterpret_cast<PropertyInfo2*>(scratch), 1) != 0) failures.push_back("get_properties2");
  if (filter_properties(plugin, reinterpret_cast<const PropertyFilter*>(scratch), reinterpret_cast<PropertyInfo*>(scratch), 1) != 0) failures.push_back("filter_properties");
  select_property(plugin, 1, 1, true);
  if (get_unit_factor(plugin) != 0.0) failures.push_back("get_unit_factor");
  if (first_geometry(plugin, forged_id) != 0) failures.push_back("first_geometry");
  if (get_geometry(plugin, reinterpret_cast<GeometryTriangle*>(scratch), 1) != 0) failures.push_back("get_geometry");
  if (next_geometry(plugin) != 0) failures.push_back("next_geometry");
  on_measure_change(plugin, reinterpret_cast<PluginCallback>(&record_call));
  on_tab_sheet_placement(plugin, reinterpret_cast<TabSheetPlacementCallback>(&record_call));
  on_tab_sheet_change(plugin, reinterpret_cast<TabSheetChangeCallback>(&record_call));
  get_measure(plugin, reinterpret_cast<MeasureInfo*>(scratch));
  if (get_measure_objects(plugin, reinterpret_cast<ObjectId*>(scratch), 1) != 0) failures.push_back("get_measure_objects");
  if (get_measure_elements(plugin, reinterpret_cast<double*>(scratch), 1) != 0) failures.push_back("get_measure_elements");
  clear_measure(plugin);
  set_measure_type(plugin, 1, 1);
  if (get_measure_state(plugin, reinterpret_cast<void*>(scratch), 1) != 0) failures.push_back("get_measure_state");
  set_measure_state(plugin, 1, reinterpret_cast<const void*>(scratch), 1);
  if (get_volume(plugin, forged_id) != 0.0) failures.push_back("get_volume");
  if (get_total_area(plugin, forged_id) != 0.0) failures.push_back("get_total_area");
  if (get_loaded_ifc_path(plugin) != nullptr) failures.push_back("get_loaded_ifc_path");
  if (load_ifc(plugin, u"x") != false) failures.push_back("load_ifc");
  if (calculate_object_id(plugin, "x") != 0) failures.push_back("calculate_object_id");
  on_model_load(plugin, reinterpret_cast<PluginCallback>(&record_call));
  if (file_was_added(plugin) != false) failures.push_back("file_was_added");
  if (save_file(plugin) != false) failures.push_back("save_file");
  if (begin_read_qpf(plugin, u"x") != false) failures.push_back("begin_read_qpf");
  if (read_qpf(plugin, reinterpret_cast<void*>(scratch), 1) != 0) failures.push_back("read_qpf");
  if (get_qpf_size(plugin) != 0) failures.push_back("get_qpf_size");
  on_save_qpf(plugin, reinterpret_cast<PluginCallback>(&record_call));
  if (begin_write_qpf(plugin, u"x") != false) failures.push_back("begin_write_qpf");
  if (write_qpf(plugin, reinterpret_cast<const void*>(scratch), 1) != false) failures.push_back("write_qpf");
  need_save_changes(plugin, true);
  need_save_qpf(plugin, true);
  on_selection_change(plugin, reinterpret_cast<PluginCallback>(&record_call));
  if (get_clicked_pos(plugin, reinterpret_cast<PickPos*>(scratch)) != 0) failures.push_back("get_clicked_pos");
  on_hover(plugin, reinterpret_cast<PluginCallback>(&record_call));
  set_hover_objects(plugin, reinterpret_cast<const ObjectId*>(scratch), 1);
  get_hovered_pos(plugin, reinterpret_cast<PickPos*>(scratch));
  on_draw(plugin, reinterpret_cast<PluginCallback>(&record_call));
  set_draw_object_id(plugin, 1);
  on_draw_object_click(plugin, reinterpret_cast<PluginCallback>(&record_call));
  if (get_draw_object_id(plugin) != 0) failures.push_back("get_draw_object_id");
  draw_point(plugin, reinterpret_cast<const DrawPointInfo*>(scratch));
  draw_line(plugin, reinterpret_cast<const DrawLineInfo*>(scratch));
  draw_sphere(plugin, reinterpret_cast<const DrawSphereInfo*>(scratch));
  draw_pyramid(plugin, reinterpret_cast<const DrawPyramidInfo*>(scratch));
  load_icon_image(plugin, u"x");
  draw_icon(plugin, reinterpret_cast<const DrawIconInfo*>(scratch));
  draw_label(plugin, reinterpret_cast<const DrawLabelInfo*>(scratch));
  get_element_pos(plugin, reinterpret_cast<ObjectPos*>(scratch));
  if (get_language(plugin) != nullptr) failures.push_back("get_language");
  if (load_texts(plugin, u"x") != 0) failures.push_back("load_texts");
  if (get_text(plugin, "x") != nullptr) failures.push_back("get_text");
  if (get_entity_type_name(plugin, "x") != nullptr) failures.push_back("get_entity_type_name");
  if (create_tab_sheet(plugin, u"x", true) != 0) failures.push_back("create_tab_sheet");
  activate_tab_sheet(plugin, 1);
  close_tab_sheet(plugin, 1);
  show_tab_sheet(plugin, 1, true);
  if (is_active_tab_sheet(plugin, 1) != false) failures.push_back("is_active_tab_sheet");
  if (create_tab(plugin, u"x") != 0) failures.push_back("create_tab");
  if (create_group(plugin, 1, u"x") != 0) failures.push_back("create_group");
  show_group(plugin, 1, true);
  if (create_button(plugin, 1, reinterpret_cast<PluginCallback>(&record_call)) != 0) failures.push_back("create_button");
  if (create_small_button(plugin, 1, reinterpret_cast<PluginCallback>(&record_call)) != 0) failures.push_back("create_small_button");
  if (create_checkbox(plugin, 1, reinterpret_cast<PluginCallback>(&record_call)) != 0) failures.push_back("create_checkbox");
  if (create_radio_button(plugin, 1, reinterpret_cast<PluginCallback>(&record_call)) != 0) failures.push_back("create_radio_button");
  if (create_dropdown_button(plugin, 1, reinterpret_cast<PluginCallback>(&record_call)) != 0) failures.push_back("create_dropdown_button");
  if (create_sub_button(plugin, 1, true) != 0) failures.push_back("create_sub_button");
  if (create_sub_button2(plugin, 1, true, reinterpret_cast<PluginCallback>(&record_call)) != 0) failures.push_back("create_sub_button2");
  add_button(plugin, 1, 1);
  add_separator(plugin, 1, u"x");
  set_button_text(plugin, 1, u"x", u"x");
  set_button_image(plugin, 1, u"x");
  set_button_small_image(plugin, 1, u"x");
  set_button_state(plugin, 1, true, true);
  set_button_down(plugin, 1, true);
  set_button_guid(plugin, 1, "x");
  enable_button(plugin, 1, true);
  show_button(plugin, 1, true);
  if (clicked_button(plugin) != 0) failures.push_back("clicked_button");
  begin_control_group(plugin);
  on_context_menu(plugin, reinterpret_cast<PluginCallback>(&record_call));
  add_context_button(plugin, 1);
  if (create_gallery_button(plugin, 1, true, reinterpret_cast<PluginCallback>(&record_call)) != 0) failures.push_back("create_gallery_button");
  set_gallery_style(plugin, 1, 1, 1);
  if (create_gallery_category(plugin, 1) != 0) failures.push_back("create_gallery_category");
  set_gallery_category_text(plugin, 1, u"x");
  set_gallery_category_style(plugin, 1, 1, 1);
  delete_gallery_category(plugin, 1);
  if (create_gallery_item(plugin, 1, reinterpret_cast<PluginCallback>(&record_call)) != 0) failures.push_back("create_gallery_item");
  set_gallery_item_text(plugin, 1, u"x", u"x");
  set_gallery_item_image(plugin, 1, u"x");
  delete_gallery_item(plugin, 1);
  clear_gallery(plugin, 1);
  on_gallery_item_context_menu(plugin, reinterpret_cast<PluginCallback>(&record_call));
  if (is_center_view(plugin) != false) failures.push_back("is_center_view");
  if (get_active_tab(plugin) != 0) failures.push_back("get_active_tab");
  on_tab_change(plugin, reinterpret_cast<PluginCallback>(&record_call));
  if (get_gui_color(plugin, 1) != 0) failures.push_back("get_gui_color");
  if (get_gui_theme(plugin) != 0) failures.push_back("get_gui_theme");
  get_view_rect(plugin, reinterpret_cast<ViewRect*>(scratch));
  show_ifc_structure_grid(plugin, true);
  if (is_touch_mode(plugin) != false) failures.push_back("is_touch_mode");
  if (get_view_state(plugin, 1, reinterpret_cast<void*>(scratch), 1) != 0) failures.push_back("get_view_state");
  set_view_state(plugin, 1, reinterpret_cast<const void*>(scratch), 1);
  if (render_screenshot(plugin, 1, 1, reinterpret_cast<uint8_t*>(scratch)) != false) failures.push_back("render_screenshot");
  set_screenshot_style(plugin, 1);
  set_rendering_window(plugin, forged_id);
  rendering_window_set_size(plugin, 1, 1);
  close_application(plugin);
  if (get_cutting_planes(plugin, reinterpret_cast<CuttingPlaneInfo*>(scratch), 1) != 0) failures.push_back("get_cutting_planes");
  set_cutting_planes(plugin, reinterpret_cast<const CuttingPlaneInfo*>(scratch), 1);
}

}  // namespace plugin::null_handle_test

TEST_F(NullHandleTest, EveryExportAnswersZeroForHandlesThatNameNoPlugin) {
  for (plugin::PluginHandle plugin : refused_handles()) {
    run_on_main_and_worker([&](unsigned char* scratch, std::vector<std::string>& failures) {
      plugin::null_handle_test::call_every_export(plugin, scratch, failures);
    });
  }
}
