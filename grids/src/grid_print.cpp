/*
 * Prints a grid over as many pages across and down as its size needs, with the page division, cell
 * merging and font conversion this takes. print runs the before_print handler or the print dialog,
 * builds the fonts and calls Execute, whose callback leads to write_report. That sets the screen
 * and printer scales, lets write_table draw, and then puts the grid back. write_table works on the
 * live grid: it turns stretching off and narrows columns, noting each old width in narrowed_, so
 * it depends on write_report both for the scales and for the undoing.
 */
#include "grids/grid_print.h"

#include <QPageSetupDialog>
#include <QPrintDialog>

#include <algorithm>
#include <exception>
#include <optional>

#include "foundation/library_text.h"
#include "foundation/token_list.h"
#include "grids/grids_context.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_standard_grid.h"
#include "ui/message_dialog.h"
#include "ui/text_flags.h"

using reports::mul_div;
using reports::Ost_raport;
using reports::Report_Font;
using reports::Report_Rect;

namespace {




// The settings' font; without one the program's default printout font, else the built-in one.
Report_Font report_font_of(const Font_Spec& setting, const std::optional<QFont>& program_default,
                           const char* fallback_name, int fallback_size, bool fallback_bold) {
  QFont font;
  const bool from_setting = !setting.Name.empty() && setting.Size > 0;
  if (!from_setting && program_default) {
    return report_font(*program_default);
  } else if (!from_setting) {
    font.setFamily(QString::fromLatin1(fallback_name));
    // Points to pixels at 96 dpi, rounded down: 12 gives 16 and 8 gives 10.
    font.setPixelSize(fallback_size * 96 / 72);
    font.setBold(fallback_bold);
  } else {
    font.setFamily(QString::fromStdString(setting.Name));
    font.setPixelSize(std::max(1, setting.Size * 96 / 72));
    font.setBold((setting.Style & fsBold) != 0);
    font.setItalic((setting.Style & fsItalic) != 0);
    font.setUnderline((setting.Style & fsUnderline) != 0);
    font.setStrikeOut((setting.Style & fsStrikeOut) != 0);
  }
  Report_Font out = report_font(font);
  out.charset = static_cast<std::uint8_t>(setting.Name.empty() ? 238 : setting.Charset);
  return out;
}

}  // namespace

void show_table_print_failure() {
  show_message_dialog(translate_text("grid.print_failed", u"Nie możliwy jest wydruk tej tabeli."),
                      library_text(k_library_text_error), message_icon_error_flag);
}

// --- page division and merged cells

std::vector<int> divide_into_pages(std::span<const int> sizes, int capacity,
                                   int first_page_reduction) {
  // Each entry is the index of the last item on its page; the next page starts one after it. Sizes
  // 40, 50, 30, 0, 60 with capacity 100 give 1 and 4; with a first page reduction of 20 they give
  // 0, 2 and 4.
  std::vector<int> pages;
  long long used = 0;
  int last = -1;  // the last item on the current page, -1 while it holds none
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int size = sizes[i];
    if (size <= 0) continue;
    const long long room = static_cast<long long>(capacity) - (pages.empty() ? first_page_reduction : 0);
    // An item larger than the page gets a page to itself and overflows it; without the test of
    // last, a page holding nothing would be recorded before it.
    if (last >= 0 && used + size > room) {
      pages.push_back(last);
      used = 0;
    }
    used += size;
    last = static_cast<int>(i);
  }
  if (last >= 0) pages.push_back(last);
  return pages;
}

// A run opens at a shown cell that continues, takes in the shown cells that continue with the same
// text, and ends at the first that does not continue. Texts A, A and an empty closing cell give
// one run 0 to 2. A closed by B gives a run of cell 0 alone, and an empty text closed by B gives 0
// to 1 with closing_text set.
std::vector<Continued_Run> find_continued_runs(std::span<const Continued_Cell> cells) {
  std::vector<Continued_Run> runs;
  int first = -1;  // of the open run, -1 while none is open
  int last = -1;
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    const Continued_Cell& cell = cells[static_cast<std::size_t>(i)];
    if (!cell.shown) continue;
    const std::u16string_view run_text =
        first < 0 ? std::u16string_view() : cells[static_cast<std::size_t>(first)].text;
    if (first < 0) {
      if (cell.continues) first = last = i;
    } else if (!cell.continues) {
      // The closing cell's own text is never dropped: a second text makes it stand apart.
      if (run_text.empty() || cell.text.empty() || cell.text == run_text) {
        runs.push_back({first, i, run_text.empty() && !cell.text.empty()});
      } else {
        runs.push_back({first, last, false});
      }
      first = -1;
    } else if (cell.text == run_text) {
      last = i;
    } else {
      first = -1;
    }
  }
  // The row ended before a closing cell, so the run reaches to its last continuing cell.
  if (first >= 0) runs.push_back({first, last, false});
  return runs;
}

void merge_continued_cells(std::vector<GridCellDataType>& cells) {
  std::vector<Continued_Cell> row;
  row.reserve(cells.size());
  for (const GridCellDataType& cell : cells)
    row.push_back({cell.width > 0, (cell.flags & cf_continues) != 0, cell.text});
  const std::vector<Continued_Run> runs = find_continued_runs(row);
  row.clear();  // its texts are the cells' own, about to change
  for (const Continued_Run& run : runs) {
    // A copy, since the loop below clears the text of every shown cell in the run, this one
    // included.
    const std::u16string text =
        cells[static_cast<std::size_t>(run.closing_text ? run.last : run.first)].text;
    for (int k = run.first; k <= run.last; ++k) {
      auto& cell = cells[static_cast<std::size_t>(k)];
      if (cell.width <= 0) continue;
      cell.text.clear();
      // The run's own end keeps its line: the text stops there.
      if (k != run.last) cell.right_line = false;
    }
    auto& end = cells[static_cast<std::size_t>(run.last)];
    if (run.closing_text) {
      end.text = text;  // where it stands, as the grid shows it
      continue;
    }
    // The run's end cell decides the side: right-aligned text is held by the last cell, other text
    // by the first. continued_text lets write_table spread the text over the neighbours; without
    // it the text would stay within one column.
    const bool right = (end.text_format & DT_RIGHT) != 0;
    auto& holder = right ? end : cells[static_cast<std::size_t>(run.first)];
    holder.text = text;
    holder.continued_text = true;
  }
}

// --- fonts

Report_Font report_font(const QFont& font) {
  Report_Font out;
  // QFont::pixelSize is -1 for a font set in points, which is then converted at 96 dpi: 10 points
  // give 13 pixels.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize()
                                          : std::max(1, static_cast<int>(font.pointSizeF() * 96 / 72));
  out.height = -pixels;
  out.weight = font.bold() ? 700 : 400;
  out.italic = font.italic() ? 1 : 0;
  out.underline = font.underline() ? 1 : 0;
  out.strike_out = font.strikeOut() ? 1 : 0;
  const QString family = font.family();
  out.face_name.assign(reinterpret_cast<const char16_t*>(family.utf16()),
                       static_cast<std::size_t>(family.size()));
  return out;
}

// --- PrintRaport

PrintRaport::PrintRaport(reports::Ost_printer& printer, std::span<const TEXT_ELEM> elements,
                         std::span<const Ost_FONT> fonts, int count,
                         std::span<const EDGE_tag, 3> edges, int print_type, QWidget* owner)
    : printer_(printer),
      dialog_(std::make_unique<reports::Tdlg_rp_preview>(&printer, owner)) {
  for (const QFont& font : fonts_to_logfonts(elements, count, fonts, 96))
    fonts_.push_back(report_font(font));
  // Pens are made for the printer's own resolution only when printing directly; otherwise a fixed
  // 600 is taken.
  const int resolution = print_type == reports::print_direct ? printer.get_resolution_x() : 600;
  pens_ = create_edge_pens(edges, resolution, printer.is_pdf());
}

PrintRaport::~PrintRaport() = default;

bool PrintRaport::print_call_back(reports::Ost_raport& raport, PrintRaport* report) {
  // The dialog is what calls this, so a standard exception is stopped here instead of passing
  // through it, and ends as a message and a failed report.
  try {
    return report->write_report(raport);
  } catch (const std::exception&) {
    show_table_print_failure();
    return false;
  }
}

bool PrintRaport::Execute(const std::u16string& title, int print_type,
                          const Ost_print_config& config, bool allow_print,
                          const QImage* background,
                          reports::Printer_Status_Callback status_callback) {
  // Page numbers as printed become positions counted from 1: with FirstPageNumber 5, pages 7 to 9
  // become 3 to 5. PageFrom 1 means the start whatever the numbering.
  const int range_start =
      config.PageFrom == 1 ? 1 : config.PageFrom - config.FirstPageNumber + 1;
  const int range_stop = config.PageTo - config.FirstPageNumber + 1;
  return dialog_->execute(
      [this](Ost_raport& raport, void*) { return print_call_back(raport, this); }, {}, {}, {},
      nullptr, config.MarginLeft, config.MarginRight, config.MarginTop, config.MarginBottom,
      fonts_, pens_, print_type, allow_print, title, config.CopyCount, config.FirstPageNumber,
      std::max(1, range_start), std::max(0, range_stop), background, std::move(status_callback));
}

// --- the grid printout

GridPrintRaportOptions::GridPrintRaportOptions()
    : Ost_print_config(u""), page_header(GridPrintRaport::default_page_header()) {}

std::u16string GridPrintRaport::default_page_header() { return u"Corvane View"; }

GridPrintRaport::GridPrintRaport(Ost_standard_grid& grid, reports::Ost_printer& printer)
    : PrintRaport(printer, {}, {}, 0, std::span<const EDGE_tag, 3>(default_report_edges),
                  reports::print_direct, grid.window()),
      grid_(grid),
      options_(std::make_unique<GridPrintRaportOptions>()) {}

// The order is a contract with write_table: 0 is the title, 1 the header and footer, and the
// grid's screen fonts follow from 2. A font added in front would shift the + 2 used there and the
// two leading zeros of h_insets_.
void GridPrintRaport::build_fonts() {
  std::vector<Report_Font> table;
  table.push_back(report_font_of(options_->FontTitle, Ost_column_grid::DefPrntTitleFont, "Tahoma",
                                 12, true));
  table.push_back(report_font_of(options_->FontHeader, Ost_column_grid::DefPrntHdrFtrFont,
                                 "Tahoma", 8, false));
  std::span<const Ost_FONT> set = grid_.FontTable();
  if (set.empty()) set = Ost_standard_grid::DefaultFontTable;
  for (const QFont& font : fonts_to_logfonts({}, screen_font_count, set, 96))
    table.push_back(report_font(font));
  set_fonts(std::move(table));
}

bool GridPrintRaport::print(const std::u16string& title) {
  options_->title = title;
  // A handler replaces the print dialog. It gets the options with the title already in them and
  // may change them, so the fonts are built only afterwards; setting ok to false ends the job
  // without after_print.
  if (before_print) {
    bool ok = true;
    before_print(*this, *options_, ok);
    if (!ok) return false;
  } else if (QPrinter* qt_printer = printer().printer()) {
    QPrintDialog setup(qt_printer, grid_.window());
    if (setup.exec() != QDialog::Accepted) return false;
  }
  build_fonts();
  const bool printed =
      Execute(options_->title, options_->print_type, *options_, true, nullptr, {});
  // Told about a failed job too, but not about one cancelled above.
  if (after_print) after_print(*this, *options_);
  return printed;
}

int GridPrintRaport::printed_width(int screen_width) const {
  // The extra unit is a screen pixel here, added before scaling, while printed_height adds one
  // printer dot after it. From 96 to 600 dpi a width of 99 gives 625 and a height of 48 gives 301.
  // Hidden sizes give 0, which divide_into_pages passes over.
  return screen_width <= 0 ? 0 : mul_div(screen_width + 1, printer_x_, screen_x_);
}

int GridPrintRaport::printed_height(int screen_height) const {
  return screen_height <= 0 ? 0 : mul_div(screen_height, printer_y_, screen_y_) + 1;
}

bool GridPrintRaport::write_report(Ost_raport& raport) {
  // Scales for printed_width and printed_height, set before write_table needs them. The floor of 1
  // keeps zero out of the divisors.
  screen_x_ = std::max(1, grid_.logicalDpiX());
  screen_y_ = std::max(1, grid_.logicalDpiY());
  printer_x_ = std::max(1, raport.get_resolution_x());
  printer_y_ = std::max(1, raport.get_resolution_y());
  const int align_col = grid_.AlignColNumber();
  const int align_min = grid_.AlignColMinWidth();
  narrowed_.clear();
  bool written = true;
  try {
    write_table(raport);
  } catch (const std::exception&) {
    show_table_print_failure();
    written = false;
  }
  // Clean-up, also after an error: the grid as it was, latest change undone first. The least
  // width comes last: giving the stretch column its width back sets it too.
  grid_.setAlignColNumber(align_col);
  // Backwards because a column may be in the list twice, narrowed first by fit_stretch_columns and
  // then to the page width; its oldest width must be set last.
  for (auto it = narrowed_.rbegin(); it != narrowed_.rend(); ++it)
    grid_.setColWidths(it->first, it->second);
  narrowed_.clear();
  grid_.setAlignColMinWidth(align_min);
  try {
    grid_.checkAllRowsHeight();
  } catch (const std::exception&) {
    // The cells fail again: the failure was told above; the heights stay as they are.
    if (written) show_table_print_failure();
    written = false;
  }
  return written;
}

// Stretch columns fill the window, which may be wider than the page: on paper they give up
// width, the widest first and none below its least, until the table fits the page's width.
void GridPrintRaport::fit_stretch_columns(const std::vector<int>& stretch, int page_width) {
  long long total = 0;
  for (int col = 0; col < grid_.ColCount(); ++col) total += printed_width(grid_.ColWidths(col));
  if (total <= page_width || stretch.empty()) return;
  const int least = std::max(grid_.AlignColMinWidth(), grids_context().min_column_width);
  std::vector<int> widths;
  for (int col : stretch) widths.push_back(grid_.ColWidths(col));
  // Each round takes one screen pixel from the widest column, so 300 and 200 shrink to 200 and 200
  // before the second gives way. Once the widest is down to the least width no column can give
  // more, and the table stays wider than the page and is split by columns.
  while (total > page_width) {
    const auto widest = std::max_element(widths.begin(), widths.end());
    if (*widest <= least) break;
    total -= printed_width(*widest) - printed_width(*widest - 1);
    --*widest;
  }
  for (std::size_t i = 0; i < stretch.size(); ++i) {
    const int col = stretch[i];
    if (widths[i] == grid_.ColWidths(col)) continue;
    narrowed_.emplace_back(col, grid_.ColWidths(col));
    grid_.setColWidths(col, widths[i]);
  }
  if (!narrowed_.empty()) grid_.checkAllRowsHeight();
}

void GridPrintRaport::write_table(Ost_raport& raport) {
  // Insets of the cells, from the grid's text margins.
  v_inset_ = mul_div(Ost_standard_grid::extra_cell_height() / 2, printer_y_, screen_y_);
  h_insets_.assign(2, 0);
  for (int i = 0; i < screen_font_count; ++i)
    h_insets_.push_back(
        mul_div(Ost_standard_grid::extra_cell_width(grid_.getDcFont(i)) / 2, printer_x_, screen_x_));

  // The cells are asked for as painting asks: data made valid first.
  if (!grid_.ValidData()) grid_.UpdateView();
  grid_.checkAllRowsHeight();
  const std::vector<int> stretch = grid_.stretchColumns();
  grid_.setAlignColNumber(-1);  // no stretching while printing

  const int page_width = raport.get_page_width();
  fit_stretch_columns(stretch, page_width);
  const int page_height = raport.get_page_height();
  const int cols = grid_.ColCount();
  const int rows = grid_.RowCount();
  for (int col = 0; col < cols; ++col) {
    const int width = grid_.ColWidths(col);
    // A single column wider than the page is narrowed to it, as columns are not cut between pages.
    // With 6000 dots at 600 dpi and a 96 dpi screen the estimate is 960, which prints too wide,
    // and the loops settle on 959.
    if (printed_width(width) <= page_width) continue;
    // The widest screen width whose printed width still fits the page.
    int narrow = std::max(1, mul_div(page_width, screen_x_, printer_x_));
    while (narrow > 1 && printed_width(narrow) > page_width) --narrow;
    while (printed_width(narrow + 1) <= page_width) ++narrow;
    narrowed_.emplace_back(col, width);
    grid_.setColWidths(col, narrow);
  }
  if (!narrowed_.empty()) grid_.checkAllRowsHeight();

  std::vector<int> col_widths(static_cast<std::size_t>(cols));
  for (int col = 0; col < cols; ++col)
    col_widths[static_cast<std::size_t>(col)] = printed_width(grid_.ColWidths(col));
  std::vector<int> row_heights(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row)
    row_heights[static_cast<std::size_t>(row)] = printed_height(grid_.RowHeights(row));
  col_pages_ = divide_into_pages(col_widths, page_width, 0);

  // Heights the pages lose to the title, the page header and the footer.
  const std::u16string& title = options_->title;
  const std::u16string& header = options_->page_header;
  auto measure = [&](std::u16string_view text, int font, unsigned format) {
    raport.set_font(font);
    return raport.calc_text(text, {0, 0, page_width, page_height}, format, 0, 0);
  };
  const unsigned line = DT_SINGLELINE | DT_NOPREFIX;
  const int title_line = title.empty() ? 0 : measure(title, 0, DT_CENTER | line);
  // One blank line, the title and another blank line; the title is drawn in the middle one.
  const int title_height = 3 * title_line;
  const int header_text = header.empty() ? 0 : measure(header, 1, DT_LEFT | line);
  const int header_height = header.empty() ? 0 : header_text + v_inset_;
  // A sample label gives one footer height for all pages, since the row pages must be divided
  // before the real labels exist.
  const int footer_text = measure(u"10J", 1, DT_LEFT | line);
  const int footer_height = v_inset_ + footer_text;
  row_pages_ = divide_into_pages(row_heights, page_height - header_height - footer_height,
                                 title_height);

  // Set up once for the whole report, while the footer is set up for each page because its label
  // changes.
  if (!header.empty()) {
    raport.begin_page_header(reports::hf_every_page);
    raport.font(1);
    raport.text(header, {0, 0, page_width, header_text}, DT_LEFT | line, 0, 0);
    raport.line_type(1);
    raport.horiz_line(0, page_width, header_text);
    raport.end_page_header(reports::hf_every_page, header_height);
  }

  // Column page labels: A .. Z, AA, BB, ...
  std::vector<std::u16string> letters;
  Page_Label_Counter counter;
  for (std::size_t c = 0; c < col_pages_.size(); ++c) letters.push_back(next_page_label(counter));

  const int col_page_count = static_cast<int>(col_pages_.size());
  const int total = col_page_count * static_cast<int>(row_pages_.size());
  std::vector<GridCellDataType> cells(static_cast<std::size_t>(cols));
  bool first_page = true;
  for (std::size_t r = 0; r < row_pages_.size(); ++r) {
    const int first_row = r == 0 ? 0 : row_pages_[r - 1] + 1;
    const int last_row = row_pages_[r];
    // Pages go across before down: with two column pages the labels run 1A, 1B, 2A, 2B, and page
    // 2A counts as 3 of the total.
    for (int c = 0; c < col_page_count; ++c) {
      const int first_col = c == 0 ? 0 : col_pages_[static_cast<std::size_t>(c - 1)] + 1;
      const int last_col = col_pages_[static_cast<std::size_t>(c)];

      raport.begin_page_footer(reports::hf_every_page);
      raport.font(1);
      const Report_Rect footer_box{0, v_inset_, page_width, v_inset_ + footer_text};
      const std::u16string label =
          std::u16string(reinterpret_cast<const char16_t*>(QString::number(r + 1).utf16())) +
          letters[static_cast<std::size_t>(c)];
      raport.text(label, footer_box, DT_LEFT | line, 0, 0);
      const QString count = QStringLiteral("%1/%2").arg(c + 1 + col_page_count * static_cast<int>(r)).arg(total);
      raport.text(std::u16string(reinterpret_cast<const char16_t*>(count.utf16())), footer_box,
                  DT_RIGHT | line, 0, 0);
      raport.line_type(1);
      raport.horiz_line(0, page_width, footer_box.top);
      raport.end_page_footer(reports::hf_every_page, footer_box.bottom);

      // Every item of the previous page was placed by its item footer. Only the free height is
      // given up: a page that a row taller than the page overflowed has a negative free height,
      // and a forced page break would place an empty page after it, putting the totals off.
      if (!first_page) raport.print_new_page();
      first_page = false;

      // The title goes into the item of the first row: the engine keeps the two together, as
      // the page division does (the first row always on page 1), also when they do not fit.
      bool title_pending = r == 0 && !title.empty();

      // Left edge of every column of the page.
      std::vector<int> lefts(static_cast<std::size_t>(cols + 1), 0);
      for (int row = first_row; row <= last_row; ++row) {
        const int height = row_heights[static_cast<std::size_t>(row)];
        if (height <= 0) continue;
        // All columns are fetched, not only this page's, because a run of continued cells can
        // cross a page edge and must merge the same way on both pages.
        for (int col = 0; col < cols; ++col) {
          auto& cell = cells[static_cast<std::size_t>(col)];
          // A hidden column is not asked for its data, so what the previous row left must be
          // cleared here.
          cell = GridCellDataType{};
          const int width = col_widths[static_cast<std::size_t>(col)];
          if (width > 0) grid_.GetCellData(col, row, &cell);
          // Set after GetCellData so that the printed width wins; merge_continued_cells takes a
          // width above 0 as shown.
          cell.width = width;
        }
        merge_continued_cells(cells);
        int x = 0;
        for (int col = first_col; col <= last_col; ++col) {
          lefts[static_cast<std::size_t>(col)] = x;
          x += cells[static_cast<std::size_t>(col)].width;
        }
        lefts[static_cast<std::size_t>(last_col + 1)] = x;

        raport.begin_item();
        int top = 0;  // of the row in its item
        if (title_pending) {
          raport.font(0);
          raport.text(title, {0, title_line, page_width, 2 * title_line}, DT_CENTER | line, 0, 0);
          top = title_height;
          title_pending = false;
        }
        for (int col = first_col; col <= last_col; ++col) {
          const auto& cell = cells[static_cast<std::size_t>(col)];
          if (cell.width <= 0) continue;
          Report_Rect box{lefts[static_cast<std::size_t>(col)], top,
                          lefts[static_cast<std::size_t>(col)] + cell.width, top + height};
          if (!cell.text.empty()) {
            Report_Rect text_box = box;
            if (cell.continued_text) {
              // Over the neighbours the text runs into, up to a line.
              for (int k = col - 1; k >= first_col; --k) {
                const auto& left = cells[static_cast<std::size_t>(k)];
                if (left.width <= 0) continue;
                // merge_continued_cells took the right lines out of the run except at its end, so
                // the text can spread over the whole run and stops at the first line left.
                if (left.right_line) break;
                text_box.left = lefts[static_cast<std::size_t>(k)];
              }
              for (int k = col + 1; k <= last_col; ++k) {
                const auto& right = cells[static_cast<std::size_t>(k)];
                if (right.width <= 0) continue;
                // The line to test belongs to the nearest shown cell on the left; hidden ones in
                // between don't count.
                int before = k - 1;
                while (before > col && cells[static_cast<std::size_t>(before)].width <= 0) --before;
                if (cells[static_cast<std::size_t>(before)].right_line) break;
                const int edge = lefts[static_cast<std::size_t>(k)] + right.width;
                if (edge > page_width - v_inset_) break;
                text_box.right = edge;
              }
            }
            // Screen fonts start at 2 in the font table; an index out of range is brought to the
            // nearest valid one.
            const int font = std::clamp(cell.font_index, 0, screen_font_count - 1) + 2;
            const int inset = h_insets_[static_cast<std::size_t>(font)];
            raport.font(font);
            raport.font_color(cell.text_color);
            text_box.left += inset;
            text_box.right -= inset;
            text_box.top += v_inset_;
            text_box.bottom -= v_inset_;
            raport.text(cell.text, text_box, cell.text_format | DT_EDITCONTROL, 0, 0);
          }
          const bool last = col == last_col;
          if (cell.right_line || last) {
            raport.line_type(last ? 1 : 0);
            raport.vert_line(box.right, top, top + height);
          }
        }
        raport.line_type(1);
        raport.vert_line(0, top, top + height);
        // With one fixed row, rows 0 and 1 get type 1 above them, which sets off the header on
        // both sides.
        raport.line_type(row <= grid_.FixedRows() ? 1 : 0);
        raport.horiz_line(0, x, top);
        // divide_into_pages ends a page on a row with a height, so this row is not skipped above
        // and the table gets its closing line on each page.
        if (row == last_row) {
          raport.line_type(1);
          raport.horiz_line(0, x, top + height);
        }
        raport.end_item(top + height);
      }
      raport.print_item_footer();
    }
  }
}
