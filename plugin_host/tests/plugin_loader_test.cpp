// Finding, judging, loading and unloading the suite's real plug-in libraries.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/current_plugin.h"
#include "foundation/ifc_config.h"
#include "foundation/shell_services.h"
#include "plugin_test_support.h"

using namespace plugin_test;

namespace {

bool library_still_loaded(const std::filesystem::path& path) {
  // RTLD_NOLOAD loads nothing: dlopen returns a handle only if the library is already in the
  // process.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  // A successful dlopen counts as one more user of the library even with RTLD_NOLOAD. Without this
  // dlclose the probe itself would keep the library loaded, and later checks would find it.
  if (library) dlclose(library);
  return library != nullptr;
}

}  // namespace

// One folder with ten files, eight of which must give an entry. The leading letters of the names
// put the entries in the order of the expected table, so the two can be compared by index.
TEST(PluginLoader, StatusOfEveryKindOfLibrary) {
  test_application();
  Plugin_Folder folder;
  folder.add("good", "a_good.so");
  folder.add("v5_17", "b_v5_17.so");
  folder.add("v4_16", "c_v4_16.so");
  folder.add("v6_0", "d_v6_0.so");
  folder.add("untouched", "e_untouched.so");
  folder.add("no_unload", "f_no_unload.so");
  folder.add("throws_on_load", "g_throws.so");
  folder.add_text("h_junk.so", "not a library\n");
  folder.add_text("i_notes.txt", "ignored\n");
  folder.add("good", ".hidden.so");
  Loaded_Host host(folder);
  // Version 5.16 is the one that loads; a higher minor version, a lower major and a higher major
  // are all refused as the wrong version. The library without unload and the one that throws do
  // report 5.16, so it is a later step that stops them. The text file named .so cannot be asked,
  // and its version stays 0.0.
  const struct {
    const char16_t* name;
    int32_t status;
    plugin::ApiVersion api;
  } expected[] = {
      {u"a_good.so", plugin::status_loaded, {5, 16}},
      {u"b_v5_17.so", plugin::status_wrong_version, {5, 17}},
      {u"c_v4_16.so", plugin::status_wrong_version, {4, 16}},
      {u"d_v6_0.so", plugin::status_wrong_version, {6, 0}},
      {u"e_untouched.so", plugin::status_wrong_version, {0, 0}},
      {u"f_no_unload.so", plugin::status_not_a_plugin, {5, 16}},
      {u"g_throws.so", plugin::status_not_loaded, {5, 16}},
      {u"h_junk.so", plugin::status_not_loaded, {0, 0}},
  };
  // Fatal on purpose: the loop below uses the same index for both lists. The notes and the hidden
  // library must not appear among the entries.
  ASSERT_EQ(host.container.entries().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const plugin::PluginInfo& e = host.container.entries()[i];
    EXPECT_EQ(e.file_name, expected[i].name) << i;
    EXPECT_EQ(e.status, expected[i].status) << utf16_to_utf8(e.file_name);
    EXPECT_EQ(e.api_version.major, expected[i].api.major) << utf16_to_utf8(e.file_name);
    EXPECT_EQ(e.api_version.minor, expected[i].api.minor) << utf16_to_utf8(e.file_name);
    EXPECT_EQ(e.version, (std::array<int32_t, 4>{0, 0, 0, 0}));
  }
  // Judged libraries keep their texts even when rejected.
  EXPECT_EQ(host.container.entries()[1].texts[plugin::PluginInfo::name], u"Test plug-in");
  ASSERT_EQ(host.container.loaded().size(), 1u);
  // The log holds a single load call and nothing else so far.
  EXPECT_EQ(log_of(host.at(0)), "load1;");
  EXPECT_EQ(host.at(0).display_name, u"Test plug-in");
  // Rejected libraries are freed at once; the loaded one when the plug-ins are unloaded.
  EXPECT_FALSE(library_still_loaded(folder.path() / "b_v5_17.so"));
  EXPECT_FALSE(library_still_loaded(folder.path() / "g_throws.so"));
  // Checked on both sides of the unload: a false afterwards means something only because the same
  // probe found the library before.
  EXPECT_TRUE(library_still_loaded(folder.path() / "a_good.so"));
  host.container.unload_plugins();
  EXPECT_FALSE(library_still_loaded(folder.path() / "a_good.so"));
  // Unloading frees the libraries but keeps the entries, so what was found can still be listed.
  EXPECT_EQ(host.container.entries().size(), std::size(expected));
}

TEST(PluginLoader, MarkerFilesStandForALibraryInAFolderOfTheirName) {
  test_application();
  Plugin_Folder folder;
  folder.add("good", "a.so");
  // The marker b.plg leads to b/b.so, listed under the library's own file name and with the folder
  // in its relative path. The doubled ending, the bare ending and the one in capitals further down
  // add no entry.
  folder.add_text("b.plg", "");
  folder.add("good", "b/b.so");
  folder.add_text("x.plg.plg", "");
  folder.add_text(".plg", "");
  folder.add_text("X.PLG", "");
  Loaded_Host host(folder);
  ASSERT_EQ(host.container.entries().size(), 2u);
  EXPECT_EQ(host.container.entries()[0].relative_path, u"a.so");
  EXPECT_EQ(host.container.entries()[1].file_name, u"b.so");
  EXPECT_EQ(host.container.entries()[1].relative_path, u"b/b.so");
  EXPECT_EQ(host.container.entries()[1].status, plugin::status_loaded);
  ASSERT_EQ(host.container.loaded().size(), 2u);
}

TEST(PluginLoader, EmptyOrMissingFolderLoadsNothing) {
  test_application();
  Plugin_Folder empty;
  Loaded_Host host(empty);
  EXPECT_TRUE(host.container.entries().empty());
  // Used directly, without the host helper: loading from a path that does not exist must simply
  // return with an empty list.
  plugin::PluginContainer missing;
  missing.plugin_folder = empty.folder() + u"/nowhere";
  missing.load_plugins();
  EXPECT_TRUE(missing.entries().empty());
}

TEST(PluginLoader, DisabledPluginsAreOpenedForTheirTextsButNotStarted) {
  test_application();
  Plugin_Folder folder;
  folder.add("good", "off.so");
  folder.add_text("m.plg", "");
  folder.add("good", "m/m.so");
  Ifc_Config config(u"");
  Cfg_Plugin off;
  off.name = u"OFF.SO";  // compared without regard to case
  off.active = false;
  Cfg_Plugin marker = off;
  // A library found through a marker is matched by its relative path with the folder, not by the
  // bare file name. The copy above also brings active = false along.
  marker.name = u"m/m.so";
  config.plugins.items = {off, marker};
  Ifc_Config* before = program_config();
  set_program_config(&config);
  Loaded_Host host(folder);
  // The config is a local object, so the earlier one goes back as soon as loading is done, before
  // an ASSERT can leave the test. The entries must hold their state themselves from here on.
  set_program_config(before);
  ASSERT_EQ(host.container.entries().size(), 2u);
  for (const auto& e : host.container.entries()) {
    EXPECT_FALSE(e.enabled);
    EXPECT_EQ(e.status, plugin::status_disabled);
    // The producer's text comes out of the library, so it shows that a disabled plug-in was
    // opened, although none is in the loaded list.
    EXPECT_EQ(e.texts[plugin::PluginInfo::producer], u"Corvane tests");
  }
  EXPECT_TRUE(host.container.loaded().empty());
}

TEST(PluginLoader, DontLoadPluginsSwitchOpensNoLibrary) {
  test_application();
  Plugin_Folder folder;
  folder.add("good", "a.so");
  // Set before the host is built, because the plug-ins are looked for and loaded while it is being
  // built. It is taken back right afterwards, before the first check that can end the test.
  set_command_line({"corvane-view", "-dont_load_plugins"});
  Loaded_Host host(folder);
  reset_shell_services();
  ASSERT_EQ(host.container.entries().size(), 1u);
  EXPECT_EQ(host.container.entries()[0].status, plugin::status_disabled);
  // The status is the same as for a plug-in disabled in the settings, but here the name is empty
  // because the library was not opened to read it.
  EXPECT_TRUE(host.container.entries()[0].texts[plugin::PluginInfo::name].empty());
  EXPECT_FALSE(library_still_loaded(folder.path() / "a.so"));
}

TEST(PluginLoader, DescriptionFromTheDataFolderInTheCurrentLanguage) {
  test_application();
  Plugin_Folder folder;
  folder.add("data_folder", "d.so");
  const std::string data = (folder.path() / "data").string();
  // The data folder comes with blanks and without its separator.
  setenv("TEST_PLUGIN_DATA_FOLDER", ("  " + data + " ").c_str(), 1);
  // The language has to be known, and the file below written, before the host loads the plug-in,
  // since the description is looked up during loading.
  global_strings().set(".language.id", u"EN");
  folder.add_language_file("data/plugin_description.lang", u"EN = Translated description\r\n");
  Loaded_Host host(folder);
  unsetenv("TEST_PLUGIN_DATA_FOLDER");
  ASSERT_EQ(host.container.entries().size(), 1u);
  const auto& e = host.container.entries()[0];
  // The blanks around the path are gone and the closing separator has been added: "  <path> "
  // became "<path>/".
  EXPECT_EQ(e.texts[plugin::PluginInfo::data_folder], utf8_to_utf16(data + "/"));
  EXPECT_EQ(e.texts[plugin::PluginInfo::description], u"Translated description");
}

// A thread a plug-in leaves behind faults in freed code, which names no one: the crash report
// names the libraries freed before, also those rejected after their code ran.
TEST(PluginLoader, EveryLibraryFreedIsNotedForTheCrashReport) {
  test_application();
  // The list belongs to the whole process, so tests run earlier may have filled part of it. This
  // test looks only at what comes after this position.
  const std::size_t before = plugin_slot::unloaded_plugin_count();
  // Two more names are about to be added. With a single place left the second would not fit, so
  // the test is skipped.
  if (before + 2 > plugin_slot::max_unloaded) GTEST_SKIP() << "the list is full in this process";
  auto noted = [before] {
    std::vector<std::string> names;
    for (std::size_t i = before; i < plugin_slot::unloaded_plugin_count(); ++i)
      names.push_back(plugin_slot::unloaded_plugin(i));
    return names;
  };
  Plugin_Folder folder;
  folder.add("good", "noted_good.so");
  folder.add("v5_17", "noted_v5_17.so");
  folder.add_text("noted_junk.so", "not a library\n");
  Loaded_Host host(folder);
  // Right after loading only the rejected library has been freed. The junk file is not noted, as
  // it did not become a loaded library, and the good one follows after the unload.
  EXPECT_EQ(noted(), std::vector<std::string>{"noted_v5_17.so"});
  host.container.unload_plugins();
  EXPECT_EQ(noted(), (std::vector<std::string>{"noted_v5_17.so", "noted_good.so"}));
}

TEST(PluginLoader, UnloadCallsEachPluginThenTakesItsUiDownBeforeFreeingTheLibrary) {
  test_application();
  Plugin_Folder folder;
  folder.add("good", "a.so");
  folder.add("good", "b.so");
  plugin::PluginContainer container;
  Test_Shell shell(container);
  std::vector<std::string> steps;
  std::vector<plugin::Plugin*> objects;
  auto system = plugin::Library_Loader::system();
  // A copy of the real loader with only close replaced: opening and looking up symbols still work
  // on the real libraries.
  plugin::Library_Loader recording = system;
  recording.close = [&](void* library) {
    // The log is copied into a string before the library is closed, because afterwards both the
    // function and the text it returns are gone.
    const std::string log = reinterpret_cast<const char* (*)()>(dlsym(library, "test_log"))();
    const bool torn_down = std::any_of(objects.begin(), objects.end(), [&](plugin::Plugin* p) {
      return p->module == library && p->torn_down;
    });
    steps.push_back(log + (torn_down ? "torn down" : "still up"));
    system.close(library);
  };
  container.set_library_loader(recording);
  // Flushes go into the same list as the closings, so their order relative to each other can be
  // checked.
  shell.on_flush = [&] { steps.push_back("flush"); };
  container.plugin_folder = folder.folder();
  container.load_plugins();
  ASSERT_EQ(container.loaded().size(), 2u);
  for (auto& p : container.loaded()) objects.push_back(p.get());
  // Called here and not left to the container's destructor: the callbacks refer to locals declared
  // after the container, which are destroyed before it.
  container.unload_plugins();
  // One plug-in is finished before the next begins: flush, then close. At each close the log
  // already ends in "unload;" and the interface is already torn down, so no step needing the
  // library's code comes after it is freed.
  EXPECT_EQ(steps, (std::vector<std::string>{"flush", "load1;unload;torn down", "flush",
                                             "load1;unload;torn down"}));
  EXPECT_TRUE(container.loaded().empty());
}
