#include "ifc/entity_type_ids.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_tree_node.h"

namespace {
using B = Tree_Ost_Building_Node;
constexpr int append_directly = -1;
constexpr int never_added = -2;

const int32_t category_types[B::category_count] = {
    type_id::Ost_Belki,      type_id::Ost_Building_Element_Part,
    type_id::Ost_Building_Element_Proxy, type_id::Ost_Drzwi,
    type_id::Ost_Gridy,      type_id::Ost_Annotation,
    type_id::Ost_Okna,       type_id::Ost_Meble,
    type_id::Ost_Sciany,     type_id::Ost_ScianyOslonowe,
    type_id::Ost_Slupy,      type_id::Ost_Dachy,
    type_id::Ost_Plyty,      type_id::Ost_Schody,
    type_id::Ost_Lawy,       type_id::Ost_Zbrojenie,
    type_id::Ost_Obszary,    type_id::Ost_Wodkan,
    type_id::Ost_Elektr,     type_id::Ost_Wentyl,
    type_id::Ost_CO,         type_id::Ost_Gaz,
    type_id::Ost_Pozostale,  type_id::Ost_Pale,
    type_id::Ost_Plyty_Grube, type_id::Ost_Zlozone,
    type_id::Ost_Proxy,      type_id::Ost_Elementy,
};

struct Filing {
  int32_t type;
  int category;
};

// Which category node an element of each type is filed under.
const Filing filings[] = {
    {type_id::IfcAnnotation, B::Ost_Annotation},
    {type_id::IfcBeam, B::Ost_Belki},
    {type_id::IfcBeamStandardCase, B::Ost_Belki},
    {type_id::IfcBuildingElement, B::Ost_Building_Element_Part},
    {type_id::IfcBuildingElementComponent, B::Ost_Building_Element_Part},
    {type_id::IfcBuildingElementPart, B::Ost_Building_Element_Part},
    {type_id::IfcBuildingElementProxy, B::Ost_Building_Element_Proxy},
    {type_id::IfcColumn, B::Ost_Slupy},
    {type_id::IfcColumnStandardCase, B::Ost_Slupy},
    {type_id::IfcCovering, B::Ost_Pozostale},
    {type_id::IfcDiscreteAccessory, B::Ost_Pozostale},
    {type_id::IfcDistributionChamberElement, B::Ost_Pozostale},
    {type_id::IfcDistributionControlElement, B::Ost_Pozostale},
    {type_id::IfcDistributionFlowElement, B::Ost_Pozostale},
    {type_id::IfcEnergyConversionDevice, B::Ost_Pozostale},
    {type_id::IfcFastener, B::Ost_Pozostale},
    {type_id::IfcFlowController, B::Ost_Pozostale},
    {type_id::IfcFlowFitting, B::Ost_Pozostale},
    {type_id::IfcFlowMovingDevice, B::Ost_Pozostale},
    {type_id::IfcFlowSegment, B::Ost_Pozostale},
    {type_id::IfcFlowStorageDevice, B::Ost_Pozostale},
    {type_id::IfcFlowTerminal, B::Ost_Pozostale},
    {type_id::IfcFlowTreatmentDevice, B::Ost_Pozostale},
    {type_id::IfcMechanicalFastener, B::Ost_Pozostale},
    {type_id::IfcRamp, B::Ost_Pozostale},
    {type_id::IfcTransportElement, B::Ost_Pozostale},
    {type_id::IfcCurtainWall, B::Ost_ScianyOslonowe},
    {type_id::IfcDistributionPort, never_added},
    {type_id::IfcDoor, B::Ost_Drzwi},
    {type_id::IfcDoorStandardCase, B::Ost_Drzwi},
    {type_id::IfcElectricalCircuit, B::Ost_Elektr},
    {type_id::IfcElectricalElement, B::Ost_Elektr},
    {type_id::IfcElectricDistributionPoint, B::Ost_Elektr},
    {type_id::IfcCableCarrierFitting, B::Ost_Elektr},
    {type_id::IfcCableCarrierSegment, B::Ost_Elektr},
    {type_id::IfcElectricAppliance, B::Ost_Elektr},
    {type_id::IfcLightFixture, B::Ost_Elektr},
    {type_id::IfcSwitchingDevice, B::Ost_Elektr},
    {type_id::IfcTransformer, B::Ost_Elektr},
    {type_id::IfcElementAssembly, B::Ost_Zlozone},
    {type_id::IfcFooting, B::Ost_Lawy},
    {type_id::IfcFurnishingElement, B::Ost_Meble},
    {type_id::IfcFurniture, B::Ost_Meble},
    {type_id::IfcSystemFurnitureElement, B::Ost_Meble},
    {type_id::IfcGrid, B::Ost_Gridy},
    {type_id::IfcMember, B::Ost_Elementy},
    {type_id::IfcMemberStandardCase, B::Ost_Elementy},
    {type_id::IfcPile, B::Ost_Pale},
    {type_id::IfcPlate, B::Ost_Plyty},
    {type_id::IfcPlateStandardCase, B::Ost_Plyty},
    {type_id::IfcProxy, B::Ost_Proxy},
    {type_id::IfcRailing, B::Ost_Schody},
    {type_id::IfcStair, B::Ost_Schody},
    {type_id::IfcStairFlight, B::Ost_Schody},
    {type_id::IfcReinforcingBar, B::Ost_Zbrojenie},
    {type_id::IfcReinforcingMesh, B::Ost_Zbrojenie},
    {type_id::IfcRoof, B::Ost_Dachy},
    {type_id::IfcSlab, B::Ost_Plyty_Grube},
    {type_id::IfcSlabStandardCase, B::Ost_Plyty_Grube},
    {type_id::IfcSpace, B::Ost_Obszary},
    {type_id::IfcWall, B::Ost_Sciany},
    {type_id::IfcWallStandardCase, B::Ost_Sciany},
    {type_id::IfcWindow, B::Ost_Okna},
    {type_id::IfcWindowStandardCase, B::Ost_Okna},
    {type_id::IfcDuctFitting, B::Ost_Wentyl},
    {type_id::IfcDuctSegment, B::Ost_Wentyl},
    {type_id::IfcFireSuppressionTerminal, B::Ost_Wodkan},
    {type_id::IfcPipeFitting, B::Ost_Wodkan},
    {type_id::IfcPipeSegment, B::Ost_Wodkan},
    {type_id::IfcSanitaryTerminal, B::Ost_Wodkan},
    {type_id::IfcTank, B::Ost_Wodkan},
    {type_id::IfcValve, B::Ost_Wodkan},
};

struct Filing_Table {
  int8_t category[ifc_type_count];
  Filing_Table() {
    for (int8_t& c : category) c = append_directly;
    for (const Filing& f : filings) category[f.type] = int8_t(f.category);
  }
};
}  // namespace

int32_t Tree_Ost_Building_Node::category_type_id(Category c) { return category_types[c]; }

int Tree_Ost_Building_Node::category_of_type(int32_t type) {
  static const Filing_Table table;
  return (type >= 0 && type < ifc_type_count) ? table.category[type] : append_directly;
}

Ifc_Tree_Node* Tree_Ost_Building_Node::get_category(Category c) {
  if (!categories_[c]) {
    categories_[c] = new Ifc_Tree_Node(0, category_types[c]);
    Ifc_Tree_Node::add_child(categories_[c]);
  }
  return categories_[c];
}

void Tree_Ost_Building_Node::add_child(Ifc_Tree_Node* node) {
  if (!node) return;
  int c = category_of_type(node->type_id());
  if (c == never_added) return;
  if (c == append_directly) {
    Ifc_Tree_Node::add_child(node);
    return;
  }
  get_category(Category(c))->Ifc_Tree_Node::add_child(node);
}

void Tree_Ost_Building_Node::remove_empty_categories() {
  static const Category removable[] = {Ost_Wodkan, Ost_Elektr, Ost_Wentyl, Ost_CO,
                                       Ost_Gaz,    Ost_Pozostale, Ost_Elementy};
  for (Category c : removable)
    if (categories_[c] && !categories_[c]->first_child()) {
      delete categories_[c];
      categories_[c] = nullptr;
    }
}
