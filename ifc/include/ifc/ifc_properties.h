#pragma once
// Properties, quantities and property-set definitions.
// Classes that only carry their identity so far; their families fill in attributes.
#include "ifc/ifc_node.h"

class Ifc_Property_Set_Definition : public Ifc_Root {
 public:
  Ifc_Property_Set_Definition() = default;
  explicit Ifc_Property_Set_Definition(const Step_Entity* record) : Ifc_Root(record) {}
  bool is_property_set_definition() const override { return true; }
  // Adds the definition's own group under a type object's node; nothing by default.
  virtual void add_to_node(Ifc_Tree_Node* own_node) { (void)own_node; }
};
IFC_ENTITY_CLASS(Ifc_Physical_Quantity, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Property, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Complex_Property, Ifc_Property);
IFC_ENTITY_CLASS(Ifc_Physical_Simple_Quantity, Ifc_Physical_Quantity);
IFC_ENTITY_CLASS(Ifc_Simple_Property, Ifc_Property);
IFC_ENTITY_CLASS(Ifc_Element_Quantity, Ifc_Property_Set_Definition);
IFC_ENTITY_CLASS(Ifc_Property_Bounded_Value, Ifc_Simple_Property);
IFC_ENTITY_CLASS(Ifc_Property_Enumerated_Value, Ifc_Simple_Property);
IFC_ENTITY_CLASS(Ifc_Property_List_Value, Ifc_Simple_Property);
IFC_ENTITY_CLASS(Ifc_Property_Reference_Value, Ifc_Simple_Property);
IFC_ENTITY_CLASS(Ifc_Property_Set, Ifc_Property_Set_Definition);
IFC_ENTITY_CLASS(Ifc_Property_Single_Value, Ifc_Simple_Property);
IFC_ENTITY_CLASS(Ifc_Quantity_Area, Ifc_Physical_Simple_Quantity);
IFC_ENTITY_CLASS(Ifc_Quantity_Count, Ifc_Physical_Simple_Quantity);
IFC_ENTITY_CLASS(Ifc_Quantity_Length, Ifc_Physical_Simple_Quantity);
IFC_ENTITY_CLASS(Ifc_Quantity_Time, Ifc_Physical_Simple_Quantity);
IFC_ENTITY_CLASS(Ifc_Quantity_Volume, Ifc_Physical_Simple_Quantity);
IFC_ENTITY_CLASS(Ifc_Quantity_Weight, Ifc_Physical_Simple_Quantity);
