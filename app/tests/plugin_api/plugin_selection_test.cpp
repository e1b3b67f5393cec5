// Colours, visibility and selection driven by a plug-in in the main window: each row is C calls
// of the probe inside its own callback, then the viewer's state is read.
#include <vector>

#include "grids/ost_tree_grid.h"
#include "ifc/ifc_schema_ids.h"
#include "plugin_api_support.h"
#include "plugin_host/plugin.h"
#include "render/ifc_renderer.h"
#include "ui/ribbon/ribbon.h"

using namespace plugin_api_test;
using plugin_abi::ObjectId;

namespace {

// Every product node under the node (the node included), in pre-order.
std::vector<Ifc_Tree_Node*> products_under(Ifc_Tree_Node* node) {
  std::vector<Ifc_Tree_Node*> out;
  // The node that follows the subtree in pre-order, or null when the subtree ends the tree; the
  // loop therefore tests for both.
  const Smp_Node* end = node->next_after_subtree();
  for (Smp_Node* n = node; n && n != end; n = n->next_in_tree())
    if (static_cast<Ifc_Tree_Node*>(n)->get_product()) out.push_back(static_cast<Ifc_Tree_Node*>(n));
  return out;
}

// Takes the first record and leaves: the product's own faces come before the mapped ones, and a
// product with neither gives 0.
uint8_t first_face_alpha(Ifc_Product* product) {
  for (auto& record : product->geometric_records()) return record.face_colour.a;
  for (auto& instance : product->mapped_records()) return instance.face_colour.a;
  return 0;
}

}  // namespace

// The table's rows work on one wall in turn and read the stored override after each; later steps
// read the records, the C getter and the whole scene.
TEST(PluginSelection, ColourOverridesByTheTable) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  Ifc_Tree_Node* wall = house.first_of_type(ifc_type::IfcWall);
  if (!wall) wall = house.first_of_type(ifc_type::IfcWallStandardCase);
  ASSERT_NE(wall, nullptr);
  Ifc_Product* product = wall->get_product();
  const ObjectId wall_id = House_Window::id_of(wall);
  auto h = house.handle();

  struct Row {
    const char* what;
    std::function<void()> act;
    uint8_t flag;
    Rgba colour;
  };
  // The low byte is red and the third byte blue, so 0x01FF0000 is blue with a top byte of 1. A
  // stored alpha of 1 is what the rgb call leaves to mean the records' own alpha, so a given 1
  // becomes 2 and the two stay apart. The calls with a transparency flag set the alpha themselves:
  // 102 for transparent, 255 for opaque.
  const Row rows[] = {
      {"top byte 1 is stored as 2", [&] { PLUGIN_FN(set_object_color)(h, wall_id, 0x01FF0000, false); }, 1, {0, 0, 255, 2}},
      {"rgb keeps the records' alpha", [&] { PLUGIN_FN(set_object_color_rgb)(h, wall_id, 0xFF0000FF, false); }, 1, {255, 0, 0, 1}},
      {"transparent colour", [&] { PLUGIN_FN(set_color)(h, wall_id, 0x00FF00, true); }, 1, {0, 255, 0, 102}},
      {"opaque colour of the node alone", [&] { PLUGIN_FN(set_color_object)(h, wall_id, 0x0000FF, false); }, 1, {255, 0, 0, 255}},
      {"default again", [&] { PLUGIN_FN(set_object_default_color)(h, wall_id, false); }, 0, {}},
  };
  for (const Row& row : rows) {
    house.in_callback(row.act);
    EXPECT_EQ(product->colour_override, row.flag) << row.what;
    if (row.flag) {
      const Rgba& c = product->override_colour;
      EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}),
                std::vector<int>({row.colour.r, row.colour.g, row.colour.b, row.colour.a}))
          << row.what;
    }
  }

  // The rgb override keeps each record's own alpha: an opaque wall stays opaque.
  house.in_callback([&] { PLUGIN_FN(set_object_color_rgb)(h, wall_id, 0x0000FF, false); });
  for (auto& record : product->geometric_records()) {
    EXPECT_EQ(record.face_colour.r, 255);
    // The override itself holds alpha 1 here, yet the record keeps 255.
    EXPECT_EQ(record.face_colour.a, 255);
  }

  // get_object_color writes only an override and answers 0 in every case.
  uint8_t rgba[4] = {9, 9, 9, 9};
  house.in_callback([&] { EXPECT_EQ(PLUGIN_FN(get_object_color)(h, wall_id, rgba), 0); });
  // The stored override comes out as it is, with the 1 in the alpha place and not the 255 of the
  // records.
  EXPECT_EQ(std::vector<int>({rgba[0], rgba[1], rgba[2], rgba[3]}), std::vector<int>({255, 0, 0, 1}));
  uint8_t untouched[4] = {9, 9, 9, 9};
  house.in_callback([&] {
    PLUGIN_FN(set_object_default_color)(h, wall_id, false);
    EXPECT_EQ(PLUGIN_FN(get_object_color)(h, wall_id, untouched), 0);
    EXPECT_EQ(PLUGIN_FN(get_object_color)(h, wall_id, nullptr), 0);
  });
  EXPECT_EQ(std::vector<int>({untouched[0], untouched[3]}), std::vector<int>({9, 9}));

  // The all-objects id colours every product; the default colour takes every override off.
  house.in_callback([&] {
    PLUGIN_FN(set_color)(h, PLUGIN_FN(get_all_objects_id)(h), 0x123456, true);
  });
  int products = 0, translucent = 0;
  for (Ifc_Product* p : w.get_renderer()->scene.products) {
    ++products;
    translucent += p->colour_override && p->override_colour.a == 102;
  }
  // With an empty scene the next line would compare 0 with 0.
  EXPECT_GT(products, 0);
  EXPECT_EQ(translucent, products);
  house.save_picture("all-objects-translucent-colour");
  house.in_callback([&] { PLUGIN_FN(set_default_color)(h, PLUGIN_FN(get_all_objects_id)(h)); });
  for (Ifc_Product* p : w.get_renderer()->scene.products) EXPECT_EQ(p->colour_override, 0);

  // A coloured wall for the picture.
  house.in_callback([&] {
    PLUGIN_FN(set_object_color)(h, wall_id, 0xFF0000FF, true);
    PLUGIN_FN(invalidate)(h);
  });
  EXPECT_TRUE(house.save_picture("wall-coloured-red"));
}

// Node flags change at once, while face colours and the selection list wait for invalidate, so the
// test reads them before and after that call. The steps share one storey, and each starts from the
// state the one before left.
TEST(PluginSelection, VisibilityWaitsForInvalidate) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Ifc_Tree_Node* storey = house.first_of_type(ifc_type::IfcBuildingStorey);
  ASSERT_NE(storey, nullptr);
  auto h = house.handle();
  const ObjectId storey_id = House_Window::id_of(storey);
  std::vector<Ifc_Tree_Node*> under = products_under(storey);
  ASSERT_GT(under.size(), 2u);
  Ifc_Product* element = nullptr;
  // The loop does not stop at a match, so the last fitting product is kept. Openings are passed
  // over, and so are products without records of their own.
  for (Ifc_Tree_Node* n : under)
    if (!n->is_opening() && n->get_product()->geometric_records().size() > 0) element = n->get_product();
  ASSERT_NE(element, nullptr);
  // Taken before the change: the alpha must hold this value until invalidate and then fall below
  // it.
  const uint8_t opaque = first_face_alpha(element);

  house.in_callback([&] { PLUGIN_FN(set_visible)(h, storey_id, 2); });
  for (Ifc_Tree_Node* n : under) EXPECT_TRUE(n->is_transparent());
  EXPECT_EQ(first_face_alpha(element), opaque) << "the colours wait for invalidate";
  house.in_callback([&] { PLUGIN_FN(invalidate)(h); });
  EXPECT_LT(first_face_alpha(element), opaque);
  EXPECT_TRUE(house.save_picture("storey-translucent"));

  // Hidden, then shown; a type outside 0-2 changes nothing; a null list nothing at all.
  struct Row {
    const char* what;
    std::function<void()> act;
    bool visible;
    bool transparent;
  };
  const ObjectId ids[] = {storey_id};
  // Transparency outlives hiding: type 2 above set it, type 0 clears visibility alone, and the bad
  // type and the null list leave that state as it is. Type 1 then shows the element and makes it
  // opaque.
  const Row rows[] = {
      {"hidden", [&] { PLUGIN_FN(set_object_visible)(h, storey_id, 0, true); }, false, true},
      {"bad type", [&] { PLUGIN_FN(set_visible)(h, storey_id, 7); }, false, true},
      {"null list", [&] { PLUGIN_FN(set_visible_many)(h, nullptr, 3, 1); }, false, true},
      {"listed, opaque", [&] { PLUGIN_FN(set_visible_many)(h, ids, 1, 1); }, true, false},
  };
  for (const Row& row : rows) {
    house.in_callback(row.act);
    EXPECT_EQ(element->tree_node()->is_visible(), row.visible) << row.what;
    EXPECT_EQ(element->tree_node()->is_transparent(), row.transparent) << row.what;
  }
  house.in_callback([&] {
    PLUGIN_FN(set_visible)(h, storey_id, 0);
    PLUGIN_FN(invalidate)(h);
  });
  EXPECT_TRUE(house.save_picture("storey-hidden"));

  // Taken out of the view: inactive and unselected; the window refreshes at invalidate.
  Tfrm_ifc_view& w = house.window();
  // Shows everything, then selects and invalidates, so the list holds entries that can be seen to
  // go.
  house.in_callback([&] {
    PLUGIN_FN(set_visible)(h, PLUGIN_FN(get_all_objects_id)(h), 1);
    PLUGIN_FN(select)(h, storey_id, true);
    PLUGIN_FN(invalidate)(h);
  });
  ASSERT_GT(w.get_renderer()->selecting.selection.count(), 0u);
  house.in_callback([&] { PLUGIN_FN(set_object_active)(h, storey_id, false, true); });
  EXPECT_FALSE(element->tree_node()->is_active());
  EXPECT_FALSE(element->tree_node()->is_selected());
  // The nodes are already unselected here, but the list still has the old entries.
  EXPECT_GT(w.get_renderer()->selecting.selection.count(), 0u)
      << "the list is rebuilt by invalidate";
  house.in_callback([&] { PLUGIN_FN(invalidate)(h); });
  EXPECT_EQ(w.get_renderer()->selecting.selection.count(), 0u);
}

// A hook on the listener asks for the picked object during the event, while the two logs tell
// which plug-in heard it.
TEST(PluginSelection, SelectManyModesAndTheOtherPluginHearsIt) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  auto h = house.handle();
  // A wall with an opening below it.
  Ifc_Tree_Node* host = nullptr;
  Ifc_Tree_Node* opening = nullptr;
  // Ends at the first opening whose parent has a product; that parent is the host.
  for (Smp_Node* n = w.get_model_tree()->first_root(); n && !opening; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->is_opening() && node->parent_node() && node->parent_node()->get_product()) {
      opening = node;
      host = node->parent_node();
    }
  }
  ASSERT_NE(opening, nullptr);
  Ifc_Tree_Node* storey = house.first_of_type(ifc_type::IfcBuildingStorey);
  const ObjectId ids[] = {House_Window::id_of(host), House_Window::id_of(storey)};

  struct Row {
    int mode;
    bool host_selected;
    bool opening_selected;
  };
  // The order matters. Mode 2 selects the host but not its opening, 0 unselects both, 1 selects
  // both. Mode -1 unselects the host and leaves the opening, so its true comes from the mode 1 row
  // before it.
  const Row rows[] = {{2, true, false}, {0, false, false}, {1, true, true}, {-1, false, true}};
  for (const Row& row : rows) {
    house.listener.clear_log();
    house.probe.clear_log();
    // Starts at -1, so the 0 expected below also proves that the listener's hook ran.
    int clicked = -1;
    struct Seen {
      int* clicked;
      plugin_abi::PluginHandle listener;
    } seen{&clicked, house.listener.handle()};
    house.listener.set_hook(
        ev_selection,
        [](void* data) {
          plugin_abi::PickPos pos{};
          auto* s = static_cast<Seen*>(data);
          *s->clicked = PLUGIN_FN(get_clicked_pos)(s->listener, &pos);
        },
        &seen);
    house.in_callback([&] { PLUGIN_FN(select_many)(h, ids, 2, row.mode); });
    // seen and clicked end with this pass of the loop, so the hook that points at them is taken
    // off first.
    house.listener.set_hook(ev_selection, nullptr, nullptr);
    EXPECT_EQ(host->is_selected(), row.host_selected) << "mode " << row.mode;
    EXPECT_EQ(opening->is_selected(), row.opening_selected) << "mode " << row.mode;
    EXPECT_NE(house.listener.log().find("selection;"), std::string::npos) << "mode " << row.mode;
    EXPECT_EQ(house.probe.log().find("selection;"), std::string::npos) << "the caller hears nothing";
    EXPECT_EQ(clicked, 0) << "no picked object during the event";
  }

  // Nothing at all for a null list or a count of 0.
  house.listener.clear_log();
  house.in_callback([&] {
    PLUGIN_FN(select_many)(h, nullptr, 2, 1);
    PLUGIN_FN(select_many)(h, ids, 0, 1);
  });
  EXPECT_EQ(house.listener.log(), "tab;") << "no selection event";

  // The openings leave the selection; the selection id re-selects, the all-objects id clears.
  house.in_callback([&] { PLUGIN_FN(unselect_openings)(h, ids[0]); });
  EXPECT_FALSE(opening->is_selected());
  house.in_callback([&] { PLUGIN_FN(select)(h, PLUGIN_FN(get_all_objects_id)(h), false); });
  EXPECT_EQ(w.get_renderer()->selecting.selection.count(), 0u);
  // An unknown id changes no node.
  house.in_callback([&] { PLUGIN_FN(unselect_openings)(h, 12345); });

  // A selected project becomes the property pages' object at invalidate.
  Ifc_Tree_Node* project = house.first_of_type(ifc_type::IfcProject);
  ASSERT_NE(project, nullptr);
  // The id is worked out from the object's global id, in UTF-8, instead of being looked up from
  // the node; select must accept it as the same project.
  const ObjectId project_id = PLUGIN_FN(calculate_object_id)(
      h, utf16_to_utf8(dynamic_cast<Ifc_Object*>(project->object())->global_id()).c_str());
  house.in_callback([&] {
    PLUGIN_FN(select)(h, project_id, true);
    PLUGIN_FN(invalidate)(h);
  });
  Ifc_Tree_Node* branch = project->find_property_branch();
  ASSERT_NE(branch, nullptr);
  // The grid's root is the first node below the project's property branch, not the branch itself.
  EXPECT_EQ(w.panel_widgets().grid_prop->getRoot(), branch->first_child());
  EXPECT_TRUE(house.save_picture("project-selected"));
}

// One call drives three things: the view option, the button's check and its image. Switching off
// first gives a known start whatever the option was before.
TEST(PluginSelection, SelectionColourButtonFollows) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  const int button = w.control("btn_selected_color");
  auto h = house.handle();
  house.in_callback([&] { PLUGIN_FN(use_selection_color)(h, false); });
  EXPECT_FALSE(w.get_renderer()->view_options.selection_colour);
  EXPECT_FALSE(w.is_button_checked(button));
  const int off_image = w.get_ribbon()->small_image(button);
  house.in_callback([&] { PLUGIN_FN(use_selection_color)(h, true); });
  EXPECT_TRUE(w.get_renderer()->view_options.selection_colour);
  EXPECT_TRUE(w.is_button_checked(button));
  const int on_image = w.get_ribbon()->small_image(button);
  EXPECT_NE(on_image, off_image);
  house.in_callback([&] { PLUGIN_FN(use_selection_color)(h, true); });
  EXPECT_EQ(w.get_ribbon()->small_image(button), on_image) << "again: no change";
}

// select_property stores a request in the plug-in's record, and invalidate carries it out and
// resets the set index to -1. The test reads the grid and the record after each request, then
// moves the row by hand to show that an old request does not return.
TEST(PluginSelection, PendingPropertyRowIsMadeCurrentOnce) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  auto h = house.handle();
  // A product with a property set that has properties.
  Ifc_Tree_Node* object = nullptr;
  Smp_Node* first_set = nullptr;
  for (Smp_Node* n = w.get_model_tree()->first_root(); n && !object; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    Ifc_Tree_Node* branch = node->get_product() ? node->find_property_branch() : nullptr;
    for (Smp_Node* s = branch ? branch->first_child() : nullptr; s; s = s->next_sibling()) {
      // The set needs a child, since two of the rows below expect the grid to stand on its first
      // property.
      if (dynamic_cast<Ifc_Root*>(static_cast<Ifc_Tree_Node*>(s)->object()) && s->first_child()) {
        object = node;
        first_set = s;
        break;
      }
    }
  }
  ASSERT_NE(object, nullptr);
  plugin::Plugin& probe = *w.get_plugins().loaded().front();
  const ObjectId id = House_Window::id_of(object);

  struct Row {
    int32_t property_index;
    bool value_column;
    Smp_Node* row;
    int column;
  };
  // Index -1 means the set's own row, which gets column 1 even though the value column is asked
  // for. Index 0 is the first property: column 2 with the value column, column 1 without.
  const Row rows[] = {{-1, true, first_set, 1}, {0, true, first_set->first_child(), 2},
                      {0, false, first_set->first_child(), 1}};
  for (const Row& row : rows) {
    house.in_callback([&] {
      // The selection is emptied first, so the object is the one selected when its property row is
      // asked for; invalidate has to come last, as it carries the request out.
      PLUGIN_FN(select)(h, PLUGIN_FN(get_all_objects_id)(h), false);
      PLUGIN_FN(select)(h, id, true);
      PLUGIN_FN(select_property)(h, 0, row.property_index, row.value_column);
      PLUGIN_FN(invalidate)(h);
    });
    EXPECT_EQ(w.panel_widgets().grid_prop->get_current_node(), row.row) << row.property_index;
    EXPECT_EQ(w.panel_widgets().grid_prop->Col(), row.column) << row.property_index;
    EXPECT_EQ(probe.pending_property_row.set_index, -1);
  }
  // A second invalidate leaves the row where the user put it.
  w.panel_widgets().grid_prop->setGridRow(0);
  const int user_row = w.panel_widgets().grid_prop->Row();
  house.in_callback([&] { PLUGIN_FN(invalidate)(h); });
  EXPECT_EQ(w.panel_widgets().grid_prop->Row(), user_row);
}

// The ids are taken while the model is open and used after it is closed. Three kinds go through
// the same calls: one object, all objects and the selection.
TEST(PluginSelection, IdsOfAClosedModelChangeNothing) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  auto h = house.handle();
  Ifc_Tree_Node* storey = house.first_of_type(ifc_type::IfcBuildingStorey);
  const ObjectId storey_id = House_Window::id_of(storey);
  const ObjectId all = PLUGIN_FN(get_all_objects_id)(h);
  const ObjectId selection = PLUGIN_FN(get_selected_id)(h);
  w.close_model();
  ASSERT_EQ(w.get_model_tree(), nullptr);
  uint8_t rgba[4] = {1, 2, 3, 4};
  house.in_callback([&] {
    for (ObjectId id : {storey_id, all, selection}) {
      PLUGIN_FN(set_color)(h, id, 0xFF, true);
      PLUGIN_FN(set_object_color)(h, id, 0xFF, true);
      PLUGIN_FN(set_visible)(h, id, 0);
      PLUGIN_FN(set_object_active)(h, id, false, true);
      PLUGIN_FN(select)(h, id, true);
      PLUGIN_FN(unselect_openings)(h, id);
      PLUGIN_FN(zoom_to)(h, id);
      EXPECT_EQ(PLUGIN_FN(get_object_color)(h, id, rgba), 0);
    }
    const ObjectId ids[] = {storey_id, all};
    PLUGIN_FN(select_many)(h, ids, 2, 1);
    PLUGIN_FN(set_visible_many)(h, ids, 2, 1);
    PLUGIN_FN(set_visible_many_objects)(h, ids, 2, 1);
    PLUGIN_FN(apply_select_rules)(h);
    // Comes last, so a refresh asked for by the calls above would be carried out with no model.
    PLUGIN_FN(invalidate)(h);
  });
  EXPECT_EQ(std::vector<int>({rgba[0], rgba[3]}), std::vector<int>({1, 4}));
  EXPECT_EQ(w.get_renderer()->selecting.selection.count(), 0u);
}

// The request is made from inside the draw event, while a pass is running. It must not get lost: a
// second draw event and a complete frame have to follow.
TEST(PluginSelection, InvalidateInsideADrawPassRestartsAfterThePaint) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  struct Draw {
    plugin_abi::PluginHandle handle;
    int calls = 0;
  } draw{house.handle()};
  house.probe.set_hook(
      ev_draw,
      [](void* data) {
        auto* d = static_cast<Draw*>(data);
        // Asked for once; a request from every draw would restart the view again and again, and
        // the frame might not complete.
        if (d->calls++ == 0) PLUGIN_FN(invalidate)(d->handle);
      },
      &draw);
  w.get_renderer()->invalidate(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return draw.calls > 0; }, test_support::event_bound_ms));
  // The restart came after that paint: the view draws again and completes its frame.
  EXPECT_TRUE(QTest::qWaitFor([&] { return draw.calls > 1 && w.get_renderer()->frame.complete(); },
                              test_support::event_bound_ms));
  // draw is a local, so the hook that points at it goes before the test ends.
  house.probe.set_hook(ev_draw, nullptr, nullptr);
}
