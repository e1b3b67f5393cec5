// PluginBase and the exports, with the viewer's functions replaced by recording fakes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plugin_sdk/plugin_base.h"

namespace {

struct Probe_Record {
  std::vector<std::pair<std::string, int>> calls;
  ApiVersion host_version{-1, -1};
};
Probe_Record probe_record;

class Recording_Probe : public PluginBase {
 public:
  using PluginBase::PluginBase;
  void check_api_version(const ApiVersion& host) override { probe_record.host_version = host; }
  void on_button_click(int id) override { probe_record.calls.emplace_back("button", id); }
  void on_gallery_item_context_menu(int id) override {
    probe_record.calls.emplace_back("gallery", id);
  }
  void on_draw_object_click(int id) override { probe_record.calls.emplace_back("drawn", id); }
  void on_selection_change() override { probe_record.calls.emplace_back("selection", 0); }
};

// What the fake viewer answers and what it was asked.
struct Fake_Viewer {
  const char16_t* language = u"en";
  std::vector<std::u16string> existing;  // files load_texts accepts
  std::vector<std::u16string> loaded;    // load_texts calls, in order
  std::vector<std::pair<std::string, PluginCallback>> registered;
  int32_t clicked = 0;
  int32_t drawn = 0;
};
Fake_Viewer fake;

template <const char* name>
void fake_register(PluginHandle, PluginCallback callback) {
  fake.registered.emplace_back(name, callback);
}
constexpr char k_measure[] = "on_measure_change", k_model[] = "on_model_load",
               k_save[] = "on_save_qpf", k_selection[] = "on_selection_change",
               k_hover[] = "on_hover", k_draw[] = "on_draw",
               k_drawn_click[] = "on_draw_object_click", k_context[] = "on_context_menu",
               k_gallery[] = "on_gallery_item_context_menu", k_tab[] = "on_tab_change";

class PluginBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = host_api;
    fake = Fake_Viewer{};
    probe_record = Probe_Record{};
    host_api.get_language = [](PluginHandle) { return fake.language; };
    host_api.load_texts = [](PluginHandle, const char16_t* path) -> int32_t {
      fake.loaded.emplace_back(path);
      for (const auto& file : fake.existing)
        if (file == path) return 1;
      return 0;
    };
    host_api.is_touch_mode = [](PluginHandle) { return true; };
    host_api.clicked_button = [](PluginHandle) { return fake.clicked; };
    host_api.get_draw_object_id = [](PluginHandle) { return fake.drawn; };
    host_api.on_measure_change = &fake_register<k_measure>;
    host_api.on_model_load = &fake_register<k_model>;
    host_api.on_save_qpf = &fake_register<k_save>;
    host_api.on_selection_change = &fake_register<k_selection>;
    host_api.on_hover = &fake_register<k_hover>;
    host_api.on_draw = &fake_register<k_draw>;
    host_api.on_draw_object_click = &fake_register<k_drawn_click>;
    host_api.on_context_menu = &fake_register<k_context>;
    host_api.on_gallery_item_context_menu = &fake_register<k_gallery>;
    host_api.on_tab_change = &fake_register<k_tab>;
  }
  void TearDown() override { host_api = saved_; }

  static PluginHandle handle() { return reinterpret_cast<PluginHandle>(uintptr_t{42}); }
  PluginCallback registered(const std::string& name) const {
    for (const auto& [n, callback] : fake.registered)
      if (n == name) return callback;
    return nullptr;
  }

 private:
  HostApi saved_{};
};

TEST(PluginSdkNames, BaseNamesFoldersAndLanguageIds) {
  using plugin_sdk::base_name;
  EXPECT_EQ(base_name(u"ost_plugin.so"), u"ost_plugin");
  EXPECT_EQ(base_name(u"a.b.so"), u"a.b");
  EXPECT_EQ(base_name(u"noext"), u"noext");
  EXPECT_EQ(plugin_sdk::folder_of(u"/p/q/ost_plugin.so"), u"/p/q");
  EXPECT_EQ(plugin_sdk::file_name_of(u"/p/q/ost_plugin.so"), u"ost_plugin.so");

  struct Folder_Case {
    const char* xdg;
    const char* home;
    std::u16string expected;
  };
  const Folder_Case folders[] = {
      {"/data", "/home/u", u"/data/Tessaly/plugins/ost_plugin/"},
      {"/data/", "/home/u", u"/data/Tessaly/plugins/ost_plugin/"},
      {nullptr, "/home/u", u"/home/u/.local/share/Tessaly/plugins/ost_plugin/"},
      // A relative XDG folder is ignored, as the XDG rules say.
      {"rel/data", "/home/u", u"/home/u/.local/share/Tessaly/plugins/ost_plugin/"},
      // No home: no folder at all, never a relative one.
      {nullptr, nullptr, u""},
      {"", "relative", u""},
  };
  for (const auto& c : folders) {
    EXPECT_EQ(plugin_sdk::user_folder(c.xdg, c.home, u"ost_plugin"), c.expected)
        << (c.xdg ? c.xdg : "(null)") << " " << (c.home ? c.home : "(null)");
  }

  const std::pair<const char16_t*, std::u16string> languages[] = {
      {u"pl", u"pl"}, {nullptr, u"en"}, {u"", u"en"}, {u"../../etc", u"en"},
      {u"a/b", u"en"}, {u"a\\b", u"en"}, {u"x..", u"en"}};
  for (const auto& [id, expected] : languages) EXPECT_EQ(plugin_sdk::language_id(id), expected);

  EXPECT_EQ(plugin_sdk::utf8_to_utf16("Zażółć \xF0\x9F\x99\x82"), u"Zażółć \U0001F642");
  EXPECT_EQ(plugin_sdk::utf8_to_utf16("a\xFF"), u"a\uFFFD");
}

TEST_F(PluginBaseTest, TheObjectIsMadeAtLoadWithItsFolders) {
  ASSERT_NE(plugin_instance, nullptr);
  const std::u16string data = plugin_instance->data_folder;
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(data.front(), u'/');
  EXPECT_TRUE(data.ends_with(u"/plugin_sdk_tests_data/")) << std::string(data.begin(), data.end());
  EXPECT_EQ(plugin_instance->data_folder_name(), u"plugin_sdk_tests_data");
  EXPECT_EQ(plugin_instance->common_data_folder, plugin_instance->user_data_folder);
}

TEST_F(PluginBaseTest, VersionIsAlwaysFiveThirteenAndTheHostPairReachesTheCheck) {
  const ApiVersion hosts[] = {{5, 16}, {0, 0}, {9, 99}, {5, 13}};
  for (const ApiVersion& host : hosts) {
    ApiVersion mine{-7, -7};
    get_api_verion(&host, &mine);
    EXPECT_EQ(mine.major, 5);
    EXPECT_EQ(mine.minor, 13);
    EXPECT_EQ(probe_record.host_version.major, host.major);
    EXPECT_EQ(probe_record.host_version.minor, host.minor);
  }
  ApiVersion mine{};
  get_api_verion(nullptr, &mine);
  EXPECT_EQ(mine.minor, 13);
}

TEST_F(PluginBaseTest, InfoFillsSixTextsAndLeavesTheSeventh) {
  const char16_t seventh[] = u"the viewer's own";
  PluginInfoStrings info{};
  info.seventh = seventh;
  get_plugin_info(&info);
  EXPECT_EQ(std::u16string(info.name), u"Ostrel plugin template");
  EXPECT_EQ(std::u16string(info.description), u"Ostrel plugin template");
  for (const char16_t* text : {info.producer, info.web_address, info.email}) {
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text[0], 0);
  }
  EXPECT_EQ(std::u16string(info.data_folder), plugin_instance->data_folder);
  EXPECT_EQ(info.seventh, seventh);
  get_plugin_info(nullptr);  // no record: nothing happens
}

TEST_F(PluginBaseTest, LoadRegistersTenCallbacksInOrderThenLoadsTheLanguage) {
  const std::u16string data = plugin_instance->data_folder;
  fake.language = u"pl";
  fake.existing = {data + u"lang.en"};
  on_plugin_load(handle(), 1, 0x1234);
  std::vector<std::string> names;
  for (const auto& entry : fake.registered) names.push_back(entry.first);
  EXPECT_EQ(names, (std::vector<std::string>{k_measure, k_model, k_save, k_selection, k_hover,
                                             k_draw, k_drawn_click, k_context, k_gallery, k_tab}));
  EXPECT_EQ(plugin_instance->handle, handle());
  EXPECT_EQ(plugin_instance->main_window, uintptr_t{0x1234});
  EXPECT_TRUE(plugin_instance->touch_mode);
  // "pl" has no file: the English one is loaded instead.
  EXPECT_EQ(fake.loaded, (std::vector<std::u16string>{data + u"lang.pl", data + u"lang.en"}));
}

TEST_F(PluginBaseTest, LanguageIdsThatCannotNameAFileLoadEnglish) {
  const std::u16string data = plugin_instance->data_folder;
  const char16_t* ids[] = {nullptr, u"", u"../../secret", u"x/y"};
  for (const char16_t* id : ids) {
    fake.language = id;
    fake.loaded.clear();
    fake.existing = {data + u"lang.en"};
    on_plugin_load(handle(), 1, 0);
    EXPECT_EQ(fake.loaded, std::vector<std::u16string>{data + u"lang.en"});
  }
  // Present in the viewer's language: only that file.
  fake.language = u"de";
  fake.loaded.clear();
  fake.existing = {data + u"lang.de"};
  on_plugin_load(handle(), 1, 0);
  EXPECT_EQ(fake.loaded, std::vector<std::u16string>{data + u"lang.de"});
}

TEST_F(PluginBaseTest, CallbacksReachTheOperationsWithTheViewersIds) {
  on_plugin_load(handle(), 1, 0);
  ASSERT_NE(plugin_instance->button_click_callback, nullptr);
  fake.clicked = 9;
  plugin_instance->button_click_callback();
  fake.clicked = 7;
  registered(k_gallery)();
  fake.drawn = 4;
  registered(k_drawn_click)();
  registered(k_selection)();
  EXPECT_EQ(probe_record.calls, (std::vector<std::pair<std::string, int>>{
                                    {"button", 9}, {"gallery", 7}, {"drawn", 4}, {"selection", 0}}));
  // The base operations: pseudo ids fetched at model load, touch mode at a colour change.
  host_api.get_all_objects_id = [](PluginHandle) -> ObjectId { return 501; };
  host_api.get_selected_id = [](PluginHandle) -> ObjectId { return 500; };
  registered(k_model)();
  EXPECT_EQ(plugin_instance->all_objects_id, 501u);
  EXPECT_EQ(plugin_instance->selection_id, 500u);
  host_api.is_touch_mode = [](PluginHandle) { return false; };
  on_gui_colors_change();
  EXPECT_FALSE(plugin_instance->touch_mode);
}

TEST_F(PluginBaseTest, WithoutAnObjectEveryExportDoesNothing) {
  PluginBase* const kept = plugin_instance;
  plugin_instance = nullptr;
  ApiVersion mine{-1, -1};
  const ApiVersion host{5, 16};
  get_api_verion(&host, &mine);
  EXPECT_EQ(mine.major, -1);
  EXPECT_EQ(mine.minor, -1);
  PluginInfoStrings info{};
  get_plugin_info(&info);
  EXPECT_EQ(info.name, nullptr);
  on_plugin_load(handle(), 1, 0);
  EXPECT_TRUE(fake.registered.empty());
  on_plugin_unload();
  on_gui_colors_change();
  plugin_instance = kept;
}

}  // namespace

PluginBase* make_plugin(void* module_handle) { return new Recording_Probe(module_handle); }
