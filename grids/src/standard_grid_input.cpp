// Ost_standard_grid: row checks, mouse, keys, wheel, focus, clipboard and screen-reader events.

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <climits>

#include "grids/ost_standard_grid.h"
#include "ui/utf_text.h"

// ---------------------------------------------------------------------------------------------
// Checks. A row is checked when its bit is set; the count always equals the checked rows.

void Ost_standard_grid::setUseChecks(bool on) {
  use_checks_ = on;
  checks_.SetSize(RowCount());
}

// Answers false for every row while checks are switched off, whatever the bits hold.
bool Ost_standard_grid::getChecks(int row) const { return use_checks_ && checks_.Get(row); }

void Ost_standard_grid::setChecks(int row, bool value) {
  if (use_checks_) checkRow(row, value);
}

// The one place that changes a single bit together with the count. Returns true only for a real
// change, which callers use to decide whether to raise the range event.
bool Ost_standard_grid::checkRow(int row, bool value) {
  if (!valid_row(row)) return false;
  // A row that already has the value changes nothing, with or without a handler.
  if (checks_.Get(row) == value) return false;
  checks_.Set(row, value);
  if (checks_.Get(row) != value) return false;  // beyond the array: it could not grow
  check_count_ += value ? 1 : -1;
  // The handler gets the former value: false when the row has just been checked.
  if (OnCheckRowChanged) OnCheckRowChanged(this, row, !value);
  InvalidateRow(row);
  return true;
}

void Ost_standard_grid::raise_check_changed(int first, int last) {
  if (use_checks_ && OnCheckChanged) OnCheckChanged(this, {first, last});
}

void Ost_standard_grid::SetCheckAdd(int row) {
  if (checkRow(row, !checks_.Get(row))) raise_check_changed(row, row);
}

// Clearing comes first, so the toggle below finds the bit unset and sets it. The row becomes the
// anchor from which a later SetCheckUpTo extends.
void Ost_standard_grid::SetCheckOnly(int row) {
  ClearChecks();
  check_anchor_ = row;
  SetCheckAdd(row);
  setRow(row);
}

void Ost_standard_grid::SetCheckUpTo(int row) {
  if (!valid_row(row)) return;
  // With nothing checked, the range starts at the row that was current before the mouse press,
  // since the press itself has already moved the current row.
  if (check_count_ == 0) check_anchor_ = row_before_press_ != 0 ? row_before_press_ : row;
  // The anchor may date from a time when the grid had more rows.
  check_anchor_ = std::clamp(check_anchor_, FixedRows(), RowCount() - 1);
  const int step = row >= check_anchor_ ? 1 : -1;
  for (int r = check_anchor_;; r += step) {
    checkRow(r, true);
    // Tested after the work, so both ends are included and an anchor equal to row is handled once.
    if (r == row) break;
  }
  // The reported range leaves out the anchor: from anchor 3 up to row 6 it is 4 to 6, and back to
  // row 1 it is 1 to 2.
  if (row > check_anchor_) raise_check_changed(check_anchor_ + 1, row);
  else if (row < check_anchor_) raise_check_changed(row, check_anchor_ - 1);
  setRow(row);
}

void Ost_standard_grid::CheckAll() {
  checks_.SetSize(RowCount());
  bool changed = false;
  // The operator |= calls checkRow for every row; a short-circuiting || would stop checking after
  // the first change.
  for (int row = FixedRows(); row < RowCount(); ++row) changed |= checkRow(row, true);
  if (changed) raise_check_changed(0, RowCount() - 1);
}

// Goes row by row so that OnCheckRowChanged hears of each row that loses its check, then raises a
// single range event for the whole grid.
void Ost_standard_grid::ClearChecks() {
  bool changed = false;
  if (check_count_ > 0) {
    for (int row = 0; row < RowCount(); ++row) changed |= checkRow(row, false);
  }
  // Rows beyond a shrunk grid leave nothing behind either.
  checks_.Clear();
  check_count_ = 0;
  if (changed) raise_check_changed(0, RowCount() - 1);
}

// ---------------------------------------------------------------------------------------------
// Rows

void Ost_standard_grid::setRow(int row) {
  // Without data rows there is nothing to select, and the clamp below would get a lower bound
  // above its upper one. With one fixed row and ten rows in all, 0 becomes 1 and 15 becomes 9.
  if (RowCount() <= FixedRows()) return;
  setGridRow(std::clamp(row, FixedRows(), RowCount() - 1));
}

void Ost_standard_grid::SelectRow(int row) {
  setRow(row);
  // The top row shows the contents of the first data row in this mode (see AdjustRowNumber), so
  // the selection moves to the row below it.
  if (block_first_row_ && Row() == TopRow() && TopRow() > FixedRows()) setRow(Row() + 1);
  const int visible = VisibleRowCount();
  // Leaves one row of room below: with 10 visible rows, row 20 gives a top row of 12, so rows 12
  // to 21 are shown.
  if (Row() >= TopRow() + visible) setTopRow(std::max(FixedRows(), Row() - visible + 2));
  notifyWinEvents(Col(), Row());
}

bool Ost_standard_grid::IsCurrentRowVisible() const {
  return Row() >= TopRow() && Row() <= TopRow() + VisibleRowCount();
}

void Ost_standard_grid::SetCurrentRowVisible(bool centre) {
  // Sizes must be current before the visible rows are counted.
  UpdateView();
  const int visible = VisibleRowCount();
  const bool all_visible = RowCount() - FixedRows() <= visible;
  // n is the greatest distance allowed from the top row. With 10 visible rows and row 30, centring
  // gives n = 5 and a top row of 25; otherwise n = 9 and the top row is 21. A row above the top is
  // shown with up to four rows before it in both modes.
  const int n = centre && !all_visible ? visible / 2 : visible - 1;
  if (Row() - TopRow() > n) setTopRow(Row() - n);
  else if (Row() < TopRow()) setTopRow(std::max(FixedRows(), Row() - 4));
}

// Numbers the cells row by row from 1: with 5 columns, column 3 of row 2 is 2 * 5 + 3 + 1 = 14.
// The sum is done in 64 bits and limited to INT_MAX, so a huge grid does not overflow.
int Ost_standard_grid::accessible_child(int col, int row) const {
  const long long id = static_cast<long long>(row) * ColCount() + col + 1;
  return static_cast<int>(std::clamp<long long>(id, 0, INT_MAX));
}

namespace {

// Tells screen readers about a cell. Without one listening nothing is sent. The event names the
// child by its index, child number - 1 (the order of the accessible object's children); a child
// number the object does not answer for is sent as an event of the whole grid.
void send_accessible_event(QWidget* grid, QAccessible::Event type, int child) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
  if (iface == nullptr) return;
  QAccessibleEvent event(grid, type);
  if (child >= 1 && child <= iface->childCount()) event.setChild(child - 1);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void Ost_standard_grid::notifyWinEvents(int col, int row) {
  if (accessibility_lock_ || !valid_cell(col, row)) return;
  const int child = accessible_child(col, row);
  send_accessible_event(this, QAccessible::Selection, child);
  if (hasFocus()) send_accessible_event(this, QAccessible::Focus, child);
}

// Uses the last point hit in the grid, while GetCellFromCursor, differing only in its first
// letter, asks where the pointer is now.
GridCoord Ost_standard_grid::getCellFromCursor() const {
  const QPoint p = last_hit_point();
  return MouseToCell(p.x(), p.y());
}

GridCoord Ost_standard_grid::GetCellFromCursor() const {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  return MouseToCell(p.x(), p.y());
}

void Ost_standard_grid::CopyCellToClipboard(int col, int row) {
  if (!valid_cell(col, row)) return;
  const UTF_Text text(getCellText(col, row));
  QGuiApplication::clipboard()->setText(
      QString::fromUtf16(text.text.data(), static_cast<qsizetype>(text.text.size())));
}

// ---------------------------------------------------------------------------------------------
// Clicks on cells

void Ost_standard_grid::cell_check_box_click(int col, int row) {
  if (!valid_cell(col, row)) return;
  // Called for its effect on cell_, which the tests below read. The handler receives this shared
  // record, so asking the grid about another cell inside it replaces the contents.
  GetCellState(col, row);
  if (cell_.has_flags(cf_check_box) && cell_.check_enabled && OnCheckboxClick) {
    OnCheckboxClick(this, cell_);
  }
}

void Ost_standard_grid::link_click(int col, int row) {
  if (!valid_cell(col, row)) return;
  GetCellState(col, row);
  if (cell_.has_flags(cf_link) && OnLinkClick) OnLinkClick(this, cell_, cell_.text);
}

bool Ost_standard_grid::SelectCell(int col, int row) {
  // Runs before the base class moves the selection, while Row() is still the old row, so both the
  // row losing the highlight and the one gaining it are repainted.
  if (highlight_current_row_) {
    InvalidateRow(row);
    InvalidateRow(Row());
  }
  return GridBase::SelectCell(col, row);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void Ost_standard_grid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                  int y) {
  // Kept before anything moves the current row; SetCheckUpTo needs it as a starting point.
  row_before_press_ = Row();
  if (OnBeforeMouseDown) OnBeforeMouseDown(this, button, modifiers, x, y);
  const GridCoord cell = MouseToCell(x, y);
  if (button == Qt::RightButton) {
    if (cell.col >= FixedCols() && cell.row >= FixedRows()) {
      if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
      FocusCell(cell.col, cell.row, true);
      check_anchor_ = cell.row;
    }
    // A click on a fixed row picks menu 1; any other, also one outside the cells, picks menu 0.
    // contextMenuEvent then shows the menu chosen here.
    active_popup_ = cell.row >= 0 && cell.row < FixedRows() ? popup_menus_[1] : popup_menus_[0];
  }
  mouse_down_row_ = cell.row;
  if (OnCheckboxClick) cell_check_box_click(cell.col, cell.row);
  GridBase::MouseDown(button, modifiers, x, y);
  // Asked after the base class has handled the press, so that a press which starts resizing a
  // column does not count as a click on its header.
  if (button == Qt::LeftButton && cell.row >= 0 && cell.row < FixedRows() && valid_data_ &&
      sizing_state() == GridSizingState::normal && valid_col(cell.col) && OnClickHead) {
    OnClickHead(this, cell.col, cell.row);
  }
}

void Ost_standard_grid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                int y) {
  GridBase::MouseUp(button, modifiers, x, y);
  if (use_checks_ && FixedCols() >= 1) {
    const GridCoord cell = MouseToCell(x, y);
    if (cell.row != mouse_down_row_ || button == Qt::RightButton ||
        !valid_cell(cell.col, cell.row)) {
      return;
    }
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const bool alt = (modifiers & Qt::AltModifier) != 0;
    // A plain click checks a single row if it hits a fixed column or a row already checked. Shift
    // extends from the anchor and wins over Ctrl, which toggles one row. Other clicks that get
    // this far clear all checks.
    if (button == Qt::LeftButton && !alt && cell.row >= FixedRows() &&
        (cell.col < FixedCols() || shift || ctrl || getChecks(cell.row))) {
      if (shift) SetCheckUpTo(cell.row);
      else if (ctrl) SetCheckAdd(cell.row);
      else SetCheckOnly(cell.row);
    } else if (check_count_ > 0) {
      ClearChecks();
    }
  }
  if (OnAfterMouseUp) OnAfterMouseUp(this, button, modifiers, x, y);
}

void Ost_standard_grid::DblClick() {
  const QPoint p = last_hit_point();
  const GridCoord cell = MouseToCell(p.x(), p.y());
  if (!valid_cell(cell.col, cell.row)) return;
  if (cell.row >= FixedRows()) {
    if (OnLinkClick) link_click(cell.col, cell.row);
    GridBase::DblClick();
    return;
  }
  if (!valid_data_) return;
  if (dbl_click_adjust_) {
    const Rect rect = CellRect(cell.col, cell.row);
    // For a header from 100 to 180, a double click at 177 fits this column and one at 103 fits the
    // column to its left, whose edge is there. At 104 it goes on to OnDblClickHead.
    if (rect.right - p.x() < 4) {
      adjustColumnSize(cell.col, 0);
      return;
    }
    if (p.x() - rect.left <= 3) {
      adjustColumnSize(cell.col - 1, 0);
      return;
    }
  }
  if (OnDblClickHead) OnDblClickHead(this, cell.col, cell.row);
}

void Ost_standard_grid::contextMenuEvent(QContextMenuEvent* event) {
  if (active_popup_ == nullptr) {
    GridBase::contextMenuEvent(event);
    return;
  }
  active_popup_->popup(event->globalPos());
  event->accept();
}

// ---------------------------------------------------------------------------------------------
// Keyboard, wheel and focus

bool Ost_standard_grid::handleArrowsChangeRow(int key) {
  const int last_col = ColCount() - 1;
  if (key == Qt::Key_Right && Col() == last_col && Row() < RowCount() - 1) {
    FocusCell(FixedCols(), Row() + 1, true);
    return true;
  }
  if (key == Qt::Key_Left && Col() == FixedCols() && Row() > FixedRows()) {
    FocusCell(last_col, Row() - 1, true);
    return true;
  }
  return false;
}

void Ost_standard_grid::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if (arrows_change_row_ && handleArrowsChangeRow(key)) {
    // The key is passed by reference; zero tells the caller that it has been used up.
    key = 0;
    return;
  }
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  const bool alt = (modifiers & Qt::AltModifier) != 0;
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  if (use_checks_) {
    if (ctrl && !alt && key == Qt::Key_A) {
      DontUpdateView();
      CheckAll();
      UpdateView();
      key = 0;
      return;
    }
    // Toggles the row being left, since the base class moves on further below: Shift+Down on row 4
    // toggles row 4 and then goes to row 5.
    if (shift && (key == Qt::Key_Up || key == Qt::Key_Down)) SetCheckAdd(Row());
  }
  if (ctrl && key == Qt::Key_C) {
    CopyActiveCellToClipboard();
    key = 0;
    return;
  }
  GridBase::KeyDown(key, modifiers);
}

void Ost_standard_grid::KeyPress(QChar& ch) {
  if (ch == QChar(u'\r')) {
    // The flags are kept in a local because link_click prepares the cell again, and its handler
    // may overwrite cell_. Enter on a read-only cell ends here, unless whole rows are selected.
    const int flags = GetCellState(Col(), Row());
    if (OnLinkClick && (flags & cf_link) != 0) link_click(Col(), Row());
    if ((flags & cf_read_only) != 0 && !hasOption(goRowSelect)) return;
  } else if (ch == QChar(u' ') && OnCheckboxClick) {
    cell_check_box_click(Col(), Row());
  }
  GridBase::KeyPress(ch);
}

void Ost_standard_grid::MouseWheel(int delta) {
  if (delta == 0) return;
  // One notch of a usual wheel is 120, so 240 moves two rows up. Smaller steps, such as 60 from a
  // fine wheel, would divide to 0 and are counted as one row. The current row moves, not just the
  // view.
  int rows = delta / 120;
  if (rows == 0) rows = delta > 0 ? 1 : -1;
  setRow(Row() - rows);
}

void Ost_standard_grid::DoEnter() {
  // Announces the current cell when the grid gains the focus, since notifyWinEvents sends focus
  // events only while the grid already has it.
  if (valid_cell(Col(), Row()) && !accessibility_lock_) {
    send_accessible_event(this, QAccessible::Focus, accessible_child(Col(), Row()));
  }
  if (OnEnter) OnEnter(nullptr);
}

void Ost_standard_grid::DoExit() {
  if (OnExit) OnExit(nullptr);
}
