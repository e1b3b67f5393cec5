#pragma once
// Type objects and the door and window lining and panel properties.
// Classes that only carry their identity so far; their families fill in attributes.
#include "ifc/ifc_node.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_properties.h"

IFC_ENTITY_CLASS(Ifc_Door_Lining_Properties, Ifc_Property_Set_Definition);
IFC_ENTITY_CLASS(Ifc_Door_Panel_Properties, Ifc_Property_Set_Definition);
class Ifc_Type_Object : public Ifc_Object_Definition {
 public:
  Ifc_Type_Object() = default;
  explicit Ifc_Type_Object(const Step_Entity* record) : Ifc_Object_Definition(record) {}
  // Deletes its own node (with its rows), then frees its lists.
  ~Ifc_Type_Object() override;
  Ifc_Tree_Node* get_tree_node() const override { return own_node_; }
  Dptr_vct<Ifc_Node*>* get_classifications() override { return &classifications_; }

  Ifc_Tree_Node*& own_node() { return own_node_; }
  Dptr_vct<Ifc_Node*>& has_property_sets() { return has_property_sets_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Node*> has_property_sets_{1};
  Dptr_vct<Ifc_Node*> classifications_{1};
  Ifc_Tree_Node* own_node_ = nullptr;
};
IFC_ENTITY_CLASS(Ifc_Window_Lining_Properties, Ifc_Property_Set_Definition);
IFC_ENTITY_CLASS(Ifc_Window_Panel_Properties, Ifc_Property_Set_Definition);
class Ifc_Type_Product : public Ifc_Type_Object {
 public:
  Ifc_Type_Product() = default;
  explicit Ifc_Type_Product(const Step_Entity* record) : Ifc_Type_Object(record) {}
  virtual const char16_t* get_tag() const { return tag_; }

 protected:
  const char16_t* tag_ = nullptr;
};
IFC_ENTITY_CLASS(Ifc_Door_Window_Style, Ifc_Type_Product);
IFC_ENTITY_CLASS(Ifc_Element_Type, Ifc_Type_Product);
IFC_ENTITY_CLASS(Ifc_Door_Type, Ifc_Element_Type);
IFC_ENTITY_CLASS(Ifc_Furniture_Type, Ifc_Element_Type);
IFC_ENTITY_CLASS(Ifc_Reinforcing_Bar_Type, Ifc_Element_Type);
IFC_ENTITY_CLASS(Ifc_Reinforcing_Mesh_Type, Ifc_Element_Type);
IFC_ENTITY_CLASS(Ifc_Tendon_Type, Ifc_Element_Type);
IFC_ENTITY_CLASS(Ifc_Window_Type, Ifc_Element_Type);
