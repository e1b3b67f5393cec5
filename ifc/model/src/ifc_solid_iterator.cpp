/*
 * Walks the solids of one product, as a list filled by start and read through first, next and
 * current. The product's own meshes are listed in place; only when there are none are the shared
 * meshes of its mapped items copied, placed and coloured for it. The option flags are read while
 * the list is filled, so they must be set before start. Each entry records whether its solid is
 * owned, and reset deletes the owned ones before every refill.
 */
#include "ifc/ifc_solid_iterator.h"

#include "mesh/solid.h"
#include "ifc/ifc_entities.h"
#include "representation_walk.h"

void Ifc_Solid_Iterator::start(const Ifc_Product& product) {
  reset();
  // Without an edit the product's meshes are listed with no changeable pointer, so changeable()
  // returns null for them.
  for (const OpenGL::Solid* mesh : product.meshes()) list_.push_back({mesh, nullptr, false});
  if (list_.empty()) add_copies(product);
}

void Ifc_Solid_Iterator::start(const Mesh_Gate::Edit& edit, Ifc_Product& product) {
  reset();
  for (OpenGL::Solid* mesh : product.meshes(edit)) {
    if (fix_orientation) mesh->fix_orientation();
    if (merge_edges) mesh->merge_edges();
    list_.push_back({mesh, mesh, false});
  }
  if (list_.empty()) add_copies(product);
}

void Ifc_Solid_Iterator::add_copies(const Ifc_Product& product) {
  if (!product.representation() || product.mapped_items_replaced) return;
  struct Copies : Representation_Visitor {
    Ifc_Solid_Iterator* iterator;
    void mapped_item(Ifc_Representation_Item& mapped, Ifc_Geometric_Representation_Item& item,
                     const OpenGL::Matrix& instance) override {
      if (item.mesh().face_count == 0) return;
      iterator->add_copy(item.mesh(), instance);
      // The mapped item's colour, unless the shared item carries its own.
      if (mapped.item_has_colour() && !item.has_colour) {
        // add_copy has just appended this copy with the shared item's colours, so back() is the
        // right entry to recolour.
        OpenGL::Solid& copy = *iterator->list_.back().changeable;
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
  // Orientation needs faces and merging needs edges, so either option brings in its part even when
  // that copy flag is off.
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
  list_.push_back({copy, copy, true});
}

const OpenGL::Solid* Ifc_Solid_Iterator::first() {
  index_ = 0;
  return current();
}

const OpenGL::Solid* Ifc_Solid_Iterator::next() {
  // The index stops at the list size, so further calls past the end keep returning null.
  if (index_ < list_.size()) ++index_;
  return current();
}

const OpenGL::Solid* Ifc_Solid_Iterator::current() const {
  return index_ < list_.size() ? list_[index_].mesh : nullptr;
}

OpenGL::Solid* Ifc_Solid_Iterator::changeable() {
  return index_ < list_.size() ? list_[index_].changeable : nullptr;
}

bool Ifc_Solid_Iterator::current_is_copy() const {
  return index_ < list_.size() && list_[index_].owned;
}

std::unique_ptr<OpenGL::Solid> Ifc_Solid_Iterator::take_current_copy() {
  if (!current_is_copy()) return nullptr;
  Entry& e = list_[index_];
  std::unique_ptr<OpenGL::Solid> copy(e.changeable);
  // The entry stays in the list but no longer owns the solid, so reset will not delete it. Its
  // pointers are good only as long as the caller keeps the copy.
  e.owned = false;
  return copy;
}

void Ifc_Solid_Iterator::reset() {
  for (Entry& e : list_)
    if (e.owned) delete e.changeable;
  list_.clear();
  index_ = 0;
}
