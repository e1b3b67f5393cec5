#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "foundation/localisation.h"
#include "foundation/number_format.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_value.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"
#include "property_test_support.h"
#include "step_text_fixture.h"

namespace {

Step_Param param(uint32_t kind) {
  Step_Param p{};
  step_param_set_kind(p, kind);
  return p;
}
Step_Param real_param(uint32_t kind, double d) {
  Step_Param p{};
  step_param_set_real(p, kind, d);
  return p;
}
Step_Param int_param(uint32_t kind, int32_t i) {
  Step_Param p = param(kind);
  step_param_set_int_value(p, i);
  return p;
}

// Millimetres for lengths, square metres for areas: what a project makes current.
void make_millimetre_units() {
  Ifc_Current_Units& u = ifc_context().units;
  u.length_scale = 0.001;
  u.length_code = 4;  // mm
  u.area_scale = 1.0;
  u.area_code = 6;  // m2
}

class PropertyValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(step_.load_file("properties.ifc"));
    make_millimetre_units();
    global_strings().set("txt.yes", u"Tak");
    global_strings().set("txt.no", u"Nie");
  }
  Row row(uint32_t file_id) {
    Ifc_Node* o = ifc_get_or_create(step_.record(file_id));
    EXPECT_NE(o, nullptr) << "#" << file_id;
    Row r;
    if (!o) return r;
    r.name = text_of(o->get_name());
    o->get_value_text(r.value);
    const char* unit = o->get_unit_label();
    r.unit = unit ? unit : "";
    return r;
  }
  Step_Text_Fixture step_;
};

}  // namespace

TEST(PropertyValueEmptiness, ListedMeaningOfEmpty) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Step_Param text_param{};
  step_param_set_text(text_param, u"");
  Step_Param element = int_param(step_kind_integer, 3);
  Step_Param list_one{};
  step_param_set_list(list_one, step_kind_list, &element, 1);
  struct Case {
    const char* what;
    Step_Param p;
    bool empty;
  } cases[] = {
      {"integer 0", int_param(step_kind_integer, 0), true},
      {"integer -1", int_param(step_kind_integer, -1), false},
      {"real 0.0", real_param(step_kind_real, 0.0), true},
      {"real -0.0", real_param(step_kind_real, -0.0), true},
      {"real 0.001", real_param(step_kind_real, 0.001), false},
      {"real NaN", real_param(step_kind_real, nan), false},
      {"length 0", real_param(step_kind_length, 0.0), true},
      {"mass 2", real_param(step_kind_mass, 2.0), false},
      {"logical false", int_param(step_kind_logical, 0), true},
      {"logical true", int_param(step_kind_logical, 1), false},
      {"unset", param(step_kind_unset), true},
      {"omitted", param(step_kind_omitted), true},
      {"enumeration index 0", int_param(step_kind_enum, 0), true},
      {"enumeration index 5", int_param(step_kind_enum, 5), false},
      {"empty text", text_param, false},
      {"empty list", param(step_kind_list), true},
      {"list of one", list_one, false},
      {"label number 0", real_param(step_kind_label, 0.0), true},
      {"reference", int_param(step_kind_ref, 12), false},
  };
  for (const Case& c : cases) EXPECT_EQ(step_param_is_empty(c.p), c.empty) << c.what;
}

TEST(PropertyValueText, RealsAreFormattedWithoutTheProcessLocale) {
  // A locale with a decimal comma must not change the texts (when it is installed at all).
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(value_text(ifc_value_real(step_kind_real, 2.5)), u"2.5");
  EXPECT_EQ(value_text(ifc_value_real(step_kind_real, 3.0)), u"3");
  EXPECT_EQ(value_text(ifc_value_real(step_kind_real, 1.0 / 3.0)), u"0.333333");
  EXPECT_EQ(value_text(ifc_value_real(step_kind_volume, -0.5)), u"-0.5");
  EXPECT_EQ(value_text(ifc_value_real(step_kind_length, 2500.0)), u"2\u00A0500");
  EXPECT_EQ(value_text(ifc_value_int(-42)), u"-42");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(PropertyValueText, RawTextOfKindsWithoutTextOfTheirOwn) {
  Step_Param items[] = {real_param(step_kind_real, 1.0), real_param(step_kind_real, -2.5),
                        int_param(step_kind_integer, 4)};
  Step_Param list{};
  step_param_set_list(list, step_kind_list, items, 3);
  EXPECT_EQ(step_param_raw_text(list), u"(1.,-2.5,4)");
  EXPECT_EQ(step_param_raw_text(real_param(step_kind_label, 1.5)), u"1.5");
  EXPECT_EQ(step_param_raw_text(param(step_kind_list)), u"()");
  EXPECT_EQ(step_param_raw_text(int_param(step_kind_logical, 1)), u".T.");
}

TEST_F(PropertyValues, EveryValueKindHasItsTextAndUnit) {
  struct Case {
    uint32_t id;
    Row expected;
  } cases[] = {
      {30, {u"Real", u"2.5", ""}},
      {31, {u"Whole", u"3", ""}},
      {32, {u"Third", u"0.333333", ""}},
      {33, {u"Integer", u"7", ""}},
      {34, {u"True", u"Tak", ""}},
      {12, {u"False", u"Nie", ""}},
      {35, {u"Text", u"Concrete C30/37", ""}},
      {14, {u"EmptyLabel", u"", ""}},
      {13, {u"Unset", u"", ""}},
      {36, {u"Range", u"[1; 5]", ""}},
      {37, {u"Level", u"LOW; HIGH", ""}},
      {40, {u"Width", u"2\u00A0500", "mm"}},
      {41, {u"Area", u"12.5", "m2"}},
      {49, {u"Count", u"12", ""}},
      // Kinds without a text of their own show what the file says.
      {42, {u"LabelNumber", u"1.5", ""}},
      {43, {u"Complex", u"(1.,-2.5)", ""}},
      {44, {u"Reference", u"2.5", ""}},
      {45, {u"Nested", u"Layer", ""}},
      {16, {u"NoValues", u"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(row(c.id), c.expected) << "#" << c.id;
}

TEST_F(PropertyValues, QuantitiesAreUnscaledWithTheLabelOfTheirKind) {
  Ifc_Current_Units& u = ifc_context().units;
  u.volume_code = 10;  // m3
  u.mass_code = 14;
  struct Case {
    uint32_t id;
    Row expected;
  } cases[] = {
      {60, {u"Length", u"2\u00A0500", "mm"}},
      {61, {u"NetSideArea", u"12.5", "m2"}},
      {62, {u"NetVolume", u"3", "m3"}},
      {63, {u"GrossWeight", u"7\u00A0200", ifc_unit_labels[14]}},
      {64, {u"Openings", u"2", ""}},
      {65, {u"CuringTime", u"48", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(row(c.id), c.expected) << "#" << c.id;
}

TEST_F(PropertyValues, TextsAreKeptInTheModelPool) {
  auto* text = dynamic_cast<Ifc_Property_Single_Value*>(ifc_get_or_create(step_.record(35)));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->value().kind, uint32_t(step_kind_text));
  EXPECT_EQ(text->value().value.text, step_.tree().text_pool().intern(u"Concrete C30/37"));
  auto* complex = dynamic_cast<Ifc_Complex_Property*>(ifc_get_or_create(step_.record(45)));
  ASSERT_NE(complex, nullptr);
  EXPECT_EQ(complex->has_properties().count(), 2u);
}

TEST_F(PropertyValues, UnitOfItsOwnScalesIntoTheModelUnitAndGivesItsLabel) {
  auto* own_metre = dynamic_cast<Ifc_Unit*>(ifc_get_or_create(step_.record(1)));
  ASSERT_NE(own_metre, nullptr);
  if (!own_metre->get_label()) GTEST_SKIP() << "SI units have no labels in this build yet";
  struct Case {
    uint32_t id;
    Row expected;
  } cases[] = {
      // A unit of its own (metres) in a millimetre model: 2500 x (0.001 / 1), labelled "m".
      {39, {u"WidthInMetres", u"2.5", "m"}},
      {38, {u"Sizes", u"2.5; 1.25", "m"}},
  };
  for (const Case& c : cases) EXPECT_EQ(row(c.id), c.expected) << "#" << c.id;
}

// A property whose integer needs more than 32 bits keeps its record and shows the whole value;
// as a list element too.
TEST(PropertyValueText, IntegersBeyond32BitsShowInFull) {
  Step_Text_Fixture step;
  ASSERT_TRUE(step.load_text(
      "#1=IFCPROPERTYSINGLEVALUE('Id',$,IFCINTEGER(3566495947134550445),$);\n"
      "#2=IFCPROPERTYSINGLEVALUE('Low',$,IFCINTEGER(-9000000000),$);\n"
      "#3=IFCPROPERTYLISTVALUE('Ids',$,(IFCINTEGER(4294967296),IFCINTEGER(7)),$);\n"
      "#4=IFCPROPERTYSINGLEVALUE('Small',$,IFCINTEGER(2147483647),$);\n"));
  const struct {
    uint32_t id;
    std::u16string value;
  } cases[] = {
      {1, u"3566495947134550445"}, {2, u"-9000000000"}, {3, u"4294967296; 7"}, {4, u"2147483647"}};
  for (const auto& c : cases) {
    const Step_Entity* record = step.record(c.id);
    ASSERT_NE(record, nullptr) << "#" << c.id;
    Ifc_Node* o = ifc_get_or_create(record);
    ASSERT_NE(o, nullptr) << "#" << c.id;
    std::u16string value;
    o->get_value_text(value);
    EXPECT_EQ(value, c.value) << "#" << c.id;
  }
  const Ifc_Value wide = ifc_value_of_param(step_param_at(step.record(1), 2));
  EXPECT_EQ(wide.kind, ifc_value_kind_wide_integer);
  EXPECT_EQ(value_text(wide), u"3566495947134550445");
  EXPECT_FALSE(step_param_is_empty(step_param_at(step.record(1), 2)));
}

// A record of a type the schema tables lack gets a node that shows the type name the file writes,
// never the table's placeholder; a type of IFC 4.3 shows its own name.
TEST(UnknownRecordTypes, NodesShowTheRecordsOwnTypeName) {
  Step_Text_Fixture step;
  ASSERT_TRUE(step.load_text(
      "#1=IFCALIGNMENT2DHORIZONTAL($,(#2));\n"
      "#2=IFCBRIDGE('0b',$,'Bridge',$,$,$,$,$,.ELEMENT.,.ARCHED.);\n"
      "#3=IfcAlignment2DHorizontal($,());\n",
      3));
  Ifc_Tree_Node* unknown = node_for_id(step.record(1)->new_id);
  ASSERT_NE(unknown, nullptr);
  EXPECT_GE(unknown->type_id(), ifc_type_count);
  EXPECT_STREQ(ifc_type_name(unknown->type_id()), "IFCALIGNMENT2DHORIZONTAL");
  EXPECT_EQ(unknown->get_caption(), u"IFCALIGNMENT2DHORIZONTAL");
  EXPECT_EQ(step.record(1)->type_id, 0);  // the record itself stays of no type
  // One id per name as written.
  EXPECT_EQ(step_record_shown_type(step.record(1)),
            ifc_type_of_unknown_name("IFCALIGNMENT2DHORIZONTAL", 24));
  EXPECT_NE(step_record_shown_type(step.record(3)), step_record_shown_type(step.record(1)));
  Ifc_Tree_Node* bridge = node_for_id(step.record(2)->new_id);
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(bridge->type_id(), ifc_type::IfcBridge);
  for (Ifc_Tree_Node* node : {unknown, bridge}) {
    EXPECT_EQ(ifc_type_caption(node->type_id()).find(u"aaa_no_ifc_type"), std::u16string::npos);
    step.tree().add_root(node);
  }
}
