// generated from plugin_host/gen/plugin_exports.tsv by gen_plugin_exports.py; do not edit
// Methods whose family is not written yet answer the zero of their result.
#include "plugin_host/plugin.h"

namespace plugin {

void Plugin::get_measure(MeasureInfo*) {}
int32_t Plugin::get_measure_objects(ObjectId*, uint32_t) { return 0; }
int32_t Plugin::get_measure_elements(double*, uint32_t) { return 0; }
void Plugin::clear_measure() {}
void Plugin::set_measure_type(int32_t, int32_t) {}
int32_t Plugin::get_measure_state(void*, uint32_t) { return 0; }
void Plugin::set_measure_state(int32_t, const void*, uint32_t) {}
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
