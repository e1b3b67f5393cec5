// What plug-ins read of a product's geometry: its meshes solid by solid, triangle by triangle,
// its volume and its total surface area.
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "mesh/face.h"
#include "mesh/solid.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_support.h"
#include "render/measurement_records.h"

namespace plugin {

namespace {

// Plug-ins walk a product's solids with a cursor kept in the plug-in: first_geometry sets it to
// the product, get_geometry copies the current solid's triangles, and next_geometry moves on.
// first_geometry must therefore come first. Volume and total area need just the id and leave the
// cursor alone. Points go through to_absolute on their way out.
Ifc_Product* product_of(const PluginContainer& c, ObjectId id) {
  const Ifc_Tree_Node* node = c.find_node(id);
  return node ? node->get_product() : nullptr;
}

void put_point(const Vector3d& internal, double (&out)[3]) {
  const Vector3d p = to_absolute(internal);
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

}  // namespace

int32_t Plugin::first_geometry(ObjectId id) {
  DisableEvents guard(*this);
  // Reset before the lookup, so an unknown id leaves no solids of the previous product for
  // get_geometry to return.
  solids.reset();
  Ifc_Product* product = product_of(*container, id);
  if (product == nullptr) return 0;
  solids.start(*product);
  return solids.first() != nullptr ? 1 : 0;
}

int32_t Plugin::get_geometry(GeometryTriangle* out, uint32_t max) {
  DisableEvents guard(*this);
  const OpenGL::Solid* solid = solids.current();
  if (solid == nullptr) return 0;
  if (out == nullptr) return int32_t(solid->face_count);
  uint32_t n = 0;
  // Both the list's end and max stop the copy: of 12 faces with max 5, the first 5 are written and
  // 5 is returned. A second call starts again at the first face.
  for (const OpenGL::Face* f = solid->faces; f != nullptr && n < max; f = f->next, ++n) {
    GeometryTriangle& t = out[n];
    put_point(f->v0, t.vertex[0]);
    put_point(f->v1, t.vertex[1]);
    put_point(f->v2, t.vertex[2]);
    // Directions are never shifted.
    t.normal[0] = f->normal.x;
    t.normal[1] = f->normal.y;
    t.normal[2] = f->normal.z;
  }
  return int32_t(n);
}

int32_t Plugin::next_geometry() {
  DisableEvents guard(*this);
  return solids.next() != nullptr ? 1 : 0;
}

double Plugin::get_volume(ObjectId id) {
  Ifc_Product* product = product_of(*container, id);
  if (product == nullptr) return 0.0;
  Geometry_Quantities q;
  q.init();
  q.want_volume = 1;
  product->quantities(q);
  return q.product_volume;
}

double Plugin::get_total_area(ObjectId id) {
  Ifc_Product* product = product_of(*container, id);
  Ifc_Tree* model = product ? model_of(*product) : nullptr;
  if (model == nullptr) return 0.0;
  Area_List areas;
  // The edit is passed to the collector and stays held until the sum is returned.
  const Mesh_Gate::Edit edit(model->mesh_gate());
  collect_plane_areas_all(edit, *product, Vector3d{0, 0, 0}, areas);
  double total = 0.0;
  for (const auto& area : areas) total += area->area();
  return total;
}

}  // namespace plugin
