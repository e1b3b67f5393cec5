// The identifier image: every pickable product drawn in the colour of its index in the product
// list, the pixel under the cursor read back and decoded, its depth turned back into a point.
// Serves the press pick (pivot and clicked product), the hover highlight and the plug-ins'
// clickable objects.
#include <GL/gl.h>
#include <GL/glu.h>

#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "frame_support.h"
#include "pick_colour.h"
#include "projection_cameras.h"
#include "render/ifc_renderer.h"
#include "render/render.h"

bool IfcRenderer::is_pickable(const Ifc_Product& product) const {
  const Ifc_Tree_Node* node = product.tree_node();
  if (!node || !node->is_visible() || !node->is_active()) return false;
  if (node->is_opening() && !node->is_selected()) return false;
  if (view_options.opaque_only_picking && node->is_transparent()) return false;
  if (view_options.show_changes && (product.change_flags() & view_options.class_mask) == 0)
    return false;
  return true;
}

void IfcRenderer::render_pick_image(bool whole, int32_t x, int32_t y) {
  if (!render) return;
  glDisable(GL_MULTISAMPLE);
  glDisable(GL_BLEND);
  render->use_shading(false);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  if (!whole) {
    // The 3 x 3 pixels around the cursor fill the viewport: only they are rasterised.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluPickMatrix(x, render->viewport_height() - y, 3, 3, viewport);
  }
  camera.apply_projection(render->aspect());
  glMatrixMode(GL_MODELVIEW);

  // Cut-away parts cannot be picked.
  if (view_options.cutting_enabled && !view_options.slice_mode()) enable_clip_planes(true, -1);

  draw_pick_ids(camera);
  // Flattened projections are pickable too.
  projection_cameras::for_each(camera, view_options,
                               [this](CentralCam& projection) { draw_pick_ids(projection); });

  enable_clip_planes(false, -1);
  glEnable(GL_MULTISAMPLE);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void IfcRenderer::draw_pick_ids(CentralCam& view_camera) {
  glMatrixMode(GL_MODELVIEW);
  for (size_t i = 0; i < scene.products.size(); ++i) {
    Ifc_Product& product = *scene.products[i];
    if (!is_pickable(product)) continue;
    glLoadMatrixd(view_camera.view_matrix);
    glMultMatrixd(product.instance_matrix.data());
    const Pick_Colour colour = pick_colour_of(uint32_t(i));
    glColor3ub(colour.red, colour.green, colour.blue);
    for (const IfcGeometricObject& record : product.geometric_records())
      frame_support::call_faces(record);
    frame_support::for_each_instance(product,
                                     [](const IfcMappedObject&, const IfcGeometricObject& shared) {
                                       frame_support::call_faces(shared);
                                     });
  }
  if (frame.model_announce_pending) return;
  plugins_->set_pass(PluginEvents::pass_pick);
  plugins_->fire_draw(uint32_t(scene.products.size()));
}

Ifc_Product* IfcRenderer::read_pick(int32_t x, int32_t y, bool hover_only) {
  if (!render) return nullptr;
  const int32_t row = render->viewport_height() - y - 1;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLubyte pixel[4] = {255, 255, 255, 255};
  glReadPixels(x, row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const uint32_t index = pick_index_of({pixel[0], pixel[1], pixel[2]});

  Ifc_Product* picked = nullptr;
  if (index < scene.products.size()) {
    picked = scene.products[index];
    GLfloat depth = 1;
    glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLdouble px = 0, py = 0, pz = 0;
    if (gluUnProject(x, row, depth, camera.view_matrix, projection, viewport, &px, &py, &pz) ==
        GL_TRUE) {
      pick.hover_point = Vector3d(px, py, pz);
      if (!hover_only) camera.pivot = pick.hover_point;
    }
  } else if (index != 0 && !hover_only) {
    // White, the background, decodes beyond every plug-in; the container ignores it.
    plugins_->fire_draw_object_click(index - uint32_t(scene.products.size()));
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  return picked;
}

void IfcRenderer::hover_pick(int32_t x, int32_t y, bool alt) {
  if (!render) return;
  pick.hover_product = nullptr;
  if (!pick.picking_disabled && !alt && !frame.fast_frames && make_current()) {
    if (render->offscreen_on()) {
      render->bind_pick_framebuffer();
      // The frame's pick image (its last stage) exists only when the frame is complete.
      if (!frame.complete()) render_pick_image(false, x, y);
      pick.hover_product = read_pick(x, y, false);
      render->bind_default_framebuffer();
    } else {
      render_pick_image(false, x, y);
      pick.hover_product = read_pick(x, y, false);
    }
    sort_by_pivot_distance();
    if (navigation.synthetic_press) sort_by_depth();
    // The ids of the pick image were list indices before the reorder: it is stale now.
    restart_frame();
  }
  navigation.buttons_up = false;
  frame.fast_frames = true;
  if (!navigation.synthetic_press) frame.zooming = false;
  host_->update_regenerate_button();
}

void IfcRenderer::hover_at(int32_t x, int32_t y) {
  // Only a complete frame's pick image matches the picture (and the current product order).
  if (!render || !render->offscreen_on() || frame.fast_frames || !frame.complete()) return;
  if (!make_current()) return;
  render->bind_pick_framebuffer();
  Ifc_Product* picked = read_pick(x, y, true);
  render->bind_default_framebuffer();

  measurements.preview_segments.clear();
  if (!measurements.segments.empty())
    measurements.preview_segments.push_back(measurements.segments.back());
  measurements.preview_areas.clear();

  if (InteractionMode::is_measure(interaction.mode) || InteractionMode::is_cut(interaction.mode)) {
    pick.hover_product = picked;
    measure_click(1, true, true);
    // The product just picked is the one highlighted, with the preview computed for it.
    pick.highlighted_product = picked;
    pick.hover_list.clear();
    if (picked) pick.hover_list.push_back(picked);
    repaint();
    return;
  }
  if (picked == pick.highlighted_product) return;
  pick.highlighted_product = picked;
  pick.hover_list.clear();
  if (picked) pick.hover_list.push_back(picked);
  plugins_->fire_hover(picked, pick.hover_point);
  repaint();
}
