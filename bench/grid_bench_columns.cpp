// grid-bench shots, the column pictures: DIR/editors-grid.png, an editors grid with a line edit
// open over a cell of its note column, the typed text showing in the editor;
// DIR/column-grid-menu.png, a column grid with its header menu open (a screen grab);
// DIR/column-grid-stretch.png, two stretch columns sharing the free width;
// DIR/column-grid-one-line.png, the same grid as a one-line list;
// DIR/column-dialog.png, the column dialog over its grid (a screen grab).

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "grids/column_dialog.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_editors_grid.h"
#include "ui/ost_edit.h"

namespace {

// A failed write goes to stderr and comes back as false, which makes run_column_shots return 1 at
// once and skip the remaining pictures.
bool save_picture(const QPixmap& picture, const std::string& path) {
  if (!picture.save(QString::fromStdString(path))) {
    std::fprintf(stderr, "grid-bench: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("picture=%s\n", path.c_str());
  return true;
}

// An entry's position here is the id that fill_column_cell switches on, so reordering the table
// means moving the cases with it. The number of entries matches col_count in Shot_Grid.
const GRID_COLUMN k_shot_columns[] = {
    {"COL_LP", u"", u"", 0, false},
    {"COL_NAME", u"Name", u"", 200, false},
    {"COL_KIND", u"Kind", u"IfcWindow", 0, false},
    {"COL_STOREY", u"Storey", u"Level 00", 0, false},
    {"COL_AREA", u"Area", u"888.88", 0, false},
    {"COL_NOTE", u"Note", u"", 180, false},
};

// Works from the column id, not the column's present position, so a moved column would keep its
// own content. Row must be 1 or more. Row 8, for example, gives r = 7, so 7 % 6 = 1 picks Slab and
// IfcSlab, the storey is Level 01 and the area is 12.5 + 7 * 3.25 = 35.25.
void fill_column_cell(GridCellData& cell, int id) {
  static const char16_t* const names[] = {u"External wall, insulated brick 300 mm with plaster",
                                          u"Slab", u"Entrance door", u"Window W-12", u"Beam",
                                          u"Column C-3"};
  static const char16_t* const kinds[] = {u"IfcWall", u"IfcSlab", u"IfcDoor", u"IfcWindow",
                                          u"IfcBeam", u"IfcColumn"};
  const int r = cell.row - 1;
  switch (id) {
    case 0: cell.text = QString::number(cell.row).toStdU16String(); break;
    case 1: cell.text = names[r % 6]; break;
    case 2: cell.text = kinds[r % 6]; break;
    case 3: cell.text = r < 3 ? u"Level 00" : u"Level 01"; break;
    case 4: cell.text = QString::number(12.5 + r * 3.25, 'f', 2).toStdU16String(); break;
    case 5: cell.text = r == 0 ? u"Checked on site; the insulation needs another look" : u""; break;
    default: break;
  }
}

// A column grid of 6 columns and 9 rows in its own window.
struct Shot_Grid {
  // The cell handler captures this, so the object has to stay where it was built. The grid is a
  // child of the window member and is deleted with it.
  explicit Shot_Grid(int align_col) {
    window.resize(620, 260);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    grid = new Ost_column_grid(&window);
    layout->addWidget(grid);
    grid->OnCellData = [this](Ost_standard_grid*, GridCellData& cell) {
      // Row 0 is the header; passing it on would make r = -1 and index before the start of the
      // name arrays.
      if (cell.row > 0) fill_column_cell(cell, grid->get_col_id(cell.col));
    };
    grid->setDblClickAdjustColumnSize(true);
    INIT_GRID init;
    init.col_count = 6;
    init.row_count = 9;
    init.fixed_cols = 1;
    init.fixed_rows = 1;
    init.align_col = align_col;
    init.key = "grid_shot";
    init.title = u"Elements";
    grid->init_grid(init, k_shot_columns);
    grid->Columns[1].Align = true;
    grid->Columns[5].Align = true;
    grid->setColHidden(3, true);
    window.show();
    grid->UpdateView();
    grid->SetDefaultRowHeight();
    grid->CheckVisibleRowsHeight();
    // Handles the pending show, layout and paint events, so that a caller can grab the window
    // straight away.
    QApplication::processEvents();
  }
  QWidget window;
  Ost_column_grid* grid;
};

}  // namespace

int run_column_shots(const std::string& dir) {
  {
    Shot_Grid shot(-2);
    if (!save_picture(shot.window.grab(), dir + "/column-grid-stretch.png")) return 1;
    // The second picture reuses the same grid, so it differs from the first only by this switch.
    shot.grid->switchOneLineList();
    QApplication::processEvents();
    if (!save_picture(shot.window.grab(), dir + "/column-grid-one-line.png")) return 1;
  }
  {
    Shot_Grid shot(-1);
    shot.window.move(40, 40);
    QApplication::processEvents();
    shot.grid->popupGridMenu();
    QTest::qWait(200);
    // The menu is a window of its own, which QWidget::grab would leave out. The united rectangle
    // covers the window with its frame and the menu, wherever the menu reaches past it.
    const QRect area = shot.window.frameGeometry().united(shot.grid->grid_menu()->geometry());
    // Window id 0 grabs the desktop, so anything else lying within the rectangle ends up in the
    // picture too.
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(
        0, area.x(), area.y(), area.width(), area.height());
    shot.grid->grid_menu()->hide();
    if (!save_picture(screen, dir + "/column-grid-menu.png")) return 1;
  }

  // Static, so the cell handler below can use the array without capturing it.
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
    // Builds a single digit, which holds up to row 9; the last row here, 7, gives R7.
    if (cell.col == 3) cell.text = u"R" + std::u16string(1, char16_t(u'0' + cell.row));
  };
  auto* note_editor = new Ost_line_edit(&window);
  grid->setColEditors(2, note_editor);
  grid->setValidData(true);
  window.resize(480, 240);
  window.show();
  window.activateWindow();
  (void)QTest::qWaitForWindowActive(&window);
  // The note of row 3 is empty, unlike that of row 2, so the editor shows nothing but the typed
  // text.
  grid->FocusCell(2, 3, true);
  grid->setFocus();
  QApplication::processEvents();
  // The first key goes to the grid, which opens the editor; the rest goes to the editor itself,
  // and together they spell "fire proof door".
  QTest::keyClick(grid, Qt::Key_F);
  QTest::keyClicks(note_editor, QStringLiteral("ire proof door"));
  QApplication::processEvents();
  if (!save_picture(window.grab(), dir + "/editors-grid.png")) return 1;
  // Keeps this window out of the screen grab that follows.
  window.hide();
  {
    Shot_Grid shot(5);
    shot.window.move(40, 40);
    // Declared after shot, so it is destroyed before its parent window, which would otherwise try
    // to delete an object on the stack.
    Tdlg_cols dialog(&shot.window, *shot.grid);
    dialog.load_cols_to_list();
    dialog.show();
    // Centres the dialog on the window: a centre at x = 350 and a width of 300 put its left edge
    // at 200.
    dialog.move(shot.window.frameGeometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    QTest::qWait(200);
    const QRect area = shot.window.frameGeometry().united(dialog.frameGeometry());
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(
        0, area.x(), area.y(), area.width(), area.height());
    if (!save_picture(screen, dir + "/column-dialog.png")) return 1;
  }
  return 0;
}

namespace {

// Goes through nanoseconds to keep fractions of a millisecond, which the figures print with two or
// three decimals.
double since_ms(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

}  // namespace

// Times three column operations in turn on one grid, each with its repaint. They build on each
// other: hiding runs on the fitted grid, and moving runs with column 3 already hidden. At least
// four columns are needed, as column 3 is addressed.
int print_column_figures(int rows, int cols, int width, int height) {
  Ost_column_grid grid;
  grid.resize(width, height);
  grid.OnCellData = [&grid](Ost_standard_grid*, GridCellData& cell) {
    const int id = grid.get_col_id(cell.col);
    cell.text = u"r" + QString::number(cell.row).toStdU16String() + u" c" +
                QString::number(id).toStdU16String();
  };
  std::vector<GRID_COLUMN> columns(static_cast<size_t>(cols));
  for (int i = 0; i < cols; ++i) {
    columns[i].id = "COL_" + std::to_string(i);
    columns[i].caption = u"C" + QString::number(i).toStdU16String();
    columns[i].width = 90;
  }
  INIT_GRID init;
  init.col_count = cols;
  init.row_count = rows;
  init.fixed_cols = 1;
  init.fixed_rows = 1;
  init.key = "bench";
  grid.init_grid(init, std::span<const GRID_COLUMN>(columns));
  grid.show();
  QApplication::processEvents();
  // Paints once before the clock starts, so the cost of the first paint stays out of fit_ms.
  grid.viewport()->repaint();

  QElapsedTimer clock;
  clock.start();
  grid.adjustColumnSize(2, 0);  // what a double click on the header's edge does
  // repaint draws before it returns, whereas update would only queue the drawing and leave it out
  // of the measured time.
  grid.viewport()->repaint();
  const double fit_ms = since_ms(clock);
  clock.restart();
  grid.setColHidden(3, true);
  grid.viewport()->repaint();
  const double hide_ms = since_ms(clock);
  clock.restart();
  grid.MoveColumn(1, cols - 1);
  grid.viewport()->repaint();
  const double move_ms = since_ms(clock);
  std::printf("fit_ms=%.2f\nhide_ms=%.3f\nmove_ms=%.3f\n", fit_ms, hide_ms, move_ms);
  return 0;
}
