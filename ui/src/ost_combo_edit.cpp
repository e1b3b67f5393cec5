/*
 * Turns the multi-line edit into a combo box with a list in a frameless window that drops below
 * the edit, or above it near the bottom of the screen. The list never takes the focus: the edit
 * forwards navigation keys to it and copies the chosen item back as text. While the list is down,
 * a filter on the whole application watches for mouse presses that should close it. change()
 * completes typed text from the first item that begins with it, and other editing, entry and exit
 * are left to the base class.
 */
#include "ui/ost_combo_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ui/canvas.h"
#include "ui/draw_text.h"
#include "ui/drawing.h"
#include "ui/ost_buttons.h"
#include "ui/ost_lists.h"

namespace {

bool is_list_key(int key) {
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

// The pen of the item separators: dotted, in the face colour.
void dotted_line(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.set_pen({clBtnFace, 1, Pen_Style::dot});
  canvas.move_to(x1, y1);
  canvas.line_to(x2, y2);
}

}  // namespace

// --- Ost_drop_down_window

Ost_drop_down_window::Ost_drop_down_window(QWidget* owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                        Qt::WindowDoesNotAcceptFocus),
      owner_(owner) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  hide();
}

void Ost_drop_down_window::Show() {
  if (main_control_ != nullptr) {
    // Reparenting and adding to the layout happen only when needed, so showing the window again
    // does not insert the control twice. The explicit show() below matters because setParent()
    // hides a widget.
    if (main_control_->parentWidget() != this) main_control_->setParent(this);
    if (layout()->indexOf(main_control_) < 0) layout()->addWidget(main_control_);
    main_control_->show();
  }
  show();
}

bool Ost_drop_down_window::event(QEvent* event) {
  // Should the window manager activate the list anyway, the edit takes the keyboard back.
  if (event->type() == QEvent::WindowActivate) {
    // The queued call runs after the activation is over, when the owner may be gone; the guarded
    // pointer then reads as null.
    QPointer<QWidget> owner = owner_;
    queue_call(owner_, [owner] {
      if (owner != nullptr && owner->isVisible()) {
        owner->activateWindow();
        owner->setFocus(Qt::OtherFocusReason);
      }
    });
  }
  return QFrame::event(event);
}

// --- Ost_combo_edit

bool Ost_combo_edit::completing_ = false;
// Shared by all combo edits, as completing_ is. It holds the last mouse position handled over a
// list, so that an event without real movement leaves the current item alone.
QPoint Ost_combo_edit::last_list_mouse_;

Ost_combo_edit::Ost_combo_edit(QWidget* parent) : Ost_multi_edit(parent) {
  window_ = new Ost_drop_down_window(this);
  list_ = new Ost_list_box(window_);
  list_->setFocusPolicy(Qt::NoFocus);
  // A one-pixel border, which the window's height allows for.
  list_->setFrameShape(QFrame::Box);
  list_->setFrameShadow(QFrame::Plain);
  list_->setLineWidth(1);
  // Moves must arrive with no button held, because the item under the mouse becomes the current
  // one.
  list_->setMouseTracking(true);
  list_->viewport()->setMouseTracking(true);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->OnMeasureItem = [this](QWidget*, int index) { return on_listbox_measure_item(index); };
  list_->OnDrawItem = [this](QWidget*, int index, const Rect& rect, bool selected,
                             Canvas& canvas) { on_listbox_draw_item(index, rect, selected, canvas); };
  // An item view gets its mouse events on the viewport, so the filter belongs there and not on the
  // list itself.
  list_->viewport()->installEventFilter(this);
  window_->set_main_control(list_);
  Button()->OnClick = [this](QObject*) { on_button_click(); };
}

Ost_combo_edit::~Ost_combo_edit() {
  // The list goes first, while this edit is whole: its events must not reach a half-destroyed
  // filter.
  qApp->removeEventFilter(this);
  list_->viewport()->removeEventFilter(this);
  delete window_;
}

// Has no effect while the button is hidden. When opening, the width is set and the items are laid
// out before the position is worked out, and the item matching the text is selected before
// OnDropDown runs, so a handler can still change that choice before the window appears.
void Ost_combo_edit::set_dropped_down(bool dropped) {
  if (!get_show_button()) return;
  dropped_ = dropped;
  if (dropped) {
    window_->resize(std::max(min_drop_width_, width()), window_->height());
    list_->set_color(ColorNormBkgr, color(ColorNormBkgr));
    // The active background gets the normal colour too, so the list looks the same whether or not
    // it counts as active.
    list_->set_color(ColorActvBkgr, color(ColorNormBkgr));
    list_->doItemsLayout();
    set_dropdown_position();
    select_item(getText());
    if (OnDropDown) OnDropDown(this);
    window_->Show();
    // Set again because an OnDropDown handler that closes the list clears the flag, while Show()
    // has just brought the window up.
    dropped_ = true;
    // A press anywhere else closes the list (the list's cancel mode).
    qApp->installEventFilter(this);
    return;
  }
  qApp->removeEventFilter(this);
  window_->hide();
  if (OnDropUp) OnDropUp(this);
}

// The height is 3 pixels plus the measured heights of at most drop_down_count_ items. If that
// passes the bottom of the usable screen, the window goes above the edit: with the edit at 1000,
// 20 high, p.y() is 1019, and a list of 100 on a screen ending at 1080 gets y = 1019 - 20 - 100 =
// 899, so it ends just over the edit.
void Ost_combo_edit::set_dropdown_position() {
  const QPoint p = mapToGlobal(QPoint(-1, height() - 1));
  const int n = std::min(drop_down_count_, list_->get_count());
  int h = 3;
  for (int i = 0; i < n; ++i) h += on_listbox_measure_item(i);
  const QScreen* screen = this->screen();
  const QRect desktop = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  const int y = desktop.y() + desktop.height() < p.y() + h ? p.y() - height() - h : p.y();
  window_->setGeometry(p.x(), y, window_->width() + 1, h);
}

// The first item in list order that begins with the text wins, and case counts. Empty text is
// turned away because every string begins with it.
int Ost_combo_edit::find_item(const QString& text) const {
  if (text.isEmpty()) return -1;
  const int count = list_->get_count();
  for (int i = 0; i < count; ++i) {
    if (list_->GetString(i, 0).startsWith(text, Qt::CaseSensitive)) return i;
  }
  return -1;
}

// Without a match the list keeps its current item.
bool Ost_combo_edit::select_item(const QString& text) {
  const int index = find_item(text);
  if (index < 0) return false;
  list_->set_item_index(index);
  return true;
}

// Measures column 0 wrapped to the width the other columns leave: an edit 200 wide with one
// further column of 50 gives 200 - 6 - 50 = 144. The 6 added to the result are the 3 pixels that
// drawing keeps free above and below the text. A virtual list measures a fixed sample instead, so
// its rows are equally high and no row text is fetched.
int Ost_combo_edit::on_listbox_measure_item(int index) const {
  Rect rect{0, 0, width() - 6, 1000};
  QString text = QStringLiteral("My");
  if (!list_->Virtual()) {
    for (int col = 1; col < list_->col_count(); ++col) rect.right -= list_->get_col_widths(col);
    text = list_->GetString(index, 0);
  }
  const Text_Layout layout = layout_text(QFontMetrics(font()), rect, text, DT_WORDBREAK | DT_CALCRECT);
  return layout.result + 6;
}

void Ost_combo_edit::on_listbox_draw_item(int index, const Rect& rect, bool selected,
                                          Canvas& canvas) const {
  TColor color = this->color(ColorNormBkgr);
  // The colour goes in holding the normal background and is passed by pointer, so the row may
  // replace it.
  list_->GetString(index, 0, &color);
  if (selected) {
    gradient_fill_hdc(canvas, rect, lighten_color(clHighlight, -20), lighten_color(clHighlight, 20));
  } else {
    gradient_fill_hdc(canvas, rect, lighten_color(color, -20), lighten_color(color, 20));
    dotted_line(canvas, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
  }
  Rect r{rect.left + 3, rect.top + 3, rect.right, rect.bottom - 3};
  canvas.set_back_mode(Back_Mode::transparent);
  canvas.set_font(font());
  canvas.set_text_color(selected ? clHighlightText : this->color(ColorNormFrgr));
  // These flags must agree with the measuring: virtual rows are one line high and cut long text
  // with an ellipsis, the others wrap.
  const unsigned flags = list_->Virtual() ? DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX
                                          : DT_WORDBREAK | DT_NOPREFIX;
  // Columns are cut off from the right, and column 0 gets what is left. With r.right at 200 and a
  // column 50 wide, the separator stands at 150, the text starts at 153 and the next column ends
  // at 147.
  for (int col = list_->col_count() - 1; col >= 1; --col) {
    Rect column = r;
    column.left = r.right - list_->get_col_widths(col);
    dotted_line(canvas, column.left, r.top - 2, column.left, r.bottom + 2);
    column.left += 3;
    draw_text(canvas, column, list_->GetString(index, col), flags);
    r.right = column.left - 6;
  }
  draw_text(canvas, r, list_->GetString(index, 0), flags);
}

void Ost_combo_edit::take_selected_item() {
  setText(list_->GetString(list_->item_index(), 0));
  // With everything selected, the next typed character replaces the item's text.
  select_all_text();
}

void Ost_combo_edit::focus_after_close() {
  Editors_Grid_Host* grid = grid_capability().grid();
  if (grid != nullptr && exit_after_close_up_) {
    grid->grid_widget()->setFocus(Qt::OtherFocusReason);
  } else {
    setFocus(Qt::OtherFocusReason);
  }
}

void Ost_combo_edit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Recorded before any handling, because change() reads it to decide whether the new text came
  // from typing.
  last_key_ = key;
  if (dropped_ && list_->get_count() > 0) {
    if (is_enter_key(key)) {
      event->accept();
      // A bound editor with exit_after_close_up_ set passes Enter to the grid, is exited and gives
      // the grid the focus; otherwise the focus stays in the edit. The list closes in both cases.
      Ost_grid_capability& binding = grid_capability();
      if (binding.bound() && exit_after_close_up_) {
        binding.key_down(key, event->modifiers());
        binding.do_exit();
        binding.grid()->grid_widget()->setFocus(Qt::OtherFocusReason);
      } else {
        setFocus(Qt::OtherFocusReason);
      }
      set_dropped_down(false);
      return;
    }
    if (is_list_key(key)) {
      // The list has no focus and would not see the key, so it gets a copy; the item it moves to
      // is then taken as text.
      QKeyEvent copy(event->type(), key, event->modifiers());
      QCoreApplication::sendEvent(list_, &copy);
      take_selected_item();
      event->accept();
      return;
    }
  }
  multi_key_down(event);
}

void Ost_combo_edit::wheelEvent(QWheelEvent* event) {
  // The wheel moves the list one line and never the edit.
  QScrollBar* bar = list_->verticalScrollBar();
  bar->setValue(bar->value() + (event->angleDelta().y() < 0 ? 1 : -1) * bar->singleStep());
  event->accept();
}

void Ost_combo_edit::resizeEvent(QResizeEvent* event) {
  Ost_multi_edit::resizeEvent(event);
  // The edit may change height while the list is open, and the list has to follow its lower edge.
  if (dropped_) set_dropdown_position();
}

// Installed twice: on the list's viewport for choosing and hovering, and on the whole application
// while the list is down. Viewport moves then pass through both, and the position check in
// on_listbox_mouse_move() drops the repeat. A press on the viewport is consumed here, while one
// that closes the list from outside still reaches its target.
bool Ost_combo_edit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      on_listbox_mouse_down(static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      on_listbox_mouse_move(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    if (event->type() == QEvent::MouseButtonRelease && isVisible()) setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (dropped_ && event->type() == QEvent::MouseButtonPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool inside = widget != nullptr && (widget == window_ || window_->isAncestorOf(widget) ||
                                              widget == Button());
    if (!inside) {
      set_dropped_down(false);
      setFocus(Qt::OtherFocusReason);
    }
  }
  return false;
}

// A press below the last item leaves the text alone but still closes the list.
void Ost_combo_edit::on_listbox_mouse_down(const QPoint& pos) {
  const QModelIndex index = list_->indexAt(pos);
  if (index.isValid()) {
    setText(list_->GetString(index.row(), 0));
    select_all_text();
  }
  focus_after_close();
  set_dropped_down(false);
}

void Ost_combo_edit::on_listbox_mouse_move(const QPoint& pos) {
  if (pos == last_list_mouse_) return;
  last_list_mouse_ = pos;
  const QModelIndex index = list_->indexAt(pos);
  if (index.isValid()) list_->set_item_index(index.row());
}

void Ost_combo_edit::entry() {
  if (auto_drop_down_) set_dropped_down(true);
  Ost_multi_edit::entry();
}

void Ost_combo_edit::exit() {
  if (dropped_) set_dropped_down(false);
  Ost_multi_edit::exit();
}

// Completes only after a key that can have typed something. After Delete or Backspace it would put
// back what was just removed, and a last_key_ of 0 means that no key came since the last
// completion.
void Ost_combo_edit::change() {
  const QString text = getText();
  const bool completes = auto_complete_ && !completing_ && last_key_ != 0 &&
                         last_key_ != Qt::Key_Delete && last_key_ != Qt::Key_Backspace &&
                         !is_enter_key(last_key_) && !text.isEmpty();
  if (!completes) {
    Ost_multi_edit::change();
    return;
  }
  // setText() below leads back into this method; the flag sends that nested call to the base class
  // instead of completing again.
  completing_ = true;
  const int index = find_item(text);
  if (index < 0) {
    completing_ = false;
    Ost_multi_edit::change();
    return;
  }
  // Cleared so that a later change made without a key is not completed.
  last_key_ = 0;
  // Typing "Ma" with an item "Madrid" gives typed = 2: the text becomes "Madrid" and positions 2
  // to the end are selected, so the next character replaces "drid".
  const int typed = static_cast<int>(text.size());
  setText(list_->GetString(index, 0));  // the nested change notification runs OnChange
  QTextCursor cursor = textCursor();
  cursor.setPosition(typed);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  completing_ = false;
  Editors_Grid_Host* grid = grid_capability().grid();
  if (grid != nullptr && isVisible()) grid->UpdateRowHeight(grid->current_row(), true);
}
