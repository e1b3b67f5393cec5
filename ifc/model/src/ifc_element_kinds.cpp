// Element kinds given by type objects, and the tessellation parameter sets of element classes.
#include "ifc/ifc_element_kinds.h"

#include <cstring>

#include "foundation/ifc_config.h"
#include "ifc/ifc_elements.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_type_objects.h"
#include "later_products.h"

namespace {

struct Type_Kind {
  int32_t type_id;
  int32_t kind;
};

using namespace ifc_type;

const Type_Kind type_kinds[] = {
    {IfcWallType, ifc_kind::walls},
    {IfcCurtainWallType, ifc_kind::walls},
    {IfcCoveringType, ifc_kind::other},
    {IfcActuatorType, ifc_kind::members_and_distribution},
    {IfcControllerType, ifc_kind::members_and_distribution},
    {IfcDiscreteAccessoryType, ifc_kind::members_and_distribution},
    {IfcDistributionElementType, ifc_kind::members_and_distribution},
    {IfcFastenerType, ifc_kind::members_and_distribution},
    {IfcFlowInstrumentType, ifc_kind::members_and_distribution},
    {IfcFlowSegmentType, ifc_kind::members_and_distribution},
    {IfcMechanicalFastenerType, ifc_kind::members_and_distribution},
    {IfcSensorType, ifc_kind::members_and_distribution},
    {IfcStackTerminalType, ifc_kind::members_and_distribution},
    {IfcTransportElementType, ifc_kind::members_and_distribution},
    {IfcVibrationIsolatorType, ifc_kind::members_and_distribution},
    {IfcWindowStyle, ifc_kind::windows},
    {IfcWindowType, ifc_kind::windows},
    {IfcDoorStyle, ifc_kind::doors},
    {IfcDoorType, ifc_kind::doors},
    {IfcBuildingElementProxyType, ifc_kind::proxies},
    {IfcFurnishingElementType, ifc_kind::furnishing},
    {IfcFurnitureType, ifc_kind::furnishing},
    {IfcSystemFurnitureElementType, ifc_kind::furnishing},
    {IfcAirTerminalBoxType, ifc_kind::ventilation},
    {IfcAirTerminalType, ifc_kind::ventilation},
    {IfcAirToAirHeatRecoveryType, ifc_kind::ventilation},
    {IfcChillerType, ifc_kind::ventilation},
    {IfcCompressorType, ifc_kind::ventilation},
    {IfcCondenserType, ifc_kind::ventilation},
    {IfcCooledBeamType, ifc_kind::ventilation},
    {IfcCoolingTowerType, ifc_kind::ventilation},
    {IfcDamperType, ifc_kind::ventilation},
    {IfcDuctFittingType, ifc_kind::ventilation},
    {IfcDuctSegmentType, ifc_kind::ventilation},
    {IfcDuctSilencerType, ifc_kind::ventilation},
    {IfcEvaporativeCoolerType, ifc_kind::ventilation},
    {IfcEvaporatorType, ifc_kind::ventilation},
    {IfcFanType, ifc_kind::ventilation},
    {IfcHumidifierType, ifc_kind::ventilation},
    {IfcUnitaryEquipmentType, ifc_kind::ventilation},
    {IfcAlarmType, ifc_kind::electrical},
    {IfcCableCarrierFittingType, ifc_kind::electrical},
    {IfcCableCarrierSegmentType, ifc_kind::electrical},
    {IfcCableSegmentType, ifc_kind::electrical},
    {IfcElectricApplianceType, ifc_kind::electrical},
    {IfcElectricFlowStorageDeviceType, ifc_kind::electrical},
    {IfcElectricGeneratorType, ifc_kind::electrical},
    {IfcElectricHeaterType, ifc_kind::electrical},
    {IfcElectricMotorType, ifc_kind::electrical},
    {IfcElectricTimeControlType, ifc_kind::electrical},
    {IfcJunctionBoxType, ifc_kind::electrical},
    {IfcLampType, ifc_kind::electrical},
    {IfcLightFixtureType, ifc_kind::electrical},
    {IfcMotorConnectionType, ifc_kind::electrical},
    {IfcOutletType, ifc_kind::electrical},
    {IfcProtectiveDeviceType, ifc_kind::electrical},
    {IfcSwitchingDeviceType, ifc_kind::electrical},
    {IfcTransformerType, ifc_kind::electrical},
    {IfcSpaceType, ifc_kind::spaces},
    {IfcBoilerType, ifc_kind::heating},
    {IfcCoilType, ifc_kind::heating},
    {IfcHeatExchangerType, ifc_kind::heating},
    {IfcSpaceHeaterType, ifc_kind::heating},
    {IfcGasTerminalType, ifc_kind::gas},
    {IfcDistributionChamberElementType, ifc_kind::water_and_sewage},
    {IfcFireSuppressionTerminalType, ifc_kind::water_and_sewage},
    {IfcFlowMeterType, ifc_kind::water_and_sewage},
    {IfcPipeFittingType, ifc_kind::water_and_sewage},
    {IfcPipeSegmentType, ifc_kind::water_and_sewage},
    {IfcPumpType, ifc_kind::water_and_sewage},
    {IfcSanitaryTerminalType, ifc_kind::water_and_sewage},
    {IfcTankType, ifc_kind::water_and_sewage},
    {IfcValveType, ifc_kind::water_and_sewage},
    {IfcWasteTerminalType, ifc_kind::water_and_sewage},
    {IfcBeamType, ifc_kind::beams},
    {IfcReinforcingBarType, ifc_kind::reinforcement},
    {IfcPlateType, ifc_kind::plates_railings_ramps_stairs},
    {IfcRailingType, ifc_kind::plates_railings_ramps_stairs},
    {IfcSlabType, ifc_kind::plates_railings_ramps_stairs},
    {IfcColumnType, ifc_kind::columns},
};

// Air filters belong to ventilation; every other filter to water and sewage.
int32_t filter_kind(int32_t predefined_type) {
  const char* literal = ifc_enum_literal_ascii(predefined_type);
  if (literal) {
    for (const char* air : {"AIRPARTICLEFILTER", "COMPRESSEDAIRFILTER", "ODORFILTER"})
      if (std::strcmp(literal, air) == 0) return ifc_kind::ventilation;
  }
  return ifc_kind::water_and_sewage;
}

}  // namespace

int32_t type_element_kind_of(int32_t type_id, int32_t predefined_type) {
  if (type_id == IfcFilterType) return filter_kind(predefined_type);
  for (const Type_Kind& t : type_kinds)
    if (t.type_id == type_id) return t.kind;
  for (size_t i = 0; i < later_type_kind_count; ++i)
    if (later_type_kinds[i].type_id == type_id) return later_type_kinds[i].kind;
  return ifc_kind::none;
}

int32_t type_element_kind(const Ifc_Tree_Node* type_node) {
  if (!type_node) return ifc_kind::none;
  int32_t predefined = 20;
  if (auto* type = dynamic_cast<const Ifc_Element_Type*>(type_node->object()))
    predefined = type->predefined_type();
  return type_element_kind_of(type_node->type_id(), predefined);
}

Ifc_Segment_Param_Set ifc_segment_param_set(const Ifc_Node* object) {
  if (dynamic_cast<const Ifc_Distribution_Element*>(object))
    return Ifc_Segment_Param_Set::distribution_element;
  if (dynamic_cast<const Ifc_Reinforcing_Element*>(object))
    return Ifc_Segment_Param_Set::reinforcing_element;
  if (dynamic_cast<const Ifc_Column*>(object) || dynamic_cast<const Ifc_Pile*>(object))
    return Ifc_Segment_Param_Set::column;
  if (dynamic_cast<const Ifc_Beam*>(object) || dynamic_cast<const Ifc_Member*>(object))
    return Ifc_Segment_Param_Set::beam;
  return Ifc_Segment_Param_Set::none;
}

const Geometry_Create_Param* ifc_segment_params(const Ifc_Config& config,
                                                Ifc_Segment_Param_Set set) {
  switch (set) {
    case Ifc_Segment_Param_Set::distribution_element:
      return &config.geometry_distribution_element;
    case Ifc_Segment_Param_Set::reinforcing_element:
      return &config.geometry_reinforcing_element;
    case Ifc_Segment_Param_Set::column:
      return &config.geometry_column;
    case Ifc_Segment_Param_Set::beam:
      return &config.geometry_beam;
    case Ifc_Segment_Param_Set::none:
      break;
  }
  return nullptr;
}

int32_t refined_element_kind(int32_t element_kind, const Ifc_Tree_Node* type_node) {
  if (element_kind == ifc_kind::none) return ifc_kind::none;
  int32_t kind = type_element_kind(type_node);
  return kind != ifc_kind::none ? kind : element_kind;
}
