/*
 * Implements a strip of tabs with an optional embedded control in the space beside them. The set
 * owns an Ost_Tabs list, whose tabs report changes through changed() to recalcAndRefresh(). That
 * marks the cached sizes as unknown with -1, and tab_width(), total_width() and strip_height()
 * measure again on demand. Painting stores each tab's rectangle, which later limits repaints to
 * one tab, while mouse hits are worked out from the widths. selected_ and hot_ point into the list
 * and must be cleared before its tabs are destroyed. An aligned set also follows its parent's size
 * through an event filter.
 */
#include "ui/ost_tab_set.h"

#include <QLayout>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

#include "ui/draw_text.h"
#include "ui/drawing.h"
#include "ui/text_flags.h"

namespace {

// Accent lines inside the selected tab, the first color while the mouse is over it and the second
// otherwise.
constexpr TColor accent_hot = rgb(254, 209, 94);
constexpr TColor accent_selected = rgb(192, 250, 255);

}  // namespace

// --- Ost_Tab

void Ost_Tab::setCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  // A tab without a list has nobody to notify.
  if (tabs_ != nullptr) tabs_->changed();
}

void Ost_Tab::setImageIndex(int index) {
  if (index == image_index_) return;
  image_index_ = index;
  if (tabs_ != nullptr) tabs_->changed();
}

void Ost_Tab::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (tabs_ != nullptr) tabs_->changed();
}

// --- Ost_Tabs

Ost_Tab& Ost_Tabs::add(const QString& caption) {
  // The list stores pointers, so the returned reference stays valid while more tabs are added;
  // clear() and assign() end it.
  tabs_.push_back(std::make_unique<Ost_Tab>(this));
  tabs_.back()->caption_ = caption;
  changed();
  return *tabs_.back();
}

void Ost_Tabs::clear() {
  // The owner must drop its pointers while the tabs still exist. This does not raise OnTabChange.
  if (owner_ != nullptr) owner_->forget_tabs();
  tabs_.clear();
  changed();
}

int Ost_Tabs::index_of(const Ost_Tab* tab) const {
  for (int i = 0; i < count(); ++i) {
    if (tabs_[static_cast<std::size_t>(i)].get() == tab) return i;
  }
  // Also the result for a null pointer, so an empty selection has index -1.
  return -1;
}

void Ost_Tabs::assign(const Ost_Tabs& other) {
  // Assigning a list to itself would clear the source before it is copied.
  if (&other == this) return;
  if (owner_ != nullptr) owner_->forget_tabs();
  tabs_.clear();
  for (const auto& source : other.tabs_) {
    tabs_.push_back(std::make_unique<Ost_Tab>(this));
    // The fields are copied directly instead of through the setters, so the owner recalculates
    // once at the end and not for every field. The selection is not copied.
    Ost_Tab& copy = *tabs_.back();
    copy.caption_ = source->caption_;
    copy.hint_ = source->hint_;
    copy.image_index_ = source->image_index_;
    copy.visible_ = source->visible_;
  }
  changed();
}

void Ost_Tabs::changed() {
  if (owner_ != nullptr) owner_->recalcAndRefresh();
}

// --- Ost_TabColors

void Ost_TabColors::set(Tab_Color which, TColor color) {
  TColor& slot = colors_[static_cast<std::size_t>(which)];
  // An unchanged color stops here, which spares the owner a full recalculation.
  if (slot == color) return;
  slot = color;
  if (on_change) on_change();
}

void Ost_TabColors::assign(const Ost_TabColors& other) {
  if (colors_ == other.colors_) return;
  colors_ = other.colors_;
  if (on_change) on_change();
}

// --- Ost_TabSet

Ost_TabSet::Ost_TabSet(QWidget* parent)
    : QWidget(parent), tabs_(std::make_unique<Ost_Tabs>(this)) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted: no background erase
  resize(150, 29);
  colors_.on_change = [this] { recalcAndRefresh(); };
  watch_parent();
}

Ost_TabSet::~Ost_TabSet() {
  // Both pointers and the link back to the set are cleared first, so the list cannot call into a
  // set that is being destroyed.
  forget_tabs();
  tabs_->owner_ = nullptr;
}

void Ost_TabSet::forget_tabs() {
  selected_ = nullptr;
  hot_ = nullptr;
}

// Copies the tabs, so the caller keeps its list; null empties the strip.
void Ost_TabSet::setTabs(const Ost_Tabs* tabs) {
  if (tabs == nullptr) {
    tabs_->clear();
  } else {
    tabs_->assign(*tabs);
  }
}

void Ost_TabSet::setImageList(Image_List* images) {
  if (images == images_) return;
  images_ = images;
  recalcAndRefresh();
}

void Ost_TabSet::setColors(const Ost_TabColors& colors) {
  colors_.assign(colors);
  update();
}

void Ost_TabSet::setEmbededControl(QWidget* control) {
  if (control == embedded_) return;
  // The former control is handed to the window, or left without a parent if the set is itself the
  // window. setParent() hides a widget, which is why the new control needs show() below.
  if (embedded_) embedded_->setParent(window() == this ? nullptr : window());
  embedded_ = control;
  if (embedded_) {
    embedded_->setParent(this);
    place_embedded();
    embedded_->show();
  }
  update();
}

void Ost_TabSet::setOffsetLeft(int offset) {
  if (offset == offset_left_) return;
  offset_left_ = offset;
  recalcAndRefresh();
}

void Ost_TabSet::setAutoSize(bool on) {
  if (on == auto_size_) return;
  auto_size_ = on;
  recalcAndRefresh();
}

void Ost_TabSet::setOrientation(TabsOrientation orientation) {
  if (orientation == orientation_) return;
  orientation_ = orientation;
  recalcAndRefresh();
}

int Ost_TabSet::getSelectedIndex() const { return tabs_->index_of(selected_); }

void Ost_TabSet::setSelectedIndex(int index) {
  // An index out of range is ignored, so this cannot clear the selection; setSelectedTab(nullptr)
  // can.
  if (index < 0 || index >= tabs_->count() || index == getSelectedIndex()) return;
  setSelectedTab(&tabs_->item(index));
}

void Ost_TabSet::setSelectedTab(Ost_Tab* tab) {
  if (tab == selected_) return;
  if (selected_ != nullptr) selected_->selected_ = false;
  selected_ = tab;
  // The handler already finds the new tab in selected_, but that tab's own flag is set after it
  // returns.
  if (OnTabChange) OnTabChange(this);
  if (selected_ != nullptr) selected_->selected_ = true;
  update();
}

int Ost_TabSet::tab_width(Ost_Tab& tab) {
  // Measured once and kept until recalcAndRefresh(). A caption of 40 pixels with an image of 16
  // gives 16 + 7 + 40 + 14 = 77; a hidden tab gets 0 and takes no room.
  if (tab.width_ < 0) {
    if (!tab.visible_) {
      tab.width_ = 0;
    } else {
      const bool with_image = tab.image_index_ != -1 && images_;
      tab.width_ = (with_image ? images_->width() + 7 : 0) +
                   QFontMetrics(font()).horizontalAdvance(tab.caption_) + 14;
    }
  }
  return tab.width_;
}

int Ost_TabSet::total_width() {
  if (tabs_->total_width_ < 0) {
    int sum = 0;
    for (auto& tab : tabs_->tabs_) sum += tab_width(*tab);
    tabs_->total_width_ = sum;
  }
  return tabs_->total_width_;
}

int Ost_TabSet::strip_height() {
  // A font height of 15 gives a strip of 29 pixels.
  if (tabs_->strip_height_ < 0) tabs_->strip_height_ = QFontMetrics(font()).height() + 14;
  return tabs_->strip_height_;
}

// The area right of the tabs, less the one row at the inner edge where paintEvent() draws the
// border line.
Rect Ost_TabSet::client_rect() {
  Rect r{offset_left_ + total_width(), 0, width(), height()};
  if (orientation_ == TabsOrientation::toBottom) {
    r.top = 1;
  } else {
    r.bottom = height() - 1;
  }
  return r;
}

Ost_Tab* Ost_TabSet::tab_at(QPoint point) {
  int x = offset_left_;
  for (auto& tab : tabs_->tabs_) {
    const int w = tab_width(*tab);
    // The right edge belongs to the next tab, so neighbors never both match. Hidden tabs have no
    // width and cannot be hit.
    if (w > 0 && point.x() >= x && point.x() < x + w && point.y() >= 0 && point.y() < height()) {
      return tab.get();
    }
    x += w;
  }
  return nullptr;
}

void Ost_TabSet::recalcAndRefresh() {
  // The caches must be reset before place_embedded(), which measures the tabs again through
  // client_rect().
  for (auto& tab : tabs_->tabs_) tab->width_ = -1;
  tabs_->total_width_ = -1;
  tabs_->strip_height_ = -1;
  place_embedded();
  update_auto_size_height();
  update();
}

void Ost_TabSet::place_embedded() {
  if (!embedded_) return;
  embedded_->setGeometry(client_rect().to_qrect());
}

void Ost_TabSet::update_auto_size_height() {
  // Resizing just on a real difference keeps repeated calls from doing any work.
  if (auto_size_ && height() != strip_height()) resize(width(), strip_height());
}

void Ost_TabSet::invalidate(const Ost_Tab* tab) {
  // Uses the rectangle of the last painting, so a tab not painted yet has no meaningful area to
  // refresh.
  if (tab != nullptr) update(tab->rect_.to_qrect());
}

void Ost_TabSet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Canvas canvas(painter);
  canvas.set_font(font());
  canvas.set_text_color(colors_.get(Tab_Color::Text));
  const TColor background = colors_.get(Tab_Color::Background);
  const TColor border = colors_.get(Tab_Color::Border);
  const int w = width();
  const int h = height();
  // The border line lies on the side facing the page: the bottom row for toTop, the top row
  // otherwise.
  const int edge_y = orientation_ == TabsOrientation::toTop ? h - 1 : 0;

  int x = offset_left_;
  for (auto& tab : tabs_->tabs_) {
    const int tw = tab_width(*tab);
    // Stored for invalidate(). A hidden tab gets an empty rectangle, so no stale area remains.
    tab->rect_ = tw > 0 ? Rect{x, 0, x + tw, h} : Rect{x, 0, x, 0};
    x += tw;
    if (tw > 0) draw_tab(canvas, *tab);
  }
  // The widget has no background erase, so the gap before the first tab and the rest behind the
  // last are filled here. Under an embedded control the fill is left out and just the line is
  // drawn.
  fill_rect(canvas, 0, 0, std::min(offset_left_, w), h, background);
  h_line(canvas, 0, edge_y, std::min(offset_left_, w), border);
  if (x < w) {
    if (!embedded_) fill_rect(canvas, x, 0, w, h, background);
    h_line(canvas, x, edge_y, w, border);
  }
}

void Ost_TabSet::draw_tab(Canvas& canvas, Ost_Tab& tab) {
  Rect r = tab.rect_;
  // A handler takes over the whole tab, caption and image included.
  if (OnDrawTab) {
    OnDrawTab(canvas, r, tab);
    return;
  }
  const TColor background = colors_.get(Tab_Color::Background);
  const TColor border = colors_.get(Tab_Color::Border);
  const TColor hi = colors_.get(Tab_Color::SelectedHi);
  const TColor lo = colors_.get(Tab_Color::SelectedLo);
  const bool top = orientation_ == TabsOrientation::toTop;
  const bool selected = &tab == selected_;
  const bool hot = &tab == hot_;
  if (selected || hot) {
    // The 2-pixel strip at the outer edge shows the background.
    if (top) {
      fill_rect(canvas, r.left, r.top, r.right, r.top + 2, background);
      r.top += 2;
    } else {
      fill_rect(canvas, r.left, r.bottom - 2, r.right, r.bottom, background);
      r.bottom -= 2;
    }
    if (selected) {
      gradient_fill_hdc(canvas, r, hi, lo);
    } else {
      gradient_fill_hdc(canvas, r, mix_colors(hi, background, 0), mix_colors(lo, background, 0));
    }
    // For toTop and a height of 29, r.top is now 2, so the outer line is in row 2, the inner one
    // in row 28 and the accent line in row 3. The other orientation mirrors this.
    const int outer_y = top ? r.top : r.bottom - 1;
    const int inner_y = top ? r.bottom - 1 : r.top;
    v_line(canvas, r.left, r.top, r.bottom, border);
    v_line(canvas, r.right - 1, r.top, r.bottom, border);
    h_line(canvas, r.left + 1, outer_y, r.right - 1, border);
    h_line(canvas, r.left, inner_y, r.right, border);
    if (selected) {
      const TColor accent = hot ? accent_hot : accent_selected;
      v_line(canvas, r.left + 1, r.top + 2, r.bottom - 2, accent);
      v_line(canvas, r.right - 2, r.top + 2, r.bottom - 2, accent);
      h_line(canvas, r.left + 4, top ? outer_y + 1 : outer_y - 1, r.right - 4, accent);
    }
  } else {
    fill_rect(canvas, r, background);
    h_line(canvas, r.left, top ? r.bottom - 1 : r.top, r.right, border);
  }

  // The image starts 7 pixels in, and the caption is centered in what remains to the right of it.
  Rect text_rect = r;
  if (tab.image_index_ != -1 && images_) {
    images_->draw(canvas, r.left + 7, r.top + (r.height() - images_->height()) / 2,
                  tab.image_index_, isEnabled());
    text_rect.left += images_->width() + 7;
  }
  canvas.set_back_mode(Back_Mode::transparent);
  draw_text(canvas, text_rect, tab.caption_, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

void Ost_TabSet::mousePressEvent(QMouseEvent* event) {
  if (Ost_Tab* tab = tab_at(event->position().toPoint())) setSelectedTab(tab);
  QWidget::mousePressEvent(event);
}

void Ost_TabSet::mouseMoveEvent(QMouseEvent* event) {
  Ost_Tab* tab = tab_at(event->position().toPoint());
  // The tooltip follows the tab under the mouse, which works without a pressed button because
  // mouse tracking is on.
  setToolTip(tab != nullptr ? tab->hint_ : QString());
  if (tab != hot_) {
    // Both the tab left behind and the new one need repainting, so the call is made before and
    // after hot_ changes.
    invalidate(hot_);
    hot_ = tab;
    invalidate(hot_);
    // A hint still showing belongs to the previous tab.
    QToolTip::hideText();
  }
  QWidget::mouseMoveEvent(event);
}

void Ost_TabSet::leaveEvent(QEvent* event) {
  invalidate(hot_);
  hot_ = nullptr;
  QWidget::leaveEvent(event);
}

void Ost_TabSet::wheelEvent(QWheelEvent* event) {
  const int index = getSelectedIndex();
  if (!wheel_change_tab_ || index < 0 || event->angleDelta().y() == 0) {
    // An ignored wheel event goes on to the parent, which can then scroll.
    event->ignore();
    return;
  }
  // Turning the wheel down selects the next tab. At either end the selection stays, but the event
  // is still accepted, so the parent does not start to scroll.
  const int next = event->angleDelta().y() < 0 ? index + 1 : index - 1;
  if (next >= 0 && next < tabs_->count()) setSelectedTab(&tabs_->item(next));
  event->accept();
}

void Ost_TabSet::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The cached sizes were measured with the old font.
  if (event->type() == QEvent::FontChange) recalcAndRefresh();
  if (event->type() == QEvent::ParentChange) watch_parent();
}

void Ost_TabSet::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place_embedded();
  // A bottom-aligned set must move when its height changes. The width is left out, as realign()
  // sets it from the parent.
  if (event->size().height() != event->oldSize().height()) realign();
}

void Ost_TabSet::setAlign(Tab_Align align) {
  align_ = align;
  realign();
}

// Moves the event filter from the old parent to the new one, so the set follows one parent at a
// time.
void Ost_TabSet::watch_parent() {
  if (watched_parent_ == parentWidget()) return;
  if (watched_parent_) watched_parent_->removeEventFilter(this);
  watched_parent_ = parentWidget();
  if (watched_parent_) watched_parent_->installEventFilter(this);
  realign();
}

bool Ost_TabSet::eventFilter(QObject* watched, QEvent* event) {
  // The event is just observed; the parent still receives it.
  if (watched == watched_parent_ && event->type() == QEvent::Resize) realign();
  return QWidget::eventFilter(watched, event);
}

void Ost_TabSet::realign() {
  QWidget* parent = parentWidget();
  if (align_ == Tab_Align::none || parent == nullptr || isWindow()) return;
  // A layout that manages the set decides its place, and setting the geometry here would work
  // against it.
  if (parent->layout() != nullptr && parent->layout()->indexOf(this) >= 0) return;
  // In a parent of 400 by 300, a set 29 pixels high and aligned to the bottom goes to y = 271 with
  // a width of 400.
  const int top = align_ == Tab_Align::top ? 0 : parent->height() - height();
  const QRect place(0, top, parent->width(), height());
  // Skipping an unchanged place ends the chain of resize events that lead back here.
  if (geometry() != place) setGeometry(place);
}
