// Ost_standard_grid: row heights from the cells' texts, the stretch column and fitted columns.

#include <QApplication>
#include <QImage>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "grids/ost_standard_grid.h"
#include "ui/draw_text.h"
#include "ui/drawing.h"

namespace {

// Raised while checkAllRowsHeight sets a grid's height, which re-enters the size notifications.
bool setting_grid_height = false;

// A rectangle wider and taller than any cell.
constexpr int unbounded = 100000;

// A count rather than a flag, because the scopes nest: UpdateRowHeight holds one while
// findRowHeight adds a second, so the counter goes 1, 2, 1, and back to 0 only when the outermost
// scope ends. The destructor also covers the early returns.
struct Measuring {
  explicit Measuring(int& counter) : counter_(counter) { ++counter_; }
  ~Measuring() { --counter_; }
  // A copy would decrement the counter a second time without having raised it.
  Measuring(const Measuring&) = delete;
  Measuring& operator=(const Measuring&) = delete;
  int& counter_;
};

}  // namespace

// Created on first use and kept for later measurements. The image can be tiny because callers only
// calculate text rectangles on it and draw nothing.
Canvas& Ost_standard_grid::measure_canvas() {
  if (!measure_canvas_) {
    measure_image_ = std::make_unique<QImage>(8, 8, QImage::Format_RGB32);
    measure_canvas_ = std::make_unique<Canvas>(measure_image_.get());
  }
  return *measure_canvas_;
}

// ---------------------------------------------------------------------------------------------
// Measuring texts

int Ost_standard_grid::measure_text_height(const Ost_FONT& font, int width, unsigned flags,
                                           const std::u16string& text) {
  const int line = font.height;
  if (text.empty()) return line + 4;
  Canvas& canvas = measure_canvas();
  canvas.set_font(*font.font);
  const int measured = draw_cell_text(canvas, font.char_width, clBlack, {0, 0, width, 20}, text,
                                      flags | DT_EDITCONTROL | DT_CALCRECT);
  // A result below one full line is replaced by the height of an empty cell. With a line of 16, a
  // measured 15 gives 15 / 16 = 0 and so 20, while 16 or 35 is returned as it is.
  return measured / line < 1 ? line + 4 : measured;
}

// Works on the current cell: the width and the format come from text_rect_ and cell_, so
// getCellData must have filled them for this cell first. CalcCellHeight takes both from its caller
// instead.
int Ost_standard_grid::calculateCellHeight(const std::u16string& text, int font_index) {
  const Ost_FONT& font = getDcFont(font_index);
  return measure_text_height(font, text_rect_.width(), cell_.text_format, text);
}

int Ost_standard_grid::CalcCellHeight(int type, int width, unsigned flags,
                                      const std::u16string& text) {
  if (one_line_list_) {
    flags = (flags & ~(DT_WORDBREAK | DT_SINGLELINE)) | DT_SINGLELINE;
  }
  const Ost_FONT& font = getDcFont(getTextElem(getTextElemIndex(type)).font_index);
  return measure_text_height(font, width, flags, text);
}

int Ost_standard_grid::calculateCellWidth(const std::u16string& text, int font_index) {
  const Ost_FONT& font = getDcFont(font_index);
  Canvas& canvas = measure_canvas();
  canvas.set_font(*font.font);
  Rect rect{0, 0, unbounded, unbounded};
  draw_text(canvas, rect, text, DT_CALCRECT | DT_EDITCONTROL | cell_.text_format);
  return rect.width() + font.char_width;
}

int Ost_standard_grid::CalcCellWidth(int type, const std::u16string& text) {
  const Ost_FONT& font = getDcFont(getTextElem(getTextElemIndex(type)).font_index);
  Canvas& canvas = measure_canvas();
  canvas.set_font(*font.font);
  Rect rect{0, 0, unbounded, unbounded};
  draw_text(canvas, rect, text, DT_CALCRECT | DT_EDITCONTROL | DT_SINGLELINE);
  return rect.width() + font.char_width;
}

void Ost_standard_grid::SetDefaultRowHeight() {
  // The width of 1000 leaves the two letters ample room on one line, so the result is the height
  // of a single line in the normal font.
  const int height = CalcCellHeight(gctNormal, 1000, 0, u"Mg");
  if (height != DefaultRowHeight()) setDefaultRowHeight(height);
}

// ---------------------------------------------------------------------------------------------
// Row heights

int Ost_standard_grid::findRowHeight(int col, int row, bool for_editor) {
  const Rect rect{0, 0, ColWidths(col) + GridLineWidth() - 1, 1};
  Measuring measuring(measuring_);
  // A cell without data or without a text part gives 0, which leaves the row's height to the other
  // columns and the default in UpdateRowHeight.
  if (!getCellData(col, row, for_editor, -1, rect)) return 0;
  // The handler runs before measuring, since the width of text_rect_ decides where the text wraps.
  if (OnCellTextRect) OnCellTextRect(this, text_rect_, cell_);
  if (!cell_.has_parts(part_text)) return 0;
  int height = 0;
  if (!cell_.text.empty()) height = calculateCellHeight(cell_.text, cell_.elem.font_index);
  // The subtext stands below the text, so the heights add up: 20 and 18 give 38.
  if (!cell_.subtext.empty()) {
    height += calculateCellHeight(cell_.subtext, getTextElem(te_subtext).font_index);
  }
  return height;
}

int Ost_standard_grid::UpdateRowHeight(int row, bool for_editor) {
  // The -1 tells checkAllRowsHeight to leave the row out of its sum.
  if (!valid_row(row)) return -1;
  if (!valid_data_) return RowHeights(row);
  Measuring measuring(measuring_);
  int height = DefaultRowHeight();
  for (int col = 0; col < ColCount(); ++col) {
    // A width of -1 marks a hidden column, whose texts must not make the row taller.
    if (ColWidths(col) == -1) continue;
    height = std::max(height, findRowHeight(col, row, for_editor && col == Col()));
  }
  if (const Grids_Context& grids = grids_context(); grids.touch_mode)
    height = std::max(height, DefaultRowHeight() + 2 * grids.touch_mode_margin);
  if (OnDrawCellSetRowHeight) OnDrawCellSetRowHeight(this, AdjustRowNumber(row), height);
  // Rows with height -1 are hidden and stay so. The measuring scope is still open here, so
  // RowHeightsChanged returns at once, and the callers refresh the scroll bars and the picture
  // once after their loops.
  if (height != RowHeights(row) && RowHeights(row) != -1) setRowHeight(row, height);
  return height;
}

bool Ost_standard_grid::canCheckRowsHeight() const {
  if (!auto_row_height_ || RowCount() < 1 || !isVisible()) return false;
  return parentWidget() == nullptr || parentWidget()->isVisible();
}

void Ost_standard_grid::CheckVisibleRowsHeight() {
  if (!canCheckRowsHeight()) return;
  for (int row = 0; row < FixedRows(); ++row) UpdateRowHeight(row, false);
  // Goes one row past the visible count to include a row cut off at the bottom: with top row 10
  // and 5 visible rows, rows 10 to 15 are measured.
  for (int row = TopRow(); row < RowCount() && row < TopRow() + VisibleRowCount() + 1; ++row) {
    UpdateRowHeight(row, false);
  }
  update_scroll_bars();
  InvalidateGrid();
}

void Ost_standard_grid::checkAllRowsHeight() {
  // The resize below can come back here through resizeEvent and updateColsRowsSizes; this stops
  // the second pass.
  if (setting_grid_height) return;
  if (canCheckRowsHeight()) {
    const int line = GridLineWidth();
    long long sum = 0;
    for (int row = 0; row < RowCount(); ++row) {
      const int height = UpdateRowHeight(row, false);
      if (height >= 0) sum += height + line;
    }
    if (OnRowSizeChanged) OnRowSizeChanged(this);
    if (auto_size_) {
      // Three rows of 20 with a line of 1 sum to 63 and give a height of 65. The sum is 64 bits
      // wide and capped at 16777216 before it is narrowed to int.
      int height = static_cast<int>(std::min<long long>(sum + 2, 1 << 24));
      // When the stretch column is held at its minimum, the columns may be wider than the view, so
      // room is added for a horizontal scroll bar.
      if (align_clamped_) height += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      setting_grid_height = true;
      resize(width(), height);
      setting_grid_height = false;
    }
  }
  if (!auto_size_) {
    update_scroll_bars();
    InvalidateGrid();
  }
}

// ---------------------------------------------------------------------------------------------
// The stretch column and size updates

void Ost_standard_grid::recalcAlignColSize(int width) {
  if (width == -1) width = viewport()->width();
  align_clamped_ = false;
  if (align_col_ < 0 || !valid_col(align_col_)) return;
  int others = 0;
  for (int col = 0; col < ColCount(); ++col) {
    if (col != align_col_) others += std::max(ColWidths(col), 0);
  }
  // The stretch column gets what the others leave: for a width of 500, three columns, lines of 1
  // and other widths of 100 and 150, that is 500 - (3 + 250) = 247. A hidden column counts as 0
  // wide, but its line is still subtracted.
  int w = width - (ColCount() * GridLineWidth() + others);
  if (w < align_col_min_width_) {
    w = align_col_min_width_;
    align_clamped_ = true;
  }
  if (w != ColWidths(align_col_)) setColWidth(align_col_, w);
}

std::vector<int> Ost_standard_grid::stretchColumns() const {
  if (!valid_col(align_col_) || ColWidths(align_col_) < 0) return {};
  return {align_col_};
}

void Ost_standard_grid::updateColsRowsSizes(int width) {
  if (!valid_data_) return;
  // Cleared while the stretch column changes, so its own notification does not come back here.
  valid_data_ = false;
  recalcAlignColSize(width);
  valid_data_ = true;
  // Rows come after the columns because text wraps at the column widths, and after valid_data_ is
  // restored because UpdateRowHeight measures nothing while it is false.
  if (auto_size_) checkAllRowsHeight();
  else CheckVisibleRowsHeight();
}

void Ost_standard_grid::setAlignColNumber(int col) {
  if (col == align_col_) return;
  align_col_ = col;
  ColWidthsChanged();
}

void Ost_standard_grid::setColWidths(int col, int width) {
  if (!valid_col(col)) return;
  // For the stretch column the given width becomes its minimum. It is stored before the width
  // changes, so a recalculation set off by the change already uses it.
  if (col == align_col_) align_col_min_width_ = width;
  setColWidth(col, std::max(width, -1));
}

void Ost_standard_grid::setAutoSize(bool on) {
  if (on == auto_size_) return;
  auto_size_ = on;
  if (on) updateColsRowsSizes(-1);
}

void Ost_standard_grid::resizeEvent(QResizeEvent* event) {
  GridBase::resizeEvent(event);
  if (repaint_) updateColsRowsSizes(viewport()->width());
}

void Ost_standard_grid::ColWidthsChanged() {
  GridBase::ColWidthsChanged();
  const bool user_sizing = sizing_state() == GridSizingState::col_sizing;
  updateColsRowsSizes(-1);
  // The nested notification from the stretch column finds valid_data_ false and raises no event,
  // so the handler is called only for the user's own sizing.
  if (valid_data_ && user_sizing && OnColSizeChanged) OnColSizeChanged(this);
}

void Ost_standard_grid::RowHeightsChanged() {
  if (measuring_ > 0 || paint_lock_) return;
  GridBase::RowHeightsChanged();
}

void Ost_standard_grid::SizeChanged(int old_col_count, int old_row_count) {
  if (use_checks_ && FixedCols() >= 1 && RowCount() > old_row_count) {
    checks_.SetSize(RowCount());
  }
  GridBase::SizeChanged(old_col_count, old_row_count);
  updateColsRowsSizes(-1);
}

void Ost_standard_grid::TopLeftChanged() {
  GridBase::TopLeftChanged();
  // Rows scrolled into view may not have been measured yet, since only the visible ones are kept
  // up to date.
  CheckVisibleRowsHeight();
}

// ---------------------------------------------------------------------------------------------
// Fitting columns

int Ost_standard_grid::GetCellTextWidth(int col, int row) {
  Measuring measuring(measuring_);
  if (!getCellData(col, row, false, -1, {0, 0, unbounded, unbounded})) return 0;
  if (OnCellTextRect) OnCellTextRect(this, text_rect_, cell_);
  int width = 0;
  if (cell_.has_parts(part_text) && !cell_.has_flags(cf_text_ignored)) {
    if (!cell_.text.empty()) width = calculateCellWidth(cell_.text, cell_.elem.font_index);
    if (!cell_.subtext.empty()) {
      // Text and subtext are stacked, so the wider one counts, unlike the heights in
      // findRowHeight, which are added.
      width = std::max(width,
                       calculateCellWidth(cell_.subtext, getTextElem(te_subtext).font_index));
    }
  }
  // The measuring rectangle starts at 0, so its left edge now holds the indent in front of the
  // text: a text of 80 indented by 20 needs 100.
  return width + text_rect_.left;
}

int Ost_standard_grid::getCellsMaxWidth(int col, int row_limit) {
  // A limit of 0 means all rows. Counting starts at row 0, so fixed rows take part and use up the
  // limit too.
  const int rows = row_limit == 0 ? RowCount() : std::min(row_limit, RowCount());
  int width = 0;
  for (int row = 0; row < rows; ++row) width = std::max(width, GetCellTextWidth(col, row));
  return std::max(width, grids_context().min_column_width) + GridLineWidth();
}

// Steps left over hidden columns and stops at the first column after the fixed ones, even if that
// one is hidden.
int Ost_standard_grid::getNearestVisibleColumn(int col) const {
  while (col > FixedCols() && ColWidths(col) == -1) --col;
  return col;
}

void Ost_standard_grid::adjustColumnSize(int col, int row_limit) {
  if (!valid_col(col)) return;
  const int target = getNearestVisibleColumn(col);
  // The stretch column is skipped because recalcAlignColSize sets its width from the remaining
  // space; fitting it would only change its minimum.
  if (target == align_col_ || target < FixedCols()) return;
  setColWidths(target, getCellsMaxWidth(target, row_limit));
}
