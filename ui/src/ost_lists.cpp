/*
 * Implements an editable combo box, a date field and a list box on top of Qt widgets, with the
 * delegates and the model they need. In the combo box and the date field an edit runs from a focus
 * gain, which applies the active colors and saves the contents, to a focus loss that moves between
 * controls, which ends in capability_.do_exit(). Between the two, keyPressEvent() filters keys and
 * passes most of them on to capability_. The list box keeps its own strings or, when virtual, just
 * a row count, and asks OnGetData for texts. Its model reads through GetString(), so both modes
 * share one path to the view.
 */
#include "ui/ost_lists.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "ui/canvas.h"
#include "ui/draw_text.h"

namespace {

// Picks the foreground and background of one state from the four colors, so text and background
// switch together.
void apply_pair(QWidget* control, const Color_Pair_Array& colors, bool active) {
  apply_color_pair(control, colors[active ? ColorActvFrgr : ColorNormFrgr],
                   colors[active ? ColorActvBkgr : ColorNormBkgr]);
}

// Items drawn by the control's OnDrawItem or its default look.
class Combo_Delegate : public QStyledItemDelegate {
 public:
  // The combo box is also the delegate's Qt parent and deletes it, so the combo_ reference stays
  // valid for the delegate's lifetime.
  explicit Combo_Delegate(Ost_combo& combo) : QStyledItemDelegate(&combo), combo_(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    Canvas canvas(*painter);
    canvas.set_font(option.font);
    const Rect rect = Rect::from_qrect(option.rect);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // A set OnDrawItem replaces the default drawing as a whole; nothing has filled the row or
    // marked the selection before it runs.
    if (combo_.OnDrawItem) {
      combo_.OnDrawItem(&combo_, index.row(), rect, selected, canvas);
    } else {
      combo_.draw_item_default(index.row(), rect, selected, canvas);
    }
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // Popup rows follow the combo height plus two pixels, so a height of 21 gives rows of 23.
    return {option.rect.width(), combo_.ComboHeight() + 2};
  }

 private:
  Ost_combo& combo_;
};

class List_Delegate : public QStyledItemDelegate {
 public:
  explicit List_Delegate(Ost_list_box& list) : QStyledItemDelegate(&list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // Without a handler Qt draws the row from the model's text. With one, Qt's drawing is skipped,
    // background and selection included.
    if (!list_.OnDrawItem) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    Canvas canvas(*painter);
    canvas.set_font(option.font);
    list_.OnDrawItem(&list_, index.row(), Rect::from_qrect(option.rect),
                     option.state.testFlag(QStyle::State_Selected), canvas);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A handler can give each row its own height; the width stays the one the view offers.
    if (list_.OnMeasureItem) {
      return {option.rect.width(), list_.OnMeasureItem(&list_, index.row())};
    }
    return QStyledItemDelegate::sizeHint(option, index);
  }

 private:
  Ost_list_box& list_;
};

}  // namespace

Color_Pair_Array default_color_pairs() { return {clWindowText, clWindow, clWindowText, clWindow}; }

// --- Ost_combo

Ost_combo::Ost_combo(QWidget* parent) : QComboBox(parent), colors_(default_color_pairs()) {
  // An editable combo box owns a line edit, which the lineEdit() calls below use without a null
  // check.
  setEditable(true);
  // Without this policy Qt would add typed text to the items on Enter.
  setInsertPolicy(QComboBox::NoInsert);
  setItemDelegate(new Combo_Delegate(*this));
  set_combo_height(combo_height_);
  apply_pair(this, colors_, false);
}

Ost_combo::~Ost_combo() = default;

void Ost_combo::set_color(int index, TColor value) { store_color(colors_, index, value); }

TColor Ost_combo::color(int index) const { return color_at(colors_, index); }

// Takes the height of the inner field, not of the whole widget, and fixes the widget's height, so
// a layout cannot stretch it.
void Ost_combo::set_combo_height(int height) {
  combo_height_ = height;
  // The field and the combo box's frame of three pixels above and below.
  setFixedHeight(height + 6);
}

void Ost_combo::draw_item_default(int index, const Rect& rect, bool selected,
                                  Canvas& canvas) const {
  canvas.fill_rect(rect, selected ? clHighlight : clWindow);
  canvas.set_text_color(selected ? clHighlightText : clWindowText);
  canvas.set_back_mode(Back_Mode::transparent);
  // The background fills the whole row; the text works on a copy of the rectangle, moved in by
  // three pixels on the left.
  Rect text_rect = rect;
  text_rect.left += 3;
  draw_text(canvas, text_rect, itemText(index),
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void Ost_combo::move_caret_to_end() { lineEdit()->end(false); }

// Fits the combo box into a given rectangle. The fixed height set earlier limits what
// setGeometry() can do, so the height is set again from the rectangle: 27 pixels give a combo
// height of 21, and 21 + 6 is 27 again.
void Ost_combo::place_editor(const QRect& rect) {
  setGeometry(rect);
  set_combo_height(rect.height() - 6);
}

bool Ost_combo::event(QEvent* event) {
  // Qt's event() turns Tab into a focus change before keyPressEvent() sees it. A bound combo box
  // therefore takes the key here, so that capability_ gets it; an unbound one leaves Tab to Qt.
  if (is_tab_press(event) && capability_.bound()) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QComboBox::event(event);
}

// Handles a key in three stages: a closed list may drop down, the edit field gets its share of the
// key, and capability_ is told about it. Enter and Tab skip the second stage, so QComboBox does
// not act on them.
void Ost_combo::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  last_key_ = key;
  event->accept();
  // With auto_drop_down_ set, Up and Down on a closed list open it instead of stepping to another
  // item.
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && auto_drop_down_ && !view()->isVisible()) {
    showPopup();
    return;
  }
  const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
  // Escape restores the contents first and is still reported to capability_ below.
  if (key == Qt::Key_Escape) {
    return_contents();
    if (auto_select_) lineEdit()->selectAll();
  } else if (!is_enter_key(key) && !tab) {
    // Key-press part: overwrite typing on the edit field.
    const QString text = event->text();
    QLineEdit* edit = lineEdit();
    if (text.size() == 1 && !modifiers.testFlag(Qt::ControlModifier)) {
      // Overwriting starts at the selection if there is one, otherwise at the caret. When
      // overwrite_range() yields a range, that part is selected so that insert() replaces it, and
      // the key ends here without reaching capability_. Otherwise QComboBox handles the key.
      const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
      if (const auto range = overwrite_range(edit->text(), start,
                                             static_cast<int>(edit->selectedText().size()),
                                             text[0], insert_mode_)) {
        edit->setSelection(range->position, range->count);
        edit->insert(text);
        return;
      }
    }
    QComboBox::keyPressEvent(event);
  }
  // The item is noted after the edit field has handled the key. Changes made by QComboBox itself
  // therefore stay, while one caused by capability_.key_down() or select_next() is undone at the
  // end.
  const int item = currentIndex();
  if (key != Qt::Key_Up && key != Qt::Key_Down) {
    const bool consumed = capability_.key_down(key, modifiers);
    // An unbound combo box moves on with Enter by itself; when bound, that is left to capability_.
    if (!capability_.bound() && is_enter_key(key) && !consumed) select_next();
  }
  if (currentIndex() != item) setCurrentIndex(item);
}

void Ost_combo::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  // entered_ stays set over focus losses that do not end the edit. Coming back from one must not
  // run entry() again, as that would save the half-edited text as the contents to return to.
  if (entered_) return;
  entered_ = true;
  entry();
}

void Ost_combo::entry() {
  apply_pair(this, colors_, true);
  save_contents();
  if (auto_select_) lineEdit()->selectAll();
}

void Ost_combo::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // The reason tells leaving for another control from a passing loss of focus; the latter keeps
  // the edit open and the active colors on.
  if (!entered_ || !moves_between_controls(event->reason())) return;
  entered_ = false;
  exit();
}

void Ost_combo::exit() {
  apply_pair(this, colors_, false);
  // Set before do_exit(), so code called from there already finds the result of this edit.
  changed_ = currentText() != saved_text_;
  capability_.do_exit();
}

// --- Ost_date_picker

Ost_date_picker::Ost_date_picker(QWidget* parent) : QDateEdit(parent), colors_(default_color_pairs()) {
  setCalendarPopup(true);
  setDate(QDate::currentDate());
  set_combo_height(combo_height_);
  apply_pair(this, colors_, false);
}

Ost_date_picker::~Ost_date_picker() = default;

void Ost_date_picker::set_color(int index, TColor value) { store_color(colors_, index, value); }

TColor Ost_date_picker::color(int index) const { return color_at(colors_, index); }

void Ost_date_picker::set_combo_height(int height) {
  combo_height_ = height;
  setFixedHeight(height + 6);
}

// Tries the display format first, then the ISO form such as 2024-02-29. Text that fits neither, or
// names a day that does not exist, gives today's date, so the field is never left without a date.
void Ost_date_picker::set_editor_text(const QString& text) {
  QDate date = QDate::fromString(text, displayFormat());
  if (!date.isValid()) date = QDate::fromString(text, Qt::ISODate);
  setDate(date.isValid() ? date : QDate::currentDate());
}

bool Ost_date_picker::event(QEvent* event) {
  // As in the combo box, Tab is caught before Qt uses it to move the focus, and only when bound.
  if (is_tab_press(event) && capability_.bound()) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QDateEdit::event(event);
}

// Enter and Escape are kept from QDateEdit. Up and Down step the date there and are not reported
// to capability_; the other keys are reported after QDateEdit has handled them.
void Ost_date_picker::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  last_key_ = key;
  if (!is_enter_key(key) && key != Qt::Key_Escape) QDateEdit::keyPressEvent(event);
  event->accept();
  if (key == Qt::Key_Escape) {
    return_contents();
    // Stays set until the next entry clears it.
    aborted_ = true;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) return;
  const bool consumed = capability_.key_down(key, event->modifiers());
  // Unlike the combo box, the date field moves on with an unconsumed Enter whether it is bound or
  // not.
  if (is_enter_key(key) && !consumed) select_next();
}

void Ost_date_picker::focusInEvent(QFocusEvent* event) {
  QDateEdit::focusInEvent(event);
  if (entered_) return;
  entered_ = true;
  aborted_ = false;
  apply_pair(this, colors_, true);
  save_contents();
}

void Ost_date_picker::focusOutEvent(QFocusEvent* event) {
  QDateEdit::focusOutEvent(event);
  if (!entered_ || !moves_between_controls(event->reason())) return;
  entered_ = false;
  apply_pair(this, colors_, false);
  capability_.do_exit();
}

// --- Ost_list_model

Ost_list_model::Ost_list_model(Ost_list_box& list) : QAbstractListModel(&list), list_(list) {}

// The list is flat: just the invisible root has rows, and an item has no children.
int Ost_list_model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_.get_count();
}

QVariant Ost_list_model::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // Items are not read while the list reports a new top row.
  if (list_.virtual_ && list_.top_index_running_) return {};
  return list_.GetString(index.row());
}

// --- Ost_list_box

Ost_list_box::Ost_list_box(QWidget* parent) : QListView(parent), colors_(default_color_pairs()) {
  model_ = new Ost_list_model(*this);
  setModel(model_);
  setItemDelegate(new List_Delegate(*this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A scroll is reported at once, without waiting for the repaint; paintEvent() makes the same
  // check for changes of the top row that do not move the scroll bar.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (virtual_) check_top_index();
  });
  apply_pair(this, colors_, false);
}

void Ost_list_box::set_color(int index, TColor value) {
  // A stored change shows at once, in the pair that matches the current focus.
  if (store_color(colors_, index, value)) apply_pair(this, colors_, hasFocus());
}

TColor Ost_list_box::color(int index) const { return color_at(colors_, index); }

void Ost_list_box::set_virtual(bool on) {
  if (on == virtual_) return;
  virtual_ = on;
  // Rows of a virtual list are not measured one by one.
  setUniformItemSizes(on);
  // Both modes keep their own data, strings_ and count_, so switching changes the row count and
  // the view has to start over.
  model_->reset();
}

int Ost_list_box::get_count() const {
  return virtual_ ? count_ : static_cast<int>(strings_.size());
}

// Negative counts become zero. In a list that is not virtual the number is kept but has no effect
// until set_virtual(true).
void Ost_list_box::set_count(int count) {
  count_ = std::max(count, 0);
  if (virtual_) model_->reset();
}

void Ost_list_box::set_col_count(int count) {
  // Existing widths survive a change of the count; added columns start at 50 pixels, and surplus
  // ones are dropped with their widths.
  col_widths_.resize(static_cast<std::size_t>(std::max(count, 0)), 50);
}

void Ost_list_box::set_col_widths(int col, int width) {
  if (col >= 0 && col < col_count()) col_widths_[static_cast<std::size_t>(col)] = width;
}

int Ost_list_box::get_col_widths(int col) const {
  if (col < 0 || col >= col_count()) return 0;
  return col_widths_[static_cast<std::size_t>(col)];
}

void Ost_list_box::add_item(const QString& text) {
  strings_.push_back(text);
  model_->reset();
}

void Ost_list_box::ResetContent() {
  // A virtual list has no strings of its own to clear; it is emptied with set_count(0).
  if (virtual_) return;
  strings_.clear();
  model_->reset();
}

// Gives an empty text for a row out of range. A list with its own strings ignores col and leaves
// color untouched; a virtual one passes both to OnGetData. Without that handler its rows are
// empty.
QString Ost_list_box::GetString(int index, int col, TColor* color) const {
  if (index < 0 || index >= get_count()) return {};
  if (!virtual_) return strings_[index];
  QString text;
  if (OnGetData) OnGetData(const_cast<Ost_list_box*>(this), index, col, text, color);
  return text;
}

// Finds the row under a point just inside the corner. An empty list also gives 0, so the result
// alone does not prove that a row exists.
int Ost_list_box::top_index() const {
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

int Ost_list_box::item_index() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

// An index out of range, -1 included, clears the current item, after which item_index() returns
// -1.
void Ost_list_box::set_item_index(int index) {
  if (index < 0 || index >= get_count()) {
    setCurrentIndex(QModelIndex());
    return;
  }
  setCurrentIndex(model_->index(index));
}

void Ost_list_box::check_top_index() {
  const int top = top_index();
  if (top == last_top_index_) return;
  top_index_running_ = true;
  const int old = last_top_index_;
  // Stored before the handler runs, so a repaint it causes with the same top row does not report
  // the change again. While top_index_running_ is set the model returns no texts, which gives the
  // handler time to load the rows now in view.
  last_top_index_ = top;
  if (OnTopIndexChanged) OnTopIndexChanged(this, old, top);
  top_index_running_ = false;
}

void Ost_list_box::paintEvent(QPaintEvent* event) {
  // Checked before drawing, so the handler can prepare the new rows before their texts are read.
  if (virtual_) check_top_index();
  QListView::paintEvent(event);
}

void Ost_list_box::focusInEvent(QFocusEvent* event) {
  apply_pair(this, colors_, true);
  QListView::focusInEvent(event);
}

void Ost_list_box::focusOutEvent(QFocusEvent* event) {
  apply_pair(this, colors_, false);
  QListView::focusOutEvent(event);
}

void Ost_list_box::keyPressEvent(QKeyEvent* event) {
  if (is_enter_key(event->key())) {
    event->accept();
    select_next();
    return;
  }
  QListView::keyPressEvent(event);
}
