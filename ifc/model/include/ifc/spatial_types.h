#pragma once
// Which entity types the spatial structure treats alike. Buildings are facilities among bridges,
// roads, railways and marine facilities; the parts of a facility stand where a building has its
// storeys (the storeys branch, the storeys of the 3D view, a storey shown alone).
#include <cstdint>

// IfcBuilding and the other facilities (IfcFacility and its subtypes).
bool ifc_is_facility_type(int32_t type);
// The facility parts: IfcFacilityPart and its subtypes.
bool ifc_is_facility_part_type(int32_t type);
// A storey or what stands for one: IfcBuildingStorey and the facility parts.
bool ifc_is_storey_type(int32_t type);
// The spatial structure elements whose nodes file their elements by category: sites,
// facilities, storeys, facility parts and spaces.
bool ifc_is_spatial_structure_type(int32_t type);
// An alignment, its layouts and their segments: the products whose nested objects the tree
// lists below them.
bool ifc_is_alignment_type(int32_t type);
