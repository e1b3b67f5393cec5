// Object lists, states, hierarchy and object records, through the exported functions, over the
// sample house.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include "foundation/hash.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/open_file.h"
#include "model_host_fixture.h"
#include "two_call_checker.h"

using namespace plugin_test;
namespace api = plugin::api;
using plugin::ObjectId;

namespace {

// An id that the tests treat as naming no object, used to check what each export gives for an
// unknown one.
constexpr ObjectId no_such_object = 0x1234567887654321ull;

// The two-call pattern of an id list export.
void expect_id_list(const std::function<int32_t(ObjectId*, uint32_t)>& call) {
  expect_two_call_pattern<ObjectId>(call, ObjectId(0xA5A5A5A5A5A5A5A5ull));
}

}  // namespace

TEST(PluginObjects, ListsFollowTheTreeOrTheIdOrderAndKeepTheTwoCallPattern) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  const std::vector<ObjectId> all = m.all_ids();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.size(), m.host().container.id_map().size());
  // Tree order: the project first, as calculate_object_id names it from its GlobalId.
  EXPECT_EQ(all.front(), api::calculate_object_id(m.h, "0bdsashlbJ0RCaZmm9WaR9"));
  // The tree's order differs from ascending ids in this model, so this order can be told apart
  // from the sorted one expected further down. The set then shows that no id is listed twice.
  EXPECT_FALSE(std::is_sorted(all.begin(), all.end()));
  EXPECT_EQ(std::set<ObjectId>(all.begin(), all.end()).size(), all.size());

  // Visible and active: ascending ids.
  const ObjectId wall = m.id_named(u"Ground floor south wall");
  // Hiding the wall must take it out of the visible list but leave it in the active one, so the
  // two lists differ by exactly this id.
  m.node(wall)->set_visible(false);
  std::vector<ObjectId> visible(all.size());
  // The buffer has room for all objects and is then cut to the number the export returned.
  visible.resize(size_t(api::get_visible(m.h, visible.data(), uint32_t(visible.size()))));
  std::vector<ObjectId> expected = all;
  std::sort(expected.begin(), expected.end());
  std::vector<ObjectId> active(all.size());
  active.resize(size_t(api::get_active(m.h, active.data(), uint32_t(active.size()))));
  EXPECT_EQ(active, expected);
  // Done after the active list has been compared, since that one still contains the wall.
  expected.erase(std::find(expected.begin(), expected.end(), wall));
  EXPECT_EQ(visible, expected);

  m.view->select_node(m.node(wall), true, false, true);
  std::vector<ObjectId> selected(4, 0);
  // The return value is the number of selected objects, not the size of the buffer: 1 with room
  // for 4.
  EXPECT_EQ(api::get_selected(m.h, selected.data(), 4), 1);
  EXPECT_EQ(selected[0], wall);

  using namespace std::placeholders;
  expect_id_list(std::bind(api::get_all_objects, m.h, _1, _2));
  expect_id_list(std::bind(api::get_visible, m.h, _1, _2));
  expect_id_list(std::bind(api::get_active, m.h, _1, _2));
  expect_id_list(std::bind(api::get_selected, m.h, _1, _2));
  expect_id_list(std::bind(api::get_childs, m.h, all.front(), _1, _2));
  expect_id_list(std::bind(api::get_childs, m.h, m.id_named(u"Ground floor"), _1, _2));
  expect_id_list(std::bind(api::get_childs, m.h, api::get_all_objects_id(m.h), _1, _2));
}

TEST(PluginObjects, ADuplicateGlobalIdIsListedOnceWithItsFirstNode) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  const ObjectId first = m.id_named(u"Ground floor south wall");
  const ObjectId second = m.id_named(u"Ground floor north wall");
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  Ifc_Product* copy = m.node(second)->get_product();
  // Two products now carry one GlobalId. Ids are made from it, so the model is delivered once more
  // to have them built again. The first node keeps the id, and the north wall's former id
  // disappears from the list.
  copy->set_global_id(m.node(first)->get_product()->global_id());
  m.host().container.deliver_model_loaded();
  const std::vector<ObjectId> all = m.all_ids();
  EXPECT_EQ(std::count(all.begin(), all.end(), first), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), second), 0);
  // The count given for a null buffer must leave out the duplicate as well, or a plug-in would
  // allocate for one object too many.
  EXPECT_EQ(int32_t(all.size()), api::get_all_objects(m.h, nullptr, 0));
}

TEST(PluginObjects, StatesOfNodes) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  const ObjectId wall = m.id_named(u"Ground floor south wall");
  const ObjectId door = m.id_named(u"Front door");
  Ifc_Tree_Node* w = m.node(wall);
  Ifc_Tree_Node* d = m.node(door);
  // The wall hidden with its translucent bit still set; the door selected and translucent.
  w->set_transparent(true);
  w->set_visible(false);
  d->set_transparent(true);
  m.view->select_node(d, true, false, true);

  const ObjectId ids[3] = {wall, door, no_such_object};
  plugin::ObjectState states[3];
  // Filled with 0x77 so that a field the export does not write cannot pass for a 0, above all in
  // the row of the unknown id.
  std::memset(states, 0x77, sizeof states);
  api::get_object_state(m.h, ids, states, 3);
  // Visibility is 0 for hidden, 2 for translucent. The wall has both settings and gives 0, so
  // hidden wins. The unknown id gives zeros throughout, also for active.
  const struct {
    int32_t visibility;
    uint8_t active, selected;
  } expected[3] = {{0, 1, 0}, {2, 1, 1}, {0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(states[i].visibility, expected[i].visibility) << i;
    EXPECT_EQ(states[i].active, expected[i].active) << i;
    EXPECT_EQ(states[i].selected, expected[i].selected) << i;
  }
  // The single queries split up what the state record puts in one number: the door is visible and
  // transparent at once, while the hidden wall counts as neither.
  const struct {
    ObjectId id;
    int32_t visible, transparent, selected, active;
  } flags[] = {{wall, 0, 0, 0, 1}, {door, 1, 1, 1, 1}, {no_such_object, 0, 0, 0, 0}};
  for (const auto& f : flags) {
    EXPECT_EQ(api::is_visible(m.h, f.id), f.visible);
    EXPECT_EQ(api::is_transparent(m.h, f.id), f.transparent);
    EXPECT_EQ(api::is_selected(m.h, f.id), f.selected);
    EXPECT_EQ(api::is_active(m.h, f.id), f.active);
  }
  // Null arrays: nothing at all.
  std::memset(states, 0x77, sizeof states);
  api::get_object_state(m.h, nullptr, states, 3);
  // Four bytes of 0x77 read as one 32-bit number: the record is exactly as it was filled.
  EXPECT_EQ(states[0].visibility, 0x77777777);
}

TEST(PluginObjects, InformationRecordsAndAncestors) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  const ObjectId all = api::get_all_objects_id(m.h);
  const ObjectId project = m.id_named(u"Sample house");
  const ObjectId storey = m.id_named(u"Ground floor");
  const ObjectId wall = m.id_named(u"Ground floor south wall");
  const ObjectId opening = m.id_named(u"Opening for Door 0-S-1");
  ASSERT_NE(project, 0u);
  ASSERT_NE(opening, 0u);
  // Building and site are taken from the hierarchy exports themselves, going up from the wall, and
  // the rows below then check them as parents of the storey and the building's own parent in the
  // tree.
  const ObjectId building = api::get_building(m.h, wall);
  const ObjectId site = api::get_parent(m.h, building);

  // The wall and the opening share kind 5 and differ in sub_kind. A step_id of -1 means that the
  // number is not compared. The opening's parent is the wall it cuts, and an unknown id gets the
  // all-objects id as its parent while a model is open.
  const struct {
    ObjectId id;
    int32_t kind, sub_kind;
    const char* type;
    int32_t step_id;
    ObjectId parent;
  } rows[] = {
      {project, 1, 0, "IfcProject", 18, all},
      {site, 2, 0, "IfcSite", -1, project},
      {storey, 4, 0, "IfcBuildingStorey", 57, building},
      {wall, 5, 16, "IfcWall", 81, storey},
      {opening, 5, 1, "IfcOpeningElement", 90, wall},
      {no_such_object, 0, 0, nullptr, 0, all},
  };
  for (const auto& r : rows) {
    plugin::ObjectInfo info;
    // Filled with 0x55 so that fields left unwritten show up, in particular the type name of the
    // unknown id, which must become null.
    std::memset(&info, 0x55, sizeof info);
    api::get_object_info(m.h, &r.id, &info, 1);
    EXPECT_EQ(info.kind, r.kind) << r.type;
    EXPECT_EQ(info.sub_kind, r.sub_kind) << r.type;
    if (r.type) {
      EXPECT_STREQ(info.type_name, r.type);
    } else {
      EXPECT_EQ(info.type_name, nullptr);
    }
    if (r.step_id >= 0) {
      EXPECT_EQ(info.step_id, r.step_id) << r.type;
    }
    EXPECT_EQ(info.parent, r.parent) << r.type;
    // The record and the single export must agree on the parent.
    EXPECT_EQ(api::get_parent(m.h, r.id), r.parent) << r.type;
  }
  plugin::ObjectInfo info{};
  api::get_object_info(m.h, &project, &info, 1);
  EXPECT_EQ(std::u16string(info.name), u"Sample house");
  EXPECT_EQ(std::u16string(info.description), u"Two-storey sample house");

  // Enclosing objects: the object itself counts; none gives the all-objects id.
  EXPECT_EQ(api::get_storey(m.h, storey), storey);
  EXPECT_EQ(api::get_storey(m.h, wall), storey);
  EXPECT_EQ(api::get_storey(m.h, project), all);
  EXPECT_EQ(api::get_project(m.h, wall), project);
  EXPECT_EQ(api::get_building(m.h, no_such_object), all);

  plugin::ObjectInfo2 info2;
  std::memset(&info2, 0x55, sizeof info2);
  api::get_object_info2(m.h, &wall, &info2, 1);
  EXPECT_EQ(info2.project, project);
  EXPECT_EQ(info2.building, building);
  EXPECT_EQ(info2.storey, storey);
  EXPECT_EQ(std::u16string(info2.tag), u"W-00-S");
  EXPECT_EQ(std::u16string(info2.global_id), u"1ZprcKCEPLQBXdXVLRdYHp");
  EXPECT_EQ(info2.user_data, nullptr);
  // The record still holds the wall's values from the call before, so the null tag shows that the
  // export overwrites fields that do not apply to the project.
  api::get_object_info2(m.h, &project, &info2, 1);
  EXPECT_EQ(info2.tag, nullptr);
  EXPECT_EQ(info2.storey, all);
  EXPECT_EQ(info2.project, project);

  // Children: the nearest products below, through the category nodes.
  ObjectId children[4] = {};
  EXPECT_EQ(api::get_childs(m.h, all, children, 4), 1);
  EXPECT_EQ(children[0], project);
  EXPECT_EQ(api::get_childs(m.h, site, children, 4), 1);
  EXPECT_EQ(children[0], building);
  // The usual two calls: a null buffer gives the count, then a buffer of that size is filled.
  std::vector<ObjectId> below(size_t(api::get_childs(m.h, storey, nullptr, 0)));
  api::get_childs(m.h, storey, below.data(), uint32_t(below.size()));
  // The same children found from the other direction, by asking each object for its parent.
  // Comparing sets leaves the order out of it.
  std::set<ObjectId> parented;
  for (ObjectId id : m.all_ids())
    if (api::get_parent(m.h, id) == storey) parented.insert(id);
  EXPECT_EQ(std::set<ObjectId>(below.begin(), below.end()), parented);
  EXPECT_EQ(api::get_childs(m.h, no_such_object, nullptr, 0), 0);
}

TEST(PluginObjects, UserDataIsKeptAsGivenForTheSelectionTheSubtreeOrEverything) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  const ObjectId storey = m.id_named(u"Ground floor");
  const ObjectId wall = m.id_named(u"Ground floor south wall");
  const ObjectId door = m.id_named(u"Front door");
  const ObjectId upper = m.id_named(u"First floor");
  // The exports hand back the pointer itself, and the checks compare addresses, not text. The
  // plug-in therefore has to keep the memory behind it alive.
  const char16_t mine[] = u"mine";
  const char16_t other[] = u"other";

  // With false only the storey gets the pointer. The same call with true also reaches the wall
  // below it, but not the other storey.
  api::set_user_data(m.h, storey, mine, false);
  EXPECT_EQ(api::get_user_data(m.h, storey), mine);
  EXPECT_EQ(api::get_user_data(m.h, wall), nullptr);
  api::set_user_data(m.h, storey, mine, true);
  EXPECT_EQ(api::get_user_data(m.h, wall), mine);
  EXPECT_EQ(api::get_user_data(m.h, upper), nullptr);
  m.view->select_node(m.node(door), true, false, true);
  // The id for the selection stands for whatever is selected now, here the door. The wall, set
  // through its storey before, keeps its own value.
  api::set_user_data(m.h, api::get_selected_id(m.h), other, false);
  EXPECT_EQ(api::get_user_data(m.h, door), other);
  EXPECT_EQ(api::get_user_data(m.h, wall), mine);
  plugin::ObjectInfo2 info2{};
  api::get_object_info2(m.h, &door, &info2, 1);
  EXPECT_EQ(info2.user_data, other);
  // The all-objects id reaches each object even without the subtree flag, and a null pointer
  // clears what was there.
  api::set_user_data(m.h, api::get_all_objects_id(m.h), nullptr, false);
  for (ObjectId id : m.all_ids()) EXPECT_EQ(api::get_user_data(m.h, id), nullptr);
  // One value is set again so that closing the model below has something to forget.
  api::set_user_data(m.h, wall, mine, false);
  EXPECT_EQ(api::get_user_data(m.h, no_such_object), nullptr);

  // A closed model forgets it with the ids.
  m.host().container.close_model();
  EXPECT_EQ(api::get_user_data(m.h, wall), nullptr);
  EXPECT_TRUE(m.host().container.user_data.empty());
}

TEST(PluginObjects, BoundsAreAbsoluteAndRepresentationsCounted) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  const ObjectId project = m.id_named(u"Sample house");
  const ObjectId wall = m.id_named(u"Ground floor south wall");
  double box[6];
  ASSERT_TRUE(api::get_bounds(m.h, project, box));
  // The tree keeps its box around the model's centre, and adding the offset gives the file's
  // coordinates. The project's bounds must equal the whole tree's box moved in this way.
  const Vector3d offset = model_offset();
  const Ifc_Tree& tree = *m.model.tree;
  const double expected[6] = {tree.box_min.x + offset.x, tree.box_min.y + offset.y,
                              tree.box_min.z + offset.z, tree.box_max.x + offset.x,
                              tree.box_max.y + offset.y, tree.box_max.z + offset.z};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-9) << i;
  // Absolute: the file's own coordinates (the house spans 0-10 m in x, the roof overhangs
  // 0.3 m), not the ones around the model's centre the view works in.
  EXPECT_NEAR(box[0], -0.3, 1e-9);
  EXPECT_NEAR(box[3], 10.3, 1e-9);
  // With an offset of 0 both kinds of coordinates would be equal and the checks above would prove
  // nothing.
  EXPECT_NE(offset.x, 0.0);

  // Distinct values show that a refused call leaves the caller's box alone.
  double untouched[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(api::get_bounds(m.h, no_such_object, untouched));
  EXPECT_FALSE(api::get_bounds(m.h, wall, nullptr));
  EXPECT_EQ(untouched[0], 1);

  // Display records are made at the first draw: until then the wall has none.
  EXPECT_EQ(api::has_representation(m.h, wall), 0);
  // An empty record stands in for one made by drawing: the answer follows the presence of records,
  // not what is in them. Clearing the list removes it again.
  m.node(wall)->get_product()->geometric_records().emplace_back();
  EXPECT_EQ(api::has_representation(m.h, wall), 1);
  m.node(wall)->get_product()->geometric_records().clear();
  EXPECT_EQ(api::has_representation(m.h, project), 0);
  EXPECT_EQ(api::has_representation(m.h, no_such_object), 0);
}

TEST(PluginObjects, TwoFilesAndNoModel) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  ASSERT_EQ(add_model_files(*m.model.tree, *m.model.layers, {fixture_file("plugin_properties.ifc")}), 0);
  // The second file is added to the tree of the first. The view gets the changed model and the
  // event is delivered again, so that the new objects have ids before they are looked up.
  m.view->set_model(m.model.tree.get());
  m.host().container.deliver_model_loaded();
  const ObjectId second_project = m.id_named(u"Properties");
  ASSERT_NE(second_project, 0u);
  ObjectId children[4] = {};
  // Asking for the top level gives the first file's project alone, even though the second project
  // has an id and is found as the project of its own object P1.
  EXPECT_EQ(api::get_childs(m.h, api::get_all_objects_id(m.h), children, 4), 1);
  EXPECT_EQ(children[0], m.id_named(u"Sample house"));
  EXPECT_EQ(api::get_project(m.h, m.id_named(u"P1")), second_project);

  m.host().container.close_model();
  EXPECT_EQ(api::get_all_objects(m.h, nullptr, 0), 0);
  EXPECT_EQ(api::get_childs(m.h, api::get_all_objects_id(m.h), nullptr, 0), 0);
  // With no model the count is 0 and the caller's buffer stays as it was.
  ObjectId out[2] = {7, 7};
  EXPECT_EQ(api::get_all_objects(m.h, out, 2), 0);
  EXPECT_EQ(out[0], 7u);
}

TEST(PluginObjects, IdsOfAClosedModelNameNothing) {
  Model_Host m(sample_file("house-ifc4.ifc"));
  // The ids are taken while the model is open and used after it is closed, as a plug-in that kept
  // them would do.
  const ObjectId wall = m.id_named(u"Ground floor south wall");
  const ObjectId storey = m.id_named(u"Ground floor");
  m.host().container.close_model();
  plugin::ObjectInfo info;
  std::memset(&info, 0x55, sizeof info);
  api::get_object_info(m.h, &wall, &info, 1);
  EXPECT_EQ(info.kind, 0);
  // Without a model the parent is 0. This differs from an unknown id in an open model, whose
  // parent is the all-objects id.
  EXPECT_EQ(info.parent, 0u);
  double box[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(api::get_bounds(m.h, wall, box));
  EXPECT_EQ(box[0], 1);
  EXPECT_EQ(api::is_visible(m.h, wall), 0);
  EXPECT_EQ(api::get_childs(m.h, storey, nullptr, 0), 0);
  EXPECT_EQ(api::first_geometry(m.h, wall), 0);
  EXPECT_EQ(api::get_volume(m.h, wall), 0.0);
  EXPECT_EQ(api::get_property_sets(m.h, wall, nullptr, 0), 0);
  EXPECT_EQ(api::get_object_materials(m.h, wall, nullptr, 0), 0);
  EXPECT_EQ(api::get_parent(m.h, wall), 0u);
  // Setting must be refused as well, even with the subtree flag, or the entry would stay in the
  // map for an object that no longer exists.
  api::set_user_data(m.h, wall, u"x", true);
  EXPECT_TRUE(m.host().container.user_data.empty());
}
