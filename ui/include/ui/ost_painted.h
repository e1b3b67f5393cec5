#pragma once
// Three small painted controls: the busy indicator (a row of stars that runs in and out, moved
// by a timer), the splitter drawn as dots, stripes or a groove, and the summary panel (glass
// fill, a caption that may carry marks, a width that follows the caption).

#include <QImage>
#include <QPointer>
#include <QSplitter>
#include <QSplitterHandle>
#include <QWidget>

#include <functional>

#include "ui/colors.h"

class Canvas;
class QTimer;

class Ost_progress_bar : public QWidget {
 public:
  static constexpr int frame_count = 10;
  static constexpr int interval_ms = 250;

  explicit Ost_progress_bar(QWidget* parent = nullptr);

  // Draws instead of the stars (and the shared frame counter then stays where it is).
  std::function<void(QObject* sender, Canvas& canvas)> OnPaint;
  TColor Color() const { return color_; }
  void set_color(TColor color) { color_ = color; update(); }

  // Starts the 250 ms timer; a second Start does nothing.
  void Start();
  // Stops and frees the timer; nothing when not running.
  void Stop();
  bool running() const { return timer_ != nullptr; }
  QTimer* timer() const { return timer_; }

  // The frame the next paint of any indicator shows (shared by all indicators).
  static int frame() { return frame_counter_; }
  static void set_frame(int frame) { frame_counter_ = frame % frame_count; }
  // Frame k: k stars then spaces for k <= 5, else k - 5 spaces then 10 - k stars.
  static QString frame_text(int frame);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static int frame_counter_;
  TColor color_ = clWindow;
  QTimer* timer_ = nullptr;
};

enum TBevelType { bvtLowered, bvtRaised, bvtStripes, bvtDots };

class Ost_splitter;

// The handle of an Ost_splitter: where the splitter's look is painted.
class Ost_splitter_handle : public QSplitterHandle {
 public:
  Ost_splitter_handle(Qt::Orientation orientation, Ost_splitter* splitter);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Ost_splitter* splitter_;
};

class Ost_splitter : public QSplitter {
 public:
  explicit Ost_splitter(Qt::Orientation orientation, QWidget* parent = nullptr);

  TBevelType BevelType() const { return bevel_type_; }
  void setBevelType(TBevelType type);
  TColor ColorBorderHi() const { return color_hi_; }
  void setColorBorderHi(TColor color);
  TColor ColorBorderLo() const { return color_lo_; }
  void setColorBorderLo(TColor color);
  int DotCount() const { return dot_count_; }
  void setDotCount(int count);
  // The handle's background. Changing it alone does not rebuild the stripes.
  TColor Color() const { return color_; }
  void set_color(TColor color) { color_ = color; repaint_handles(); }
  // Without Beveled the handle is left plain.
  bool Beveled() const { return beveled_; }
  void set_beveled(bool beveled) { beveled_ = beveled; repaint_handles(); }
  std::function<void(QObject* sender)> OnPaint;

  // Rebuilds the stripe pattern for the stripes look and repaints.
  void update_look();
  const QImage& stripes_pattern() const { return stripes_; }

  // A handle between side-by-side widgets (panels aligned left or right) is vertical.
  bool vertical_handle() const { return orientation() == Qt::Horizontal; }
  void paint_handle(QWidget& handle, Canvas& canvas);

 protected:
  QSplitterHandle* createHandle() override;

 private:
  void createStripesPattern();
  void drawDots(Canvas& canvas, int width, int height) const;
  void drawStripes(Canvas& canvas, int width, int height) const;
  void drawBeveled(Canvas& canvas, int width, int height) const;
  void repaint_handles();

  TBevelType bevel_type_ = bvtLowered;
  TColor color_hi_ = clBtnHighlight;
  TColor color_lo_ = clBtnShadow;
  TColor color_ = clBtnFace;
  int dot_count_ = 5;
  bool beveled_ = true;
  QImage stripes_;
};

class Ost_sum_panel : public QWidget {
 public:
  enum Bevel { bvNone, bvLowered, bvRaised };

  explicit Ost_sum_panel(QWidget* parent = nullptr);

  int MinWidth() const { return min_width_; }
  void set_min_width(int width) { min_width_ = width; update_width(); }
  Ost_Colors& Colors() { return colors_; }
  void set_colors(const Ost_Colors& colors) { colors_.Assign(colors); update(); }
  const QString& Caption() const { return caption_; }
  void set_caption(const QString& caption);
  const QFont& Font() const { return font_; }
  void set_font(const QFont& font);
  // The caption's colour.
  TColor FontColor() const { return font_color_; }
  void set_font_color(TColor color) { font_color_ = color; update(); }
  Qt::Alignment Alignment() const { return alignment_; }
  void set_alignment(Qt::Alignment alignment) { alignment_ = alignment; update(); }
  void set_bevels(Bevel outer, Bevel inner, int width);
  int BorderWidth() const { return border_width_; }
  void set_border_width(int width) { border_width_ = width; update_width(); }

  int UpdateCount() const { return update_count_; }
  void BeginUpdate();
  // Never below zero: an unmatched call changes nothing.
  void EndUpdate();
  // Width = caption + two spaces + the borders, at least MinWidth.
  void update_width();
  // The height the caption needs.
  int GetPanelTextSize();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  unsigned text_flags() const;

  int min_width_ = 0;
  Ost_Colors colors_;
  int update_count_ = 0;
  QString caption_;
  QFont font_;
  TColor font_color_ = clWindowText;
  Qt::Alignment alignment_ = Qt::AlignHCenter;
  Bevel bevel_outer_ = bvRaised;
  Bevel bevel_inner_ = bvNone;
  int bevel_width_ = 1;
  int border_width_ = 0;
};
