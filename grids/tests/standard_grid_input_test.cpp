// Standard grid: checks, mouse, keys, wheel, clipboard and bad input.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <random>
#include <vector>

#include "grid_test_support.h"

namespace {

using grid_test::Test_Grid;

// Drives the standard grid with simulated mouse, key and wheel events and compares its state and
// handler calls with what is expected. The fixture switches row checks on and records the calls of
// both check handlers, while its scan of the rows gives a second count to hold against the grid's
// own. Tests outside the fixture build a grid of their own for the wheel, clipboard, links, check
// boxes and out-of-range indices.
struct CheckedGrid : ::testing::Test {
  CheckedGrid() {
    t.grid.setUseChecks(true);
    t.grid.UpdateView();
    t.grid.OnCheckChanged = [this](Ost_standard_grid*, std::pair<int, int> range) {
      ranges.push_back(range);
    };
    t.grid.OnCheckRowChanged = [this](Ost_standard_grid*, int row, bool old_state) {
      row_changes.emplace_back(row, old_state);
    };
  }
  // The point is taken from the cell's present rectangle, in viewport coordinates, so ask again
  // after anything that moves cells.
  QPoint at(int col, int row) {
    const Rect r = t.grid.CellRect(col, row);
    return {r.left + 5, r.top + 3};
  }
  void click(int col, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, modifiers, at(col, row));
  }
  // Scans from row 0, so a check that landed on the header row would show up as an extra entry.
  std::vector<int> checked() const {
    std::vector<int> rows;
    for (int r = 0; r < t.grid.RowCount(); ++r) {
      if (t.grid.getChecks(r)) rows.push_back(r);
    }
    return rows;
  }
  Test_Grid t{4, 10};
  std::vector<std::pair<int, int>> ranges;
  std::vector<std::pair<int, bool>> row_changes;
};

TEST_F(CheckedGrid, CtrlARaisesOneChangeForAllRows) {
  // One of the ten rows takes no check, so the count is 9, though the single reported range spans
  // 0 to 9.
  t.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(t.grid.CheckCount(), 9);
  EXPECT_EQ(checked().size(), 9u);
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 9}}));
  t.key(Qt::Key_A, Qt::ControlModifier);  // nothing left to change
  EXPECT_EQ(ranges.size(), 1u);
  t.grid.ClearChecks();
  EXPECT_EQ(t.grid.CheckCount(), 0);
  EXPECT_FALSE(t.grid.IsChecked());
}

TEST_F(CheckedGrid, ClicksCheckRows) {
  struct Step {
    int col;
    int row;
    Qt::KeyboardModifiers modifiers;
    std::vector<int> want;
  };
  t.grid.setGridRow(3);
  // The steps build on one another, each starting from the checks and current row the last one
  // left, so their order matters. Shift at row 7 gives 5, 6, 7 because the click before it made
  // row 5 current and dropped the older checks.
  const Step steps[] = {
      {2, 6, Qt::ShiftModifier, {3, 4, 5, 6}},  // from the row current before the press
      {2, 8, Qt::ControlModifier, {3, 4, 5, 6, 8}},
      {2, 4, Qt::ControlModifier, {3, 5, 6, 8}},
      {2, 2, Qt::NoModifier, {}},  // a plain click on an unchecked data cell clears
      {0, 5, Qt::NoModifier, {5}},  // on the fixed column: this row only
      {2, 7, Qt::ShiftModifier, {5, 6, 7}},
      {1, 6, Qt::NoModifier, {6}},  // on a checked row: only it
  };
  for (const Step& s : steps) {
    click(s.col, s.row, s.modifiers);
    EXPECT_EQ(checked(), s.want) << "click at row " << s.row;
    EXPECT_EQ(t.grid.CheckCount(), static_cast<int>(s.want.size()));
  }
}

TEST_F(CheckedGrid, RecheckingChangesNothing) {
  EXPECT_TRUE(t.grid.checkRow(4, true));
  EXPECT_FALSE(t.grid.checkRow(4, true));
  t.grid.OnCheckChanged = nullptr;  // with or without a handler
  EXPECT_FALSE(t.grid.checkRow(4, true));
  EXPECT_EQ(t.grid.CheckCount(), 1);
  // The second value is the state before the change. Row 4 was unchecked, hence false, and the
  // repeated calls add no entry.
  EXPECT_EQ(row_changes, (std::vector<std::pair<int, bool>>{{4, false}}));
  for (const int bad : {-5, 2'000'000}) EXPECT_FALSE(t.grid.checkRow(bad, true));
  EXPECT_EQ(t.grid.CheckCount(), 1);
}

TEST_F(CheckedGrid, CountMatchesTheCheckedRowsAfterARandomRun) {
  // A fixed seed gives the same sequence on every run, so a failing step can be reproduced.
  std::mt19937 random(39);
  for (int i = 0; i < 300; ++i) {
    // Gives -1 to 10, one row beyond each end of the valid 0 to 9. The cast comes before the
    // subtraction because 0 - 1 would wrap in the generator's unsigned type.
    const int row = static_cast<int>(random() % 12) - 1;
    switch (random() % 6) {
      case 0: t.grid.checkRow(row, random() % 2 == 0); break;
      case 1: t.grid.SetCheckAdd(row); break;
      case 2: t.grid.SetCheckOnly(row); break;
      case 3: t.grid.SetCheckUpTo(row); break;
      // Checking all and clearing each come up about once in 48 steps, which lets partial sets
      // build up in between.
      case 4: if (random() % 8 == 0) t.grid.CheckAll(); break;
      default: if (random() % 8 == 0) t.grid.ClearChecks(); break;
    }
    ASSERT_EQ(t.grid.CheckCount(), static_cast<int>(checked().size())) << "step " << i;
  }
}

TEST_F(CheckedGrid, PressAndReleaseInDifferentRowsDoNothingOnRelease) {
  int after_up = 0;
  t.grid.OnAfterMouseUp = [&](Ost_standard_grid*, Qt::MouseButton, Qt::KeyboardModifiers, int,
                              int) { ++after_up; };
  QTest::mousePress(t.grid.viewport(), Qt::LeftButton, {}, at(0, 3));
  QTest::mouseRelease(t.grid.viewport(), Qt::LeftButton, {}, at(0, 5));
  EXPECT_EQ(after_up, 0);
  EXPECT_EQ(t.grid.CheckCount(), 0);
  // The counterpart with press and release in one row: it shows that the handler and the column do
  // respond, so the zeros above mean something.
  click(0, 5);
  EXPECT_EQ(after_up, 1);
  EXPECT_EQ(checked(), (std::vector<int>{5}));
}

TEST(StandardGridInput, WheelMovesTheCurrentRow) {
  Test_Grid t(3, 20);
  t.grid.setRow(10);
  // A delta of 120 is one row, and a smaller one still moves a whole row. From 10, 240 goes up two
  // to 8, -60 down to 9, 60 back to 8, and -360 down three to 11.
  for (const auto& [delta, row] : {std::pair{240, 8}, {-60, 9}, {60, 8}, {-360, 11}}) {
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, delta), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // Delivery is synchronous and leaves ownership with the caller, so the event can live on the
    // stack and the row can be read at once.
    QCoreApplication::sendEvent(t.grid.viewport(), &wheel);
    EXPECT_EQ(t.grid.Row(), row) << delta;
  }
}

TEST(StandardGridInput, CtrlCCopiesTheCellTextAndArrowsChangeRows) {
  Test_Grid t(3, 20);
  t.grid.UpdateView();
  t.grid.FocusCell(2, 4, true);
  t.key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("2,4"));
  // Column 2 is the last, so Right goes on to the next row at column 1, passing over column 0.
  // Left takes the same way back.
  t.key(Qt::Key_Right);
  EXPECT_EQ((GridCoord{t.grid.Col(), t.grid.Row()}), (GridCoord{1, 5}));
  t.key(Qt::Key_Left);
  EXPECT_EQ((GridCoord{t.grid.Col(), t.grid.Row()}), (GridCoord{2, 4}));
}

TEST(StandardGridInput, LinksAndCheckBoxesAnswerEnterAndSpace) {
  Test_Grid t(3, 6);
  t.on_cell = [](GridCellData& cell) {
    if (cell.col == 1) cell.text = u"https://example.org";
    // Has to follow the text assignment, or column 1 would be examined with its old text.
    cell.detect_link();
    if (cell.col == 2) cell.flags |= cf_check_box;
  };
  t.grid.UpdateView();
  std::u16string link;
  int boxes = 0;
  t.grid.OnLinkClick = [&](Ost_standard_grid*, const GridCellData&, const std::u16string& l) {
    link = l;
  };
  t.grid.OnCheckboxClick = [&](Ost_standard_grid*, const GridCellData&) { ++boxes; };
  t.grid.FocusCell(1, 2, true);
  t.key(Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(link, u"https://example.org");
  // Column 1 has no box flag, so Space must not count here; the same key in column 2 does.
  t.key(Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(boxes, 0);
  t.grid.FocusCell(2, 2, true);
  t.key(Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(boxes, 1);
}

TEST(StandardGridInput, BadInputIsHarmless) {
  // A grid drawn before the font sets exist, then with the 13-element print table.
  std::array<Ost_FONT, screen_font_count> empty_fonts;
  // Both tables are declared before the grid and so outlive it, whichever way it holds on to them.
  auto print_elements = default_print_text_elements;
  Test_Grid t(3, 10);
  t.grid.setFontTable(empty_fonts);
  t.on_cell = [](GridCellData& cell) {
    cell.type = cell.row % 11;
    cell.subtext = u"sub";
    cell.flags |= cf_error_color;
  };
  t.grid.UpdateView();
  EXPECT_GT(t.grid.DefaultRowHeight(), 4);
  const QImage before = t.picture();
  EXPECT_GT(t.grid.RowHeights(1), t.grid.DefaultRowHeight());  // the subtext adds a line
  t.grid.setTextElemTable(print_elements);
  // Nothing is compared here: the point is to draw once with the table just set.
  t.picture();
  // Calls with a result must answer -1, empty text or 0; the others are judged by the grid's state
  // after the loop.
  for (const int bad : {-5, 2'000'000}) {
    EXPECT_EQ(t.grid.UpdateRowHeight(bad, false), -1);
    EXPECT_EQ(t.grid.getCellText(1, bad), u"");
    EXPECT_EQ(t.grid.getCellText(bad, 1), u"");
    EXPECT_EQ(t.grid.GetCellState(bad, bad), 0);
    t.grid.setRow(bad);
    t.grid.SelectRow(bad);
    t.grid.InvalidateRow(bad);
    t.grid.InvalidateCol(bad);
    t.grid.adjustColumnSize(bad, 0);
    t.grid.setColWidths(bad, 10);
    t.grid.CopyCellToClipboard(bad, 1);
    t.grid.SetCheckUpTo(bad);
    t.grid.notifyWinEvents(bad, bad);
  }
  // Rows run from 0 to 9, so the final request for 2,000,000 ends on the last row.
  EXPECT_EQ(t.grid.Row(), 9);
  EXPECT_EQ(t.grid.CheckCount(), 0);
  EXPECT_FALSE(before.isNull());
}

}  // namespace
