// The grids of the main window as a user meets them: the property grid of a wall exported to CSV
// and XLSX and printed with its set names; each grid's header menu, opened by its corner
// button, with the commands the window gives it, each doing its work; the right-click menu of
// the tree and property grids; and the compare window's grid, whose menu prints through the
// preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "compare/compare_window.h"
#include "foundation/library_text.h"
#include "grid_export_support.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "reports/rp_preview.h"
#include "ui/headless_services.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::sample_path;
using grid_export_test::Answering_Save_Dialog;

// The library's texts from the language table, as the program's start-up sets them before the
// window (and its grids' menus) is made.
struct Library_Texts {
  Library_Texts() { set_text_translator(lookup_text); }
  ~Library_Texts() { set_text_translator({}); }
};

struct Grids_Fixture {
  Library_Texts texts;
  app_test::Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  Headless_Services services;
  Scoped_Ui_Services scope{services};
  Answering_Save_Dialog dialog;
  app_test::Temp_Dir folder;

  explicit Grids_Fixture(const char* model = "house-ifc4.ifc") {
    fixture.settings().show_prop = true;
    // As the program's start-up: the printout and the export's dialog.
    install_grid_printout();
    Ost_column_grid::SaveDialog = &dialog;
    w.resize(1100, 800);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, test_support::event_bound_ms));
    w.workspace().tree_choice = Tfrm_ifc_view::tree_structure;
    w.update_side_panel();
    EXPECT_TRUE(w.load_file(sample_path(model)));
  }
  ~Grids_Fixture() { Ost_column_grid::SaveDialog = nullptr; }

  // The compare window over the house's first door and its second revision; null when it did
  // not open.
  Tfrm_ifc_compare* compare_door() {
    w.open_revisions(sample_path("house-ifc4-rev2.ifc"));
    Ifc_Tree_Node* door = app_test::first_of_type(*w.get_model_tree(), ifc_type::IfcDoor);
    if (!w.has_revisions() || door == nullptr) return nullptr;
    w.open_compare_window(door);
    return w.get_compare_window();
  }

  // The first wall with property sets, shown in the property pages with its sets open.
  Ifc_Tree_Node* show_wall() {
    Ifc_Tree_Node* wall = grid_export_test::first_wall_with_sets(*w.get_model_tree());
    if (!wall) return nullptr;
    w.panel_widgets().grid->select_node(wall, false);
    w.show_object_properties(wall);
    w.panel_widgets().grid_prop->change_all_state(true);
    return wall;
  }
};

// The texts of the menu's visible commands, in order.
std::vector<std::u16string> visible_commands(QMenu& menu) {
  std::vector<std::u16string> texts;
  for (QAction* action : menu.actions())
    if (action->isVisible() && !action->isSeparator()) texts.push_back(action->text().toStdU16String());
  return texts;
}

// A left click on the grid's corner button, as the user gives it.
void click_corner_button(Ost_column_grid& grid) {
  const Rect cell = grid.CellRect(0, 0);
  const QPoint at(cell.left + 4, (cell.top + cell.bottom) / 2);
  QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Runs a menu command as the menu does and lets it do its work; a modal window it opens is
// recorded (by its class) and closed.
std::string run_menu_command(QAction* action) {
  std::string modal;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* open = QApplication::activeModalWidget()) {
      modal = open->metaObject()->className();
      open->close();
    }
  });
  closer.start();
  action->trigger();
  QTest::qWait(50);
  QCoreApplication::sendPostedEvents();
  return modal;
}

int expanded_rows(Ost_tree_grid& grid, QAction* action) {
  run_menu_command(action);
  return grid.RowCount();
}

TEST(WindowGrids, APropertySetsNameStandsInTheCsvTheXlsxAndThePrintout) {
  Grids_Fixture f;
  ASSERT_NE(f.show_wall(), nullptr);
  // The house's walls carry three sets.
  grid_export_test::expect_set_names_exported(*f.w.panel_widgets().grid_prop, f.folder.path(), 3);
}

TEST(WindowGrids, EachGridsCornerButtonOpensItsMenuAndEachCommandDoesItsWork) {
  Grids_Fixture f;
  Tfrm_ifc_view& w = f.w;
  ASSERT_NE(f.show_wall(), nullptr);
  struct Case {
    const char* name;
    Ost_tree_grid* grid;
    int page;  // of the property pages; -1 for the side panel's tree grid
  };
  const Case cases[] = {{"grid", w.panel_widgets().grid, -1},
                        {"grid_prop", w.panel_widgets().grid_prop, 0},
                        {"grid_location", w.panel_widgets().grid_location, 1},
                        {"grid_classification", w.panel_widgets().grid_classification, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.grid, nullptr);
    Ost_tree_grid& g = *c.grid;
    if (c.page >= 0) w.panel_widgets().page_control->setCurrentIndex(c.page);
    QCoreApplication::processEvents();
    ASSERT_TRUE(g.isVisible());

    click_corner_button(g);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return g.grid_menu()->isVisible(); }, test_support::event_bound_ms));
    // Choose columns, export, one-line list, then the tree's two; fit widths only where a double
    // click fits them, print hidden in the window's grids.
    std::vector<std::u16string> expected{library_text(2), library_text(3), library_text(4)};
    if (g.DblClickAdjustColumnSize()) expected.push_back(library_text(5));
    expected.push_back(library_text(13));
    expected.push_back(library_text(14));
    EXPECT_EQ(visible_commands(*g.grid_menu()), expected);
    g.grid_menu()->hide();

    // Export: the file the dialog names, in the chosen kind.
    for (int filter : {1, 2}) {
      f.dialog.filter = filter;
      f.dialog.answer = f.folder.path() / (std::string(c.name) + (filter == 1 ? ".xlsx" : ".csv"));
      run_menu_command(g.menu_action(Ost_column_grid::cmd_export));
      ASSERT_TRUE(std::filesystem::exists(f.dialog.answer)) << f.dialog.answer;
      if (filter == 2) {
        EXPECT_EQ(grid_export_test::read_csv(f.dialog.answer).size(), size_t(g.RowCount()));
      } else {
        EXPECT_FALSE(grid_export_test::read_xlsx_sheet(f.dialog.answer).texts.empty());
      }
    }
    // One-line list switches and back.
    const bool one_line = g.OneLineList();
    run_menu_command(g.menu_action(Ost_column_grid::cmd_one_line));
    EXPECT_NE(g.OneLineList(), one_line);
    run_menu_command(g.menu_action(Ost_column_grid::cmd_one_line));
    EXPECT_EQ(g.OneLineList(), one_line);
    // Choose columns opens the column dialog.
    EXPECT_FALSE(run_menu_command(g.menu_action(Ost_column_grid::cmd_columns)).empty());
    // Collapse all and expand all: the tree and the wall's sets have rows to fold.
    const int collapsed = expanded_rows(g, g.collapse_all_action());
    const int expanded = expanded_rows(g, g.expand_all_action());
    if (c.grid == w.panel_widgets().grid || c.grid == w.panel_widgets().grid_prop) {
      EXPECT_GT(expanded, collapsed);
    } else {
      EXPECT_GE(expanded, collapsed);
    }
  }
  w.panel_widgets().page_control->setCurrentIndex(0);
}

TEST(WindowGrids, TheTreeAndPropertyGridsRightClickMenuCopiesTheCell) {
  Grids_Fixture f;
  Tfrm_ifc_view& w = f.w;
  ASSERT_NE(f.show_wall(), nullptr);
  const int menu = w.control("popup_grid");
  ASSERT_NE(menu, 0);
  // Other test programs may hold the display's focus: the window is made this program's active
  // one directly, so that the press gives the grid the focus Copy looks for.
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  struct Case {
    Ost_tree_grid* grid;
    int name_col;
  };
  for (const Case& c : {Case{w.panel_widgets().grid, 4}, Case{w.panel_widgets().grid_prop, 1}}) {
    Ost_tree_grid& g = *c.grid;
    const int col = g.get_col_nr(c.name_col);
    const int row = g.FixedRows() + 1;
    const Rect cell = g.CellRect(col, row);
    const QPoint at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    QTest::mousePress(g.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(g.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, g.viewport()->mapToGlobal(at));
    QApplication::sendEvent(g.viewport(), &request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.get_ribbon()->open_popup() != nullptr; },
                                test_support::event_bound_ms));
    std::vector<int> items;
    for (int link : w.get_ribbon()->links(menu)) items.push_back(w.get_ribbon()->link_item(link));
    EXPECT_EQ(items, std::vector<int>{w.control("btn_copy")});
    w.get_ribbon()->close_popups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The press made the cell current: Copy takes its text.
    EXPECT_EQ(g.Row(), row);
    QApplication::clipboard()->clear();
    const char* copy[] = {"btn_copy"};
    EXPECT_EQ(app_test::run_handlers(w, copy), 1);
    const std::u16string expected = g.getCellText(col, row);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(QApplication::clipboard()->text().toStdU16String(), expected);
  }
}

TEST(WindowGrids, TheCompareGridPrintsThroughThePreview) {
  Grids_Fixture f;
  Tfrm_ifc_view& w = f.w;
  ASSERT_NE(f.compare_door(), nullptr);
  Ost_tree_grid& g = w.get_compare_window()->grid();
  w.get_compare_window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get_compare_window(), test_support::event_bound_ms));
  click_corner_button(g);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return g.grid_menu()->isVisible(); }, test_support::event_bound_ms));
  const std::vector<std::u16string> commands = visible_commands(*g.grid_menu());
  EXPECT_NE(std::find(commands.begin(), commands.end(), library_text(6)), commands.end());
  if (const char* folder = std::getenv("CORVANE_SHOTS"); folder && *folder)
    app_test::save_shot(*g.grid_menu(), "compare_grid_menu");
  g.grid_menu()->hide();

  // The preview on the screen, its first page shown; no printer set-up in between.
  Ost_column_grid::BeforePrint = [](GridPrintRaport&, GridPrintRaportOptions& options, bool& ok) {
    options.print_type = reports::print_preview;
    ok = true;
  };
  bool previewed = false;
  QTimer closer;
  closer.setInterval(50);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* preview = dynamic_cast<reports::Tdlg_rp_preview*>(top);
      if (!preview || !preview->isVisible()) continue;
      closer.stop();
      QTest::qWait(300);
      app_test::save_shot(*preview, "compare_grid_print_preview");
      previewed = true;
      preview->close();
    }
  });
  closer.start();
  g.menu_action(Ost_column_grid::cmd_print)->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return previewed; }, test_support::event_bound_ms));
  Ost_column_grid::BeforePrint = {};
  w.hide_compare_window();
}

// The compare grid's revision headers stand once over their three columns, as on the screen:
// in the printout, the CSV and the workbook. A window wider than the page does not push a
// column onto a page of its own: the stretched value columns give up width on paper.
TEST(WindowGrids, TheCompareGridsRevisionHeadersStandOnceAndItsColumnsOnOnePage) {
  Grids_Fixture f;
  Tfrm_ifc_view& w = f.w;
  Tfrm_ifc_compare* compare = f.compare_door();
  ASSERT_NE(compare, nullptr);
  compare->resize(1200, 600);
  compare->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(compare, test_support::event_bound_ms));
  QApplication::processEvents();
  Ost_tree_grid& g = compare->grid();
  const std::u16string first = g.getCellText(g.get_col_nr(1), 0);
  const std::u16string second = g.getCellText(g.get_col_nr(4), 0);
  ASSERT_FALSE(first.empty());
  ASSERT_NE(first, second);
  const std::vector<int> screen_widths = [&] {
    std::vector<int> widths;
    for (int col = 0; col < g.ColCount(); ++col) widths.push_back(g.ColWidths(col));
    return widths;
  }();

  // The preview's page on the stand-in printer: A4 at 600 dpi, the default 6 mm margins.
  reports::Ost_printer stand_in{nullptr, reports::orientation_portrait};
  reports::test::Fake_Printer recorder;
  GridPrintRaport report(g, stand_in);
  reports::Ost_raport engine(recorder);
  engine.begin_raport(0, 4958 - 2 * 142, 0, 7008 - 2 * 142, 96, 1, report.fonts());
  ASSERT_TRUE(report.write_report(engine));
  engine.end_raport();
  EXPECT_EQ(report.column_pages().size(), 1u) << "both revisions side by side";
  std::vector<std::u16string> printed;
  for (int page = 1; page <= engine.get_pages_count(); ++page) {
    reports::test::Recording_Canvas canvas;
    engine.print(canvas, true, page, page);
    for (std::u16string& text : canvas.texts()) printed.push_back(std::move(text));
  }
  for (const std::u16string& header : {first, second})
    EXPECT_EQ(std::count(printed.begin(), printed.end(), header), 1) << utf16_to_utf8(header);
  for (int col = 0; col < g.ColCount(); ++col)
    EXPECT_EQ(g.ColWidths(col), screen_widths[static_cast<size_t>(col)])
        << "the screen's widths back";

  const std::filesystem::path csv = f.folder.path() / "compare.csv";
  ASSERT_TRUE(g.ExportToCsv(utf8_to_utf16(csv.string())));
  const auto lines = grid_export_test::read_csv(csv);
  ASSERT_FALSE(lines.empty());
  const std::vector<std::string> header_line = {utf16_to_utf8(first),  "", "",
                                                utf16_to_utf8(second), "", ""};
  EXPECT_EQ(lines[0], header_line);

  const std::filesystem::path xlsx = f.folder.path() / "compare.xlsx";
  ASSERT_TRUE(g.ExportToXls(utf8_to_utf16(xlsx.string())));
  const grid_export_test::Xlsx_Sheet sheet = grid_export_test::read_xlsx_sheet(xlsx);
  for (const char* range : {"B1:D1", "E1:G1"})
    EXPECT_NE(std::find(sheet.merges.begin(), sheet.merges.end(), range), sheet.merges.end())
        << range;
  EXPECT_EQ(sheet.texts.at("B1"), utf16_to_utf8(first));
  EXPECT_EQ(sheet.texts.at("E1"), utf16_to_utf8(second));
  w.hide_compare_window();
}

TEST(WindowGrids, Pictures) {
  if (std::getenv("CORVANE_SHOTS") == nullptr) GTEST_SKIP() << "pictures only with CORVANE_SHOTS";
  Grids_Fixture f;
  Tfrm_ifc_view& w = f.w;
  ASSERT_NE(f.show_wall(), nullptr);
  for (Ost_tree_grid* g : {w.panel_widgets().grid, w.panel_widgets().grid_prop}) {
    click_corner_button(*g);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return g->grid_menu()->isVisible(); }, test_support::event_bound_ms));
    QTest::qWait(100);
    app_test::save_shot(*g->grid_menu(),
                        g == w.panel_widgets().grid ? "grid_menu_tree" : "grid_menu_properties");
    g->grid_menu()->hide();
  }
  app_test::save_shot(w, "window_grids");
  Ost_tree_grid& g = *w.panel_widgets().grid_prop;
  const Rect cell = g.CellRect(g.get_col_nr(1), g.FixedRows() + 1);
  const QPoint at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  QTest::mousePress(g.viewport(), Qt::RightButton, Qt::NoModifier, at);
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, g.viewport()->mapToGlobal(at));
  QApplication::sendEvent(g.viewport(), &request);
  if (QTest::qWaitFor([&] { return w.get_ribbon()->open_popup() != nullptr; },
                      test_support::event_bound_ms)) {
    QTest::qWait(100);
    app_test::save_shot(*w.get_ribbon()->open_popup(), "grid_right_click_menu");
  }
  w.get_ribbon()->close_popups();
}

}  // namespace
