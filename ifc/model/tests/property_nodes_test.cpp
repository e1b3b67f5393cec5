#include <gtest/gtest.h>

#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_property_nodes.h"
#include "ifc/ifc_schema.h"
#include "property_test_support.h"
#include "step_text_fixture.h"

namespace {

class PropertyNodes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(step_.load_file("properties.ifc")); }
  Step_Text_Fixture step_;
  Scoped_Config config_;
};

}  // namespace

TEST_F(PropertyNodes, RemoveEmptyPropertyLeavesOutZeroFalseAndUnsetValues) {
  struct Case {
    bool remove_empty;
    std::vector<std::u16string> rows;
  } cases[] = {
      {false,
       {u"RealZero", u"IntegerZero", u"False", u"Unset", u"EmptyLabel", u"Small", u"NoValues",
        u"NoUsage"}},
      {true, {u"EmptyLabel", u"Small"}},
  };
  for (const Case& c : cases) {
    Step_Text_Fixture step;  // a fresh model for each setting
    ASSERT_TRUE(step.load_file("properties.ifc"));
    config_->remove_empty_property = c.remove_empty;
    Ifc_Tree_Node* set = ifc_property_set_node(step.record(20));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(names_of(set), c.rows) << "remove_empty_property " << c.remove_empty;
    EXPECT_TRUE(set->is_expanded());
    step.tree().add_root(set);
  }
}

TEST_F(PropertyNodes, SetOfEveryKindSkipsUnsupportedAndDanglingMembers) {
  config_->remove_empty_property = true;
  Ifc_Tree_Node* set = ifc_property_set_node(step_.record(50));
  ASSERT_NE(set, nullptr);
  step_.tree().add_root(set);
  EXPECT_EQ(text_of(set->get_name()), u"Pset_Values");
  // The table value has no class and #999 no record; the rest is there in file order.
  std::vector<std::u16string> expected = {
      u"Real",        u"Whole",   u"Third",     u"Integer",       u"True",  u"Text",
      u"Range",       u"Level",   u"Sizes",     u"WidthInMetres", u"Width", u"Area",
      u"LabelNumber", u"Complex", u"Reference", u"Nested",        u"Count"};
  EXPECT_EQ(names_of(set), expected);
  // A complex property keeps its own emptiness test for its members; they start collapsed.
  Ifc_Tree_Node* nested =
      set->last_child() ? static_cast<Ifc_Tree_Node*>(set->last_child()->prev_sibling()) : nullptr;
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(text_of(nested->get_name()), u"Nested");
  EXPECT_EQ(names_of(nested), std::vector<std::u16string>{u"Inner"});
  EXPECT_FALSE(nested->first_child_node()->is_expanded());
}

TEST_F(PropertyNodes, SharedQuantitySetAppearsUnderEachWall) {
  ifc_context().units.length_code = 4;
  std::vector<Row> expected = {
      {u"Length", u"2\u00A0500", "mm"}, {u"NetSideArea", u"12.5", ""},
      {u"NetVolume", u"3", ""},         {u"GrossWeight", u"7\u00A0200", ""},
      {u"Openings", u"2", ""},          {u"CuringTime", u"48", ""}};
  for (uint32_t wall : {80u, 81u}) {
    Ifc_Tree_Node* wall_node = node_for_id(step_.record(wall)->new_id);
    ASSERT_NE(wall_node, nullptr);
    step_.tree().add_root(wall_node);
    Ifc_Tree_Node* quantities = ifc_element_quantity_node(step_.record(70));
    ASSERT_NE(quantities, nullptr);
    wall_node->get_property_branch()->add_child(quantities);
    std::vector<Row> rows;
    for (const Row& r : rows_of(quantities)) rows.push_back({r.name, r.value, r.unit});
    // Labels are read with the current units: area, volume and mass codes are 0 here.
    for (Row& r : rows)
      if (r.unit.empty() || r.name != u"Length") r.unit.clear();
    std::vector<Row> want = expected;
    for (Row& r : want)
      if (r.name != u"Length") r.unit.clear();
    EXPECT_EQ(rows, want) << "wall #" << wall;
  }
}

TEST_F(PropertyNodes, DontReadPropertiesMakesNoNodes) {
  ifc_context().dont_read_properties = true;
  EXPECT_EQ(ifc_property_set_node(step_.record(20)), nullptr);
  EXPECT_EQ(ifc_complex_property_node(step_.record(45)), nullptr);
  EXPECT_EQ(ifc_element_quantity_node(step_.record(70)), nullptr);
  EXPECT_EQ(find_node(step_.record(30)->new_id), nullptr);
}

TEST_F(PropertyNodes, PropertySetListingItselfEndsWithoutLoop) {
  Ifc_Tree_Node* set = ifc_property_set_node(step_.record(92));
  ASSERT_NE(set, nullptr);
  step_.tree().add_root(set);
  // Loop -> LoopBack; LoopBack's member is Loop again, which is not put inside itself.
  ASSERT_EQ(names_of(set), std::vector<std::u16string>{u"Loop"});
  Ifc_Tree_Node* loop = set->first_child_node();
  ASSERT_EQ(names_of(loop), std::vector<std::u16string>{u"LoopBack"});
  EXPECT_EQ(loop->first_child_node()->first_child(), nullptr);
}

TEST_F(PropertyNodes, GeneratedSetsAndTypedRows) {
  Ifc_Tree_Node* named =
      ifc_new_property_set_node(ifc_type::IfcWall, u"Group", ifc_group_not_sortable);
  Ifc_Tree_Node* unnamed = ifc_new_property_set_node(ifc_type::IfcWall, u"", ifc_group_calculated);
  Ifc_Tree_Node* plain = ifc_new_property_set_node(ifc_type::IfcWall, nullptr, ifc_group_plain);
  for (Ifc_Tree_Node* n : {named, unnamed, plain}) step_.tree().add_root(n);
  EXPECT_EQ(text_of(named->get_name()), u"Group");
  EXPECT_EQ(text_of(unnamed->get_name()), u"<" + ifc_type_caption(ifc_type::IfcWall) + u">");
  EXPECT_NE(dynamic_cast<Ifc_Tree_Node_Not_Sortable*>(named), nullptr);
  EXPECT_TRUE(unnamed->is_calculated());
  EXPECT_EQ(named->type_id(), ifc_type::IfcPropertySet);
  EXPECT_TRUE(named->is_expanded());
  EXPECT_EQ(find_node(uint32_t(named->entity_id())), nullptr);
  EXPECT_EQ(find_object(uint32_t(named->entity_id())), named->object());

  global_strings().set("txt.yes", u"Tak");
  ifc_context().units.length_code = 4;
  ifc_context().units.area_code = 6;
  double area = 1.25;
  EXPECT_EQ(add_text_attribute(named, u"Skipped", nullptr), nullptr);
  EXPECT_EQ(add_text_attribute(named, u"Skipped", u""), nullptr);
  EXPECT_EQ(add_enum_attribute(named, u"Skipped", -1), nullptr);
  EXPECT_EQ(add_enum_attribute(named, u"Skipped", 20), nullptr);
  EXPECT_EQ(add_length_attribute(named, u"Skipped", Opt_Double{}), nullptr);
  EXPECT_EQ(add_area_attribute(named, u"Skipped", Opt_Double{}), nullptr);
  add_text_attribute(named, u"Text", u"abc");
  add_enum_attribute(named, u"Enum", ifc_enum_index("STANDARD", 8));
  add_measure_attribute(named, u"Measure", &area, step_kind_area);
  add_bool_attribute(named, u"Bool", 1);
  add_int_attribute(named, u"Int", 12);
  add_length_attribute(named, u"Length", Opt_Double{1, 0.25});
  add_area_attribute(named, u"Area", Opt_Double{1, 2.0});
  std::vector<Row> expected = {{u"Text", u"abc", ""},       {u"Enum", u"STANDARD", ""},
                               {u"Measure", u"1.25", "m2"}, {u"Bool", u"Tak", ""},
                               {u"Int", u"12", ""},         {u"Length", u"0.25", "mm"},
                               {u"Area", u"2", "m2"}};
  EXPECT_EQ(rows_of(named), expected);
  Ifc_Tree_Node* first = named->first_child_node();
  EXPECT_EQ(find_node(uint32_t(first->entity_id())), first);
  EXPECT_EQ(first->type_id(), ifc_type::IfcPropertySingleValue);
  EXPECT_GT(uint32_t(first->entity_id()), step_.record(92)->new_id);
}

TEST_F(PropertyNodes, ElementSpecificGroupComesFirstAndEmptyOnesGo) {
  Ifc_Tree_Node* own = nullptr;
  Ifc_Tree_Node* group = element_specific_node(own);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->type_id(), ifc_type::Ost_PropertyBranch);
  EXPECT_EQ(group->type_id(), ifc_type::IfcOstPropertySet);
  EXPECT_EQ(group->object()->type_id(), ifc_type::IfcOstPropertySet);
  EXPECT_EQ(text_of(group->get_name()), u" Element Specific");
  EXPECT_EQ(element_specific_node(own), group);
  drop_empty_element_specific(own);
  EXPECT_EQ(own, nullptr);

  // A group with rows stays first, before groups added earlier.
  Ifc_Tree_Node* other = ifc_new_property_set_node(0, u"Other", ifc_group_plain);
  add_int_attribute(other, u"X", 1);
  add_or_discard_node(element_specific_node(own), nullptr);
  own->add_child(other);
  drop_empty_element_specific(own);
  ASSERT_NE(own, nullptr);
  group = element_specific_node(own);
  add_int_attribute(group, u"Y", 2);
  drop_empty_element_specific(own);
  EXPECT_EQ(names_of(own), (std::vector<std::u16string>{u" Element Specific", u"Other"}));

  add_or_discard_node(own, ifc_new_property_set_node(0, u"Empty", ifc_group_plain));
  EXPECT_EQ(own->child_count(), 2);
  ifc_delete_subtree(own);
}

TEST_F(PropertyNodes, RowsOfEqualCaptionAndValueShareOneObjectOnlyInsideTheScope) {
  Ifc_Tree_Node* a = ifc_new_property_set_node(ifc_type::IfcWall, u"A", ifc_group_calculated);
  Ifc_Tree_Node* b = ifc_new_property_set_node(ifc_type::IfcWall, u"B", ifc_group_calculated);
  for (Ifc_Tree_Node* n : {a, b}) step_.tree().add_root(n);
  static const double zero = 0.0;
  static const double negative_zero = -0.0;
  using Add = Ifc_Property_Single_Value* (*)(Ifc_Tree_Node*);
  struct Case {
    const char* what;
    Add first;
    Add second;
    bool shared;
  } cases[] = {
      {"same text", [](Ifc_Tree_Node* g) { return add_text_attribute(g, u"T", u"x"); },
       [](Ifc_Tree_Node* g) { return add_text_attribute(g, u"T", u"x"); }, true},
      {"other caption", [](Ifc_Tree_Node* g) { return add_text_attribute(g, u"T", u"x"); },
       [](Ifc_Tree_Node* g) { return add_text_attribute(g, u"U", u"x"); }, false},
      {"other text", [](Ifc_Tree_Node* g) { return add_text_attribute(g, u"T", u"x"); },
       [](Ifc_Tree_Node* g) { return add_text_attribute(g, u"T", u"y"); }, false},
      {"same length",
       [](Ifc_Tree_Node* g) {
         return add_length_attribute(g, u"L", {1, 2.5});
       },
       [](Ifc_Tree_Node* g) {
         return add_length_attribute(g, u"L", {1, 2.5});
       },
       true},
      {"length and area of one number",
       [](Ifc_Tree_Node* g) {
         return add_length_attribute(g, u"M", {1, 2.5});
       },
       [](Ifc_Tree_Node* g) {
         return add_area_attribute(g, u"M", {1, 2.5});
       },
       false},
      {"zero and negative zero",
       [](Ifc_Tree_Node* g) { return add_measure_attribute(g, u"Z", &zero, step_kind_length); },
       [](Ifc_Tree_Node* g) {
         return add_measure_attribute(g, u"Z", &negative_zero, step_kind_length);
       },
       false},
      {"true and false", [](Ifc_Tree_Node* g) { return add_bool_attribute(g, u"B", 1); },
       [](Ifc_Tree_Node* g) { return add_bool_attribute(g, u"B", 0); }, false},
      {"integer and logical of one number",
       [](Ifc_Tree_Node* g) { return add_int_attribute(g, u"N", 1); },
       [](Ifc_Tree_Node* g) { return add_bool_attribute(g, u"N", 1); }, false},
      {"same enumeration",
       [](Ifc_Tree_Node* g) { return add_enum_attribute(g, u"E", ifc_enum_index("STANDARD", 8)); },
       [](Ifc_Tree_Node* g) { return add_enum_attribute(g, u"E", ifc_enum_index("STANDARD", 8)); },
       true},
  };
  {
    Shared_Row_Objects shared;
    for (const Case& c : cases) {
      Ifc_Property_Single_Value* first = c.first(a);
      Ifc_Property_Single_Value* second = c.second(b);
      ASSERT_TRUE(first && second) << c.what;
      EXPECT_EQ(first == second, c.shared) << c.what;
      // Each row keeps a node of its own, and the shown value is the given one.
      const auto* last_a = static_cast<const Ifc_Tree_Node*>(a->last_child());
      const auto* last_b = static_cast<const Ifc_Tree_Node*>(b->last_child());
      EXPECT_NE(last_a, last_b) << c.what;
      EXPECT_EQ(last_a->object(), first) << c.what;
      EXPECT_EQ(last_b->object(), second) << c.what;
      EXPECT_EQ(find_object(first->id()), first) << c.what;
      EXPECT_EQ(find_object(second->id()), second) << c.what;
    }
    Shared_Row_Objects inner;  // leaves the outer scope in charge
    EXPECT_EQ(add_text_attribute(a, u"T", u"x"), add_text_attribute(b, u"T", u"x"));
  }
  // Once the scope has ended, each row is an object of its own again.
  EXPECT_NE(add_text_attribute(a, u"T", u"x"), add_text_attribute(b, u"T", u"x"));
}

TEST_F(PropertyNodes, GeneratedGroupsOfOneNameShareTheirObjectKeepingTheirNodeKinds) {
  Shared_Row_Objects shared;
  Ifc_Tree_Node* plain = ifc_new_generated_group_node(ifc_type::IfcWall, u"G", ifc_group_plain);
  Ifc_Tree_Node* calculated =
      ifc_new_generated_group_node(ifc_type::IfcSlab, u"G", ifc_group_calculated);
  Ifc_Tree_Node* wall = ifc_new_generated_group_node(ifc_type::IfcWall, nullptr, ifc_group_plain);
  Ifc_Tree_Node* slab = ifc_new_generated_group_node(ifc_type::IfcSlab, u"", ifc_group_plain);
  for (Ifc_Tree_Node* n : {plain, calculated, wall, slab}) step_.tree().add_root(n);
  EXPECT_EQ(plain->object(), calculated->object());
  EXPECT_FALSE(plain->is_calculated());
  EXPECT_TRUE(calculated->is_calculated());
  // Unnamed groups are named after their element's type, so they share only within a type.
  EXPECT_NE(wall->object(), slab->object());
  EXPECT_EQ(text_of(slab->get_name()), u"<" + ifc_type_caption(ifc_type::IfcSlab) + u">");
  EXPECT_EQ(find_object(uint32_t(plain->entity_id())), plain->object());
  // Groups made for other uses keep objects of their own.
  Ifc_Tree_Node* own = ifc_new_property_set_node(ifc_type::IfcWall, u"G", ifc_group_plain);
  step_.tree().add_root(own);
  EXPECT_NE(own->object(), plain->object());
}
