// The column dialog over a real column grid: greyed rows, ticking, moving, the align box and
// restoring the designed layout.

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTreeWidget>

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "grid_test_support.h"
#include "grids/column_dialog.h"
#include "foundation/library_text.h"
#include "grids/ost_column_grid.h"

namespace {

// The last field makes a column start hidden, which here is true of C alone. The line break in B's
// caption is there to see how the dialog shows it on one line.
const std::array<GRID_COLUMN, 6> k_dialog_columns = {{
    {"COL_LP", u"", u"", 30, false},
    {"COL_A", u"A", u"", 60, false},
    {"COL_B", u"B\nline", u"", 61, false},
    {"COL_C", u"C", u"", 62, true},
    {"COL_D", u"D", u"", 63, false},
    {"COL_E", u"E", u"", 64, false},
}};

// The member order matters: the application is obtained before the grid widget is built, and the
// dialog, declared last, is destroyed before the grid it works on.
struct Dialog_Over_Grid {
  explicit Dialog_Over_Grid(int align_col) {
    grid_test::screen_tables();
    grid.setFontTable(grid_test::screen_tables().fonts);
    grid.setTextElemTable(grid_test::screen_tables().elements);
    grid.resize(500, 300);
    INIT_GRID init;
    init.col_count = 6;
    init.row_count = 5;
    init.fixed_cols = 1;
    init.align_col = align_col;
    init.key = "dialog_grid";
    grid.init_grid(init, k_dialog_columns);
    grid.UpdateView();
    // The grid is passed twice, as the dialog's parent widget and as the grid to edit.
    dialog = std::make_unique<Tdlg_cols>(&grid, grid);
    dialog->load_cols_to_list();
  }
  std::vector<int> states() const {
    std::vector<int> result;
    for (int row = 0; row < dialog->row_count(); ++row) result.push_back(dialog->row_state(row));
    return result;
  }
  // Column ids in order of position, so a move shows up as a changed sequence.
  std::vector<int> ids() const {
    std::vector<int> result;
    for (int p = 0; p < grid.ColCount(); ++p) result.push_back(grid.get_col_id(p));
    return result;
  }

  QApplication& app = test_application();
  Ost_column_grid grid;
  std::unique_ptr<Tdlg_cols> dialog;
};

TEST(ColumnDialog, RowsShowTheColumnsWithGreyedOnesThatCannotBeUnticked) {
  Dialog_Over_Grid d(4);  // D is the align column
  ASSERT_EQ(d.dialog->row_count(), 6);
  EXPECT_EQ(d.dialog->row_text(0), QString::fromStdU16String(library_text(7)));
  EXPECT_EQ(d.dialog->row_text(2), "B line");
  using S = Tdlg_cols::State;
  EXPECT_EQ(d.states(), (std::vector<int>{S::shown_fixed, S::shown, S::shown, S::hidden,
                                          S::shown_fixed, S::shown}));
  // Rows 0 and 4 are greyed, being the fixed column and the align column, so ticking them must
  // leave both columns visible.
  d.dialog->tick(0);
  d.dialog->tick(4);
  EXPECT_FALSE(d.grid.getColHidden(0));
  EXPECT_FALSE(d.grid.getColHidden(4));
  EXPECT_EQ(d.dialog->row_state(4), S::shown_fixed);
  EXPECT_TRUE(d.dialog->align_box()->isEnabled());
  EXPECT_EQ(d.dialog->align_box()->text(),
            QString::fromStdU16String(library_text(8)) + QStringLiteral(" D"));
}

TEST(ColumnDialog, TickingHidesAndShowsWithTheWidthItHad) {
  Dialog_Over_Grid d(-1);
  EXPECT_FALSE(d.dialog->align_box()->isEnabled());
  EXPECT_EQ(d.dialog->align_box()->text(), QString::fromStdU16String(library_text(9)));
  // Differs from the designed 60, so getting 88 back shows that the current width was remembered
  // and not the designed one.
  d.grid.setColWidths(1, 88);
  d.dialog->tick(1);
  EXPECT_TRUE(d.grid.getColHidden(1));
  EXPECT_EQ(d.dialog->row_state(1), Tdlg_cols::hidden);
  d.dialog->tick(1);
  EXPECT_FALSE(d.grid.getColHidden(1));
  EXPECT_EQ(d.grid.ColWidths(1), 88);
  // A press and release on the same state picture ticks; a release elsewhere does not.
  d.dialog->show();
  QTreeWidget* list = d.dialog->list();
  const QRect state = list->visualItemRect(list->topLevelItem(3));
  // Six pixels from the left edge falls on the state picture of row 3, which is column C, hidden
  // until this click.
  const QPoint box(6, state.center().y());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
  EXPECT_FALSE(d.grid.getColHidden(3));
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, box);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(100, state.center().y()));
  EXPECT_FALSE(d.grid.getColHidden(3));
}

TEST(ColumnDialog, MovesKeepStatesWithTheirRowsAndRowZeroStays) {
  // Making A the align column gives row 1 a greyed state, which can be followed as the row moves.
  Dialog_Over_Grid d(1);  // A greyed
  d.dialog->select_row(1);
  d.dialog->move_up();  // nothing moves above row 1
  EXPECT_EQ(d.ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  d.dialog->move_down();
  EXPECT_EQ(d.ids(), (std::vector<int>{0, 2, 1, 3, 4, 5}));
  // The selection follows the moved row, so a repeated command would go on moving the same column.
  EXPECT_EQ(d.dialog->selected_row(), 2);
  EXPECT_EQ(d.dialog->row_state(2), Tdlg_cols::shown_fixed);  // the greyed row
  EXPECT_EQ(d.dialog->row_state(1), Tdlg_cols::shown);        // the row it passed
  EXPECT_EQ(d.dialog->row_text(1), "B line");
  d.dialog->select_row(0);
  d.dialog->move_down();
  EXPECT_EQ(d.grid.get_col_id(0), 0);
  // Restore defaults: the designed order in grid and list.
  d.dialog->select_row(4);
  // Swaps C and D on top of the earlier move of A, so restoring has two changes to undo.
  d.dialog->move_up();
  d.dialog->restore_defaults();
  EXPECT_EQ(d.ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(d.dialog->row_text(1), "A");
  EXPECT_EQ(d.dialog->row_state(3), Tdlg_cols::hidden);
}

TEST(ColumnDialog, ClosingAppliesTheAlignChoice) {
  Dialog_Over_Grid d(5);
  EXPECT_EQ(d.grid.getAlignColId(), 5);
  // Changing the box alone is not enough; the grid is expected to follow once apply_on_close runs.
  // There, -1 means no align column.
  d.dialog->align_box()->setChecked(false);
  d.dialog->apply_on_close();
  EXPECT_EQ(d.grid.AlignColNumber(), -1);
  // Ticking the box again brings back column 5, so its id has to survive the time without an align
  // column.
  d.dialog->align_box()->setChecked(true);
  d.dialog->apply_on_close();
  EXPECT_EQ(d.grid.getAlignColId(), 5);
}

}  // namespace
