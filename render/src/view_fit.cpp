// The projection of a paint (zoom limits from the near distance and the model size) and fitting
// a box into the view by stepping the camera along its view direction.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>

#include "render/ifc_renderer.h"
#include "render/render.h"

namespace {

// Moves the camera along the view direction it had at the start (perspective: the eye's
// distance from where it started; orthographic: the zoom).
class Camera_Dolly {
 public:
  explicit Camera_Dolly(CentralCam& camera) : camera_(camera) {
    direction_ = camera.view_axis();
    orthographic_ = camera.field_of_view == 0;
    origin_ = orthographic_ && camera.zoom != 0 ? camera.eye / camera.zoom : camera.eye;
    value_ = orthographic_ ? 1e6 : 1.0;
  }
  void step_away(double factor) {
    if (factor == 0) return;
    value_ = orthographic_ ? value_ / factor : value_ * factor;
    place();
  }
  void step_closer(double factor) {
    if (factor == 0) return;
    value_ = orthographic_ ? value_ * factor : value_ / factor;
    place();
  }

 private:
  void place() {
    if (orthographic_) {
      camera_.zoom = value_;
      camera_.eye = origin_ * camera_.zoom;
    } else {
      camera_.eye = origin_ + direction_ * value_;
    }
  }

  CentralCam& camera_;
  Vector3d direction_;
  Vector3d origin_;
  double value_ = 1.0;
  bool orthographic_ = false;
};

bool corners_fit(const Vector3d (&corners)[8], int width, int height, int margin) {
  GLdouble modelview[16], projection[16];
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
  // A near setting of 0 from a settings file would divide by zero and give no near plane.
  const int32_t near = std::max(1, near_setting);
  camera.near_distance = near;
  max_zoom = 4000.0 / near;
  min_zoom = 1e-6;
  if (!model_box.is_empty()) {
    const double diagonal = (model_box.max - model_box.min).length();
    if (diagonal != 0) min_zoom = 4 / diagonal;
  }
  if (camera.field_of_view == 0) camera.zoom = std::min(std::max(camera.zoom, min_zoom), max_zoom);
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
  Camera_Dolly dolly(camera);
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
