// GridBase: counts, sizes, scrolling by cells, current cell, selection and painting by regions.

#include "grids/grid_base.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

#include "foundation/huge_blocks.h"

namespace {

// Runs a scrolling grid of cells whose column widths and row heights sit in two vectors, with
// leading fixed cells that stay put and top_left_ as the first scrolling cell. Pixel positions are
// not stored: CalcDrawInfo and axis_position derive them from the sizes, top_left_ and the
// viewport for painting, hit testing and invalidation. Changes to counts, sizes or options go
// through update_scroll_bars, which pulls top_left_ into range and copies it to the bars; a moved
// bar comes back through scrollContentsBy. The selection is the box between anchor_ and current_.
constexpr int off_screen = INT_MIN;

// Pixels a cell takes up, its trailing line included. A negative size means hidden and takes
// nothing, not even the line, while size 0 still takes the line: with a 1 pixel line, 64 gives 65,
// 0 gives 1 and -1 gives 0.
int room(const std::vector<int32_t>& sizes, int index, int line_width) {
  const int size = sizes[static_cast<size_t>(index)];
  return size < 0 ? 0 : size + line_width;
}

// One axis of the grid (columns or rows) for the routines that work alike on both.
struct Axis {
  // Held by reference, so an Axis must not outlive the vector; the callers build one just for the
  // call.
  const std::vector<int32_t>& sizes;
  int fixed;       // fixed cells
  int first;       // first scrolling cell on screen
  int extent;      // client size along the axis
  int line_width;  // effective line width
};

// Start of cell `index` on screen, or off_screen.
int axis_position(const Axis& a, int index) {
  if (index < 0 || index >= static_cast<int>(a.sizes.size())) return off_screen;
  int pos = 0;
  // Fixed cells ignore scrolling and are not checked against the extent, so the result may lie
  // past the client edge.
  if (index < a.fixed) {
    for (int i = 0; i < index; ++i) pos += room(a.sizes, i, a.line_width);
    return pos;
  }
  // A cell between the fixed ones and the first scrolling one has been scrolled away.
  if (index < a.first) return off_screen;
  for (int i = 0; i < a.fixed; ++i) pos += room(a.sizes, i, a.line_width);
  for (int i = a.first; i < index; ++i) {
    pos += room(a.sizes, i, a.line_width);
    // Stops at the client edge, so a far-off index in a long grid does not cost a walk through the
    // cells before it.
    if (pos >= a.extent) return off_screen;
  }
  return pos < a.extent ? pos : off_screen;
}

// The first scrolling cell that shows `last` as the last whole cell on screen (at most `last`;
// `last` itself when it is wider than the room).
int first_showing_last(const Axis& a, int last) {
  // With extent 300, one fixed cell, sizes of 64 and 1 pixel lines, 235 pixels remain. For last =
  // 9, cells 9, 8 and 7 need 194 of them, cell 6 would need 259, and the answer is 7.
  int avail = a.extent;
  for (int i = 0; i < a.fixed; ++i) avail -= room(a.sizes, i, a.line_width);
  int used = 0;
  int first = last;
  for (int i = last; i >= a.fixed; --i) {
    const int size = a.sizes[static_cast<size_t>(i)];
    // The line after `last` is left out of the test, so that cell counts as whole when just its
    // line is cut off. The check on i lets `last` itself through even if it is too wide.
    if (size >= 0 && used + size > avail && i != last) break;
    if (size >= 0) used += size + a.line_width;
    // Hidden cells move `first` back too, without using room.
    first = i;
  }
  return first;
}

// The largest first cell: the last cells fill the screen.
int max_first(const Axis& a) {
  const int count = static_cast<int>(a.sizes.size());
  // Without scrolling cells the answer is the fixed count, which is then one past the last cell;
  // the return also keeps the clamp below from getting a lower bound above its upper one.
  if (count <= a.fixed) return a.fixed;
  return std::clamp(first_showing_last(a, count - 1), a.fixed, count - 1);
}

}  // namespace

GridBase::GridBase(QWidget* parent) : QAbstractScrollArea(parent) {
  // The grid starts with 5 columns and 5 rows of default size.
  col_widths_.assign(5, default_col_width_);
  row_heights_.assign(5, default_row_height_);
  setFocusPolicy(Qt::StrongFocus);
  // Every pixel of the viewport is painted by the cells or the background fill.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  // The bars count cells, not pixels, so one step is one row or column.
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(1);
  // Off until setOptions turns it on with goThumbTracking; a dragged thumb then moves the grid on
  // release.
  verticalScrollBar()->setTracking(false);
  horizontalScrollBar()->setTracking(false);
  update_scroll_bars();
}

GridBase::~GridBase() = default;

// ---------------------------------------------------------------------------------------------
// Counts and sizes

void GridBase::clamp_positions() {
  // The inner max keeps the range valid when there are no scrolling cells. The position then
  // equals the fixed count and names no cell, so code that indexes with it needs a validity check
  // first.
  auto clamp = [](int value, int fixed, int count) {
    return std::clamp(value, fixed, std::max(fixed, count - 1));
  };
  for (GridCoord* c : {&current_, &anchor_, &top_left_}) {
    c->col = clamp(c->col, fixed_cols_, ColCount());
    c->row = clamp(c->row, fixed_rows_, RowCount());
  }
}

void GridBase::set_counts(int cols, int rows) {
  cols = std::max(cols, 0);
  rows = std::max(rows, 0);
  // Read before the resize, since SizeChanged is told the old counts.
  const int old_cols = ColCount();
  const int old_rows = RowCount();
  if (cols == old_cols && rows == old_rows) return;
  col_widths_.resize(static_cast<size_t>(cols), default_col_width_);
  reserve_prefaulted(row_heights_, static_cast<size_t>(rows));
  row_heights_.resize(static_cast<size_t>(rows), default_row_height_);
  // Asks for memory back once less than half the capacity is in use: going from 1000000 rows to
  // 100 does, while a small cut keeps the room for growing again.
  if (static_cast<size_t>(rows) * 2 < row_heights_.capacity()) row_heights_.shrink_to_fit();
  // The fixed counts must be cut first, because clamp_positions uses them as its lower bounds.
  fixed_cols_ = std::min(fixed_cols_, cols);
  fixed_rows_ = std::min(fixed_rows_, rows);
  clamp_positions();
  // By now sizes, fixed counts and positions fit the new counts, but the bars have not been
  // refreshed yet.
  SizeChanged(old_cols, old_rows);
  update_scroll_bars();
  InvalidateGrid();
}

void GridBase::setColCount(int count) { set_counts(count, RowCount()); }

void GridBase::setRowCount(int count) { set_counts(ColCount(), count); }

void GridBase::set_fixed(int cols, int rows) {
  // Fixed cells may take up the whole axis, which leaves no scrolling cells.
  cols = std::clamp(cols, 0, ColCount());
  rows = std::clamp(rows, 0, RowCount());
  if (cols == fixed_cols_ && rows == fixed_rows_) return;
  fixed_cols_ = cols;
  fixed_rows_ = rows;
  clamp_positions();
  update_scroll_bars();
  InvalidateGrid();
}

void GridBase::setFixedCols(int count) { set_fixed(count, fixed_rows_); }

void GridBase::setFixedRows(int count) { set_fixed(fixed_cols_, count); }

// The result -1 stands both for a hidden column and for an index outside the grid.
int GridBase::ColWidths(int col) const {
  return valid_col(col) ? col_widths_[static_cast<size_t>(col)] : -1;
}

int GridBase::RowHeights(int row) const {
  return valid_row(row) ? row_heights_[static_cast<size_t>(row)] : -1;
}

void GridBase::setColWidth(int col, int width) {
  if (!valid_col(col)) return;
  // Negative widths are folded into -1, the mark for a hidden column; 0 stays a shown column of
  // which just the line is left.
  width = std::max(width, -1);
  int32_t& stored = col_widths_[static_cast<size_t>(col)];
  if (stored == width) return;
  stored = width;
  ColWidthsChanged();
}

void GridBase::setRowHeight(int row, int height) {
  if (!valid_row(row)) return;
  height = std::max(height, -1);
  int32_t& stored = row_heights_[static_cast<size_t>(row)];
  if (stored == height) return;
  stored = height;
  RowHeightsChanged();
}

// Overwrites the width of the existing columns too, including those set one by one, and shows
// hidden ones again because the default cannot be negative. Columns added later by set_counts
// start with it.
void GridBase::setDefaultColWidth(int width) {
  default_col_width_ = std::max(width, 0);
  std::fill(col_widths_.begin(), col_widths_.end(), default_col_width_);
  ColWidthsChanged();
}

// Works like setDefaultColWidth: individual heights are lost and hidden rows reappear.
void GridBase::setDefaultRowHeight(int height) {
  default_row_height_ = std::max(height, 0);
  std::fill(row_heights_.begin(), row_heights_.end(), default_row_height_);
  RowHeightsChanged();
}

void GridBase::setGridLineWidth(int width) {
  width = std::max(width, 0);
  if (width == line_width_) return;
  line_width_ = width;
  update_scroll_bars();
  InvalidateGrid();
}

void GridBase::setOptions(GridOptions options) {
  if (options == options_) return;
  options_ = options;
  verticalScrollBar()->setTracking(hasOption(goThumbTracking));
  horizontalScrollBar()->setTracking(hasOption(goThumbTracking));
  update_scroll_bars();
  InvalidateGrid();
}

// Columns are separated by vertical lines, hence the Vert options for the horizontal axis. One of
// the two options is enough to reserve line room along the whole axis, in fixed and scrolling
// cells alike.
int GridBase::horz_line_width() const {
  return (options_ & (goFixedVertLine | goVertLine)) != 0 ? line_width_ : 0;
}

// The counterpart for rows, which are separated by horizontal lines.
int GridBase::vert_line_width() const {
  return (options_ & (goFixedHorzLine | goHorzLine)) != 0 ? line_width_ : 0;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void GridBase::calc_axis(GridAxisDrawInfo& axis, const std::vector<int32_t>& sizes, int fixed,
                         int first, int extent, int line_width) const {
  // With extent 200, one fixed cell, first = 1, sizes of 64 and 1 pixel lines: the fixed boundary
  // is 65, cells 1 and 2 fit whole up to 195, cell 3 is cut off, and the grid boundary is held at
  // 200.
  const int count = static_cast<int>(sizes.size());
  axis.effective_line_width = line_width;
  axis.grid_extent = extent;
  axis.fixed_cell_count = fixed;
  axis.first_grid_cell = first;
  axis.grid_cell_count = count;
  int pos = 0;
  for (int i = 0; i < fixed; ++i) pos += room(sizes, i, line_width);
  axis.fixed_boundary = pos;
  // Starts just before the scrolling cells, so a loop from the first one to the last visible one
  // is empty when none fits.
  axis.last_visible_cell = fixed - 1;
  // The first scrolling cell counts as fully visible even when it is wider than the room, which
  // keeps ClampInView from trying to scroll it further.
  axis.last_full_visible_cell = first;
  axis.full_visible_boundary = pos;
  bool full = true;
  for (int i = first; i < count && pos < extent; ++i) {
    const int size = sizes[static_cast<size_t>(i)];
    if (size >= 0) {
      if (full && pos + size <= extent) {
        axis.last_full_visible_cell = i;
        axis.full_visible_boundary = pos + size + line_width;
      } else {
        // Once one cell is cut off, no later one may count as whole, not even one of size 0.
        full = false;
      }
      pos += size + line_width;
    } else if (full) {
      // A hidden cell between whole ones counts as whole but adds no pixels.
      axis.last_full_visible_cell = i;
    }
    axis.last_visible_cell = i;
  }
  axis.grid_boundary = std::min(pos, extent);
}

// Computed afresh at each call, so there is no cached layout to refresh after a change.
GridDrawInfo GridBase::CalcDrawInfo() const {
  GridDrawInfo info;
  calc_axis(info.horz, col_widths_, fixed_cols_, top_left_.col, viewport()->width(),
            horz_line_width());
  calc_axis(info.vert, row_heights_, fixed_rows_, top_left_.row, viewport()->height(),
            vert_line_width());
  return info;
}

int GridBase::VisibleRowCount() const {
  const GridAxisDrawInfo v = CalcDrawInfo().vert;
  if (v.first_grid_cell >= v.grid_cell_count) return 0;
  // Hidden rows in between are counted as well, and a single row that does not fit whole still
  // gives 1.
  return std::max(1, v.last_full_visible_cell - v.first_grid_cell + 1);
}

int GridBase::VisibleColCount() const {
  const GridAxisDrawInfo h = CalcDrawInfo().horz;
  if (h.first_grid_cell >= h.grid_cell_count) return 0;
  return std::max(1, h.last_full_visible_cell - h.first_grid_cell + 1);
}

int GridBase::cell_x(int col) const {
  return axis_position({col_widths_, fixed_cols_, top_left_.col, viewport()->width(),
                        horz_line_width()},
                       col);
}

int GridBase::cell_y(int row) const {
  return axis_position({row_heights_, fixed_rows_, top_left_.row, viewport()->height(),
                        vert_line_width()},
                       row);
}

// Empty for a cell that is hidden, scrolled away or outside the grid. The rectangle leaves out the
// trailing line and may reach past the viewport when the cell is cut off.
Rect GridBase::CellRect(int col, int row) const {
  const int x = cell_x(col);
  const int y = cell_y(row);
  if (x == off_screen || y == off_screen) return {};
  const int w = ColWidths(col);
  const int h = RowHeights(row);
  if (w < 0 || h < 0) return {};
  return {x, y, x + w, y + h};
}

std::pair<int, int> GridBase::axis_span(bool columns, int first, int last) const {
  const GridDrawInfo info = CalcDrawInfo();
  const GridAxisDrawInfo& axis = columns ? info.horz : info.vert;
  const std::vector<int32_t>& sizes = columns ? col_widths_ : row_heights_;
  first = std::max(first, 0);
  last = std::min(last, axis.last_visible_cell);
  // Scrolled-away ends are pulled to what is on screen. With one fixed cell and cell 5 first, 2..8
  // becomes 5..8, 0..3 becomes 0..0, and 2..3 becomes 5..0, which is empty.
  if (first >= axis.fixed_cell_count && first < axis.first_grid_cell) first = axis.first_grid_cell;
  if (last >= axis.fixed_cell_count && last < axis.first_grid_cell) last = axis.fixed_cell_count - 1;
  if (first > last) return {0, 0};
  const int start = columns ? cell_x(first) : cell_y(first);
  const int end_start = columns ? cell_x(last) : cell_y(last);
  if (start == off_screen || end_start == off_screen) return {0, 0};
  // The span ends before the last cell's trailing line; a hidden last cell adds nothing.
  return {start, end_start + std::max(0, static_cast<int>(sizes[static_cast<size_t>(last)]))};
}

Rect GridBase::BoxRect(int left, int top, int right, int bottom) const {
  // The corners may come in either order; a part that is not on screen is cut off by axis_span.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const auto [x0, x1] = axis_span(true, left, right);
  const auto [y0, y1] = axis_span(false, top, bottom);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1, y1};
}

GridCoord GridBase::MouseToCell(int x, int y) const {
  const GridDrawInfo info = CalcDrawInfo();
  auto find = [](const GridAxisDrawInfo& axis, const std::vector<int32_t>& sizes, int p) {
    // A point past the last cell lies on the background and belongs to no cell.
    if (p < 0 || p >= axis.grid_boundary) return -1;
    const int lw = axis.effective_line_width;
    int pos = 0;
    for (int i = 0; i < axis.fixed_cell_count; ++i) {
      const int r = room(sizes, i, lw);
      // The trailing line belongs to its cell, and cells without room are passed over. With a
      // fixed column of 64, a 1 pixel line and column 5 first, x = 64 hits column 0 and x = 65
      // hits column 5.
      if (r > 0 && p < pos + r) return i;
      pos += r;
    }
    for (int i = axis.first_grid_cell; i <= axis.last_visible_cell; ++i) {
      const int r = room(sizes, i, lw);
      if (r > 0 && p < pos + r) return i;
      pos += r;
    }
    return -1;
  };
  const int col = find(info.horz, col_widths_, x);
  const int row = find(info.vert, row_heights_, y);
  if (col < 0 || row < 0) return {-1, -1};
  return {col, row};
}

// ---------------------------------------------------------------------------------------------
// Scrolling

int GridBase::max_top_row() const {
  // The current top row is passed just to fill the Axis; max_first does not use it.
  return max_first({row_heights_, fixed_rows_, top_left_.row, viewport()->height(),
                    vert_line_width()});
}

int GridBase::max_left_col() const {
  return max_first({col_widths_, fixed_cols_, top_left_.col, viewport()->width(),
                    horz_line_width()});
}

void GridBase::update_scroll_bars() {
  // Setting range and value makes the bars call scrollContentsBy, which would write a half-updated
  // position back into top_left_; the flag stops that and nested calls of this method.
  if (updating_bars_) return;
  updating_bars_ = true;
  const int max_top = max_top_row();
  const int max_left = max_left_col();
  // Must come before the page steps and values, which are derived from top_left_. This may move
  // the grid without calling TopLeftChanged, so a caller that has to report the move must compare
  // for itself.
  top_left_.row = std::clamp(top_left_.row, fixed_rows_, std::max(fixed_rows_, max_top));
  top_left_.col = std::clamp(top_left_.col, fixed_cols_, std::max(fixed_cols_, max_left));
  QScrollBar* v = verticalScrollBar();
  // Bar value 0 stands for the first scrolling row. With 1 fixed row and a largest top row of 91
  // the range is 0 to 90, and top row 11 shows as 10.
  v->setRange(0, std::max(0, max_top - fixed_rows_));
  v->setPageStep(std::max(1, VisibleRowCount()));
  v->setValue(top_left_.row - fixed_rows_);
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, max_left - fixed_cols_));
  h->setPageStep(std::max(1, VisibleColCount()));
  h->setValue(top_left_.col - fixed_cols_);
  updating_bars_ = false;
}

void GridBase::set_top_left(int col, int row) {
  col = std::clamp(col, fixed_cols_, std::max(fixed_cols_, max_left_col()));
  row = std::clamp(row, fixed_rows_, std::max(fixed_rows_, max_top_row()));
  // Nothing is repainted or reported when the clamped position is the one already in place.
  if (col == top_left_.col && row == top_left_.row) return;
  top_left_ = {col, row};
  update_scroll_bars();
  InvalidateGrid();
  // Comes last, so a handler sees the new position and matching bars.
  TopLeftChanged();
}

// A fixed row is accepted but clamped to the first scrolling one; a row near the end stops at
// max_top_row.
void GridBase::setTopRow(int row) {
  if (!valid_row(row)) return;
  set_top_left(top_left_.col, row);
}

void GridBase::setLeftCol(int col) {
  if (!valid_col(col)) return;
  set_top_left(col, top_left_.row);
}

// The pixel deltas are ignored: the position is read from the bars in cells, and set_top_left
// repaints the viewport instead of shifting it.
void GridBase::scrollContentsBy(int, int) {
  if (updating_bars_) return;
  set_top_left(fixed_cols_ + horizontalScrollBar()->value(),
               fixed_rows_ + verticalScrollBar()->value());
}

void GridBase::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A larger viewport lowers the largest first cell, so update_scroll_bars may pull the grid back;
  // the saved position shows whether to report it.
  const GridCoord before = top_left_;
  update_scroll_bars();
  if (!(before == top_left_)) TopLeftChanged();
}

void GridBase::ClampInView(int col, int row) {
  if (!valid_cell(col, row)) return;
  const GridDrawInfo info = CalcDrawInfo();
  GridCoord top_left = top_left_;
  // Fixed rows need no scrolling. A row above the view becomes the top one, and a row below it
  // moves just far enough to be the last whole row.
  if (row >= fixed_rows_) {
    if (row < top_left.row) {
      top_left.row = row;
    } else if (row > info.vert.last_full_visible_cell) {
      top_left.row = first_showing_last({row_heights_, fixed_rows_, top_left_.row,
                                         info.vert.grid_extent, info.vert.effective_line_width},
                                        row);
    }
  }
  if (col >= fixed_cols_) {
    if (col < top_left.col) {
      top_left.col = col;
    } else if (col > info.horz.last_full_visible_cell) {
      top_left.col = first_showing_last({col_widths_, fixed_cols_, top_left_.col,
                                         info.horz.grid_extent, info.horz.effective_line_width},
                                        col);
    }
  }
  // Both axes go in together, giving one repaint and one notification.
  set_top_left(top_left.col, top_left.row);
}

// ---------------------------------------------------------------------------------------------
// Current cell and selection

GridRect GridBase::Selection() const {
  // anchor_ may lie on either side of current_, so the corners are sorted here.
  GridRect sel{std::min(anchor_.col, current_.col), std::min(anchor_.row, current_.row),
               std::max(anchor_.col, current_.col), std::max(anchor_.row, current_.row)};
  if (hasOption(goRowSelect)) {
    // Row selection widens the box to the scrolling columns but leaves anchor_ and current_ alone,
    // so the current column is still known.
    sel.left = fixed_cols_;
    sel.right = ColCount() - 1;
  }
  return sel;
}

// `before` has to be taken before anchor_, current_ or the options change. Both boxes are
// repainted, since cells may leave the selection as well as join it.
void GridBase::invalidate_selection_change(const GridRect& before) {
  const GridRect after = Selection();
  invalidate_pixels(BoxRect(before.left, before.top, before.right, before.bottom));
  invalidate_pixels(BoxRect(after.left, after.top, after.right, after.bottom));
}

void GridBase::setSelection(const GridRect& selection) {
  const int last_col = ColCount() - 1;
  const int last_row = RowCount() - 1;
  // Without a scrolling cell on both axes the clamps below would get a lower bound above the upper
  // one, which std::clamp does not allow.
  if (last_col < fixed_cols_ || last_row < fixed_rows_) return;
  const GridRect before = Selection();
  // Left and top become the anchor, right and bottom the current cell. SelectCell is not asked,
  // and the view does not scroll.
  anchor_ = {std::clamp(selection.left, fixed_cols_, last_col),
             std::clamp(selection.top, fixed_rows_, last_row)};
  current_ = {std::clamp(selection.right, fixed_cols_, last_col),
              std::clamp(selection.bottom, fixed_rows_, last_row)};
  invalidate_selection_change(before);
}

void GridBase::FocusCell(int col, int row, bool move_anchor) {
  MoveCurrent(col, row, move_anchor, true);
}

void GridBase::MoveCurrent(int col, int row, bool move_anchor, bool show) {
  if (!valid_cell(col, row) || col < fixed_cols_ || row < fixed_rows_) return;
  // Asked before any state changes, so a refusal leaves cell, selection and scrolling as they
  // were.
  if (!SelectCell(col, row)) return;
  const GridRect before = Selection();
  const GridCoord old = current_;
  current_ = {col, row};
  // Without goRangeSelect the anchor follows the current cell, so the selection cannot grow past
  // one cell, or one row with goRowSelect.
  if (move_anchor || !hasOption(goRangeSelect)) anchor_ = current_;
  // Scrolling comes first because the rectangles below are computed from top_left_; if it did
  // move, set_top_left has already asked for a full repaint.
  if (show) ClampInView(col, row);
  InvalidateCell(old.col, old.row);
  InvalidateCell(col, row);
  invalidate_selection_change(before);
}

bool GridBase::SelectCell(int col, int row) {
  // With no handler set, the move is allowed.
  bool can_select = true;
  if (OnSelectCell) OnSelectCell(this, col, row, can_select);
  return can_select;
}

// ---------------------------------------------------------------------------------------------
// Notifications

void GridBase::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void GridBase::ColWidthsChanged() {
  // New widths change how far the grid can scroll, so the range and top_left_ are corrected before
  // the repaint is requested.
  update_scroll_bars();
  InvalidateGrid();
}

void GridBase::RowHeightsChanged() {
  update_scroll_bars();
  InvalidateGrid();
}

void GridBase::SizeChanged(int, int) {}

void GridBase::ColumnMoved(int from, int to) {
  if (OnColumnMoved) OnColumnMoved(this, from, to);
}

void GridBase::RowMoved(int from, int to) {
  if (OnRowMoved) OnRowMoved(this, from, to);
}

namespace {

// The index after moving the item at `from` to `to`.
int moved_index(int index, int from, int to) {
  // Moving 1 to 4 turns 1 into 4 and 2, 3, 4 into 1, 2, 3; moving 4 to 1 turns 1, 2, 3 into 2, 3,
  // 4. Indexes outside the stretch stay.
  if (index == from) return to;
  if (from < to && index > from && index <= to) return index - 1;
  if (to < from && index >= to && index < from) return index + 1;
  return index;
}

void move_item(std::vector<int32_t>& sizes, int from, int to) {
  const auto first = sizes.begin();
  // Rotates just the stretch between the two places by one: {10, 20, 30, 40} becomes {20, 30, 10,
  // 40} for 0 to 2, and {30, 10, 20, 40} for 2 to 0.
  if (from < to) {
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else {
    std::rotate(first + to, first + from, first + from + 1);
  }
}

}  // namespace

void GridBase::MoveColumn(int from, int to) {
  if (!valid_col(from) || !valid_col(to) || from == to) return;
  move_item(col_widths_, from, to);
  // The current cell and the anchor stay with their column's content instead of their old index;
  // top_left_ keeps its index.
  current_.col = moved_index(current_.col, from, to);
  anchor_.col = moved_index(anchor_.col, from, to);
  ColumnMoved(from, to);
  ColWidthsChanged();
}

void GridBase::MoveRow(int from, int to) {
  if (!valid_row(from) || !valid_row(to) || from == to) return;
  // Same order as in MoveColumn: sizes and positions are moved before RowMoved, so its handler
  // sees the new arrangement.
  move_item(row_heights_, from, to);
  current_.row = moved_index(current_.row, from, to);
  anchor_.row = moved_index(anchor_.row, from, to);
  RowMoved(from, to);
  RowHeightsChanged();
}

// ---------------------------------------------------------------------------------------------
// Painting

void GridBase::invalidate_pixels(const Rect& rect) {
  if (rect.is_empty() || !can_invalidate()) return;
  // The cell's own right and bottom line belongs to it.
  viewport()->update(rect.left, rect.top, rect.width() + 1, rect.height() + 1);
}

void GridBase::InvalidateCell(int col, int row) { invalidate_pixels(CellRect(col, row)); }

void GridBase::InvalidateRow(int row) {
  if (!valid_row(row)) return;
  // BoxRect cuts the row down to the columns on screen, so a wide grid costs no more than the
  // visible part.
  invalidate_pixels(BoxRect(0, row, ColCount() - 1, row));
}

void GridBase::InvalidateCol(int col) {
  if (!valid_col(col)) return;
  invalidate_pixels(BoxRect(col, 0, col, RowCount() - 1));
}

void GridBase::InvalidateGrid() {
  if (can_invalidate()) viewport()->update();
}

void GridBase::paintEvent(QPaintEvent* event) {
  // The painter must open on the viewport, since that is the widget a scroll area paints on.
  QPainter painter(viewport());
  Paint(painter, event->rect());
}

void GridBase::DrawCells(QPainter& painter, int col, int row, int x, int y, int right,
                         int bottom, GridDrawState state, const QRect& dirty) {
  const GridDrawInfo info = CalcDrawInfo();
  const int hlw = info.horz.effective_line_width;
  const int vlw = info.vert.effective_line_width;
  const bool focused = hasFocus();
  const GridRect sel = Selection();
  const int rows = RowCount();
  const int cols = ColCount();
  // The cell (col, row) starts at pixel (x, y); right and bottom are limits for where a cell may
  // start, so the last one can reach past them.
  for (int r = row, top = y; top < bottom && r < rows; ++r) {
    const int height = row_heights_[static_cast<size_t>(r)];
    // A hidden row or column is skipped without moving the pixel position, as room does for the
    // layout.
    if (height < 0) continue;
    for (int c = col, left = x; left < right && c < cols; ++c) {
      const int width = col_widths_[static_cast<size_t>(c)];
      if (width < 0) continue;
      const Rect rect{left, top, left + width, top + height};
      // The extra pixel takes in the trailing line, so a cell is redrawn even when just its line
      // is dirty.
      if (dirty.intersects(QRect(left, top, width + 1, height + 1))) {
        GridDrawState cell_state = state;
        // Focus is marked only while the widget has keyboard focus; the selected state does not
        // depend on it.
        if (focused && c == current_.col && r == current_.row) cell_state |= gdFocused;
        if (c >= sel.left && c <= sel.right && r >= sel.top && r <= sel.bottom) {
          cell_state |= gdSelected;
        }
        DrawCell(painter, c, r, rect, cell_state);
      }
      left = rect.right + hlw;
    }
    top += height + vlw;
  }
}

void GridBase::Paint(QPainter& painter, const QRect& dirty) {
  const GridDrawInfo info = CalcDrawInfo();
  const int fx = info.horz.fixed_boundary;
  const int fy = info.vert.fixed_boundary;
  const int gx = info.horz.grid_boundary;
  const int gy = info.vert.grid_boundary;
  // Four regions are drawn: the fixed corner, the fixed rows over the scrolling columns, the fixed
  // columns beside the scrolling rows, and the scrolling cells. The first three carry gdFixed.
  DrawCells(painter, 0, 0, 0, 0, fx, fy, gdFixed, dirty);
  DrawCells(painter, top_left_.col, 0, fx, 0, gx, fy, gdFixed, dirty);
  DrawCells(painter, 0, top_left_.row, 0, fy, fx, gy, gdFixed, dirty);
  DrawCells(painter, top_left_.col, top_left_.row, fx, fy, gx, gy, 0, dirty);
  // Cells may leave their own origin and clip behind.
  painter.resetTransform();
  painter.setClipping(false);
  const QColor background = grid_background();
  // The viewport is not erased beforehand, so the rest has to be filled here. For a 500 by 400
  // viewport with cells up to 320 and 250, this strip covers x 320 to 500 down to y 250, and the
  // next one the full width below.
  if (gx < info.horz.grid_extent) {
    painter.fillRect(QRect(gx, 0, info.horz.grid_extent - gx, gy), background);
  }
  if (gy < info.vert.grid_extent) {
    painter.fillRect(QRect(0, gy, info.horz.grid_extent, info.vert.grid_extent - gy), background);
  }
}

QColor GridBase::grid_background() const { return palette().color(QPalette::Window); }

// Plain fill that tells fixed cells from the others by colour; the selected and focused states
// make no difference here.
void GridBase::DrawCell(QPainter& painter, int, int, const Rect& rect, GridDrawState state) {
  painter.fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()),
                   palette().color((state & gdFixed) != 0 ? QPalette::Button : QPalette::Base));
}
