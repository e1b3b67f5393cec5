/*
 * Draws lines, shapes, text and pixmaps through a QPainter, while keeping its own pen, brush,
 * font, colours and position in state_. The drawing methods translate that state at the moment of
 * each call, and where they must change the painter's pen, brush or font they do so between a
 * painter save and restore. The painter is either owned or borrowed, which decides how the
 * destructor leaves it.
 */
#include "ui/canvas.h"

#include <QPaintDevice>
#include <QPixmap>

#include <cstdlib>

QColor to_qcolor(TColor color) {
  const TColor c = color_to_rgb(color);
  return QColor(get_r(c), get_g(c), get_b(c));
}

TColor from_qcolor(const QColor& color) { return rgb(color.red(), color.green(), color.blue()); }

Canvas::Canvas(QPaintDevice* device)
    : own_painter_(std::make_unique<QPainter>(device)), painter_(own_painter_.get()) {
  init();
}

Canvas::Canvas(QPainter& painter) : painter_(&painter) {
  // Pairs with the restore in the destructor, so a borrowed painter gets back its render hint and
  // clip. A save() still open at that point would take that restore instead.
  painter_->save();
  init();
}

Canvas::~Canvas() {
  if (own_painter_) {
    own_painter_->end();
  } else {
    painter_->restore();
  }
}

void Canvas::init() {
  painter_->setRenderHint(QPainter::Antialiasing, false);
  state_.font = painter_->font();
}

void Canvas::save() {
  saved_.push_back(state_);
  painter_->save();
}

void Canvas::restore() {
  // An extra restore() is ignored, which keeps it from popping the level the constructor saved on
  // a borrowed painter.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  painter_->restore();
}

void Canvas::clip_to(const Rect& rect) {
  painter_->setClipRect(rect.to_qrect(), painter_->hasClipping() ? Qt::IntersectClip
                                                                 : Qt::ReplaceClip);
}

// Appends the pixels from a up to but not including b: (0,0) to (4,2) gives (0,0), (1,1), (2,1),
// (3,2), since lround takes 0.5 to 1 and 1.5 to 2. When a equals b, steps is 0 and the loop body
// with its division does not run.
void Canvas::plot_segment(QPoint a, QPoint b, std::vector<QPoint>& out) const {
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  const int steps = std::max(std::abs(dx), std::abs(dy));
  // Stepping along the longer axis with rounding gives the same pixels as the classic line
  // algorithm; the end point (step == steps) is left out.
  for (int i = 0; i < steps; ++i) {
    const int x = a.x() + static_cast<int>(std::lround(static_cast<double>(dx) * i / steps));
    const int y = a.y() + static_cast<int>(std::lround(static_cast<double>(dy) * i / steps));
    out.emplace_back(x, y);
  }
}

void Canvas::line_to(int x, int y) {
  const QPoint from = state_.pos;
  const QPoint to(x, y);
  // The position moves even when nothing is drawn, so the next segment starts in the right place.
  state_.pos = to;
  if (state_.pen.style == Pen_Style::clear || from == to) return;
  const QColor color = to_qcolor(state_.pen.color);
  const int width = std::max(state_.pen.width, 1);
  if (state_.pen.style == Pen_Style::solid && (from.x() == to.x() || from.y() == to.y())) {
    // Straight solid lines are rectangles: fast, and exact for any pen width.
    const int half = (width - 1) / 2;
    QRect r;
    if (from.y() == to.y()) {
      // The start pixel is drawn and the end pixel is not, in both directions: from 2 to 5 fills 2
      // to 4, while from 5 to 2 gives x0 = 3 and x1 = 6 and fills 3 to 5.
      const int x0 = std::min(from.x(), to.x() + 1);
      const int x1 = from.x() < to.x() ? to.x() : from.x() + 1;
      r = QRect(x0, from.y() - half, x1 - x0, width);
    } else {
      const int y0 = std::min(from.y(), to.y() + 1);
      const int y1 = from.y() < to.y() ? to.y() : from.y() + 1;
      r = QRect(from.x() - half, y0, width, y1 - y0);
    }
    painter_->fillRect(r, color);
    return;
  }
  std::vector<QPoint> pixels;
  plot_segment(from, to, pixels);
  if (state_.pen.style == Pen_Style::dot) {
    std::vector<QPoint> every_other;
    for (std::size_t i = 0; i < pixels.size(); i += 2) every_other.push_back(pixels[i]);
    pixels.swap(every_other);
  }
  if (width == 1) {
    painter_->save();
    QPen pen(color);
    pen.setWidth(0);
    pen.setCosmetic(true);
    painter_->setPen(pen);
    painter_->drawPoints(pixels.data(), static_cast<int>(pixels.size()));
    painter_->restore();
    return;
  }
  // An even width has its extra pixel below and to the right: width 4 gives half = 1, so the
  // square covers p - 1 to p + 2.
  const int half = (width - 1) / 2;
  for (const QPoint& p : pixels) painter_->fillRect(p.x() - half, p.y() - half, width, width, color);
}

void Canvas::polyline(std::span<const QPoint> points) {
  if (points.empty()) return;
  move_to(points[0].x(), points[0].y());
  for (std::size_t i = 1; i < points.size(); ++i) line_to(points[i].x(), points[i].y());
}

void Canvas::fill_rect(const Rect& rect, TColor color) {
  // Filling also sets the background colour, even for an empty rect, so later opaque text_out
  // calls paint on the same colour.
  state_.back_color = color;
  if (rect.is_empty()) return;
  painter_->fillRect(rect.to_qrect(), to_qcolor(color));
}

void Canvas::fill_brush(const Rect& rect) {
  if (state_.brush.style == Brush_Style::clear || rect.is_empty()) return;
  painter_->fillRect(rect.to_qrect(), to_qcolor(state_.brush.color));
}

void Canvas::set_pixel(int x, int y, TColor color) {
  painter_->fillRect(x, y, 1, 1, to_qcolor(color));
}

void Canvas::polygon(std::span<const QPoint> points) {
  if (points.empty()) return;
  painter_->save();
  if (state_.pen.style == Pen_Style::clear) {
    painter_->setPen(Qt::NoPen);
  } else {
    QPen pen(to_qcolor(state_.pen.color));
    pen.setWidth(state_.pen.width <= 1 ? 0 : state_.pen.width);
    if (state_.pen.style == Pen_Style::dot) pen.setStyle(Qt::DotLine);
    painter_->setPen(pen);
  }
  if (state_.brush.style == Brush_Style::clear) {
    painter_->setBrush(Qt::NoBrush);
  } else {
    painter_->setBrush(to_qcolor(state_.brush.color));
  }
  painter_->drawPolygon(points.data(), static_cast<int>(points.size()));
  painter_->restore();
}

QFontMetrics Canvas::metrics() const { return QFontMetrics(state_.font, painter_->device()); }

int Canvas::text_width(const QString& text) const { return metrics().horizontalAdvance(text); }

int Canvas::text_height(const QString& text) const {
  (void)text;  // the height of a text cell does not depend on its characters
  return metrics().height();
}

void Canvas::text_out(int x, int y, const QString& text) {
  const QFontMetrics fm = metrics();
  if (state_.back_mode == Back_Mode::opaque) {
    painter_->fillRect(x, y, fm.horizontalAdvance(text), fm.height(),
                       to_qcolor(state_.back_color));
  }
  painter_->save();
  painter_->setFont(state_.font);
  painter_->setPen(to_qcolor(state_.text_color));
  // drawText wants the baseline while y is the top of the text cell: with y = 10 and an ascent of
  // 12 the baseline is 22.
  painter_->drawText(QPoint(x, y + fm.ascent()), text);
  painter_->restore();
}

void Canvas::draw_pixmap(int x, int y, const QPixmap& pixmap) { painter_->drawPixmap(x, y, pixmap); }
