#pragma once
// The walk over a product's representations shared by its boxes, display records, solid
// iterator and quantities: items in order; a mapped item places the items of its mapped
// representation under current x mapping origin x mapping target, nested mapped items
// included; walks stop at a representation already on the path (Mapping_Guard).
#include "ifc/ifc_geom_items.h"
#include "math/matrix.h"

class Ifc_Product;

class Representation_Visitor {
 public:
  virtual ~Representation_Visitor() = default;
  // An item of the product's own representations (its mesh, if any, is an own world mesh).
  virtual void direct_item(Ifc_Representation_Item& item, const OpenGL::Matrix& current) {
    (void)item;
    (void)current;
  }
  // A geometric item of a mapped representation, placed by `instance`; `mapped` is the mapped
  // item that placed it.
  virtual void mapped_item(Ifc_Representation_Item& mapped, Ifc_Geometric_Representation_Item& item,
                           const OpenGL::Matrix& instance) = 0;
};

// Walks every representation of the product under `start`.
void walk_product_representations(const Ifc_Product& product, const OpenGL::Matrix& start,
                                  Representation_Visitor& visitor);
