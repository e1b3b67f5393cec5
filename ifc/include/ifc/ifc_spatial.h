#pragma once
// Spatial structure, addresses, zones and systems, grid axes and product representations.
// Classes that only carry their identity so far; their families fill in attributes.
#include "ifc/ifc_node.h"
#include "ifc/ifc_product.h"

IFC_ENTITY_CLASS(Ifc_Address, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Grid_Axis, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Product_Representation, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Postal_Address, Ifc_Address);
IFC_ENTITY_CLASS(Ifc_Product_Definition_Shape, Ifc_Product_Representation);
IFC_ENTITY_CLASS(Ifc_Building_System, Ifc_Object);
IFC_ENTITY_CLASS(Ifc_Distribution_System, Ifc_Object);
IFC_ENTITY_CLASS(Ifc_Electrical_Circuit, Ifc_Object);
IFC_ENTITY_CLASS(Ifc_Zone, Ifc_Object);
IFC_ENTITY_CLASS(Ifc_Annotation, Ifc_Product);
IFC_ENTITY_CLASS(Ifc_Distribution_Circuit, Ifc_Distribution_System);
IFC_ENTITY_CLASS(Ifc_Grid, Ifc_Product);
IFC_ENTITY_CLASS(Ifc_Proxy, Ifc_Product);
IFC_ENTITY_CLASS(Ifc_Spatial_Element, Ifc_Product);
IFC_ENTITY_CLASS(Ifc_External_Spatial_Structure_Element, Ifc_Spatial_Element);
IFC_ENTITY_CLASS(Ifc_Spatial_Structure_Element, Ifc_Spatial_Element);
IFC_ENTITY_CLASS(Ifc_Spatial_Zone, Ifc_Spatial_Element);
IFC_ENTITY_CLASS(Ifc_Building, Ifc_Spatial_Structure_Element);
IFC_ENTITY_CLASS(Ifc_Building_Storey, Ifc_Spatial_Structure_Element);
IFC_ENTITY_CLASS(Ifc_External_Spatial_Element, Ifc_External_Spatial_Structure_Element);
class Ifc_Site : public Ifc_Spatial_Structure_Element {
 public:
  Ifc_Site() = default;
  explicit Ifc_Site(const Step_Entity* record) : Ifc_Spatial_Structure_Element(record) {}
  // Takes over the name, description, GlobalId and site attributes of `from` (a site being
  // split off from its terrain geometry); `from` keeps none of them.
  virtual void take_site_attributes(Ifc_Site& from);
};
IFC_ENTITY_CLASS(Ifc_Space, Ifc_Spatial_Structure_Element);
