// The renderer's mouse slots: a press picks the pivot, a drag orbits, pans, zooms, looks around
// in fly mode, moves the active cutting plane or draws the rubber band, a release clicks,
// selects the band or opens the context menu.
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>

#include <cmath>
#include <cstdlib>

#include "control_widgets.h"
#include "frame_support.h"
#include "projection_cameras.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/render.h"

namespace {

// A release this close to its press is a click.
constexpr int32_t click_distance = 3;

bool within_click(const View_Point& press, int32_t x, int32_t y) {
  return std::abs(press.x - x) < click_distance && std::abs(press.y - y) < click_distance;
}

double pixel_ratio(const OpenGL::TOpenGl* control) {
  return control ? control->devicePixelRatioF() : 1.0;
}

// Event positions are logical; the view works in framebuffer pixels.
View_Point pixels_of(const QMouseEvent& event, const OpenGL::TOpenGl* control) {
  const double ratio = pixel_ratio(control);
  return {int32_t(std::floor(event.position().x() * ratio)),
          int32_t(std::floor(event.position().y() * ratio))};
}

QPointF logical_of(int32_t x, int32_t y, const OpenGL::TOpenGl* control) {
  const double ratio = pixel_ratio(control);
  return {(x + 0.5) / ratio, (y + 0.5) / ratio};
}

}  // namespace

void IfcRenderer::mouse_down(QMouseEvent& event) {
  const View_Point p = pixels_of(event, control.data());
  press(event.button(), event.buttons(), event.modifiers(), p.x, p.y);
}

void IfcRenderer::mouse_move(QMouseEvent& event) {
  const View_Point p = pixels_of(event, control.data());
  move(event.buttons(), event.modifiers(), p.x, p.y);
}

void IfcRenderer::mouse_up(QMouseEvent& event) {
  const View_Point p = pixels_of(event, control.data());
  release(event.button(), event.modifiers(), p.x, p.y);
}

void IfcRenderer::press(Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                        int32_t x, int32_t y) {
  navigation.press_point = navigation.last_point = View_Point{x, y};
  navigation.moved_since_press = false;
  hover_pick(x, y, modifiers.testFlag(Qt::AltModifier));
  // Taken after the pick, so it holds the new pivot.
  navigation.press_camera = camera;
  // The menu is held back until the release: a right drag pans without opening it.
  if (button == Qt::RightButton && control && control->PopupMenu) {
    widgets_->saved_popup = control->PopupMenu;
    control->PopupMenu = nullptr;
  }
  navigation.band_active = false;
  if (widgets_->rubber_band) widgets_->rubber_band->hide();
}

void IfcRenderer::move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int32_t x,
                       int32_t y) {
  if (navigation.buttons_up) {
    hover_at(x, y);
    return;
  }
  if (x != navigation.press_point.x || y != navigation.press_point.y)
    navigation.moved_since_press = true;
  const Qt::MouseButton orbit_button = navigation.move_mode ? Qt::RightButton : Qt::LeftButton;
  const Qt::MouseButton pan_button = navigation.move_mode ? Qt::LeftButton : Qt::RightButton;
  const bool left = buttons.testFlag(Qt::LeftButton);
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);

  if (left && modifiers.testFlag(Qt::ControlModifier)) {
    drag_band(x, y);
    return;
  }
  make_current();
  if ((left && buttons.testFlag(Qt::RightButton)) || (shift && buttons.testFlag(pan_button))) {
    // One zoom step per event: up zooms out, down zooms in.
    const int32_t steps = (navigation.last_point.y > y) - (navigation.last_point.y < y);
    zoom_at(steps, x, y, true, true);
    navigation.buttons_up = false;
  } else if (buttons.testFlag(pan_button) || buttons.testFlag(Qt::MiddleButton)) {
    pan(navigation.last_point.x - x, y - navigation.last_point.y);
  } else if (buttons.testFlag(orbit_button)) {
    orbit_drag(shift, x, y);
  } else {
    navigation.buttons_up = true;
  }
  navigation.last_point = View_Point{x, y};
  invalidate(false);
}

void IfcRenderer::drag_band(int32_t x, int32_t y) {
  if (!navigation.band_active) {
    if (control && !widgets_->rubber_band)
      widgets_->rubber_band = new QRubberBand(QRubberBand::Rectangle, control);
    navigation.band_active = true;
  }
  navigation.band_rect.left = std::min(navigation.press_point.x, x);
  navigation.band_rect.top = std::min(navigation.press_point.y, y);
  navigation.band_rect.right = std::max(navigation.press_point.x, x);
  navigation.band_rect.bottom = std::max(navigation.press_point.y, y);
  navigation.band_crossing = x < navigation.press_point.x || y < navigation.press_point.y;
  navigation.last_point = View_Point{x, y};
  if (widgets_->rubber_band) {
    const double ratio = pixel_ratio(control.data());
    widgets_->rubber_band->setGeometry(QRect(
        QPoint(int(navigation.band_rect.left / ratio), int(navigation.band_rect.top / ratio)),
        QPoint(int(navigation.band_rect.right / ratio), int(navigation.band_rect.bottom / ratio))));
    widgets_->rubber_band->show();
  }
  // The picture is not redrawn before the release.
}

void IfcRenderer::orbit_drag(bool shift, int32_t x, int32_t y) {
  if (!view_options.orbit_enabled) return;
  const Vector3d pivot_before = camera.pivot;
  // Every move is computed from the press with the whole offset since, so nothing drifts.
  camera = navigation.press_camera;
  if (shift && view_options.cutting_enabled) {
    const int32_t active = view_options.active_plane;
    if (active < 0 || size_t(active) >= view_options.planes.size()) return;
    Vector3d t = drag_vector(navigation.last_point.x - x, y - navigation.last_point.y);
    if (camera.zoom != 0) t = t / camera.zoom;
    CuttingPlane& plane = view_options.planes[size_t(active)];
    const Vector3d w = plane.normal * plane.normal.dot(t);
    plane.point = plane.point - w;
    camera.pivot = pivot_before - w;
    invalidate(false);
    return;
  }
  // Half a degree per pixel, odd pixel counts rounding towards zero.
  const int32_t tilt = (navigation.press_point.y - y) / 2;
  const int32_t azimuth = (navigation.press_point.x - x) / 2;
  if (navigation.fly_mode) {
    if (camera.field_of_view == 0) return;
    camera.angle_y -= tilt;
    camera.angle_z -= azimuth;
    return;
  }
  if (!camera.oblique) camera.orbit(camera.pivot * camera.zoom, tilt, azimuth);
}

void IfcRenderer::release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int32_t x,
                          int32_t y) {
  if (frame.fast_frames) {
    sort_by_depth();
    // The stages from 8 on walk draw_order, which has just changed.
    if (frame.stage >= Frame_Stage::transparent) restart_frame();
    frame.fast_frames = false;
  }
  if (navigation.double_click_pending) {
    // The release that ends a double click neither selects nor measures.
    navigation.double_click_pending = false;
    return;
  }
  navigation.buttons_up = true;
  make_current();
  if (navigation.band_active) {
    if (widgets_->rubber_band) widgets_->rubber_band->hide();
    set_projection(true);
    select_in_rectangle(camera);
    projection_cameras::for_each(
        camera, view_options, [this](CentralCam& projection) { select_in_rectangle(projection); });
    rebuild_selection();
    pick.hover_product = nullptr;
    if (OnSelectNode) OnSelectNode(*this);
  } else if (button == Qt::LeftButton && within_click(navigation.press_point, x, y)) {
    const bool measuring =
        !modifiers.testFlag(Qt::ShiftModifier) && InteractionMode::is_measure(interaction.mode);
    measure_click(modifiers.testFlag(Qt::ControlModifier) ? 3 : 1, measuring, false);
    // A click whose plane preview cannot be built ends the release here.
    if (view_options.cutting_enabled && InteractionMode::is_cut(interaction.mode) &&
        pick.hover_product && !create_plane_from_click())
      return;
  }
  if (button == Qt::RightButton) {
    if (within_click(navigation.press_point, x, y) && widgets_->saved_popup && control)
      widgets_->saved_popup->popup(
          control->mapToGlobal(logical_of(x, y, control.data()).toPoint()));
    if (widgets_->saved_popup && control) control->PopupMenu = widgets_->saved_popup;
  }
  if (navigation.moved_since_press) {
    repaint();
  } else {
    invalidate(false);
  }
}

void IfcRenderer::pick_at_cursor() {
  if (!control) return;
  const QPointF at = control->mapFromGlobal(QCursor::pos().toPointF());
  QMouseEvent event(QEvent::MouseMove, at, QCursor::pos().toPointF(), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  mouse_move(event);
}

void IfcRenderer::synthetic_left_press(int32_t x, int32_t y) {
  const Qt::KeyboardModifiers alt = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
  const QPointF at = logical_of(x, y, control.data());
  const QPointF global = control ? control->mapToGlobal(at) : at;
  QMouseEvent event(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, alt);
  navigation.synthetic_press = true;
  mouse_down(event);
  navigation.synthetic_press = false;
}
