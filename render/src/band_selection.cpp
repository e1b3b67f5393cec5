// Rectangle (rubber-band) selection: each product's box corners are projected into the window.
// Dragged left or up (crossing) a product is selected when its centre or any corner lies in the
// band; dragged right and down (window) only when all eight corners do.
#include <GL/gl.h>
#include <GL/glu.h>

#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "render/ifc_renderer.h"
#include "render/render.h"
#include "ifc/spatial_types.h"

namespace {

// Spatial containers are never selected by a band.
bool is_container(int32_t type) {
  return type == ifc_type::IfcProject || type == ifc_type::IfcSite ||
         ifc_is_facility_type(type) || ifc_is_storey_type(type);
}

bool has_display_records(Ifc_Product& product) {
  return !product.geometric_records().empty() || !product.mapped_records().empty();
}

}  // namespace

bool IfcRenderer::point_in_band(const Vector3d& point, const CentralCam& view_camera,
                                const int32_t viewport[4], const double projection[16]) const {
  if (view_options.cutting_enabled && !view_options.slice_mode()) {
    for (const CuttingPlane& plane : view_options.planes)
      if (plane.normal.dot(point) - plane.normal.dot(plane.point) < 0) return false;
  }
  GLdouble wx = 0, wy = 0, wz = 0;
  if (gluProject(point.x, point.y, point.z, view_camera.view_matrix, projection, viewport, &wx, &wy,
                 &wz) != GL_TRUE)
    return false;
  const double from_top = double(viewport[3]) - wy;
  // A point behind the eye (or beyond the far plane) projects outside 0..1 in depth.
  return navigation.band_rect.left <= wx && wx <= navigation.band_rect.right &&
         navigation.band_rect.top <= from_top && from_top <= navigation.band_rect.bottom &&
         wz > 0 && wz < 1;
}

void IfcRenderer::select_in_rectangle(CentralCam& view_camera) {
  if (!render) return;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const int32_t viewport[4] = {0, 0, render->viewport_width(), render->viewport_height()};
  double projection[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);

  for (Ifc_Product* product : scene.products) {
    if (!is_pickable(*product)) continue;
    Ifc_Tree_Node* node = product->tree_node();
    if (is_container(node->type_id()) || is_container(product->type_id())) continue;
    if (!has_display_records(*product)) continue;
    Vector3d min, max;
    if (!product->get_world_box(min, max)) continue;
    const Vector3d d = max - min;
    Vector3d corners[8];
    for (int i = 0; i < 8; ++i)
      corners[i] = min + Vector3d(i & 1 ? d.x : 0, i & 2 ? d.y : 0, i & 4 ? d.z : 0);

    bool selected = false;
    if (navigation.band_crossing) {
      selected = point_in_band((min + max) * 0.5, view_camera, viewport, projection);
      for (int i = 0; i < 8 && !selected; ++i)
        selected = point_in_band(corners[i], view_camera, viewport, projection);
    } else {
      selected = true;
      for (int i = 0; i < 8 && selected; ++i)
        selected = point_in_band(corners[i], view_camera, viewport, projection);
    }
    // The release rebuilds the selection list once.
    if (selected) select_node(node, true, false, false);
  }
}
