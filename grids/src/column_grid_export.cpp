// The column grid's export: what the grid shows, cell by cell through the same cell data as
// drawing, into a CSV text or an XLSX workbook the user chooses.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/codepage.h"
#include "foundation/desktop_services.h"
#include "foundation/library_text.h"
#include "foundation/number_format.h"
#include "grids/grid_export.h"
#include "grids/grid_print.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_save_dialog.h"
#include "grids/xlsx_workbook.h"
#include "ui/message_dialog.h"
#include "ui/text_flags.h"

namespace {

// Both exports show this library text when the target could not be written, whatever the cause, a
// thrown exception included.
constexpr int k_text_cant_write_file = 15;

void show_export_failure(const std::u16string& text) {
  show_message_dialog(text, library_text(k_library_text_error), message_icon_error_flag);
}

std::filesystem::path native_path(const std::u16string& file_name) {
  return std::filesystem::path(utf16_to_utf8(file_name));
}

// The no-break spaces U+00A0 and U+202F count as blanks because number formats use them to group
// thousands. parse_grid_number() drops all these characters wherever they stand.
bool is_blank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
         c == 0x00A0 || c == 0x202F;
}

// 0x00BBGGRR (or a system colour) -> 0x00RRGGBB; a colour not set gets `fallback`.
std::uint32_t to_sheet_rgb(TColor color, std::uint32_t fallback) {
  if (!is_color_set(color)) return fallback;
  const TColor rgb = color_to_rgb(color);
  // Swaps red and blue and leaves green in place: 0x00FF8000 comes out as 0x000080FF.
  return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

// Turns what the drawing code uses, text flags, font and colours, into a sheet style. Left and top
// have no test of their own: they are what remains when none of the other alignment bits is set.
Xlsx_Style cell_style(const Ost_column_grid& grid, const GridCellData& cell) {
  Xlsx_Style style;
  const unsigned format = cell.text_format;
  style.vertical = (format & DT_BOTTOM) != 0    ? Xlsx_Style::Vertical::bottom
                   : (format & DT_VCENTER) != 0 ? Xlsx_Style::Vertical::center
                                                : Xlsx_Style::Vertical::top;
  style.horizontal = (format & DT_RIGHT) != 0    ? Xlsx_Style::Horizontal::right
                     : (format & DT_CENTER) != 0 ? Xlsx_Style::Horizontal::center
                                                 : Xlsx_Style::Horizontal::left;
  style.wrap = (format & DT_WORDBREAK) != 0;
  const Ost_FONT& font = grid.getDcFont(cell.elem.font_index);
  if (font.font) {
    style.font_name = font.font->family().toStdString();
    double points = font.font->pointSizeF();
    // Qt reports a point size of -1 for a font that was set in pixels, so the pixel size is
    // converted at 96 pixels to the inch: 16 pixels give 12 points.
    if (points <= 0 && font.font->pixelSize() > 0) points = font.font->pixelSize() * 72.0 / 96.0;
    style.font_size = points > 0 ? points : 0;
    style.bold = font.font->bold();
    style.italic = font.font->italic();
    style.strike_out = font.font->strikeOut();
  }
  // The cell's flags can only add to the font's look. A bold font stays bold when cf_bold is
  // clear.
  style.bold = style.bold || cell.has_flags(cf_bold);
  style.italic = style.italic || cell.has_flags(cf_italic);
  style.strike_out = style.strike_out || cell.has_flags(cf_strike_out);
  style.font_rgb = to_sheet_rgb(cell.get_text_color(), 0x000000);
  style.fill_rgb = to_sheet_rgb(cell.elem.bg_color, 0xFFFFFF);
  return style;
}

// One exported cell of the row being written.
struct Sheet_Cell {
  bool present = false;
  bool continues = false;  // flag 0x20: its text runs on into the next column
  bool right_aligned = false;
  std::u16string text;
  Xlsx_Style style;
};

// A right-aligned text that reads as a number is the number.
Xlsx_Value sheet_value(const std::u16string& text, bool right_aligned) {
  double number = 0;
  // The alignment test keeps codes intact: a left-aligned "007" stays text with its zeros, while
  // the same text aligned right is written as the number 7.
  if (right_aligned && parse_grid_number(text, number)) return Xlsx_Value::of_number(number);
  return Xlsx_Value::of_text(text);
}

// The runs of continued cells of an exported row (hidden cells are not present).
std::vector<Continued_Run> exported_runs(const std::vector<Sheet_Cell>& cells) {
  // The runs come back with positions in `cells`, not grid columns. The CSV export leaves absent
  // cells out of the list and the XLSX export keeps them with `present` false, so each must apply
  // the result to the same list it passed in.
  std::vector<Continued_Cell> row;
  row.reserve(cells.size());
  for (const Sheet_Cell& cell : cells) row.push_back({cell.present, cell.continues, cell.text});
  return find_continued_runs(row);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Numbers and CSV fields

bool parse_grid_number(std::u16string_view text, double& number) {
  // Collects the text without blanks and with the decimal separator turned into a point, then
  // checks its shape before converting: with a decimal comma, "1 234,50" is read as 1234.50. A
  // plain point is accepted as well. `number` is written only on success, so callers keep their
  // value when this returns false.
  const char16_t decimal = decimal_separator();
  std::string kept;
  kept.reserve(text.size());
  for (char16_t c : text) {
    if (is_blank(c)) continue;
    if (c == decimal) c = u'.';
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'+' || c == u'-') {
      kept += static_cast<char>(c);
    } else {
      return false;
    }
  }
  // One leading sign; from_chars takes a '-' but no '+'.
  size_t start = !kept.empty() && kept[0] == '+' ? 1 : 0;
  // `start` skips a plus only, for from_chars, while this skips either sign. So a sign met in the
  // loop is a second one or follows a digit, and "+-5" and "5-" are both refused.
  const size_t digits_from = !kept.empty() && (kept[0] == '+' || kept[0] == '-') ? 1 : 0;
  int points = 0;
  bool digit = false;
  for (size_t i = digits_from; i < kept.size(); ++i) {
    if (kept[i] == '.') {
      ++points;
    } else if (kept[i] == '+' || kept[i] == '-') {
      return false;
    } else {
      digit = true;
    }
  }
  // Without a digit, texts such as "-" or "." would get through to the conversion.
  if (!digit || points > 1) return false;
  const char* first = kept.data() + start;
  const char* last = kept.data() + kept.size();
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
  // The whole text has to be consumed, and a value outside the range of double is an error too; in
  // both cases `number` stays untouched.
  if (error != std::errc() || end != last) return false;
  number = value;
  return true;
}

// Tells whether a spreadsheet would take the text for a formula. The first character decides,
// except that a real number needs no guard: "-5" stays as it is, "-A1" gets one. A single
// character cannot form a formula and is left alone.
bool needs_formula_guard(std::u16string_view text) {
  if (text.size() < 2) return false;
  switch (text[0]) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r': break;
    default: return false;
  }
  double number = 0;
  return !parse_grid_number(text, number);
}

// Quotes each field, doubles inner quotes and ends with a semicolon, so a line ends with one as
// well. The guarding apostrophe goes inside the quotes: =A1 is written as "'=A1"; and a"b as
// "a""b";
void append_csv_field(std::u16string& line, std::u16string_view text) {
  line += u'"';
  if (needs_formula_guard(text)) line += u'\'';
  for (char16_t c : text) {
    if (c == u'"') line += u'"';
    line += c;
  }
  line += u"\";";
}

// ---------------------------------------------------------------------------------------------
// Cells as the export sees them

std::vector<int> Ost_column_grid::export_columns() {
  // Row 0 alone decides which columns are shown: each of its cells is prepared as for drawing, and
  // the columns that accept are listed in grid order. Without rows there is nothing to ask, so the
  // list is empty.
  std::vector<int> columns;
  if (RowCount() == 0) return columns;
  for (int p = 0; p < ColCount(); ++p) {
    // Hidden columns and rows can have a size of -1, which would give an inverted rectangle.
    const Rect rect{0, 0, std::max(ColWidths(p), 0), std::max(RowHeights(0), 0)};
    if (initCellDrawing(p, 0, getGridDrawState(p, 0) & gdFixed, rect)) columns.push_back(p);
  }
  return columns;
}

// Returns the grid's own cell record, which the next cell request fills again, so callers copy
// what they need before asking for another cell. Null means the grid has nothing to show there.
const GridCellData* Ost_column_grid::export_cell(int col, int row) {
  const Rect rect{0, 0, std::max(ColWidths(col), 0), std::max(RowHeights(row), 0)};
  // The export never shows the selection colours.
  if (!getCellData(col, row, false, getGridDrawState(col, row) & gdFixed, rect)) return nullptr;
  GridCellData& cell = cell_record();
  cell.clear_flags(cf_selected | cf_focused);
  // Has to follow the clearing of the flags, so that the colours are resolved for a cell that is
  // neither selected nor focused.
  cell.resolve_colors();
  return &cell;
}

// ---------------------------------------------------------------------------------------------
// CSV

void Ost_column_grid::exportCsvContent(std::vector<std::u16string>& lines) {
  if (!ValidData()) UpdateView();
  std::vector<Sheet_Cell> cells;
  std::u16string line;
  for (int row = 0; row < RowCount(); ++row) {
    cells.clear();
    // Column 0 is left out here, while the XLSX export takes whatever export_columns() returns.
    for (int col = 1; col < ColCount(); ++col) {
      const GridCellData* cell = export_cell(col, row);
      // A cell with nothing to show gets no field at all, so the fields after it move up.
      if (cell == nullptr) continue;
      cells.push_back({true, cell->has_flags(cf_text_ignored), false, cell->text, {}});
    }
    // A run's text once: in its first cell, or in the closing cell whose own text it is.
    for (const Continued_Run& run : exported_runs(cells)) {
      // In a run over cells 0 to 2 without closing text, cell 0 keeps its text and cells 1 and 2
      // are written as empty quotes, which holds the following fields in their places.
      const int keep = run.closing_text ? run.last : run.first;
      for (int k = run.first; k <= run.last; ++k)
        if (k != keep) cells[static_cast<size_t>(k)].text.clear();
    }
    line.clear();
    for (const Sheet_Cell& cell : cells) append_csv_field(line, cell.text);
    lines.push_back(line);
  }
}

// A handler in OnExportCsv replaces the built-in content and starts from an empty list of lines.
// The whole text is built in memory before the file is opened, so a failure while reading the grid
// leaves the target alone.
bool Ost_column_grid::ExportToCsv(const std::u16string& file_name) {
  bool ok = false;
  try {
    std::vector<std::u16string> lines;
    if (OnExportCsv) {
      OnExportCsv(this, lines);
    } else {
      exportCsvContent(lines);
    }
    // UTF-8 with a byte-order mark, so spreadsheet programs do not take it for an ANSI page.
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::u16string& l : lines) {
      bytes += utf16_to_utf8(l);
      bytes += "\r\n";
    }
    const std::filesystem::path target = native_path(file_name);
    Atomic_File_Replacement file(target, Atomic_File_Replacement::New_File::usual);
    size_t written = 0;
    // write() may take only part of the bytes, so each round goes on from `written`. An
    // interrupted call is repeated; any other failure ends the loop, and the size check below then
    // keeps commit() from being called.
    while (file.is_open() && written < bytes.size()) {
      const ssize_t n = ::write(file.fd(), bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    ok = file.is_open() && written == bytes.size() && file.commit();
  } catch (...) {
    ok = false;
  }
  if (!ok) show_export_failure(library_text(k_text_cant_write_file));
  return ok;
}

// ---------------------------------------------------------------------------------------------
// XLSX

void export_grid_to_xls(Ost_column_grid& grid, Xlsx_Workbook& book) {
  // Sheet column i holds grid column columns[i], so a hidden column leaves no gap: with columns 0,
  // 2 and 3 shown, grid column 2 becomes sheet column 1. Rows keep their grid numbers, hidden ones
  // included.
  const std::vector<int> columns = grid.export_columns();
  for (size_t i = 0; i < columns.size(); ++i) {
    book.set_column_pixels(static_cast<int>(i), grid.ColWidths(columns[i]));
  }
  std::vector<Sheet_Cell> cells(columns.size());
  for (int row = 0; row < grid.RowCount(); ++row) {
    // A hidden row (-1) keeps the sheet's default height.
    if (grid.RowHeights(row) >= 0) book.set_row_pixels(row, grid.RowHeights(row));
    for (size_t i = 0; i < columns.size(); ++i) {
      Sheet_Cell& out = cells[i];
      const GridCellData* cell = grid.export_cell(columns[i], row);
      // `cells` is reused from row to row, so an absent cell still carries the text and style of
      // an earlier row. This flag must be set each time and tested before the rest is used.
      out.present = cell != nullptr;
      if (cell == nullptr) continue;
      out.continues = cell->has_flags(cf_text_ignored);
      out.right_aligned = (cell->text_format & DT_RIGHT) != 0;
      out.text = cell->text;
      out.style = cell_style(grid, *cell);
    }
    // A run is one merged range carrying the run's text (its closing cell's own text when it
    // is that), in the look of the cell the printout puts the text in (pairwise merges would
    // overlap, and spreadsheet programs drop overlapping ranges as damage).
    const std::vector<Continued_Run> runs = exported_runs(cells);
    // One iterator follows the cells from left to right, which relies on the runs being in column
    // order and not overlapping.
    auto run = runs.begin();
    for (size_t i = 0; i < cells.size();) {
      if (run != runs.end() && static_cast<size_t>(run->first) == i) {
        const Sheet_Cell& last = cells[static_cast<size_t>(run->last)];
        // Text and look can come from different cells. If a run over columns 1 to 3 has no closing
        // text but its last cell is right-aligned, it carries the text of column 1 in the style of
        // column 3, and that alignment lets the text become a number.
        const Sheet_Cell& holder = run->closing_text || last.right_aligned ? last : cells[i];
        const Xlsx_Value value =
            sheet_value(run->closing_text ? last.text : cells[i].text, holder.right_aligned);
        if (run->last > run->first) {
          book.merge(row, run->first, run->last, value, holder.style);
        } else {
          book.write(row, run->first, value, holder.style);
        }
        // Goes past the whole run, so that nothing is written into the merged range a second time.
        i = static_cast<size_t>(run->last) + 1;
        ++run;
        continue;
      }
      if (cells[i].present)
        book.write(row, static_cast<int>(i), sheet_value(cells[i].text, cells[i].right_aligned),
                   cells[i].style);
      ++i;
    }
  }
}

// The workbook writes to the replacement's temporary path, so it has to be closed before the file
// is committed. A failed close skips the commit.
bool Ost_column_grid::trySaveXls(Xlsx_Workbook& book, Atomic_File_Replacement& file) {
  const bool written = book.close();
  return written && file.commit();
}

bool Ost_column_grid::ExportToXls(const std::u16string& file_name) {
  if (!ValidData()) UpdateView();
  // Checked on refreshed counts and before a file is opened, so a table that is too large touches
  // nothing on disk. Exactly the maximum still passes.
  if (RowCount() > Xlsx_Workbook::max_rows ||
      export_columns().size() > static_cast<size_t>(Xlsx_Workbook::max_columns)) {
    show_export_failure(translate_text(
        "grid.xlsx_too_large",
        u"Arkusz XLSX mieści najwyżej 1 048 576 wierszy i 16 384 kolumny. Tę tabelę można "
        u"zapisać jako plik CSV."));
    return false;
  }
  bool ok = false;
  try {
    checkAllRowsHeight();
    Atomic_File_Replacement file(native_path(file_name), Atomic_File_Replacement::New_File::usual);
    if (file.is_open()) {
      // Declared after `file` and in an inner scope, so the workbook is destroyed before the
      // object that manages its file.
      Xlsx_Workbook book(file.temp_path());
      if (OnExportXls) {
        // The handler supplies the content in place of the built-in export; closing and committing
        // still happen below.
        OnExportXls(this, book);
      } else {
        export_grid_to_xls(*this, book);
      }
      ok = trySaveXls(book, file);
    }
  } catch (...) {
    ok = false;
  }
  if (!ok) show_export_failure(library_text(k_text_cant_write_file));
  return ok;
}

// ---------------------------------------------------------------------------------------------
// The command

void Ost_column_grid::ExportGridToFile() {
  Ost_save_dialog* dialog = grids_context().save_dialog;
  if (dialog == nullptr || !EnableExport) return;
  // Filter entries are counted from 1: Excel is 1 and CSV is 2. Changing their order means
  // changing the FilterIndex test below.
  dialog->Filter =
      translate_text("grid.export_filter", u"Arkusz kalkulacyjny Excel|*.xlsx|Pliki CSV|*.csv");
  dialog->DefaultExt = u"xlsx";
  dialog->FilterIndex = 1;
  // A title is no path: a slash in it would name a folder.
  std::u16string name = getGridTitle();
  for (char16_t& c : name)
    if (c == u'/') c = u'-';
  dialog->FileName = name;
  dialog->InitialDir = document_folder();
  if (!dialog->Execute(this)) return;
  const std::u16string file_name = dialog->FileName;
  const bool ok = dialog->FilterIndex == 2 ? ExportToCsv(file_name) : ExportToXls(file_name);
  if (ok && dialog->open_afterwards) shell_open(file_name);
}
