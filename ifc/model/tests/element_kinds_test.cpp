/*
 * Checks how products are sorted into numbered element kinds and which tessellation settings they
 * get. Each test writes small STEP records as text, loads them through a fixture and creates the
 * objects from the records. The first test checks the kind given by the entity type alone, the
 * second how a type object changes that kind, and the third which settings member of the
 * configuration is selected for a product.
 */
#include <gtest/gtest.h>

#include <string>

#include "ifc/ifc_element_kinds.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"
#include "property_test_support.h"
#include "step_text_fixture.h"

namespace {

// One expectation: a record of this entity, with no type object attached, must report this kind.
struct Entity_Kind {
  const char* entity;  // STEP name
  int32_t kind;
};

// Every family of the kind table, with the types whose kind is easiest to get wrong.
const Entity_Kind entity_kinds[] = {
    {"IFCBUILDINGELEMENTPART", 0},
    {"IFCCURTAINWALL", 0},
    {"IFCBUILDINGELEMENTCOMPONENT", 0},
    {"IFCWALL", 1},
    {"IFCWALLSTANDARDCASE", 1},
    {"IFCWALLELEMENTEDCASE", 1},
    {"IFCELEMENTASSEMBLY", 2},
    {"IFCOPENINGELEMENT", 2},
    {"IFCSLAB", 2},
    {"IFCFOOTING", 2},
    {"IFCBUILDINGSTOREY", 2},
    {"IFCSENSOR", 2},
    {"IFCDISTRIBUTIONCONTROLELEMENT", 2},
    {"IFCANNOTATION", 2},
    {"IFCPROXY", 2},
    {"IFCCOVERING", 3},
    {"IFCMEMBER", 3},
    {"IFCFLOWSEGMENT", 3},
    {"IFCFLOWTERMINAL", 3},
    {"IFCAIRTERMINAL", 3},
    {"IFCSPACEHEATER", 3},
    {"IFCDISCRETEACCESSORY", 3},
    {"IFCMECHANICALFASTENER", 3},
    {"IFCUNITARYEQUIPMENT", 3},
    {"IFCWINDOW", 4},
    {"IFCWINDOWSTANDARDCASE", 4},
    {"IFCDOOR", 5},
    {"IFCDOORSTANDARDCASE", 5},
    {"IFCROOF", 6},
    {"IFCSITE", 7},
    {"IFCBUILDINGELEMENTPROXY", 8},
    {"IFCTRANSPORTELEMENT", 8},
    {"IFCFURNISHINGELEMENT", 9},
    {"IFCFURNITURE", 9},
    {"IFCSYSTEMFURNITUREELEMENT", 9},
    {"IFCDUCTSEGMENT", 10},
    {"IFCDUCTFITTING", 10},
    {"IFCDUCTSILENCER", 10},
    {"IFCLIGHTFIXTURE", 11},
    {"IFCCABLESEGMENT", 11},
    {"IFCELECTRICAPPLIANCE", 11},
    {"IFCSWITCHINGDEVICE", 11},
    {"IFCSPACE", 12},
    {"IFCPIPESEGMENT", 15},
    {"IFCPIPEFITTING", 15},
    {"IFCSANITARYTERMINAL", 15},
    {"IFCVALVE", 15},
    {"IFCBEAM", 16},
    {"IFCBEAMSTANDARDCASE", 16},
    {"IFCREINFORCINGBAR", 17},
    {"IFCREINFORCINGMESH", 17},
    {"IFCTENDON", 17},
    {"IFCTENDONANCHOR", 17},
    {"IFCPILE", 18},
    {"IFCPLATE", 19},
    {"IFCRAILING", 19},
    {"IFCRAMPFLIGHT", 19},
    {"IFCSTAIR", 19},
    {"IFCCOLUMN", 20},
    {"IFCCOLUMNSTANDARDCASE", 20},
    {"IFCSTRUCTURALSURFACEMEMBER", 21},
    {"IFCSTRUCTURALCURVEMEMBER", 21},
    {"IFCSTRUCTURALCURVEMEMBERVARYING", 21},
    {"IFCSTRUCTURALCURVECONNECTION", 21},
    {"IFCSTRUCTURALPOINTCONNECTION", 21},
    {"IFCSTRUCTURALSURFACECONNECTION", 21},
    {"IFCVIRTUALELEMENT", 22},
    // The products of infrastructure models: their own families where they differ.
    {"IFCBUILTELEMENT", 0},
    {"IFCBEARING", 3},
    {"IFCSIGNAL", 11},
    {"IFCLIQUIDTERMINAL", 15},
    {"IFCDEEPFOUNDATION", 18},
    {"IFCIMPACTPROTECTIONDEVICE", 19},
    {"IFCEARTHWORKSFILL", 23},
    {"IFCEARTHWORKSCUT", 23},
    {"IFCGEOTECHNICALSTRATUM", 24},
    {"IFCBOREHOLE", 24},
    {"IFCCOURSE", 25},
    {"IFCPAVEMENT", 25},
    {"IFCKERB", 25},
    {"IFCRAIL", 26},
    {"IFCTRACKELEMENT", 26},
    {"IFCALIGNMENT", 27},
    {"IFCREFERENT", 27},
    {"IFCGEOGRAPHICELEMENT", 28},
};

// A record text with GlobalId, Name and empty attributes up to `count` parameters.
std::string record_text(uint32_t id, const std::string& entity, const std::string& rest = "") {
  // For id 1 and IFCWALL the default gives #1=IFCWALL('1',$,'N1',$,$,$,$,$,$,$); with ten
  // parameters. The first four are fixed, and `rest` replaces the other six, so it has to begin
  // with a comma.
  std::string text = "#" + std::to_string(id) + "=" + entity + "('" + std::to_string(id) +
                     "',$,'N" + std::to_string(id) + "',$";
  text += rest.empty() ? ",$,$,$,$,$,$" : rest;
  return text + ");\n";
}

}  // namespace

TEST(ElementKinds, KindByEntityType) {
  Step_Text_Fixture step;
  std::string text;
  uint32_t id = 1;
  // Ids follow the table order from 1, so the second loop can find each record again by counting
  // the same way. After either loop, id is the number of the circuit record.
  for (const Entity_Kind& e : entity_kinds) text += record_text(id++, e.entity);
  // A circuit is a group and not a product, so it has only five attributes and gets its own
  // parameter list instead of a table row.
  text += record_text(id, "IFCELECTRICALCIRCUIT", ",$");
  ASSERT_TRUE(step.load_text(text, 2));
  id = 1;
  for (const Entity_Kind& e : entity_kinds) {
    auto* object = dynamic_cast<Ifc_Root*>(ifc_get_or_create(step.record(id++)));
    ASSERT_NE(object, nullptr) << e.entity;
    EXPECT_EQ(object->element_kind(), e.kind) << e.entity;
  }
  auto* circuit = dynamic_cast<Ifc_Root*>(ifc_get_or_create(step.record(id)));
  ASSERT_NE(circuit, nullptr);
  EXPECT_EQ(circuit->element_kind(), 11);
}

// Combines an element's own kind with its type object. A flow segment alone is 3, but a pipe
// segment type makes it 15 and a duct segment type 10. A type can also override a specific kind,
// as a column type turns a beam from 16 into 20, while a curtain wall keeps its 0. For filters the
// predefined type decides: the odor and air particle filters give 10, the oil filter and an unset
// value 15.
TEST(ElementKinds, TypeRefinesOnlyNonZeroKinds) {
  struct Case {
    const char* element;
    const char* type;
    const char* predefined;  // PredefinedType of an element type, attribute 9
    int32_t kind;
  } cases[] = {
      {"IFCFLOWSEGMENT", "IFCPIPESEGMENTTYPE", ".RIGIDSEGMENT.", 15},
      {"IFCFLOWSEGMENT", "IFCDUCTSEGMENTTYPE", ".RIGIDSEGMENT.", 10},
      {"IFCFLOWSEGMENT", nullptr, nullptr, 3},
      {"IFCFLOWTERMINAL", "IFCSPACEHEATERTYPE", ".CONVECTOR.", 13},
      {"IFCFLOWTERMINAL", "IFCGASTERMINALTYPE", ".GASAPPLIANCE.", 14},
      {"IFCBUILDINGELEMENTPROXY", "IFCWALLTYPE", ".STANDARD.", 1},
      {"IFCCURTAINWALL", "IFCCURTAINWALLTYPE", ".NOTDEFINED.", 0},
      {"IFCMEMBER", "IFCMEMBERTYPE", ".MULLION.", 3},
      {"IFCFLOWTREATMENTDEVICE", "IFCFILTERTYPE", ".ODORFILTER.", 10},
      {"IFCFLOWTREATMENTDEVICE", "IFCFILTERTYPE", ".AIRPARTICLEFILTER.", 10},
      {"IFCFLOWTREATMENTDEVICE", "IFCFILTERTYPE", ".OILFILTER.", 15},
      {"IFCFLOWTREATMENTDEVICE", "IFCFILTERTYPE", "$", 15},
      {"IFCBEAM", "IFCCOLUMNTYPE", ".COLUMN.", 20},
  };
  for (const Case& c : cases) {
    // Every case uses ids 1 and 2 again, so each one needs a fixture of its own.
    Step_Text_Fixture step;
    std::string text = record_text(1, c.element);
    // Four fixed parameters and five empty ones put the predefined type at index 9. It is null
    // when there is no type, so the string may be built only inside this condition.
    if (c.type) text += record_text(2, c.type, ",$,$,$,$,$," + std::string(c.predefined));
    ASSERT_TRUE(step.load_text(text, 2));
    auto* element = dynamic_cast<Ifc_Root*>(ifc_get_or_create(step.record(1)));
    ASSERT_NE(element, nullptr) << c.element;
    // Without a type a null node is passed on, and the element's own kind must come back
    // unchanged.
    Ifc_Tree_Node* type_node = c.type ? node_for_entity(step.record(2)) : nullptr;
    EXPECT_EQ(refined_element_kind(element->element_kind(), type_node), c.kind)
        << c.element << " typed by " << (c.type ? c.type : "nothing") << " "
        << (c.predefined ? c.predefined : "");
    // The type node was made outside the tree; adding it as a root hands it to the fixture's tree
    // after the check.
    if (type_node) step.tree().add_root(type_node);
  }
}

TEST(ElementKinds, ClassesWithTheirOwnTessellationParameters) {
  Scoped_Config config;
  Step_Text_Fixture step;
  ASSERT_TRUE(step.load_text(record_text(1, "IFCCOLUMNSTANDARDCASE") + record_text(2, "IFCWALL") +
                             record_text(3, "IFCPIPESEGMENT") + record_text(4, "IFCMEMBER") +
                             record_text(5, "IFCTENDON") + record_text(6, "IFCPILE")));
  struct Case {
    uint32_t id;
    // Compared by address: the test asks which member of the configuration is chosen, not what
    // values it holds. Null means the product has no settings of its own, as for the wall.
    const Geometry_Create_Param* own;
  } cases[] = {
      {1, &config->geometry_column},
      {2, nullptr},
      {3, &config->geometry_distribution_element},
      {4, &config->geometry_beam},
      {5, &config->geometry_reinforcing_element},
      {6, &config->geometry_column},
  };
  for (const Case& c : cases) {
    const Ifc_Node* product = ifc_get_or_create(step.record(c.id));
    ASSERT_NE(product, nullptr);
    // The lookup has two steps: the product gives a parameter set, and that set selects a member
    // of this configuration. The pipe segment and the tendon show that whole families share one
    // member.
    EXPECT_EQ(ifc_segment_params(*config, ifc_segment_param_set(product)), c.own) << "#" << c.id;
  }
}
