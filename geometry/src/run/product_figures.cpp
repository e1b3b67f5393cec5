#include "geometry/product_figures.h"

#include <cmath>

#include "mesh/solid.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_solid_iterator.h"

namespace {

// The signed volume the faces enclose with `origin`.
double volume_about(const OpenGL::Solid& mesh, const Vector3d& origin) {
  double six_times = 0;
  for (const OpenGL::Face* f = mesh.faces; f; f = f->next)
    six_times += (f->v0 - origin).dot((f->v1 - origin).cross(f->v2 - origin));
  return six_times / 6.0;
}

// An open sheet (an analysis surface, a virtual boundary) encloses nothing with a point of its
// own, wherever the model was moved to; a solid with a gap does.
bool is_sheet(const OpenGL::Solid& mesh) {
  if (!mesh.faces) return false;
  const OpenGL::BoundingBox box = mesh.current_box();
  const double size = (box.max - box.min).length();
  return std::fabs(volume_about(mesh, mesh.faces->v0)) <= 1e-6 * (1 + mesh.area() * size);
}

}  // namespace

bool product_figures(Ifc_Product& product, Product_Figures& out) {
  out = Product_Figures{};
  const Vector3d offset = model_offset();
  Ifc_Solid_Iterator meshes;
  meshes.start(product);
  for (const OpenGL::Solid* mesh = meshes.first(); mesh; mesh = meshes.next()) {
    out.triangles += mesh->face_count;
    bool not_closed = false;
    const double measured = mesh->volume(not_closed);
    // An open mesh that measures nothing, or a flat sheet, counts what it encloses with the
    // file's origin, as the reference engines measure it; a solid with a gap keeps the volume
    // measured as if it were closed.
    const bool about_origin = not_closed && (std::fabs(measured) < 1e-12 || is_sheet(*mesh));
    out.volume += about_origin ? volume_about(*mesh, -offset) : measured;
    out.area += mesh->area();
  }
  Vector3d min, max;
  if (out.triangles == 0 || !product.get_local_box(min, max)) {
    out = Product_Figures{};
    return false;
  }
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
