// Opening cutting on a product: the geometry run's opening workers call it, one worker per
// product at a time.
#include <memory>

#include "mesh/solid.h"
#include "ifc/geometry_issues.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_solid_iterator.h"

void Ifc_Product::cut_opening(const Mesh_Gate::Edit& edit, const OpenGL::Solid& opening,
                              bool refresh, int worker) {
  Ifc_Solid_Iterator meshes;
  meshes.copy_edges = 1;
  meshes.start(edit, *this);
  for (meshes.first(); OpenGL::Solid* mesh = meshes.changeable(); meshes.next()) {
    // A single huge mesh must not stall a worker; the skip is recorded for the property rows.
    if (mesh->face_count > max_cut_faces) {
      geometry_issues |= geometry_issue_openings_skipped;
      continue;
    }
    mesh->fix_orientation();
    if (refresh) {
      mesh->reference = std::make_unique<OpenGL::Solid>();
      mesh->reference->copy_faces(*mesh);
    }
    if (mesh->subtract(opening, worker) == OpenGL::Cut_Status::left_open)
      geometry_issues |= geometry_issue_result_open;
    // A cut copy of a mapped mesh is this product's own from now on.
    if (std::unique_ptr<OpenGL::Solid> copy = meshes.take_current_copy()) {
      mapped_items_replaced = 1;
      add_mesh(edit, copy.release());
    }
  }
  boxes_.reset(this);
}
