#pragma once
// The page view of the report preview: the pages one below the other, each a picture with a black
// frame and margins around it, scrolled with the bars, by dragging, with the wheel and a few keys.
// It knows nothing of reports: it keeps three page pictures (the page at the top of the view and
// its neighbours) and asks its owner to paint a page into a picture whenever one has to show
// another page.

#include <QAbstractScrollArea>
#include <QImage>

#include <array>
#include <functional>

#include "ui/colors.h"

namespace reports {

class Ost_print_preview : public QAbstractScrollArea {
 public:
  // How a scroll bar moves (the last one places it at a given position).
  enum Scroll_Code {
    sb_line_up,
    sb_line_down,
    sb_page_up,
    sb_page_down,
    sb_thumb_position,
    sb_thumb_track,
    sb_top,
    sb_bottom,
    sb_end_scroll,
    sb_position,
  };

  // A line of the scroll bars, in pixels.
  static constexpr int line_step = 2;

  explicit Ost_print_preview(QWidget* parent = nullptr);

  int MarginX() const { return margin_x_; }
  int MarginY() const { return margin_y_; }
  int PageCount() const { return page_count_; }
  int PageWidth() const { return page_width_; }
  int PageHeight() const { return page_height_; }
  int PageNumber() const { return page_number_; }
  bool Centered() const { return centered_; }
  void set_centered(bool centered);
  // The background around the pages.
  TColor Color() const { return color_; }
  void set_color(TColor color);
  Ost_Colors& Colors() { return colors_; }
  void set_colors(const Ost_Colors& colors) { colors_.Assign(colors); }

  // Paints page n into the picture (already of the page's size).
  std::function<void(QObject* sender, QImage& page, int n)> OnDrawPage;
  // The page looked at changed.
  std::function<void(QObject* sender, int n)> OnChangePage;
  // A click that was not a drag.
  std::function<void(QObject* sender)> OnClick;

  // A new count resets the cache to the first pages; a new size resizes the pictures; then the
  // cached pages are painted and the scroll bars recomputed.
  void set_pages(int count, int width, int height);
  // 0 MarginX, 1 MarginY.
  void set_margin(int index, int value);
  // Shows page n at the top of the view.
  void set_page_number(int n);
  // Moves a bar (vertical or horizontal) by a code; `position` is read by sb_position.
  void scroll_change(Qt::Orientation bar, Scroll_Code code, int position = 0);

  // The page each of the three pictures holds.
  int cached_page(int slot) const { return cache_[static_cast<std::size_t>(slot)].page; }
  const QImage& cached_image(int slot) const { return cache_[static_cast<std::size_t>(slot)].image; }
  int vertical_position() const;
  int horizontal_position() const;
  // The ranges as the bars take them: position from minimum to maximum - page.
  int vertical_maximum() const { return v_max_; }
  int horizontal_minimum() const { return h_min_; }
  int horizontal_maximum() const { return h_max_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct Cached {
    QImage image;
    int page = 0;
  };

  // Pages are shown only when there are some and they have an area.
  bool has_pages() const { return page_count_ > 0 && page_width_ > 0 && page_height_ > 0; }
  int centring_offset() const;
  void load_page(Cached& slot, int page);
  void update_scroll_bars();
  void scroll_content();
  void set_bar_position(Qt::Orientation bar, int position);

  int margin_x_ = 10;
  int margin_y_ = 10;
  int page_count_ = 0;
  int page_width_ = 0;
  int page_height_ = 0;
  int page_number_ = 0;
  bool centered_ = false;
  TColor color_ = clGray;
  Ost_Colors colors_;
  std::array<Cached, 3> cache_;
  int v_max_ = 0;
  int h_min_ = 0;
  int h_max_ = 0;
  bool dragging_ = false;
  bool dragged_ = false;
  QPoint last_mouse_;
  bool in_update_ = false;
};

}  // namespace reports
