#pragma once
// Spatial structure, addresses, zones and systems, grid axes and product representations.
#include <cstdint>

#include "ifc/ifc_geom_representation.h"
#include "ifc/ifc_grid.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_product.h"

class Ifc_Address : public Ifc_Node {
 public:
  Ifc_Address() = default;
  // Purpose (0, set when present), Description (1), UserDefinedPurpose (2).
  explicit Ifc_Address(const Step_Entity* record);

  Opt_Int purpose;
  const char16_t* description = nullptr;
  const char16_t* user_defined_purpose = nullptr;
};

class Ifc_Postal_Address : public Ifc_Address {
 public:
  Ifc_Postal_Address() = default;
  // InternalLocation (3), AddressLines (4, joined by line feeds), PostalBox (5), Town (6),
  // Region (7), PostalCode (8), Country (9).
  explicit Ifc_Postal_Address(const Step_Entity* record);

  const char16_t* internal_location = nullptr;
  // Null when the list is empty.
  const char16_t* address_lines = nullptr;
  const char16_t* postal_box = nullptr;
  const char16_t* town = nullptr;
  const char16_t* region = nullptr;
  const char16_t* postal_code = nullptr;
  const char16_t* country = nullptr;
};

class Ifc_Grid_Axis : public Ifc_Node {
 public:
  Ifc_Grid_Axis() = default;
  // AxisTag (0), AxisCurve (1), SameSense (2).
  explicit Ifc_Grid_Axis(const Step_Entity* record);

  const char16_t* axis_tag() const { return axis_tag_; }
  Ifc_Node* axis_curve() const { return axis_curve_; }
  uint8_t same_sense() const { return same_sense_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  const char16_t* axis_tag_ = nullptr;
  Ifc_Node* axis_curve_ = nullptr;
  uint8_t same_sense_ = 0;
};

class Ifc_Product_Representation : public Ifc_Node {
 public:
  Ifc_Product_Representation() = default;
  // Name (0), Description (1) and the Representations (2) that exist, without those whose
  // RepresentationIdentifier is "Axis" in any letter case.
  explicit Ifc_Product_Representation(const Step_Entity* record);

  // Asks the representations in order; true at the first that answers true.
  bool assign_product(Ifc_Product* product, Ifc_Item_Product_Map& map) override;
  // The first representation's answer; 0.0 without representations.
  double get_depth() const override;
  double get_length() const override;
  double get_height() const override;

  const char16_t* name() const { return name_; }
  const char16_t* description() const { return description_; }
  Dptr_vct<Ifc_Representation*>& representations() { return representations_; }
  const Dptr_vct<Ifc_Representation*>& representations() const { return representations_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  const char16_t* name_ = nullptr;
  const char16_t* description_ = nullptr;
  Dptr_vct<Ifc_Representation*> representations_{1};
};
IFC_ENTITY_CLASS(Ifc_Product_Definition_Shape, Ifc_Product_Representation);

// Group-like objects: their Name gets " - " and the LongName appended when there is one.
class Ifc_Zone : public Ifc_Object {
 public:
  Ifc_Zone() = default;
  explicit Ifc_Zone(const Step_Entity* record);
};

class Ifc_Distribution_System : public Ifc_Object {
 public:
  Ifc_Distribution_System() = default;
  explicit Ifc_Distribution_System(const Step_Entity* record);
};
IFC_ENTITY_CLASS(Ifc_Distribution_Circuit, Ifc_Distribution_System);

class Ifc_Building_System : public Ifc_Object {
 public:
  Ifc_Building_System() = default;
  explicit Ifc_Building_System(const Step_Entity* record);
};
IFC_ENTITY_CLASS(Ifc_Electrical_Circuit, Ifc_Object);

IFC_ENTITY_CLASS(Ifc_Annotation, Ifc_Product);

class Ifc_Proxy : public Ifc_Product {
 public:
  Ifc_Proxy() = default;
  // ProxyType (7, an enumeration index, -1 when absent) and Tag (8).
  explicit Ifc_Proxy(const Step_Entity* record);
  const char16_t* get_tag() const override { return tag_; }
  int32_t proxy_type() const { return proxy_type_; }

 private:
  int32_t proxy_type_ = -1;
  const char16_t* tag_ = nullptr;
};

class Ifc_Spatial_Element : public Ifc_Product {
 public:
  Ifc_Spatial_Element() = default;
  // LongName (7).
  explicit Ifc_Spatial_Element(const Step_Entity* record);
  const char16_t* long_name() const { return long_name_; }

 private:
  const char16_t* long_name_ = nullptr;
};
IFC_ENTITY_CLASS(Ifc_External_Spatial_Structure_Element, Ifc_Spatial_Element);
IFC_ENTITY_CLASS(Ifc_Spatial_Structure_Element, Ifc_Spatial_Element);
IFC_ENTITY_CLASS(Ifc_Spatial_Zone, Ifc_Spatial_Element);
IFC_ENTITY_CLASS(Ifc_External_Spatial_Element, Ifc_External_Spatial_Structure_Element);

class Ifc_Site : public Ifc_Spatial_Structure_Element {
 public:
  Ifc_Site() = default;
  // RefLatitude (9) and RefLongitude (10) as texts, RefElevation (11), LandTitleNumber (12),
  // SiteAddress (13).
  explicit Ifc_Site(const Step_Entity* record);
  // Takes over the name, description, GlobalId and site attributes of `from` (a site being
  // split off from its terrain geometry); `from` keeps none of them.
  virtual void take_site_attributes(Ifc_Site& from);

  const char16_t* ref_latitude = nullptr;
  const char16_t* ref_longitude = nullptr;
  Opt_Double ref_elevation;
  const char16_t* land_title_number = nullptr;
  Ifc_Address* site_address = nullptr;
};

class Ifc_Building : public Ifc_Spatial_Structure_Element {
 public:
  Ifc_Building() = default;
  // ElevationOfRefHeight (9), ElevationOfTerrain (10), BuildingAddress (11).
  explicit Ifc_Building(const Step_Entity* record);

  Opt_Double elevation_of_ref_height;
  Opt_Double elevation_of_terrain;
  Ifc_Address* building_address = nullptr;
};

class Ifc_Building_Storey : public Ifc_Spatial_Structure_Element {
 public:
  Ifc_Building_Storey() = default;
  // Elevation (9).
  explicit Ifc_Building_Storey(const Step_Entity* record);

  Opt_Double elevation;
};

class Ifc_Space : public Ifc_Spatial_Structure_Element {
 public:
  Ifc_Space() = default;
  // Attribute 9 (InteriorOrExteriorSpace in IFC2X3, PredefinedType in IFC4 and IFC 4.3), and
  // ElevationWithFlooring (10).
  explicit Ifc_Space(const Step_Entity* record);

  int32_t space_type = -1;
  Opt_Double elevation_with_flooring;
};

// A facility other than a building (IfcFacility, IfcBridge, IfcRoad, IfcRailway,
// IfcMarineFacility): a spatial structure element like a building, with the PredefinedType (9)
// of the kinds that have one.
class Ifc_Facility : public Ifc_Spatial_Structure_Element {
 public:
  Ifc_Facility() = default;
  explicit Ifc_Facility(const Step_Entity* record);

  int32_t predefined_type = -1;
};

// A part of a facility (IfcFacilityPartCommon, IfcBridgePart, IfcRoadPart, IfcRailwayPart,
// IfcMarinePart): it stands where a building has its storeys. UsageType (9), PredefinedType (10).
class Ifc_Facility_Part : public Ifc_Spatial_Structure_Element {
 public:
  Ifc_Facility_Part() = default;
  explicit Ifc_Facility_Part(const Step_Entity* record);

  int32_t usage_type = -1;
  int32_t predefined_type = -1;
};

// The text of a RefLatitude or RefLongitude list: degrees, minutes and seconds with their signs
// (and the millionths of a second when given); empty with fewer than three numbers.
std::u16string ifc_angle_list_text(const Step_Entity* record, int i);
// The lines of a list attribute joined by line feeds; null for an empty list.
const char16_t* ifc_read_joined_lines(const Step_Entity* record, int i);
