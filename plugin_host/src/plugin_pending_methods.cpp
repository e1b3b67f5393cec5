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
int32_t Plugin::get_active_tab() { return 0; }

}  // namespace plugin
