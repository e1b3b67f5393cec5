// grid-export [--rows N] [--dir DIR]: exports an off-screen column grid of N rows (default
// 100,000) and 10 columns (right-aligned numbers, texts with quotes, ';', line breaks and a
// leading '=', three looks) to CSV and to XLSX in DIR (default the temporary folder), and prints
// key=value figures: csv_s, xlsx_s, csv_mb, xlsx_mb, formats, peak_rss_mb. The files are
// removed afterwards. Runs on the offscreen platform unless another is chosen.
// grid-export --fixture DIR: a small column grid with every kind of cell the export knows
// (numbers under a decimal comma, quotes, ';', line breaks, a formula-like text, bold, italic,
// strike-out, colours, a continued run, a hidden column and row) as DIR/fixture.xlsx,
// DIR/fixture.csv and its pictures DIR/grid.png and DIR/menu.png, to be opened and compared.
// DIR is made when missing. A file that cannot be written is named on stderr (with the message
// the program would show, answered by the tool) and the exit code is 1.

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/codepage.h"
#include "grids/grid_export.h"
#include "grids/grids_context.h"
#include "grids/ost_column_grid.h"
#include "foundation/number_format.h"
#include "grids/ost_fonts.h"
#include "grids/ost_save_dialog.h"
#include "grids/xlsx_workbook.h"
#include "modal_answerer.h"
#include "tool_start.h"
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

bool save_picture(QWidget& widget, const std::filesystem::path& path) {
  if (widget.grab().save(QString::fromStdString(path.string()))) return true;
  std::fprintf(stderr, "grid-export: cannot write %s\n", path.c_str());
  return false;
}

// The fixture grid: id 0 the row number, then Element, Hidden (hidden), Quantity, Unit, Note.
int write_fixture(const std::filesystem::path& dir) {
  static const GRID_COLUMN columns[] = {
      {"COL_LP", u"", u"", 30, false},          {"COL_NAME", u"Element", u"", 130, false},
      {"COL_HIDDEN", u"Hidden", u"", 60, true}, {"COL_QTY", u"Quantity", u"", 80, false},
      {"COL_UNIT", u"Unit", u"", 50, false},    {"COL_NOTE", u"Note", u"", 170, false},
  };
  INIT_GRID init;
  init.col_count = 6;
  init.row_count = 9;
  init.fixed_cols = 1;
  init.fixed_rows = 1;
  init.title = u"Fixture";
  Program_Font_Tables& tables = program_font_tables();
  Ost_column_grid grid;
  grid.setFontTable(tables.screen_fonts);
  grid.setTextElemTable(tables.screen_elements);
  grid.init_grid(init, columns);
  set_decimal_separator(u',');
  grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
    if (cell.row == 0) return;
    if (cell.data_col == 0) {
      cell.text = QString::number(cell.row).toStdU16String();
      return;
    }
    static const char16_t* const texts[8][5] = {
        {u"Wall W-01", u"x", u"12,5", u"m2", u"plain"},
        {u"Slab \"S-1\"", u"x", u"1 234,50", u"m3", u"a;b and \"quotes\""},
        {u"Beam", u"x", u"-3", u"pcs", u"two\nlines"},
        {u"=SUM(A1)", u"x", u"12 kg", u"", u"left as text"},
        {u"Bold", u"x", u"7", u"pcs", u"italic and struck"},
        {u"", u"x", u"", u"", u"spans three cells"},
        {u"hidden row", u"x", u"0", u"", u""},
        {u"Column", u"x", u"2,75", u"m", u"coloured"},
    };
    const int r = cell.row - 1;
    if (r < 0 || r >= 8 || cell.data_col < 1 || cell.data_col > 5) return;
    cell.text = texts[r][cell.data_col - 1];
    if (cell.data_col == 3) cell.text_format |= DT_RIGHT;
    if (r == 4 && cell.data_col == 1) cell.flags |= cf_bold;
    if (r == 4 && cell.data_col == 5) cell.flags |= cf_italic | cf_strike_out;
    if (r == 5 && cell.data_col >= 1 && cell.data_col <= 4) cell.flags |= cf_text_ignored;
    if (r == 7) {
      cell.bg_color = 0xCCEEFFu;
      cell.text_color = 0x0000C0u;
    }
  };
  grid.resize(560, 260);
  grid.show();
  QApplication::processEvents();
  grid.setRowHidden(7, true);
  grid.checkAllRowsHeight();
  QApplication::processEvents();
  bool ok = save_picture(grid, dir / "grid.png");
  {
    // With an export dialog in the tool's own grids context, the menu shows the export command.
    Ost_save_dialog dialog;
    Grids_Context grids{.save_dialog = &dialog};
    Grids_Context_Scope grids_in_force(grids);
    grid.popupGridMenu();
    QApplication::processEvents();
    ok = save_picture(*grid.grid_menu(), dir / "menu.png") && ok;
    grid.grid_menu()->hide();
  }
  for (const char* name : {"fixture.xlsx", "fixture.csv"}) {
    const std::filesystem::path file = dir / name;
    const std::u16string target = utf8_to_utf16(file.string());
    const bool written =
        file.extension() == ".xlsx" ? grid.ExportToXls(target) : grid.ExportToCsv(target);
    if (!written) std::fprintf(stderr, "grid-export: cannot write %s\n", file.c_str());
    ok = written && ok;
  }
  set_decimal_separator(u'.');
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 100000;
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  std::filesystem::path fixture;
  constexpr char usage[] = "grid-export [--rows N] [--dir DIR] | --fixture DIR";
  if (asks_for_help(argc, argv)) return print_usage(usage, true);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fixture") == 0 && i + 1 < argc) {
      fixture = argv[++i];
    } else if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc) {
      rows = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else {
      return print_usage(usage);
    }
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  install_classic_system_colors();
  load_tool_texts();
  Modal_Answerer::install();
  if (!make_output_folder(fixture.empty() ? dir : fixture, "grid-export")) return 1;
  Program_Font_Tables& tables = program_font_tables();
  init_screen_fonts(tables.screen_fonts);
  if (!fixture.empty()) return write_fixture(fixture);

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
  if (!csv_ok) std::fprintf(stderr, "grid-export: cannot write %s\n", csv.c_str());
  if (!xlsx_ok) std::fprintf(stderr, "grid-export: cannot write %s\n", xlsx.c_str());
  std::error_code ec;
  std::filesystem::remove(csv, ec);
  std::filesystem::remove(xlsx, ec);
  return csv_ok && xlsx_ok ? 0 : 1;
}
