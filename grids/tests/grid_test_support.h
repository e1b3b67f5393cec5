#pragma once
// Shared pieces of the grid tests: the program's screen tables, a standard grid of a given shape
// shown offscreen with a table-driven cell handler, and pixel reading.

#include <QImage>
#include <QKeyEvent>

#include <array>
#include <functional>
#include <string>

#include "grids/ost_fonts.h"
#include "grids/ost_standard_grid.h"
#include "qt_test_application.h"
#include "ui/colors.h"

namespace grid_test {

// The screen font set with its defaults and a copy of the default screen text elements.
struct Screen_Tables {
  std::array<Ost_FONT, screen_font_count> fonts;
  std::array<TEXT_ELEM, screen_element_count> elements = default_screen_text_elements;
  Screen_Tables() {
    test_application();
    install_classic_system_colors();
    init_screen_fonts(fonts);
  }
};

inline Screen_Tables& screen_tables() {
  static Screen_Tables tables;
  return tables;
}

// Gives the grid the program's screen tables.
inline void use_screen_tables(Ost_standard_grid& grid) {
  grid.setFontTable(screen_tables().fonts);
  grid.setTextElemTable(screen_tables().elements);
}

// A shown standard grid of `cols` x `rows` (one fixed row and column) at 400 x 300 whose
// cells say "c,r" unless `on_cell` changes them.
struct Test_Grid {
  explicit Test_Grid(int cols = 4, int rows = 10) {
    grid.setFontTable(screen_tables().fonts);
    grid.setTextElemTable(screen_tables().elements);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setFrameShape(QFrame::NoFrame);
    grid.setColCount(cols);
    grid.setRowCount(rows);
    grid.resize(400, 300);
    grid.OnCellData = [this](Ost_standard_grid*, GridCellData& cell) {
      ++cell_data_calls;
      cell.text = std::u16string(u"") + static_cast<char16_t>(u'0' + cell.col % 10) + u"," +
                  std::u16string(QString::number(cell.row).toStdU16String());
      if (on_cell) on_cell(cell);
    };
    grid.show();
  }
  QImage picture() {
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    grid.viewport()->render(&image);
    return image;
  }
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&grid, &event);
  }

  QApplication& app = (screen_tables(), test_application());
  Ost_standard_grid grid;
  std::function<void(GridCellData&)> on_cell;
  int cell_data_calls = 0;
};

inline TColor pixel(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return rgb(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace grid_test
