#pragma once
// Representations: the item lists of products' shapes. Mapped items, representation maps,
// transformation operators and bounding boxes are in geometry/.
#include "ifc/ifc_geom_items.h"
#include "ifc/ifc_node.h"

// A representation: an identifier and a list of items. The walks through mapped items stop at
// a representation that reaches itself (the mapped item's guard).
class Ifc_Representation : public Ifc_Node {
 public:
  Ifc_Representation() = default;
  // RepresentationIdentifier (1), interned; Items (3): the representation items the factory
  // could make, in file order.
  explicit Ifc_Representation(const Step_Entity* record);

  // build_mesh of every item in list order.
  void build_item_meshes(const Mesh_Gate::Edit& edit);
  // True as soon as one item has faces (mapped items ask their representation).
  bool has_faces() const;
  // The representation itself when registered, else the first item that takes the product.
  bool assign_product(Ifc_Product* product, Ifc_Item_Product_Map& map) override;
  // Every item's quantities; item_count raised by the number of items minus 1.
  void add_quantities(Geometry_Quantities& quantities) override;

  const char16_t* identifier() const { return identifier_; }
  // The type id of the first item of a body representation (is_body_representation) that the
  // program makes no object for, -1 for one of a type the table lacks; 0 when it knows them
  // all. What such an item shows is missing from the product.
  int32_t unknown_item_type() const { return unknown_item_type_; }
  // The record is a body representation (is_body_representation).
  bool is_body() const { return body_; }
  Dptr_vct<Ifc_Representation_Item*>& items() { return items_; }
  const Dptr_vct<Ifc_Representation_Item*>& items() const { return items_; }

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  const char16_t* identifier_ = nullptr;
  int32_t unknown_item_type_ = 0;
  bool body_ = false;
  Dptr_vct<Ifc_Representation_Item*> items_{1};
};
// A shape representation record that shows the product's body: its identifier is "Body" or
// absent, and its type is not one of points, curves, segments, annotation or a bounding box.
// Axes, footprints, outlines and annotation are drawings beside the body, and a box only stands
// in for it.
bool is_body_representation(const Step_Entity* record);

// The representations being walked through mapped items on this thread. Entering a
// representation that is already on the path (or nesting deeper than max_depth) fails, and the
// walk skips it. Per thread, so workers walking products at the same time do not meet.
class Mapping_Guard {
 public:
  static constexpr int max_depth = 64;
  explicit Mapping_Guard(const Ifc_Representation* representation);
  ~Mapping_Guard();
  Mapping_Guard(const Mapping_Guard&) = delete;
  Mapping_Guard& operator=(const Mapping_Guard&) = delete;
  bool entered() const { return entered_; }

 private:
  bool entered_ = false;
};

IFC_ENTITY_CLASS(Ifc_Shape_Model, Ifc_Representation);
IFC_ENTITY_CLASS(Ifc_Style_Model, Ifc_Representation);
IFC_ENTITY_CLASS(Ifc_Shape_Representation, Ifc_Shape_Model);
// Shapes made of topological items (faces, edges, vertices); the geometry kernel installs a
// class over it that gives those items a mesh or lines.
IFC_ENTITY_CLASS(Ifc_Topology_Representation, Ifc_Shape_Model);
IFC_ENTITY_CLASS(Ifc_Styled_Representation, Ifc_Style_Model);
