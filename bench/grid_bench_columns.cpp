// grid-bench shots, the column pictures: DIR/editors-grid.png, an editors grid with a line edit
// open over a cell of its note column, the typed text showing in the editor.

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

#include "grids/ost_editors_grid.h"
#include "ui/ost_edit.h"

int run_column_shots(const std::string& dir) {
  static const char16_t* const names[] = {u"Wall 01", u"Slab 02", u"Door 03", u"Window 04",
                                          u"Beam 05", u"Column 06", u"Stair 07"};
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* grid = new Ost_editors_grid(&window);
  layout->addWidget(grid);
  grid->setColCount(4);
  grid->setRowCount(8);
  grid->setColWidth(0, 24);
  grid->setColWidth(1, 120);
  grid->setColWidth(2, 220);
  grid->setColWidth(3, 90);
  grid->setOptions(grid->Options() | goEditing);
  grid->OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
    if (cell.row == 0) {
      static const char16_t* const heads[] = {u"", u"Element", u"Note", u"Revision"};
      cell.text = heads[cell.col];
      cell.type = gctHeader;
      return;
    }
    if (cell.col == 0) return;
    if (cell.col == 1) cell.text = names[(cell.row - 1) % 7];
    if (cell.col == 2) cell.text = cell.row == 2 ? u"Checked on site" : u"";
    if (cell.col == 3) cell.text = u"R" + std::u16string(1, char16_t(u'0' + cell.row));
  };
  auto* note_editor = new Ost_line_edit(&window);
  grid->setColEditors(2, note_editor);
  grid->setValidData(true);
  window.resize(480, 240);
  window.show();
  window.activateWindow();
  (void)QTest::qWaitForWindowActive(&window);
  grid->FocusCell(2, 3, true);
  grid->setFocus();
  QApplication::processEvents();
  QTest::keyClick(grid, Qt::Key_F);
  QTest::keyClicks(note_editor, QStringLiteral("ire proof door"));
  QApplication::processEvents();
  const std::string path = dir + "/editors-grid.png";
  if (!window.grab().save(QString::fromStdString(path))) {
    std::fprintf(stderr, "grid-bench: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("picture=%s\n", path.c_str());
  return 0;
}
