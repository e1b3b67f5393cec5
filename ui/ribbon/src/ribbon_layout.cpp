// Layout of the ribbon: metrics from its fonts, the tab row, the groups' page with its scroll
// buttons, the quick access toolbar and outside strips. Widgets are made for what shows and freed
// (later, never inside a handler) when their id dies or leaves the view.

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <set>

#include "ribbon_impl.h"
#include "ribbon_widgets.h"

namespace {

// Computes where everything in the ribbon stands and paints its rows, groups and tabs. A full pass
// derives the row heights from the fonts, picks a visible active tab, and places the quick access
// row, tab row and panel from top to bottom before arranging the outside strips. Each arranging
// step reuses or creates link widgets and records their keys in a shared set; whatever is not in
// the set at the end is dropped. The recording must therefore come before the sweep, and painting
// and hit tests rely on the rectangles and dividers that the last arrangement left behind.
constexpr int k_scroll_button = 14;

// Set only while relayout() runs. Scrolling or an arrangement on its own finds it null and records
// nothing, because no sweep follows.
std::set<std::pair<int, int>>* g_used = nullptr;  // widgets kept by the layout pass running now

}  // namespace

// The style makes the disabled look from the application's palette. A null pixmap comes back
// unchanged, so a missing image stays missing.
QPixmap greyed(const QPixmap& pixmap) {
  if (pixmap.isNull()) return pixmap;
  QStyleOption option;
  option.palette = QApplication::palette();
  return QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
}

// The other layout code takes its heights from here, so this runs first in a pass. With an item
// font 16 high, a row is max(22, 24) = 24; with captions 14 high the band is 18, and the panel is
// 72 + 6 + 18 + 2 = 98.
void Ribbon::Impl::compute_metrics() {
  QFontMetrics items(fonts[0]);
  QFontMetrics tab_font(fonts[1]);
  QFontMetrics captions(fonts[2]);
  metrics.row = std::max(22, items.height() + 8);
  metrics.large_width = std::max(40, items.averageCharWidth() * 6);
  metrics.tab_row = tab_font.height() + 10;
  metrics.caption_band = captions.height() + 4;
  metrics.panel = 3 * metrics.row + 6 + metrics.caption_band + 2;
  metrics.qat_row = metrics.row + 4;
}

// A glyph set on the item wins over the image list at the same size. A large request with no large
// picture falls back to the small ones, and the result can still be null.
QPixmap Ribbon::Impl::item_pixmap(const Node& node, bool large) const {
  if (large) {
    if (!node.large_glyph.isNull()) return node.large_glyph;
    QPixmap from_list = image_list_pixmap(large_list, node.large_image);
    if (!from_list.isNull()) return from_list;
  }
  if (!node.small_glyph.isNull()) return node.small_glyph;
  return image_list_pixmap(small_list, node.small_image);
}

// An entry's image index counts in the list of its parent category, so an entry without a category
// and without its own glyph has no picture.
QPixmap Ribbon::Impl::entry_pixmap(const Node& entry) const {
  if (!entry.small_glyph.isNull()) return entry.small_glyph;
  const Node* category = find(entry.parent, Node_Kind::category);
  return category ? image_list_pixmap(category->images, entry.image) : QPixmap();
}

// The levels are bits and several may be set: large wins, then small with text, then icon only. A
// link with none of them, or with only large on an item that cannot be large, is shown small with
// text.
Link_Size Ribbon::Impl::link_size(const Node& link, const Node& node) const {
  bool can_be_large = node.item_kind == Item_Kind::button || node.item_kind == Item_Kind::sub_item ||
                      node.item_kind == Item_Kind::gallery;
  if (can_be_large && (link.levels & view_large)) return Link_Size::large;
  if (link.levels & view_small_text) return Link_Size::small_text;
  if (link.levels & view_small_icon) return Link_Size::small_icon;
  return Link_Size::small_text;
}

// The caller must have checked that the link's item exists. The place is the id of the group or
// row that shows the link, so one link can have a widget in each place.
QWidget* Ribbon::Impl::make_link_widget(int place, const Node& link, Link_Size size, QWidget* parent,
                                        QFont font) {
  const Node* node = item(link.item);
  int link_id = 0;
  for (const auto& [id, other] : nodes)
    if (&other == &link) link_id = id;
  QWidget* widget = nullptr;
  switch (node->item_kind) {
    case Item_Kind::button:
    case Item_Kind::sub_item:
    case Item_Kind::gallery: widget = new Ribbon_Button(this, link.item, link_id, size, parent); break;
    case Item_Kind::separator: widget = new Bar_Separator(this, link.item, link_id, parent); break;
    default: widget = new Hosted_Frame(this, link.item, link_id, parent); break;
  }
  widget->setFont(font);
  link_widgets[{place, link_id}] = widget;
  return widget;
}

// Deleting a frame deletes its child widgets, so the hosted control is hidden and handed to the
// holder first. It can then be shown again in a new frame.
void Ribbon::Impl::restore_hosted(QWidget* frame) {
  if (auto* hosted = qobject_cast<Hosted_Frame*>(frame)) {
    if (QWidget* control = hosted->control()) {
      control->hide();
      control->setParent(holder);
    }
  }
}

// The caller's pointer is cleared at once, but the widget lives until the event loop runs again,
// because the drop may come from inside one of its own handlers. An empty pointer is left alone.
void Ribbon::Impl::drop_widget(QPointer<QWidget>& widget) {
  if (!widget) return;
  restore_hosted(widget);
  widget->hide();
  widget->deleteLater();
  widget = nullptr;
}

void Ribbon::Impl::relayout() {
  // The calls below can set off another layout. While one is running, a nested call returns here,
  // so the set of kept widgets belongs to a single pass.
  if (laying_out) return;
  laying_out = true;
  dirty = false;
  compute_metrics();
  const Node* tab = find(active, Node_Kind::tab);
  // When the active tab is gone or hidden, the first visible tab in tab order takes over. With no
  // visible tab the active id stays 0 and the panel is empty.
  if (!tab || !tab->visible) {
    active = 0;
    for (int id : tab_order)
      if (find(id)->visible) {
        active = id;
        break;
      }
  }
  std::set<std::pair<int, int>> used;
  g_used = &used;

  int width = self->width();
  int y = 0;
  qat_widget->setVisible(app_menu_and_qat);
  // Runs once in a pass, above the tabs or below the panel, and moves y down by the height it
  // used.
  auto place_qat = [&] {
    if (!app_menu_and_qat) return;
    qat_widget->setGeometry(0, y, width, metrics.qat_row);
    qat_widget->arrange_qat();
    y += metrics.qat_row;
  };
  if (!qat_is_below) place_qat();
  tabs_widget->setGeometry(0, y, width, metrics.tab_row);
  tabs_widget->arrange();
  y += metrics.tab_row;
  if (!is_minimised) {
    // The panel may still hang in its popup. Changing a widget's parent hides it, so it has to be
    // shown again after its geometry is set.
    if (panel->parent() != self) {
      panel->setParent(self);
      pin_button->hide();
    }
    panel->setGeometry(0, y, width, metrics.panel);
    panel->show();
    y += metrics.panel;
  } else if (!panel_popped) {
    panel->hide();
  }
  // A popped panel gets its contents laid out here, but its own position is left as it is.
  if (!is_minimised || panel_popped) layout_panel();
  if (qat_is_below) place_qat();
  // The strips record their widgets as well, so they must be arranged before the sweep, or their
  // links would be dropped.
  sync_strips();

  // Widgets this pass did not keep: their link, place or view is gone.
  for (auto it = link_widgets.begin(); it != link_widgets.end();) {
    // Link widgets go before their groups, so that hosted controls are already back in the holder
    // when a group widget is deleted with its children.
    if (!used.count(it->first) || !it->second) {
      drop_widget(it->second);
      it = link_widgets.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = group_widgets.begin(); it != group_widgets.end();) {
    const Node* group = find(it->first, Node_Kind::group);
    // Groups of other tabs are freed, as are the empty entries layout_panel() leaves for hidden
    // groups. A hidden group of the active tab that already has a widget keeps it.
    if (!it->second || !group || group->parent != active) {
      if (it->second) {
        it->second->hide();
        it->second->deleteLater();
      }
      it = group_widgets.erase(it);
    } else {
      ++it;
    }
  }
  // The set is local to this function, so the pointer must not outlive it.
  g_used = nullptr;
  self->updateGeometry();
  // The guard is still up here, so a layout caused by the height change returns at once.
  self->setFixedHeight(self->sizeHint().height());
  self->update();
  laying_out = false;
}

void Ribbon::Impl::layout_panel() {
  const Node* tab = find(active, Node_Kind::tab);
  int height = metrics.panel - 4;
  int x = 0;
  if (tab) {
    for (int group_id : tab->children) {
      const Node* group = find(group_id, Node_Kind::group);
      const Node* bar = group ? find(group->bar, Node_Kind::bar) : nullptr;
      // This adds an empty entry when the group has no widget yet; the widget is made only once
      // the group and its bar are known to be visible.
      auto& widget = group_widgets[group_id];
      if (!group || !group->visible || !bar || !bar->visible) {
        if (widget) widget->hide();
        continue;
      }
      if (!widget) widget = new Group_Widget(this, group_id, groups_area);
      // The group arranges its contents first because its width comes from them, and the next
      // group starts where it ends.
      int group_width = widget->arrange();
      widget->setGeometry(x, 0, group_width, height);
      widget->show();
      x += group_width;
    }
  }
  int view = panel->width();
  clipped = x > view;
  if (!clipped) scroll_offset = 0;
  int inner = clipped ? view - 2 * k_scroll_button : view;
  // With 500 of content in a panel 400 wide, the two buttons leave 372, so the offset runs from 0
  // to 128. At 128 the content ends at 14 - 128 + 500 = 386, exactly where the right button
  // begins.
  scroll_offset = std::clamp(scroll_offset, 0, std::max(0, x - inner));
  groups_area->setGeometry((clipped ? k_scroll_button : 0) - scroll_offset, 2, std::max(x, 1), height);
  scroll_left->setVisible(clipped);
  scroll_right->setVisible(clipped);
  scroll_left->setEnabled(scroll_offset > 0);
  scroll_right->setEnabled(scroll_offset < x - inner);
  scroll_left->setGeometry(0, 2, k_scroll_button, height);
  scroll_right->setGeometry(view - k_scroll_button, 2, k_scroll_button, height);
  // New group widgets are children of the groups area, which can reach under the buttons, so
  // buttons and pin are raised on every pass.
  scroll_left->raise();
  scroll_right->raise();
  // The pin moves left of the scroll button when there is one: in a clipped panel 400 wide it
  // covers 366 to 384, and the button starts at 386.
  pin_button->setGeometry(view - 20 - (clipped ? k_scroll_button : 0), height - 16, 18, 16);
  pin_button->raise();
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, scheme_colours.panel);
  panel->setPalette(palette);
  panel->setAutoFillBackground(true);
}

// Scrolls just far enough to show the widget and does nothing if it is already in view. In a panel
// 400 wide the view is 372, so a widget at 450 with a width of 40 moves the offset from 0 to 490 -
// 372 = 118.
void Ribbon::Impl::reveal(QWidget* widget) {
  if (!clipped || !widget || !groups_area->isAncestorOf(widget)) return;
  int left = widget->mapTo(groups_area, QPoint(0, 0)).x();
  int view = panel->width() - 2 * k_scroll_button;
  int offset = scroll_offset;
  if (left < offset) offset = left;
  if (left + widget->width() > offset + view) offset = left + widget->width() - view;
  if (offset == scroll_offset) return;
  scroll_offset = offset;
  layout_panel();
}

void Ribbon::Impl::sync_strips() {
  for (auto& [bar, strip] : strips)
    if (strip) strip->arrange();
}

// --- Group_Widget

Group_Widget::Group_Widget(Ribbon::Impl* impl, int group, QWidget* parent)
    : QWidget(parent), impl_(impl), group_(group) {}

// Without a caption button the rectangle is empty and contains no point, so the mouse handler
// needs no test of its own.
QRect Group_Widget::caption_button_rect() const {
  const Node* group = impl_->find(group_, Node_Kind::group);
  if (!group || !group->caption_button) return {};
  int band = impl_->metrics.caption_band;
  return QRect(width() - band - 2, height() - band, band, band);
}

// Returns the width the group needs and leaves setting it to the caller. The group and its bar
// must exist; layout_panel() checks both before it calls.
int Group_Widget::arrange() {
  const Node* group = impl_->find(group_, Node_Kind::group);
  const Node* bar = impl_->find(group->bar, Node_Kind::bar);
  const Ribbon_Metrics& m = impl_->metrics;
  dividers_.clear();
  order_.clear();
  int top = 1;
  int x = 4;
  // Small links stand in columns of three rows; a row holds one link and those continuing it.
  std::vector<std::vector<QWidget*>> column;
  int column_x = x;
  auto row_width = [](const std::vector<QWidget*>& row) {
    // Widgets in a row stand 2 apart, so widths of 30, 40 and 20 make 94.
    int width = 2 * (int(row.size()) - 1);
    for (QWidget* widget : row) width += widget->sizeHint().width();
    return width;
  };
  // Places the open column and moves x past it; with no open column it does nothing. A link alone
  // in its row is stretched to the column's width, while links sharing a row keep their own
  // widths.
  auto flush = [&] {
    if (column.empty()) return;
    int column_width = 0;
    for (const std::vector<QWidget*>& row : column) column_width = std::max(column_width, row_width(row));
    int y = top;
    for (const std::vector<QWidget*>& row : column) {
      if (row.size() == 1) {
        row.front()->setGeometry(column_x, y, column_width, m.row);
      } else {
        int at = column_x;
        for (QWidget* widget : row) {
          const int width = widget->sizeHint().width();
          widget->setGeometry(at, y, width, m.row);
          at += width + 2;
        }
      }
      y += m.row;
    }
    x = column_x + column_width + 2;
    column.clear();
  };
  for (int link_id : bar->children) {
    const Node* link = impl_->find(link_id, Node_Kind::link);
    const Node* node = link ? impl_->item(link->item) : nullptr;
    if (!link || !node || !link->visible || !node->visible) continue;
    Link_Size size = impl_->link_size(*link, *node);
    std::pair<int, int> key{group_, link_id};
    auto found = impl_->link_widgets.find(key);
    QWidget* widget = found != impl_->link_widgets.end() ? found->second.data() : nullptr;
    // A button keeps the size it was made with, so a link whose size has changed gets a new button
    // under the same key.
    if (auto* button = qobject_cast<Ribbon_Button*>(widget); button && button->link_size() != size) {
      impl_->drop_widget(found->second);
      widget = nullptr;
    }
    if (!widget) widget = impl_->make_link_widget(group_, *link, size, this, impl_->fonts[0]);
    widget->setFont(impl_->fonts[0]);
    if (g_used) g_used->insert(key);
    // The first link shown gets no divider, even if it begins a group, because there is nothing to
    // its left to separate.
    if (link->begin_group && !order_.empty()) {
      flush();
      dividers_.push_back(x);
      x += 4;
    }
    if (column.empty()) column_x = x;
    if (auto* button = qobject_cast<Ribbon_Button*>(widget)) button->refresh();
    if (auto* frame = qobject_cast<Hosted_Frame*>(widget)) frame->refresh();
    if (size == Link_Size::large) {
      // The open column must be closed first, since only that moves x past it; the large button
      // then takes all three rows.
      flush();
      int w = widget->sizeHint().width();
      widget->setGeometry(x, top, w, 3 * m.row);
      x += w + 2;
    } else if (link->continues_row && !column.empty()) {
      column.back().push_back(widget);
    } else {
      // Rows are counted here, not links: four links that each start a row fill one column of
      // three and begin a second.
      if (column.size() == 3) flush();
      if (column.empty()) column_x = x;
      column.push_back({widget});
    }
    widget->show();
    order_.push_back(widget);
  }
  flush();
  QFontMetrics caption(impl_->fonts[2]);
  int caption_width = caption.horizontalAdvance(bar->caption.trimmed()) + 16 +
                      (group->caption_button ? m.caption_band + 2 : 0);
  update();
  // A long caption can make the group wider than its links. With a band of 18, a caption 50 wide
  // and a button need 50 + 16 + 20 = 86.
  return std::max({x + 3, caption_width, 24});
}

void Group_Widget::paintEvent(QPaintEvent*) {
  const Node* group = impl_->find(group_, Node_Kind::group);
  const Node* bar = group ? impl_->find(group->bar, Node_Kind::bar) : nullptr;
  if (!bar) return;
  const Ribbon_Scheme& s = impl_->scheme_colours;
  QPainter painter(this);
  int band = impl_->metrics.caption_band;
  QRect caption(0, height() - band, width() - 1, band);
  if (!s.flat) painter.fillRect(caption.adjusted(1, 0, 0, 0), s.group_caption);
  painter.setFont(impl_->fonts[2]);
  // The caption is softened towards the background: darker than the text colour in a dark scheme,
  // lighter in the others.
  painter.setPen(s.dark ? s.text.darker(130) : s.text.lighter(140));
  QRect text_rect = caption;
  if (group->caption_button) text_rect.setRight(caption_button_rect().left() - 2);
  painter.drawText(text_rect, Qt::AlignCenter, bar->caption.trimmed());
  painter.setPen(s.panel_edge);
  painter.drawLine(width() - 1, 3, width() - 1, height() - 3);
  for (int x : dividers_) painter.drawLine(x, 4, x, height() - band - 4);
  if (group->caption_button) {
    // The launcher mark: a small square with an arrow to its lower right corner.
    QRect box = caption_button_rect().adjusted(4, 4, -4, -4);
    painter.setPen(s.dark ? s.text.darker(130) : s.text.lighter(140));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.drawLine(box.center(), box.bottomRight());
    painter.drawLine(box.bottomRight(), box.bottomRight() - QPoint(3, 0));
    painter.drawLine(box.bottomRight(), box.bottomRight() - QPoint(0, 3));
  }
}

void Group_Widget::mousePressEvent(QMouseEvent* event) {
  if (caption_button_rect().contains(event->position().toPoint())) {
    const Node* group = impl_->find(group_, Node_Kind::group);
    if (group) impl_->fire(group->click, group_);
  }
}

// --- Link_Row, Qat_Row

Link_Row::Link_Row(Ribbon::Impl* impl, int container, QWidget* parent)
    : QWidget(parent), impl_(impl), container_(container) {}

// Lays out one row of links for the quick access toolbar or an outside strip. If the container no
// longer exists, only the overflow list is cleared.
void Link_Row::arrange() {
  const Node* holder = impl_->find(container_);
  overflow_.clear();
  if (!holder) return;
  bool is_qat = holder->kind == Node_Kind::qat;
  QFont font = impl_->fonts[0];
  if (holder->has_strip_font) font = holder->strip_font;
  int row = std::max(impl_->metrics.row, QFontMetrics(font).height() + 8);
  // The toolbar keeps room at its right end for the menu button; a strip has no limit and reports
  // the width it wants instead.
  int limit = width() - (is_qat ? row + 4 : 0);
  int x = 2;
  for (int link_id : holder->children) {
    const Node* link = impl_->find(link_id, Node_Kind::link);
    const Node* node = link ? impl_->item(link->item) : nullptr;
    if (!link || !node || !node->visible) continue;
    if (!link->visible) continue;
    Link_Size size = is_qat ? Link_Size::small_icon : impl_->link_size(*link, *node);
    // There is one row here, so a link marked large is shown small with text.
    if (size == Link_Size::large) size = Link_Size::small_text;
    std::pair<int, int> key{container_, link_id};
    auto found = impl_->link_widgets.find(key);
    QWidget* widget = found != impl_->link_widgets.end() ? found->second.data() : nullptr;
    if (auto* button = qobject_cast<Ribbon_Button*>(widget); button && button->link_size() != size) {
      impl_->drop_widget(found->second);
      widget = nullptr;
    }
    if (!widget) widget = impl_->make_link_widget(container_, *link, size, this, font);
    widget->setFont(font);
    if (g_used) g_used->insert(key);
    if (auto* button = qobject_cast<Ribbon_Button*>(widget)) button->refresh();
    if (auto* frame = qobject_cast<Hosted_Frame*>(widget)) frame->refresh();
    if (link->begin_group && x > 2) x += 6;
    int w = widget->sizeHint().width();
    // The widget is hidden, not dropped, and its link goes to the overflow list. The loop goes on,
    // so a narrower link further along may still fit.
    if (is_qat && x + w > limit) {
      widget->hide();
      overflow_.push_back(link_id);
      continue;
    }
    widget->setGeometry(x, (height() - row) / 2, w, row);
    widget->show();
    x += w + 1;
  }
  hint_width_ = x + 2;
  // A strip tells its surrounding layout about its new size, while relayout() sets the toolbar's
  // geometry directly.
  if (!is_qat) {
    setMinimumHeight(row + 2);
    updateGeometry();
  }
  update();
}

QSize Link_Row::sizeHint() const {
  return {hint_width_, impl_->metrics.row + 2};
}

void Link_Row::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), impl_->scheme_colours.window);
}

// The menu opens at the lower left corner of the arrow button, in global coordinates.
Qat_Row::Qat_Row(Ribbon::Impl* impl, int container, QWidget* parent) : Link_Row(impl, container, parent) {
  menu_button_ = new Arrow_Button(impl, Qt::DownArrow, this);
  connect(menu_button_, &QToolButton::clicked, this,
          [this] { impl_->show_qat_menu(menu_button_->mapToGlobal(QPoint(0, menu_button_->height()))); });
}

// The menu button follows the last link that found room, so arrange() has to run first.
void Qat_Row::arrange_qat() {
  arrange();
  int row = impl_->metrics.row;
  int x = 2;
  for (const auto& [key, widget] : impl_->link_widgets)
    if (key.first == container_ && widget && widget->isVisibleTo(this))
      x = std::max(x, widget->geometry().right() + 2);
  menu_button_->setGeometry(x + 2, (height() - row) / 2, row - 6, row);
}

// --- Arrow_Button

Arrow_Button::Arrow_Button(Ribbon::Impl* impl, Qt::ArrowType direction, QWidget* parent)
    : QToolButton(parent), impl_(impl), direction_(direction) {
  // Without a focus policy, a click on the arrow leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover, true);
}

void Arrow_Button::paintEvent(QPaintEvent*) {
  const Ribbon_Scheme& s = impl_->scheme_colours;
  QPainter painter(this);
  // The button must fill its own background, and its parent tells whether that is the panel's
  // colour or the window's.
  bool on_page = parentWidget() == impl_->panel;
  painter.fillRect(rect(), on_page ? s.panel : s.window);
  Button_Look look = !isEnabled() ? Button_Look::disabled
                     : isDown()   ? Button_Look::pressed
                     : underMouse() ? Button_Look::hot
                                    : Button_Look::normal;
  Ribbon_Painter faces(s);
  faces.draw(painter, rect(), Button_Part::small_face, look);
  // These two looks have no face of their own, so a scroll button on the panel gets an outline to
  // stand out.
  if (on_page && (look == Button_Look::normal || look == Button_Look::disabled)) {
    painter.setPen(s.panel_edge);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  // The drop-down arrow turned to the button's direction.
  painter.translate(rect().center() + QPointF(0.5, 0.5));
  // The arrow is drawn pointing down and positive angles turn clockwise, so 90 points it left and
  // -90 right.
  int turn = direction_ == Qt::UpArrow ? 180 : direction_ == Qt::LeftArrow ? 90 : direction_ == Qt::RightArrow ? -90 : 0;
  painter.rotate(turn);
  faces.draw(painter, QRect(-6, -6, 12, 12), Button_Part::drop_arrow, look);
}

// --- Tab_Row

namespace {

// The application menu's button paints itself in the accent colour, with the menu's caption or, if
// that is empty, three bars. Clicking it does not take the focus.
class App_Button : public QToolButton {
 public:
  App_Button(Ribbon::Impl* impl, QWidget* parent) : QToolButton(parent), impl_(impl) {
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Ribbon_Scheme& s = impl_->scheme_colours;
    QPainter painter(this);
    QColor face = underMouse() ? s.accent.lighter(115) : s.accent;
    painter.fillRect(rect().adjusted(0, 2, 0, 0), face);
    painter.setPen(s.accent_text);
    if (impl_->app_text.isEmpty()) {
      // The glyph of an application menu without a caption: three bars.
      int cx = width() / 2;
      int cy = height() / 2 + 1;
      for (int i = -1; i <= 1; ++i) painter.fillRect(cx - 7, cy + i * 4 - 1, 14, 2, s.accent_text);
    } else {
      painter.setFont(impl_->fonts[1]);
      painter.drawText(rect().adjusted(0, 2, 0, 0), Qt::AlignCenter, impl_->app_text);
    }
  }

 private:
  Ribbon::Impl* impl_;
};

}  // namespace

Tab_Row::Tab_Row(Ribbon::Impl* impl, QWidget* parent) : QWidget(parent), impl_(impl) {
  // The row must be able to hold the focus, because its arrow, Return and Escape keys arrive
  // through its own key handler.
  setFocusPolicy(Qt::StrongFocus);
  app_button_ = new App_Button(impl, this);
  connect(app_button_, &QToolButton::clicked, this, [this] { impl_->open_app_menu(); });
  setAttribute(Qt::WA_Hover, true);
}

void Tab_Row::arrange() {
  QFontMetrics metrics(impl_->fonts[1]);
  // With the application menu off, the button has no width and the tabs start at 4.
  int app_width = !impl_->app_menu_and_qat ? 0
                  : impl_->app_text.isEmpty()
                      ? 40
                      : std::max(48, metrics.horizontalAdvance(impl_->app_text) + 24);
  app_button_->setVisible(impl_->app_menu_and_qat);
  app_button_->setGeometry(0, 0, app_width, height());
  app_button_->setAccessibleName(impl_->app_text);
  int x = app_width + 4;
  // Holds the visible tabs from left to right and serves painting and hit tests until the next
  // arrangement. Painting looks each id up without a check, so the list must be rebuilt when a tab
  // goes away.
  rects_.clear();
  for (int tab : impl_->tab_order) {
    const Node* node = impl_->find(tab);
    if (!node->visible) continue;
    int w = metrics.horizontalAdvance(node->caption) + 22;
    rects_.push_back({tab, QRect(x, 3, w, height() - 3)});
    x += w + 1;
  }
  // The help button at the right end of the row.
  std::pair<int, int> key{-1, impl_->help_item};
  if (impl_->help_item && impl_->item(impl_->help_item)) {
    auto& widget = impl_->link_widgets[key];
    if (!widget) widget = new Ribbon_Button(impl_, impl_->help_item, 0, Link_Size::small_icon, this);
    // Unless it is recorded, the sweep would drop the button; that is also how it disappears once
    // no help item is set.
    if (g_used) g_used->insert(key);
    auto* button = static_cast<Ribbon_Button*>(widget.data());
    button->setFont(impl_->fonts[1]);
    button->refresh();
    int w = button->sizeHint().width();
    button->setGeometry(width() - w - 4, 2, w, height() - 3);
    button->show();
  }
  update();
}

QRect Tab_Row::tab_rect(int tab) const {
  for (const auto& [id, rect] : rects_)
    if (id == tab) return rect;
  return {};
}

// Returns 0 when the point is on no tab, which the mouse handlers take as nothing to do.
int Tab_Row::tab_at(QPoint local) const {
  for (const auto& [id, rect] : rects_)
    if (rect.contains(local)) return id;
  return 0;
}

void Tab_Row::paintEvent(QPaintEvent*) {
  const Ribbon_Scheme& s = impl_->scheme_colours;
  QPainter painter(this);
  painter.fillRect(rect(), s.window);
  painter.setFont(impl_->fonts[1]);
  QPoint mouse = mapFromGlobal(QCursor::pos());
  for (const auto& [id, r] : rects_) {
    // While the ribbon is minimised no tab is drawn as open, though the focus bar below still
    // marks the active one.
    bool is_active = id == impl_->active && !impl_->is_minimised;
    if (is_active) {
      painter.fillRect(r, s.tab_active);
      painter.setPen(s.panel_edge);
      painter.drawLine(r.topLeft(), r.topRight());
      painter.drawLine(r.topLeft(), r.bottomLeft());
      painter.drawLine(r.topRight(), r.bottomRight());
    } else if (r.contains(mouse) && underMouse()) {
      painter.fillRect(r.adjusted(1, 1, -1, 0), s.dark ? s.window.lighter(140) : s.window.lighter(108));
    }
    if (hasFocus() && id == impl_->active) {
      painter.fillRect(QRect(r.left() + 4, r.bottom() - 2, r.width() - 8, 2), s.accent);
    }
    painter.setPen(is_active && s.dark ? s.text : (s.dark ? s.text.darker(115) : s.text));
    painter.drawText(r, Qt::AlignCenter, impl_->find(id)->caption);
  }
  if (!impl_->is_minimised) {
    painter.setPen(s.panel_edge);
    painter.drawLine(0, height() - 1, width(), height() - 1);
    QRect active_rect = tab_rect(impl_->active);
    if (active_rect.isValid()) {
      painter.setPen(s.tab_active);
      // The line under the row is painted over in the active tab's colour, so that the tab and the
      // panel look joined.
      painter.drawLine(active_rect.left() + 1, height() - 1, active_rect.right() - 1, height() - 1);
    }
  }
}

void Tab_Row::mousePressEvent(QMouseEvent* event) {
  int tab = tab_at(event->position().toPoint());
  if (!tab) return;
  // The tab is switched before the popup opens, so the popup comes up with the clicked tab active.
  impl_->self->set_active_tab(tab);
  if (impl_->is_minimised) impl_->open_panel_popup();
}

void Tab_Row::mouseDoubleClickEvent(QMouseEvent* event) {
  if (tab_at(event->position().toPoint())) impl_->self->set_minimised(!impl_->is_minimised);
}

void Tab_Row::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The accent bar under the active tab shows only with the focus, so gaining the focus needs a
  // repaint, as losing it does.
  update();
}

void Tab_Row::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}
