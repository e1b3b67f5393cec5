// The projection stages: the model flattened onto its floor and sides beside itself, drawn as
// edges in the products' face colours (selected and measured products with their faces too).
#include <GL/gl.h>

#include "frame_support.h"
#include "ifc/ifc_tree_node.h"
#include "render/ifc_renderer.h"
#include "render/render.h"

using namespace frame_support;

namespace {

// Whether projection kind 0, 1 or 2 is drawn in the layout.
bool layout_draws(int layout, int kind) {
  // Rows are layouts and columns are kinds: layout 0 draws all three, layouts 1 to 3 one each, and
  // 4 and 5 only kind 0. Layout 2 with kind 1 gives true, layout 5 with kind 1 false.
  static constexpr bool table[6][3] = {
      {true, true, true},   {true, false, false}, {false, true, false},
      {false, false, true}, {true, false, false}, {true, false, false},
  };
  return layout >= 0 && layout < 6 && kind >= 0 && kind < 3 && table[layout][kind];
}

// Overwrites the camera it is given, so the caller keeps a copy. Layouts 4 and 5 ignore `kind`;
// the flag passed on tells them apart.
void apply_projection_camera(CentralCam& camera, const ViewOptions& o, int kind) {
  const int layout = o.projection_layout;
  if (layout <= 3) {
    camera.apply_flat_projection(kind, o.projection_centre, o.projection_half_size,
                                 o.projection_spacing);
  } else {
    camera.apply_side_projection(layout == 4, o.projection_centre, o.projection_half_size,
                                 o.projection_spacing);
  }
}

}  // namespace

// Returns true when the stage is done or has nothing to draw, false when the budget stopped it;
// the next call then goes on from stage_position.
bool IfcRenderer::draw_projection(int kind) {
  const ViewOptions& o = view_options;
  if (o.projections != 1 || !layout_draws(o.projection_layout, kind)) return true;

  enable_clip_planes(false, -1);
  const CentralCam saved = camera;
  apply_projection_camera(camera, o, kind);
  double projection_matrix[16];
  std::copy(std::begin(camera.view_matrix), std::end(camera.view_matrix), projection_matrix);
  // Needs the projection camera, so it runs before the restore, and only at position 0, so a
  // resumed pass does not draw the measurements again.
  if (frame.stage_position == 0) draw_measurements(true);
  camera = saved;

  glMatrixMode(GL_MODELVIEW);
  // GL transforms a light position by the modelview matrix current at the call; the identity keeps
  // the lights fixed relative to the eye.
  glLoadIdentity();
  glLightfv(GL_LIGHT0, GL_POSITION, render->light0_position());
  glLightfv(GL_LIGHT1, GL_POSITION, render->light1_position());
  camera.load_matrix();
  glEnable(GL_BLEND);
  glDepthMask(GL_TRUE);
  render->use_highlight_shading();
  glLineWidth(o.projection_wide_lines ? 2.0f : 1.0f);

  const bool all_edges = o.projection_all_edges;
  Pass_Counter counter;
  bool complete = true;
  while (frame.stage_position < scene.products.size()) {
    // The position moves on before the product is drawn, so a stop below resumes with the next
    // product and draws none twice.
    Ifc_Product* product = scene.products[frame.stage_position++];
    if (product) {
      const Ifc_Tree_Node* node = product->tree_node();
      const bool marked = product->measured || (node && node->is_selected());
      const bool edges = node && (node->is_visible() || all_edges) && node->is_active();
      load_product_matrix(projection_matrix, *product);
      auto draw = [&](const Rgba& face, const Rgba& edge, const IfcGeometricObject& lists) {
        if (marked && (face.a > 0 || edge.a > 0)) {
          colour4(face);
          call_faces(lists);
        }
        if (edges) {
          // The alpha only decides whether the edges are drawn; colour3 drops it. With all_edges
          // even a face alpha of 0 gives opaque edges.
          if (marked && (edge.a > 0 || all_edges)) {
            colour3(edge);
            call_edges(lists);
          } else if (!marked && (face.a > 0 || all_edges)) {
            colour3(face);
            call_edges(lists);
          }
        }
        // Counted for products that draw nothing too, so long stretches of hidden ones still use
        // up the budget.
        counter.units += lists.triangle_count;
      };
      for (const IfcGeometricObject& record : product->geometric_records())
        draw(record.face_colour, record.edge_colour, record);
      for_each_instance(*product,
                        [&](const IfcMappedObject& instance, const IfcGeometricObject& shared) {
                          draw(instance.face_colour, instance.edge_colour, shared);
                        });
    }
    if (budget_check(counter)) {
      complete = false;
      break;
    }
  }

  // A stop after the very last product also returns false; the next call skips the loop and gets
  // here.
  if (complete && !frame.model_announce_pending &&
      !(frame.offscreen_render && frame.offscreen_mode != 0)) {
    // The plug-ins draw into the projection too, in their three passes.
    plugins().set_in_projection(true);
    struct Plugin_Pass {
      int32_t pass;
      bool blend;
      bool depth_writes;
      bool lit;
    };
    static constexpr Plugin_Pass passes[] = {
        {PluginEvents::pass_first, false, true, true},
        {PluginEvents::pass_second, false, true, false},
        {PluginEvents::pass_third, true, false, false},
    };
    for (const Plugin_Pass& pass : passes) {
      if (pass.blend) {
        glEnable(GL_BLEND);
      } else {
        glDisable(GL_BLEND);
      }
      glDepthMask(pass.depth_writes ? GL_TRUE : GL_FALSE);
      render->use_shading(pass.lit);
      // Replaces the matrix left by the last product or the previous pass.
      glLoadMatrixd(projection_matrix);
      plugin_draw_pass(pass.pass, uint32_t(scene.products.size()));
    }
    plugins().set_in_projection(false);
    glDepthMask(GL_TRUE);
  }
  if (o.cutting_enabled) enable_clip_planes(true, -1);
  glLineWidth(1);
  return complete;
}
