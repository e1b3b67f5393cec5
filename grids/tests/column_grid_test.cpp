// The column grid: ids apart from positions, hidden columns, moves with their editors, stretch
// columns, restoring the designed layout and keeping the layout in the settings across a
// change of language.

#include <QApplication>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "foundation/library_text.h"
#include "grid_test_support.h"
#include "grids/grids_config.h"
#include "grids/grids_context.h"
#include "grids/ost_column_grid.h"
#include "temp_folder.h"
#include "ui/canvas.h"
#include "ui/ost_edit.h"

namespace {

// A fixed number column and columns A to E (ids 1 to 5), 6 rows with one header row.
const std::array<GRID_COLUMN, 6> k_columns = {{
    {"COL_LP", u"", u"", 30, false},
    {"COL_A", u"A", u"", 60, false},
    {"COL_B", u"B", u"", 61, false},
    {"COL_C", u"C", u"", 62, false},
    {"COL_D", u"D", u"", 63, false},
    {"COL_E", u"E", u"", 64, false},
}};

INIT_GRID init_record(std::string key = "grid_location", std::u16string title = u"Lokalizacja") {
  INIT_GRID init;
  init.col_count = 6;
  init.row_count = 6;
  init.fixed_cols = 1;
  init.fixed_rows = 1;
  init.key = std::move(key);
  init.title = std::move(title);
  return init;
}

struct Column_Grid {
  explicit Column_Grid(bool init = true, INIT_GRID record = init_record()) {
    grid_test::screen_tables();
    grid.setFontTable(grid_test::screen_tables().fonts);
    grid.setTextElemTable(grid_test::screen_tables().elements);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(502, 300);  // cells 500 wide inside the one-pixel frame
    if (init) grid.init_grid(record, k_columns);
    else grid.setColCount(6);
    grid.show();
    QCoreApplication::processEvents();
  }
  std::vector<int> ids() const {
    std::vector<int> result;
    for (int p = 0; p < grid.ColCount(); ++p) result.push_back(grid.get_col_id(p));
    return result;
  }
  void key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &event);
  }
  GridCoord at() const { return {grid.Col(), grid.Row()}; }

  QApplication& app = test_application();
  Ost_column_grid grid;
};

TEST(ColumnGrid, BeforeInitIdsAreThePositionsAndNothingIsWritten) {
  Grids_Context grids;
  Grids_Context_Scope grids_in_force(grids);
  Temp_Folder folder;
  config::GridsConfig settings(folder.u16("grids.cfg"));
  grids.layouts = &settings;
  {
    Column_Grid g(false);
    g.grid.Id = "grid_location";
    EXPECT_EQ(g.grid.get_col_id(5), 5);
    EXPECT_EQ(g.grid.get_col_nr(5), 5);
    g.grid.UpdateView();
    g.grid.setColWidths(2, 80);
  }
  EXPECT_TRUE(settings.Grids.items.empty());
  grids.layouts = nullptr;
  // After init_grid, positions outside the grid have no id.
  Column_Grid g;
  EXPECT_EQ(g.grid.get_col_id(6), -1);
  EXPECT_EQ(g.grid.get_col_id(-2), -2);
  EXPECT_EQ(g.grid.get_visible_col_nr(6), -1);
}

TEST(ColumnGrid, ArrowsPassOverAHiddenColumnAndWrapRows) {
  Column_Grid g;
  g.grid.setColHidden(2, true);  // B
  g.grid.FocusCell(1, 2, true);
  g.key(Qt::Key_Right);
  EXPECT_EQ(g.at(), (GridCoord{3, 2}));  // over B to C
  g.key(Qt::Key_Left);
  EXPECT_EQ(g.at(), (GridCoord{1, 2}));  // back over B to A
  g.grid.FocusCell(5, 2, true);
  g.key(Qt::Key_Right);
  EXPECT_EQ(g.at(), (GridCoord{1, 3}));  // from E to A of the next row
  g.key(Qt::Key_Left);
  EXPECT_EQ(g.at(), (GridCoord{5, 2}));  // from A to E of the row above
}

TEST(ColumnGrid, HiddenColumnsJoinTheFixedAreaAndKeepTheirWidth) {
  Column_Grid g;
  EXPECT_EQ(g.grid.FixedCols(), 1);
  g.grid.setColWidths(1, 77);
  g.grid.setColHidden(1, true);  // A, right after the fixed column
  EXPECT_TRUE(g.grid.getColHidden(1));
  EXPECT_EQ(g.grid.FixedCols(), 2);
  g.grid.setColHidden(1, false);
  EXPECT_EQ(g.grid.FixedCols(), 1);
  EXPECT_EQ(g.grid.ColWidths(1), 77);
}

TEST(ColumnGrid, MovedColumnKeepsItsIdAndItsEditor) {
  Column_Grid g;
  Ost_line_edit edit;
  g.grid.setColEditors(1, &edit);
  g.grid.UpdateView();
  g.grid.MoveColumn(1, 4);
  EXPECT_EQ(g.ids(), (std::vector<int>{0, 2, 3, 4, 1, 5}));
  EXPECT_EQ(g.grid.getColEditors(4), &edit);
  EXPECT_EQ(g.grid.getColEditors(1), nullptr);
  EXPECT_EQ(g.grid.get_col_nr(1), 4);
  // The header shows the moved column's caption at its new place.
  EXPECT_EQ(g.grid.getCellText(4, 0), u"A");
  g.grid.MoveColumn(4, 1);
  EXPECT_EQ(g.ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(g.grid.getColEditors(1), &edit);

  // Saved by id, the editors go back to their ids' new places.
  Ost_line_edit other;
  g.grid.setColEditors(3, &other);
  const std::vector<Grid_Editor*> saved = g.grid.saveColEditors();
  EXPECT_EQ(saved, (std::vector<Grid_Editor*>{nullptr, &edit, nullptr, &other, nullptr, nullptr}));
  g.grid.clearEditorList();
  g.grid.ExchangeColumns(1, 3, true);
  g.grid.restoreColEditors(saved);
  EXPECT_EQ(g.grid.getColEditors(3), &edit);
  EXPECT_EQ(g.grid.getColEditors(1), &other);
  EXPECT_EQ(g.grid.saveColEditors(), saved);
}

TEST(ColumnGrid, StretchColumnsShareTheFreeWidth) {
  Column_Grid g;
  g.grid.Columns[2].Align = true;
  g.grid.Columns[4].Align = true;
  // The others and the six grid lines take 301 of 500 pixels.
  g.grid.setColWidths(0, 30);
  g.grid.setColWidths(1, 100);
  g.grid.setColWidths(3, 100);
  g.grid.setColWidths(5, 65);
  g.grid.setAlignColNumber(-2);
  g.grid.UpdateView();
  ASSERT_EQ(g.grid.viewport()->width(), 500);
  EXPECT_EQ(g.grid.ColWidths(2), 99);
  EXPECT_EQ(g.grid.ColWidths(4), 100);
  // Never below the minimum width.
  g.grid.setAlignColMinWidth(150);
  g.grid.UpdateView();
  EXPECT_EQ(g.grid.ColWidths(2), 150);
  EXPECT_EQ(g.grid.ColWidths(4), 150);
}

TEST(ColumnGrid, RestoreDefaultsBringsBackTheDesignedLayout) {
  Column_Grid g;
  g.grid.UpdateView();
  g.grid.MoveColumn(1, 5);
  g.grid.setColHidden(3, true);
  g.grid.setColWidths(g.grid.get_col_nr(2), 140);
  g.grid.set_to_default();
  EXPECT_EQ(g.ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  for (int id = 0; id < 6; ++id) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(g.grid.getColHidden(id));
    EXPECT_EQ(g.grid.ColWidths(id), static_cast<int>(k_columns[id].width));
  }
}

TEST(ColumnGrid, LayoutComesBackAfterARestartUnderAnotherLanguagesTitle) {
  Grids_Context grids;
  Grids_Context_Scope grids_in_force(grids);
  Temp_Folder folder;
  {
    auto settings = std::make_unique<config::GridsConfig>(folder.u16("grids.cfg"));
    grids.layouts = settings.get();
    auto other = std::make_unique<Column_Grid>(true, init_record("Lista rewizji", u"Lista rewizji"));
    other->grid.setColHidden(5, true);
    other.reset();
    Column_Grid g;
    g.grid.UpdateView();
    g.grid.MoveColumn(1, 3);
    g.grid.setColHidden(4, true);
    g.grid.setColWidths(g.grid.get_col_nr(5), 123);
    // The settings object goes first: the grid destroyed after it writes nothing.
    settings.reset();
    EXPECT_EQ(grids.layouts, nullptr);
  }
  config::GridsConfig settings(folder.u16("grids.cfg"));
  grids.layouts = &settings;
  ASSERT_EQ(settings.Grids.items.size(), 2u);
  {
    Column_Grid g(true, init_record("grid_location", u"Location"));
    EXPECT_EQ(g.ids(), (std::vector<int>{0, 2, 3, 1, 4, 5}));
    EXPECT_TRUE(g.grid.getColHidden(4));
    EXPECT_EQ(g.grid.ColWidths(g.grid.get_col_nr(5)), 123);
    EXPECT_EQ(g.grid.getGridTitle(), u"Location");
  }
  {
    Column_Grid other(true, init_record("Lista rewizji", u"Revision list"));
    EXPECT_TRUE(other.grid.getColHidden(5));
    EXPECT_FALSE(other.grid.getColHidden(4));
  }
  grids.layouts = nullptr;
}

}  // namespace

namespace {

TEST(ColumnGrid, HeaderMenuOpensFromItsButtonWithTheCommandsItMayShow) {
  Column_Grid g;
  g.grid.UpdateView();
  Ost_column_grid::EnablePrint = false;
  const Rect button = g.grid.CellRect(0, 0);
  ASSERT_TRUE(g.grid.pointInMenuButtonRect(button.left + 3, button.top + 3));
  QTest::mousePress(g.grid.viewport(), Qt::LeftButton, {}, QPoint(button.left + 3, button.top + 3));
  EXPECT_TRUE(g.grid.menu_button_pressed());
  QTest::mouseRelease(g.grid.viewport(), Qt::LeftButton, {}, QPoint(button.left + 3, button.top + 3));
  EXPECT_FALSE(g.grid.menu_button_pressed());
  ASSERT_TRUE(g.grid.grid_menu()->isVisible());
  using C = Ost_column_grid;
  EXPECT_FALSE(g.grid.menu_action(C::cmd_export)->isVisible());  // no save dialog
  EXPECT_FALSE(g.grid.menu_action(C::cmd_fit)->isVisible());     // no double-click fitting
  EXPECT_TRUE(g.grid.menu_action(C::cmd_print)->isVisible());
  EXPECT_FALSE(g.grid.menu_action(C::cmd_print)->isEnabled());
  EXPECT_EQ(g.grid.menu_action(C::cmd_one_line)->text(), QString::fromStdU16String(library_text(4)));
  EXPECT_TRUE(g.grid.getMenuColsVisible());  // shown by init_grid
  g.grid.grid_menu()->hide();
  g.grid.setMenuColsVisible(false);
  EXPECT_FALSE(g.grid.menu_action(C::cmd_columns)->isVisible());
  g.grid.setMenuColsVisible(true);
  Ost_column_grid::EnablePrint = true;

  // A window that hides the print command of its own grids keeps it hidden (and not to be
  // triggered) whenever the menu opens; other grids keep theirs.
  Column_Grid other;
  g.grid.menu_action(C::cmd_print)->setVisible(false);
  for (Ost_column_grid* grid : {&g.grid, &other.grid}) {
    grid->popupGridMenu();
    EXPECT_EQ(grid->menu_action(C::cmd_print)->isVisible(), grid == &other.grid);
    EXPECT_EQ(grid->menu_action(C::cmd_print)->isEnabled(), grid == &other.grid);  // hidden: off
    grid->grid_menu()->hide();
  }

  // The one-line command switches the grid and is written with its layout.
  Temp_Folder folder;
  config::GridsConfig settings(folder.u16("grids.cfg"));
  Grids_Context grids{.layouts = &settings};
  Grids_Context_Scope grids_in_force(grids);
  g.grid.menu_action(C::cmd_one_line)->trigger();
  EXPECT_FALSE(g.grid.OneLineList()) << "a command runs after its menu has returned";
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(g.grid.OneLineList());
  ASSERT_NE(settings.Grids.find_grid("grid_location"), nullptr);
  EXPECT_TRUE(settings.Grids.find_grid("grid_location")->OneLineList);
  grids.layouts = nullptr;
}

TEST(ColumnGrid, PressNearTheFixedAreasEdgeStartsNoResize) {
  Column_Grid g;
  g.grid.setOptions(g.grid.Options() | goColSizing);
  g.grid.UpdateView();
  const Rect fixed = g.grid.CellRect(0, 0);
  const int width = g.grid.ColWidths(0);
  QTest::mousePress(g.grid.viewport(), Qt::LeftButton, {}, QPoint(fixed.right - 2, fixed.top + 3));
  EXPECT_EQ(g.grid.sizing_state(), GridSizingState::normal);
  QTest::mouseMove(g.grid.viewport(), QPoint(fixed.right + 40, fixed.top + 3));
  QTest::mouseRelease(g.grid.viewport(), Qt::LeftButton, {}, QPoint(fixed.right + 40, fixed.top + 3));
  EXPECT_EQ(g.grid.ColWidths(0), width);
}

}  // namespace

namespace {

TEST(ColumnGrid, UpOverHiddenRowsStopsAfterOnePass) {
  Column_Grid g;
  g.grid.UpdateView();
  g.grid.FocusCell(2, 3, true);
  g.grid.setRowHidden(2, true);
  g.key(Qt::Key_Up);
  EXPECT_EQ(g.at(), (GridCoord{2, 1}));  // over the hidden row
  g.grid.FocusCell(2, 4, true);
  for (int row = 1; row <= 3; ++row) g.grid.setRowHidden(row, true);
  g.key(Qt::Key_Up);  // every row above hidden: the current row stays
  EXPECT_EQ(g.at(), (GridCoord{2, 4}));
  g.grid.setRowHidden(2, false);
  EXPECT_EQ(g.grid.RowHeights(2), g.grid.DefaultRowHeight());
}

}  // namespace

namespace {

TEST(ColumnGrid, FrameCaptionsAndDisabledColumns) {
  // The one-pixel frame in the grid's own border colours.
  Column_Grid g;
  g.grid.UpdateView();
  const QImage image = g.grid.grab().toImage();
  const int right = image.width() - 1;
  const QRgb lo = to_qcolor(g.grid.Colors().BorderLo()).rgb();
  const QRgb hi = to_qcolor(g.grid.Colors().BorderHi()).rgb();
  ASSERT_NE(lo, hi);
  EXPECT_EQ(image.pixel(0, 40), lo);
  EXPECT_EQ(image.pixel(40, 0), lo);
  EXPECT_EQ(image.pixel(right, 40), hi);
  EXPECT_EQ(image.pixel(40, image.height() - 1), hi);

  // Disabled columns leave the dialog; enabling shows a disabled column again.
  g.grid.ColDisable(3, true);
  EXPECT_TRUE(g.grid.getColHidden(3));
  EXPECT_FALSE(g.grid.Columns[3].Visible);
  g.grid.ColEnable(3, false);
  EXPECT_FALSE(g.grid.getColHidden(3));
  EXPECT_TRUE(g.grid.Columns[3].Visible);
  // A column the user hid stays hidden when it was not disabled.
  g.grid.setColHidden(4, true);
  g.grid.ColEnable(4, false);
  EXPECT_TRUE(g.grid.getColHidden(4));

  // Captions as translation keys.
  set_text_translator([](std::string_view key) {
    return key == "col.Name" ? std::u16string(u"Name") : std::u16string();
  });
  Ost_column_grid::EnableColumnLocalization = true;
  Ost_column_grid localised;
  INIT_GRID init = init_record();
  init.col_count = 2;
  const GRID_COLUMN columns[] = {{"COL_LP", u"", u"", 30, false}, {"COL_NAME", u"col.Name", u"", 0, false}};
  localised.init_grid(init, columns);
  EXPECT_EQ(localised.Columns[1].Caption, u"Name");
  Ost_column_grid::EnableColumnLocalization = false;
  set_text_translator({});
}

}  // namespace

namespace {

TEST(ColumnGrid, AlignColumnEndsTheFixedAreaAndTheTitleNamesTheDocument) {
  INIT_GRID init = init_record();
  init.align_col = 2;  // B
  Column_Grid g(true, init);
  EXPECT_EQ(g.grid.getAlignColId(), 2);
  EXPECT_FALSE(g.grid.getAlignColFixed());
  g.grid.setAlignColFixed(true);
  EXPECT_EQ(g.grid.FixedCols(), 3);
  EXPECT_TRUE(g.grid.getAlignColFixed());
  g.grid.setAlignColFixed(false);
  EXPECT_EQ(g.grid.FixedCols(), 1);

  // Boxes before and after a column skip hidden neighbours.
  g.grid.setColHidden(4, true);
  const Rect before = g.grid.RectBefore(3, 2, false);
  EXPECT_EQ(before.left, g.grid.CellRect(1, 2).left);
  EXPECT_EQ(before.right, g.grid.CellRect(2, 2).right);
  const Rect after = g.grid.RectAfter(3, 2);
  EXPECT_EQ(after.left, g.grid.CellRect(5, 2).left);
  EXPECT_EQ(after.right, g.grid.CellRect(5, 2).right);

  g.grid.SetDocumentNameFromFileName(u"/home/user/models/Budynek A.ifc");
  EXPECT_EQ(g.grid.document_folder(), u"/home/user/models/");
  EXPECT_EQ(g.grid.getGridTitle(), u"Budynek A - Lokalizacja");
}

}  // namespace

namespace {

// Rows dragged by a data cell: the drag starts past 10 pixels up or down, each step may be
// refused, and the row moves with the release.
TEST(ColumnGrid, RowsMoveByDraggingADataCell) {
  struct Case {
    const char* what;
    int drag;           // pixels down from the press
    bool can_drag;
    bool can_drop;
    bool editor_open;
    std::pair<int, int> moved;  // {-1, -1}: no move
  };
  const Case cases[] = {
      {"dragged two rows down", 0, true, true, false, {2, 4}},
      {"within 10 pixels: a press, no drag", 10, true, true, false, {-1, -1}},
      {"the drag refused", 0, false, true, false, {-1, -1}},
      {"the drop refused", 0, true, false, false, {-1, -1}},
      {"an editor open in the column", 0, true, true, true, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Column_Grid g;
    g.grid.setOptions(g.grid.Options() | goRowMoving | goEditing);
    Ost_line_edit editor;
    g.grid.setColEditors(2, &editor);
    std::vector<std::array<int, 3>> asked;  // {0 drag / 1 drop, from, to}
    std::pair<int, int> moved{-1, -1};
    g.grid.OnCanDragRow = [&](Ost_column_grid*, int from, int to, QPoint, bool& can) {
      asked.push_back({0, from, to});
      can = c.can_drag;
    };
    g.grid.OnCanDropRow = [&](Ost_column_grid*, int from, int to, QPoint, bool& can) {
      asked.push_back({1, from, to});
      can = c.can_drop;
    };
    g.grid.OnRowMoved = [&](GridBase*, int from, int to) { moved = {from, to}; };
    const Rect from = g.grid.CellRect(2, 2);
    const Rect to = g.grid.CellRect(2, 4);
    const QPoint press(from.left + 5, from.top + 5);
    const QPoint release = c.drag > 0 ? press + QPoint(0, c.drag) : QPoint(to.left + 5, to.top + 5);
    QTest::mousePress(g.grid.viewport(), Qt::LeftButton, {}, press);
    if (c.editor_open) {
      ASSERT_TRUE(g.grid.showEditor(2, 2));  // as if the press had opened it
    }
    QTest::mouseMove(g.grid.viewport(), release);
    QTest::mouseRelease(g.grid.viewport(), Qt::LeftButton, {}, release);
    EXPECT_EQ(moved, c.moved);
    const bool dragged = c.drag == 0 && !c.editor_open;
    if (!dragged) {
      EXPECT_TRUE(asked.empty());
    } else if (!c.can_drag) {
      EXPECT_EQ(asked, (std::vector<std::array<int, 3>>{{0, 2, 2}}));
    } else {
      EXPECT_EQ(asked, (std::vector<std::array<int, 3>>{{0, 2, 2}, {1, 2, 4}}));
    }
    if (c.moved.first >= 0) {
      EXPECT_EQ(g.grid.Row(), 4) << "the current row moves with it";
    }
  }
}

// Held below the rows, a dragged row scrolls the grid (a 60 ms timer) and goes where it is put.
TEST(ColumnGrid, ADraggedRowScrollsTheGridBelowItsRows) {
  Column_Grid g;
  g.grid.setRowCount(60);
  g.grid.setOptions(g.grid.Options() | goRowMoving);
  std::pair<int, int> moved{-1, -1};
  g.grid.OnRowMoved = [&](GridBase*, int from, int to) { moved = {from, to}; };
  const Rect from = g.grid.CellRect(2, 2);
  const QPoint press(from.left + 5, from.top + 5);
  const QPoint below(press.x(), g.grid.viewport()->height() + 10);  // held by the grab
  QTest::mousePress(g.grid.viewport(), Qt::LeftButton, {}, press);
  QTest::mouseMove(g.grid.viewport(), below);
  const int top = g.grid.TopRow();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return g.grid.TopRow() > top + 1; }, test_support::event_bound_ms));
  QTest::mouseRelease(g.grid.viewport(), Qt::LeftButton, {}, below);
  const int scrolled = g.grid.TopRow();
  EXPECT_EQ(moved.first, 2);
  EXPECT_GE(moved.second, g.grid.VisibleRowCount() + 1);
  QTest::qWait(150);
  EXPECT_EQ(g.grid.TopRow(), scrolled) << "the release stops the scrolling";
}

TEST(ColumnGrid, DefaultColoursAreThoseOfAnEmptyRecord) {
  Column_Grid g;
  TEXT_ELEM normal;
  TEXT_ELEM fixed;
  Ost_column_grid::get_default_colors(g.grid, false, normal);
  Ost_column_grid::get_default_colors(g.grid, true, fixed);
  EXPECT_EQ(normal.text_color, g.grid.getTextElem(te_normal).text_color);
  EXPECT_EQ(normal.bg_color, g.grid.getTextElem(te_normal).bg_color);
  EXPECT_EQ(normal.font_index, g.grid.getTextElem(te_normal).font_index);
  EXPECT_EQ(fixed.text_color, g.grid.getTextElem(te_fixed).text_color);
  EXPECT_EQ(fixed.bg_color, g.grid.getTextElem(te_fixed).bg_color);
  EXPECT_NE(fixed.bg_color, normal.bg_color);
}

}  // namespace
