#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QTimer>

#include <unistd.h>

#include <array>
#include <memory>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "grid_test_support.h"
#include "grids/grid_print.h"
#include "grids/ost_column_grid.h"
#include "report_test_support.h"
#include "ui/message_dialog.h"
#include "ui/text_flags.h"

namespace {

using grid_test::Test_Grid;
using reports::Ost_raport;

using reports::test::run_command;

// A grid of fixed-height rows and equal columns (one fixed row), printed by a report on the
// stand-in printer into an engine of a recording 600-dpi printer whose printable area is
// 4000 x `height` units.
struct Printout {
  Test_Grid t;
  reports::Ost_printer stand_in{nullptr, reports::orientation_portrait};
  reports::test::Fake_Printer recorder;
  std::unique_ptr<GridPrintRaport> report;
  std::unique_ptr<Ost_raport> engine;

  Printout(int cols, int rows, int col_width) : t(cols, rows) {
    t.grid.setAutoRowHeight(false);
    for (int col = 0; col < cols; ++col) t.grid.setColWidths(col, col_width);
    for (int row = 0; row < rows; ++row) t.grid.setRowHeight(row, 16);  // 101 units printed
    report = std::make_unique<GridPrintRaport>(t.grid, stand_in);
    engine = std::make_unique<Ost_raport>(recorder);
  }

  bool write(int height = 1001) {
    engine->begin_raport(0, 4000, 0, height, 96, 1, report->fonts());
    const bool written = report->write_report(*engine);
    engine->end_raport();
    return written;
  }

  // The texts of page p (from 1).
  std::vector<std::u16string> page(int p) {
    reports::test::Recording_Canvas canvas;
    engine->print(canvas, true, p, p);
    return canvas.texts();
  }
};

// A grid printed straight to a PDF file, named per process (test runs of other checkouts on the
// machine share the folder).
struct Pdf_Printout {
  Pdf_Printout(Ost_standard_grid& grid, const char* name)
      : path(::testing::TempDir() + name + "-" + std::to_string(::getpid()) + ".pdf"),
        qprinter(pdf_printer(path)),
        printer(qprinter.get(), reports::orientation_portrait),
        report(grid, printer) {
    report.options().print_type = reports::print_direct;
  }
  static std::unique_ptr<QPrinter> pdf_printer(const std::string& file) {
    std::remove(file.c_str());
    auto out = std::make_unique<QPrinter>(QPrinter::HighResolution);
    out->setOutputFormat(QPrinter::PdfFormat);
    out->setOutputFileName(QString::fromStdString(file));
    return out;
  }
  ~Pdf_Printout() {
    if (std::getenv("CORVANE_KEEP_PICTURES") == nullptr) std::remove(path.c_str());
  }

  std::string path;
  std::unique_ptr<QPrinter> qprinter;
  reports::Ost_printer printer;
  GridPrintRaport report;
};

bool has(const std::vector<std::u16string>& texts, std::u16string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(GridPrint, PageDivision) {
  struct Case {
    std::vector<int> sizes;
    int capacity, first_reduction;
    std::vector<int> pages;
  };
  const Case cases[] = {
      {{631, 631, 631, 631, 631, 631, 631}, 3999, 0, {5, 6}},
      {{0, 100, -1, 100, 0}, 150, 0, {1, 3}},            // empty items skipped
      {{100, 500, 100}, 300, 0, {0, 1, 2}},              // a large item gets its own page
      {{500, 100}, 300, 0, {0, 1}},                      // ...also as the first item: no blank page
      {{100, 100, 100}, 250, 100, {0, 2}},               // the first page is shorter
      {{}, 100, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(divide_into_pages(c.sizes, c.capacity, c.first_reduction), c.pages);
}

TEST(GridPrint, ContinuedCellsMerge) {
  auto cell = [](std::u16string text, bool continues, unsigned format = DT_LEFT) {
    GridCellDataType c;
    c.text = std::move(text);
    c.flags = continues ? cf_continues : 0;
    c.text_format = format;
    c.right_line = true;
    c.width = 10;
    return c;
  };
  std::vector<GridCellDataType> row{cell(u"run", true), cell(u"run", true), cell(u"x", false),
                                    cell(u"a", true), cell(u"b", true), cell(u"tail", false)};
  row[1].width = 10;
  merge_continued_cells(row);
  EXPECT_EQ(row[0].text, u"run");
  EXPECT_TRUE(row[0].continued_text);
  EXPECT_FALSE(row[0].right_line);
  EXPECT_TRUE(row[1].text.empty());
  EXPECT_EQ(row[2].text, u"x") << "a closing cell with a text of its own keeps it";
  EXPECT_FALSE(row[2].continued_text);
  EXPECT_TRUE(row[1].right_line && row[2].right_line) << "the run ends before it, with its line";
  EXPECT_EQ(row[3].text, u"a") << "another text closes the open run unmerged";
  EXPECT_EQ(row[4].text, u"b");
  EXPECT_FALSE(row[3].continued_text);

  std::vector<GridCellDataType> right{cell(u"r", true), cell(u"", false, DT_RIGHT)};
  right[0].width = 10;
  GridCellDataType hidden = cell(u"r", true);
  hidden.width = 0;
  right.insert(right.begin() + 1, hidden);
  merge_continued_cells(right);
  EXPECT_TRUE(right[0].text.empty());
  EXPECT_EQ(right[2].text, u"r") << "a right-aligned run keeps its text in its last cell";
  EXPECT_TRUE(right[2].continued_text);

  // A run still open at the row's end (a set's name across its row) ends with the row: its
  // text once, in its first cell, running on over the others.
  std::vector<GridCellDataType> open{cell(u"", false), cell(u"Pset_WallCommon", true),
                                     cell(u"Pset_WallCommon", true), cell(u"Pset_WallCommon", true)};
  merge_continued_cells(open);
  EXPECT_EQ(open[1].text, u"Pset_WallCommon");
  EXPECT_TRUE(open[1].continued_text);
  EXPECT_FALSE(open[1].right_line);
  for (int k : {2, 3}) EXPECT_TRUE(open[static_cast<size_t>(k)].text.empty()) << k;
  EXPECT_TRUE(open[3].right_line);
}

// No cell without the continue flag loses its text: a closing cell keeps its own where it
// stands; a run shows its flagged text once; lines inside a run go.
TEST(GridPrint, AClosingCellKeepsItsOwnText) {
  struct In {
    const char16_t* text;
    bool continues;
    unsigned format = DT_LEFT;
  };
  struct Case {
    const char* what;
    std::vector<In> row;
    std::vector<std::u16string> printed;
    int continued;  // the cell with the continued-text flag, -1 none
    std::vector<bool> right_lines;
  };
  const Case cases[] = {
      {"empty continued cells, text in the closing cell",
       {{u"", true}, {u"", true}, {u"spans three cells", false}},
       {u"", u"", u"spans three cells"},
       -1,
       {false, false, true}},
      {"the same text in the closing cell: once",
       {{u"Revision 0", true}, {u"Revision 0", true}, {u"Revision 0", false}},
       {u"Revision 0", u"", u""},
       0,
       {false, false, true}},
      {"an empty closing cell takes the run's text when right-aligned",
       {{u"7", true}, {u"", false, DT_RIGHT}},
       {u"", u"7"},
       1,
       {false, true}},
      {"a right-aligned closing cell keeps its own text in place",
       {{u"", true}, {u"12", false, DT_RIGHT}},
       {u"", u"12"},
       -1,
       {false, true}},
      {"two texts: the run ends before the closing cell",
       {{u"set", true}, {u"set", true}, {u"value", false}, {u"after", false}},
       {u"set", u"", u"value", u"after"},
       0,
       {false, true, true, true}},
  };
  for (const Case& c : cases) {
    std::vector<GridCellDataType> row;
    for (const In& in : c.row) {
      GridCellDataType cell;
      cell.text = in.text;
      cell.flags = in.continues ? cf_continues : 0;
      cell.text_format = in.format;
      cell.right_line = true;
      cell.width = 10;
      row.push_back(cell);
    }
    merge_continued_cells(row);
    for (size_t k = 0; k < row.size(); ++k) {
      EXPECT_EQ(row[k].text, c.printed[k]) << c.what << ", cell " << k;
      EXPECT_EQ(row[k].continued_text, static_cast<int>(k) == c.continued)
          << c.what << ", cell " << k;
      EXPECT_EQ(row[k].right_line, c.right_lines[k]) << c.what << ", cell " << k;
    }
  }
}

TEST(GridPrint, AWideTableSpreadsOverLabelledPagesWithTotals) {
  Printout p(40, 25, 100);
  p.report->options().title = u"Grid title";
  ASSERT_TRUE(p.write());
  EXPECT_EQ(p.report->column_pages().size(), 7u) << "6 columns of 631 units on a page";
  EXPECT_EQ(p.report->row_pages().size(), 3u);
  ASSERT_EQ(p.engine->get_pages_count(), 21) << "exactly the pages the footers count";
  const std::vector<std::pair<int, std::u16string>> labels = {
      {1, u"1A"}, {2, u"1B"}, {7, u"1G"}, {8, u"2A"}, {21, u"3G"}};
  for (const auto& [page, label] : labels) {
    const auto texts = p.page(page);
    EXPECT_TRUE(has(texts, label)) << page;
    const std::u16string total =
        std::u16string(QString::number(page).toStdU16String()) + u"/21";
    EXPECT_TRUE(has(texts, total)) << page;
    EXPECT_EQ(has(texts, u"Grid title"), page <= 7) << "the title on the first row of pages";
    EXPECT_TRUE(has(texts, GridPrintRaport::default_page_header())) << page;
  }
  // Cell texts as the grid shows them: page 1A holds columns 0-5 of the first rows.
  const auto first = p.page(1);
  EXPECT_TRUE(has(first, u"0,0"));
  EXPECT_TRUE(has(first, u"5,1"));
  EXPECT_FALSE(has(first, u"6,1"));
  EXPECT_TRUE(has(p.page(2), u"6,1"));
  EXPECT_EQ(p.t.grid.ColWidths(39), 100) << "widths unchanged";
}

TEST(GridPrint, WideColumnsAreNarrowedToThePageAndLettersGoOnPastZ) {
  Printout p(30, 3, 400);  // 2506 units each: one column a page
  p.t.grid.setColWidths(4, 1000);
  p.report->options().page_header.clear();
  ASSERT_TRUE(p.write());
  EXPECT_EQ(p.report->column_pages().size(), 30u);
  EXPECT_TRUE(has(p.page(27), u"1AA"));
  EXPECT_TRUE(has(p.page(28), u"1BB"));
  EXPECT_TRUE(has(p.page(30), u"30/30"));
  EXPECT_FALSE(has(p.page(1), GridPrintRaport::default_page_header()));
  // The narrowed column printed within the page, and has its width back.
  reports::test::Recording_Canvas canvas;
  p.engine->print(canvas, true, 5, 5);
  int widest = 0;
  for (const auto& d : canvas.drawn)
    if (d.what == "line" && d.rect.top == d.rect.bottom) widest = std::max(widest, d.rect.right);
  EXPECT_GT(widest, 3900);
  EXPECT_LE(widest, 3999);
  EXPECT_EQ(p.t.grid.ColWidths(4), 1000);
}

TEST(GridPrint, FixedRowsGetThickLinesAboveAndTallRowsAPageOfTheirOwn) {
  Printout p(3, 6, 100);
  p.t.grid.setFixedRows(2);
  p.t.grid.setRowHeight(4, 200);  // 1251 units: more than a page
  p.report->options().page_header.clear();
  ASSERT_TRUE(p.write());
  EXPECT_EQ(p.report->row_pages(), (std::vector<int>{3, 4, 5}));
  reports::test::Recording_Canvas canvas;
  p.engine->print(canvas, true, 1, 1);
  // The pen of the line along the top of each row (the first horizontal line after the row's
  // left edge).
  std::vector<int> top_pens;
  int pen = -1;
  bool edge_seen = false;
  for (const auto& d : canvas.drawn) {
    if (d.what == "pen") pen = d.value;
    if (d.what == "line" && d.rect.left == 0 && d.rect.right == 0) edge_seen = true;
    if (d.what == "line" && d.rect.top == d.rect.bottom && edge_seen) {
      top_pens.push_back(pen);
      edge_seen = false;
    }
  }
  EXPECT_EQ(top_pens, (std::vector<int>{1, 1, 1, 0}));
}

// Rows taller than what is left of a page: the stream holds exactly the pages the footers count.
TEST(GridPrint, TallRowsKeepThePageTotals) {
  struct Case {
    const char* what;
    int tall_row;
    int height;  // screen pixels; 101 units a 16-pixel row, a page holds 1001 less its footer
    bool title;
  };
  const Case cases[] = {
      {"a row taller than a page", 4, 200, false},
      {"a row taller than a page, with a title", 4, 200, true},
      {"the first row and the title do not fit page 1", 0, 130, true},
      {"the first row is taller than a page", 0, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Printout p(12, 6, 100);  // two column pages
    p.t.grid.setFixedRows(0);
    p.t.grid.setRowHeight(c.tall_row, c.height);
    p.report->options().page_header.clear();
    if (c.title) p.report->options().title = u"Title";
    ASSERT_TRUE(p.write());
    const int total =
        static_cast<int>(p.report->column_pages().size() * p.report->row_pages().size());
    EXPECT_EQ(p.engine->get_pages_count(), total);
    for (int page = 1; page <= total; ++page) {
      const std::u16string count =
          QStringLiteral("%1/%2").arg(page).arg(total).toStdU16String();
      EXPECT_TRUE(has(p.page(page), count)) << page;
    }
  }
}

TEST(GridPrint, AnExceptionMidTableIsToldOnceAndTheGridRestored) {
  Printout p(5, 10, 100);
  p.t.grid.setColWidths(2, 1000);
  p.t.grid.setAlignColNumber(1);
  bool thrown = false;
  p.t.on_cell = [&thrown](GridCellData& cell) {
    if (cell.row == 6 && !thrown) {
      thrown = true;
      throw std::runtime_error("cell data failed");
    }
  };
  int messages = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = dynamic_cast<Tdlg_message*>(QApplication::activeModalWidget())) {
      ++messages;
      EXPECT_EQ(box->message_text().toStdString(), "Nie możliwy jest wydruk tej tabeli.");
      box->reject();
    }
  });
  poll.start(10);
  EXPECT_FALSE(p.write());
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(p.t.grid.ColWidths(2), 1000);
  EXPECT_EQ(p.t.grid.AlignColNumber(), 1);
}

TEST(GridPrint, EmptyGridsPrintNoPages) {
  Printout no_rows(4, 0, 100);
  ASSERT_TRUE(no_rows.write());
  Printout hidden(4, 5, 100);
  for (int col = 0; col < 4; ++col) hidden.t.grid.setColWidths(col, 0);
  ASSERT_TRUE(hidden.write());
  EXPECT_EQ(hidden.report->column_pages().size(), 0u);
  EXPECT_EQ(hidden.engine->get_pages_count(), 0);
}

// A stretch column fills the window, not the page: a window wider than the page does not push
// a column onto a page of its own while the stretch column can give up width; afterwards the
// grid has its screen widths back.
TEST(GridPrint, AStretchColumnGivesUpWidthToFitThePage) {
  Printout p(4, 6, 100);
  p.t.grid.setAlignColNumber(1);
  p.t.grid.resize(1000, 300);
  QCoreApplication::processEvents();
  const int stretched = p.t.grid.ColWidths(1);
  ASSERT_GT(stretched, 600) << "stretched over the window";
  ASSERT_TRUE(p.write());
  EXPECT_EQ(p.report->column_pages().size(), 1u);
  EXPECT_EQ(p.engine->get_pages_count(), 1);
  EXPECT_EQ(p.t.grid.ColWidths(1), stretched);
  EXPECT_EQ(p.t.grid.AlignColNumber(), 1);

  // Not below its least width: at 700 pixels, wider than the page, it takes a page of its own.
  p.t.grid.setAlignColMinWidth(700);
  p.t.grid.resize(1100, 300);
  QCoreApplication::processEvents();
  ASSERT_TRUE(p.write());
  EXPECT_EQ(p.report->column_pages(), (std::vector<int>{0, 1, 3}));
}

TEST(GridPrint, TheTablePrintsToAPdf) {
  if (!reports::test::has_tool("pdfinfo") || !reports::test::has_tool("pdftotext"))
    GTEST_SKIP() << "poppler-utils missing";
  Test_Grid t(40, 60);
  t.grid.setAutoRowHeight(false);
  for (int col = 0; col < 40; ++col) t.grid.setColWidths(col, 100);
  Pdf_Printout pdf(t.grid, "grid_print_table");
  GridPrintRaport& report = pdf.report;
  const std::string& path = pdf.path;
  bool before = false, after = false;
  report.before_print = [&](GridPrintRaport&, GridPrintRaportOptions&, bool& ok) {
    before = true;
    ok = true;
  };
  report.after_print = [&](GridPrintRaport&, GridPrintRaportOptions&) { after = true; };
  ASSERT_TRUE(report.print(u"PDF title"));
  EXPECT_TRUE(before && after);
  const int pages = static_cast<int>(report.column_pages().size() * report.row_pages().size());
  ASSERT_GT(pages, 2);
  const std::string info = run_command("pdfinfo '" + path + "' 2>&1");
  const auto at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(at + 6)), pages);
  auto page_text = [&](int n) {
    return run_command("pdftotext -f " + std::to_string(n) + " -l " + std::to_string(n) + " -layout '" +
                 path + "' - 2>/dev/null");
  };
  const std::string first = page_text(1);
  EXPECT_NE(first.find("1A"), std::string::npos) << first;
  EXPECT_NE(first.find("1/" + std::to_string(pages)), std::string::npos) << first;
  EXPECT_NE(first.find("PDF title"), std::string::npos);
  EXPECT_NE(first.find("0,1"), std::string::npos);
  const std::string last = page_text(pages);
  EXPECT_NE(last.find(std::to_string(pages) + "/" + std::to_string(pages)), std::string::npos) << last;
  EXPECT_EQ(last.find("PDF title"), std::string::npos);

  // Hooks that answer no print nothing.
  report.before_print = [](GridPrintRaport&, GridPrintRaportOptions&, bool& ok) { ok = false; };
  std::remove(path.c_str());
  EXPECT_FALSE(report.print(u"PDF title"));
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

// A PDF printout is searched for the words it shows: "fi" is written as two letters, not as a
// ligature glyph that text extraction turns into one character.
TEST(GridPrint, APdfPrintoutKeepsItsWordsSearchable) {
  if (!reports::test::has_tool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  Test_Grid t(3, 3);
  t.grid.setColWidths(1, 250);
  t.on_cell = [](GridCellData& cell) {
    if (cell.row == 1 && cell.col == 1) cell.text = u"Specific heat";
  };
  Pdf_Printout pdf(t.grid, "grid_print_words");
  pdf.report.before_print = [](GridPrintRaport&, GridPrintRaportOptions&, bool& ok) { ok = true; };
  ASSERT_TRUE(pdf.report.print(u"Official fire office"));
  const std::string text = run_command("pdftotext '" + pdf.path + "' - 2>/dev/null");
  for (const char* word : {"Specific heat", "Official fire office"})
    EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
  EXPECT_EQ(text.find("\xEF\xAC"), std::string::npos) << "a ligature (U+FB0x) in\n" << text;
}

// Title and page header/footer fonts: the settings', else the program's defaults, else built-in.
TEST(GridPrint, PrintoutFontsFallBackToTheProgramsDefaults) {
  struct Case {
    const char* what;
    bool settings_name_fonts;
    bool program_defaults;
    std::u16string title_face;
    int title_height;
    std::u16string header_face;
  };
  const Case cases[] = {
      {"the settings' fonts", true, true, u"Arial", -16, u"Arial"},
      {"the program's defaults", false, true, u"DejaVu Serif", -20, u"DejaVu Sans Mono"},
      {"built in", false, false, u"Tahoma", -16, u"Tahoma"},
  };
  Test_Grid t(2, 3);
  const std::string path =
      ::testing::TempDir() + "grid_print_fonts-" + std::to_string(::getpid()) + ".pdf";
  QPrinter qprinter(QPrinter::HighResolution);
  qprinter.setOutputFormat(QPrinter::PdfFormat);
  qprinter.setOutputFileName(QString::fromStdString(path));
  reports::Ost_printer printer(&qprinter, reports::orientation_portrait);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ost_column_grid::DefPrntTitleFont.reset();
    Ost_column_grid::DefPrntHdrFtrFont.reset();
    if (c.program_defaults) {
      QFont title(QStringLiteral("DejaVu Serif"));
      title.setPixelSize(20);
      title.setItalic(true);
      QFont header(QStringLiteral("DejaVu Sans Mono"));
      header.setPixelSize(11);
      Ost_column_grid::DefPrntTitleFont = title;
      Ost_column_grid::DefPrntHdrFtrFont = header;
    }
    GridPrintRaport report(t.grid, printer);
    report.options().print_type = reports::print_direct;
    if (!c.settings_name_fonts) {
      report.options().FontTitle.Name.clear();
      report.options().FontHeader.Size = 0;
    }
    report.before_print = [](GridPrintRaport&, GridPrintRaportOptions&, bool& ok) { ok = true; };
    ASSERT_TRUE(report.print(u"Fonts"));
    ASSERT_GE(report.fonts().size(), 2u);
    EXPECT_EQ(report.fonts()[0].face_name, c.title_face);
    EXPECT_EQ(report.fonts()[0].height, c.title_height);
    EXPECT_EQ(report.fonts()[0].italic, c.program_defaults && !c.settings_name_fonts ? 1 : 0);
    EXPECT_EQ(report.fonts()[1].face_name, c.header_face);
  }
  Ost_column_grid::DefPrntTitleFont.reset();
  Ost_column_grid::DefPrntHdrFtrFont.reset();
  std::remove(path.c_str());
}

TEST(GridPrint, TheColumnGridPrintsThroughItsHooksWithItsTitle) {
  grid_test::screen_tables();
  install_grid_printout();
  Ost_column_grid grid;
  grid.setColCount(3);
  grid.setRowCount(4);
  grid.Title = u"Walls";
  grid.DocumentName = u"Model";
  grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) { cell.text = u"cell"; };
  std::u16string title;
  int pages = -1;
  bool after = false;
  Ost_column_grid::BeforePrint = [&](GridPrintRaport&, GridPrintRaportOptions& options, bool& ok) {
    title = options.title;
    options.print_type = reports::print_direct;  // the stand-in printer: nothing reaches paper
    ok = true;
  };
  Ost_column_grid::AfterPrint = [&](GridPrintRaport& report, GridPrintRaportOptions&) {
    pages = static_cast<int>(report.column_pages().size() * report.row_pages().size());
    after = true;
  };
  // The shared printer writes a file here, whether or not the machine has printers.
  const std::string path =
      ::testing::TempDir() + "grid_print_shared-" + std::to_string(::getpid()) + ".pdf";
  ASSERT_NE(reports::active_printer().printer(), nullptr);
  reports::active_printer().printer()->setOutputFileName(QString::fromStdString(path));
  grid.menu_action(Ost_column_grid::cmd_print)->trigger();  // the header menu's command
  QCoreApplication::sendPostedEvents();
  std::remove(path.c_str());
  EXPECT_EQ(title, u"Model - Walls");
  EXPECT_TRUE(after);
  EXPECT_EQ(pages, 1);

  // A hook that answers no: nothing printed, no after-hook.
  after = false;
  Ost_column_grid::BeforePrint = [](GridPrintRaport&, GridPrintRaportOptions&, bool& ok) { ok = false; };
  grid.printAllData();
  EXPECT_FALSE(after);
  Ost_column_grid::BeforePrint = {};
  Ost_column_grid::AfterPrint = {};
}

}  // namespace
