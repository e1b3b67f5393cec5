// GridBase: geometry, scrolling by cells, navigation, selection, sizing and moving.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <set>

#include "grids/grid_base.h"
#include "qt_test_application.h"

namespace {

// Records the cells it is asked to draw.
class RecordingGrid : public GridBase {
 public:
  // Without scroll bars and frame the viewport fills the whole widget, so the pixel positions in
  // the tests count from the widget's own corner.
  RecordingGrid() {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
  }
  std::set<int> drawn_rows;
  int drawn_cells = 0;
  using GridBase::CalcSizingState;
  using GridBase::max_top_row;

 protected:
  // Notes the cell first and then lets the base class paint it, so recording does not change the
  // picture. Rows go into a set, so a row counts once however many of its cells are drawn.
  void DrawCell(QPainter& painter, int col, int row, const Rect& rect,
                GridDrawState state) override {
    drawn_rows.insert(row);
    ++drawn_cells;
    GridBase::DrawCell(painter, col, row, rect, state);
  }
};

// A 5 x 10 grid 400 x 300 pixels: columns 64 wide, rows 24 high, lines of 1.
struct BaseGridFixture : ::testing::Test {
  void SetUp() override {
    grid.resize(400, 300);
    grid.setRowCount(10);
  }
  // sendEvent delivers the key before it returns and does not take ownership, so the event can
  // live on the stack and the grid can be checked at once.
  void press_key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&grid, &event);
  }
  QApplication& app = test_application();
  RecordingGrid grid;
};

TEST_F(BaseGridFixture, CellsLieSideBySideAndHiddenOnesTakeNoRoom) {
  EXPECT_EQ(grid.CellRect(0, 0), (Rect{0, 0, 64, 24}));
  // Column 1 starts after column 0 and its line, at 64 + 1 = 65, and ends at 65 + 64 = 129;
  // likewise row 1 runs from 25 to 49. Right and bottom lie just past the cell.
  EXPECT_EQ(grid.CellRect(1, 1), (Rect{65, 25, 129, 49}));
  // A width of -1 hides the column together with its line, so column 2 moves to 65, where column 1
  // was.
  grid.setColWidth(1, -1);
  EXPECT_EQ(grid.CellRect(1, 1), Rect{});
  EXPECT_EQ(grid.CellRect(2, 1), (Rect{65, 25, 129, 49}));
  EXPECT_EQ(grid.MouseToCell(70, 30), (GridCoord{2, 1}));
  EXPECT_EQ(grid.MouseToCell(64, 24), (GridCoord{0, 0}));  // the cell's own lines
  EXPECT_EQ(grid.MouseToCell(399, 10), (GridCoord{-1, -1}));  // right of the last column
  EXPECT_EQ(grid.BoxRect(0, 0, 2, 1), (Rect{0, 0, 129, 49}));
}

TEST_F(BaseGridFixture, IndicesOutsideTheGridAreIgnored) {
  for (const int bad : {-5, 2'000'000}) {
    EXPECT_EQ(grid.ColWidths(bad), -1);
    EXPECT_EQ(grid.RowHeights(bad), -1);
    EXPECT_EQ(grid.CellRect(bad, 1), Rect{});
    EXPECT_EQ(grid.CellRect(1, bad), Rect{});
    grid.setRowHeight(bad, 50);
    grid.setColWidth(bad, 50);
    grid.setTopRow(bad);
    grid.FocusCell(1, bad, true);
    grid.FocusCell(bad, 1, true);
    grid.InvalidateRow(bad);
    grid.InvalidateCell(bad, bad);
    grid.MoveColumn(bad, 1);
  }
  // The current cell and the top row are still the first ones past the fixed column and row.
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.TopRow(), 1);
  EXPECT_EQ(grid.RowHeights(9), 24);
}

TEST_F(BaseGridFixture, ScrollBarsCountRowsOfAMillionRowGrid) {
  grid.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid.setRowCount(1'000'000);
  // A taller last row means fewer rows fit at the end, so the last top row can't be found from the
  // default height alone.
  grid.setRowHeight(999'999, 100);
  const int visible = grid.VisibleRowCount();
  EXPECT_GT(visible, 5);
  // The last rows fill the screen when scrolled to the end.
  const int max_top = grid.max_top_row();
  grid.setTopRow(999'999);
  EXPECT_EQ(grid.TopRow(), max_top);
  // The bar counts from 0 while the first scrolling row is 1, after the fixed row; so value
  // 499,999 below means top row 500,000.
  EXPECT_EQ(grid.verticalScrollBar()->maximum(), max_top - 1);
  EXPECT_EQ(grid.verticalScrollBar()->value(), max_top - 1);
  grid.verticalScrollBar()->setValue(499'999);
  EXPECT_EQ(grid.TopRow(), 500'000);
}

TEST_F(BaseGridFixture, PaintAsksOnlyForCellsOnScreen) {
  grid.setRowCount(1'000'000);
  grid.setTopRow(500'000);
  QImage image(grid.viewport()->size(), QImage::Format_RGB32);
  grid.viewport()->render(&image);
  // A row takes 24 pixels and a line of 1, so 300 / 25 + 1 = 13; the check allows one more.
  const int rows_on_screen = 300 / 25 + 1;
  EXPECT_LE(static_cast<int>(grid.drawn_rows.size()), rows_on_screen + 1);
  EXPECT_TRUE(grid.drawn_rows.count(0));
  EXPECT_TRUE(grid.drawn_rows.count(500'000));
  // Row 0 is fixed and is drawn at every scroll position, but row 1 has scrolled away.
  EXPECT_FALSE(grid.drawn_rows.count(1));
}

TEST_F(BaseGridFixture, KeysMoveTheCurrentCell) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    GridCoord expected;
  };
  grid.FocusCell(2, 5, true);
  const int page = grid.VisibleRowCount();
  // Each key starts from the cell the previous one reached, so the order of the cases matters.
  // Home stops at column 1 because column 0 is fixed, and the max keeps a long page from going
  // above row 1: with 9 rows on a page, 9 - 9 = 0 becomes 1.
  const Case cases[] = {
      {Qt::Key_Down, Qt::NoModifier, {2, 6}},
      {Qt::Key_Up, Qt::NoModifier, {2, 5}},
      {Qt::Key_Right, Qt::NoModifier, {3, 5}},
      {Qt::Key_Home, Qt::NoModifier, {1, 5}},
      {Qt::Key_End, Qt::NoModifier, {4, 5}},
      {Qt::Key_Home, Qt::ControlModifier, {1, 1}},
      {Qt::Key_End, Qt::ControlModifier, {4, 9}},
      {Qt::Key_PageUp, Qt::NoModifier, {4, std::max(1, 9 - page)}},
      {Qt::Key_Left, Qt::NoModifier, {3, std::max(1, 9 - page)}},
  };
  for (const Case& c : cases) {
    press_key(c.key, c.modifiers);
    EXPECT_EQ((GridCoord{grid.Col(), grid.Row()}), c.expected) << "key " << c.key;
  }
}

TEST_F(BaseGridFixture, PageDownScrollsByTheRowsOnScreen) {
  grid.setRowCount(1000);
  const int page = grid.VisibleRowCount();
  press_key(Qt::Key_PageDown);
  EXPECT_EQ(grid.TopRow(), 1 + page);
  EXPECT_EQ(grid.Row(), 1 + page);
  press_key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid.Row(), 999);
  EXPECT_EQ(grid.TopRow(), grid.max_top_row());
  // Hidden rows are stepped over.
  grid.setRowHeight(998, -1);
  press_key(Qt::Key_Up);
  // From row 999, Up passes the hidden 998.
  EXPECT_EQ(grid.Row(), 997);
}

TEST_F(BaseGridFixture, SelectCellCanRefuseAndShiftExtendsTheSelection) {
  // Clearing the flag refuses the cell, so focusing row 3 leaves the current row at 1.
  grid.OnSelectCell = [](GridBase*, int, int row, bool& can) { can = row != 3; };
  grid.FocusCell(1, 3, true);
  EXPECT_EQ(grid.Row(), 1);
  grid.FocusCell(2, 4, true);
  press_key(Qt::Key_Down, Qt::ShiftModifier);
  press_key(Qt::Key_Right, Qt::ShiftModifier);
  // The corner at column 2, row 4 stays put while Shift moves the other one to column 3, row 5.
  EXPECT_EQ(grid.Selection(), (GridRect{2, 4, 3, 5}));
  grid.setOptions(grid.Options() | goRowSelect);
  // Row select widens the same rows to columns 1 to 4, without the fixed column.
  EXPECT_EQ(grid.Selection(), (GridRect{1, 4, 4, 5}));
}

TEST_F(BaseGridFixture, DraggingAHeaderGripSizesTheColumnAndMovingMovesIt) {
  grid.setOptions(grid.Options() | goColSizing | goColMoving);
  grid.show();
  GridSizingState state;
  int index = 0;
  int pos = 0;
  int offset = 0;
  // 129 is the right edge of column 1, so the grip there sizes that column and not the one after
  // it.
  grid.CalcSizingState(129, 10, state, index, pos, offset);
  EXPECT_EQ(state, GridSizingState::col_sizing);
  EXPECT_EQ(index, 1);
  grid.CalcSizingState(129, 40, state, index, pos, offset);  // not in the header row
  EXPECT_EQ(state, GridSizingState::normal);

  QWidget* view = grid.viewport();
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(129, 10));
  QTest::mouseMove(view, QPoint(150, 10));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(150, 10));
  // Dragged from 129 to 150, the column grows by 21 pixels: 64 + 21 = 85.
  EXPECT_EQ(grid.ColWidths(1), 85);

  std::pair<int, int> moved{-1, -1};
  grid.OnColumnMoved = [&](GridBase*, int from, int to) { moved = {from, to}; };
  // The narrower width marks column 3, so the widths show that the columns really changed places.
  // Column 2 now spans 151 to 215 and column 3 spans 216 to 246, which puts the press at 200 and
  // the release at 240 inside them, away from the edges.
  grid.setColWidth(3, 30);
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(200, 10));  // column 2
  QTest::mouseMove(view, QPoint(240, 10));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(240, 10));  // column 3
  EXPECT_EQ(moved, (std::pair<int, int>{2, 3}));
  EXPECT_EQ(grid.ColWidths(2), 30);
  EXPECT_EQ(grid.ColWidths(3), 64);
}

}  // namespace
