// The stage passes of the frame that walk the product list: opaque faces, section caps, edges,
// selected edges without clipping, transparent faces and edges, and the ghost of the clipped
// model. Each pass resumes at stage_position, counts the triangles of the records it visits and
// stops when the budget check says so. Visibility and transparency come from the alpha bytes the
// colour policy wrote into the display records.
#include <GL/gl.h>

#include "background_lists.h"
#include "display_list_workers.h"
#include "frame_support.h"
#include "ifc/element_kind.h"
#include "ifc/ifc_grid.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "render/gl_display_list_compiler.h"
#include "render/gl_entry_points.h"
#include "render/ifc_renderer.h"
#include "render/product_colours.h"
#include "render/render.h"

using namespace frame_support;

namespace {

// Walks `list` from the renderer's stage position: `draw` gives the work units of one product.
// False when the budget stopped the walk.
template <class Draw>
bool walk_products(IfcRenderer& view, const std::vector<Ifc_Product*>& list, Draw draw) {
  IfcRenderer::Pass_Counter counter;
  while (view.frame.stage_position < list.size()) {
    Ifc_Product* product = list[view.frame.stage_position++];
    if (product) {
      const uint64_t units = draw(*product);
      counter.units += units;
      view.frame.frame_units += units;
    }
    if (view.budget_check(counter)) return false;
  }
  return true;
}

bool is_visible_active(const Ifc_Product& product) {
  const Ifc_Tree_Node* node = product.tree_node();
  return node && node->is_visible() && node->is_active();
}

bool is_selected_or_measured(const Ifc_Product& product) {
  const Ifc_Tree_Node* node = product.tree_node();
  return product.measured || (node && node->is_selected());
}

// Doors, windows and spaces get no section cap, so openings stay open in the cut. Analysis
// surfaces, virtual boundaries, positioning elements and terrain are sheets or lines, not solids:
// the faces of several of them around a room would otherwise fill the room's section as if it
// were solid.
bool gets_section_cap(const Ifc_Product& product) {
  const int32_t type = product.type_id();
  const int32_t kind = product.element_kind();
  return type != ifc_type::IfcDoor && type != ifc_type::IfcWindow && type != ifc_type::IfcSpace &&
         kind != ifc_kind::structural_analysis && kind != ifc_kind::virtual_elements &&
         kind != ifc_kind::positioning && kind != ifc_kind::geographic;
}

// The axis tags of a grid whose edges are drawn opaque; the grid class writes them.
void place_grid_axis_labels(IfcRenderer& view, Ifc_Product& product) {
  auto* grid = dynamic_cast<Ifc_Grid*>(&product);
  if (!grid) return;
  OpenGL::Matrix display;
  grid->get_display_matrix(display);
  grid->place_axis_labels(view, display);
}

// Calls the face or the edge lists of the product's opaque records and instances; returns the
// triangles they hold.
uint64_t call_opaque_lists(Ifc_Product& product, bool faces) {
  uint64_t units = 0;
  auto draw = [&](const Rgba& face, const Rgba& edge, const IfcGeometricObject& lists) {
    const Rgba& colour = faces ? face : edge;
    if (colour.a != 255) return;
    colour3(colour);
    if (faces) {
      call_faces(lists);
    } else {
      call_edges(lists);
    }
    units += lists.triangle_count;
  };
  for (const IfcGeometricObject& record : product.geometric_records())
    draw(record.face_colour, record.edge_colour, record);
  for_each_instance(product,
                    [&](const IfcMappedObject& instance, const IfcGeometricObject& shared) {
                      draw(instance.face_colour, instance.edge_colour, shared);
                    });
  return units;
}

// Triangles of the product's instances, counted when the product is not drawn.
uint64_t instance_triangles(Ifc_Product& product) {
  uint64_t units = 0;
  for (const IfcMappedObject& instance : product.mapped_records())
    if (instance.shared) units += instance.shared->triangle_count;
  return units;
}

}  // namespace

bool IfcRenderer::draw_opaque_faces() {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  render->use_shading(true);
  // Workers compile the lists of the products ahead while this thread draws; each product still
  // gets its records here, in the list's order.
  Mesh_Gate& gate = mesh_gate();
  if (background_lists_->holds(scene.model)) {
    // The workers have had the model's meshes since the attach. What they have not compiled
    // yet, every thread compiles now, before anything is drawn: beside the compile, the drawing
    // thread draws at a fraction of its speed (the driver's allocations contend).
    build_stale_lists([this] { return list_workers(); }, scene.products, gate);
    background_lists_->finish();
    scene.colours_pending = true;
  }
  Ahead_Lists ahead([this] { return list_workers(); }, scene.products, gate);
  const bool complete = walk_products(*this, scene.products, [&](Ifc_Product& product) {
    if (product.lists_stale) {
      ahead.top_up(frame.stage_position);
      product.build_display_lists(ahead.compiler());
      if (product_colour_function) product_colour_function(product, view_options);
    } else if (scene.colours_pending && product_colour_function) {
      product_colour_function(product, view_options);
    }
    load_product_matrix(camera.view_matrix, product);
    return call_opaque_lists(product, true);
  });
  if (complete) scene.colours_pending = false;
  return complete;
}

bool IfcRenderer::draw_section_caps(uint32_t plane) {
  const OpenGL::GlEntryPoints& gl = OpenGL::gl_entry_points();
  if (!view_options.cutting_enabled || !view_options.fill_section || !gl.glStencilMaskSeparate ||
      !gl.glStencilFuncSeparate || !gl.glStencilOpSeparate) {
    return true;
  }
  if (plane >= view_options.planes.size()) return true;

  // Count, per pixel, how often the faces of the product behind it cross the plane: front faces
  // up, back faces down. Inside a closed solid cut by the plane the count is odd.
  glDisable(GL_BLEND);
  render->use_shading(false);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(1);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  gl.glStencilMaskSeparate(GL_FRONT, 1);
  gl.glStencilFuncSeparate(GL_FRONT, GL_ALWAYS, 0, 1);
  gl.glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
  gl.glStencilMaskSeparate(GL_BACK, 1);
  gl.glStencilFuncSeparate(GL_BACK, GL_ALWAYS, 0, 1);
  gl.glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
  enable_clip_planes(false, int(plane));

  const bool complete = walk_products(*this, scene.products, [&](Ifc_Product& product) {
    uint64_t units = 0;
    const bool capped = gets_section_cap(product);
    if (capped) load_product_matrix(camera.view_matrix, product);
    for (const IfcGeometricObject& record : product.geometric_records()) {
      if (capped && record.face_colour.a != 0) call_faces(record);
      units += record.triangle_count;
    }
    if (!capped) {
      for (const IfcMappedObject& instance : product.mapped_records())
        if (instance.shared) units += instance.shared->triangle_count;
      return units;
    }
    for_each_instance(product,
                      [&](const IfcMappedObject& instance, const IfcGeometricObject& shared) {
                        if (instance.face_colour.a != 0) call_faces(shared);
                        units += shared.triangle_count;
                      });
    return units;
  });

  // The cap: the plane's square where the count is odd. Drawn also when the pass was stopped;
  // the next paint counts again from the stage position (the stencil is cleared each call).
  gl.glStencilFuncSeparate(GL_FRONT_AND_BACK, GL_NOTEQUAL, 0, 1);
  gl.glStencilOpSeparate(GL_FRONT_AND_BACK, GL_KEEP, GL_KEEP, GL_KEEP);
  picture_colour_writes();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  camera.load_matrix();
  glColor3f(0.5f, 0.5f, 1.0f);
  const bool slice = view_options.slice_mode();
  size_t index = plane;
  if (slice) {
    enable_clip_planes(false, -1);
    const int active = view_options.active_plane;
    if (active >= 0 && size_t(active) < view_options.planes.size()) index = size_t(active);
  } else {
    enable_clip_planes(true, int(plane));
  }
  const CuttingPlane& cut = view_options.planes[index];
  draw_cutting_plane(cut.normal, cut.point, false, true, false);
  glStencilMask(0);
  glDisable(GL_STENCIL_TEST);
  enable_clip_planes(true, -1);
  return complete;
}

bool IfcRenderer::draw_edges() {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  render->use_shading(false);
  return walk_products(*this, scene.products, [&](Ifc_Product& product) {
    const bool grid = product.type_id() == ifc_type::IfcGrid;
    if (grid) {
      glLineStipple(1, 0xCCCC);
      glEnable(GL_LINE_STIPPLE);
    }
    load_product_matrix(camera.view_matrix, product);
    const uint64_t units = call_opaque_lists(product, false);
    if (grid) {
      glDisable(GL_LINE_STIPPLE);
      const auto& records = product.geometric_records();
      if (!records.empty() && records.front().edge_colour.a == 255) {
        load_product_matrix(camera.view_matrix, product);
        place_grid_axis_labels(*this, product);
      }
    }
    return units;
  });
}

bool IfcRenderer::draw_selected_edges_unclipped() {
  if (!view_options.slice_mode()) return true;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  render->use_shading(false);
  enable_clip_planes(false, -1);
  const bool complete = walk_products(*this, scene.products, [&](Ifc_Product& product) {
    uint64_t units = 0;
    const Ifc_Tree_Node* node = product.tree_node();
    const bool drawn = is_visible_active(product) && node->is_selected();
    if (drawn) load_product_matrix(camera.view_matrix, product);
    for (const IfcGeometricObject& record : product.geometric_records()) {
      if (drawn) {
        colour3(record.edge_colour);
        call_edges(record);
      }
      units += record.triangle_count;
    }
    if (!drawn) return units + instance_triangles(product);
    for_each_instance(product,
                      [&](const IfcMappedObject& instance, const IfcGeometricObject& shared) {
                        colour3(instance.edge_colour);
                        call_edges(shared);
                        units += shared.triangle_count;
                      });
    return units;
  });
  enable_clip_planes(true, -1);
  return complete;
}

bool IfcRenderer::draw_transparent() {
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  render->use_shading(false);
  return walk_products(*this, scene.draw_order, [&](Ifc_Product& product) {
    uint64_t units = 0;
    load_product_matrix(camera.view_matrix, product);
    auto draw = [&](const Rgba& face, const Rgba& edge, const IfcGeometricObject& lists) {
      if (is_transparent_alpha(face.a)) {
        colour4(face);
        call_faces(lists);
      }
      if (is_transparent_alpha(edge.a)) {
        colour4(edge);
        call_edges(lists);
      }
      units += lists.triangle_count;
    };
    for (const IfcGeometricObject& record : product.geometric_records())
      draw(record.face_colour, record.edge_colour, record);
    for_each_instance(product,
                      [&](const IfcMappedObject& instance, const IfcGeometricObject& shared) {
                        draw(instance.face_colour, instance.edge_colour, shared);
                      });
    return units;
  });
}

bool IfcRenderer::draw_clipped_ghost() {
  if (!view_options.slice_mode()) return true;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  render->use_shading(false);
  enable_clip_planes(false, -1);
  // Selected or measured products show a little more of themselves.
  constexpr uint8_t marked_alpha = 26;
  constexpr uint8_t other_alpha = 5;
  return walk_products(*this, scene.draw_order, [&](Ifc_Product& product) {
    uint64_t units = 0;
    const bool drawn = is_visible_active(product);
    const uint8_t alpha = is_selected_or_measured(product) ? marked_alpha : other_alpha;
    if (drawn) load_product_matrix(camera.view_matrix, product);
    for (const IfcGeometricObject& record : product.geometric_records()) {
      if (drawn) {
        colour4(record.face_colour, alpha);
        call_faces(record);
      }
      units += record.triangle_count;
    }
    if (!drawn) return units + instance_triangles(product);
    for_each_instance(product,
                      [&](const IfcMappedObject& instance, const IfcGeometricObject& shared) {
                        colour4(instance.face_colour, alpha);
                        call_faces(shared);
                        units += shared.triangle_count;
                      });
    return units;
  });
}
