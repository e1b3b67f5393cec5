// The editors grid with the library's own edits as cell editors: opening by typing and by
// Enter, the exit keys, a focus loss by mouse, read-only cells and the search for the next cell.

#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "grid_test_support.h"
#include "grids/ost_editors_grid.h"
#include "ui/ost_edit.h"
#include "ui/ost_lists.h"

namespace {

// A window with an editors grid of 4 columns (1 fixed) and 5 rows (1 fixed) and an edit beside
// it; columns 1 and 2 are edited by line edits, column 3 has none.
struct Editing_Window {
  Editing_Window() {
    grid_test::screen_tables();
    auto* layout = new QVBoxLayout(&window);
    grid = new Ost_editors_grid(&window);
    other = new QLineEdit(&window);
    layout->addWidget(grid);
    layout->addWidget(other);
    grid->setFontTable(grid_test::screen_tables().fonts);
    grid->setTextElemTable(grid_test::screen_tables().elements);
    grid->setColCount(4);
    grid->setRowCount(5);
    grid->setOptions(grid->Options() | goEditing);
    grid->OnCellData = [this](Ost_standard_grid*, GridCellData& cell) {
      cell.text = QString("%1,%2").arg(cell.col).arg(cell.row).toStdU16String();
      if (read_only.count({cell.col, cell.row}) != 0) cell.set_read_only();
    };
    for (int col = 1; col <= 2; ++col) {
      edits[col - 1] = new Ost_line_edit(&window);
      grid->setColEditors(col, edits[col - 1]);
    }
    grid->setValidData(true);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, test_support::event_bound_ms));
    grid->setFocus(Qt::OtherFocusReason);
    settle();
  }
  static void settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }
  void go(int col, int row) {
    grid->FocusCell(col, row, true);
    settle();
  }
  void type(QWidget* target, int key) {
    QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::NoModifier);
    settle();
  }
  Ost_line_edit* open_editor() {
    type(grid, Qt::Key_Return);
    return dynamic_cast<Ost_line_edit*>(grid->getActiveEditor());
  }
  GridCoord at() const { return {grid->Col(), grid->Row()}; }

  QApplication& app = test_application();
  QWidget window;
  Ost_editors_grid* grid;
  QLineEdit* other;
  Ost_line_edit* edits[2] = {nullptr, nullptr};
  std::set<std::pair<int, int>> read_only;
};

TEST(EditorsGrid, ExitKeysMoveToTheNextEditableCellOrTheRow) {
  struct Case {
    int key;
    GridCoord from;
    GridCoord to;
  };
  const Case cases[] = {
      {Qt::Key_Tab, {1, 1}, {2, 1}},
      {Qt::Key_Return, {1, 1}, {2, 1}},
      {Qt::Key_Escape, {1, 1}, {2, 1}},
      // Column 3 has no editor: the search wraps to the first column of the next row.
      {Qt::Key_Tab, {2, 1}, {1, 2}},
      {Qt::Key_Up, {1, 2}, {1, 1}},
      {Qt::Key_Down, {1, 2}, {1, 3}},
  };
  Editing_Window w;
  for (const Case& c : cases) {
    SCOPED_TRACE(QTest::toString(QKeySequence(c.key)));
    w.go(c.from.col, c.from.row);
    Ost_line_edit* edit = w.open_editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QString("%1,%2").arg(c.from.col).arg(c.from.row));
    w.type(edit, c.key);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(w.grid->editing());
    EXPECT_EQ(w.at(), c.to);
    // Enter never reaches the editor's text.
    EXPECT_FALSE(edit->text().contains(u'\r'));
  }
}

TEST(EditorsGrid, TypingOpensTheEditorAndPlusDoesNothing) {
  Editing_Window w;
  w.go(1, 1);
  w.type(w.grid, Qt::Key_Plus);
  EXPECT_EQ(w.grid->getActiveEditor(), nullptr);
  w.type(w.grid, Qt::Key_X);
  ASSERT_EQ(w.grid->getActiveEditor(), w.edits[0]);
  EXPECT_TRUE(w.edits[0]->text().endsWith(u'x')) << w.edits[0]->text().toStdString();
  // The cell shows the editor's text while it is open.
  EXPECT_EQ(QString::fromStdU16String(w.grid->getCellText(1, 1)), w.edits[0]->text());
  // A column without an editor never opens one.
  w.type(w.edits[0], Qt::Key_Escape);
  w.go(3, 2);
  w.type(w.grid, Qt::Key_X);
  EXPECT_EQ(w.grid->getActiveEditor(), nullptr);
}

TEST(EditorsGrid, FocusLossByMouseEndsTheEditWithoutMoving) {
  Editing_Window w;
  w.go(2, 3);
  Ost_line_edit* edit = w.open_editor();
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(w.other, Qt::LeftButton);
  w.settle();
  EXPECT_FALSE(edit->isVisible());
  EXPECT_FALSE(w.grid->editing());
  EXPECT_EQ(w.at(), (GridCoord{2, 3}));
}

TEST(EditorsGrid, ReadOnlyCellNeverOpensAndTheSearchSkipsIt) {
  Editing_Window w;
  w.read_only = {{2, 1}, {1, 2}};
  w.go(2, 1);
  EXPECT_EQ(w.open_editor(), nullptr);
  w.type(w.grid, Qt::Key_A);
  EXPECT_EQ(w.grid->getActiveEditor(), nullptr);
  // From (1, 1) the next editable cell is (2, 2).
  w.go(1, 1);
  Ost_line_edit* edit = w.open_editor();
  ASSERT_NE(edit, nullptr);
  w.type(edit, Qt::Key_Tab);
  EXPECT_EQ(w.at(), (GridCoord{2, 2}));
}

TEST(EditorsGrid, WithoutAnEditableCellAfterItTheCurrentCellStays) {
  Editing_Window w;
  int asked = 0;
  w.grid->OnSelectNextCell = [&](Ost_editors_grid*, int old_col, int old_row, int& new_col,
                                 int& new_row, int key) {
    ++asked;
    EXPECT_EQ(key, Qt::Key_Tab);
    EXPECT_EQ(new_col, old_col);
    EXPECT_EQ(new_row, old_row);
  };
  w.go(2, 4);
  Ost_line_edit* edit = w.open_editor();
  ASSERT_NE(edit, nullptr);
  w.type(edit, Qt::Key_Tab);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(w.at(), (GridCoord{2, 4}));
  // The handler may choose another cell.
  w.grid->OnSelectNextCell = [](Ost_editors_grid*, int, int, int& new_col, int& new_row, int) {
    new_col = 1;
    new_row = 1;
  };
  edit = w.open_editor();
  ASSERT_NE(edit, nullptr);
  w.type(edit, Qt::Key_Return);
  EXPECT_EQ(w.at(), (GridCoord{1, 1}));
}

TEST(EditorsGrid, EditorsAreBoundPerColumnAndReleased) {
  Editing_Window w;
  EXPECT_EQ(w.grid->getColEditors(1), w.edits[0]);
  EXPECT_EQ(w.grid->getColEditors(-1), nullptr);
  EXPECT_EQ(w.grid->getColEditors(9), nullptr);
  w.grid->setColEditors(-1, w.edits[0]);
  w.grid->setColEditors(4, w.edits[0]);
  EXPECT_EQ(w.grid->getColEditors(4), nullptr);
  EXPECT_EQ(w.edits[0]->grid_capability().grid(), w.grid);
  EXPECT_EQ(w.edits[0]->parentWidget(), w.grid->viewport());
  // An editor destroyed first leaves its column.
  delete w.edits[1];
  w.edits[1] = nullptr;
  EXPECT_EQ(w.grid->getColEditors(2), nullptr);
  // Replacing an editor unbinds the old one.
  Ost_line_edit spare;
  w.grid->setColEditors(1, &spare);
  EXPECT_FALSE(w.edits[0]->grid_capability().bound());
  EXPECT_TRUE(spare.grid_capability().bound());
  w.grid->clearEditorList();
  EXPECT_FALSE(spare.grid_capability().bound());
}

TEST(EditorsGrid, GridDestroyedBeforeItsOpenEditorUnbindsIt) {
  auto w = std::make_unique<Editing_Window>();
  w->go(1, 1);
  ASSERT_NE(w->open_editor(), nullptr);
  delete w->grid;  // the edits die with the viewport; none calls back into the grid
  w->settle();
  w.reset();
}

}  // namespace

namespace {

TEST(EditorsGrid, MultiLineEditorMovesTheRowOnlyWithCtrl) {
  Editing_Window w;
  auto* memo = new Ost_multi_edit(&w.window);
  w.grid->setColEditors(2, memo);
  w.go(2, 3);
  w.type(w.grid, Qt::Key_Return);
  ASSERT_EQ(w.grid->getActiveEditor(), memo);
  QTest::keyClick(memo, Qt::Key_Up);
  w.settle();
  EXPECT_TRUE(memo->isVisible());  // the caret moves inside the text
  QTest::keyClick(memo, Qt::Key_Up, Qt::ControlModifier);
  w.settle();
  EXPECT_FALSE(memo->isVisible());
  EXPECT_EQ(w.at(), (GridCoord{2, 2}));
}

TEST(EditorsGrid, HiddenMultiLineEditorHandsTheEntryToTheGrid) {
  Editing_Window w;
  auto* memo = new Ost_multi_edit(&w.window);
  w.grid->setColEditors(2, memo);
  int consents = 0;
  memo->OnExit = [&](QObject*, bool&) { ++consents; };
  w.other->setFocus(Qt::OtherFocusReason);
  w.settle();
  ASSERT_TRUE(memo->isHidden());
  // An entry while hidden (the editor is not open): the grid becomes the active control.
  QFocusEvent entry(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(memo, &entry);
  w.settle();
  EXPECT_TRUE(w.grid->hasFocus());
  EXPECT_EQ(consents, 0);
}

}  // namespace

namespace {

// The combo box and the date picker as cell editors: each opens over its cell with the cell's
// text and leaves through the grid on Enter, Tab and Escape, which move on to the next cell.
TEST(EditorsGrid, ComboAndDatePickerLeaveThroughTheGrid) {
  Editing_Window w;
  auto* combo = new Ost_combo(&w.window);
  combo->addItems({QStringLiteral("1,1"), QStringLiteral("1,2"), QStringLiteral("other")});
  auto* date = new Ost_date_picker(&w.window);
  w.grid->setColEditors(1, combo);
  w.grid->setColEditors(2, date);
  struct Case {
    QWidget* editor;
    int key;
    GridCoord from;
    GridCoord to;
  };
  const Case cases[] = {
      {combo, Qt::Key_Return, {1, 1}, {2, 1}},
      {combo, Qt::Key_Tab, {1, 2}, {2, 2}},
      {combo, Qt::Key_Escape, {1, 3}, {2, 3}},
      {date, Qt::Key_Return, {2, 1}, {1, 2}},
      {date, Qt::Key_Tab, {2, 2}, {1, 3}},
      {date, Qt::Key_Escape, {2, 3}, {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 at %2,%3").arg(c.key).arg(c.from.col).arg(c.from.row).toStdString());
    w.go(c.from.col, c.from.row);
    w.type(w.grid, Qt::Key_Return);
    ASSERT_EQ(dynamic_cast<QWidget*>(w.grid->getActiveEditor()), c.editor);
    EXPECT_TRUE(c.editor->isVisible());
    EXPECT_TRUE(c.editor->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == c.editor);
    if (c.editor == combo) {
      EXPECT_EQ(combo->currentText(), QString("%1,%2").arg(c.from.col).arg(c.from.row));
    }
    w.type(QApplication::focusWidget(), c.key);
    EXPECT_FALSE(c.editor->isVisible());
    EXPECT_FALSE(w.grid->editing());
    EXPECT_EQ(w.at(), c.to);
  }
  // Both are the grid's own until it lets them go.
  EXPECT_EQ(combo->grid_capability().grid(), w.grid);
  EXPECT_EQ(date->grid_capability().grid(), w.grid);
}

}  // namespace
