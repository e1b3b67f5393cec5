// Cutting planes as OpenGL clip planes (normal drawing, slice mode, one plane around a section
// cap) and the square that shows a plane.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frame_support.h"
#include "render/highlight_colours.h"
#include "render/ifc_renderer.h"

namespace {

// The slab of slice mode is this thick, in world units, on the side the normal points to.
constexpr double slice_thickness = 0.1;

void load_clip_plane(int index, const Vector3d& normal, double distance) {
  const GLdouble equation[4] = {normal.x, normal.y, normal.z, distance};
  glClipPlane(GLenum(GL_CLIP_PLANE0 + index), equation);
  glEnable(GLenum(GL_CLIP_PLANE0 + index));
}

// Clip planes beyond the driver's count are never switched.
int usable_clip_planes(int wanted) {
  GLint available = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &available);
  return std::min(wanted, int(available));
}

}  // namespace

void IfcRenderer::set_clip_planes() {
  const auto& planes = view_options.planes;
  const int count = usable_clip_planes(view_options.max_planes);
  int used = 0;
  if (view_options.slice_mode()) {
    int index = view_options.active_plane;
    if (index < 0 || index >= int(planes.size())) index = 0;
    const Vector3d& n = planes[size_t(index)].normal;
    const double d = n.dot(planes[size_t(index)].point);
    if (count > 0) load_clip_plane(0, n, -d);
    if (count > 1) load_clip_plane(1, -n, slice_thickness + d);
    used = std::min(2, count);
  } else {
    for (; used < int(planes.size()) && used < count; ++used) {
      const CuttingPlane& plane = planes[size_t(used)];
      load_clip_plane(used, plane.normal, -plane.normal.dot(plane.point));
    }
  }
  // Planes of an earlier, longer list must not go on clipping.
  for (int i = used; i < count; ++i) glDisable(GLenum(GL_CLIP_PLANE0 + i));
}

void IfcRenderer::enable_clip_planes(bool all, int index) {
  const int used = view_options.slice_mode() ? 2 : int(view_options.planes.size());
  const int count = usable_clip_planes(view_options.max_planes);
  for (int i = 0; i < count; ++i) {
    const bool on = all ? (i < used && i != index) : (i == index && i < used);
    const GLenum plane = GLenum(GL_CLIP_PLANE0 + i);
    if (on) {
      glEnable(plane);
    } else {
      glDisable(plane);
    }
  }
}

void IfcRenderer::draw_cutting_plane(const Vector3d& n, const Vector3d& point, bool outline,
                                     bool filled, bool active) {
  using frame_support::colour4;
  if (scene.model_box.is_empty()) return;
  constexpr double degrees = 180.0 / std::numbers::pi;
  constexpr double tiny = 1e-6;
  const Vector3d size = scene.model_box.max - scene.model_box.min;
  const Vector3d centre = (scene.model_box.max + scene.model_box.min) * 0.5;
  const double h = size.length() / 2;
  const double yaw =
      (std::fabs(n.z) > tiny || std::fabs(n.x) > tiny) ? std::atan2(n.x, n.z) * degrees : 0;
  const bool any = std::fabs(n.x) > tiny || std::fabs(n.y) > tiny || std::fabs(n.z) > tiny;
  const double pitch = any ? -std::atan2(n.y, std::sqrt(n.x * n.x + n.z * n.z)) * degrees : 0;
  const Vector3d square_centre = centre + n * (n.dot(point) - n.dot(centre));

  glPushMatrix();
  glTranslated(square_centre.x, square_centre.y, square_centre.z);
  glRotated(yaw, 0, 1, 0);
  glRotated(pitch, 1, 0, 0);
  glScaled(h, h, h);
  auto square = [](GLenum primitive) {
    glBegin(primitive);
    glVertex3d(-1, -1, 0);
    glVertex3d(1, -1, 0);
    glVertex3d(1, 1, 0);
    glVertex3d(-1, 1, 0);
    glEnd();
  };
  if (filled) {
    colour4(plane_fill_colour);
    square(GL_QUADS);
  }
  if (!outline || filled || active) {
    colour4(plane_colour);
  } else {
    colour4(plane_inactive_colour);
    glLineStipple(1, 0xCCCC);
    glEnable(GL_LINE_STIPPLE);
  }
  if (outline) {
    square(GL_LINE_LOOP);
    if (!filled) glDisable(GL_LINE_STIPPLE);
  }
  if (outline && filled) {
    // The preview: from the side opposite the normal the square shows both diagonals, and a
    // line one box diagonal long points along the normal.
    glLineStipple(1, 0xCCCC);
    glEnable(GL_LINE_STIPPLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glBegin(GL_TRIANGLES);
    glVertex3d(-1, -1, 0);
    glVertex3d(1, -1, 0);
    glVertex3d(1, 1, 0);
    glVertex3d(1, -1, 0);
    glVertex3d(1, 1, 0);
    glVertex3d(-1, 1, 0);
    glEnd();
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(2);
    glLineStipple(2, 0xCCCC);
    glBegin(GL_LINES);
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, 2);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glLineWidth(1);
  }
  glPopMatrix();
}
