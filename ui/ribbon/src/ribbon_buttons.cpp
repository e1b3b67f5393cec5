// Buttons, hosted-control frames and separators of links, and the rich tool tips they show.

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

#include "ribbon_impl.h"
#include "ribbon_widgets.h"

namespace {

// Pixel sizes used for measuring, painting and hit-testing alike: sizeHint, arrow_rect and
// paintEvent add them up separately, so an offset changed in one place has to change in the
// others.
constexpr int k_small = 16;
constexpr int k_large = 32;
constexpr int k_arrow = 11;

// The PNG is written to memory and embedded as base64, so the rich text carries its picture with
// it and needs no file or resource name.
QString png_data_uri(const QPixmap& pixmap) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pixmap.save(&buffer, "PNG");
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// A split button has two click areas, one for the command and one for the menu. A button that has
// a drop but another style does not count, nor do other item kinds, whose whole face opens the
// menu.
bool is_split(const Node& node) {
  return node.item_kind == Item_Kind::button && node.drop != 0 &&
         (node.style == Button_Style::drop_down || node.style == Button_Style::checked_drop_down);
}

}  // namespace

// A screen tip as Qt rich text: title with its glyph, description, footer in its own colour. An
// item without a tip shows its hint (short part); the shortcut follows the title.
QString Ribbon::Impl::tool_tip(const Node& node) const {
  // An id that is unknown or belongs to another kind gives null here, and the item falls back to
  // its hint.
  const Node* tip = find(node.tip, Node_Kind::tip);
  if (!tip) {
    QString text = node.hint.isEmpty() ? QString() : node.hint.toHtmlEscaped();
    return text;
  }
  QString html = QStringLiteral("<table cellspacing=0 cellpadding=0><tr>");
  if (!tip->tip_glyph.isNull())
    html += QStringLiteral("<td valign=middle><img src=\"%1\">&nbsp;</td>").arg(png_data_uri(tip->tip_glyph));
  QString title = tip->caption.toHtmlEscaped();
  if (!node.shortcut.isEmpty())
    title += QStringLiteral(" (%1)").arg(node.shortcut.toString(QKeySequence::NativeText).toHtmlEscaped());
  html += QStringLiteral("<td valign=middle><b>%1</b></td></tr></table>").arg(title);
  if (!tip->description.isEmpty()) {
    QString body = tip->description.toHtmlEscaped();
    // Line breaks are inserted after escaping; the other way round, the <br> tags would be escaped
    // too and appear as text.
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html += QStringLiteral("<p style=\"margin-left:8px\">%1</p>").arg(body);
  }
  if (!tip->footer.isEmpty()) {
    QColor colour = tip->footer_colour.isValid() ? tip->footer_colour : QColor(Qt::darkGray);
    // Both values go into a single arg call, so a footer containing something like "%1" is not
    // itself taken for a place marker.
    html += QStringLiteral("<hr><p style=\"color:%1\">%2</p>")
                .arg(colour.name(), tip->footer.toHtmlEscaped());
  }
  return html;
}

// --- Ribbon_Button

Ribbon_Button::Ribbon_Button(Ribbon::Impl* impl, int item, int link, Link_Size size, QWidget* parent)
    : QToolButton(parent), impl_(impl), item_(item), link_(link), size_(size) {
  // Tab can reach the button but a click does not move the focus to it, so the keyboard stays
  // where it was when a command is clicked.
  setFocusPolicy(Qt::TabFocus);
  // Makes Qt repaint when the mouse enters or leaves, which look() needs because it reads
  // underMouse().
  setAttribute(Qt::WA_Hover, true);
  connect(this, &QToolButton::clicked, this, [this] {
    const Node* node = impl_->item(item_);
    if (node && node->item_kind == Item_Kind::button) run();
  });
  refresh();
}

// Inside a popup the command goes through pick, so that the popups close before it runs; on the
// ribbon itself it is called directly.
void Ribbon_Button::run() {
  if (in_popup_)
    impl_->pick(item_);
  else
    impl_->user_click(item_);
}

void Ribbon_Button::refresh() {
  const Node* node = impl_->item(item_);
  if (!node) return;
  setText(node->caption);
  setAccessibleName(node->caption);
  setAccessibleDescription(node->description);
  // The tip is only marked stale here. Building it may encode a picture, so event() does that when
  // a tip is first asked for.
  setToolTip(QString());
  tip_stale_ = true;
  setStatusTip(node->status_tip);
  setEnabled(node->enabled);
  bool checkable = node->style == Button_Style::checked || node->style == Button_Style::checked_drop_down;
  setCheckable(checkable);
  {
    // setChecked would emit toggled; blocking signals keeps an update coming from the model from
    // looking like a user's action. It follows setCheckable because a button that is not checkable
    // ignores setChecked.
    QSignalBlocker quiet(this);
    setChecked(checkable && node->down);
  }
  updateGeometry();
  update();
}

// Gives one line when the caption has no blank or fits large_width, otherwise exactly two. Two
// lines may still be wider than large_width, and sizeHint then widens the button.
QStringList Ribbon_Button::large_lines() const {
  const Node* node = impl_->item(item_);
  QString caption = node ? node->caption : QString();
  QFontMetrics metrics(font());
  if (!caption.contains(QLatin1Char(' ')) || metrics.horizontalAdvance(caption) <= impl_->metrics.large_width)
    return {caption};
  // Two lines, broken at the blank that makes the wider line narrowest.
  int best = -1;
  int best_width = 1 << 30;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] != QLatin1Char(' ')) continue;
    // For example, if one blank splits the caption into widths 20 and 70 and the next into 50 and
    // 40, the wider lines are 70 and 50, so the second blank wins. On a tie the earlier blank
    // stays.
    int w = std::max(metrics.horizontalAdvance(caption.left(i)), metrics.horizontalAdvance(caption.mid(i + 1)));
    if (w < best_width) {
      best_width = w;
      best = i;
    }
  }
  return {caption.left(best), caption.mid(best + 1)};
}

QSize Ribbon_Button::sizeHint() const {
  const Node* node = impl_->item(item_);
  if (!node) return {0, 0};
  QFontMetrics metrics(font());
  bool arrow = impl_->is_drop_down(*node);
  int row = impl_->metrics.row;
  switch (size_) {
    case Link_Size::large: {
      QStringList lines = large_lines();
      int text = 0;
      for (int i = 0; i < lines.size(); ++i) {
        int w = metrics.horizontalAdvance(lines[i]);
        // With two lines the arrow sits beside the second and needs width there. With one line it
        // is painted underneath and adds none.
        if (arrow && i == lines.size() - 1 && lines.size() == 2) w += k_arrow;
        text = std::max(text, w);
      }
      // With large_width 40 and row 22, a text 52 wide gives 62 by 66.
      return {std::max(impl_->metrics.large_width, text + 10), 3 * row};
    }
    case Link_Size::small_text: {
      // The first three terms are the text's left edge in paintEvent, the last the arrow strip it
      // keeps free on the right. A caption 50 wide with an arrow needs 3 + 16 + 4 + 50 + 5 + 13 =
      // 91.
      int w = 3 + k_small + 4 + metrics.horizontalAdvance(node->caption) + 5 + (arrow ? k_arrow + 2 : 0);
      return {w, row};
    }
    case Link_Size::small_icon: return {k_small + 7 + (arrow ? k_arrow : 0), row};
  }
  return {0, 0};
}

// The area that opens the menu, empty unless the button is split; paintEvent and mousePressEvent
// both rely on that. On a large button it starts at 32 + 6 = 38, just where the caption begins, so
// clicking the caption opens the menu and clicking the picture runs the command.
QRect Ribbon_Button::arrow_rect() const {
  const Node* node = impl_->item(item_);
  if (!node || !is_split(*node)) return {};
  if (size_ == Link_Size::large) {
    int main = k_large + 6;
    return QRect(0, main, width(), height() - main);
  }
  return QRect(width() - k_arrow - 2, 0, k_arrow + 2, height());
}

// The order of the tests is the priority: disabled beats pressed, pressed beats checked. Keyboard
// focus counts as hot, so a button reached by key is highlighted like one under the mouse.
Button_Look Ribbon_Button::look() const {
  const Node* node = impl_->item(item_);
  if (!node || !node->enabled) return Button_Look::disabled;
  bool hot = underMouse() || hasFocus();
  if (isDown()) return Button_Look::pressed;
  if (node->down) return hot ? Button_Look::checked_hot : Button_Look::checked;
  return hot ? Button_Look::hot : Button_Look::normal;
}

void Ribbon_Button::paintEvent(QPaintEvent*) {
  const Node* node = impl_->item(item_);
  if (!node) return;
  Ribbon_Painter painter_of(impl_->scheme_colours);
  QPainter painter(this);
  Button_Look state = look();
  QRect arrow = arrow_rect();
  bool arrow_shown = impl_->is_drop_down(*node);
  if (!arrow.isEmpty()) {
    QRect main = size_ == Link_Size::large ? QRect(0, 0, width(), arrow.top())
                                           : QRect(0, 0, arrow.left(), height());
    Button_Look main_look = state;
    Button_Look arrow_look = state;
    // The conditional selects the half that is not being pressed and shows it as hot, leaving the
    // pressed look on the other.
    if (state == Button_Look::pressed) (arrow_pressed_ ? main_look : arrow_look) = Button_Look::hot;
    painter_of.draw(painter, main, Button_Part::split_main, main_look);
    painter_of.draw(painter, arrow, Button_Part::split_arrow, arrow_look);
  } else {
    painter_of.draw(painter, rect(), size_ == Link_Size::large ? Button_Part::large_face : Button_Part::small_face,
                    state);
  }
  QPixmap picture = impl_->item_pixmap(*node, size_ == Link_Size::large);
  if (!node->enabled) picture = greyed(picture);
  painter.setPen(painter_of.text_colour(state));
  QFontMetrics metrics(font());
  if (size_ == Link_Size::large) {
    int box = k_large;
    QRect image((width() - box) / 2, 3, box, box);
    if (!picture.isNull()) {
      // A smaller picture keeps its size, a larger one is scaled down to the box: 24 by 24 stays
      // as it is, 48 by 48 is drawn at 32 by 32.
      QSize shown = picture.size().boundedTo(QSize(box, box));
      // QRect::center() rounds down for an even width, and the + 1 makes up for it: a full 32
      // pixel picture starts exactly at the left edge of the box.
      painter.drawPixmap(QRect(image.center().x() - shown.width() / 2 + 1, image.center().y() - shown.height() / 2 + 1,
                               shown.width(), shown.height()),
                         picture);
    }
    QStringList lines = large_lines();
    int y = 3 + box + 3;
    for (int i = 0; i < lines.size(); ++i) {
      int w = metrics.horizontalAdvance(lines[i]);
      bool arrow_here = arrow_shown && lines.size() == 2 && i == 1;
      int x = (width() - w - (arrow_here ? k_arrow : 0)) / 2;
      painter.drawText(QRect(x, y, w + 2, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
      if (arrow_here)
        painter_of.draw(painter, QRect(x + w, y, k_arrow, metrics.height()), Button_Part::drop_arrow, state);
      y += metrics.height();
    }
    if (arrow_shown && lines.size() < 2)
      painter_of.draw(painter, QRect(0, y, width(), metrics.height()), Button_Part::drop_arrow, state);
  } else {
    int y = (height() - k_small) / 2;
    if (!picture.isNull()) {
      QSize shown = picture.size().boundedTo(QSize(k_small, k_small));
      painter.drawPixmap(QRect(4, y, shown.width(), shown.height()), picture);
    }
    if (size_ == Link_Size::small_text) {
      int x = 3 + k_small + 4;
      int right = arrow_shown ? width() - k_arrow - 2 : width();
      painter.drawText(QRect(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter, node->caption);
    }
    if (arrow_shown) {
      QRect place(width() - k_arrow - 1, 0, k_arrow, height());
      // The dividing line appears only on a split button that is highlighted, pressed or checked;
      // at rest both halves look like one face.
      if (!arrow.isEmpty() && state != Button_Look::normal && state != Button_Look::disabled) {
        painter.setPen(impl_->scheme_colours.hot_edge);
        painter.drawLine(arrow.left(), 2, arrow.left(), height() - 3);
      }
      painter_of.draw(painter, place, Button_Part::drop_arrow, state);
    }
  }
  if (hasFocus()) {
    painter.setPen(QPen(impl_->scheme_colours.accent, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // drawRect paints one pixel past the rectangle's width and height, so -2 leaves the same one
    // pixel margin on the right and bottom as on the left and top.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void Ribbon_Button::mousePressEvent(QMouseEvent* event) {
  const Node* node = impl_->item(item_);
  if (!node || !node->enabled || event->button() != Qt::LeftButton) {
    QToolButton::mousePressEvent(event);
    return;
  }
  bool whole = node->item_kind != Item_Kind::button;  // sub-items and galleries only drop down
  bool on_arrow = arrow_rect().contains(event->position().toPoint());
  // Returning without the base class keeps the button from going down, so the release emits no
  // clicked and opening the menu does not also run the command.
  if (whole || on_arrow) {
    arrow_pressed_ = true;
    impl_->open_menu_of(item_, this);
    return;
  }
  arrow_pressed_ = false;
  QToolButton::mousePressEvent(event);
}

void Ribbon_Button::mouseReleaseEvent(QMouseEvent* event) {
  // Reset before the base call, because that call may emit clicked and run the command; nothing of
  // this button is touched afterwards.
  arrow_pressed_ = false;
  QToolButton::mouseReleaseEvent(event);
}

void Ribbon_Button::keyPressEvent(QKeyEvent* event) {
  const Node* node = impl_->item(item_);
  if (!node) return;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Enter and Space run the command even on a split button, whose menu opens with Down
      // instead. Other item kinds open their menu with any of these keys.
      if (node->item_kind != Item_Kind::button)
        impl_->open_menu_of(item_, this);
      else
        run();
      return;
    case Qt::Key_Down:
      if (impl_->is_drop_down(*node) && node->item_kind != Item_Kind::button) {
        impl_->open_menu_of(item_, this);
        return;
      }
      if (is_split(*node)) {
        impl_->open_menu_of(item_, this);
        return;
      }
      break;
    case Qt::Key_Escape:
      impl_->focus_tabs();
      return;
    default: break;
  }
  // Keys not used above, including Down on a button without a menu part, are first offered to the
  // panel's navigation; the base class sees only what that declines.
  if (impl_->walk_panel(this, event->key())) return;
  QToolButton::keyPressEvent(event);
}

bool Ribbon_Button::event(QEvent* event) {
  // The text is set before the base class handles the same event, so the first tip shown is
  // already the new one. Later tips reuse it until refresh() marks it stale again.
  if (event->type() == QEvent::ToolTip && tip_stale_) {
    if (const Node* node = impl_->item(item_)) setToolTip(impl_->tool_tip(*node));
    tip_stale_ = false;
  }
  return QToolButton::event(event);
}

void Ribbon_Button::contextMenuEvent(QContextMenuEvent* event) {
  impl_->show_item_context(item_, event->globalPos());
}

// --- Hosted_Frame

Hosted_Frame::Hosted_Frame(Ribbon::Impl* impl, int item, int link, QWidget* parent)
    : QWidget(parent), impl_(impl), item_(item), link_(link) {
  label_ = new QLabel(this);
  const Node* node = impl_->item(item_);
  // An item can have several links but its control can sit in only one frame. It is taken only
  // while the holder has it; a frame that finds it elsewhere shows just the label.
  if (node && node->hosted && node->hosted->parent() == impl_->holder) {
    control_ = node->hosted;
    control_->setParent(this);
    // setParent hides a widget, so it has to be shown again.
    control_->show();
    control_->installEventFilter(this);
  }
  refresh();
}

void Hosted_Frame::refresh() {
  const Node* node = impl_->item(item_);
  if (!node) return;
  bool is_label = node->item_kind == Item_Kind::static_text;
  label_->setVisible(!is_label && !node->caption.isEmpty());
  label_->setText(node->caption);
  QPalette palette = label_->palette();
  // Only the control is disabled below, not the label, so the label's greyed colour has to be set
  // by hand.
  palette.setColor(QPalette::WindowText, node->enabled ? impl_->scheme_colours.text : impl_->scheme_colours.text_disabled);
  label_->setPalette(palette);
  label_->setFont(font());
  if (control_) {
    control_->setFont(font());
    control_->setEnabled(node->enabled);
    control_->setToolTip(QString());
    tip_stale_ = true;
    // The label is hidden for static text, so the control takes over its colours.
    if (is_label) control_->setPalette(palette);
  }
  updateGeometry();
}

bool Hosted_Frame::eventFilter(QObject* watched, QEvent* event) {
  // A tip event reaches the control (or a child of it, then the control) before it shows the tip.
  if (event->type() == QEvent::ToolTip && watched == control_ && tip_stale_) {
    if (const Node* node = impl_->item(item_)) control_->setToolTip(impl_->tool_tip(*node));
    tip_stale_ = false;
  }
  return QWidget::eventFilter(watched, event);
}

QSize Hosted_Frame::sizeHint() const {
  int row = impl_->metrics.row;
  int w = 0;
  // isVisibleTo ignores whether the frame itself is on screen yet, so the label is counted even
  // when measuring happens before the first show.
  if (label_->isVisibleTo(this)) w += QFontMetrics(font()).horizontalAdvance(label_->text()) + 6;
  if (control_) {
    int control = control_->sizeHint().width();
    // A caption 40 wide beside a slider that asks for 84 gives 40 + 6 + 100 + 2 = 148.
    if (qobject_cast<QSlider*>(control_)) control = std::max(control, 100);
    if (control_->minimumWidth() > 0) control = std::max(control, control_->minimumWidth());
    w += control;
  }
  return {w + 2, row};
}

void Hosted_Frame::resizeEvent(QResizeEvent*) {
  int x = 0;
  if (label_->isVisibleTo(this)) {
    // Has to equal the label width in sizeHint, or the control gets more or less room than was
    // reserved for it.
    int w = QFontMetrics(font()).horizontalAdvance(label_->text()) + 6;
    label_->setGeometry(0, 0, w, height());
    x = w;
  }
  if (control_) {
    // The control gets its preferred height, at least a line of text plus 4, but stays 2 below the
    // frame's height: in a row of 22, a control asking for 28 gets 20 and starts at 1.
    int h = std::min(height() - 2, std::max(control_->sizeHint().height(), QFontMetrics(font()).height() + 4));
    control_->setGeometry(x, (height() - h) / 2, width() - x - 2, h);
  }
}

void Hosted_Frame::contextMenuEvent(QContextMenuEvent* event) {
  impl_->show_item_context(item_, event->globalPos());
}

// --- Bar_Separator

Bar_Separator::Bar_Separator(Ribbon::Impl* impl, int item, int, QWidget* parent)
    : QWidget(parent), impl_(impl), item_(item) {}

QSize Bar_Separator::sizeHint() const {
  const Node* node = impl_->item(item_);
  int w = 6;
  // paintEvent tests the same condition; the two must agree, or a caption would be drawn into the
  // 6 pixels meant for the line. Of the 8 added here, 4 are the caption's left margin.
  if (node && node->show_caption && !node->caption.isEmpty())
    w = QFontMetrics(font()).horizontalAdvance(node->caption) + 8;
  return {w, impl_->metrics.row};
}

void Bar_Separator::paintEvent(QPaintEvent*) {
  const Node* node = impl_->item(item_);
  if (!node) return;
  QPainter painter(this);
  if (node->show_caption && !node->caption.isEmpty()) {
    painter.setPen(impl_->scheme_colours.text);
    painter.drawText(rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, node->caption);
  } else {
    painter.setPen(impl_->scheme_colours.panel_edge);
    // Leaves three pixels free at each end: at height 22 the line runs from 3 to 18.
    painter.drawLine(width() / 2, 3, width() / 2, height() - 4);
  }
}
