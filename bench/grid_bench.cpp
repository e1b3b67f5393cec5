// grid-bench rows [--rows N] [--cols C] [--size WxH]: shows a standard grid of N rows (default
// 1,000,000) and C columns (default 8) whose texts are made from the row and column numbers,
// with row heights from the texts, and prints key=value figures: setup_ms (row count set and
// first paint), page_ms_median and page_ms_max (Page Down and a synchronous repaint, 200 pages
// at the top, the middle and the end), end_ms (Ctrl+End), wheel_ms_median, check_all_ms
// (Ctrl+A), clear_checks_ms, cell_data_calls_per_page and grid_mb (the grid's own memory);
// page_cpu_ms_median and page_cpu_ms_max are the processor time of a page, which a busy machine
// does not inflate by taking the processor away (the wall-clock worst page mostly measures that);
// then, on a column grid of as many rows: fit_ms (a header double-click fitting one column over
// all rows), hide_ms and move_ms (hiding and moving a column, each with its repaint).
// grid-bench tree FILE [--size WxH]: the model tree of FILE in a tree grid (grid_bench_tree.cpp).
// grid-bench shots DIR: writes DIR/standard-grid.png (every cell kind and look) and
// DIR/standard-grid-touch.png (the same in touch mode), then the column, tree and list pictures.
// Needs a display: run it under xvfb-run -a.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "grids/grids_context.h"
#include "grids/ost_fonts.h"
#include "grids/ost_standard_grid.h"
#include "modal_answerer.h"
#include "tool_start.h"
#include "ui/draw_text.h"
#include "ui/image_list.h"
#include "ui/system_colors.h"

// The column grids' pictures and figures (grid_bench_columns.cpp).
int run_column_shots(const std::string& dir);
int print_column_figures(int rows, int cols, int width, int height);
// The tree grid's figures and pictures (grid_bench_tree.cpp).
int run_tree_bench(const std::string& path, int width, int height);
int run_tree_shots(const std::string& dir, const std::string& model_path);

namespace {

constexpr char k_usage[] =
    "grid-bench rows [--rows N] [--cols C] [--size WxH]\n"
    "       grid-bench tree FILE [--size WxH]\n"
    "       grid-bench shots DIR";

int usage() { return print_usage(k_usage); }

struct Options {
  std::string mode;
  std::string dir;
  std::string file;
  int rows = 1'000'000;
  int cols = 8;
  int width = 1280;
  int height = 1024;
};

bool parse(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.mode = argv[1];
  if (o.mode == "shots") {
    if (argc != 3) return false;
    o.dir = argv[2];
    return true;
  }
  int first_option = 2;
  if (o.mode == "tree") {
    if (argc < 3) return false;
    o.file = argv[2];
    first_option = 3;
  } else if (o.mode != "rows") {
    return false;
  }
  for (int i = first_option; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--rows") == 0 && has_value) {
      o.rows = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--cols") == 0 && has_value) {
      o.cols = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--size") == 0 && has_value) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return false;
    } else {
      return false;
    }
  }
  return o.rows >= 2 && o.cols >= 2 && o.width >= 64 && o.height >= 64 && o.width <= 8192 &&
         o.height <= 8192;
}

std::u16string number_text(char16_t letter, int n) {
  return letter + QString::number(n).toStdU16String();
}

double elapsed_ms(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

// Processor time of this thread in milliseconds: the figure that other work on a shared machine
// does not inflate.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long resident_kb() {
  long pages = 0;
  long resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * 4;
}

void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent event(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(&widget, &event);
}

void prepare_tables() {
  Program_Font_Tables& tables = program_font_tables();
  init_screen_fonts(tables.screen_fonts);
  init_print_fonts(tables.print_fonts);
  Ost_standard_grid::DefaultFontTable = tables.screen_fonts;
  Ost_standard_grid::DefaultTextElemTable = tables.screen_elements;
}

int run_rows(const Options& o) {
  Ost_standard_grid grid;
  grid.setColCount(o.cols);
  grid.setRowCount(2);
  grid.setUseChecks(true);
  grid.resize(o.width, o.height);
  long calls = 0;
  grid.OnCellData = [&](Ost_standard_grid*, GridCellData& cell) {
    ++calls;
    if (cell.row == 0) cell.text = number_text(u'C', cell.col);
    else cell.text = number_text(u'r', cell.row) + u" " + number_text(u'c', cell.col);
  };
  grid.show();
  // A window the display has not shown yet is not painted: the figures would be of nothing.
  if (!QTest::qWaitForWindowExposed(&grid)) {
    std::fprintf(stderr, "grid-bench: the grid's window was not shown\n");
    return 1;
  }
  grid.viewport()->repaint();

  const long kb_before = resident_kb();
  QElapsedTimer clock;
  clock.start();
  grid.setRowCount(o.rows);
  grid.viewport()->repaint();
  const double setup_ms = elapsed_ms(clock);
  const long kb_after = resident_kb();

  std::vector<double> pages;
  std::vector<double> pages_cpu;
  long page_calls = 0;
  int page_count = 0;
  const int starts[] = {1, o.rows / 2, std::max(1, o.rows - 201 * grid.VisibleRowCount())};
  for (const int start : starts) {
    grid.setRow(start);
    grid.setTopRow(start);
    grid.viewport()->repaint();
    for (int i = 0; i < 200; ++i) {
      calls = 0;
      const double cpu = thread_cpu_ms();
      clock.restart();
      press(grid, Qt::Key_PageDown);
      grid.viewport()->repaint();
      pages.push_back(elapsed_ms(clock));
      pages_cpu.push_back(thread_cpu_ms() - cpu);
      page_calls += calls;
      ++page_count;
    }
  }

  grid.setRow(1);
  grid.viewport()->repaint();
  clock.restart();
  press(grid, Qt::Key_End, Qt::ControlModifier);
  grid.viewport()->repaint();
  const double end_ms = elapsed_ms(clock);

  grid.setRow(o.rows / 3);
  std::vector<double> wheels;
  for (int i = 0; i < 200; ++i) {
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    clock.restart();
    QCoreApplication::sendEvent(grid.viewport(), &wheel);
    grid.viewport()->repaint();
    wheels.push_back(elapsed_ms(clock));
  }

  clock.restart();
  press(grid, Qt::Key_A, Qt::ControlModifier);
  const double check_all_ms = elapsed_ms(clock);
  const int checked = grid.CheckCount();
  clock.restart();
  grid.ClearChecks();
  const double clear_ms = elapsed_ms(clock);

  const double grid_mb = static_cast<double>(kb_after - kb_before) / 1024.0;
  std::printf("rows=%d\ncols=%d\nsize=%dx%d\n", o.rows, o.cols, o.width, o.height);
  std::printf("setup_ms=%.2f\n", setup_ms);
  std::printf("page_ms_median=%.3f\npage_ms_max=%.3f\n", median(pages),
              *std::max_element(pages.begin(), pages.end()));
  std::printf("page_cpu_ms_median=%.3f\npage_cpu_ms_max=%.3f\n", median(pages_cpu),
              *std::max_element(pages_cpu.begin(), pages_cpu.end()));
  std::printf("end_ms=%.3f\n", end_ms);
  std::printf("wheel_ms_median=%.3f\n", median(wheels));
  std::printf("check_all_ms=%.2f\nchecked_rows=%d\nclear_checks_ms=%.2f\n", check_all_ms, checked,
              clear_ms);
  std::printf("cell_data_calls_per_page=%.1f\n",
              static_cast<double>(page_calls) / std::max(page_count, 1));
  std::printf("visible_rows=%d\n", grid.VisibleRowCount());
  std::printf("grid_mb=%.2f\nbytes_per_row=%.2f\n", grid_mb,
              grid_mb * 1024.0 * 1024.0 / o.rows);
  return print_column_figures(o.rows, o.cols, o.width, o.height);
}

// The shown grid: one row per cell kind, then rows for each look.
struct Shot_Row {
  const char16_t* label;
  int type;
  int flags;
  const char16_t* text;
  const char16_t* subtext;
  TColor bg;
  int check_state;  // -1: no check box
};

const Shot_Row shot_rows[] = {
    {u"gctNormal", gctNormal, 0, u"Plain cell", nullptr, clNotSet, 0},
    {u"gctHeader", gctHeader, 0, u"Header kind", nullptr, clNotSet, 1},
    {u"gctSunken", gctSunken, 0, u"Sunken", nullptr, clNotSet, 2},
    {u"gctRaised", gctRaised, 0, u"Raised", nullptr, clNotSet, 3},
    {u"gctEstimate", gctEstimate, 0, u"Estimate", nullptr, clNotSet, 0},
    {u"gctChapter", gctChapter, 0, u"Chapter", nullptr, clNotSet, 1},
    {u"gctGroup", gctGroup, 0, u"Group", nullptr, clNotSet, -1},
    {u"gctElement", gctElement, 0, u"Element", nullptr, clNotSet, -1},
    {u"gctLocked", gctLocked, 0, u"Locked", nullptr, clNotSet, -1},
    {u"gctBrowse", gctBrowse, 0, u"Browse", nullptr, clNotSet, -1},
    {u"gctComment", gctComment, 0, u"Comment", nullptr, clNotSet, -1},
    {u"read-only", gctNormal, cf_read_only, u"Read-only", nullptr, clNotSet, -1},
    {u"selected", gctNormal, cf_selected, u"Selected", nullptr, clNotSet, -1},
    {u"focused", gctNormal, cf_selected | cf_focused, u"Focused", nullptr, clNotSet, -1},
    {u"link", gctNormal, cf_link, u"https://example.org/model", nullptr, clNotSet, -1},
    {u"bold", gctNormal, cf_bold, u"Bold text", nullptr, clNotSet, -1},
    {u"italic", gctNormal, cf_italic, u"Italic text", nullptr, clNotSet, -1},
    {u"strike-out", gctNormal, cf_strike_out, u"Struck out", nullptr, clNotSet, -1},
    {u"subtext", gctNormal, 0, u"Main text", u"Second line", clNotSet, -1},
    {u"error", gctNormal, cf_error_color, u"Wrong value", nullptr, clNotSet, -1},
    {u"background", gctNormal, 0, u"Own colour", nullptr, rgb(220, 240, 255), -1},
    {u"no data", gctNormal, 0, nullptr, nullptr, clNotSet, -1},
    {u"checked", gctNormal, 0, u"Checked row", nullptr, clNotSet, -1},
    {u"current", gctNormal, 0, u"Current row, highlighted", nullptr, clNotSet, -1},
};
constexpr int shot_row_count = static_cast<int>(std::size(shot_rows));
constexpr int no_data_row = 22;   // 1-based row of "no data"
constexpr int checked_row = 23;
constexpr int current_row = 24;

void fill_shot_cell(GridCellData& cell) {
  if (cell.row == 0) {
    static const char16_t* const headers[] = {u"", u"Look", u"Text", u"Check", u"Notes"};
    cell.text = headers[std::clamp(cell.col, 0, 4)];
    return;
  }
  const Shot_Row& r = shot_rows[std::clamp(cell.row - 1, 0, shot_row_count - 1)];
  if (cell.col == 0) {
    cell.text = QString::number(cell.row).toStdU16String();
    return;
  }
  if (cell.row == no_data_row) {
    cell.set_spanning_text(u"No data");
    return;
  }
  if (cell.col == 1) {
    cell.text = r.label;
    return;
  }
  cell.type = r.type;
  cell.flags |= r.flags;
  if (r.bg != clNotSet) cell.bg_color = r.bg;
  if (cell.col == 2 && r.text != nullptr) cell.text = r.text;
  if (cell.col == 2 && r.subtext != nullptr) cell.subtext = r.subtext;
  if (cell.col == 3 && r.check_state >= 0) {
    cell.flags |= cf_check_box;
    cell.check_state = r.check_state;
    cell.check_enabled = r.check_state != 3;
  }
  if (cell.col == 4) cell.text = r.check_state >= 0 ? u"check state " +
      QString::number(r.check_state).toStdU16String() : u"";
}

int run_shots(const Options& o) {
  Ost_standard_grid::CheckboxImages = Ost_standard_grid::style_checkbox_images(qApp);
  // The pictures' own grids context: touch mode for the second picture of the standard grid.
  Grids_Context grids;
  Grids_Context_Scope grids_in_force(grids);
  for (const bool touch : {false, true}) {
    grids.touch_mode = touch;
    Ost_standard_grid grid;
    grid.setColCount(5);
    grid.setRowCount(shot_row_count + 1);
    grid.setColWidth(1, 110);
    grid.setColWidth(2, 200);
    grid.setColWidth(3, 60);
    grid.setColWidth(4, 100);
    grid.setColWidth(0, 28);
    grid.setUseChecks(true);
    grid.setUseChecksOptions(ucDrawCheck);
    grid.setHighlightCurrentRow(true);
    grid.setSortColNumber(2);
    grid.setSortColType(sctUp);
    grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) { fill_shot_cell(cell); };
    grid.resize(560, touch ? 1000 : 700);
    grid.SetDefaultRowHeight();
    grid.show();
    grid.UpdateView();
    grid.checkRow(checked_row, true);
    grid.FocusCell(2, current_row, true);
    grid.activateWindow();
    grid.setFocus();
    QApplication::processEvents();
    grid.CheckVisibleRowsHeight();
    const std::string path =
        o.dir + (touch ? "/standard-grid-touch.png" : "/standard-grid.png");
    if (!grid.grab().save(QString::fromStdString(path))) {
      std::fprintf(stderr, "grid-bench: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("picture=%s\n", path.c_str());
  }
  grids.touch_mode = false;
  if (const int result = run_column_shots(o.dir); result != 0) return result;
  return run_tree_shots(o.dir, CORVANE_SAMPLES_DIR "/house-ifc4.ifc");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (asks_for_help(argc, argv)) return print_usage(k_usage, true);
  if (!parse(argc, argv, o)) return usage();
  qputenv("QT_FONT_DPI", "96");
  QApplication app(argc, argv);
  // The grids' own texts (menus, type captions of the tree) as the program shows them.
  load_tool_texts();
  Modal_Answerer::install();
  if (o.mode == "shots" && !make_output_folder(o.dir, "grid-bench")) return 1;
  // The program's font names, mapped to the desktop's fonts as the program does.
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"));
  track_system_colors();
  prepare_tables();
  const int result = o.mode == "shots"  ? run_shots(o)
                     : o.mode == "tree" ? run_tree_bench(o.file, o.width, o.height)
                                        : run_rows(o);
  free_font_sets(program_font_tables().screen_fonts, program_font_tables().print_fonts);
  return result;
}
