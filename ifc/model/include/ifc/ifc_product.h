#pragma once
// Ifc_Product: an IFC product with its placement, representation, display records, boxes,
// change flags and model-tree node. The geometry run fills meshes and records.
#include <cstdint>
#include <vector>

#include "ifc/ifc_display_records.h"
#include "ifc/ifc_node.h"

class Ifc_Object_Placement;
class Ifc_Product_Representation;

class Ifc_Product : public Ifc_Object {
 public:
  Ifc_Product() = default;
  // ObjectPlacement (attribute 5) and Representation (attribute 6); element kind 2.
  explicit Ifc_Product(const Step_Entity* record);
  // Deletes the display lists of its records and frees its lists (never referenced objects).
  ~Ifc_Product() override;

  void reset_boxes() override;
  bool is_product() const override { return true; }
  Dptr_vct<Ifc_Node*>* get_classifications() override { return &classifications_; }
  virtual const char16_t* get_tag() const { return nullptr; }

  // Deletes the display lists of every geometric record and empties both record vectors.
  void clear_display_lists();
  bool has_geometry() const;
  // World box; false while empty.
  bool get_world_box(Vector3d& min, Vector3d& max) const;
  void set_world_box(const Vector3d& min, const Vector3d& max);

  Ifc_Object_Placement* placement() const { return placement_; }
  void set_placement(Ifc_Object_Placement* p) { placement_ = p; }
  Ifc_Product_Representation* representation() const { return representation_; }
  void set_representation(Ifc_Product_Representation* r) { representation_ = r; }
  Ifc_Tree_Node* tree_node() const { return tree_node_; }
  void set_tree_node(Ifc_Tree_Node* node) { tree_node_ = node; }
  uint16_t change_flags() const { return change_flags_; }
  void set_change_flags(uint16_t flags) { change_flags_ = flags; }
  // Revisions: the index in the model's file list of the revision this product came from, and
  // the same product in the previous and next revision where it differs.
  int32_t revision_index() const { return revision_index_; }
  void set_revision_index(int32_t i) { revision_index_ = i; }
  Ifc_Product* older_revision() const { return older_; }
  Ifc_Product* newer_revision() const { return newer_; }
  // Links this product as the newer counterpart of `older`.
  void link_older(Ifc_Product* older);
  // Follows the newer-counterpart links to the end.
  Ifc_Product* latest_revision();
  // No newer counterpart and not marked deleted.
  bool is_latest_revision() const;
  // True when this (new) product's geometry differs from the other (old) one. The geometry
  // kernel installs the full comparison; until then the world boxes are compared.
  bool geometry_differs(const Ifc_Product& other) const;
  using Geometry_Differs = bool (*)(const Ifc_Product& newer, const Ifc_Product& older);
  static void set_geometry_differs(Geometry_Differs compare);

  std::vector<IfcGeometricObject>& geometric_records() { return geometric_records_; }
  std::vector<IfcMappedObject>& mapped_records() { return mapped_records_; }

  // geometry_issue_* bits (ifc/geometry_issues.h) of the product's meshes, for the property
  // rows; 0 when its geometry was built without trouble.
  uint8_t geometry_issues = 0;

  // Written by the 3D view: the shift of the spread storeys, the storey elevation the product was
  // spread with, the mark of the volume measurement and the key of the view's distance sort.
  Vector3d display_shift;
  float elevation_value = 0.0f;
  bool measured = false;
  float sort_key = 0.0f;

 protected:
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  std::vector<IfcGeometricObject> geometric_records_;
  std::vector<IfcMappedObject> mapped_records_;
  uint16_t change_flags_ = 1;
  int32_t revision_index_ = 0;
  Ifc_Product* older_ = nullptr;
  Ifc_Product* newer_ = nullptr;
  Ifc_Object_Placement* placement_ = nullptr;
  Ifc_Product_Representation* representation_ = nullptr;
  Ifc_Tree_Node* tree_node_ = nullptr;
  Dptr_vct<Ifc_Node*> classifications_{1};
  bool box_set_ = false;
  Vector3d world_min_;
  Vector3d world_max_;
};
