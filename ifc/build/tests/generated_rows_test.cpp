// Generated property groups of a small hand-written model: the element's own attributes, its
// location and box, its revision changes and its memberships, and the gate that turns the
// per-element groups off.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/shell_services.h"
#include "ifc/generated_rows.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_properties.h"
#include "ifc/ifc_units.h"
#include "ifc/lay_tree.h"
#include "ifc/layer_tree_build.h"
#include "ifc/step_renumber.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

using Row = std::pair<std::string, std::string>;

// Turns a value into text by its kind. The first test is a range, so it relies on the kinds from
// length to mass being consecutive and all keeping their number in value.d. std::to_string writes
// six decimals: 7.0 becomes "7.000000". A kind not handled here gives "?".
std::string row_value(const Ifc_Property_Single_Value& row) {
  const Ifc_Value& v = row.value();
  if (v.kind >= step_kind_length && v.kind <= step_kind_mass) return std::to_string(v.value.d);
  if (v.kind == step_kind_logical) return v.value.b ? "true" : "false";
  if (v.kind == step_kind_text) return narrow(v.value.text);
  if (v.kind == step_kind_integer) return std::to_string(v.value.i);
  return "?";
}

// Returns the first group with this caption, or null when the node has no property branch or no
// such group. Captions are compared whole, including the leading space most groups have.
const Ifc_Tree_Node* group_of(const Ifc_Tree_Node* node, const std::string& caption) {
  const Ifc_Tree_Node* branch = node->find_property_branch();
  for (const Ifc_Tree_Node* g = branch ? branch->first_child_node() : nullptr; g;
       g = g->next_sibling_node())
    if (g->object() && narrow(g->object()->get_name()) == caption) return g;
  return nullptr;
}

// The rows of a generated group in their order; empty when there is no such group.
std::vector<Row> rows_of(const Ifc_Tree_Node* node, const std::string& caption) {
  std::vector<Row> rows;
  const Ifc_Tree_Node* group = group_of(node, caption);
  for (const Ifc_Tree_Node* r = group ? group->first_child_node() : nullptr; r;
       r = r->next_sibling_node()) {
    // A child that is not a single value row, or has no object, is left out rather than reported.
    const auto* row = dynamic_cast<const Ifc_Property_Single_Value*>(r->object());
    if (row) rows.emplace_back(narrow(row->get_name()), row_value(*row));
  }
  return rows;
}

// Keeps order and repeats, so comparing the result checks the exact set of rows and not just their
// presence.
std::vector<std::string> captions_of(const std::vector<Row>& rows) {
  std::vector<std::string> v;
  for (const Row& r : rows) v.push_back(r.first);
  return v;
}

// Gives the first match only; a caption that may repeat, such as "System", has to be collected by
// the caller. "(none)" lets a test expect that a row is absent.
std::string value_of(const std::vector<Row>& rows, const std::string& caption) {
  for (const Row& r : rows)
    if (r.first == caption) return r.second;
  return "(none)";
}

// For a missing row std::stod gets "(none)" and throws, so the test fails there instead of
// comparing a made-up number.
double number_of(const std::vector<Row>& rows, const std::string& caption) {
  return std::stod(value_of(rows, caption));
}

// A loaded model with its layer tree and all generated rows of a load.
struct Rows_Model {
  // Everything happens in the constructor, so a test that needs boxes or an offset must set them
  // through before_rows; set afterwards, they would not reach the rows.
  explicit Rows_Model(bool dont_read_properties = false,
                      const std::function<void(Ifc_Tree&)>& before_rows = nullptr)
      : model(data_path("layer_tree.ifc"), 0, dont_read_properties) {
    // A failed load leaves the layers empty and generates no rows, so each test asserts built()
    // first.
    if (!model.built()) return;
    // The branches come first because the membership rows at the end are made from the layer tree,
    // not from the model tree.
    build_type_branch(model.tree(), layers);
    build_membership_branches(model.tree(), layers);
    // Runs on the loaded tree before the first row is made. The default is an empty function,
    // which tests false.
    if (before_rows) before_rows(model.tree());
    add_element_specific_rows_all(model.tree());
    finish_object_rows();
    add_location_rows_all(model.tree());
    add_membership_rows(layers);
  }
  Ifc_Tree_Node* node(const std::string& label) { return find_one(model.tree(), label); }

  // Declared before the layers, which are filled from its tree, and so destroyed after them.
  Loaded model;
  Lay_Tree layers;
};

}  // namespace

TEST(GeneratedRows, ElementSpecificRowsOfSlabsAndProject) {
  // Set before the model is built, because the FileName row is made during construction. The name
  // is shared state, so it is cleared at the end.
  current_file_name() = u"layer_tree.ifc";
  Rows_Model m;
  ASSERT_TRUE(m.model.built());
  // NOTDEFINED makes the group but no PredefinedType row; the product rows follow (a plain
  // group is sorted by caption).
  const std::vector<Row> s1 = rows_of(m.node("IfcSlab:S1"), " Element Specific");
  EXPECT_EQ(captions_of(s1), (std::vector<std::string>{"Guid", "IfcEntity", "Name"}));
  EXPECT_EQ(value_of(s1, "Guid"), "0LaySlab10000000000001");
  EXPECT_EQ(value_of(s1, "IfcEntity"), "IfcSlab");
  // The counterpart of S1: with a real predefined type the row is there.
  const std::vector<Row> s2 = rows_of(m.node("IfcSlab:S2"), " Element Specific");
  EXPECT_EQ(value_of(s2, "PredefinedType"), "FLOOR");

  const Ifc_Tree_Node* project = m.node("IfcProject:Layers");
  EXPECT_EQ(value_of(rows_of(project, " Element Specific"), "FileName"), "layer_tree.ifc");
  // The project has a second group made from the file's header; its caption has no leading space.
  const std::vector<Row> header = rows_of(project, "File Header");
  EXPECT_EQ(value_of(header, "Schema Identifiers"), "IFC4");
  EXPECT_EQ(value_of(header, "Originating System"), "hand-written");
  EXPECT_EQ(value_of(header, "Description"), "layer tree fixture");
  current_file_name().clear();
}

TEST(GeneratedRows, LocationRowsNameTheStoreyOnlyWhenThereIsOne) {
  Rows_Model m;
  ASSERT_TRUE(m.model.built());
  const std::vector<Row> s1 = rows_of(m.node("IfcSlab:S1"), " Location");
  EXPECT_EQ(value_of(s1, "Project"), "Layers");
  EXPECT_EQ(value_of(s1, "Building"), "Building");
  // S1 has a building but no storey above it, so the row is left out, not left blank.
  EXPECT_EQ(value_of(s1, "Storey"), "(none)");
  const std::vector<Row> w1 = rows_of(m.node("IfcWall:W1"), " Location");
  EXPECT_EQ(value_of(w1, "Storey"), "Level 1");
  // A storey's own rows do not name itself.
  const std::vector<Ifc_Tree_Node*> storeys = find_all(m.model.tree(), "IfcBuildingStorey:Roof");
  ASSERT_FALSE(storeys.empty());
  EXPECT_EQ(value_of(rows_of(storeys[0], " Location"), "Storey"), "(none)");
}

TEST(GeneratedRows, BoxRowsInTheFileFrameAndOnlyWithGeometry) {
  // Boxes are kept relative to the offset, and rows called "Global" add it back. For W1 the lowest
  // corner is x = 1 + 10 = 11 and z = 3 + 1 = 4, and the top is z = 6 + 1 = 7.
  Rows_Model m(false, [](Ifc_Tree& tree) {
    // What the geometry run leaves: boxes in metres around the recentred origin.
    tree.set_project_offset(10.0, 0.0, 1.0);
    Ifc_Tree_Node* w1 = find_one(tree, "IfcWall:W1");
    w1->get_product()->set_world_box(Vector3d{1, 2, 3}, Vector3d{2, 4, 6});
  });
  ASSERT_TRUE(m.model.built());
  const Ifc_Tree_Node* w1 = m.node("IfcWall:W1");
  const std::vector<Row> location = rows_of(w1, " Location");
  EXPECT_DOUBLE_EQ(number_of(location, "Global Top Elevation"), 7.0);
  EXPECT_DOUBLE_EQ(number_of(location, "Global Bottom Elevation"), 4.0);
  // The row without "Global" is 3.0004 lower, about 3.9996. The tolerance leaves room for the six
  // decimals of the text the number is read back from.
  EXPECT_NEAR(number_of(location, "Top Elevation"), 7.0 - 3.0004, 1e-6);
  const std::vector<Row> geometry = rows_of(w1, " Geometry");
  EXPECT_DOUBLE_EQ(number_of(geometry, "Global X"), 11.0);
  // Sizes are differences of corners, so the offset drops out: width is the y extent, 4 - 2 = 2,
  // and height the z extent, 6 - 3 = 3.
  EXPECT_DOUBLE_EQ(number_of(geometry, "Bounding Box Width"), 2.0);
  EXPECT_DOUBLE_EQ(number_of(geometry, "Bounding Box Height"), 3.0);

  // No geometry, no box: the geometry flags only.
  const std::vector<Row> w4 = rows_of(m.node("IfcWall:W4"), " Geometry");
  EXPECT_EQ(captions_of(w4),
            (std::vector<std::string>{"Has Own Geometry", "Children Have Geometry"}));
  EXPECT_EQ(value_of(w4, "Has Own Geometry"), "false");
  // Without a box the elevation rows are missing as well, and the three names remain.
  EXPECT_EQ(captions_of(rows_of(m.node("IfcWall:W4"), " Location")),
            (std::vector<std::string>{"Project", "Building", "Storey"}));
}

TEST(GeneratedRows, ContainersBoxEverythingBelowThem) {
  // No offset is set here, so the "Global" values are the box corners themselves. Only the two
  // walls get a box; the containers must work theirs out.
  Rows_Model m(false, [](Ifc_Tree& tree) {
    Ifc_Product* w1 = find_one(tree, "IfcWall:W1")->get_product();
    Ifc_Product* w3 = find_one(tree, "IfcWall:W3")->get_product();
    w1->set_world_box(Vector3d{1, 2, 3}, Vector3d{2, 4, 6});
    w3->set_world_box(Vector3d{-1, 0, 1}, Vector3d{5, 1, 2});
  });
  ASSERT_TRUE(m.model.built());
  // The building holds both walls (in two storeys), the site the building.
  for (const char* container : {"IfcBuilding:Building", "IfcSite:Site"}) {
    SCOPED_TRACE(container);
    const std::vector<Row> geometry = rows_of(m.node(container), " Geometry");
    // The joint box runs from (-1, 0, 1) to (5, 4, 6), which gives 6 by 4 by 5. The width and
    // height show that both walls count: W1 alone is 2 wide and 3 high, W3 alone 1 and 1.
    EXPECT_DOUBLE_EQ(number_of(geometry, "Global X"), -1.0);
    EXPECT_DOUBLE_EQ(number_of(geometry, "Global Z"), 1.0);
    EXPECT_DOUBLE_EQ(number_of(geometry, "Bounding Box Length"), 6.0);
    EXPECT_DOUBLE_EQ(number_of(geometry, "Bounding Box Width"), 4.0);
    EXPECT_DOUBLE_EQ(number_of(geometry, "Bounding Box Height"), 5.0);
  }
  // A wall's box is its own.
  EXPECT_DOUBLE_EQ(number_of(rows_of(m.node("IfcWall:W3"), " Geometry"), "Bounding Box Length"),
                   6.0);
  EXPECT_DOUBLE_EQ(number_of(rows_of(m.node("IfcWall:W1"), " Geometry"), "Bounding Box Length"),
                   1.0);
}

TEST(GeneratedRows, MembershipRowsOncePerSystemAndLayer) {
  Rows_Model m;
  ASSERT_TRUE(m.model.built());
  // The systems branch is filled from the project's group objects.
  EXPECT_EQ(m.layers.systems_branch()->child_count(), 2);
  const std::vector<Row> w1 = rows_of(m.node("IfcWall:W1"), " Membership");
  // Collected by hand because value_of would stop at the first system. The check below asks only
  // that the two differ, so their order is free.
  std::vector<Row> systems;
  for (const Row& r : w1)
    if (r.first == "System") systems.push_back(r);
  ASSERT_EQ(systems.size(), 2u);
  EXPECT_NE(systems[0].second, systems[1].second);
  EXPECT_EQ(value_of(w1, "Layer"), "A-WALL");
  // W2 is assigned to the heating system twice: one row.
  const std::vector<Row> w2 = rows_of(m.node("IfcWall:W2"), " Membership");
  // Comparing the whole list is what catches a repeated row; looking up "System" would not.
  EXPECT_EQ(w2, (std::vector<Row>{{"System", "Heating"}, {"Layer", "A-OTHER"}}));
}

TEST(GeneratedRows, GateLeavesOnlyMembershipRows) {
  Rows_Model m(true);
  ASSERT_TRUE(m.model.built());
  const Ifc_Tree_Node* w1 = m.node("IfcWall:W1");
  for (const char* caption : {" Element Specific", " Location", " Geometry"})
    EXPECT_EQ(group_of(w1, caption), nullptr) << caption;
  // Membership rows come from the layer tree and are not subject to the gate.
  EXPECT_FALSE(rows_of(w1, " Membership").empty());
  // The flag is in the shared context and outlives this model, so it is reset for the tests that
  // follow.
  ifc_context().dont_read_properties = false;
}

TEST(GeneratedRows, ChangeRowsFromRevisionFlags) {
  struct Case {
    uint16_t flags;
    std::vector<Row> rows;
  };
  // One Revision row comes first, then one Type row for each change: 0x004 | 0x100 gives "added"
  // and "property" under a single "new". For 0x001 the list is empty, which rows_of also returns
  // when there is no group.
  const std::vector<Case> cases = {
      {0x008, {{"Revision", "old"}, {"Type", "geometry"}}},
      {0x002, {{"Revision", "old"}, {"Type", "deleted"}}},
      {0x004 | 0x100, {{"Revision", "new"}, {"Type", "added"}, {"Type", "property"}}},
      {0x040 | 0x010, {{"Revision", "new"}, {"Type", "geometry"}, {"Type", "material"}}},
      {0x001, {}},
  };
  // Loaded without Rows_Model, as only the change rows matter and the flags have to be set before
  // they are made.
  Loaded model(data_path("layer_tree.ifc"));
  ASSERT_TRUE(model.built());
  // Matched to the cases by index, so there must be at least as many labels as cases. Each case
  // has its own product, and one add_change_rows call covers them all.
  const std::vector<std::string> walls = {"IfcWall:W1", "IfcWall:W2", "IfcWall:W3", "IfcWall:W4",
                                          "IfcSlab:S1"};
  for (size_t i = 0; i < cases.size(); ++i)
    find_one(model.tree(), walls[i])->get_product()->set_change_flags(cases[i].flags);
  add_change_rows(model.tree());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(rows_of(find_one(model.tree(), walls[i]), " Changes"), cases[i].rows) << walls[i];
}

TEST(GeneratedRows, FinishMovesTheIdCounterAboveEveryObject) {
  Rows_Model m;
  ASSERT_TRUE(m.model.built());
  // Takes a real id from the counter after the constructor has generated its rows and called
  // finish_object_rows.
  const uint32_t next = step_id_new();
  EXPECT_GE(int64_t(next), m.model.tree().max_entity_id());
  // The comparison above would still accept an id equal to the highest one; this makes sure the
  // new id is not in use.
  EXPECT_EQ(m.model.tree().object_at(next), nullptr);
}
