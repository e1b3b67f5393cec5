/*
 * Lays an edit control over the current cell; controls are assigned by column, and one may serve
 * several. A key goes through KeyPress to showEditor, which refreshes the cell record, loads text
 * and font into the control, places it and gives it the focus; a double click is turned into a
 * posted Return. While editing_ is set, the edited cell takes its text from the control.
 * SelectCell and MouseDown first call CheckFinishEditing, which hides the control and can be
 * refused. editor_exit ends the edit and, after an exit key, looks for the next cell.
 */
#include "grids/ost_editors_grid.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

#include "ui/text_flags.h"

namespace {

QRect to_qrect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

bool is_row_key(int key) { return key == Qt::Key_Up || key == Qt::Key_Down; }

}  // namespace

Ost_editors_grid::Ost_editors_grid(QWidget* parent) : Ost_standard_grid(parent) {}

// The controls are not deleted, only detached, so none of them keeps a pointer to a destroyed
// grid.
Ost_editors_grid::~Ost_editors_grid() { clearEditorList(); }

// ---------------------------------------------------------------------------------------------
// Column editors

void Ost_editors_grid::setColEditors(int col, Grid_Editor* editor) {
  // A column outside the grid is ignored. The list grows only as far as the highest column
  // assigned, so it can be shorter than ColCount() and have null slots in between.
  if (col < 0 || col >= ColCount()) return;
  if (static_cast<size_t>(col) >= editors_.size()) editors_.resize(col + 1, nullptr);
  Grid_Editor*& slot = editors_[col];
  if (slot == editor) return;
  // The slot is emptied before the search, so the search finds the control only if another column
  // still uses it.
  Grid_Editor* previous = std::exchange(slot, nullptr);
  // The previous control may still edit another column.
  if (previous != nullptr && std::find(editors_.begin(), editors_.end(), previous) == editors_.end())
    previous->grid_capability().set_grid(nullptr);
  slot = editor;
  if (editor == nullptr) return;
  editor->grid_capability().set_grid(this);
  editor->editor_widget()->hide();
}

Grid_Editor* Ost_editors_grid::getColEditors(int col) const {
  if (col < 0 || static_cast<size_t>(col) >= editors_.size()) return nullptr;
  return editors_[col];
}

void Ost_editors_grid::RemoveEditor(QWidget* control) {
  // Goes through the whole list without stopping at the first match, because the same control may
  // be assigned to several columns.
  for (Grid_Editor*& editor : editors_) {
    if (editor == nullptr || editor->editor_widget() != control) continue;
    editor->grid_capability().set_grid(nullptr);
    editor = nullptr;
  }
}

void Ost_editors_grid::clearEditorList() {
  for (Grid_Editor* editor : editors_) {
    if (editor != nullptr) editor->grid_capability().set_grid(nullptr);
  }
  editors_.clear();
  editing_ = false;
}

bool Ost_editors_grid::editor_visible(const Grid_Editor* editor) const {
  return editor != nullptr && const_cast<Grid_Editor*>(editor)->editor_widget()->isVisible();
}

Grid_Editor* Ost_editors_grid::getActiveEditor() const {
  // Active means visible in the current column. editing_ is not consulted, so callers that need an
  // edit in progress test it themselves.
  Grid_Editor* editor = getColEditors(Col());
  return editor_visible(editor) ? editor : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Cells

bool Ost_editors_grid::initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) {
  if (!Ost_standard_grid::initCellDrawing(col, row, state, rect)) return false;
  GridCellData& cell = cell_record();
  // showEditor() and select_next_cell() rely on these flags: a column without a control starts out
  // read-only.
  if (getColEditors(col) != nullptr) cell.set_editable();
  else cell.set_read_only();
  return true;
}

void Ost_editors_grid::invokeCellDataEvent() {
  Ost_standard_grid::invokeCellDataEvent();
  GridCellData& cell = cell_record();
  if (Grid_Editor* editor = getColEditors(cell.col); editor != nullptr && editor->right_aligned_text())
    cell.set_text_format(DT_RIGHT);
  // Comes last so that the text being typed replaces the one already in the record.
  updateTextFromEditor();
}

void Ost_editors_grid::updateTextFromEditor() {
  Grid_Editor* editor = getActiveEditor();
  GridCellData& cell = cell_record();
  // The control holds the text of one cell only; the other rows of its column, and other columns
  // sharing it, keep their own.
  if (editor == nullptr || !editing_ || cell.col != Col() || cell.row != AdjustRowNumber(Row()))
    return;
  cell.text = editor->editor_text().toStdU16String();
}

void Ost_editors_grid::prepare_editor_cell() {
  // The cell record is shared with drawing and may describe another cell by now, so it is filled
  // again for the current one.
  getCellData(Col(), Row(), true, -1, CellRect(Col(), Row()));
}

// ---------------------------------------------------------------------------------------------
// Editing

bool Ost_editors_grid::showEditor(int col, int row) {
  // Returns true only when it has opened the editor; KeyPress() then treats the key as used. An
  // editor already open, a cell other than the current one, a read-only cell and a column without
  // a control all give false.
  Grid_Editor* editor = getColEditors(col);
  if (editor != nullptr && editing_ && editor_visible(editor)) return false;
  if (!valid_cell(col, row) || col != Col() || row != Row()) return false;
  prepare_editor_cell();
  mouse_down_ = false;
  const GridCellData& cell = CellData();
  if ((cell.flags & cf_read_only) != 0 || (cell.flags & cf_editable) == 0) {
    editing_ = false;
    return false;
  }
  if (editor == nullptr) return false;
  edited_flags_ = cell.flags;
  setEditorValues();
  Rect rect = cell.rect;
  if (OnCellTextRect) OnCellTextRect(this, rect, cell_record());
  setEditorRect(rect);
  const Ost_FONT& font = getDcFont(cell.elem.font_index);
  const int margin = std::max(font.char_width / 2, 0);
  editor->set_editor_margins(margin, margin);
  // Set before the control is shown and focused, so code that runs during those calls already sees
  // an edit in progress.
  editing_ = true;
  QWidget* widget = editor->editor_widget();
  widget->show();
  widget->raise();
  // After show(), a control is still not visible if one of its parents is hidden; the focus is
  // then not requested.
  if (widget->isVisible()) widget->setFocus(Qt::OtherFocusReason);
  // The grid's own menu is taken off for the duration of the edit; editor_exit() puts it back.
  saved_popup_ = PopupMenu();
  setPopupMenu(0, nullptr);
  // Must follow show(), because the key goes to the active editor, and only a visible control
  // counts as that.
  sendLastPressedKey();
  UpdateRowHeight(row, true);
  return true;
}

void Ost_editors_grid::setEditorValues() {
  Grid_Editor* editor = getColEditors(Col());
  if (editor == nullptr) return;
  const GridCellData& cell = CellData();
  editor->set_editor_text(QString::fromStdU16String(cell.text));
  QFont font = *getDcFont(cell.elem.font_index).font;
  if (cell.has_flags(cf_bold)) font.setBold(true);
  if (cell.has_flags(cf_italic)) font.setItalic(true);
  editor->set_editor_font(font);
  // A control that selects everything lets the first key replace the text; in the others the caret
  // goes to the end, so typing continues it.
  if (!editor->selects_all_on_entry()) editor->move_caret_to_end();
}

void Ost_editors_grid::setEditorRect(const Rect& rect) {
  Grid_Editor* editor = getColEditors(Col());
  if (editor == nullptr) return;
  // Grows the cell by one pixel on every side: a cell at 100, 20 of size 80 by 18 gives a control
  // at 99, 19 of size 82 by 20.
  editor->place_editor(to_qrect(rect).adjusted(-1, -1, 1, 1));
}

Rect Ost_editors_grid::getEditorRect() {
  prepare_editor_cell();
  GridCellData& cell = cell_record();
  Rect rect = cell.rect;
  if (OnCellTextRect) {
    // Raised only around the call, so the handler can recognise it, and cleared at once because
    // the record is shared.
    cell.set_flags(cf_editor_rect);
    OnCellTextRect(this, rect, cell);
    cell.clear_flags(cf_editor_rect);
  }
  return rect;
}

void Ost_editors_grid::updateEditorRect() {
  if (getActiveEditor() != nullptr) setEditorRect(getEditorRect());
}

void Ost_editors_grid::sendLastPressedKey() {
  // The character is taken out before it is sent, so code running inside sendEvent() cannot send
  // it a second time.
  const QChar ch = std::exchange(last_char_, QChar());
  Grid_Editor* editor = getActiveEditor();
  if (ch.isNull() || editor == nullptr) return;
  // Enter and Backspace open the editor but are not typed into it.
  if (ch.category() == QChar::Other_Control && !ch.isLetter()) return;
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
  QCoreApplication::sendEvent(editor->editor_widget(), &press);
}

// Ends the edit before moving on: with editing_ false, the SelectCell() calls in
// select_next_cell() pass CheckFinishEditing() at once. The exit key and the saved menu are each
// taken out as they are used, so neither acts twice.
void Ost_editors_grid::editor_exit() {
  editing_ = false;
  if (saved_popup_ != nullptr) setPopupMenu(0, std::exchange(saved_popup_, nullptr));
  viewport()->update();
  select_next_cell(std::exchange(exit_key_, 0));
  last_char_ = QChar();
}

void Ost_editors_grid::select_next_cell(int exit_key) {
  if (!isVisible() || exit_key == 0) return;
  // The search below tries cells through SelectCell(). The handler is set aside so that it does
  // not run for each candidate, and it is called once at the end for the cell reached.
  auto handler = std::move(OnSelectCell);
  // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
  OnSelectCell = nullptr;
  const int col = Col();
  const int row = Row();
  int new_col = col;
  int new_row = row;
  // After Up or Down there is no search; the target stays the current cell unless changed below.
  if (!is_row_key(exit_key)) {
    // One pass over the cells after the current one, row by row.
    int c = col;
    int r = row;
    // Multiplied as long long, because columns times rows can exceed the range of int.
    const long long limit = static_cast<long long>(ColCount()) * RowCount();
    for (long long step = 0; step < limit; ++step) {
      // At the end of a row the search goes on at the first column that is not fixed: with 5
      // columns, 1 of them fixed, column 4 of row 2 is followed by column 1 of row 3. After the
      // last row it stops and the cell stays.
      if (++c >= ColCount()) {
        c = FixedCols();
        if (++r >= RowCount()) break;
      }
      if (SelectCell(c, r) && (GetCellState(c, r) & (cf_fixed | cf_read_only)) == 0) {
        new_col = c;
        new_row = r;
        break;
      }
    }
  }
  if (ValidData() && OnSelectNextCell) OnSelectNextCell(this, col, row, new_col, new_row, exit_key);
  if (new_col == col && new_row == row) {
    SelectCell(col, row);
  } else if (valid_cell(new_col, new_row)) {
    FocusCell(new_col, new_row, true);
  }
  OnSelectCell = std::move(handler);
  if (OnSelectCell) {
    bool can_select = true;
    OnSelectCell(this, Col(), Row(), can_select);
  }
}

// True means that no editor stands in the way. Hiding the control is the request to finish; if it
// is visible again right afterwards, the edit has been refused and the caller must stay on the
// cell.
bool Ost_editors_grid::CheckFinishEditing(Grid_Editor* editor) {
  if (!editing_ || editor == nullptr) return true;
  QWidget* widget = editor->editor_widget();
  if (!widget->isEnabled() || !widget->isVisible()) return true;
  widget->hide();
  if (widget->isVisible()) return false;
  if (isEnabled() && focusPolicy() != Qt::NoFocus) setFocus(Qt::OtherFocusReason);
  return true;
}

bool Ost_editors_grid::isKeyThatActivateEditor(QChar ch) {
  // Code 8 is Backspace. Enter, code 13, is not accepted here; KeyPress() lets it through
  // separately.
  return ch.unicode() == 8 || ch.unicode() >= 32;
}

// isVisibleTo() alone would also be true inside a window that is not shown yet, so the window is
// asked too.
bool Ost_editors_grid::isVisible() const { return isVisibleTo(window()) && window()->isVisible(); }

void Ost_editors_grid::setValidData(bool valid) {
  if (!valid && editing_) {
    if (Grid_Editor* editor = getActiveEditor(); editor != nullptr) {
      // The editor's own Enter handling ends the edit before the view goes.
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(editor->editor_widget(), &enter);
      // Delivers what the Return has posted to this grid now, while the view is still valid.
      QCoreApplication::sendPostedEvents(this);
    }
  }
  Ost_standard_grid::setValidData(valid);
}

void Ost_editors_grid::grid_key_down(int key, Qt::KeyboardModifiers modifiers) {
  KeyDown(key, modifiers);
}

// ---------------------------------------------------------------------------------------------
// Input

bool Ost_editors_grid::SelectCell(int col, int row) {
  if (!CheckFinishEditing(getColEditors(Col()))) return false;
  return Ost_standard_grid::SelectCell(col, row);
}

void Ost_editors_grid::KeyPress(QChar& ch) {
  // A plus is swallowed: it reaches neither an editor nor the base class.
  if (ch == QChar(u'+')) {
    ch = QChar();
    return;
  }
  last_char_ = ch;
  if (!UseKeyPress) {
    Ost_standard_grid::KeyPress(ch);
    return;
  }
  // Enter opens the editor too (the character itself is not typed into it).
  if (hasOption(goEditing) && (isKeyThatActivateEditor(ch) || ch == QChar(u'\r')) &&
      (!OnCanActivateEditor || OnCanActivateEditor(this, ch))) {
    if (showEditor(Col(), Row())) return;
  }
  // No editor took the character, so it is dropped; otherwise the next editor opened would receive
  // it.
  last_char_ = QChar();
  Ost_standard_grid::KeyPress(ch);
}

void Ost_editors_grid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                 int y) {
  // If the open editor refuses to finish, the press is dropped entirely and the grid stays on the
  // edited cell.
  if (!CheckFinishEditing(getColEditors(Col()))) return;
  mouse_down_ = true;
  Ost_standard_grid::MouseDown(button, modifiers, x, y);
}

void Ost_editors_grid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                               int y) {
  mouse_down_ = false;
  Ost_standard_grid::MouseUp(button, modifiers, x, y);
}

void Ost_editors_grid::DblClick() {
  if (OnBeforeDblClick) OnBeforeDblClick(this);
  if (DblClickActivateEditor) {
    const QPoint p = last_hit_point();
    const GridCoord cell = MouseToCell(p.x(), p.y());
    // Header cells, check boxes and points outside the grid are left to the base class.
    if (cell.col >= FixedCols() && cell.row >= FixedRows() && valid_cell(cell.col, cell.row) &&
        (GetCellState(cell.col, cell.row) & cf_check_box) == 0) {
      // Posted, not sent, so the editor opens only after the double click has been handled. Qt
      // deletes the posted event.
      QCoreApplication::postEvent(
          this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
      return;
    }
  }
  Ost_standard_grid::DblClick();
}

void Ost_editors_grid::MouseWheel(int delta) {
  // Scrolling would move the cell away from under its open control.
  if (getActiveEditor() != nullptr) return;
  Ost_standard_grid::MouseWheel(delta);
}

void Ost_editors_grid::ColWidthsChanged() {
  // The base class goes first, so that the control is placed by the new widths.
  Ost_standard_grid::ColWidthsChanged();
  updateEditorRect();
}

void Ost_editors_grid::RowHeightsChanged() {
  Ost_standard_grid::RowHeightsChanged();
  updateEditorRect();
}

void Ost_editors_grid::TopLeftChanged() {
  Ost_standard_grid::TopLeftChanged();
  if (getActiveEditor() != nullptr) viewport()->update();
}

bool Ost_editors_grid::event(QEvent* event) {
  if (event->type() == static_cast<QEvent::Type>(activation_event)) {
    if (isEnabled() && isVisible()) setFocus(Qt::OtherFocusReason);
    return true;
  }
  return Ost_standard_grid::event(event);
}
