#pragma once
// Printable reports and the grid printout. PrintRaport owns what one printout needs (the fonts
// at 96 dpi, the three pens, the preview dialog) and hands the content to its subclass;
// GridPrintRaport writes a grid as a table spread over as many pages across and down as its
// printed widths and heights need, labelled 1A, 1B, ... with page totals.

#include <QImage>
#include <QPen>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ost_print_config.h"
#include "grids/ost_fonts.h"
#include "reports/ost_raport.h"
#include "reports/qt_report.h"
#include "reports/rp_preview.h"

class Ost_standard_grid;

// The printout's record of one cell.
struct GridCellDataType {
  unsigned text_format = 0;  // DT_* flags
  int flags = 0;             // 0x20: the cell continues into the next column
  int font_index = 0;        // into the grid's twelve fonts
  TColor text_color = clBlack;
  std::u16string text;
  bool continued_text = false;  // the text of a merged run stands in this cell
  bool right_line = false;
  int width = 0;  // printed width; 0 for a hidden cell
};

// The cell flag of a text that runs on into the next column.
constexpr int cf_continues = 0x20;

// Divides items of the given sizes into pages of `capacity` (the first page's capacity reduced by
// `first_page_reduction`); items of size 0 or less are skipped; an item larger than a page gets
// a page of its own. Returns the index of the last item on each page. The first item always
// goes onto the first page, so no page is blank.
std::vector<int> divide_into_pages(std::span<const int> sizes, int capacity,
                                   int first_page_reduction);

// One cell of a row as the runs of continued cells see it.
struct Continued_Cell {
  bool shown = false;      // hidden and zero-width cells are passed over
  bool continues = false;  // the continue flag
  std::u16string_view text;
};
// A run of cells of one row that shows one text: indexes of its first and last cell. The text
// is its first cell's, or, when `closing_text` is set, the text of its closing cell, whose
// continued cells have none.
struct Continued_Run {
  int first = 0;
  int last = 0;
  bool closing_text = false;
};

// The runs of continued cells of one row, left to right: a run starts at a cell with the
// continue flag, goes on over cells with the flag and the same text, and is closed by the first
// cell without the flag, which belongs to it unless both have texts and they differ (then the
// run ends before it and it keeps its own text). A flagged cell with another text drops the open
// run (its cells stay apart) and starts none. A run still open at the row's end ends with its
// last cell. The printout and both exports show each run's text once, and no cell without the
// flag loses its text.
std::vector<Continued_Run> find_continued_runs(std::span<const Continued_Cell> cells);

// Merges the runs of continued cells of one row (find_continued_runs; hidden cells are those
// without width): in a run the texts are cleared and the right lines inside the run removed.
// A closing cell's own text stays in it; any other run's text goes into the last cell when its
// format has DT_RIGHT, else into the first, which gets the continued-text flag.
void merge_continued_cells(std::vector<GridCellDataType>& cells);

class PrintRaport {
 public:
  // The font table from the font set at 96 dpi (the text elements pick the fonts when given),
  // the pens from the edge widths at the printer's resolution (600 dpi for a preview).
  PrintRaport(reports::Ost_printer& printer, std::span<const TEXT_ELEM> elements,
              std::span<const Ost_FONT> fonts, int count, std::span<const EDGE_tag, 3> edges,
              int print_type, QWidget* owner = nullptr);
  virtual ~PrintRaport();
  PrintRaport(const PrintRaport&) = delete;
  PrintRaport& operator=(const PrintRaport&) = delete;

  // Writes the report's content; false when it failed (and told the user).
  virtual bool write_report(reports::Ost_raport& raport) = 0;

  // Hands the printout to the preview dialog with the settings' margins, copies, first page
  // number and range; true when it was printed.
  bool Execute(const std::u16string& title, int print_type, const Ost_print_config& config,
               bool allow_print, const QImage* background,
               reports::Printer_Status_Callback status_callback);

  // The content writer: false when it failed or threw (an exception is told here, once).
  static bool print_call_back(reports::Ost_raport& raport, PrintRaport* report);

  reports::Tdlg_rp_preview& dialog() { return *dialog_; }
  reports::Ost_printer& printer() { return printer_; }
  const std::vector<reports::Report_Font>& fonts() const { return fonts_; }
  const std::array<QPen, 3>& pens() const { return pens_; }

 protected:
  void set_fonts(std::vector<reports::Report_Font> fonts) { fonts_ = std::move(fonts); }

 private:
  reports::Ost_printer& printer_;
  std::unique_ptr<reports::Tdlg_rp_preview> dialog_;
  std::vector<reports::Report_Font> fonts_;
  std::array<QPen, 3> pens_;
};

// Tells the user, in an error box, that the table could not be printed.
void show_table_print_failure();

// A report font of a Qt font sized in pixels.
reports::Report_Font report_font(const QFont& font);

// Settings of the grid printout: the print settings' defaults, the title (the grid's title at
// each print) and the page header line (empty: no page header).
class GridPrintRaportOptions : public Ost_print_config {
 public:
  GridPrintRaportOptions();
  int print_type = reports::print_preview;
  std::u16string title;
  std::u16string page_header;
};

class GridPrintRaport : public PrintRaport {
 public:
  // On the given printer (the shared active one in the program).
  GridPrintRaport(Ost_standard_grid& grid, reports::Ost_printer& printer);

  // The print run: title, the hook (or the printer set-up; no means nothing is printed), the
  // fonts, the preview or direct print, the after-hook. True when printed.
  bool print(const std::u16string& title);
  bool write_report(reports::Ost_raport& raport) override;

  GridPrintRaportOptions& options() { return *options_; }

  // Hooks around the printout: before decides (ok), after is told.
  std::function<void(GridPrintRaport& report, GridPrintRaportOptions& options, bool& ok)>
      before_print;
  std::function<void(GridPrintRaport& report, GridPrintRaportOptions& options)> after_print;

  // The default page header line.
  static std::u16string default_page_header();

  // After write_report: the column pages and row pages (last index on each).
  const std::vector<int>& column_pages() const { return col_pages_; }
  const std::vector<int>& row_pages() const { return row_pages_; }

 private:
  void build_fonts();
  void write_table(reports::Ost_raport& raport);
  int printed_width(int screen_width) const;
  int printed_height(int screen_height) const;
  void fit_stretch_columns(const std::vector<int>& stretch, int page_width);

  Ost_standard_grid& grid_;
  std::unique_ptr<GridPrintRaportOptions> options_;
  std::vector<int> h_insets_;
  int v_inset_ = 0;
  int screen_x_ = 96, screen_y_ = 96, printer_x_ = 600, printer_y_ = 600;
  std::vector<std::pair<int, int>> narrowed_;
  std::vector<int> col_pages_;
  std::vector<int> row_pages_;
};
