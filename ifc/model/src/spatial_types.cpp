/*
 * Sorts schema type ids into spatial classes by comparing them with fixed lists. No inheritance is
 * consulted, so a subtype counts only where it is named itself.
 */
#include "ifc/spatial_types.h"

#include "ifc/ifc_schema_ids.h"

bool ifc_is_facility_type(int32_t type) {
  using namespace ifc_type;
  return type == IfcBuilding || type == IfcFacility || type == IfcBridge || type == IfcRoad ||
         type == IfcRailway || type == IfcMarineFacility;
}

bool ifc_is_facility_part_type(int32_t type) {
  using namespace ifc_type;
  return type == IfcFacilityPart || type == IfcFacilityPartCommon || type == IfcBridgePart ||
         type == IfcRoadPart || type == IfcRailwayPart || type == IfcMarinePart;
}

// Facility parts count as storeys: IfcBridgePart passes here and therefore also in
// ifc_is_spatial_structure_type, while IfcBridge passes there as a facility.
bool ifc_is_storey_type(int32_t type) {
  return type == ifc_type::IfcBuildingStorey || ifc_is_facility_part_type(type);
}

bool ifc_is_spatial_structure_type(int32_t type) {
  return type == ifc_type::IfcSite || type == ifc_type::IfcSpace || ifc_is_facility_type(type) ||
         ifc_is_storey_type(type);
}

bool ifc_is_alignment_type(int32_t type) {
  using namespace ifc_type;
  return type == IfcAlignment || type == IfcAlignmentHorizontal || type == IfcAlignmentVertical ||
         type == IfcAlignmentCant || type == IfcAlignmentSegment;
}
