#pragma once
// PluginBase: the plug-in side of the viewer's interface. It answers the viewer's calls on the
// five exports, registers the event callbacks, works out the plug-in's folders, loads its
// language texts and keeps the values a plug-in needs. A plug-in derives its class from it,
// overrides the operations it wants and defines make_plugin() to create its one object:
//
//     class Plugin : public PluginBase { ... };
//     PluginBase* make_plugin(void* module) { return new Plugin(module); }
//
// The library (compiled into the plug-in) creates that object when the plug-in is loaded and
// deletes it when it is unloaded. The viewer calls everything on its main thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "plugin_sdk/host_api.h"

class PluginBase {
 public:
  // `module_handle`: the plug-in library's own module (its load address).
  explicit PluginBase(void* module_handle);
  virtual ~PluginBase();
  PluginBase(const PluginBase&) = delete;
  PluginBase& operator=(const PluginBase&) = delete;

  virtual void check_api_version(const ApiVersion& host);
  // Fills six of the record's seven texts; the seventh stays as the viewer passed it.
  virtual void get_plugin_info(PluginInfoStrings& info);
  // Keeps the handle and window, reads the touch mode and loads the language texts.
  virtual void on_plugin_load(PluginHandle plugin_handle, bool flag, uintptr_t window);
  virtual void on_plugin_unload();
  virtual void on_gui_colors_change();
  virtual void on_measure_change();
  // Fetches the two pseudo ids of the new model.
  virtual void on_model_load();
  virtual void on_save_qpf();
  virtual void on_selection_change();
  virtual void on_hover();
  virtual void on_draw();
  virtual void on_draw_object_click(int id);
  virtual void on_context_menu();
  virtual void on_gallery_item_context_menu(int id);
  virtual void on_tab_change();
  // A click on an item created with button_click_callback; `id` is the item's.
  virtual void on_button_click(int id);
  // The data folder's name: the library's base name followed by "_data".
  virtual std::u16string data_folder_name();

  void* module;
  // Pass it as the click callback of the items the plug-in creates.
  PluginCallback button_click_callback = nullptr;
  PluginHandle handle = nullptr;
  uintptr_t main_window = 0;
  // Each ends in "/"; computed, never created. Empty when no home folder is known.
  std::u16string data_folder;
  std::u16string user_data_folder;
  std::u16string common_data_folder;
  ObjectId all_objects_id = 0;
  ObjectId selection_id = 0;
  bool touch_mode = false;

 private:
  std::u16string base_name_;
};

// Defined by the plug-in: its one object.
OST_HIDDEN PluginBase* make_plugin(void* module_handle);

// The plug-in's object while it is loaded; null when it could not be made (every export then
// does nothing, and the viewer refuses the plug-in).
extern OST_HIDDEN PluginBase* plugin_instance;

// The five exports.
extern "C" {
__attribute__((visibility("default"))) void get_api_verion(const ApiVersion* host,
                                                           ApiVersion* plugin);
__attribute__((visibility("default"))) void get_plugin_info(PluginInfoStrings* info);
__attribute__((visibility("default"))) void on_plugin_load(PluginHandle plugin_handle, int32_t flag,
                                                           uintptr_t window);
__attribute__((visibility("default"))) void on_plugin_unload(void);
__attribute__((visibility("default"))) void on_gui_colors_change(void);
}

// Pieces of the folder and language rules, apart for testing.
namespace plugin_sdk {
std::u16string utf8_to_utf16(std::string_view text);
// The file name up to its last "." (the whole name without one).
std::u16string base_name(std::u16string_view file_name);
// The path up to its last "/" (the whole path without one).
std::u16string folder_of(std::u16string_view path);
// The path after its last "/".
std::u16string file_name_of(std::u16string_view path);
// "<data home>/Tessaly/plugins/<base>/": the data home is `xdg_data_home` when it is absolute,
// else "<home>/.local/share"; empty when neither gives an absolute folder.
std::u16string user_folder(const char* xdg_data_home, const char* home, std::u16string_view base);
// The language id to load: the viewer's, unless it is null, empty or could leave the folder.
std::u16string language_id(const char16_t* from_host);
// The absolute path of the library holding `address`.
std::u16string module_path(const void* address);
}  // namespace plugin_sdk
