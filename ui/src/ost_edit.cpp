/*
 * Implements a single-line and a multi-line editor, each with an embedded button, its own flat
 * border and an optional binding to an editors grid. Key presses pass through the editor's own
 * shortcuts and the grid binding before the remaining ones are typed, with overwrite mode applied,
 * or left to Qt. Gaining the focus runs entry() once per stay, tracked by entered_; leaving for
 * another control queues exit(), where OnExit may refuse and bring the focus back. Contents are
 * saved again on entry only after an exit was allowed.
 */
#include "ui/ost_edit.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>

#include "foundation/gui/size_form.h"
#include "ui/canvas.h"
#include "ui/drawing.h"
#include "ui/ost_buttons.h"

namespace {

// Shift or Alt held as well rules the key out; other modifiers, such as the keypad flag, are
// ignored.
bool is_ctrl_only(Qt::KeyboardModifiers modifiers) {
  return (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
         Qt::ControlModifier;
}

// The one typed character of a key event, or a null character.
QChar typed_character(const QKeyEvent* event) {
  const QString text = event->text();
  // Text of another length, such as the two code units of a character outside the basic plane,
  // also gives null, and the callers then leave the event to Qt.
  if (text.size() != 1 || is_control_char(text[0])) return {};
  return text[0];
}

// F4: the button's click handler, when the button shows and has one.
bool click_edit_button(Ost_edit_button* button) {
  if (button->isHidden() || !button->OnClick) return false;
  button->OnClick(button);
  return true;
}

void draw_flat_border(QWidget* control, bool focused, const Edit_Colors& colors) {
  Canvas canvas(control);
  frame_rect(canvas, Rect{0, 0, control->width(), control->height()},
             colors[focused ? ColorActvBorder : ColorNormBorder]);
}

// The application's menu, unless DefaultPopup asks for the standard one; false when none shows.
bool show_application_menu(QMenu* menu, bool default_popup, const QContextMenuEvent* event) {
  // False tells the caller to fall back on the menu of its Qt base class.
  if (menu == nullptr || default_popup) return false;
  menu->exec(event->globalPos());
  return true;
}

}  // namespace

// --- Ost_standard_edit

Ost_standard_edit::Ost_standard_edit(QWidget* parent) : QLineEdit(parent) {
  button_ = new Ost_edit_button(this);
  color_update();
}

Ost_standard_edit::~Ost_standard_edit() = default;

void Ost_standard_edit::set_color(int index, TColor value) {
  if (store_color(colors_, index, value)) color_update();
}

TColor Ost_standard_edit::color(int index) const { return color_at(colors_, index); }

void Ost_standard_edit::color_update() {
  apply_focus_colors(this, colors_, hasFocus());
  update();  // the border follows the focus
}

// Without Ctl3D the Qt frame is off, and the one-pixel contents margins make room for the border
// that paintEvent() draws.
void Ost_standard_edit::set_ctl3d(bool on) {
  ctl3d_ = on;
  setFrame(on);
  setContentsMargins(on ? QMargins() : QMargins(1, 1, 1, 1));
  SetEditRect();
  update();
}

void Ost_standard_edit::SetFocus() { set_active_control_safe(this); }

void Ost_standard_edit::set_show_button(bool show) {
  button_->setVisible(show);
  SetEditRect();
}

// isHidden() looks at the button's own state, so the answer also holds while the editor itself is
// not on screen, when isVisible() would be false.
bool Ost_standard_edit::get_show_button() const { return !button_->isHidden(); }

// Keeps the text clear of the button and places the button inside the frame. Without Ctl3D the
// margin is 1, so an editor 100 wide and 20 high with a button 16 wide puts it at x = 100 - 1 - 16
// = 83, 18 high. It has to run again whenever the size, the frame or the button's visibility
// changes.
void Ost_standard_edit::SetEditRect() {
  const bool shown = get_show_button();
  const int width = button_->width();
  setTextMargins(grid_margin_left_, 0, shown ? width : 0, 0);
  if (!shown) return;
  const int margin = ctl3d_ ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 1;
  button_->setGeometry(this->width() - margin - width, margin, width, height() - 2 * margin);
}

void Ost_standard_edit::set_editor_margins(int left, int) {
  // Kept in a field because SetEditRect() sets the text margins anew on every resize.
  grid_margin_left_ = left;
  SetEditRect();
}

// A null character is the sign for a refused one; keyPressEvent() then swallows the key.
void Ost_standard_edit::check_char_range(QChar& character) {
  if (!char_in_range(character, char_range_)) character = QChar();
}

bool Ost_standard_edit::event(QEvent* event) {
  // A bound editor hands Tab to its grid instead of moving the focus itself.
  if (is_tab_press(event) && capability_.bound()) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QLineEdit::event(event);
}

// The order of the checks decides who gets a key. Ctrl+A, F4 and Escape are handled before the
// grid binding can take them, and Enter moves to the next control only if the binding did not want
// it.
void Ost_standard_edit::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (forward_insert_key(insert_mode_, key, modifiers)) {
    event->accept();
    return;
  }
  if (key == Qt::Key_A && is_ctrl_only(modifiers)) {
    selectAll();
    event->accept();
    return;
  }
  if (key == Qt::Key_F4) {
    click_edit_button(button_);
    event->accept();
    return;
  }
  if (key == Qt::Key_Escape) {
    // The contents come back before the binding hears of the key, so a grid reacting to Escape
    // finds the text already returned. aborted_ stays set until the next entry().
    return_contents();
    selectAll();
    aborted_ = true;
    capability_.key_down(key, modifiers);
    event->accept();
    return;
  }
  if (capability_.key_down(key, modifiers)) {
    event->accept();
    return;
  }
  if (is_enter_key(key)) {
    // Enter never reaches the text; it moves on.
    select_next();
    event->accept();
    return;
  }
  const QChar typed = typed_character(event);
  if (!typed.isNull() && !modifiers.testFlag(Qt::ControlModifier)) {
    QChar character = typed;
    check_char_range(character);
    event->accept();
    if (character.isNull()) return;
    // With a selection the cursor may stand at either end, so the start of the selection is used
    // instead.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    // Qt types the character itself when it passed the range check unchanged and nothing has to be
    // overwritten. Otherwise type_character() inserts it.
    if (character == typed &&
        !overwrite_range(text(), start, static_cast<int>(selectedText().size()), character,
                         insert_mode_)) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    type_character(character);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void Ost_standard_edit::type_character(QChar character) {
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  if (const auto range = overwrite_range(text(), start, static_cast<int>(selectedText().size()),
                                         character, insert_mode_)) {
    // The characters to overwrite are selected first, because insert() replaces the selection.
    setSelection(range->position, range->count);
  }
  insert(QString(character));
}

void Ost_standard_edit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  color_update();
  // The flag stays set when the focus leaves for a reason that moves_between_controls() rejects,
  // so coming back then does not count as a new entry.
  if (!entered_) {
    entered_ = true;
    entry();
  }
}

void Ost_standard_edit::entry() {
  aborted_ = false;
  if (auto_select_) selectAll();
  // Set only by an allowed exit. After a refused one the focus returns and entry() runs again, but
  // the contents saved earlier are kept.
  if (save_on_entry_) {
    save_contents();
    save_on_entry_ = false;
  }
}

void Ost_standard_edit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  color_update();
  if (!entered_ || !moves_between_controls(event->reason())) return;
  entered_ = false;
  // The consent may show a message: never inside the focus change itself.
  queue_call(this, [this] { exit(); });
}

void Ost_standard_edit::exit() { exit_with_consent(); }

// OnExit can clear allow to keep the user here. Then neither do_exit() nor a new save takes place;
// a hidden editor is shown first, since it could not take the focus otherwise, and exit_refused()
// runs before the focus returns.
void Ost_standard_edit::exit_with_consent() {
  bool allow = true;
  if (OnExit) OnExit(this, allow);
  if (allow) {
    capability_.do_exit();
    save_on_entry_ = true;
    return;
  }
  if (isHidden()) show();
  exit_refused();
  SetFocus();
}

void Ost_standard_edit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!ctl3d_) draw_flat_border(this, hasFocus(), colors_);
}

void Ost_standard_edit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  SetEditRect();
}

void Ost_standard_edit::contextMenuEvent(QContextMenuEvent* event) {
  if (!show_application_menu(popup_menu_, default_popup_, event)) QLineEdit::contextMenuEvent(event);
}

// --- Ost_line_edit

void Ost_line_edit::exit() {
  // Decided by comparing with the saved text, so an edit that was typed and then undone by hand
  // counts as unmodified. It comes before the base exit so that OnExit sees the result.
  setModified(QString::localeAwareCompare(text(), saved_text_) != 0);
  Ost_standard_edit::exit();
}

// --- flush_return

void flush_return(QString& text) {
  // Each run of carriage returns and line feeds becomes one space, then trailing spaces and
  // control characters are cut. "a", CR, LF, LF, "b", LF turns into "a b"; a break at the very
  // start remains as a leading space.
  auto is_break = [](QChar c) { return c == u'\r' || c == u'\n'; };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!is_break(text[i])) continue;
    text[i] = u' ';
    qsizetype end = i + 1;
    while (end < text.size() && is_break(text[end])) ++end;
    // Position i already holds the space, so only the rest of the run is removed.
    text.remove(i + 1, end - i - 1);
  }
  qsizetype length = text.size();
  while (length > 0 && text[length - 1].unicode() <= 32) --length;
  text.truncate(length);
}

// --- Ost_multi_edit

Ost_multi_edit::Ost_multi_edit(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  button_ = new Ost_edit_button(this);
  // Text set by the program raises this signal too, so setText() also reaches OnChange.
  connect(this, &QPlainTextEdit::textChanged, this, [this] { change(); });
  color_update();
}

Ost_multi_edit::~Ost_multi_edit() = default;

void Ost_multi_edit::set_color(int index, TColor value) {
  if (store_color(colors_, index, value)) color_update();
}

TColor Ost_multi_edit::color(int index) const { return color_at(colors_, index); }

void Ost_multi_edit::color_update() {
  apply_focus_colors(this, colors_, hasFocus());
  update();
}

void Ost_multi_edit::set_ctl3d(bool on) {
  ctl3d_ = on;
  setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
  SetEditRect();
  update();
}

void Ost_multi_edit::set_flush_ret(bool on) {
  flush_returns_ = on;
  // Passing the current text through setText() flushes the breaks already in it. Switching the
  // option off does not bring them back.
  if (on) setText(toPlainText());
}

QString Ost_multi_edit::getText() const {
  QString text = toPlainText();
  // Needed although setText() flushes as well, because breaks can enter the document later by
  // typing.
  if (flush_returns_) flush_return(text);
  return text;
}

void Ost_multi_edit::setText(const QString& text) {
  QString shown = text;
  if (flush_returns_) flush_return(shown);
  setPlainText(shown);
}

void Ost_multi_edit::set_show_button(bool show) {
  button_->setVisible(show);
  SetEditRect();
}

bool Ost_multi_edit::get_show_button() const { return !button_->isHidden(); }

// Reserves the right side of the viewport for the button and, without Ctl3D, one pixel all round
// for the flat border. A hidden button counts as width 0, which gives the text its full width.
void Ost_multi_edit::SetEditRect() {
  const bool shown = get_show_button();
  const int width = shown ? button_->width() : 0;
  const int border = ctl3d_ ? 0 : 1;
  setViewportMargins(border, border, border + width, border);
  if (!shown) return;
  const int margin = ctl3d_ ? frameWidth() : 1;
  button_->setGeometry(this->width() - margin - width, margin, width, height() - 2 * margin);
}

void Ost_multi_edit::select_all_text() { selectAll(); }

void Ost_multi_edit::move_caret_to_end() { moveCursor(QTextCursor::End); }

void Ost_multi_edit::place_editor(const QRect& rect) {
  setGeometry(rect);
  SetEditRect();
}

void Ost_multi_edit::adopt_by_grid() {
  set_ctl3d(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool Ost_multi_edit::event(QEvent* event) {
  if (is_tab_press(event) && capability_.bound()) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  const bool result = QPlainTextEdit::event(event);
  // The frame of a control without Ctl3D is ours, drawn after the scroll area's own painting.
  if (event->type() == QEvent::Paint && !ctl3d_) draw_flat_border(this, hasFocus(), colors_);
  return result;
}

void Ost_multi_edit::keyPressEvent(QKeyEvent* event) { multi_key_down(event); }

// The event is accepted up front, so each early return counts as handled. Enter that is to break
// the line is dealt with before the general grid check, which could otherwise take it as a move to
// another cell.
void Ost_multi_edit::multi_key_down(QKeyEvent* event) {
  int key = event->key();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  event->accept();
  if (forward_insert_key(insert_mode_, key, modifiers)) return;
  if (key == Qt::Key_A && is_ctrl_only(modifiers)) {
    select_all_text();
    return;
  }
  if (key == Qt::Key_Escape) {
    return_contents();
    select_all_text();
    aborted_ = true;
    capability_.key_down(key, modifiers);
    return;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    // arrow_next_ says whether plain arrows belong to the grid; Ctrl reverses it. With arrow_next_
    // set, Down goes to the binding and Ctrl+Down moves the caret; with it clear, the other way
    // round. An arrow the binding declines moves the caret too.
    if (arrow_next_ != ctrl && capability_.key_down(key, modifiers & ~Qt::ControlModifier)) return;
    // The caret moves in the text (Ctrl taken out, so it is a plain line step).
    QKeyEvent plain(event->type(), key, modifiers & ~Qt::ControlModifier);
    QPlainTextEdit::keyPressEvent(&plain);
    return;
  }
  if (is_enter_key(key) && (want_returns_ || ctrl)) {
    textCursor().insertBlock();
    ensureCursorVisible();
    return;
  }
  if (key == Qt::Key_F4) {
    click_edit_button(button_);
    return;
  }
  if (capability_.key_down(key, modifiers)) return;
  if (is_enter_key(key)) {
    select_next();
    return;
  }
  const QChar typed = typed_character(event);
  if (!typed.isNull() && !ctrl) {
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - cursor.selectionStart();
    // A range comes back only when the character must overwrite something; it is selected and
    // replaced in one insertion. Otherwise the event falls through to Qt.
    if (const auto range = overwrite_range(toPlainText(), start, length, typed, insert_mode_)) {
      QTextCursor replace = textCursor();
      replace.setPosition(range->position);
      replace.setPosition(range->position + range->count, QTextCursor::KeepAnchor);
      replace.insertText(QString(typed));
      setTextCursor(replace);
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void Ost_multi_edit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  color_update();
  if (entered_) return;
  entered_ = true;
  Editors_Grid_Host* grid = capability_.grid();
  if (grid != nullptr && isHidden()) {
    // A hidden editor cannot be typed into: its grid takes the focus instead, and the exit
    // that this may cause does not ask OnExit.
    exit_consent_off_ = true;
    if (QWidget* grid_widget = grid->grid_widget()) grid_widget->setFocus(Qt::OtherFocusReason);
    // Clearing the flag at once would be too early, because the exit() caused by this focus change
    // is itself queued by focusOutEvent().
    queue_call(this, [this] { exit_consent_off_ = false; });
  }
  entry();
}

// change() runs even though the text is the same, which lets the grid fit the row height to this
// editor and also raises OnChange. The caret goes to the end only in a bound editor without
// auto-select, as moving it would drop the selection.
void Ost_multi_edit::entry() {
  aborted_ = false;
  change();
  if (auto_select_) select_all_text();
  if (save_on_entry_) {
    save_contents();
    save_on_entry_ = false;
  }
  if (!auto_select_ && capability_.bound()) move_caret_to_end();
}

void Ost_multi_edit::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  color_update();
  if (!entered_ || !moves_between_controls(event->reason())) return;
  entered_ = false;
  // The selection is not shown while another control has the focus (as in the line edits).
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection()) {
    cursor.clearSelection();
    setTextCursor(cursor);
  }
  queue_call(this, [this] { exit(); });
}

// Sets the modified state first, so that OnExit can rely on it. While exit_consent_off_ is set
// OnExit is skipped and the exit counts as allowed.
void Ost_multi_edit::exit() {
  document()->setModified(QString::localeAwareCompare(getText(), saved_text_) != 0);
  bool allow = true;
  if (OnExit && !exit_consent_off_) OnExit(this, allow);
  if (allow) {
    capability_.do_exit();
    save_on_entry_ = true;
    return;
  }
  if (isHidden()) show();
  set_active_control_safe(this);
}

// The grid's row height follows the text only while the editor is visible; OnChange is raised in
// either case.
void Ost_multi_edit::change() {
  if (OnChange) OnChange(this);
  Editors_Grid_Host* grid = capability_.grid();
  if (grid != nullptr && isVisible()) grid->UpdateRowHeight(grid->current_row(), true);
}

void Ost_multi_edit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  SetEditRect();
}

void Ost_multi_edit::contextMenuEvent(QContextMenuEvent* event) {
  if (!show_application_menu(popup_menu_, default_popup_, event)) {
    QPlainTextEdit::contextMenuEvent(event);
  }
}
