/*
 * Files elements under a building node into category nodes chosen by the element's type id. A
 * table built once maps each type to a category, to direct appending or to being left out;
 * add_child reads it and get_category creates the category node on first use. The categories_
 * slots point to nodes that are also children in the tree, so child_unlinked must clear a slot
 * when its node leaves. Empty nodes of a few categories can be removed afterwards and are created
 * anew if needed again.
 */
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_tree_node.h"
#include "later_products.h"

namespace {
using B = Tree_Ost_Building_Node;
// Negative, so that it can't be mistaken for a category index. It is the answer for a type without
// a filing row and for an id outside the table: such a node becomes a direct child of the
// building.
constexpr int append_directly = -1;
// Nodes of such a type are not linked by add_child at all. Among the rows below, only
// IfcDistributionPort has this value.
constexpr int never_added = -2;

// Indexed by Category, so the entries must stand in the order of that enum. An entry put in the
// wrong place would give the category nodes after it the type ids of their neighbours.
const int32_t category_types[B::category_count] = {
    ifc_type::Ost_Belki,
    ifc_type::Ost_Building_Element_Part,
    ifc_type::Ost_Building_Element_Proxy,
    ifc_type::Ost_Drzwi,
    ifc_type::Ost_Gridy,
    ifc_type::Ost_Annotation,
    ifc_type::Ost_Okna,
    ifc_type::Ost_Meble,
    ifc_type::Ost_Sciany,
    ifc_type::Ost_ScianyOslonowe,
    ifc_type::Ost_Slupy,
    ifc_type::Ost_Dachy,
    ifc_type::Ost_Plyty,
    ifc_type::Ost_Schody,
    ifc_type::Ost_Lawy,
    ifc_type::Ost_Zbrojenie,
    ifc_type::Ost_Obszary,
    ifc_type::Ost_Wodkan,
    ifc_type::Ost_Elektr,
    ifc_type::Ost_Wentyl,
    ifc_type::Ost_CO,
    ifc_type::Ost_Gaz,
    ifc_type::Ost_Pozostale,
    ifc_type::Ost_Pale,
    ifc_type::Ost_Plyty_Grube,
    ifc_type::Ost_Zlozone,
    ifc_type::Ost_Proxy,
    ifc_type::Ost_Elementy,
    ifc_type::Ost_Ziemne,
    ifc_type::Ost_Geotechnika,
    ifc_type::Ost_Nawierzchnie,
    ifc_type::Ost_Tory,
    ifc_type::Ost_Pozycjonowanie,
    ifc_type::Ost_Geograficzne,
};

struct Filing {
  // Used as an index into Filing_Table without a check, so it must lie from 0 to ifc_type_count -
  // 1.
  int32_t type;
  // A Category value or never_added. It is narrowed to int8_t in the table, so it has to fit that
  // range.
  int category;
};

// Which category node an element of each type is filed under.
const Filing filings[] = {
    {ifc_type::IfcAnnotation, B::Ost_Annotation},
    {ifc_type::IfcBeam, B::Ost_Belki},
    {ifc_type::IfcBeamStandardCase, B::Ost_Belki},
    {ifc_type::IfcBuildingElement, B::Ost_Building_Element_Part},
    {ifc_type::IfcBuildingElementComponent, B::Ost_Building_Element_Part},
    {ifc_type::IfcBuildingElementPart, B::Ost_Building_Element_Part},
    {ifc_type::IfcBuildingElementProxy, B::Ost_Building_Element_Proxy},
    {ifc_type::IfcColumn, B::Ost_Slupy},
    {ifc_type::IfcColumnStandardCase, B::Ost_Slupy},
    {ifc_type::IfcCovering, B::Ost_Pozostale},
    {ifc_type::IfcDiscreteAccessory, B::Ost_Pozostale},
    {ifc_type::IfcDistributionChamberElement, B::Ost_Pozostale},
    {ifc_type::IfcDistributionControlElement, B::Ost_Pozostale},
    {ifc_type::IfcDistributionFlowElement, B::Ost_Pozostale},
    {ifc_type::IfcEnergyConversionDevice, B::Ost_Pozostale},
    {ifc_type::IfcFastener, B::Ost_Pozostale},
    {ifc_type::IfcFlowController, B::Ost_Pozostale},
    {ifc_type::IfcFlowFitting, B::Ost_Pozostale},
    {ifc_type::IfcFlowMovingDevice, B::Ost_Pozostale},
    {ifc_type::IfcFlowSegment, B::Ost_Pozostale},
    {ifc_type::IfcFlowStorageDevice, B::Ost_Pozostale},
    {ifc_type::IfcFlowTerminal, B::Ost_Pozostale},
    {ifc_type::IfcFlowTreatmentDevice, B::Ost_Pozostale},
    {ifc_type::IfcMechanicalFastener, B::Ost_Pozostale},
    {ifc_type::IfcRamp, B::Ost_Pozostale},
    {ifc_type::IfcTransportElement, B::Ost_Pozostale},
    {ifc_type::IfcCurtainWall, B::Ost_ScianyOslonowe},
    {ifc_type::IfcDistributionPort, never_added},
    {ifc_type::IfcDoor, B::Ost_Drzwi},
    {ifc_type::IfcDoorStandardCase, B::Ost_Drzwi},
    {ifc_type::IfcElectricalCircuit, B::Ost_Elektr},
    {ifc_type::IfcElectricalElement, B::Ost_Elektr},
    {ifc_type::IfcElectricDistributionPoint, B::Ost_Elektr},
    {ifc_type::IfcCableCarrierFitting, B::Ost_Elektr},
    {ifc_type::IfcCableCarrierSegment, B::Ost_Elektr},
    {ifc_type::IfcElectricAppliance, B::Ost_Elektr},
    {ifc_type::IfcLightFixture, B::Ost_Elektr},
    {ifc_type::IfcSwitchingDevice, B::Ost_Elektr},
    {ifc_type::IfcTransformer, B::Ost_Elektr},
    {ifc_type::IfcElementAssembly, B::Ost_Zlozone},
    {ifc_type::IfcFooting, B::Ost_Lawy},
    {ifc_type::IfcFurnishingElement, B::Ost_Meble},
    {ifc_type::IfcFurniture, B::Ost_Meble},
    {ifc_type::IfcSystemFurnitureElement, B::Ost_Meble},
    {ifc_type::IfcGrid, B::Ost_Gridy},
    {ifc_type::IfcMember, B::Ost_Elementy},
    {ifc_type::IfcMemberStandardCase, B::Ost_Elementy},
    {ifc_type::IfcPile, B::Ost_Pale},
    {ifc_type::IfcPlate, B::Ost_Plyty},
    {ifc_type::IfcPlateStandardCase, B::Ost_Plyty},
    {ifc_type::IfcProxy, B::Ost_Proxy},
    {ifc_type::IfcRailing, B::Ost_Schody},
    {ifc_type::IfcStair, B::Ost_Schody},
    {ifc_type::IfcStairFlight, B::Ost_Schody},
    {ifc_type::IfcReinforcingBar, B::Ost_Zbrojenie},
    {ifc_type::IfcReinforcingMesh, B::Ost_Zbrojenie},
    {ifc_type::IfcRoof, B::Ost_Dachy},
    {ifc_type::IfcSlab, B::Ost_Plyty_Grube},
    {ifc_type::IfcSlabStandardCase, B::Ost_Plyty_Grube},
    {ifc_type::IfcSpace, B::Ost_Obszary},
    {ifc_type::IfcWall, B::Ost_Sciany},
    {ifc_type::IfcWallStandardCase, B::Ost_Sciany},
    {ifc_type::IfcWindow, B::Ost_Okna},
    {ifc_type::IfcWindowStandardCase, B::Ost_Okna},
    {ifc_type::IfcDuctFitting, B::Ost_Wentyl},
    {ifc_type::IfcDuctSegment, B::Ost_Wentyl},
    {ifc_type::IfcFireSuppressionTerminal, B::Ost_Wodkan},
    {ifc_type::IfcPipeFitting, B::Ost_Wodkan},
    {ifc_type::IfcPipeSegment, B::Ost_Wodkan},
    {ifc_type::IfcSanitaryTerminal, B::Ost_Wodkan},
    {ifc_type::IfcTank, B::Ost_Wodkan},
    {ifc_type::IfcValve, B::Ost_Wodkan},
    // Types of the later schema and analysis items. Distribution elements go to the other
    // elements, from where the split files them by their element kind.
    {ifc_type::IfcActuator, B::Ost_Pozostale},
    {ifc_type::IfcAirTerminal, B::Ost_Pozostale},
    {ifc_type::IfcAirTerminalBox, B::Ost_Pozostale},
    {ifc_type::IfcAirToAirHeatRecovery, B::Ost_Pozostale},
    {ifc_type::IfcAlarm, B::Ost_Pozostale},
    {ifc_type::IfcAudioVisualAppliance, B::Ost_Pozostale},
    {ifc_type::IfcBoiler, B::Ost_Pozostale},
    {ifc_type::IfcBurner, B::Ost_Pozostale},
    {ifc_type::IfcCableFitting, B::Ost_Pozostale},
    {ifc_type::IfcCableSegment, B::Ost_Pozostale},
    {ifc_type::IfcChiller, B::Ost_Pozostale},
    {ifc_type::IfcChimney, B::Ost_Pozostale},
    {ifc_type::IfcCivilElement, B::Ost_Pozostale},
    {ifc_type::IfcCoil, B::Ost_Pozostale},
    {ifc_type::IfcCommunicationsAppliance, B::Ost_Pozostale},
    {ifc_type::IfcCompressor, B::Ost_Pozostale},
    {ifc_type::IfcCondenser, B::Ost_Pozostale},
    {ifc_type::IfcController, B::Ost_Pozostale},
    {ifc_type::IfcCooledBeam, B::Ost_Pozostale},
    {ifc_type::IfcCoolingTower, B::Ost_Pozostale},
    {ifc_type::IfcDamper, B::Ost_Pozostale},
    {ifc_type::IfcDistributionElement, B::Ost_Pozostale},
    {ifc_type::IfcDuctSilencer, B::Ost_Pozostale},
    {ifc_type::IfcElectricDistributionBoard, B::Ost_Pozostale},
    {ifc_type::IfcElectricFlowStorageDevice, B::Ost_Pozostale},
    {ifc_type::IfcElectricGenerator, B::Ost_Pozostale},
    {ifc_type::IfcElectricMotor, B::Ost_Pozostale},
    {ifc_type::IfcElectricTimeControl, B::Ost_Pozostale},
    {ifc_type::IfcElementComponent, B::Ost_Pozostale},
    {ifc_type::IfcEngine, B::Ost_Pozostale},
    {ifc_type::IfcEquipmentElement, B::Ost_Pozostale},
    {ifc_type::IfcEvaporativeCooler, B::Ost_Pozostale},
    {ifc_type::IfcEvaporator, B::Ost_Pozostale},
    {ifc_type::IfcFan, B::Ost_Pozostale},
    {ifc_type::IfcFilter, B::Ost_Pozostale},
    {ifc_type::IfcFlowInstrument, B::Ost_Pozostale},
    {ifc_type::IfcFlowMeter, B::Ost_Pozostale},
    {ifc_type::IfcGeographicElement, B::Ost_Pozostale},
    {ifc_type::IfcHeatExchanger, B::Ost_Pozostale},
    {ifc_type::IfcHumidifier, B::Ost_Pozostale},
    {ifc_type::IfcInterceptor, B::Ost_Pozostale},
    {ifc_type::IfcJunctionBox, B::Ost_Pozostale},
    {ifc_type::IfcLamp, B::Ost_Pozostale},
    {ifc_type::IfcMedicalDevice, B::Ost_Pozostale},
    {ifc_type::IfcMotorConnection, B::Ost_Pozostale},
    {ifc_type::IfcOutlet, B::Ost_Pozostale},
    {ifc_type::IfcProtectiveDevice, B::Ost_Pozostale},
    {ifc_type::IfcProtectiveDeviceTrippingUnit, B::Ost_Pozostale},
    {ifc_type::IfcPump, B::Ost_Pozostale},
    {ifc_type::IfcRampFlight, B::Ost_Pozostale},
    {ifc_type::IfcSensor, B::Ost_Pozostale},
    {ifc_type::IfcShadingDevice, B::Ost_Pozostale},
    {ifc_type::IfcSolarDevice, B::Ost_Pozostale},
    {ifc_type::IfcSpaceHeater, B::Ost_Pozostale},
    {ifc_type::IfcStackTerminal, B::Ost_Pozostale},
    {ifc_type::IfcStructuralCurveConnection, B::Ost_Pozostale},
    {ifc_type::IfcStructuralCurveMember, B::Ost_Pozostale},
    {ifc_type::IfcStructuralCurveMemberVarying, B::Ost_Pozostale},
    {ifc_type::IfcStructuralPointConnection, B::Ost_Pozostale},
    {ifc_type::IfcStructuralSurfaceConnection, B::Ost_Pozostale},
    {ifc_type::IfcStructuralSurfaceMember, B::Ost_Pozostale},
    {ifc_type::IfcStructuralSurfaceMemberVarying, B::Ost_Pozostale},
    {ifc_type::IfcTubeBundle, B::Ost_Pozostale},
    {ifc_type::IfcUnitaryControlElement, B::Ost_Pozostale},
    {ifc_type::IfcUnitaryEquipment, B::Ost_Pozostale},
    {ifc_type::IfcVibrationIsolator, B::Ost_Pozostale},
    {ifc_type::IfcVirtualElement, B::Ost_Pozostale},
    {ifc_type::IfcWasteTerminal, B::Ost_Pozostale},
    {ifc_type::IfcSlabElementedCase, B::Ost_Plyty_Grube},
    {ifc_type::IfcTendon, B::Ost_Zbrojenie},
    {ifc_type::IfcTendonAnchor, B::Ost_Zbrojenie},
    {ifc_type::IfcWallElementedCase, B::Ost_Sciany},
};

// Spreads the rows over an array with one entry for each schema type, so that filing an element
// costs one array read instead of a search through the list.
struct Filing_Table {
  int8_t category[ifc_type_count];
  Filing_Table() {
    // The default has to be written first: zero-filled entries would mean category 0, and types
    // without a row would be filed there.
    for (int8_t& c : category) c = append_directly;
    // Later writes win: a type listed twice gets the category of its last row, and a generated row
    // replaces one from filings.
    for (const Filing& f : filings) category[f.type] = int8_t(f.category);
    // The later schema's products, generated from its definitions, over the rows above.
    for (size_t i = 0; i < later_product_filing_count; ++i)
      category[later_product_filings[i].type] = int8_t(later_product_filings[i].category);
  }
};
}  // namespace

int32_t Tree_Ost_Building_Node::category_type_id(Category c) { return category_types[c]; }

int Tree_Ost_Building_Node::category_of_type(int32_t type) {
  // Built on the first call and shared by all building nodes. The language makes this
  // initialization happen once even if several threads arrive together.
  static const Filing_Table table;
  // The range check comes before the array read, so a negative id or one past the schema's types
  // is simply appended directly.
  return (type >= 0 && type < ifc_type_count) ? table.category[type] : append_directly;
}

// Returns the category's node, creating and linking it on first use. Category nodes therefore
// stand among the building's children in the order in which they were first needed, not in enum
// order.
Ifc_Tree_Node* Tree_Ost_Building_Node::get_category(Category c) {
  if (!categories_[c]) {
    categories_[c] = new Ifc_Tree_Node(0, category_types[c]);
    // The qualified call skips this class's own add_child, which would look up the category node's
    // type and try to file it like an element.
    Ifc_Tree_Node::add_child(categories_[c]);
  }
  return categories_[c];
}

// Files a node by its type. The first IfcWall creates the Ost_Sciany node and goes under it, and a
// later IfcWallStandardCase joins it there. An IfcDistributionPort is not linked, and a type
// without a row becomes a direct child. A null node is ignored.
void Tree_Ost_Building_Node::add_child(Ifc_Tree_Node* node) {
  if (!node) return;
  int c = category_of_type(node->type_id());
  // Both special values must be handled before the cast to Category below, since get_category
  // would use them as negative indexes.
  if (c == never_added) return;
  if (c == append_directly) {
    Ifc_Tree_Node::add_child(node);
    return;
  }
  // The qualified name selects the plain append, so the element goes directly under the category
  // node without being filed a second time.
  get_category(Category(c))->Ifc_Tree_Node::add_child(node);
}

// Clears the slot that points to a child leaving the building. Otherwise get_category would go on
// returning the old node, and later elements would be added to a detached or deleted one. A child
// that is no category node matches no slot and changes nothing.
void Tree_Ost_Building_Node::child_unlinked(Smp_Node* child) {
  for (Ifc_Tree_Node*& category : categories_)
    if (category == child) category = nullptr;
}

// Deletes the listed categories that have no children left. Call it once elements have stopped
// moving between categories: a category emptied later stays until the next call.
void Tree_Ost_Building_Node::remove_empty_categories() {
  // Only these categories are candidates; any other one stays in the tree even when empty. The
  // loop runs over this fixed list and not over the tree's children, so deleting a node does not
  // disturb it.
  static const Category removable[] = {Ost_Wodkan, Ost_Elektr,    Ost_Wentyl,  Ost_CO,
                                       Ost_Gaz,    Ost_Pozostale, Ost_Elementy};
  // A deleted category unlinks itself, which clears its slot.
  for (Category c : removable)
    if (categories_[c] && !categories_[c]->first_child()) delete categories_[c];
}
