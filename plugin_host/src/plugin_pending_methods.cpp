// generated from plugin_host/gen/plugin_exports.tsv by gen_plugin_exports.py; do not edit
// Methods whose family is not written yet answer the zero of their result.
#include "plugin_host/plugin.h"

namespace plugin {

int32_t Plugin::get_all_objects(ObjectId*, uint32_t) { return 0; }
int32_t Plugin::get_selected(ObjectId*, uint32_t) { return 0; }
int32_t Plugin::get_visible(ObjectId*, uint32_t) { return 0; }
int32_t Plugin::get_active(ObjectId*, uint32_t) { return 0; }
void Plugin::get_object_state(const ObjectId*, ObjectState*, uint32_t) {}
int32_t Plugin::is_visible(ObjectId) { return 0; }
int32_t Plugin::is_transparent(ObjectId) { return 0; }
int32_t Plugin::is_selected(ObjectId) { return 0; }
int32_t Plugin::is_active(ObjectId) { return 0; }
int32_t Plugin::has_representation(ObjectId) { return 0; }
bool Plugin::get_bounds(ObjectId, double*) { return false; }
int32_t Plugin::get_childs(ObjectId, ObjectId*, uint32_t) { return 0; }
void Plugin::get_object_info(const ObjectId*, ObjectInfo*, uint32_t) {}
void Plugin::set_user_data(ObjectId, const char16_t*, bool) {}
const char16_t* Plugin::get_user_data(ObjectId) { return nullptr; }
ObjectId Plugin::get_project(ObjectId) { return 0; }
ObjectId Plugin::get_building(ObjectId) { return 0; }
ObjectId Plugin::get_storey(ObjectId) { return 0; }
ObjectId Plugin::get_parent(ObjectId) { return 0; }
void Plugin::get_object_info2(const ObjectId*, ObjectInfo2*, uint32_t) {}
int32_t Plugin::get_object_materials(ObjectId, ObjectRef*, uint32_t) { return 0; }
int32_t Plugin::get_layers(ObjectRef*, uint32_t) { return 0; }
int32_t Plugin::get_layer_objects(uint64_t, ObjectId*, uint32_t) { return 0; }
int32_t Plugin::get_zones(ObjectRef*, uint32_t) { return 0; }
int32_t Plugin::get_zone_objects(uint64_t, ObjectId*, uint32_t) { return 0; }
int32_t Plugin::get_property_sets(ObjectId, PropertySetInfo*, uint32_t) { return 0; }
int32_t Plugin::get_properties(const PropertyQuery*, PropertyInfo*, uint32_t) { return 0; }
int32_t Plugin::get_properties2(const PropertyQuery*, PropertyInfo2*, uint32_t) { return 0; }
int32_t Plugin::filter_properties(const PropertyFilter*, PropertyInfo*, uint32_t) { return 0; }
void Plugin::select_property(int32_t, int32_t, bool) {}
double Plugin::get_unit_factor() { return 0.0; }
int32_t Plugin::first_geometry(ObjectId) { return 0; }
int32_t Plugin::get_geometry(GeometryTriangle*, uint32_t) { return 0; }
int32_t Plugin::next_geometry() { return 0; }
void Plugin::get_measure(MeasureInfo*) {}
int32_t Plugin::get_measure_objects(ObjectId*, uint32_t) { return 0; }
int32_t Plugin::get_measure_elements(double*, uint32_t) { return 0; }
void Plugin::clear_measure() {}
void Plugin::set_measure_type(int32_t, int32_t) {}
int32_t Plugin::get_measure_state(void*, uint32_t) { return 0; }
void Plugin::set_measure_state(int32_t, const void*, uint32_t) {}
double Plugin::get_volume(ObjectId) { return 0.0; }
double Plugin::get_total_area(ObjectId) { return 0.0; }
const char16_t* Plugin::get_loaded_ifc_path() { return nullptr; }
bool Plugin::load_ifc(const char16_t*) { return false; }
bool Plugin::file_was_added() { return false; }
bool Plugin::save_file() { return false; }
bool Plugin::begin_read_qpf(const char16_t*) { return false; }
int32_t Plugin::read_qpf(void*, int32_t) { return 0; }
int32_t Plugin::get_qpf_size() { return 0; }
bool Plugin::begin_write_qpf(const char16_t*) { return false; }
bool Plugin::write_qpf(const void*, int32_t) { return false; }
int32_t Plugin::create_tab_sheet(const char16_t*, bool) { return 0; }
void Plugin::activate_tab_sheet(int32_t) {}
void Plugin::close_tab_sheet(int32_t) {}
void Plugin::show_tab_sheet(int32_t, bool) {}
bool Plugin::is_active_tab_sheet(int32_t) { return false; }
int32_t Plugin::create_tab(const char16_t*) { return 0; }
int32_t Plugin::create_group(int32_t, const char16_t*) { return 0; }
void Plugin::show_group(int32_t, bool) {}
int32_t Plugin::create_button(int32_t, PluginCallback) { return 0; }
int32_t Plugin::create_small_button(int32_t, PluginCallback) { return 0; }
int32_t Plugin::create_checkbox(int32_t, PluginCallback) { return 0; }
int32_t Plugin::create_radio_button(int32_t, PluginCallback) { return 0; }
int32_t Plugin::create_dropdown_button(int32_t, PluginCallback) { return 0; }
int32_t Plugin::create_sub_button(int32_t, bool) { return 0; }
int32_t Plugin::create_sub_button2(int32_t, bool, PluginCallback) { return 0; }
void Plugin::add_button(int32_t, int32_t) {}
void Plugin::add_separator(int32_t, const char16_t*) {}
void Plugin::set_button_text(int32_t, const char16_t*, const char16_t*) {}
void Plugin::set_button_image(int32_t, const char16_t*) {}
void Plugin::set_button_small_image(int32_t, const char16_t*) {}
void Plugin::set_button_state(int32_t, bool, bool) {}
void Plugin::set_button_down(int32_t, bool) {}
void Plugin::set_button_guid(int32_t, const char*) {}
void Plugin::enable_button(int32_t, bool) {}
void Plugin::show_button(int32_t, bool) {}
int32_t Plugin::clicked_button() { return 0; }
void Plugin::begin_control_group() {}
void Plugin::add_context_button(int32_t) {}
int32_t Plugin::create_gallery_button(int32_t, bool, PluginCallback) { return 0; }
void Plugin::set_gallery_style(int32_t, int32_t, int32_t) {}
int32_t Plugin::create_gallery_category(int32_t) { return 0; }
void Plugin::set_gallery_category_text(int32_t, const char16_t*) {}
void Plugin::set_gallery_category_style(int32_t, int32_t, int32_t) {}
void Plugin::delete_gallery_category(int32_t) {}
int32_t Plugin::create_gallery_item(int32_t, PluginCallback) { return 0; }
void Plugin::set_gallery_item_text(int32_t, const char16_t*, const char16_t*) {}
void Plugin::set_gallery_item_image(int32_t, const char16_t*) {}
void Plugin::delete_gallery_item(int32_t) {}
void Plugin::clear_gallery(int32_t) {}
int32_t Plugin::get_active_tab() { return 0; }

}  // namespace plugin
