// Standard grid: row heights from the cells' texts, the stretch column, fitted columns.

#include <gtest/gtest.h>

#include <QTest>

#include "grid_test_support.h"
#include "grids/grids_context.h"

namespace {

using grid_test::Test_Grid;

// Checks how the standard grid arrives at its sizes and scroll position: row heights from texts, a
// column that stretches to fill the width, fitted columns, automatic height and dragged column
// edges. The fixture puts its own context in force, and tests change touch mode or the minimum
// column width there before having the grid measure again. Expected heights are built from the
// font height read at the start, so they do not depend on the platform's font.
struct SizedGrid : ::testing::Test {
  SizedGrid() {
    t.grid.UpdateView();
    font_height = t.grid.getDcFont(0).height;
  }
  // The test's own touch mode and sizes, in force for the grid's whole life.
  Grids_Context grids;
  // Members are built in this order and destroyed in reverse, so the scope must stay between the
  // context it refers to and the grid.
  Grids_Context_Scope grids_in_force{grids};
  Test_Grid t{3, 8};
  int font_height = 0;
};

TEST_F(SizedGrid, RowHeightsFollowTheTexts) {
  const int plain = font_height + 4;
  EXPECT_EQ(t.grid.DefaultRowHeight(), plain);  // "Mg" in the normal element's font
  struct Case {
    const char* what;
    std::u16string text;
    int row_height_before;
    bool touch;
    int forced;  // from OnDrawCellSetRowHeight; 0 for none
    int want;
  };
  // The earlier height, 20 or 40, has no bearing on the result, except that -1 marks a hidden row,
  // which must stay hidden. Touch mode adds 8, and the handler's 55 replaces the height of the two
  // lines.
  const Case cases[] = {
      {"empty texts", u"", 20, false, 0, plain},
      {"one line", u"x", 40, false, 0, plain},
      {"three lines", u"a\nb\nc", 20, false, 0, 3 * font_height + 4},
      {"hidden row", u"x", -1, false, 0, -1},
      {"touch mode", u"", 20, true, 0, plain + 8},
      {"handler wins", u"a\nb", 20, false, 55, 55},
  };
  for (const Case& c : cases) {
    // Only column 1 of row 4 carries the text, so the row has to follow its tallest cell and not
    // the empty ones.
    t.on_cell = [&](GridCellData& cell) {
      if (cell.row == 4) cell.text = cell.col == 1 ? c.text : u"";
    };
    t.grid.OnDrawCellSetRowHeight = [&](Ost_standard_grid*, int, int& h) {
      if (c.forced != 0) h = c.forced;
    };
    grids.touch_mode = c.touch;
    t.grid.setRowHeight(4, c.row_height_before);
    t.grid.UpdateRowHeight(4, false);
    EXPECT_EQ(t.grid.RowHeights(4), c.want) << c.what;
  }
}

TEST_F(SizedGrid, NoRowsNoHeights) {
  t.grid.setRowCount(0);
  EXPECT_FALSE(t.grid.canCheckRowsHeight());
  t.grid.CheckVisibleRowsHeight();
  t.grid.checkAllRowsHeight();
  // A row that does not exist answers -1, the same value as a hidden one.
  EXPECT_EQ(t.grid.RowHeights(0), -1);
}

TEST_F(SizedGrid, StretchColumnFillsTheWidthButKeepsItsMinimum) {
  t.grid.setAlignColNumber(1);
  const int client = t.grid.viewport()->width();
  // The three columns have a grid line of one pixel each and the two others are 64 wide, so 131
  // pixels are taken: a viewport of 400 would leave 269.
  EXPECT_EQ(t.grid.ColWidths(1), client - (3 + 2 * 64));
  EXPECT_FALSE(t.grid.AlignColClamped());
  t.grid.setColWidths(1, 150);  // becomes the minimum
  EXPECT_EQ(t.grid.AlignColMinWidth(), 150);
  // The other columns and the lines now take 64 + 300 + 3 = 367 pixels. What remains is less than
  // 150, so the minimum holds and the column counts as clamped.
  t.grid.setColWidths(2, 300);
  EXPECT_EQ(t.grid.ColWidths(1), 150);
  EXPECT_TRUE(t.grid.AlignColClamped());
  t.grid.resize(1000, 300);
  EXPECT_EQ(t.grid.ColWidths(1), t.grid.viewport()->width() - (3 + 64 + 300));
}

TEST_F(SizedGrid, HeaderDoubleClickNearTheLeftEdgeFitsTheColumnToTheLeft) {
  t.on_cell = [](GridCellData& cell) {
    if (cell.col == 1 && cell.row > 0) cell.text = u"a rather long text of column one";
  };
  t.grid.setDblClickAdjustColumnSize(true);
  int head_clicks = 0;
  t.grid.OnDblClickHead = [&](Ost_standard_grid*, int, int) { ++head_clicks; };
  const Rect col2 = t.grid.CellRect(2, 0);
  // Three pixels inside column 2 still belongs to the edge it shares with column 1, so column 1 is
  // fitted, column 2 keeps its 64 and no header double click is reported.
  QTest::mouseDClick(t.grid.viewport(), Qt::LeftButton, {}, QPoint(col2.left + 3, 5));
  const int fitted = t.grid.ColWidths(1);
  EXPECT_GT(fitted, 150);
  EXPECT_EQ(t.grid.ColWidths(2), 64);
  EXPECT_EQ(fitted, t.grid.getCellsMaxWidth(1, 0));
  EXPECT_EQ(head_clicks, 0);
  // Column 1 has grown and pushed column 2 to the right, so the rectangle must be read again.
  const Rect middle = t.grid.CellRect(2, 0);
  QTest::mouseDClick(t.grid.viewport(), Qt::LeftButton, {}, QPoint(middle.left + 30, 5));
  EXPECT_EQ(head_clicks, 1);
}

TEST_F(SizedGrid, FittedColumnsHaveAMinimumWidth) {
  // With no text in the cells the minimum alone decides: 10 gives 11 and 30 gives 31.
  t.on_cell = [](GridCellData& cell) { cell.text.clear(); };
  // The context's minimum, the default first, plus the grid line.
  for (const int minimum : {10, 30}) {
    grids.min_column_width = minimum;
    EXPECT_EQ(t.grid.getCellsMaxWidth(2, 0), minimum + 1);
  }
  t.on_cell = [](GridCellData& cell) { cell.flags |= cf_text_ignored; };
  EXPECT_EQ(t.grid.GetCellTextWidth(2, 3), 0);
}

}  // namespace

namespace {

TEST_F(SizedGrid, AutoSizeMakesTheGridAsTallAsItsRows) {
  t.grid.setRowCount(5);
  t.grid.setAutoSize(true);
  int sum = 0;
  for (int r = 0; r < 5; ++r) sum += t.grid.RowHeights(r) + t.grid.GridLineWidth();
  EXPECT_EQ(t.grid.height(), sum + 2);
}

TEST_F(SizedGrid, CurrentRowIsBroughtIntoViewCentredOrNot) {
  t.grid.setRowCount(200);
  t.grid.setRow(120);
  const int visible = t.grid.VisibleRowCount();
  EXPECT_TRUE(t.grid.IsCurrentRowVisible());
  t.grid.SetCurrentRowVisible(true);
  // Half the visible rows go above the current one, in whole numbers: with 15 visible the top row
  // would be 120 - 7 = 113.
  EXPECT_EQ(t.grid.TopRow(), 120 - visible / 2);
  // Leaves the current row at 120, now above the view, so that the next call has something to
  // bring back.
  t.grid.setTopRow(150);
  t.grid.SetCurrentRowVisible(false);  // above the top: four rows of context
  EXPECT_EQ(t.grid.TopRow(), 116);
  t.grid.SelectRow(190);
  EXPECT_EQ(t.grid.Row(), 190);
  EXPECT_TRUE(t.grid.IsCurrentRowVisible());
}

TEST_F(SizedGrid, HeaderClicksAndTouchGrips) {
  // Adds column sizing to the options already set; the drags below depend on it.
  t.grid.setOptions(t.grid.Options() | goColSizing);
  std::vector<std::pair<int, int>> clicks;
  t.grid.OnClickHead = [&](Ost_standard_grid*, int col, int row) { clicks.emplace_back(col, row); };
  const Rect head = t.grid.CellRect(1, 0);
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, QPoint(head.left + 20, 5));
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 0}}));
  // A press on the grip sizes the column and is no header click; the grip is 7 pixels wide,
  // 17 in touch mode.
  for (const bool touch : {false, true}) {
    grids.touch_mode = touch;
    const int boundary = t.grid.CellRect(1, 0).right;
    const int before = t.grid.ColWidths(1);
    // In touch mode the press is 7 pixels past the boundary, out of reach of the normal grip, so
    // the second pass succeeds only with the wider one.
    const QPoint grip(boundary + (touch ? 7 : 3), 5);
    QTest::mousePress(t.grid.viewport(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(t.grid.viewport(), grip + QPoint(10, 0));
    QTest::mouseRelease(t.grid.viewport(), Qt::LeftButton, {}, grip + QPoint(10, 0));
    EXPECT_EQ(t.grid.ColWidths(1), before + 10) << touch;
  }
  EXPECT_EQ(clicks.size(), 1u);
  // Past the last cell: columns ending exactly at the grid's edge leave the last grip there.
  grids.touch_mode = false;
  const int edge = t.grid.viewport()->width();
  const int last = t.grid.ColCount() - 1;
  // The last pixel is left for the grid line, so that the column and its line end exactly at the
  // viewport's edge.
  t.grid.setColWidth(last, edge - t.grid.CellRect(last, 0).left - 1);
  ASSERT_EQ(t.grid.CellRect(last, 0).right + 1, edge);
  const int designed = t.grid.ColWidths(last);
  // Pixel edge - 1 is the last one inside the viewport, and dragging from there to edge - 21
  // narrows the column by 20.
  QTest::mousePress(t.grid.viewport(), Qt::LeftButton, {}, QPoint(edge - 1, 5));
  QTest::mouseMove(t.grid.viewport(), QPoint(edge - 21, 5));
  QTest::mouseRelease(t.grid.viewport(), Qt::LeftButton, {}, QPoint(edge - 21, 5));
  EXPECT_EQ(t.grid.ColWidths(last), designed - 20);
  EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
