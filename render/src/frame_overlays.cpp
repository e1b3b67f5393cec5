// Overlays of the frame: stage 7 (measurements, the selection box, the plane outlines), what
// every paint draws after the stages, and the hover highlight.
#include "frame_overlays.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "frame_support.h"
#include "ifc/ifc_tree_node.h"
#include "render/highlight_colours.h"
#include "render/ifc_renderer.h"
#include "render/render.h"

using namespace frame_support;

double screen_steady_size(CentralCam& camera, const Vector3d& point) {
  double s = camera.view_axis().dot(camera.eye - point * camera.zoom);
  if (camera.zoom != 0) {
    s = camera.field_of_view == 0 ? std::fabs(0.75 / camera.zoom) : std::fabs(s / camera.zoom / 10);
  }
  return s;
}

namespace {

void draw_box_edges(const Vector3d& a, const Vector3d& b) {
  for (double z : {a.z, b.z}) {
    glBegin(GL_LINE_LOOP);
    glVertex3d(a.x, a.y, z);
    glVertex3d(b.x, a.y, z);
    glVertex3d(b.x, b.y, z);
    glVertex3d(a.x, b.y, z);
    glEnd();
  }
  glBegin(GL_LINES);
  for (double x : {a.x, b.x}) {
    for (double y : {a.y, b.y}) {
      glVertex3d(x, y, a.z);
      glVertex3d(x, y, b.z);
    }
  }
  glEnd();
}

void draw_selection_box(IfcRenderer& view) {
  view.render->use_shading(false);
  // A minimum x of the largest double marks the box stale.
  if (view.selecting.selection_box.is_empty()) view.update_selection_box();
  const OpenGL::BoundingBox& box = view.selecting.selection_box;
  if (box.is_empty()) return;
  const Vector3d size = box.max - box.min;
  const double e = 0.1 * std::min({size.x, size.y, size.z});
  const Vector3d grow(e, e, e);
  const Vector3d a = box.min - grow, b = box.max + grow;
  glDisable(GL_DEPTH_TEST);
  glColor3f(0.5f, 1.0f, 0.5f);
  draw_box_edges(a, b);
  glLineStipple(1, 0xCCCC);
  glEnable(GL_LINE_STIPPLE);
  glColor3f(0.0f, 0.5f, 0.0f);
  draw_box_edges(a, b);
  glDisable(GL_LINE_STIPPLE);
  glEnable(GL_DEPTH_TEST);
}

void draw_pivot_axes(IfcRenderer& view) {
  CentralCam& camera = view.camera;
  const double s = screen_steady_size(camera, camera.pivot) / 3;
  if (s == 0 || (view.navigation.fly_mode && !view.pick.hover_product)) return;
  glPushMatrix();
  glTranslated(camera.pivot.x, camera.pivot.y, camera.pivot.z);
  // Once seen through the model, once where it is not hidden.
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  view.render->draw_axes(float(s), 2, false);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  view.render->draw_axes(float(s), 2, false);
  glPopMatrix();
}

void draw_coordinate_axes(IfcRenderer& view) {
  if (view.interaction.result_mode != InteractionMode::measure_coordinates) return;
  if (view.interaction.mode != InteractionMode::measure_coordinates &&
      view.measurements.segments.empty())
    return;
  const Vector3d& origin = view.measurements.coordinates_origin;
  const double s = screen_steady_size(view.camera, origin);
  if (s == 0) return;
  glPushMatrix();
  glTranslated(origin.x, origin.y, origin.z);
  glLineStipple(2, 0xCCCC);
  glEnable(GL_LINE_STIPPLE);
  glDisable(GL_DEPTH_TEST);
  view.render->draw_axes(float(s), 3, false);
  glDisable(GL_LINE_STIPPLE);
  glEnable(GL_DEPTH_TEST);
  view.render->draw_axes(float(s), 3, false);
  glColor4ub(0, 0, 0, 230);
  const char16_t* letters[] = {u"X", u"Y", u"Z"};
  for (int axis = 0; axis < 3; ++axis) {
    glPushMatrix();
    glTranslated(axis == 0 ? s : 0, axis == 1 ? s : 0, axis == 2 ? s : 0);
    view.render->draw_text(letters[axis], float(s / 3), 0);
    glPopMatrix();
  }
  glPopMatrix();
}

// The highlight again under each projection camera of the layout.
void draw_hover_in_projections(IfcRenderer& view, const CentralCam& saved) {
  const ViewOptions& o = view.view_options;
  if (o.projections != 1) return;
  auto under = [&](auto apply) {
    view.camera = saved;
    apply(view.camera);
    view.camera.load_matrix();
    view.draw_hover_highlight();
    if (InteractionMode::is_measure(view.interaction.mode)) view.draw_cut_helpers(true);
  };
  auto flat = [&](int kind) {
    under([&](CentralCam& c) {
      c.apply_flat_projection(kind, o.projection_centre, o.projection_half_size,
                              o.projection_spacing);
    });
  };
  auto side = [&](bool along_y) {
    under([&](CentralCam& c) {
      c.apply_side_projection(along_y, o.projection_centre, o.projection_half_size,
                              o.projection_spacing);
    });
  };
  switch (o.projection_layout) {
    case 0:
      flat(0);
      flat(1);
      flat(2);
      break;
    case 1:
    case 2:
    case 3:
      flat(o.projection_layout - 1);
      break;
    case 4:
      side(true);
      break;
    case 5:
      side(false);
      break;
    default:
      break;
  }
}

void draw_hover_section(IfcRenderer& view) {
  if (!view.pick.highlighted_product) return;
  const CentralCam saved = view.camera;
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_MULTISAMPLE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_POLYGON_OFFSET_FILL);
  view.render->use_shading(false);
  view.camera.load_matrix();
  if (view.view_options.cutting_enabled && !view.view_options.slice_mode())
    view.enable_clip_planes(true, -1);
  view.draw_hover_highlight();
  view.enable_clip_planes(false, -1);
  if (InteractionMode::is_measure(view.interaction.mode) ||
      InteractionMode::is_cut(view.interaction.mode))
    view.draw_cut_helpers(false);
  if (InteractionMode::is_cut(view.interaction.mode)) {
    view.draw_cut_preview();
  } else {
    view.cutting.cut_preview.point = Vector3d();
  }
  draw_hover_in_projections(view, saved);
  view.camera = saved;
  view.camera.load_matrix();
  glDepthMask(GL_TRUE);
  glLineWidth(1);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
}

constexpr Rgba progress_colour{37, 76, 134, 255};

void draw_progress_line(IfcRenderer& view, uint64_t work_total) {
  if (!view.view_options.show_progress || view.scene.products.empty() || work_total == 0) return;
  const double f = double(view.frame.progress_count) / double(work_total);
  const int width = view.render->viewport_width();
  const int height = view.render->viewport_height();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, 0, height, 0, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  view.render->use_shading(false);
  glDisable(GL_MULTISAMPLE);
  glDisable(GL_DEPTH_TEST);
  colour4(progress_colour);
  glBegin(GL_LINES);
  glVertex2d(0, 1);
  glVertex2d(std::trunc(width * f), 1);
  glEnd();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_MULTISAMPLE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace

void draw_after_stages(IfcRenderer& view, uint64_t work_total, bool complete) {
  draw_pivot_axes(view);
  draw_coordinate_axes(view);
  if (InteractionMode::is_cut(view.interaction.mode)) view.cutting.cut_preview.normal = Vector3d();
  draw_hover_section(view);
  view.camera.load_matrix();
  if (InteractionMode::is_measure(view.interaction.mode)) view.draw_measure_labels(true);
  draw_progress_line(view, work_total);
  if (complete || view.render->offscreen_on()) view.draw_minimap();
}

void IfcRenderer::draw_stage_overlays() {
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  enable_clip_planes(false, -1);
  camera.load_matrix();
  render->use_shading(true);
  draw_measurements(false);
  if (selecting.selection.count() != 0) draw_selection_box(*this);
  glEnable(GL_BLEND);
  glDepthMask(GL_TRUE);
  const auto& planes = view_options.planes;
  for (size_t i = 0; i < planes.size(); ++i) {
    const bool active = view_options.cutting_enabled && int(i) == view_options.active_plane;
    draw_cutting_plane(planes[i].normal, planes[i].point, true, false, active);
  }
  if (view_options.cutting_enabled) enable_clip_planes(true, -1);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
}

void IfcRenderer::draw_hover_highlight() {
  if (view_options.slice_mode()) return;
  for (Ifc_Product* product : pick.hover_list) draw_highlighted_product(product);
}

void IfcRenderer::draw_highlighted_product(Ifc_Product* product) {
  if (!product) return;
  const bool measuring = InteractionMode::is_measure(interaction.mode);
  const bool faces = !measuring || is_product_measure_mode(interaction.mode);
  constexpr Rgba highlight_face{128, 255, 128, 255};
  constexpr Rgba highlight_edge{0, 128, 0, 255};
  auto face_colour = [&](uint8_t alpha) {
    if (measuring) {
      colour4(hover_measure_colour);
    } else {
      colour4(highlight_face, std::clamp<uint8_t>(alpha, 16, 64));
    }
  };
  auto edge_colour = [&] { colour4(measuring ? segment_colour : highlight_edge); };
  glPushMatrix();
  glLineWidth(measuring ? 1.0f : 2.0f);
  glMultMatrixd(product->instance_matrix.data());
  auto draw = [&](uint8_t alpha, const IfcGeometricObject& lists) {
    if (faces) {
      face_colour(alpha);
      call_faces(lists);
    }
    edge_colour();
    call_edges(lists);
  };
  for (const IfcGeometricObject& record : product->geometric_records())
    draw(record.face_colour.a, record);
  for_each_instance(*product,
                    [&](const IfcMappedObject& instance, const IfcGeometricObject& shared) {
                      draw(instance.face_colour.a, shared);
                    });
  glPopMatrix();
}
