#include "geometry/product_figures.h"

#include "geometry/mesh/solid.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_solid_iterator.h"

bool product_figures(Ifc_Product& product, Product_Figures& out) {
  out = Product_Figures{};
  Ifc_Solid_Iterator meshes;
  meshes.start(product);
  for (OpenGL::Solid* mesh = meshes.first(); mesh; mesh = meshes.next()) {
    out.triangles += mesh->face_count;
    bool not_closed = false;
    out.volume += mesh->volume(not_closed);
    out.area += mesh->area();
  }
  Vector3d min, max;
  if (out.triangles == 0 || !product.get_local_box(min, max)) {
    out = Product_Figures{};
    return false;
  }
  const Vector3d offset = model_offset();
  out.min = min + offset;
  out.max = max + offset;
  return true;
}
