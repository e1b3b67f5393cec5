// A test host that exports the viewer's registrations (all but on_draw) and a few other
// functions, and loads the demo plug-in as the viewer does.
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plugin_sdk/ost_plugin_api.h"

namespace {

std::vector<std::string> registrations;
std::vector<std::u16string> texts_loaded;

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

// What the host exports. on_draw is missing on purpose.
extern "C" {
#define HOST_REGISTRATION(name) \
  void name(PluginHandle, PluginCallback) { registrations.emplace_back(#name); }
HOST_REGISTRATION(on_measure_change)
HOST_REGISTRATION(on_model_load)
HOST_REGISTRATION(on_save_qpf)
HOST_REGISTRATION(on_selection_change)
HOST_REGISTRATION(on_hover)
HOST_REGISTRATION(on_draw_object_click)
HOST_REGISTRATION(on_context_menu)
HOST_REGISTRATION(on_gallery_item_context_menu)
HOST_REGISTRATION(on_tab_change)
#undef HOST_REGISTRATION
const char16_t* get_language(PluginHandle) { return u"pl"; }
int32_t load_texts(PluginHandle, const char16_t* path) {
  texts_loaded.emplace_back(path);
  return std::filesystem::is_regular_file(narrow(path)) ? 1 : 0;
}
}

namespace {

const std::string demo_path = std::string(PLUGIN_SDK_DEMO_DIR) + "/ost_plugin.so";

template <typename Fn>
Fn plugin_function(void* library, const char* name) {
  return reinterpret_cast<Fn>(dlsym(library, name));
}

// Every name the viewer exports, from its table.
std::vector<std::string> viewer_export_names() {
  std::ifstream table(PLUGIN_EXPORTS_TABLE);
  std::vector<std::string> names;
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("index\t")) continue;
    std::istringstream cells(line);
    std::string index, name;
    std::getline(cells, index, '\t');
    std::getline(cells, name, '\t');
    names.push_back(name);
  }
  return names;
}

TEST(SdkHost, TheDemoRegistersWhatTheHostHasAndLoadsItsEnglishTexts) {
  registrations.clear();
  texts_loaded.clear();
  void* library = dlopen(demo_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();

  const ApiVersion host{5, 16};
  ApiVersion mine{0, 0};
  plugin_function<GetApiVersionFunction>(library, OST_EXPORT_GET_API_VERSION)(&host, &mine);
  EXPECT_EQ(mine.major, 5);
  EXPECT_EQ(mine.minor, 13);

  PluginInfoStrings info{};
  plugin_function<GetPluginInfoFunction>(library, OST_EXPORT_GET_PLUGIN_INFO)(&info);
  ASSERT_NE(info.data_folder, nullptr);
  const std::string data_folder = std::filesystem::canonical(PLUGIN_SDK_DEMO_DIR).string() +
                                  "/ost_plugin_data/";
  EXPECT_EQ(narrow(info.data_folder), data_folder);
  EXPECT_EQ(narrow(info.name), "Ostrel plugin template");

  auto* handle = reinterpret_cast<PluginHandle>(uintptr_t{3});
  plugin_function<OnPluginLoadFunction>(library, OST_EXPORT_ON_PLUGIN_LOAD)(handle, 1, 0);
  EXPECT_EQ(registrations,
            (std::vector<std::string>{"on_measure_change", "on_model_load", "on_save_qpf",
                                      "on_selection_change", "on_hover", "on_draw_object_click",
                                      "on_context_menu", "on_gallery_item_context_menu",
                                      "on_tab_change"}));
  // No lang.pl ships with the demo: lang.en of its data folder is read.
  ASSERT_EQ(texts_loaded.size(), 2u);
  EXPECT_EQ(narrow(texts_loaded[0]), data_folder + "lang.pl");
  EXPECT_EQ(narrow(texts_loaded[1]), data_folder + "lang.en");
  EXPECT_TRUE(std::filesystem::is_regular_file(narrow(texts_loaded[1])));

  // None of the viewer's names can be found in the plug-in; its five exports can.
  const std::vector<std::string> names = viewer_export_names();
  EXPECT_EQ(names.size(), 168u);
  link_map* own = nullptr;
  ASSERT_EQ(dlinfo(library, RTLD_DI_LINKMAP, static_cast<void*>(&own)), 0);
  for (const std::string& name : names) {
    // A lookup also searches the plug-in's dependencies (the C library has a select).
    void* found = dlsym(library, name.c_str());
    Dl_info where{};
    link_map* owner = nullptr;
    if (found != nullptr) dladdr1(found, &where, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP);
    EXPECT_TRUE(found == nullptr || owner != own) << name;
  }

  plugin_function<OnPluginUnloadFunction>(library, OST_EXPORT_ON_PLUGIN_UNLOAD)();
  ASSERT_EQ(dlclose(library), 0);
  // Nothing pins the library: it is really gone, so a replaced file would be read again.
  EXPECT_EQ(dlopen(demo_path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(SdkHost, APluginWithoutAnObjectLeavesTheVersionUntouched) {
  const std::string path = std::string(PLUGIN_SDK_DEMO_DIR) + "/sdk_no_object.so";
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const ApiVersion host{5, 16};
  ApiVersion mine{0, 0};
  plugin_function<GetApiVersionFunction>(library, OST_EXPORT_GET_API_VERSION)(&host, &mine);
  EXPECT_EQ(mine.major, 0);
  EXPECT_EQ(mine.minor, 0);
  registrations.clear();
  plugin_function<OnPluginLoadFunction>(library, OST_EXPORT_ON_PLUGIN_LOAD)(nullptr, 1, 0);
  EXPECT_TRUE(registrations.empty());
  dlclose(library);
}

}  // namespace
