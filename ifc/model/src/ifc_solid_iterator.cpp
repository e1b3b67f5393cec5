#include "ifc/ifc_solid_iterator.h"

#include "mesh/solid.h"
#include "ifc/ifc_entities.h"
#include "representation_walk.h"

void Ifc_Solid_Iterator::start(Ifc_Product& product) {
  reset();
  if (product.meshes().count() != 0) {
    for (OpenGL::Solid* mesh : product.meshes()) {
      if (fix_orientation) mesh->fix_orientation();
      if (merge_edges) mesh->merge_edges();
      list_.push_back({mesh, false});
    }
    return;
  }
  if (!product.representation() || product.mapped_items_replaced) return;
  struct Copies : Representation_Visitor {
    Ifc_Solid_Iterator* iterator;
    void mapped_item(Ifc_Representation_Item& mapped, Ifc_Geometric_Representation_Item& item,
                     const OpenGL::Matrix& instance) override {
      if (item.mesh().face_count == 0) return;
      iterator->add_copy(item.mesh(), instance);
      // The mapped item's colour, unless the shared item carries its own.
      if (mapped.item_has_colour() && !item.has_colour) {
        OpenGL::Solid& copy = *iterator->list_.back().mesh;
        copy.has_colour = 1;
        copy.face_colour = mapped.item_style_colour();
        copy.edge_colour = edge_colour_of(copy.face_colour, copy.face_colour.a);
      }
    }
  } copies;
  copies.iterator = this;
  OpenGL::Matrix display;
  product.get_display_matrix(display);
  walk_product_representations(product, display, copies);
}

void Ifc_Solid_Iterator::add_copy(const OpenGL::Solid& shared, const OpenGL::Matrix& instance) {
  auto* copy = new OpenGL::Solid;
  if (copy_faces || fix_orientation) copy->copy_faces(shared);
  if (fix_orientation) copy->fix_orientation();
  if (copy_edges || merge_edges) copy->copy_edges(shared);
  if (merge_edges) copy->merge_edges();
  copy->transform(instance);
  // A mirroring instance turns the faces inside out.
  if (instance.determinant3() < 0) copy->flip();
  copy->has_colour = shared.has_colour;
  copy->face_colour = shared.face_colour;
  copy->edge_colour = shared.edge_colour;
  list_.push_back({copy, true});
}

OpenGL::Solid* Ifc_Solid_Iterator::first() {
  index_ = 0;
  return current();
}

OpenGL::Solid* Ifc_Solid_Iterator::next() {
  if (index_ < list_.size()) ++index_;
  return current();
}

OpenGL::Solid* Ifc_Solid_Iterator::current() const {
  return index_ < list_.size() ? list_[index_].mesh : nullptr;
}

bool Ifc_Solid_Iterator::current_is_copy() const {
  return index_ < list_.size() && list_[index_].owned;
}

std::unique_ptr<OpenGL::Solid> Ifc_Solid_Iterator::take_current_copy() {
  if (!current_is_copy()) return nullptr;
  Entry& e = list_[index_];
  std::unique_ptr<OpenGL::Solid> copy(e.mesh);
  e.owned = false;
  return copy;
}

void Ifc_Solid_Iterator::reset() {
  for (Entry& e : list_)
    if (e.owned) delete e.mesh;
  list_.clear();
  index_ = 0;
}
