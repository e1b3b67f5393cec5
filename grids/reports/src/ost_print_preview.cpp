/*
 * Shows report pages as a scrollable column of images, keeping three of them rendered at a time.
 * The owner sets page count and size through set_pages, and the OnDrawPage call-back fills each
 * cached image. Keys, wheel and mouse drags are turned into scroll bar positions; Qt answers a
 * changed value with scrollContentsBy, which has scroll_content bring the cached pages up to date
 * before the repaint. update_scroll_bars recomputes the ranges after a change of size, margin or
 * page count, and ends by checking the cached pages again.
 */
#include "reports/ost_print_preview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "ui/canvas.h"

namespace reports {

Ost_print_preview::Ost_print_preview(QWidget* parent) : QAbstractScrollArea(parent) {
  // Every paint covers the whole view, so the background is never erased first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setEnabled(false);
  verticalScrollBar()->setSingleStep(line_step);
  horizontalScrollBar()->setSingleStep(line_step);
  setFocusPolicy(Qt::StrongFocus);
  for (std::size_t k = 0; k < cache_.size(); ++k) cache_[k].page = static_cast<int>(k);
}

void Ost_print_preview::set_centered(bool centered) {
  if (centered_ == centered) return;
  centered_ = centered;
  update_scroll_bars();
  viewport()->update();
}

void Ost_print_preview::set_color(TColor color) {
  color_ = color;
  viewport()->update();
}

int Ost_print_preview::vertical_position() const { return verticalScrollBar()->value(); }
int Ost_print_preview::horizontal_position() const { return horizontalScrollBar()->value(); }

// Added to margin_x_, this puts the page in the middle of the view. With a 400 pixel view, a 600
// pixel page and a margin of 20 it is -100 - 20 = -120, so at position 0 the page starts at -100
// and overhangs both sides equally.
int Ost_print_preview::centring_offset() const {
  return centered_ ? (viewport()->width() - page_width_) / 2 - margin_x_ : 0;
}

// The image is handed over with uninitialised pixels or the page this slot held before, so the
// handler has to paint the whole page. The page number is stored even when nothing can be drawn.
void Ost_print_preview::load_page(Cached& slot, int page) {
  slot.page = page;
  if (OnDrawPage && !slot.image.isNull()) OnDrawPage(this, slot.image, page);
}

void Ost_print_preview::set_pages(int count, int width, int height) {
  count = std::max(0, count);
  // A new count starts the cache again at the first pages. With fewer than three pages the spare
  // slots repeat the last one: two pages give 0, 1, 1.
  if (count != page_count_) {
    page_count_ = count;
    cache_[0].page = 0;
    cache_[1].page = count >= 2 ? 1 : 0;
    cache_[2].page = count >= 3 ? 2 : cache_[1].page;
  }
  if (width != page_width_ || height != page_height_) {
    page_width_ = width;
    page_height_ = height;
    for (Cached& slot : cache_)
      slot.image = width > 0 && height > 0 ? QImage(width, height, QImage::Format_RGB32) : QImage();
  }
  if (has_pages()) {
    for (std::size_t k = 0; k < cache_.size(); ++k)
      if (k == 0 || cache_[k].page != cache_[k - 1].page) load_page(cache_[k], cache_[k].page);
  }
  const int h_position = horizontal_position();
  update_scroll_bars();
  set_bar_position(Qt::Horizontal, h_position);
  viewport()->update();
}

void Ost_print_preview::set_margin(int index, int value) {
  int& margin = index == 0 ? margin_x_ : margin_y_;
  if (margin == value) return;
  margin = value;
  update_scroll_bars();
  viewport()->update();
}

// n counts from 0. It is stored before scrolling, so scroll_content calls OnChangePage only if the
// page it works out differs from n. A target past the end is clamped by set_bar_position.
void Ost_print_preview::set_page_number(int n) {
  page_number_ = n;
  scroll_change(Qt::Vertical, sb_position, n * (page_height_ + margin_y_));
}

// Switching the horizontal bar on or off resizes the view, and resizeEvent then comes back here;
// in_update_ ends that inner call at once. It also keeps scrollContentsBy from loading pages while
// the ranges are half set.
void Ost_print_preview::update_scroll_bars() {
  if (in_update_) return;
  in_update_ = true;
  QScrollBar* h_bar = horizontalScrollBar();
  QScrollBar* v_bar = verticalScrollBar();

  // The horizontal bar takes height from the view, so it is settled first.
  const bool h_needed = has_pages() && page_width_ + margin_x_ >= viewport()->width();
  setHorizontalScrollBarPolicy(h_needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int client_width = viewport()->width();
  const int client_height = viewport()->height();
  if (h_needed) {
    // At the lowest position the page's left edge lies margin_x_ inside the view, at the highest
    // its right edge does. A centred 600 pixel page in a 400 pixel view with margin 20 gets the
    // range -120 to 120.
    h_min_ = centring_offset();
    h_max_ = 2 * margin_x_ + page_width_ + h_min_;
    h_bar->setPageStep(client_width);
    h_bar->setRange(h_min_, std::max(h_min_, h_max_ - client_width));
  } else {
    h_min_ = h_max_ = 0;
    h_bar->setRange(0, 0);
  }

  const long long total = static_cast<long long>(margin_y_ + page_height_) * page_count_;
  const bool v_needed = has_pages() && total >= client_height;
  if (v_needed) {
    const int old_max = v_max_;
    const int old_position = v_bar->value();
    v_max_ = static_cast<int>(std::min<long long>(total + margin_y_, INT32_MAX));
    int position = old_position;
    // Keeps the same relative place when the total height changes: position 900 of 3000 becomes
    // 1800 of 6000. old_max is 0 if there was nothing to scroll before, and then the position is
    // not scaled.
    if (old_max > 0)
      position = static_cast<int>(static_cast<long long>(old_position) * v_max_ / old_max);
    position = std::min(position, v_max_ - client_height);
    v_bar->setPageStep(client_height);
    v_bar->setRange(0, std::max(0, v_max_ - client_height));
    v_bar->setEnabled(true);
    v_bar->setValue(std::max(0, position));
  } else {
    v_max_ = 0;
    v_bar->setRange(0, 0);
    v_bar->setEnabled(false);
  }
  in_update_ = false;
  // A scaled position may have moved the top page.
  scroll_content();
}

void Ost_print_preview::set_bar_position(Qt::Orientation bar, int position) {
  QScrollBar* scroll_bar = bar == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  scroll_bar->setValue(std::clamp(position, scroll_bar->minimum(), scroll_bar->maximum()));
}

void Ost_print_preview::scroll_change(Qt::Orientation bar, Scroll_Code code, int position) {
  if (!has_pages()) return;
  QScrollBar* scroll_bar = bar == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  const int current = scroll_bar->value();
  int target = current;
  switch (code) {
    case sb_line_up: target = current - line_step; break;
    case sb_line_down: target = current + line_step; break;
    case sb_page_up: target = current - scroll_bar->pageStep(); break;
    case sb_page_down: target = current + scroll_bar->pageStep(); break;
    case sb_top: target = scroll_bar->minimum(); break;
    case sb_bottom: target = scroll_bar->maximum(); break;
    case sb_thumb_position:
    case sb_thumb_track: target = scroll_bar->sliderPosition(); break;
    case sb_end_scroll: return;
    case sb_position: target = position; break;
  }
  // A vertical move reaches scroll_content through scrollContentsBy.
  set_bar_position(bar, target);
}

// A sideways move leaves the same pages in view, so it only repaints. During update_scroll_bars,
// loading waits for the call at its end.
void Ost_print_preview::scrollContentsBy(int, int dy) {
  if (dy != 0 && !in_update_) scroll_content();
  viewport()->update();
}

// Keeps the page at the top of the view in the middle slot, so that both neighbours are already
// rendered when scrolling goes on. At either end of the report it may sit in the outer slot
// instead.
void Ost_print_preview::scroll_content() {
  if (!has_pages()) return;
  const int step = page_height_ + margin_y_;
  const int last = page_count_ - 1;
  const int t = std::min(last, vertical_position() / step);
  // Keeps two rendered pages and draws one: slots 3, 4, 5 become 4, 5, 3, and the last is then
  // reloaded as page 6.
  auto rotate_down = [&] {
    std::rotate(cache_.begin(), cache_.begin() + 1, cache_.end());
    load_page(cache_[2], cache_[1].page + 1);
  };
  auto rotate_up = [&] {
    std::rotate(cache_.begin(), cache_.begin() + 2, cache_.end());
    load_page(cache_[0], cache_[1].page - 1);
  };
  const bool unchanged = (t == 0 && t == cache_[0].page) || (t == cache_[2].page && t == last) ||
                         t == cache_[1].page;
  if (!unchanged) {
    if (t == cache_[2].page && cache_[2].page < last) {
      rotate_down();
    } else if (t == cache_[0].page && cache_[0].page > 0) {
      rotate_up();
    } else {
      // A longer jump reloads all three slots around t: of ten pages, t = 5 gives 4, 5, 6 and t =
      // 9 gives 7, 8, 9.
      int first = t - 1;
      if (t == 0) first = 0;
      else if (t == last) first = t - 2;
      first = std::max(0, first);
      for (std::size_t k = 0; k < cache_.size(); ++k)
        load_page(cache_[k], std::min(last, first + static_cast<int>(k)));
    }
  }
  const int looked_at = std::clamp(
      static_cast<int>((viewport()->height() / 2.7 + vertical_position()) / page_height_), 0, last);
  if (looked_at != page_number_) {
    page_number_ = looked_at;
    if (OnChangePage) OnChangePage(this, page_number_);
  }
  viewport()->update();
}

void Ost_print_preview::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  update_scroll_bars();
}

void Ost_print_preview::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QColor background = to_qcolor(color_);
  painter.fillRect(viewport()->rect(), background);
  if (!has_pages()) return;
  const int left = margin_x_ + centring_offset() - horizontal_position();
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  for (std::size_t k = 0; k < cache_.size(); ++k) {
    if (k > 0 && cache_[k].page == cache_[k - 1].page) continue;
    const int top = margin_y_ + (page_height_ + margin_y_) * cache_[k].page - vertical_position();
    if (top > viewport()->height() || top + page_height_ < 0) continue;
    painter.drawImage(left, top, cache_[k].image);
    painter.drawRect(left - 1, top - 1, page_width_ + 1, page_height_ + 1);
  }
}

void Ost_print_preview::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragged_ = false;
    last_mouse_ = event->position().toPoint();
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void Ost_print_preview::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    const QPoint at = event->position().toPoint();
    if (at != last_mouse_) {
      scroll_change(Qt::Horizontal, sb_position, horizontal_position() + last_mouse_.x() - at.x());
      scroll_change(Qt::Vertical, sb_position, vertical_position() + last_mouse_.y() - at.y());
      last_mouse_ = at;
      dragged_ = true;  // a drag does not end in a click
    }
  }
  QAbstractScrollArea::mouseMoveEvent(event);
}

void Ost_print_preview::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    if (!dragged_ && OnClick) OnClick(this);
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void Ost_print_preview::wheelEvent(QWheelEvent* event) {
  // The wheel angle is used directly as pixels, so a usual notch of 120 away from the user moves
  // 120 pixels towards the first page.
  scroll_change(Qt::Vertical, sb_position, vertical_position() - event->angleDelta().y());
  event->accept();
}

void Ost_print_preview::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp: set_page_number(0); break;
    case Qt::Key_PageDown: set_page_number(std::max(0, page_count_ - 1)); break;
    case Qt::Key_Up: scroll_change(Qt::Vertical, sb_line_up); break;
    case Qt::Key_Down: scroll_change(Qt::Vertical, sb_line_down); break;
    // Accepted without effect, so the base class does not scroll on these keys.
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right: break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

}  // namespace reports
