/*
 * Implements three widgets that paint themselves: a progress indicator of moving stars, a splitter
 * with decorated handles and a caption panel with bevels. The indicator's timer just requests
 * repaints, and the painting advances a frame counter shared by all indicators. The splitter's
 * handles pass their painting back to the splitter, which holds the colors, the bevel type and a
 * stripe tile rebuilt when the look changes. The panel derives its width from its caption and uses
 * the same text flags for drawing and measuring.
 */
#include "ui/ost_painted.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "ui/canvas.h"
#include "ui/draw_text.h"
#include "ui/drawing.h"

// --- Ost_progress_bar

int Ost_progress_bar::frame_counter_ = 0;

Ost_progress_bar::Ost_progress_bar(QWidget* parent) : QWidget(parent) {}

// Gives five characters for frames 0 to 10: stars fill up from the left, then leave to the right.
// Frame 3 is "***  ", frame 5 is "*****" and frame 7 is "  ***".
QString Ost_progress_bar::frame_text(int frame) {
  if (frame <= 5) return QString(frame, u'*') + QString(5 - frame, u' ');
  return QString(frame - 5, u' ') + QString(10 - frame, u'*');
}

void Ost_progress_bar::Start() {
  // A second Start() keeps the running timer, so the repaint rate does not rise.
  if (timer_ != nullptr) return;
  timer_ = new QTimer(this);
  timer_->setInterval(interval_ms);
  connect(timer_, &QTimer::timeout, this, [this] { update(); });
  timer_->start();
}

// Works without a running timer too, as deleting a null pointer does nothing. Clearing the pointer
// lets Start() begin again.
void Ost_progress_bar::Stop() {
  delete timer_;
  timer_ = nullptr;
}

void Ost_progress_bar::paintEvent(QPaintEvent*) {
  Canvas canvas(this);
  // A handler replaces the stars and leaves the shared counter where it is.
  if (OnPaint) {
    OnPaint(this, canvas);
    return;
  }
  // The stars need a fixed pitch so that the row does not jitter as it moves.
  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  // pixelSize() is -1 for a font set in points, so the lower bound of 12 also covers that case.
  mono.setPixelSize(std::max(font().pixelSize(), 12));
  canvas.set_font(mono);
  canvas.fill_rect(Rect{0, 0, width(), height()}, color_);
  canvas.set_back_mode(Back_Mode::transparent);
  canvas.set_text_color(clWindowText);
  Rect r{0, 0, width(), height()};
  draw_text(canvas, r, frame_text(frame_counter_), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // Every paint of any indicator moves the shared sequence on.
  frame_counter_ = (frame_counter_ + 1) % frame_count;
}

// --- Ost_splitter

Ost_splitter_handle::Ost_splitter_handle(Qt::Orientation orientation, Ost_splitter* splitter)
    : QSplitterHandle(orientation, splitter), splitter_(splitter) {}

void Ost_splitter_handle::paintEvent(QPaintEvent*) {
  Canvas canvas(this);
  // The handle keeps no look of its own; the splitter paints it with its current settings.
  splitter_->paint_handle(*this, canvas);
}

Ost_splitter::Ost_splitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {
  setHandleWidth(4);
  update_look();
}

// Qt calls this for each handle it needs, which is how the splitter gets its own handle type.
QSplitterHandle* Ost_splitter::createHandle() { return new Ost_splitter_handle(orientation(), this); }

void Ost_splitter::setBevelType(TBevelType type) {
  if (type == bevel_type_) return;
  bevel_type_ = type;
  update_look();
}

void Ost_splitter::setColorBorderHi(TColor color) {
  if (color == color_hi_) return;
  color_hi_ = color;
  update_look();
}

void Ost_splitter::setColorBorderLo(TColor color) {
  if (color == color_lo_) return;
  color_lo_ = color;
  update_look();
}

void Ost_splitter::setDotCount(int count) {
  if (count == dot_count_) return;
  dot_count_ = count;
  update_look();
}

void Ost_splitter::update_look() {
  // The tile depends on the colors, so it is rebuilt before the handles repaint. Other bevel types
  // do not use it, and switching to stripes comes through here as well.
  if (bevel_type_ == bvtStripes) createStripesPattern();
  repaint_handles();
}

void Ost_splitter::repaint_handles() {
  for (int i = 0; i < count(); ++i) handle(i)->update();
}

// Builds a 4 by 4 tile with two diagonals side by side, the dark one from corner to corner and the
// light one a pixel to its right. The light one leaves the tile after three pixels and continues
// at (0,3), so the stripes run on without a break when the tile repeats.
void Ost_splitter::createStripesPattern() {
  stripes_ = QImage(4, 4, QImage::Format_RGB32);
  stripes_.fill(to_qcolor(color_));
  const QColor lo = to_qcolor(color_lo_);
  const QColor hi = to_qcolor(color_hi_);
  for (int i = 0; i < 4; ++i) stripes_.setPixelColor(i, i, lo);  // (0,0)-(4,4)
  for (int i = 0; i < 3; ++i) stripes_.setPixelColor(1 + i, i, hi);  // (1,0)-(4,3)
  stripes_.setPixelColor(0, 3, hi);  // (0,3)-(1,4)
}

void Ost_splitter::paint_handle(QWidget& handle, Canvas& canvas) {
  const int w = handle.width();
  const int h = handle.height();
  if (beveled_) {
    switch (bevel_type_) {
      case bvtLowered:
      case bvtRaised:
        drawBeveled(canvas, w, h);
        break;
      case bvtStripes:
        drawStripes(canvas, w, h);
        break;
      case bvtDots:
        drawDots(canvas, w, h);
        break;
    }
  }
  // The handler runs last, on top of the bevel; without a bevel it is the sole painting done here.
  if (OnPaint) OnPaint(this);
}

// Draws squares of 2 by 2 pixels, 4 pixels apart along the handle. Three dots on a vertical handle
// of 4 by 100 give cx = 1, cy = 49 and an offset of -6, so they start at y = 43, 47 and 51.
void Ost_splitter::drawDots(Canvas& canvas, int width, int height) const {
  canvas.fill_rect(Rect{0, 0, width, height}, color_);
  const int cx = (width - 2) / 2;
  const int cy = (height - 2) / 2;
  const int offset = (-4 * dot_count_) / 2;
  for (int i = 0; i < dot_count_; ++i) {
    const int step = offset + 4 * i;
    const int x = vertical_handle() ? cx : cx + step;
    const int y = vertical_handle() ? cy + step : cy;
    canvas.fill_rect(Rect{x, y, x + 2, y + 2}, color_lo_);
  }
}

void Ost_splitter::drawStripes(Canvas& canvas, int width, int height) const {
  // A textured brush repeats the tile over the whole handle.
  canvas.painter().fillRect(QRect(0, 0, width, height), QBrush(QPixmap::fromImage(stripes_)));
}

void Ost_splitter::drawBeveled(Canvas& canvas, int width, int height) const {
  canvas.fill_rect(Rect{0, 0, width, height}, color_);
  // The rectangle reaches past both ends of the handle, even after the shift by one pixel, so the
  // short sides of the frames are clipped and just the long lines show.
  const Rect r = vertical_handle() ? Rect{1, -2, width - 1, height + 2}
                                   : Rect{-2, 1, width + 2, height - 1};
  const Rect a = r.moved(1, 1);
  const Rect b = r.moved(-1, -1);
  // Lowered and raised differ in nothing but which of the two shifted frames gets the light color.
  const bool lowered = bevel_type_ == bvtLowered;
  frame_rect(canvas, a, lowered ? color_hi_ : color_lo_);
  frame_rect(canvas, b, lowered ? color_lo_ : color_hi_);
}

// --- Ost_sum_panel

Ost_sum_panel::Ost_sum_panel(QWidget* parent) : QWidget(parent), font_(font()) {
  resize(100, 24);
}

void Ost_sum_panel::set_caption(const QString& caption) {
  caption_ = caption;
  update_width();
}

void Ost_sum_panel::set_font(const QFont& font) {
  font_ = font;
  update_width();
}

void Ost_sum_panel::set_bevels(Bevel outer, Bevel inner, int width) {
  bevel_outer_ = outer;
  bevel_inner_ = inner;
  bevel_width_ = width;
  update();
}

void Ost_sum_panel::update_width() {
  // The two blanks leave some room beside the caption. The width does not fall below min_width_,
  // and the height is kept.
  const int w = QFontMetrics(font_).horizontalAdvance(caption_ + QStringLiteral("  ")) +
                2 * border_width_;
  resize(std::max(w, min_width_), height());
  update();
}

// Calls may be nested; painting resumes with the EndUpdate() that matches the first BeginUpdate().
void Ost_sum_panel::BeginUpdate() {
  ++update_count_;
  setUpdatesEnabled(false);
}

void Ost_sum_panel::EndUpdate() {
  // A surplus EndUpdate() is ignored, which keeps the counter from going negative.
  if (update_count_ == 0) return;
  if (--update_count_ > 0) return;
  setUpdatesEnabled(true);
  update();
}

unsigned Ost_sum_panel::text_flags() const {
  unsigned align = DT_CENTER;
  // Right wins if both bits are set, and center applies if neither is.
  if (alignment_ & Qt::AlignLeft) align = DT_LEFT;
  if (alignment_ & Qt::AlignRight) align = DT_RIGHT;
  // Right-to-left reading mirrors the side the caption keeps to.
  unsigned reading = 0;
  if (layoutDirection() == Qt::RightToLeft) {
    // A left-aligned caption in a right-to-left layout thus gets DT_RIGHT with DT_RTLREADING; a
    // centered one stays centered.
    if (align != DT_CENTER) align = align == DT_LEFT ? DT_RIGHT : DT_LEFT;
    reading = DT_RTLREADING;
  }
  return align | reading | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER;
}

void Ost_sum_panel::paintEvent(QPaintEvent*) {
  Canvas canvas(this);
  Rect r{0, 0, width(), height()};
  // The outer bevel comes first. Lowered and raised swap the two border colors, and other kinds
  // draw no frame.
  for (Bevel bevel : {bevel_outer_, bevel_inner_}) {
    if (bevel == bvLowered) frame_3d(canvas, r, colors_.BorderLo(), colors_.BorderHi(), bevel_width_);
    if (bevel == bvRaised) frame_3d(canvas, r, colors_.BorderHi(), colors_.BorderLo(), bevel_width_);
  }
  glass_fill(canvas, r, colors_.SelGradientHi(), colors_.SelGradientMid(), colors_.SelGradientLo());
  canvas.set_font(font_);
  canvas.set_brush({clWhite, Brush_Style::clear});
  draw_cell_text(canvas, 4, font_color_, r.shrunk(border_width_, border_width_),
                 caption_.toStdU16String(), text_flags());
}

int Ost_sum_panel::GetPanelTextSize() {
  // Measuring needs a canvas but may happen outside a paint event, so a one-pixel image serves as
  // its target.
  QImage scratch(1, 1, QImage::Format_RGB32);
  Canvas canvas(&scratch);
  canvas.set_font(font_);
  const Rect r = Rect{0, 0, width(), height()}.shrunk(border_width_, border_width_);
  // DT_CALCRECT measures without drawing. As the text wraps, the result depends on the current
  // width, so a change of caption or font has to be applied first.
  return draw_cell_text(canvas, 4, font_color_, r, caption_.toStdU16String(),
                        text_flags() | DT_CALCRECT) +
         2 * bevel_width_;
}
