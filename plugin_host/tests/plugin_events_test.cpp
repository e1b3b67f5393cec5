// Events reaching the suite's real plug-ins: order, nesting, blocking, draw passes and pick
// blocks, the queued model-loaded event, and a plug-in that throws.
#include <gtest/gtest.h>

#include "exports/plugin_api.h"
#include "foundation/zip_file.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_units.h"
#include "plugin_test_support.h"
#include "render/ifc_renderer.h"

#include <QMenu>
#include <QWidget>

using namespace plugin_test;

namespace {

// Starts a host with two copies of the same plug-in, a.so at index 0 and b.so at index 1, so a
// test can compare who hears an event. Each plug-in writes its callbacks to a log such as
// "draw;click;", and the tests fire events at the container and then read both logs.
struct Two_Plugins {
  Two_Plugins() {
    test_application();
    folder.add("good", "a.so");
    folder.add("good", "b.so");
    host = std::make_unique<Loaded_Host>(folder);
    // Loading already logs an entry, "load1;", which the throwing test below still sees because it
    // builds its own host. Clearing it lets the tests compare against the whole log.
    for (auto& p : host->container.loaded()) clear_log(*p);
  }
  // Declared before host, so the folder is there when the host loads from it and is destroyed only
  // after the host.
  Plugin_Folder folder;
  std::unique_ptr<Loaded_Host> host;
};

}  // namespace

TEST(PluginEvents, APluginInsideItsOwnCallHearsNothingWhileTheOthersDo) {
  Two_Plugins t;
  {
    // The guard lasts for the inner scope only. The two events fired inside it are lost to plug-in
    // 0, not replayed later: its log starts with the tab event.
    plugin::DisableEvents inside(t.host->at(0));
    t.host->container.fire_selection_change();
    t.host->container.fire_measurement();
  }
  t.host->container.fire_tab_change();
  EXPECT_EQ(log_of(t.host->at(0)), "tab;");
  EXPECT_EQ(log_of(t.host->at(1)), "selection;measure;tab;");
}

TEST(PluginEvents, BlockedWhileLoadingExceptSaving) {
  Two_Plugins t;
  auto& c = t.host->container;
  c.events_blocked = true;
  c.fire_selection_change();
  c.fire_draw(0);
  c.fire_hover(nullptr, Vector3d{0, 0, 0});
  c.fire_draw_object_click(7);
  Recording_Entries writer;
  c.fire_save_qpf(writer);
  // The writer lives on this test's stack, so the container must not keep a pointer to it once the
  // save event returns.
  EXPECT_EQ(c.project_writer, nullptr);
  EXPECT_EQ(log_of(t.host->at(0)), "save;");
  EXPECT_EQ(log_of(t.host->at(1)), "save;");
}

TEST(PluginEvents, ModelLoadedRunsAfterThePaintAndHoldsBackDrawingUntilThen) {
  Two_Plugins t;
  auto& c = t.host->container;
  c.file_added = true;
  // This only queues the event. The draw and the click that follow are dropped, not postponed,
  // which is why the final logs hold a single draw and no click.
  c.on_model_loaded();  // inside the paint of the first complete frame
  c.fire_draw(0);
  c.fire_draw_object_click(1);
  EXPECT_EQ(log_of(t.host->at(0)), "");
  EXPECT_TRUE(c.model_loaded_pending());
  ASSERT_TRUE(process_events_until([&] { return !c.model_loaded_pending(); }));
  EXPECT_FALSE(c.file_added);
  c.fire_draw(0);
  EXPECT_EQ(log_of(t.host->at(0)), "model;draw;");
  EXPECT_EQ(log_of(t.host->at(1)), "model;draw;");
}

TEST(PluginEvents, EachPluginDrawsInItsOwnPickBlockAndOnlyItsBlockIsClicked) {
  Two_Plugins t;
  auto& c = t.host->container;
  std::vector<int32_t> bases;
  std::vector<int32_t> clicked;
  // The plug-ins get only the addresses of these function objects, so the objects have to outlive
  // every event that may call them.
  std::function<void()> draw_hook = [&] { bases.push_back(c.pick_id_base); };
  // The minus sign marks plug-in 0, so one shared vector shows both the object id and who was
  // clicked.
  std::function<void()> click_hook0 = [&] { clicked.push_back(-t.host->at(0).draw_object_id); };
  std::function<void()> click_hook1 = [&] { clicked.push_back(t.host->at(1).draw_object_id); };
  set_hook(t.host->at(0), hook_draw, &draw_hook);
  set_hook(t.host->at(1), hook_draw, &draw_hook);
  set_hook(t.host->at(0), hook_click, &click_hook0);
  set_hook(t.host->at(1), hook_click, &click_hook1);
  c.set_pass(PluginEvents::pass_pick);
  c.fire_draw(500);
  // Blocks are 10000 ids wide and follow the product count: 500 + 0 * 10000 for the first plug-in,
  // 500 + 1 * 10000 for the second.
  EXPECT_EQ(bases, (std::vector<int32_t>{500, 10500}));
  EXPECT_EQ(c.draw_pass, 3);
  // The view takes the product count off before it tells the container.
  c.fire_draw_object_click(10007);
  c.fire_draw_object_click(20001);  // past the last plug-in: nobody
  // 10007 falls in block 1 and leaves 7 as the plug-in's own id. 20001 would belong to block 2,
  // and there are only blocks 0 and 1.
  EXPECT_EQ(clicked, (std::vector<int32_t>{7}));
  EXPECT_EQ(t.host->at(1).draw_object_id, 0);
  EXPECT_EQ(log_of(t.host->at(0)), "draw;");
  EXPECT_EQ(log_of(t.host->at(1)), "draw;click;");
  // The hooks are destroyed before the host, which was declared first, so they are detached here
  // while they still exist.
  for (auto& p : c.loaded()) set_hook(*p, hook_draw, nullptr), set_hook(*p, hook_click, nullptr);
}

TEST(PluginEvents, AThrowingPluginIsSwitchedOffNamedAndTheOthersStillHearTheEvent) {
  test_application();
  Plugin_Folder folder;
  folder.add("thrower", "a_thrower.so");
  folder.add("good", "b_good.so");
  Loaded_Host host(folder);
  auto& c = host.container;
  plugin::Plugin& thrower = host.at(0);
  // Copied while the plug-in is still live, to show below that the old handle value no longer
  // finds anything.
  const plugin::PluginHandle handle = thrower.handle;
  global_strings().set("plugin.failed", u"Plug-in %s failed in %s (%s) and is off; 100%% sure");
  c.fire_selection_change();
  // The strings go away before the message is shown, yet the message expected below uses this
  // text. It therefore has to be composed while the event runs, and only its display is queued.
  global_strings().clear();
  EXPECT_EQ(log_of(host.at(1)), "load1;selection;");
  EXPECT_TRUE(host.shell.messages.empty());  // not inside the event
  ASSERT_TRUE(process_events_until([&] { return !host.shell.messages.empty(); }));
  ASSERT_EQ(host.shell.messages.size(), 1u);
  // The three %s take the plug-in's file name, the callback and the exception text, in that order.
  // The doubled percent sign comes through unchanged, so the text is not run through printf rules.
  EXPECT_EQ(host.shell.messages[0],
            u"Plug-in a_thrower.so failed in on_selection_change (broken on purpose) and is off; 100%% sure");
  EXPECT_TRUE(thrower.torn_down);
  EXPECT_EQ(plugin::handle_registry().find(handle), nullptr);
  EXPECT_EQ(c.entries()[0].status, plugin::status_disabled);
  // Switched off for good: no more callbacks, no more exports.
  c.fire_selection_change();
  c.fire_draw(0);
  // The one selection entry was logged before the throw; neither the second selection nor the draw
  // adds anything.
  EXPECT_EQ(log_of(thrower), "load1;selection;");
  QCoreApplication::processEvents();
  EXPECT_EQ(host.shell.messages.size(), 1u);
  EXPECT_EQ(plugin::api::get_selected_id(handle), 0u);
}

TEST(PluginEvents, ClickedAndHoveredPositionsOnlyInsideTheirEvents) {
  Two_Plugins t;
  auto& c = t.host->container;
  plugin::Plugin& p = t.host->at(0);
  Ifc_Product product;
  product.set_global_id(u"2O2Fr$t4X7Zf8NOew3FLOH");
  plugin::PickPos inside{};
  // Starting at -1 tells "the hook never ran" apart from both real answers, 0 and 1.
  int32_t answer = -1, answer_without_out = -1;
  std::function<void()> on_selection = [&] {
    answer = plugin::api::get_clicked_pos(p.handle, &inside);
    answer_without_out = plugin::api::get_clicked_pos(p.handle, nullptr);
  };
  set_hook(p, hook_selection, &on_selection);
  c.clicked_point = Vector3d{1, 2, 3};
  c.fire_selection_change(&product);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(answer_without_out, 1);
  EXPECT_EQ(inside.id, product.key());
  EXPECT_EQ(inside.x, 1);
  EXPECT_EQ(inside.z, 3);
  // A selection made without a pick, and any moment outside the event: 0, out untouched.
  c.fire_selection_change(nullptr);
  EXPECT_EQ(answer, 0);
  // Filled with non-zero values so that any write, even of zeros, would show.
  plugin::PickPos outside{42, 4, 5, 6};
  EXPECT_EQ(plugin::api::get_clicked_pos(p.handle, &outside), 0);
  EXPECT_EQ(outside.id, 42u);
  set_hook(p, hook_selection, nullptr);

  plugin::PickPos hovered{};
  std::function<void()> on_hover = [&] { plugin::api::get_hovered_pos(p.handle, &hovered); };
  set_hook(p, hook_hover, &on_hover);
  c.fire_hover(&product, Vector3d{7, 8, 9});
  EXPECT_EQ(hovered.id, product.key());
  EXPECT_EQ(hovered.y, 8);
  plugin::PickPos untouched{1, 1, 1, 1};
  plugin::api::get_hovered_pos(p.handle, &untouched);
  EXPECT_EQ(untouched.id, 1u);
  set_hook(p, hook_hover, nullptr);
}

TEST(PluginEvents, IdMapFirstNodeKeepsADuplicateIdAndClosingTheModelForgetsIt) {
  Two_Plugins t;
  auto& c = t.host->container;
  Ifc_Product first, twin;
  first.set_global_id(u"0aBcDeFgHiJkLmNoPqRsTu");
  // The same global id gives both products the same key. The root's product comes first in the
  // tree, so its node must win the lookup.
  twin.set_global_id(u"0aBcDeFgHiJkLmNoPqRsTu");
  first.set_type_id(ifc_type::IfcWall);
  twin.set_type_id(ifc_type::IfcWall);
  Ifc_Tree tree;
  auto* root = new Ifc_Tree_Node(1, ifc_type::IfcWall);
  root->set_object(&first);
  tree.add_root(root);
  auto* child = new Ifc_Tree_Node(2, ifc_type::IfcWall);
  child->set_object(&twin);
  root->add_child(child);
  t.host->shell.model = &tree;
  c.deliver_model_loaded();
  EXPECT_EQ(c.find_node(first.key()), root);
  // The ids for "selected" and "all objects" are not fixed numbers: here they are the root
  // product's key plus 1 and plus 2.
  EXPECT_EQ(c.get_selected_id(), first.key() + 1);
  EXPECT_EQ(c.get_all_objects_id(), first.key() + 2);
  EXPECT_EQ(plugin::api::get_selected_id(t.host->at(0).handle), first.key() + 1);
  // Fractions of a box come back unchanged for an object without geometry.
  plugin::ObjectPos pos{first.key(), 0.5, 0.5, 1};
  plugin::api::get_element_pos(t.host->at(0).handle, &pos);
  EXPECT_EQ(pos.x, 0.5);
  EXPECT_EQ(pos.z, 1);
  // The id map hands out raw node pointers, so it is emptied before the tree goes out of scope.
  c.close_model();
  t.host->shell.model = nullptr;
  EXPECT_EQ(c.find_node(first.key()), nullptr);
  EXPECT_EQ(c.get_selected_id(), 0u);
}

TEST(PluginEvents, ABlockedModelLoadStillClosesTheReaderAndNothingRunsAfterTeardown) {
  Two_Plugins t;
  plugin::Plugin& p = t.host->at(0);
  p.project_reader = std::make_unique<Zip_File>(t.folder.folder() + u"/none.qpf");
  {
    plugin::DisableEvents inside(p);
    t.host->container.deliver_model_loaded();
  }
  EXPECT_EQ(p.project_reader, nullptr);
  EXPECT_EQ(log_of(p), "");
  EXPECT_EQ(log_of(t.host->at(1)), "model;");
  p.release_ui();
  t.host->container.fire_selection_change();
  t.host->container.fire_draw(0);
  // Calls the plug-in directly, past the container, to show that the plug-in itself stays silent
  // after release_ui.
  p.call_on_hover();
  EXPECT_EQ(log_of(p), "");
  EXPECT_EQ(log_of(t.host->at(1)), "model;selection;draw;");
}

TEST(PluginEvents, RegisteringAgainReplacesAndNullUnregisters) {
  Two_Plugins t;
  plugin::Plugin& p = t.host->at(0);
  // Static because a callback is a plain function pointer and its lambda cannot capture. The
  // separate reset keeps the count right when the test is repeated in one process.
  static int second_calls = 0;
  second_calls = 0;
  plugin::api::on_selection_change(p.handle, [] { ++second_calls; });
  t.host->container.fire_selection_change();
  EXPECT_EQ(second_calls, 1);
  // The log stays empty because the new callback took the place of the plug-in's own logging one.
  EXPECT_EQ(log_of(p), "");
  plugin::api::on_selection_change(p.handle, nullptr);
  t.host->container.fire_selection_change();
  EXPECT_EQ(second_calls, 1);
}

TEST(PluginEvents, HoverObjectsSetTheViewsHoverListOnlyInsideTheHoverEvent) {
  Two_Plugins t;
  auto& c = t.host->container;
  plugin::Plugin& p = t.host->at(0);
  IfcRenderer view(nullptr, 0, NullRendererHost::instance(), c);
  t.host->shell.renderer = &view;
  Ifc_Product a, b;
  a.set_global_id(u"1aaaaaaaaaaaaaaaaaaaaa");
  b.set_global_id(u"1bbbbbbbbbbbbbbbbbbbbb");
  a.set_type_id(ifc_type::IfcWall);
  b.set_type_id(ifc_type::IfcWall);
  Ifc_Project project;
  project.set_global_id(u"0ppppppppppppppppppppp");
  project.set_type_id(ifc_type::IfcProject);
  Ifc_Tree tree;
  auto* root = new Ifc_Tree_Node(1, ifc_type::IfcProject);
  root->set_object(&project);
  tree.add_root(root);
  for (Ifc_Product* product : {&a, &b}) {
    auto* node = new Ifc_Tree_Node(2, ifc_type::IfcWall);
    node->set_object(product);
    root->add_child(node);
  }
  t.host->shell.model = &tree;
  // Builds the id map through which the ids below are resolved to products.
  c.deliver_model_loaded();
  // The project names no product: skipped.
  const plugin::ObjectId ids[] = {b.key(), project.get_key(), a.key()};
  plugin::api::set_hover_objects(p.handle, ids, 3);
  EXPECT_TRUE(view.pick.hover_list.empty());
  std::function<void()> on_hover = [&] { plugin::api::set_hover_objects(p.handle, ids, 3); };
  set_hook(p, hook_hover, &on_hover);
  c.fire_hover(&a, Vector3d{0, 0, 0});
  // The list keeps the caller's order, b before a, with the project left out from between them.
  EXPECT_EQ(view.pick.hover_list, (std::vector<Ifc_Product*>{&b, &a}));
  set_hook(p, hook_hover, nullptr);
  c.close_model();
  t.host->shell.model = nullptr;
  // The view and the tree are locals that die before the host, so the shell must drop its pointers
  // to them first.
  t.host->shell.renderer = nullptr;
}

namespace {
// At namespace scope because the callbacks capture nothing; the first member of each pair is the
// index of the plug-in that was called.
std::vector<std::pair<int, plugin::TabSheetChange>> sheet_changes;
int menu_seen = 0;
plugin::PluginContainer* menu_container = nullptr;
}  // namespace

TEST(PluginEvents, SheetChangesReachOnlyTheOwnerAndTheMenuIsThereDuringItsEvent) {
  Two_Plugins t;
  auto& c = t.host->container;
  QWidget a1, a2, b1, stranger;
  // A sheet's number is its position in this list plus one: a2 is reported as 2 and b1 as 1. The
  // stranger is in neither list, so its change reaches nobody.
  t.host->at(0).sheets = {&a1, &a2};
  t.host->at(1).sheets = {&b1};
  sheet_changes.clear();
  plugin::api::on_tab_sheet_change(t.host->at(0).handle, [](const plugin::TabSheetChange* change) {
    sheet_changes.push_back({0, *change});
  });
  plugin::api::on_tab_sheet_change(t.host->at(1).handle, [](const plugin::TabSheetChange* change) {
    sheet_changes.push_back({1, *change});
  });
  // From sheet a2 of the first plug-in to b1 of the second: the new page first.
  c.fire_tab_sheet_change(&b1, 0);
  c.fire_tab_sheet_change(&a2, 1);
  c.fire_tab_sheet_change(&stranger, 2);
  ASSERT_EQ(sheet_changes.size(), 2u);
  EXPECT_EQ(sheet_changes[0].first, 1);
  EXPECT_EQ(sheet_changes[0].second.sheet, 1);
  EXPECT_EQ(sheet_changes[0].second.value, 0);
  EXPECT_EQ(sheet_changes[1].first, 0);
  EXPECT_EQ(sheet_changes[1].second.sheet, 2);
  EXPECT_EQ(sheet_changes[1].second.value, 1);

  const int menu = 77;
  plugin::api::on_context_menu(t.host->at(0).handle, [] { menu_seen = menu_container->context_target; });
  // Set before the event fires, since the callback reads the target through this pointer. The
  // target is 77 only during the event and 0 again afterwards.
  menu_container = &c;
  c.fire_context_menu(menu);
  EXPECT_EQ(menu_seen, menu);
  EXPECT_EQ(c.context_target, 0);
  // The widgets are on the stack and die before the host, so the plug-ins must not still list them
  // when the host is torn down.
  for (auto& p : c.loaded()) p->sheets.clear();
}
