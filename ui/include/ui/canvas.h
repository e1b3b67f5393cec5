#pragma once
// The drawing surface every owner-drawn control, grid and report page paints on: a QPainter on
// any device (widget, QImage, QPrinter) with the state the library's drawing code reads: pen,
// brush, font, text colour, background colour and mode, and the current position. Antialiasing
// is off, so fills and lines land on whole pixels; lines leave out their end pixel.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <span>
#include <vector>

#include "ui/colors.h"

class QPaintDevice;
class QPixmap;

// A rectangle as the library's drawing code keeps it: right and bottom are exclusive (a rectangle
// from 0 to 10 is 10 pixels wide). Never convert through QRect::right()/bottom(), which are one
// less.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr bool is_empty() const { return right <= left || bottom <= top; }
  constexpr bool contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  // Moves every edge inward by dx and dy (negative: outward).
  constexpr Rect shrunk(int dx, int dy) const {
    return {left + dx, top + dy, right - dx, bottom - dy};
  }
  constexpr Rect moved(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  QRect to_qrect() const { return QRect(left, top, width(), height()); }
  static Rect from_qrect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
  }
  static constexpr Rect from_size(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

enum class Pen_Style { solid, dot, clear };  // dot: every other pixel
enum class Brush_Style { solid, clear };
enum class Back_Mode { transparent, opaque };

struct Canvas_Pen {
  TColor color = clBlack;
  int width = 1;
  Pen_Style style = Pen_Style::solid;
};

struct Canvas_Brush {
  TColor color = clWhite;
  Brush_Style style = Brush_Style::solid;
};

// The resolved Qt colour of a library colour (system colours through the table).
QColor to_qcolor(TColor color);
TColor from_qcolor(const QColor& color);

class Canvas {
 public:
  // Paints on the device with a painter of its own (ended with the canvas).
  explicit Canvas(QPaintDevice* device);
  // Paints through a painter that is already active (a widget's paint event). The painter's
  // state is saved here and restored when the canvas goes.
  explicit Canvas(QPainter& painter);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  QPainter& painter() { return *painter_; }
  QPaintDevice* device() const { return painter_->device(); }

  // --- state
  const Canvas_Pen& pen() const { return state_.pen; }
  void set_pen(const Canvas_Pen& pen) { state_.pen = pen; }
  void set_pen_color(TColor color) { state_.pen.color = color; }
  const Canvas_Brush& brush() const { return state_.brush; }
  void set_brush(const Canvas_Brush& brush) { state_.brush = brush; }
  void set_brush_color(TColor color) { state_.brush = {color, Brush_Style::solid}; }
  const QFont& font() const { return state_.font; }
  void set_font(const QFont& font) { state_.font = font; }
  TColor text_color() const { return state_.text_color; }
  void set_text_color(TColor color) { state_.text_color = color; }
  TColor back_color() const { return state_.back_color; }
  void set_back_color(TColor color) { state_.back_color = color; }
  Back_Mode back_mode() const { return state_.back_mode; }
  void set_back_mode(Back_Mode mode) { state_.back_mode = mode; }
  QPoint pen_pos() const { return state_.pos; }

  // Saves and restores the whole state, the clip region included (nested).
  void save();
  void restore();
  // Narrows the clip region to the rectangle (undone by restore).
  void clip_to(const Rect& rect);

  // --- lines with the pen; the end point itself is not drawn
  void move_to(int x, int y) { state_.pos = QPoint(x, y); }
  void line_to(int x, int y);
  // Connects the points in order (each segment without its end point).
  void polyline(std::span<const QPoint> points);

  // --- fills
  // Fills with the colour, sets the background colour to it (as the library's fills always did).
  void fill_rect(const Rect& rect, TColor color);
  // Fills with the brush (nothing for a clear brush).
  void fill_brush(const Rect& rect);
  void set_pixel(int x, int y, TColor color);
  // Polygon filled with the brush and outlined with the pen.
  void polygon(std::span<const QPoint> points);

  // --- text: (x, y) is the top-left corner of the text cell; an opaque background mode fills the
  // cell with the background colour first
  void text_out(int x, int y, const QString& text);
  QFontMetrics metrics() const;
  int text_width(const QString& text) const;
  int text_height(const QString& text) const;

  void draw_pixmap(int x, int y, const QPixmap& pixmap);

 private:
  struct State {
    Canvas_Pen pen;
    Canvas_Brush brush;
    QFont font;
    TColor text_color = clBlack;
    TColor back_color = clWhite;
    Back_Mode back_mode = Back_Mode::opaque;
    QPoint pos;
  };

  void init();
  // The pixels of the segment from a to b without b, stepped along the longer axis.
  void plot_segment(QPoint a, QPoint b, std::vector<QPoint>& out) const;

  std::unique_ptr<QPainter> own_painter_;
  QPainter* painter_ = nullptr;
  State state_;
  std::vector<State> saved_;
};
