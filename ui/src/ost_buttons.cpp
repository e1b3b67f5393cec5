/*
 * Implements a flat tool button with groups, images and a drop-down menu, and the small button
 * that sits in an edit field. The first paints its faces through static hooks shared by all its
 * instances, and its setters recompute the width or repaint when something visible changes. Its
 * down_ flag holds the lasting group state, apart from Qt's own pressed state, which
 * open_drop_down sets while the menu is open. The edit button draws itself through the current Qt
 * style and passes clicks on to OnClick.
 */
#include "ui/ost_buttons.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "foundation/gui/qt_text.h"
#include "foundation/library_text.h"
#include "ui/canvas.h"
#include "ui/draw_text.h"
#include "ui/image_list.h"

namespace {

constexpr int k_separator_width = 8;
constexpr int k_edit_button_hint_text = 49;

}  // namespace

// Empty hooks are allowed: paintEvent then leaves that face out and still draws the image and
// caption.
Ost_custom_button::Face_Hook Ost_custom_button::m_draw_normal;
Ost_custom_button::Face_Hook Ost_custom_button::m_draw_hover;
Ost_custom_button::Face_Hook Ost_custom_button::m_draw_down;

Ost_custom_button::Ost_custom_button(QWidget* parent) : QAbstractButton(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  resize(23, 22);
  // Connected first, so the group state is settled before the application's handlers run.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (group_index_ == 0) return;
    // A click on a raised button lowers it. A click on a lowered one raises it only with
    // allow_all_up_; otherwise it stays down.
    set_down(!(down_ && allow_all_up_));
  });
}

void Ost_custom_button::set_down(bool down) {
  if (down == down_) return;
  // Keeps at most one button down in a group, where a group is the direct children of one parent
  // with the same index. The flag of a sibling is cleared directly, as it needs just a repaint.
  if (down && group_index_ > 0 && parentWidget() != nullptr) {
    for (auto* sibling : parentWidget()->findChildren<Ost_custom_button*>(Qt::FindDirectChildrenOnly)) {
      if (sibling != this && sibling->group_index_ == group_index_ && sibling->down_) {
        sibling->down_ = false;
        sibling->update();
      }
    }
  }
  down_ = down;
  update();
}

void Ost_custom_button::set_separator(bool separator) {
  separator_ = separator;
  if (separator) resize(k_separator_width, height());
  update();
}

void Ost_custom_button::set_selected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  // hot_ follows the selection, so deselecting also removes the hover face, even under the
  // pointer, until the pointer enters again.
  hot_ = selected;
  update();
}

void Ost_custom_button::setShowCaption(bool show) {
  if (show == show_caption_) return;
  show_caption_ = show;
  AdjustSize();
  update();
}

void Ost_custom_button::setImageList(Image_List* list) {
  if (list == image_list_) return;
  image_list_ = list;
  AdjustSize();
  update();
}

void Ost_custom_button::setImageIndex(int index) {
  if (index == image_index_) return;
  const bool gains_or_loses = image_index_ == -1 || index == -1;
  image_index_ = index;
  if (gains_or_loses) AdjustSize();
  update();
}

void Ost_custom_button::setMenuItem(QMenu* menu) { menu_item_ = menu; }

void Ost_custom_button::set_popup_menu(QMenu* menu) {
  popup_menu_ = menu;
  AdjustSize();
  update();
}

// Changes the width and keeps the height. At height 22, with a 16 wide image list and a caption of
// 40, the width is 40 + 16 + 6 * 3 / 2 = 65. A drop-down part adds its own width and 2 more.
void Ost_custom_button::AdjustSize() {
  if (!auto_size_) return;
  const int h = height();
  int w = show_caption_ ? fontMetrics().horizontalAdvance(text()) : 0;
  if (image_list_ != nullptr) {
    w += image_list_->width() + (h - image_list_->width()) * 3 / 2;
  } else {
    w += 12;
  }
  if (popup_menu_ != nullptr || whole_drop_down_) w += drop_down_width_ + 2;
  resize(w, h);
}

// Gives the current size, so a layout that asks takes over the width set by resize or AdjustSize.
QSize Ost_custom_button::sizeHint() const { return size(); }

void Ost_custom_button::paintEvent(QPaintEvent*) {
  Canvas canvas(this);
  const bool enabled = isEnabled();
  // Down wins over hover, and hover over normal. A disabled button gets the normal face exactly
  // once: here if it is held down with down_when_disabled_, otherwise after its content.
  if (state_down() && enabled) {
    if (m_draw_down) m_draw_down(*this, canvas);
  } else if ((hot_ || selected_) && enabled) {
    if (m_draw_hover) m_draw_hover(*this, canvas);
  } else if (enabled || (down_ && down_when_disabled_)) {
    if (m_draw_normal) m_draw_normal(*this, canvas);
  }

  Rect r{0, 0, width(), height()};
  const bool has_image = image_list_ != nullptr && image_index_ >= 0;
  if (show_caption_ && !text().isEmpty()) {
    unsigned align = DT_CENTER;
    if (has_image) {
      // The image sits in a square as wide as the button is high, and the caption starts right
      // after it. At height 22 a 16 wide image is drawn at 3 and the text begins at 22.
      const int s = r.height();
      image_list_->draw(canvas, (s - image_list_->width()) / 2,
                        (r.height() - image_list_->height()) / 2, image_index_, enabled);
      r.left = s;
      align = DT_LEFT;
    }
    canvas.set_font(font());
    canvas.set_text_color(enabled ? clBtnText : rgb(128, 128, 128));
    canvas.set_back_mode(Back_Mode::transparent);
    draw_text(canvas, r, text(), align | DT_SINGLELINE | DT_VCENTER);
  } else {
    // Takes the drop-down part out of the rectangle, so the image is centred in what remains.
    if (popup_menu_ != nullptr) {
      if (vertical_) {
        r.bottom -= drop_down_width_;
      } else {
        r.right -= drop_down_width_;
      }
    }
    if (has_image) {
      image_list_->draw(canvas, r.left + (r.width() - image_list_->width() + 1) / 2,
                        r.top + (r.height() - image_list_->height() + 1) / 2, image_index_,
                        enabled);
    }
  }
  // A disabled button gets the normal face once more, over its content.
  if (!enabled && m_draw_normal && !(down_when_disabled_ && down_)) m_draw_normal(*this, canvas);
}

bool Ost_custom_button::in_drop_part(const QPoint& pos) const {
  const int size = vertical_ ? height() : width();
  const int at = vertical_ ? pos.y() : pos.x();
  // Measured from the right edge, or from the bottom if vertical. With width 40 and a drop-down
  // part of 12, positions from 28 on belong to it.
  return size - at <= drop_down_width_;
}

void Ost_custom_button::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && popup_menu_ != nullptr &&
      (whole_drop_down_ || in_drop_part(event->position().toPoint()))) {
    // The base class does not see this press, so opening the menu emits no clicked signal and
    // leaves the group state alone.
    event->accept();
    open_drop_down();
    return;
  }
  QAbstractButton::mousePressEvent(event);
}

void Ost_custom_button::open_drop_down() {
  const QPoint point = mapToGlobal(QPoint(0, height()));
  // This is Qt's pressed state, not set_down, so the siblings in the group stay as they are.
  setDown(true);
  if (menu_item_ != nullptr) {
    // The menu item lends its own actions: their handlers, checks and states stay one.
    popup_menu_->clear();
    popup_menu_->addActions(menu_item_->actions());
  }
  const QString hint = toolTip();
  // Emptied so that no hint appears over the open menu; the saved text is put back afterwards.
  setToolTip(QString());
  // exec runs its own event loop, and a chosen action may delete this button. No member may be
  // touched after it until self has been checked.
  QPointer<Ost_custom_button> self(this);
  QPointer<QMenu> menu = popup_menu_;
  menu->exec(point);
  if (self == nullptr) return;
  setDown(false);
  setToolTip(hint);
  update();
}

void Ost_custom_button::mouseMoveEvent(QMouseEvent* event) {
  if (popup_menu_ != nullptr && !whole_drop_down_) {
    const bool hot_part = in_drop_part(event->position().toPoint());
    // Repaints only when the pointer crosses the border of the drop-down part, not on every move.
    // Mouse tracking, switched on in the constructor, delivers moves without a pressed button.
    if (hot_part != hot_drop_part_) {
      hot_drop_part_ = hot_part;
      repaint();
    }
  }
  QAbstractButton::mouseMoveEvent(event);
}

void Ost_custom_button::enterEvent(QEnterEvent* event) {
  hot_ = true;
  if (OnMouseEnter) OnMouseEnter(this);
  update();
  QAbstractButton::enterEvent(event);
}

void Ost_custom_button::leaveEvent(QEvent* event) {
  hot_ = false;
  if (OnMouseExit) OnMouseExit(this);
  update();
  QAbstractButton::leaveEvent(event);
}

void Ost_custom_button::changeEvent(QEvent* event) {
  // The caption's width depends on the font.
  if (event->type() == QEvent::FontChange) AdjustSize();
  QAbstractButton::changeEvent(event);
}

// --- Ost_edit_button

Ost_edit_button::Ost_edit_button(QWidget* edit) : QAbstractButton(edit) {
  setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::NoFocus);
  // Takes the width of the style's scroll bar, and stays hidden until someone shows it.
  resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), 20);
  set_type(EBT_COMBO);
  hide();
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (OnClick) OnClick(this);
  });
}

void Ost_edit_button::set_type(EDIT_BUTTON_type type) {
  type_ = type;
  if (type == EBT_COMBO) {
    setToolTip(to_qstring(library_text(k_edit_button_hint_text)) + QStringLiteral(" (F4)"));
  }
  update();
}

QSize Ost_edit_button::sizeHint() const { return size(); }

void Ost_edit_button::drawThemedButton(QPainter& painter, bool pressed) {
  QStyle::State state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
  state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
  if (underMouse() && isEnabled()) state |= QStyle::State_MouseOver;
  if (type_ == EBT_COMBO) {
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.state = state;
    option.rect = rect();
    option.editable = true;
    option.frame = false;
    option.subControls = QStyle::SC_ComboBoxArrow;
    // Marking the arrow as active makes the style draw it as pressed.
    option.activeSubControls = pressed ? QStyle::SC_ComboBoxArrow : QStyle::SC_None;
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
  } else {
    QStyleOption option;
    option.initFrom(this);
    option.state = state | QStyle::State_AutoRaise;
    // Reaches one pixel past the left, top and bottom edges, so the panel's border there is
    // clipped away.
    option.rect = rect().adjusted(-1, -1, 0, 1);
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
  }
}

void Ost_edit_button::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool pressed = isDown();
  drawThemedButton(painter, pressed);
  if (images_ != nullptr && type_ == EBT_IMAGE) {
    // Draws through the painter already open, since a widget can have only one active painter at a
    // time.
    Canvas canvas(painter);
    // The image moves one pixel right and down while pressed.
    const int shift = pressed ? 1 : 0;
    images_->draw(canvas, (width() - images_->width()) / 2 + shift,
                  (height() - images_->height()) / 2 + shift, image_index_, isEnabled());
  }
}
