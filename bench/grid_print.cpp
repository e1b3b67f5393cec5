// grid-print [--rows N]: writes the printout of an off-screen standard grid of N rows (default
// 100,000) and 10 columns into the report engine on the 600-dpi stand-in printer, then replays 20
// pages spread over it into preview pictures (a page at 100 % on a 96-dpi screen), and prints
// key=value figures: build_s, pages, stream_mb, page_replay_ms_mean, page_replay_ms_max,
// peak_rss_mb.
// grid-print --pdf OUT.pdf [--rows N]: prints the fixture table (default 300 rows) straight to a
// PDF file, as the print command does without a preview.
// grid-print --shots DIR: pictures of the preview dialog: a 3-page printout at page width, at
// whole page, with the index panel open, and page 1A of a 40-column table.
// Needs a display for the pictures: run it under xvfb-run -a. The folders written into are made
// when missing; a file that cannot be written is named on stderr (with any message the program
// would show, answered by the tool) and the exit code is 1.

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "grids/grid_print.h"
#include "grids/ost_fonts.h"
#include "grids/ost_standard_grid.h"
#include "reports/ost_print_preview.h"
#include "reports/qt_report.h"
#include "reports/rp_preview.h"
#include "modal_answerer.h"
#include "tool_start.h"
#include "ui/ost_buttons.h"
#include "ui/ost_lists.h"
#include "ui/system_colors.h"
#include "ui/text_flags.h"

namespace {

constexpr char k_usage[] =
    "grid-print [--rows N]\n"
    "       grid-print --pdf OUT.pdf [--rows N]\n"
    "       grid-print --shots DIR";

int usage() { return print_usage(k_usage); }

std::u16string number_text(char16_t letter, int n) {
  return letter + QString::number(n).toStdU16String();
}

void prepare_tables() {
  Program_Font_Tables& tables = program_font_tables();
  init_screen_fonts(tables.screen_fonts);
  init_print_fonts(tables.print_fonts);
  Ost_standard_grid::DefaultFontTable = tables.screen_fonts;
  Ost_standard_grid::DefaultTextElemTable = tables.screen_elements;
}

// The fixture: a header row of column names, then rows of row and column numbers; every third
// row has a longer text in its last column.
void fill_grid(Ost_standard_grid& grid, int cols, int rows, int col_width) {
  grid.setColCount(cols);
  grid.setRowCount(rows + 1);
  grid.setFixedRows(1);
  grid.resize(1000, 700);
  for (int col = 0; col < cols; ++col) grid.setColWidths(col, col_width);
  grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
    if (cell.row == 0) {
      cell.text = number_text(u'C', cell.col);
      return;
    }
    cell.text = number_text(u'r', cell.row) + u" " + number_text(u'c', cell.col);
    if (cell.row % 3 == 0 && cell.col == cell.grid->ColCount() - 1)
      cell.text += u" with a longer note";
  };
}

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int run_bench(int rows) {
  Ost_standard_grid grid;
  fill_grid(grid, 10, rows, 90);
  reports::Ost_printer printer(nullptr, reports::orientation_portrait);
  GridPrintRaport report(grid, printer);
  report.options().title = u"Grid printout benchmark";
  reports::Ost_raport engine(printer);
  const int margin = engine.mm_to_ptX(10);
  QElapsedTimer clock;
  clock.start();
  engine.begin_raport(margin, printer.get_page_width() - 2 * margin, margin,
                      printer.get_page_height() - 2 * margin, 96, 1, report.fonts());
  if (!report.write_report(engine)) return 1;
  engine.end_raport();
  const double build_s = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  const int pages = engine.get_pages_count();

  // Pages spread over the report, each replayed into a 100 % preview picture.
  QImage picture(793, 1122, QImage::Format_RGB32);
  double sum = 0, worst = 0;
  const int samples = std::min(20, pages);
  for (int i = 0; i < samples; ++i) {
    const int page = 1 + static_cast<int>(static_cast<long long>(pages - 1) * i / std::max(1, samples - 1));
    clock.restart();
    picture.fill(Qt::white);
    {
      QPainter painter(&picture);
      painter.setWindow(0, 0, printer.get_page_width(), printer.get_page_height());
      painter.setViewport(0, 0, picture.width(), picture.height());
      reports::Qt_Report_Canvas canvas(painter, report.pens());
      engine.print(canvas, true, page, page);
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    sum += ms;
    worst = std::max(worst, ms);
  }
  std::printf("rows=%d\nbuild_s=%.3f\npages=%d\nstream_mb=%.1f\npage_replay_ms_mean=%.2f\n"
              "page_replay_ms_max=%.2f\npeak_rss_mb=%.1f\n",
              rows, build_s, pages, static_cast<double>(engine.stream_size()) / (1024.0 * 1024.0),
              samples > 0 ? sum / samples : 0.0, worst, peak_rss_mb());
  return 0;
}

int run_pdf(const std::string& path, int rows) {
  Ost_standard_grid grid;
  fill_grid(grid, 10, rows, 90);
  QPrinter qprinter(QPrinter::HighResolution);
  qprinter.setOutputFormat(QPrinter::PdfFormat);
  qprinter.setOutputFileName(QString::fromStdString(path));
  reports::Ost_printer printer(&qprinter, reports::orientation_portrait);
  GridPrintRaport report(grid, printer);
  report.options().print_type = reports::print_direct;
  report.before_print = [](GridPrintRaport&, GridPrintRaportOptions&, bool& ok) { ok = true; };
  const bool printed = report.print(u"Grid printout");
  if (!printed) std::fprintf(stderr, "grid-print: cannot write %s\n", path.c_str());
  std::printf("pdf=%s\nprinted=%d\npages=%zu\n", path.c_str(), printed ? 1 : 0,
              report.column_pages().size() * report.row_pages().size());
  return printed ? 0 : 1;
}

// Runs `inside` once the preview dialog is up, then closes it.
void when_shown(const std::function<void(reports::Tdlg_rp_preview&)>& inside) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, inside] {
    auto* dialog = dynamic_cast<reports::Tdlg_rp_preview*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    timer->stop();
    timer->deleteLater();
    QCoreApplication::processEvents();
    inside(*dialog);
    dialog->reject();
  });
  timer->start(20);
}

bool save(QWidget& widget, const std::string& dir, const char* name) {
  QCoreApplication::processEvents();
  const std::string path = dir + "/" + name;
  const bool ok = widget.grab().save(QString::fromStdString(path));
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
  return ok;
}

int run_shots(const std::string& dir) {
  reports::Ost_printer printer(nullptr, reports::orientation_portrait);
  bool ok = true;
  {
    // A 3-page report with chapters.
    reports::Tdlg_rp_preview dialog(&printer);
    dialog.resize(900, 760);
    std::vector<reports::Report_Font> fonts(2);
    fonts[0].height = -24;
    fonts[0].weight = 700;
    fonts[0].face_name = u"DejaVu Sans";
    fonts[1].height = -13;
    fonts[1].face_name = u"DejaVu Sans";
    const auto pens = create_edge_pens(std::span<const EDGE_tag, 3>(default_report_edges), 600, false);
    auto writer = [](reports::Ost_raport& raport, void*) {
      const int width = raport.get_page_width();
      raport.begin_page_footer(reports::hf_every_page);
      raport.font(1);
      raport.page_nb_rect({0, 40, width, 160});
      raport.line_type(1);
      raport.horiz_line(0, width, 20);
      raport.end_page_footer(reports::hf_every_page, 160);
      for (int chapter = 1; chapter <= 3; ++chapter) {
        raport.begin_item();
        auto entry = std::make_unique<reports::PAGE_INDEX>();
        entry->title = u"Storey " + number_text(u'0', chapter).substr(1);
        raport.add_index_element(std::move(entry));
        raport.font(0);
        raport.text(u"Storey " + number_text(u'0', chapter).substr(1), {0, 0, width, 300},
                    DT_LEFT | DT_SINGLELINE, 0, 0);
        raport.line_type(1);
        raport.horiz_line(0, width, 320);
        raport.end_item(400);
        for (int line = 1; line <= 30; ++line) {
          raport.begin_item();
          raport.font(1);
          raport.text(u"Element " + number_text(u'0', line).substr(1) + u" of storey " +
                          number_text(u'0', chapter).substr(1),
                      {0, 0, width / 2, 150}, DT_LEFT | DT_SINGLELINE, 0, 0);
          raport.text(number_text(u'0', line * 17 + chapter).substr(1) + u".00 m²",
                      {width / 2, 0, width, 150}, DT_RIGHT | DT_SINGLELINE, 0, 0);
          raport.line_type(0);
          raport.horiz_line(0, width, 160);
          raport.end_item(170);
        }
        raport.force_new_page();
      }
      return true;
    };
    auto run = [&](const std::function<void(reports::Tdlg_rp_preview&)>& inside) {
      when_shown(inside);
      dialog.execute(writer, {}, {}, {}, nullptr, 15, 15, 15, 15, fonts, pens,
                     reports::print_preview, true, u"Three pages", 1, 1, 0, 0, nullptr, {});
    };
    run([&](reports::Tdlg_rp_preview& shown) {
      shown.combo_zoom()->setCurrentIndex(reports::zoom_page_width);
      ok &= save(shown, dir, "preview-page-width.png");
      shown.combo_zoom()->setCurrentIndex(reports::zoom_whole_page);
      ok &= save(shown, dir, "preview-whole-page.png");
      shown.btn_show_index()->set_down(true);
      shown.btn_show_index_click(true);
      shown.tree()->expandAll();
      shown.next_click();
      ok &= save(shown, dir, "preview-index.png");
    });
  }
  {
    // Page 1A of a 40-column table.
    Ost_standard_grid grid;
    fill_grid(grid, 40, 120, 100);
    GridPrintRaport report(grid, printer);
    report.before_print = [](GridPrintRaport&, GridPrintRaportOptions&, bool& ok_) { ok_ = true; };
    when_shown([&](reports::Tdlg_rp_preview& shown) {
      shown.resize(900, 1000);
      shown.combo_zoom()->setCurrentIndex(reports::zoom_page_width);
      ok &= save(shown, dir, "preview-grid-1A.png");
    });
    report.print(u"Forty columns");
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pdf, shots;
  int rows = -1;
  if (asks_for_help(argc, argv)) return print_usage(k_usage, true);
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--rows") == 0 && has_value) rows = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--pdf") == 0 && has_value) pdf = argv[++i];
    else if (std::strcmp(argv[i], "--shots") == 0 && has_value) shots = argv[++i];
    else return usage();
  }
  if (rows == 0 || rows < -1 || rows > 10'000'000) return usage();
  qputenv("QT_FONT_DPI", "96");
  QApplication app(argc, argv);
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
  track_system_colors();
  // The preview's and the printout's own texts as the program shows them.
  load_tool_texts();
  Modal_Answerer::install();
  const std::filesystem::path out_folder =
      !shots.empty() ? std::filesystem::path(shots) : std::filesystem::path(pdf).parent_path();
  if (!out_folder.empty() && !make_output_folder(out_folder, "grid-print")) return 1;
  prepare_tables();
  int result = 0;
  if (!shots.empty()) result = run_shots(shots);
  else if (!pdf.empty()) result = run_pdf(pdf, rows > 0 ? rows : 300);
  else result = run_bench(rows > 0 ? rows : 100'000);
  free_font_sets(program_font_tables().screen_fonts, program_font_tables().print_fonts);
  return result;
}
