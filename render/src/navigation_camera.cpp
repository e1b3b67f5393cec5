// Camera moves of the navigation: the zoom step about the pivot, panning by pixels, centring the
// pivot and the animated turn.
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "render/ifc_renderer.h"
#include "render/render.h"

namespace {

// v without its vertical part, as a unit vector; zero when it has no horizontal part (a view
// straight down, up to the rounding of the camera's angles), which would otherwise make the step
// not a number or a step in a direction made of rounding errors.
Vector3d horizontal(const Vector3d& v) {
  Vector3d h(v.x, v.y, 0);
  if (h.squared_length() < 1e-12) return Vector3d();
  h.normalize();
  return h;
}

}  // namespace

void IfcRenderer::zoom_at(int32_t steps, int32_t x, int32_t y, bool halve, bool pick_first) {
  if (!render || !make_current()) return;
  const bool perspective = camera.field_of_view != 0;
  if (pick_first) {
    // The pivot's depth in front of the eye, in world units.
    const double depth = (camera.pivot - camera.eye_position()).dot(camera.view_axis() * -1.0);
    // Cheap when the complete frame left its pick image; needed when the cursor moved away from
    // the last pick or the pivot is at or behind the eye.
    const bool repick = frame.complete() ||
                        (std::abs(x - navigation.press_point.x) > 3 &&
                         std::abs(y - navigation.press_point.y) > 3) ||
                        (perspective && depth < navigation.near_setting / 100.0);
    if (repick) {
      synthetic_left_press(x, y);
      navigation.buttons_up = true;
      frame.fast_frames = false;
    }
  }
  if (steps == 0) return;

  camera.apply_view();
  const Vector3d before = render->project(camera.pivot);
  if (!perspective) {
    // The same factor whatever the size of the step.
    const double factor = steps > 0 ? 0.8 : 1.2;
    camera.zoom =
        std::min(std::max(camera.zoom * factor, navigation.min_zoom), navigation.max_zoom);
  } else {
    Vector3d v = camera.view_axis();
    double d = v.dot(camera.eye - camera.pivot * camera.zoom);
    if (halve) d /= 2;
    if (!navigation.fly_mode) {
      if (steps < 0)
        camera.eye = camera.eye - v * std::max(camera.near_distance, d / 4);
      else
        camera.eye = camera.eye + v * std::max(camera.near_distance, d / 3);
    } else {
      double lo = 500.0;
      const double hi = navigation.fly_max_step;
      if (!pick.hover_product) {
        // Nothing under the cursor: a horizontal step of exactly the largest step.
        lo = hi;
        v = horizontal(v);
      }
      if (navigation.fly_fix_z) v = horizontal(v);
      if (steps < 0)
        camera.eye = camera.eye - v * std::max(lo, std::min(d / 4, hi));
      else
        camera.eye = camera.eye + v * std::max(lo, std::min(d / 3, hi));
    }
  }
  camera.apply_view();
  const Vector3d after = render->project(camera.pivot);
  // The pivot keeps its place on screen.
  if (!(navigation.fly_mode && !pick.hover_product && perspective)) {
    const bool level = navigation.fly_mode && navigation.fly_fix_z && perspective;
    pan(after.x - before.x, level ? 0.0 : before.y - after.y);
  }
  frame.zooming = true;
  invalidate(false);
}

void IfcRenderer::pan(double dx, double dy) {
  camera.eye = camera.eye + drag_vector(dx, dy);
  camera.apply_view();
}

Vector3d IfcRenderer::drag_vector(double dx, double dy) {
  if (!render) return Vector3d();
  const CentralCam saved = camera;
  const Vector3d e0 = camera.eye;
  // A secant step per axis: exact in orthographic views, at the pivot's depth in perspective.
  // The pivot's pixel moves against a sideways step and with an upward one.
  auto secant_step = [&](bool sideways, double step) {
    const Vector3d start = camera.eye;
    camera.apply_view();
    const Vector3d a = render->project(camera.pivot);
    const Vector3d axis = sideways ? camera.right_axis() : camera.up_axis();
    camera.eye = start + axis * step;
    camera.apply_view();
    const Vector3d b = render->project(camera.pivot);
    const double shift = sideways ? a.x - b.x : b.y - a.y;
    camera.eye = start + axis * (shift != 0 ? step * step / shift : step);
  };
  if (dx != 0) secant_step(true, dx);
  if (dy != 0) secant_step(false, dy);
  const Vector3d moved = camera.eye - e0;
  camera = saved;
  camera.apply_view();
  return moved;
}

void IfcRenderer::center_pivot() {
  if (!render || !make_current()) return;
  set_projection(true);
  camera.apply_view();
  const Vector3d p = render->project(camera.pivot);
  pan(p.x - render->viewport_width() / 2, render->viewport_height() / 2 - p.y);
}

namespace {

double azimuth_in_range(double angle) {
  const double a = std::fmod(angle, 360.0);
  return a < 0 ? a + 360.0 : a;
}

}  // namespace

void IfcRenderer::turn(double angle, bool animate) {
  make_current();
  const Vector3d centre = camera.pivot * camera.zoom;
  const bool perspective = camera.field_of_view != 0;
  if (animate && frame.last_frame_time <= 0.1) {
    using Clock = std::chrono::steady_clock;
    const CentralCam saved = camera;
    // Four times the elapsed time: about a quarter of a second whatever a paint takes.
    for (double t = 0.1; t < 1;) {
      const Clock::time_point start = Clock::now();
      if (perspective)
        camera.orbit(centre, 0, -t * angle);
      else
        camera.angle_z = azimuth_in_range(t * angle + camera.angle_z + 360);
      frame.fast_frames = true;
      restart_and_repaint();
      camera = saved;
      t += 4 * std::chrono::duration<double>(Clock::now() - start).count();
    }
    frame.fast_frames = false;
  }
  if (perspective)
    camera.orbit(centre, 0, -angle);
  else
    camera.angle_z = azimuth_in_range(360 + camera.angle_z + angle);
}
