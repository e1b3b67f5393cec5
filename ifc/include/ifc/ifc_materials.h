#pragma once
// Materials, styles, presentation layers and classifications.
// Classes that only carry their identity so far; their families fill in attributes.
#include "ifc/ifc_geom_items.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_spatial.h"

IFC_ENTITY_CLASS(Ifc_Classification, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Colour_Specification, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_External_Reference, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Material_Definition, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Presentation_Layer_Assignment, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Presentation_Style, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Presentation_Style_Assignment, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Surface_Style_Element_Select, Ifc_Node);
IFC_ENTITY_CLASS(Ifc_Classification_Reference, Ifc_External_Reference);
IFC_ENTITY_CLASS(Ifc_Colour_Rgb, Ifc_Colour_Specification);
class Ifc_Material : public Ifc_Material_Definition {
 public:
  Ifc_Material() = default;
  explicit Ifc_Material(const Step_Entity* record) : Ifc_Material_Definition(record) {}
  // Deletes its own node (with its property groups), then frees its classification list.
  ~Ifc_Material() override;
  Ifc_Tree_Node* get_tree_node() const override { return own_node_; }
  Dptr_vct<Ifc_Node*>* get_classifications() override { return &classifications_; }

  Ifc_Tree_Node*& own_node() { return own_node_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Node*> classifications_{1};
  Ifc_Tree_Node* own_node_ = nullptr;
};
IFC_ENTITY_CLASS(Ifc_Material_Definition_Representation, Ifc_Product_Representation);
IFC_ENTITY_CLASS(Ifc_Material_Layer, Ifc_Material_Definition);
IFC_ENTITY_CLASS(Ifc_Material_Layer_Set, Ifc_Material_Definition);
IFC_ENTITY_CLASS(Ifc_Material_Layer_Set_Usage, Ifc_Material_Definition);
IFC_ENTITY_CLASS(Ifc_Material_List, Ifc_Material_Definition);
IFC_ENTITY_CLASS(Ifc_Material_Profile, Ifc_Material_Definition);
IFC_ENTITY_CLASS(Ifc_Material_Profile_Set, Ifc_Material_Definition);
IFC_ENTITY_CLASS(Ifc_Material_Profile_Set_Usage, Ifc_Material_Definition);
IFC_ENTITY_CLASS(Ifc_Styled_Item, Ifc_Representation_Item);
IFC_ENTITY_CLASS(Ifc_Surface_Style, Ifc_Presentation_Style);
IFC_ENTITY_CLASS(Ifc_Surface_Style_Shading, Ifc_Surface_Style_Element_Select);
IFC_ENTITY_CLASS(Ifc_Material_Layer_With_Offsets, Ifc_Material_Layer);
IFC_ENTITY_CLASS(Ifc_Surface_Style_Rendering, Ifc_Surface_Style_Shading);
