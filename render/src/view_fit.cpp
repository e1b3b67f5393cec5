// The projection of the view with its zoom limits, and fitting a world box into the view by
// stepping the camera along its view direction.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>

#include "render/camera_dolly.h"
#include "render/ifc_renderer.h"
#include "render/render.h"

CameraDolly::CameraDolly(CentralCam& moved) : camera(&moved) {
  direction = moved.view_axis();
  const bool orthographic = moved.field_of_view == 0;
  origin = orthographic && moved.zoom != 0 ? moved.eye / moved.zoom : moved.eye;
  value = orthographic ? 1e6 : 1.0;
}

void CameraDolly::step_away(double factor) {
  if (factor == 0) return;
  value = camera->field_of_view == 0 ? value / factor : value * factor;
  place();
}

void CameraDolly::step_closer(double factor) {
  if (factor == 0) return;
  value = camera->field_of_view == 0 ? value * factor : value / factor;
  place();
}

void CameraDolly::place() {
  if (camera->field_of_view == 0) {
    camera->zoom = value;
    camera->eye = origin * camera->zoom;
  } else {
    camera->eye = origin + direction * value;
  }
}

namespace {

// Every corner projects inside the margin and between the near and far planes.
bool corners_fit(const Vector3d (&corners)[8], int width, int height, int margin) {
  GLdouble modelview[16];
  GLdouble projection[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  const GLint viewport[4] = {0, 0, width, height};
  for (const Vector3d& c : corners) {
    GLdouble x = 0, y = 0, z = 0;
    if (gluProject(c.x, c.y, c.z, modelview, projection, viewport, &x, &y, &z) != GL_TRUE)
      return false;
    if (x < margin || x > width - margin || y < margin || y > height - margin) return false;
    if (z < 0 || z >= 1) return false;
  }
  return true;
}

}  // namespace

void IfcRenderer::set_projection(bool reset) {
  // A near setting of 0 (a settings file may hold one) would give no near plane and divide by
  // zero in the zoom limit.
  const int32_t near = std::max<int32_t>(1, navigation.near_setting);
  camera.near_distance = near;
  navigation.max_zoom = 4000.0 / near;
  navigation.min_zoom = 1e-6;
  if (!scene.model_box.is_empty()) {
    const double diagonal = (scene.model_box.max - scene.model_box.min).length();
    if (diagonal != 0) navigation.min_zoom = 4 / diagonal;
  }
  if (camera.field_of_view == 0)
    camera.zoom = std::min(std::max(camera.zoom, navigation.min_zoom), navigation.max_zoom);
  glMatrixMode(GL_PROJECTION);
  if (reset) glLoadIdentity();
  camera.apply_projection(render ? render->aspect() : 1.0);
  glMatrixMode(GL_MODELVIEW);
}

void IfcRenderer::zoom_to_box(const Vector3d& min, const Vector3d& max, int32_t margin) {
  camera.eye = Vector3d();
  camera.zoom = 1000.0;
  if (!render || min.x == DBL_MAX) return;
  const int width = render->viewport_width();
  const int height = render->viewport_height();
  const Vector3d corners[8] = {
      {min.x, min.y, min.z}, {max.x, min.y, min.z}, {min.x, max.y, min.z}, {max.x, max.y, min.z},
      {min.x, min.y, max.z}, {max.x, min.y, max.z}, {min.x, max.y, max.z}, {max.x, max.y, max.z},
  };
  set_projection(true);
  camera.eye = (min + max) * 0.5 * camera.zoom;
  if (camera.zoom != 0) camera.pivot = camera.eye / camera.zoom;
  CameraDolly dolly(camera);
  // Coarse to fine: each level backs off from the last fitting position by a smaller factor.
  constexpr int levels = 5;
  constexpr int steps_per_level = 32;
  for (int level = 0; level < levels; ++level) {
    const double factor = 1.0 + 1.0 / double(1 << level);
    for (int step = 0; step < steps_per_level; ++step) {
      dolly.step_away(factor);
      camera.apply_view();
      if (corners_fit(corners, width, height, margin)) {
        dolly.step_closer(factor);
        break;
      }
    }
  }
  dolly.step_away(1.0625);
  if (camera.field_of_view == 0 && camera.zoom != 0) camera.pivot = camera.eye / camera.zoom;
}
