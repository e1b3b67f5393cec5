// grid-export [--rows N] [--dir DIR]: exports an off-screen column grid of N rows (default
// 100,000) and 10 columns (right-aligned numbers, texts with quotes, ';', line breaks and a
// leading '=', three looks) to CSV and to XLSX in DIR (default the temporary folder), and prints
// key=value figures: csv_s, xlsx_s, csv_mb, xlsx_mb, formats, peak_rss_mb. The files are
// removed afterwards. Runs on the offscreen platform unless another is chosen.

#include <QApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/codepage.h"
#include "grids/grid_export.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_fonts.h"
#include "grids/xlsx_workbook.h"
#include "ui/system_colors.h"
#include "ui/text_flags.h"

namespace {

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double file_mb(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0.0 : static_cast<double>(size) / (1024.0 * 1024.0);
}

void fill_cell(GridCellData& cell) {
  if (cell.row == 0) {
    cell.text = u"Column " + QString::number(cell.col).toStdU16String();
    return;
  }
  const std::u16string n = QString::number(cell.row).toStdU16String();
  switch (cell.col % 5) {
    case 0:
    case 1:
      cell.text_format |= DT_RIGHT;
      cell.text = n + u"." + QString::number(cell.col).toStdU16String();
      break;
    case 2: cell.text = u"Say \"" + n + u"\""; break;
    case 3: cell.text = u"a;b\r\nline " + n; break;
    default: cell.text = u"=SUM(A" + n + u")"; break;
  }
  // Three looks: plain, bold, and a coloured background.
  if (cell.row % 3 == 1) cell.flags |= cf_bold;
  if (cell.row % 3 == 2) cell.bg_color = 0xE0F0FFu;
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 100000;
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc) {
      rows = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: grid-export [--rows N] [--dir DIR]\n");
      return 2;
    }
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  install_classic_system_colors();
  Program_Font_Tables& tables = program_font_tables();
  init_screen_fonts(tables.screen_fonts);

  Ost_column_grid grid;
  grid.setFontTable(tables.screen_fonts);
  grid.setTextElemTable(tables.screen_elements);
  grid.setColCount(10);
  grid.setRowCount(rows + 1);
  grid.setFixedRows(1);
  grid.setFixedCols(0);
  for (int col = 0; col < 10; ++col) grid.setColWidths(col, 90);
  grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) { fill_cell(cell); };
  grid.resize(1000, 700);

  const std::filesystem::path csv = dir / "grid-export-bench.csv";
  const std::filesystem::path xlsx = dir / "grid-export-bench.xlsx";
  QElapsedTimer timer;
  timer.start();
  const bool csv_ok = grid.ExportToCsv(utf8_to_utf16(csv.string()));
  const double csv_s = static_cast<double>(timer.nsecsElapsed()) / 1e9;

  std::size_t formats = 0;
  grid.OnExportXls = [&formats](Ost_column_grid* sender, Xlsx_Workbook& book) {
    export_grid_to_xls(*sender, book);
    formats = book.style_count();
  };
  timer.restart();
  const bool xlsx_ok = grid.ExportToXls(utf8_to_utf16(xlsx.string()));
  const double xlsx_s = static_cast<double>(timer.nsecsElapsed()) / 1e9;

  std::printf("rows=%d\ncols=10\ncsv_s=%.3f\nxlsx_s=%.3f\ncsv_mb=%.2f\nxlsx_mb=%.2f\nformats=%zu\n"
              "peak_rss_mb=%.1f\n",
              rows, csv_s, xlsx_s, file_mb(csv), file_mb(xlsx), formats, peak_rss_mb());
  std::error_code ec;
  std::filesystem::remove(csv, ec);
  std::filesystem::remove(xlsx, ec);
  return csv_ok && xlsx_ok ? 0 : 1;
}
