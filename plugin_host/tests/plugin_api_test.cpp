// The exported interface as a plug-in meets it: identifiers, the exported names and their
// version node, and calls from a plug-in's own thread.
#include <dlfcn.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "exports/plugin_api.h"
#include "foundation/hash.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "plugin_test_support.h"
#include "two_call_checker.h"

using namespace plugin_test;

TEST(PluginApi, ObjectIdsAreTheHashOfTheGlobalId) {
  test_application();
  Plugin_Folder folder;
  folder.add("good", "a.so");
  Loaded_Host host(folder);
  const plugin::PluginHandle h = host.at(0).handle;
  // The seed and the multiplier 16777619 are those of 32-bit FNV, but the arithmetic is 64 bits
  // wide. Each byte is multiplied in first and XORed after, as the one-byte case below spells out.
  EXPECT_EQ(hash64_str(""), 2166136261u);
  EXPECT_EQ(plugin::api::calculate_object_id(h, "abc"), 0xFB2E14EE439C2F4Bull);
  // Bytes from 0x80 on are sign-extended before the XOR.
  EXPECT_EQ(plugin::api::calculate_object_id(h, "\xC3"), (2166136261ull * 16777619ull) ^ 0xFFFFFFFFFFFFFFC3ull);
  // The key of a revised product is the hash of its global id with the revision index appended as
  // text, here a trailing 2, so a plug-in can compute it from the two parts.
  Ifc_Product revised;
  revised.set_global_id(u"1xYz$0123456789ABCDEFGH");
  revised.set_revision_index(2);
  EXPECT_EQ(plugin::api::calculate_object_id(h, "1xYz$0123456789ABCDEFGH2"), revised.key());
  // Without a model the pseudo ids are 0, and so is the id of a null text.
  EXPECT_EQ(plugin::api::calculate_object_id(h, nullptr), 0u);
  EXPECT_EQ(plugin::api::get_all_objects_id(h), 0u);
}

TEST(PluginApi, PseudoIdsAreTheFirstFreeValuesAboveTheLargestKeyAndNeverZero) {
  using Map = std::map<plugin::ObjectId, Ifc_Tree_Node*>;
  const uint64_t top = ~0ull;
  // The search goes up from the largest key, wraps at the top and skips 0 and keys in use. With
  // top, 1 and 3 taken, it passes 0 and 1, gives 2 to the selection, passes 3 and gives 4 to all.
  // An empty map gives 0 for both.
  const struct {
    Map map;
    plugin::ObjectId selection, all;
  } cases[] = {
      {{}, 0, 0},
      {{{5, nullptr}}, 6, 7},
      {{{top, nullptr}}, 1, 2},
      {{{top, nullptr}, {1, nullptr}, {3, nullptr}}, 2, 4},
      {{{top - 1, nullptr}}, top, 1},
  };
  for (const auto& c : cases) {
    const auto [selection, all] = plugin::pseudo_ids(c.map);
    EXPECT_EQ(selection, c.selection);
    EXPECT_EQ(all, c.all);
  }
}

TEST(PluginApi, TheProgramExportsExactlyTheInterfaceUnderItsVersionNode) {
  std::set<std::string> listed;
  {
    std::ifstream map(std::string(PLUGIN_HOST_SOURCE_DIR) + "/src/exports/plugin_exports.map");
    std::string line;
    // An exported name stands on a line of its own, indented by four blanks and closed by a
    // semicolon. Of the 11 characters of such a line for select, substr(4, 6) keeps the name. The
    // catch-all pattern is left out.
    while (std::getline(map, line))
      if (line.size() > 5 && line.rfind("    ", 0) == 0 && line.back() == ';' && line != "    *;")
        listed.insert(line.substr(4, line.size() - 5));
  }
  // Stops the test if the map was not found or its layout changed, as two empty sets would compare
  // equal further down.
  ASSERT_EQ(listed.size(), 168u);
  // The names are read from the running test program, so it has to be linked with the same version
  // map.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  FILE* nm = popen(("nm -D --defined-only '" + self + "'").c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> exported;
  char line[512];
  while (fgets(line, sizeof line, nm)) {
    std::string s(line);
    // The double @ marks a symbol's default version. The name lies between the last blank before
    // it and the marker.
    const auto at = s.find("@@CORVANE_PLUGIN_5.16");
    if (at == std::string::npos) continue;
    exported.insert(s.substr(s.rfind(' ', at) + 1, at - s.rfind(' ', at) - 1));
  }
  pclose(nm);
  EXPECT_EQ(exported, listed);
  // A library of ours that calls the C library's select keeps getting the C library's.
  void* library = dlopen(TEST_PLUGIN_DIR "/select_caller.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto call = reinterpret_cast<int (*)()>(dlsym(library, "call_select_with_zero_timeout"));
  // The library's own reference is bound to the C library's version of the symbol, so the
  // program's export of the same name does not take its place. With nothing ready, a zero timeout
  // makes select return 0.
  EXPECT_EQ(call(), 0);
  dlclose(library);
  // Plug-ins binding by name get ours.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "select"), reinterpret_cast<void*>(&plugin::api::select));
}

TEST(PluginApi, NeedSaveFlagsAndDebugTestAnswerOnAnyThread) {
  test_application();
  Plugin_Folder folder;
  folder.add("good", "a.so");
  Loaded_Host host(folder);
  const plugin::PluginHandle h = host.at(0).handle;
  // The main thread sits in join and handles no events, so a flag setter that waited for it would
  // hang the test here.
  std::thread([h] {
    plugin::api::need_save_qpf(h, true);
    plugin::api::need_save_changes(h, true);
  }).join();
  EXPECT_TRUE(host.container.is_save_qpf_needed());
  EXPECT_TRUE(host.container.is_save_changes_needed());
  host.container.reset_save_qpf();
  EXPECT_FALSE(host.container.is_save_qpf_needed());
  EXPECT_EQ(plugin::api::debug_test(nullptr, 1), &host.shell.ribbon);
  EXPECT_EQ(plugin::api::debug_test(h, 2), nullptr);
}

TEST(PluginApi, APluginThreadCallsThroughTheMainThreadAndIsReleasedWhenThePluginsUnload) {
  test_application();
  Plugin_Folder folder;
  folder.add("worker", "w.so");
  Loaded_Host host(folder);
  plugin::Plugin& w = host.at(0);
  auto rounds = test_export<int (*)()>(w, "test_worker_rounds");
  // Events must be handled while waiting, since the worker's calls are run by this thread. Three
  // rounds show that the worker gets its answers and carries on.
  ASSERT_TRUE(process_events_until([&] { return rounds() >= 3; }, test_support::event_bound_ms));
  // No model is loaded, so there is no selection id to hand out.
  EXPECT_EQ(test_export<uint64_t (*)()>(w, "test_worker_selected_id")(), 0u);
  EXPECT_EQ(test_export<int (*)()>(w, "test_worker_main_only")(), 0);
  EXPECT_TRUE(host.container.is_save_qpf_needed());
  // Its registration from the worker reached the main thread.
  host.container.fire_measurement();
  EXPECT_NE(std::string(log_of(w)).find("measure;"), std::string::npos);
  // The worker now waits in a call the main thread does not run; unloading releases it, and
  // the plug-in joins it in on_plugin_unload.
  host.container.unload_plugins();
  EXPECT_TRUE(host.container.loaded().empty());
}

TEST(PluginApi, TheTwoCallCheckerCatchesAnArrayThatWritesPastItsMaximum) {
  const std::vector<plugin::ObjectId> ids{11, 12, 13};
  // The pattern under test: a null array asks for the total, otherwise at most max entries are
  // written and their number is returned.
  std::function<int32_t(plugin::ObjectId*, uint32_t)> sound = [&](plugin::ObjectId* out, uint32_t max) {
    if (out == nullptr) return int32_t(ids.size());
    uint32_t n = 0;
    for (; n < max && n < ids.size(); ++n) out[n] = ids[n];
    return int32_t(n);
  };
  expect_two_call_pattern<plugin::ObjectId>(sound, 0xFEEDu);
  // With a maximum of 0 this one writes an entry yet returns 0, so the returned count looks right
  // and only the overwritten fill value gives it away.
  std::function<int32_t(plugin::ObjectId*, uint32_t)> overruns = [&](plugin::ObjectId* out, uint32_t max) {
    if (out == nullptr) return int32_t(ids.size());
    // A maximum of 0 taken as 1: the classic slip.
    const uint32_t n = std::min<uint32_t>(std::max<uint32_t>(max, 1), uint32_t(ids.size()));
    std::copy(ids.begin(), ids.begin() + n, out);
    return int32_t(std::min<uint32_t>(max, n));
  };
  // Passes only if the checker reports exactly one non-fatal failure containing this text, so a
  // checker that noticed nothing would fail the test.
  EXPECT_NONFATAL_FAILURE(expect_two_call_pattern<plugin::ObjectId>(overruns, 0xFEEDu), "written past");
}

TEST(PluginApi, MainThreadOnlyExportsAnswerZeroAtOnceWhileTheMainThreadIsHeld) {
  test_application();
  Plugin_Folder folder;
  folder.add("good", "a.so");
  Loaded_Host host(folder);
  const plugin::PluginHandle h = host.at(0).handle;
  // A call that really read the plug-in would return 5, which tells a refusal apart from an id
  // that was never set.
  host.at(0).draw_object_id = 5;
  // Start values differ from the expected answers, so a call that never came back with a result
  // cannot pass for a refusal.
  int32_t clicked = -1, draw_id = -1;
  bool reading = true;
  // The main thread only joins: it handles no event meanwhile.
  std::thread([&] {
    plugin::PickPos pos{};
    clicked = plugin::api::get_clicked_pos(h, &pos);
    draw_id = plugin::api::get_draw_object_id(h);
    reading = plugin::api::begin_read_qpf(h, u"entry");
  }).join();
  EXPECT_EQ(clicked, 0);
  EXPECT_EQ(draw_id, 0);
  EXPECT_FALSE(reading);
}

TEST(PluginApi, APluginThreadGetsWholeIdsOfTheLoadedModel) {
  test_application();
  Plugin_Folder folder;
  folder.add("worker", "w.so");
  Loaded_Host host(folder);
  Ifc_Product product;
  product.set_global_id(u"3vB2YO$MX4xv5uCqZZG05x");
  product.set_type_id(ifc_type::IfcWall);
  Ifc_Tree tree;
  // The node points at the product on the stack, which is declared before the tree and so outlives
  // it.
  auto* node = new Ifc_Tree_Node(1, ifc_type::IfcWall);
  node->set_object(&product);
  tree.add_root(node);
  host.shell.model = &tree;
  host.container.deliver_model_loaded();
  const uint64_t selection = host.container.get_selected_id();
  // Both halves must be non-zero, or an id cut to 32 bits on its way to the worker could still
  // compare equal.
  ASSERT_NE(selection >> 32, 0u);
  ASSERT_NE(selection & 0xFFFFFFFFu, 0u);
  auto seen = test_export<uint64_t (*)()>(host.at(0), "test_worker_selected_id");
  // The worker may have noted 0 before the model arrived, so the test waits for the value to turn
  // up instead of reading it once.
  EXPECT_TRUE(
      process_events_until([&] { return seen() == selection; }, test_support::event_bound_ms));
  // The worker has to be gone and the model closed before the tree, a local of this test, is
  // destroyed.
  host.container.unload_plugins();
  host.container.close_model();
}
