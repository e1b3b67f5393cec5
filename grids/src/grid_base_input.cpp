// GridBase: keyboard navigation, mouse selection, sizing and moving, wheel and focus.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

#include "grids/grid_base.h"

namespace {

// The next row (column) from `index` in `step` direction that is not hidden; `index` itself when
// every one that way is hidden.
int skip_hidden(const GridBase& grid, bool rows, int index, int step, int first, int last) {
  // The search starts at index itself, so a visible one comes back unchanged. A negative size
  // marks a hidden row or column; zero still counts as shown.
  int probe = index;
  while (probe >= first && probe <= last) {
    if ((rows ? grid.RowHeights(probe) : grid.ColWidths(probe)) >= 0) return probe;
    probe += step;
  }
  return std::clamp(index, first, last);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keyboard

void GridBase::keyPressEvent(QKeyEvent* event) {
  // KeyDown takes this copy by reference and sets it to 0 once it has used the key, which keeps
  // KeyPress from getting the same key's text. The event is accepted either way, so it does not go
  // on to the parent widget.
  int key = event->key();
  KeyDown(key, event->modifiers());
  const QString text = event->text();
  if (key != 0 && !text.isEmpty()) {
    QChar ch = text.front();
    KeyPress(ch);
  }
  event->accept();
}

void GridBase::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  const bool row_select = hasOption(goRowSelect);
  const int last_col = ColCount() - 1;
  const int last_row = RowCount() - 1;
  // With fixed cells only there is nowhere to move, and the clamps below would get a lower bound
  // above their upper one, which std::clamp does not allow.
  if (last_col < fixed_cols_ || last_row < fixed_rows_) return;
  GridCoord next = current_;
  GridCoord top_left = top_left_;
  int step = 0;
  bool rows = true;
  const int page = std::max(1, VisibleRowCount());
  switch (key) {
    case Qt::Key_Up: next.row -= 1; step = -1; break;
    case Qt::Key_Down: next.row += 1; step = 1; break;
    case Qt::Key_Left:
      if (row_select) top_left.col -= 1;
      else next.col -= 1;
      step = -1;
      rows = false;
      break;
    case Qt::Key_Right:
      if (row_select) top_left.col += 1;
      else next.col += 1;
      step = 1;
      rows = false;
      break;
    case Qt::Key_PageUp: next.row -= page; top_left.row -= page; step = -1; break;
    case Qt::Key_PageDown: next.row += page; top_left.row += page; step = 1; break;
    case Qt::Key_Home:
      if (row_select || ctrl) next.row = fixed_rows_;
      if (!row_select) next.col = fixed_cols_;
      step = 1;
      break;
    case Qt::Key_End:
      if (row_select || ctrl) next.row = last_row;
      if (!row_select) next.col = last_col;
      step = -1;
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (!hasOption(goTabs)) return;
      if (key == Qt::Key_Backtab || shift) {
        // Tab wraps between rows: with one fixed column and last_col 4, Tab on column 4 of row 2
        // leads to column 1 of row 3, and Backtab leads back.
        if (--next.col < fixed_cols_) { next.col = last_col; next.row -= 1; }
      } else if (++next.col > last_col) {
        next.col = fixed_cols_;
        next.row += 1;
      }
      rows = false;
      break;
    default:
      return;
  }
  // Page steps can overshoot: from row 3 with a page of 10 and one fixed row, -7 becomes 1.
  // skip_hidden needs an index within the range, since its loop ends at once outside it.
  next.col = std::clamp(next.col, fixed_cols_, last_col);
  next.row = std::clamp(next.row, fixed_rows_, last_row);
  if (step != 0) {
    if (rows) next.row = skip_hidden(*this, true, next.row, step, fixed_rows_, last_row);
    else next.col = skip_hidden(*this, false, next.col, step, fixed_cols_, last_col);
  }
  if (!(top_left == top_left_)) set_top_left(top_left.col, top_left.row);
  // Shift with Tab means backwards, so it must not extend the selection too.
  const bool extend = shift && hasOption(goRangeSelect) && key != Qt::Key_Tab &&
                      key != Qt::Key_Backtab;
  if (!(next == current_)) MoveCurrent(next.col, next.row, !extend, true);
  // Reached also when the move came to nothing at an edge: the key still counts as used. The early
  // returns leave it set, and its text goes on to KeyPress.
  key = 0;
}

void GridBase::KeyPress(QChar&) {}

// ---------------------------------------------------------------------------------------------
// Mouse

void GridBase::CalcSizingState(int x, int y, GridSizingState& state, int& index, int& sizing_pos,
                               int& sizing_offset) const {
  state = GridSizingState::normal;
  index = -1;
  const GridDrawInfo info = CalcDrawInfo();
  auto find = [&](const GridAxisDrawInfo& axis, bool columns, int p) {
    const int lw = axis.effective_line_width;
    // The grip is at least as wide as the line and centred on it. With a line of 1 and a grip of
    // 5, half is 2, and a boundary at 100 is caught from 98 to 102.
    const int grip = std::max(lw, sizing_grip_width());
    const int half = grip > lw ? (grip - lw) / 2 : 0;
    int pos = axis.fixed_boundary;
    for (int i = axis.first_grid_cell; i <= axis.last_visible_cell; ++i) {
      const int size = columns ? ColWidths(i) : RowHeights(i);
      if (size < 0) continue;
      const int boundary = pos + size;
      if (p >= boundary - half && p < boundary - half + grip) {
        index = i;
        sizing_pos = pos;  // start of the cell being sized
        sizing_offset = boundary - p;
        return true;
      }
      pos = boundary + lw;
    }
    return false;
  };
  // Column borders react only in the strip of fixed rows and row borders only in the strip of
  // fixed columns. On a miss, sizing_pos and sizing_offset stay as the caller set them.
  if (hasOption(goColSizing) && y >= 0 && y < info.vert.fixed_boundary &&
      x >= info.horz.fixed_boundary && find(info.horz, true, x)) {
    state = GridSizingState::col_sizing;
  } else if (hasOption(goRowSizing) && x >= 0 && x < info.horz.fixed_boundary &&
             y >= info.vert.fixed_boundary && find(info.vert, false, y)) {
    state = GridSizingState::row_sizing;
  }
}

// Decides which drag the press starts, if any: sizing, then moving, then selecting. Sizing is
// tested first because a border also lies in a header cell that would otherwise start a move.
// drag_to and MouseUp act on the state left here.
void GridBase::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
  if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
  if (button != Qt::LeftButton) return;
  GridSizingState state = GridSizingState::normal;
  int index = -1;
  int pos = 0;
  int offset = 0;
  CalcSizingState(x, y, state, index, pos, offset);
  if (state != GridSizingState::normal) {
    sizing_ = {state, index, pos, offset};
    return;
  }
  const GridCoord cell = MouseToCell(x, y);
  if (!valid_cell(cell.col, cell.row)) return;
  if (hasOption(goColMoving) && cell.row < fixed_rows_ && cell.col >= fixed_cols_) {
    // Source and target start equal, so a click without a drag leaves the column where it is.
    moving_ = {true, true, cell.col, cell.col};
    return;
  }
  if (hasOption(goRowMoving) && cell.col < fixed_cols_ && cell.row >= fixed_rows_) {
    if (BeginRowDrag(cell.row, cell.row, QPoint(x, y))) begin_row_moving(cell.row);
    return;
  }
  if (cell.col < fixed_cols_ || cell.row < fixed_rows_) return;
  const bool extend = (modifiers & Qt::ShiftModifier) != 0 && hasOption(goRangeSelect);
  MoveCurrent(cell.col, cell.row, !extend, true);
  press_ = {true, QPoint(x, y), cell};
  selecting_ = hasOption(goRangeSelect);
}

bool GridBase::BeginRowDrag(int, int, QPoint) { return true; }

bool GridBase::EndRowDrag(int, int, QPoint) { return true; }

// Drops a press and its range selection but, unlike end_dragging, leaves sizing and moving as they
// are.
void GridBase::cancel_tracked_press() {
  press_ = {};
  selecting_ = false;
}

void GridBase::begin_row_moving(int row) {
  if (!valid_row(row)) return;
  moving_ = {true, false, row, row};
  // Created at the first row move and then reused; the grid is its parent and deletes it. It ticks
  // while the row is dragged, so scrolling goes on with the pointer at rest outside the rows, when
  // no move events come.
  if (move_timer_ == nullptr) {
    move_timer_ = new QTimer(this);
    move_timer_->setInterval(60);
    connect(move_timer_, &QTimer::timeout, this, [this] { scroll_moving_row(); });
  }
  move_timer_->start();
}

void GridBase::scroll_moving_row() {
  if (!moving_rows()) {
    move_timer_->stop();
    return;
  }
  const GridDrawInfo info = CalcDrawInfo();
  const int y = drag_point_.y();
  if (y < info.vert.fixed_boundary && TopRow() > fixed_rows_) {
    setTopRow(TopRow() - 1);
    moving_.to = TopRow();
  } else if (y >= info.vert.grid_boundary && TopRow() < max_top_row()) {
    setTopRow(TopRow() + 1);
    // The draw info has to be taken again: the one above dates from before the scroll and would
    // give the old last row.
    moving_.to = std::min(RowCount() - 1, CalcDrawInfo().vert.last_full_visible_cell);
  }
}

void GridBase::MouseMove(Qt::KeyboardModifiers, int x, int y) {
  drag_point_ = QPoint(x, y);
  drag_to(x, y);
}

void GridBase::end_dragging() {
  if (move_timer_ != nullptr) move_timer_->stop();
  sizing_ = {};
  moving_ = {};
  press_ = {};
  selecting_ = false;
}

void GridBase::drag_to(int x, int y) {
  if (sizing_.state == GridSizingState::col_sizing) {
    // Zero is the floor because a negative size means hidden. Pressing at 98 on a cell from 40 to
    // 100 gives offset 2; dragging to 108 gives 108 + 2 - 40 = 70, ten more than before.
    setColWidth(sizing_.index, std::max(0, x + sizing_.offset - sizing_.pos));
  } else if (sizing_.state == GridSizingState::row_sizing) {
    setRowHeight(sizing_.index, std::max(0, y + sizing_.offset - sizing_.pos));
  } else if (moving_.active) {
    const GridCoord cell = MouseToCell(x, y);
    const int target = moving_.columns ? cell.col : cell.row;
    const int fixed = moving_.columns ? fixed_cols_ : fixed_rows_;
    // Over the fixed cells the last target stands.
    if (target >= fixed) moving_.to = target;
  } else if (selecting_) {
    const GridCoord cell = MouseToCell(x, y);
    if (cell.col >= fixed_cols_ && cell.row >= fixed_rows_) {
      MoveCurrent(cell.col, cell.row, false, true);
    }
  }
}

void GridBase::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (button != Qt::LeftButton) return;
  // The release point counts as a last move. The move is copied before end_dragging clears it, and
  // the drag is over before MoveColumn or MoveRow is called.
  drag_to(x, y);
  const Moving moved = moving_;
  end_dragging();
  if (moved.active && moved.columns && moved.to != moved.from) {
    MoveColumn(moved.from, moved.to);
  } else if (moved.active && !moved.columns && EndRowDrag(moved.from, moved.to, QPoint(x, y))) {
    MoveRow(moved.from, moved.to);
  }
}

void GridBase::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void GridBase::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  last_hit_ = p;
  MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void GridBase::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // During a drag the borders are not tested, so the cursor keeps its shape.
  if ((event->buttons() & Qt::LeftButton) != 0) {
    MouseMove(event->modifiers(), p.x(), p.y());
    return;
  }
  GridSizingState state = GridSizingState::normal;
  int index = -1;
  int pos = 0;
  int offset = 0;
  CalcSizingState(p.x(), p.y(), state, index, pos, offset);
  if (state == GridSizingState::col_sizing) viewport()->setCursor(Qt::SplitHCursor);
  else if (state == GridSizingState::row_sizing) viewport()->setCursor(Qt::SplitVCursor);
  else viewport()->unsetCursor();
}

void GridBase::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  last_hit_ = p;
  MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void GridBase::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press too, followed by the double click.
  mousePressEvent(event);
  if (event->button() == Qt::LeftButton) DblClick();
}

// ---------------------------------------------------------------------------------------------
// Wheel and focus

void GridBase::wheelEvent(QWheelEvent* event) {
  MouseWheel(event->angleDelta().y());
  event->accept();
}

void GridBase::MouseWheel(int delta) {
  if (delta == 0) return;
  // One row per 120 units, a usual wheel notch: 240 gives 2 rows up. Finer devices send less, and
  // -60, which divides to 0, still gives one row down.
  int rows = delta / 120;
  if (rows == 0) rows = delta > 0 ? 1 : -1;
  MoveCurrent(current_.col, std::clamp(current_.row - rows, fixed_rows_, RowCount() - 1), true,
              true);
}

void GridBase::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  InvalidateCell(current_.col, current_.row);
  DoEnter();
}

void GridBase::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  InvalidateCell(current_.col, current_.row);
  DoExit();
}

void GridBase::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void GridBase::DoExit() {
  if (OnExit) OnExit(this);
}
