#include "geometry/product_figures.h"

#include "mesh/solid.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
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

const char16_t* product_figures_guid(const Ifc_Tree_Node& node) {
  const Ifc_Product* product = node.get_product();
  if (!product) return nullptr;
  const char16_t* guid = product->global_id();
  if (guid && *guid) return guid;
  const Ifc_Tree_Node* site = node.parent_node();
  if (node.type_id() != ifc_type::Ost_Podloze || !site || !site->get_product()) return nullptr;
  guid = site->get_product()->global_id();
  return guid && *guid ? guid : nullptr;
}
