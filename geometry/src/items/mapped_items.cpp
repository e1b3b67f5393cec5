// Mapped items and representation maps. Every walk through a mapped representation runs inside
// a Mapping_Guard (ifc/ifc_geom_representation.h).
#include "../attribute_reads.h"
#include "geometry/mapped_items.h"
#include "mesh/solid.h"
#include "ifc/ifc_geom_representation.h"

Ifc_Representation_Map::Ifc_Representation_Map(const Step_Entity* record)
    : Ifc_Node(record),
      mapping_origin_(geometry_read_object<Ifc_Placement>(record, 0)),
      mapped_representation_(geometry_read_object<Ifc_Representation>(record, 1)) {}

void Ifc_Representation_Map::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (mapping_origin_) mapping_origin_->move_to_model(target, source);
  if (mapped_representation_) mapped_representation_->move_to_model(target, source);
}

Ifc_Mapped_Item::Ifc_Mapped_Item(const Step_Entity* record)
    : Ifc_Representation_Item(record),
      mapping_source_(geometry_read_object<Ifc_Representation_Map>(record, 0)),
      mapping_target_(geometry_read_object<Ifc_Cartesian_Transformation_Operator>(record, 1)) {
  set_item_kind(geometry_mapped_item_kind);
}

Ifc_Representation* Ifc_Mapped_Item::mapped_representation() const {
  return mapping_source_ ? mapping_source_->mapped_representation() : nullptr;
}

void Ifc_Mapped_Item::build_mesh(const Mesh_Gate::Edit& edit) {
  Ifc_Representation* r = mapped_representation();
  Mapping_Guard guard(r);
  if (guard.entered()) r->build_item_meshes(edit);
}

bool Ifc_Mapped_Item::has_faces() const {
  Ifc_Representation* r = mapped_representation();
  Mapping_Guard guard(r);
  return guard.entered() && r->has_faces();
}

bool Ifc_Mapped_Item::assign_product(Ifc_Product* product, Ifc_Item_Product_Map& map) {
  if (ifc_item_assign_product(this, map, product)) return true;
  Ifc_Representation* r = mapped_representation();
  Mapping_Guard guard(r);
  return guard.entered() && r->assign_product(product, map);
}

void Ifc_Mapped_Item::add_quantities(Geometry_Quantities& q) {
  Ifc_Representation* r = mapped_representation();
  Mapping_Guard guard(r);
  if (guard.entered()) r->add_quantities(q);
}

void Ifc_Mapped_Item::get_matrix(OpenGL::Matrix& m) const {
  if (mapping_source_ && mapping_source_->mapping_origin())
    mapping_source_->mapping_origin()->apply_matrix(m);
  if (mapping_target_) mapping_target_->apply_matrix(m);
}

void Ifc_Mapped_Item::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (mapping_source_) mapping_source_->move_to_model(target, source);
  if (mapping_target_) mapping_target_->move_to_model(target, source);
}

Ifc_Bounding_Box::Ifc_Bounding_Box(const Step_Entity* record)
    : Ifc_Representation_Item(record),
      x_dim(ifc_read_real(record, 1)),
      y_dim(ifc_read_real(record, 2)),
      z_dim(ifc_read_real(record, 3)),
      corner_(geometry_read_object<Ifc_Cartesian_Point>(record, 0)) {}

void Ifc_Bounding_Box::move_references(Ifc_Tree* target, Ifc_Tree* source) {
  if (corner_) corner_->move_to_model(target, source);
}
