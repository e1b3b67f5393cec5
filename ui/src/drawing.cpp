/*
 * Paints lines, frames, gradients, arrows and glyphs on a Canvas, and also sends made-up key
 * presses to widgets. Straight lines are filled rectangles one pixel thick, so they need no pen,
 * and the frames are built from them. The glass effect and the header button start from the banded
 * gradient. Glyph strokes use the canvas's current pen, which the header button sets first.
 * Rectangles exclude their right and bottom edges, so their last pixels lie at right - 1 and
 * bottom - 1.
 */
#include "ui/drawing.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include <array>
#include <cmath>

namespace {

// Bands of the vertical gradient; the last one starts at the bottom edge and paints nothing.
constexpr int gradient_bands = 15;

}  // namespace

void fill_rect(Canvas& canvas, const Rect& rect, TColor color) { canvas.fill_rect(rect, color); }

void fill_rect(Canvas& canvas, int left, int top, int right, int bottom, TColor color) {
  canvas.fill_rect({left, top, right, bottom}, color);
}

// The ends may come in either order and the larger one is excluded: 2 and 10 cover columns 2 to 9.
void h_line(Canvas& canvas, int x1, int y, int x2, TColor color) {
  canvas.fill_rect({std::min(x1, x2), y, std::max(x1, x2), y + 1}, color);
}

void v_line(Canvas& canvas, int x, int y1, int y2, TColor color) {
  canvas.fill_rect({x, std::min(y1, y2), x + 1, std::max(y1, y2)}, color);
}

void frame_rect(Canvas& canvas, const Rect& rect, TColor color) {
  // Needed because h_line and v_line reorder their ends, so an inverted rectangle would still
  // leave marks.
  if (rect.is_empty()) return;
  h_line(canvas, rect.left, rect.top, rect.right, color);
  h_line(canvas, rect.left, rect.bottom - 1, rect.right, color);
  v_line(canvas, rect.left, rect.top, rect.bottom, color);
  v_line(canvas, rect.right - 1, rect.top, rect.bottom, color);
}

// Leaves `rect` as the area inside the frame, for the caller to go on with. The top and left lines
// stop one pixel short, so the top-right and bottom-left corners take the bottom_right colour.
void frame_3d(Canvas& canvas, Rect& rect, TColor top_left, TColor bottom_right, int width) {
  for (int i = 0; i < width && !rect.is_empty(); ++i) {
    h_line(canvas, rect.left, rect.top, rect.right - 1, top_left);
    v_line(canvas, rect.left, rect.top, rect.bottom - 1, top_left);
    v_line(canvas, rect.right - 1, rect.top, rect.bottom - 1, bottom_right);
    h_line(canvas, rect.left, rect.bottom - 1, rect.right, bottom_right);
    rect = rect.shrunk(1, 1);
  }
}

void gradient_fill_hdc(Canvas& canvas, const Rect& rect, TColor color1, TColor color2) {
  if (color1 == color2) {
    canvas.fill_rect(rect, color1);
    return;
  }
  const TColor a = color_to_rgb(color1);
  const TColor b = color_to_rgb(color2);
  constexpr double steps = gradient_bands - 1;
  const double step_r = (get_r(b) - get_r(a)) / steps;
  const double step_g = (get_g(b) - get_g(a)) / steps;
  const double step_b = (get_b(b) - get_b(a)) / steps;
  const double step_h = (rect.bottom - rect.top) / steps;
  for (int i = 0; i < gradient_bands; ++i) {
    const TColor c = rgb(static_cast<int>(get_r(a) + i * step_r),
                         static_cast<int>(get_g(a) + i * step_g),
                         static_cast<int>(get_b(a) + i * step_b));
    // Each band ends where the next begins because both use the same truncated expression, so no
    // row is missed. With a height of 28 the bands are 2 rows each; red going from 0 to 140 rises
    // by 10 a band and reaches 130 in the last visible one.
    const int band_top = static_cast<int>(rect.top + i * step_h);
    const int band_bottom = std::min(static_cast<int>(rect.top + (i + 1) * step_h), rect.bottom);
    canvas.fill_rect({rect.left, band_top, rect.right, band_bottom}, c);
  }
}

void glass_fill(Canvas& canvas, const Rect& rect, TColor high, TColor middle, TColor low) {
  // Both halves fade to `low`, so the colour jumps at `mid`, where the lower half restarts from
  // `middle`.
  const int mid = (rect.top + rect.bottom) / 2;
  gradient_fill_hdc(canvas, {rect.left, rect.top, rect.right, mid}, high, low);
  gradient_fill_hdc(canvas, {rect.left, mid, rect.right, rect.bottom}, middle, low);
}

void draw_3d_frame(Canvas& canvas, const Rect& rect, const Ost_Colors& colors, bool raised) {
  if (raised) {
    h_line(canvas, rect.left, rect.top, rect.right, colors.HeaderBorderHi());
    v_line(canvas, rect.left, rect.top, rect.bottom, colors.HeaderBorderHi());
    h_line(canvas, rect.left, rect.bottom - 1, rect.right, colors.HeaderBorderLo());
    v_line(canvas, rect.right - 1, rect.top, rect.bottom, colors.HeaderBorderLo());
    return;
  }
  // The flat form has just a bottom and a right line; the bottom one also covers the column at
  // rect.right, one pixel outside the rectangle.
  h_line(canvas, rect.left, rect.bottom - 1, rect.right + 1, colors.LineColor());
  v_line(canvas, rect.right - 1, rect.top, rect.bottom, colors.LineColor());
}

// Draws just the head, with its tip at (x2, y2); equal points have no direction and would divide
// by zero. From (0, 0) to (30, 0) with size 30, u is (-30, 0) and the corners are (20, -5), (30,
// 0) and (20, 5).
void draw_arrow(Canvas& canvas, int x1, int y1, int x2, int y2, int size) {
  if (x1 == x2 && y1 == y2) return;
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double ux = size * dx / length;
  const double uy = size * dy / length;
  const double px = -uy;  // u turned by a right angle
  const double py = ux;
  const std::array<QPoint, 3> head = {
      QPoint(static_cast<int>(x2 + (ux + px / 2) / 3), static_cast<int>(y2 + (uy + py / 2) / 3)),
      QPoint(x2, y2),
      QPoint(static_cast<int>(x2 + (ux - px / 2) / 3), static_cast<int>(y2 + (uy - py / 2) / 3)),
  };
  canvas.polygon(head);
}

void draw_diamond(Canvas& canvas, int cx, int cy, int half_size) {
  const int s = half_size;
  const std::array<QPoint, 4> points = {QPoint(cx - s, cy), QPoint(cx, cy - s),
                                        QPoint(cx + s, cy), QPoint(cx, cy + s)};
  canvas.polygon(points);
}

void draw_columns_glyph(Canvas& canvas, const Rect& rect, int shift) {
  const int cx = (rect.left + rect.right) / 2 + shift;
  const int cy = (rect.top + rect.bottom) / 2 + shift;
  // Offsets count from the shifted centre and do not scale with the rectangle. The list must hold
  // at least one point, since the first is read unconditionally.
  auto stroke = [&](std::initializer_list<QPoint> points) {
    auto it = points.begin();
    canvas.move_to(cx + it->x(), cy + it->y());
    for (++it; it != points.end(); ++it) canvas.line_to(cx + it->x(), cy + it->y());
  };
  stroke({{-2, 3}, {-5, 3}, {-5, -4}, {3, -4}, {3, 1}});
  stroke({{-1, -4}, {-1, 1}});
  stroke({{-5, -2}, {3, -2}});
  stroke({{0, 2}, {4, 2}, {2, 4}, {1, 3}, {3, 3}});
}

// The gradient covers the whole rectangle, so it must come before the glyph and frame. The canvas
// is left with the silver pen, not the one it had before.
void draw_header_button(Canvas& canvas, const Rect& rect, bool pressed, const Ost_Colors& colors) {
  if (pressed) {
    gradient_fill_hdc(canvas, rect, colors.GradientLo(), colors.GradientHi());
  } else {
    gradient_fill_hdc(canvas, rect, colors.GradientHi(), colors.GradientLo());
  }
  canvas.set_pen({clBlack, 1, Pen_Style::solid});
  draw_columns_glyph(canvas, rect, pressed ? 1 : 0);
  draw_3d_frame(canvas, rect, colors, true);
  canvas.set_pen({clSilver, 1, Pen_Style::solid});
}

void simulate_key_press(QWidget* control, int key, Qt::KeyboardModifiers modifiers) {
  if (control == nullptr) return;
  const int ch = key_to_char(key);
  const QString text = ch != 0 ? QString(QChar(ch)) : QString();
  // Qt's event queue takes ownership of both events. processEvents then runs them, along with
  // other pending events, before this function returns, so handlers may already have changed the
  // caller's state.
  QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
  QCoreApplication::processEvents();
}

// Letters follow the Shift state at the time of the call: Key_C gives 'c', or 'C' with Shift held.
// Keys above 0xFF, such as Return or the arrows, give 0, which means no text.
int key_to_char(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    return shift ? key : key - Qt::Key_A + 'a';
  }
  if (key >= Qt::Key_Space && key <= 0xFF) return key;
  return 0;
}
