/*
 * Joins one plug-in object to the viewer. A load hook binds the viewer's functions and creates the
 * object, whose constructor works out the folders from the library's own path. The exports and the
 * registered callbacks then reach it through plugin_instance, and each tests that pointer first.
 * The exported on_plugin_load registers the callbacks before it calls the object, which stores the
 * handle that later events and id queries depend on. An unload hook finally deletes the object.
 */
#include "plugin_sdk/plugin_base.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Constant-initialised, so no later start-up step can overwrite what the load hook stores here.
OST_HIDDEN PluginBase* plugin_instance = nullptr;

namespace {

constexpr char16_t k_template_name[] = u"Ostrel plugin template";
constexpr char16_t k_producer[] = u"Corvane View plug-in developers";
constexpr char16_t k_web_address[] = u"https://www.corvane.example/en/become-developer/";
constexpr char16_t k_email[] = u"plugins@corvane.example";

// The registered callbacks: each runs the operation of the same name on the plug-in object.
template <void (PluginBase::*operation)()>
void forward_event() {
  // The operation is a template argument, so each event gets a plain function that carries no
  // state. The call through the member pointer is still virtual and reaches the derived override.
  if (plugin_instance != nullptr) (plugin_instance->*operation)();
}

// The same for the operations that take an id: the one the viewer's `id_of` answers.
template <void (PluginBase::*operation)(int), int32_t (*id_of)(PluginHandle)>
void forward_event_with_id() {
  // The id is asked for with the handle that PluginBase::on_plugin_load stored, so an override of
  // that operation has to call the base one.
  if (plugin_instance != nullptr) (plugin_instance->*operation)(id_of(plugin_instance->handle));
}

// The library's own module: the load address of the object holding this function.
void* own_module() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&own_module), &info) == 0) return nullptr;
  return info.dli_fbase;
}

// Runs when the library is loaded: binds the viewer's functions and makes the plug-in object.
// Nothing may leave it: an exception out of a load hook would end the viewer.
__attribute__((constructor)) void attach_plugin_library() {
  try {
    // Binding comes first, so the plug-in's constructor runs with it already done.
    bind_host_api();
    plugin_instance = make_plugin(own_module());
  } catch (...) {
    plugin_instance = nullptr;
  }
}

__attribute__((destructor)) void detach_plugin_library() {
  PluginBase* instance = plugin_instance;
  // Cleared before the delete, so a call that arrives during destruction finds null and does
  // nothing.
  plugin_instance = nullptr;
  delete instance;
}

}  // namespace

// ---- helpers

namespace plugin_sdk {

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: one to three bytes give at most one unit, four bytes give two.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // impossible lead.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
                                           : (lead >> 3) == 30 ? 4 : 0;
    char32_t code = 0xFFFD;
    if (length != 0 && i + length <= text.size()) {
      // The mask keeps the lead's payload bits: C3 A9 has length 2, so C3 & 1F = 3, and (3 << 6) |
      // 29 = E9.
      code = length == 1 ? lead : lead & (0x7F >> length);
      bool ok = true;
      for (size_t k = 1; k < length && ok; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        ok = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
      }
      if (!ok) code = 0xFFFD;
      // A broken sequence uses up only its lead byte, so the next byte is read afresh: C3 41 gives
      // U+FFFD, then "A".
      i += ok ? length : 1;
    } else {
      ++i;
    }
    if (code >= 0x10000 && code <= 0x10FFFF) {
      // Splits into a surrogate pair: 1F600 becomes F600, whose upper bits 3D give D83D and lower
      // bits 200 give DE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code > 0x10FFFF ? 0xFFFD : code);
    }
  }
  return out;
}

std::u16string base_name(std::u16string_view file_name) {
  const size_t dot = file_name.rfind(u'.');
  // Only the last extension goes: "libdemo.so.1" becomes "libdemo.so". Pass a bare file name, as a
  // dot in a folder name would count too.
  return std::u16string(dot == std::u16string_view::npos ? file_name : file_name.substr(0, dot));
}

std::u16string folder_of(std::u16string_view path) {
  const size_t slash = path.rfind(u'/');
  // The slash itself is dropped, so "/libdemo.so" gives an empty folder and callers add their own
  // "/".
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(0, slash));
}

std::u16string file_name_of(std::u16string_view path) {
  const size_t slash = path.rfind(u'/');
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string user_folder(const char* xdg_data_home, const char* home, std::u16string_view base) {
  std::u16string root;
  // An unset, empty or relative value falls through to the home folder. The leading "/" also
  // guarantees that root.back() has a character to read.
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/') {
    root = utf8_to_utf16(xdg_data_home);
  } else if (home != nullptr && home[0] == '/') {
    root = utf8_to_utf16(home);
    if (root.back() != u'/') root += u'/';
    root += u".local/share";
  } else {
    return {};
  }
  if (root.back() != u'/') root += u'/';
  return root + u"Tessaly/plugins/" + std::u16string(base) + u"/";
}

std::u16string language_id(const char16_t* from_host) {
  if (from_host == nullptr || from_host[0] == 0) return u"en";
  const std::u16string id(from_host);
  // The id becomes part of a file name, so separators of either kind and ".." fall back to "en".
  if (id.find(u'/') != std::u16string::npos || id.find(u'\\') != std::u16string::npos ||
      id.find(u"..") != std::u16string::npos) {
    return u"en";
  }
  return id;
}

std::u16string module_path(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  std::string path = info.dli_fname;
  if (!path.empty() && path[0] != '/') {
    // The loader may report a relative name. With a null buffer getcwd allocates the result, hence
    // the free; if it fails, the path stays relative.
    char* cwd = getcwd(nullptr, 0);
    if (cwd != nullptr) {
      path = std::string(cwd) + "/" + path;
      std::free(cwd);
    }
  }
  return utf8_to_utf16(path);
}

}  // namespace plugin_sdk

// ---- PluginBase

PluginBase::PluginBase(void* module_handle) : module(module_handle) {
  // For "/opt/v/libdemo.so" the base name is "libdemo" and the data folder "/opt/v/libdemo_data/".
  // base_name_ must be set before data_folder_name() reads it.
  const std::u16string path = plugin_sdk::module_path(module_handle);
  base_name_ = plugin_sdk::base_name(plugin_sdk::file_name_of(path));
  // The base class's own operation: the derived part does not exist yet.
  data_folder = plugin_sdk::folder_of(path) + u"/" + PluginBase::data_folder_name() + u"/";
  // One per-user folder serves both: there is no separate all-users data folder to write.
  user_data_folder = plugin_sdk::user_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                             base_name_);
  common_data_folder = user_data_folder;
}

PluginBase::~PluginBase() = default;

void PluginBase::check_api_version(const ApiVersion&) {}

void PluginBase::get_plugin_info(PluginInfoStrings& info) {
  info.name = k_template_name;
  info.producer = k_producer;
  info.web_address = k_web_address;
  info.email = k_email;
  info.description = k_template_name;
  // This pointer is good only while data_folder is unchanged and the object lives.
  info.data_folder = data_folder.c_str();
}

void PluginBase::on_plugin_load(PluginHandle plugin_handle, bool, uintptr_t window) {
  // Stored first, because the calls below and all later events use it.
  handle = plugin_handle;
  main_window = window;
  touch_mode = is_touch_mode(handle);
  const std::u16string language = plugin_sdk::language_id(get_language(handle));
  // With "de" this tries "lang.de" in the data folder, then "lang.en". The second result is
  // ignored, so loading goes on even without texts.
  if (!load_texts(handle, (data_folder + u"lang." + language).c_str()))
    load_texts(handle, (data_folder + u"lang.en").c_str());
}

void PluginBase::on_plugin_unload() {}

// Refreshes the cached touch mode; an override that skips the base call keeps the old value.
void PluginBase::on_gui_colors_change() { touch_mode = is_touch_mode(handle); }

void PluginBase::on_measure_change() {}

void PluginBase::on_model_load() {
  // Both ids stay 0 until the first model is loaded.
  all_objects_id = get_all_objects_id(handle);
  selection_id = get_selected_id(handle);
}

void PluginBase::on_save_qpf() {}
void PluginBase::on_selection_change() {}
void PluginBase::on_hover() {}
void PluginBase::on_draw() {}
void PluginBase::on_draw_object_click(int) {}
void PluginBase::on_context_menu() {}
void PluginBase::on_gallery_item_context_menu(int) {}
void PluginBase::on_tab_change() {}
void PluginBase::on_button_click(int) {}

std::u16string PluginBase::data_folder_name() { return base_name_ + u"_data"; }

// ---- the exports

extern "C" {

void get_api_verion(const ApiVersion* host, ApiVersion* plugin) {
  // Without an object the pair stays untouched, so the viewer refuses the plug-in.
  if (plugin_instance == nullptr) return;
  if (plugin != nullptr) *plugin = ApiVersion{OST_PLUGIN_API_MAJOR, OST_PLUGIN_API_MINOR};
  if (host != nullptr) plugin_instance->check_api_version(*host);
}

void get_plugin_info(PluginInfoStrings* info) {
  if (plugin_instance != nullptr && info != nullptr) plugin_instance->get_plugin_info(*info);
}

void on_plugin_load(PluginHandle plugin_handle, int32_t flag, uintptr_t window) {
  if (plugin_instance == nullptr) return;
  // Set before the object's own on_plugin_load, so an override can already create items with it.
  plugin_instance->button_click_callback =
      &forward_event_with_id<&PluginBase::on_button_click, &clicked_button>;
  ::on_measure_change(plugin_handle, &forward_event<&PluginBase::on_measure_change>);
  ::on_model_load(plugin_handle, &forward_event<&PluginBase::on_model_load>);
  ::on_save_qpf(plugin_handle, &forward_event<&PluginBase::on_save_qpf>);
  ::on_selection_change(plugin_handle, &forward_event<&PluginBase::on_selection_change>);
  ::on_hover(plugin_handle, &forward_event<&PluginBase::on_hover>);
  ::on_draw(plugin_handle, &forward_event<&PluginBase::on_draw>);
  ::on_draw_object_click(
      plugin_handle,
      &forward_event_with_id<&PluginBase::on_draw_object_click, &get_draw_object_id>);
  ::on_context_menu(plugin_handle, &forward_event<&PluginBase::on_context_menu>);
  ::on_gallery_item_context_menu(
      plugin_handle,
      &forward_event_with_id<&PluginBase::on_gallery_item_context_menu, &clicked_button>);
  ::on_tab_change(plugin_handle, &forward_event<&PluginBase::on_tab_change>);
  // Comes last, so the override runs with every callback registered.
  plugin_instance->on_plugin_load(plugin_handle, flag != 0, window);
}

void on_plugin_unload(void) {
  // The object outlives this call; detach_plugin_library deletes it.
  if (plugin_instance != nullptr) plugin_instance->on_plugin_unload();
}

void on_gui_colors_change(void) {
  if (plugin_instance != nullptr) plugin_instance->on_gui_colors_change();
}

}  // extern "C"
