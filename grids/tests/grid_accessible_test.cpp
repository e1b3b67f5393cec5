// The column grid for screen readers: cell names with the column prefix, whole-row names, the
// focused state, and child numbers for huge grids and from outside the range.

#include <QAccessible>
#include <QApplication>

#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "grid_test_support.h"
#include "grids/grid_accessible.h"
#include "grids/ost_column_grid.h"

namespace {

// Checks what a screen reader is told about a small column grid by reading it back through Qt's
// accessible interface. Reader_Grid fills the grid from its cell handler, shows it and queries the
// interface; name_of then turns a column and row into a child and returns its name. The order of
// calls matters: a column's header is expected in the first name read after the focus changes
// column, and not in the next ones.
const GRID_COLUMN k_reader_columns[] = {
    {"COL_LP", u"", u"", 20, false},
    {"COL_NAME", u"Name", u"", 100, false},
    {"COL_BLANK", u"  ", u"", 100, false},
    {"COL_TYPE", u"Type", u"", 100, false},
};

struct Reader_Grid {
  explicit Reader_Grid(int rows = 6) {
    const INIT_GRID init{.col_count = 4,
                         .row_count = rows,
                         .fixed_cols = 1,
                         .key = "test_reader",
                         .title = u"Properties"};
    grid.setFontTable(grid_test::screen_tables().fonts);
    grid.setTextElemTable(grid_test::screen_tables().elements);
    grid.resize(402, 300);
    grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
      if (cell.row > 0 && cell.col > 0) {
        cell.text = u"r" + QString::number(cell.row).toStdU16String() + u"c" +
                    QString::number(cell.col).toStdU16String();
      }
    };
    grid.init_grid(init, k_reader_columns);
    grid.show();
    iface = QAccessible::queryAccessibleInterface(&grid);
  }
  QString name_of(int col, int row) const {
    // cell_child counts from 1 and child() from 0: with 4 columns, column 1 of row 2 is number 2 *
    // 4 + 1 + 1 = 10, index 9.
    QAccessibleInterface* child = iface->child(GridAccessible::cell_child(grid, col, row) - 1);
    return child != nullptr ? child->text(QAccessible::Name) : QStringLiteral("<none>");
  }

  // Declared before the grid, since members are built in order and a QWidget needs a living
  // QApplication.
  QApplication& app = (grid_test::screen_tables(), test_application());
  Ost_column_grid grid;
  QAccessibleInterface* iface = nullptr;
};

TEST(GridAccessible, CellNamesCarryTheColumnOnceAfterEachColumnChange) {
  Reader_Grid t;
  ASSERT_NE(t.iface, nullptr);
  EXPECT_EQ(t.iface->role(), QAccessible::Table);
  EXPECT_EQ(t.iface->text(QAccessible::Name), QStringLiteral("Properties"));
  EXPECT_EQ(t.iface->childCount(), 6 * 4);
  t.grid.FocusCell(1, 1, true);
  EXPECT_EQ(t.name_of(1, 1), QStringLiteral("Kolumna:Name:r1c1"));
  t.grid.FocusCell(1, 2, true);
  EXPECT_EQ(t.name_of(1, 2), QStringLiteral("r2c1"));
  EXPECT_EQ(t.name_of(1, 3), QStringLiteral("r3c1"));
  t.grid.FocusCell(3, 3, true);
  EXPECT_EQ(t.name_of(3, 3), QStringLiteral("Kolumna:Type:r3c3"));
  EXPECT_EQ(t.name_of(3, 4), QStringLiteral("r4c3"));
  // A blank header gives no prefix, even after a change of column.
  t.grid.FocusCell(2, 4, true);
  EXPECT_EQ(t.name_of(2, 4), QStringLiteral("r4c2"));
  EXPECT_EQ(t.iface->child(0)->role(), QAccessible::Cell);
}

TEST(GridAccessible, RowSelectNamesTheRowTextsAndFocusFollowsTheGrid) {
  Reader_Grid t;
  t.grid.setOptions(t.grid.Options() | goRowSelect);
  t.grid.FocusCell(2, 2, true);
  // The handler gives column 0 no text, so the first dash has nothing after it.
  EXPECT_EQ(t.name_of(1, 2), QStringLiteral("\n- \n- r2c1\n- r2c2\n- r2c3"));
  QAccessibleInterface* current = t.iface->child(GridAccessible::cell_child(t.grid, 2, 2) - 1);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->role(), QAccessible::Row);
  EXPECT_EQ(t.iface->focusChild(), current);
  t.grid.clearFocus();
  EXPECT_FALSE(current->state().focused);
  EXPECT_TRUE(current->state().focusable);
  EXPECT_TRUE(current->state().selectable);
  t.grid.activateWindow();
  t.grid.setFocus();
  QCoreApplication::processEvents();
  // The window system may refuse to activate the window, so the focused state is checked only when
  // the focus really arrived.
  if (t.grid.hasFocus()) {
    EXPECT_TRUE(current->state().focused);
    EXPECT_FALSE(t.iface->child(0)->state().focused);
  }
}

TEST(GridAccessible, HugeGridsKeepDistinctIdsInRangeAndOutsideIdsGetNothing) {
  Reader_Grid t(3000001);
  const int deep = GridAccessible::cell_child(t.grid, 3, 3000000);
  EXPECT_EQ(deep, 3000000 * 4 + 3 + 1);
  EXPECT_LE(deep, t.iface->childCount());
  // The last 10 characters are the cell's text, which leaves out any column prefix.
  EXPECT_EQ(t.name_of(3, 3000000).right(10), QStringLiteral("r3000000c3"));
  // 1,200 columns: the old numbering (row x 1000) collided here.
  t.grid.setColCount(1300);
  std::set<int> ids;
  for (int row : {1, 2}) {
    // With row x 1000, column 1200 of row 1 and column 200 of row 2 would both give 2200.
    for (int col : {0, 200, 1200, 1299}) ids.insert(GridAccessible::cell_child(t.grid, col, row));
  }
  EXPECT_EQ(ids.size(), 8u);
  EXPECT_EQ(t.iface->childCount(), INT_MAX);  // 3,000,001 x 1,300 is clamped
  // From outside: ids 0, -1, INT_MAX and past the last cell.
  t.grid.setColCount(4);
  // These are indices, one less than the ids: -1 stands for id 0, and for INT_MAX the id itself
  // would no longer fit an int.
  for (const int index : {-1, -2, INT_MAX, INT_MAX - 1, t.iface->childCount()}) {
    EXPECT_EQ(t.iface->child(index), nullptr) << index;
  }
  EXPECT_NE(t.iface->child(t.iface->childCount() - 1), nullptr);
}

}  // namespace
