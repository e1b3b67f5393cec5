// grid-bench tree FILE [--size WxH]: loads FILE through the open-file pipeline (as ifc-load
// does), shows its whole model tree in a tree grid (columns type and name, every node shown) and
// prints key=value figures: nodes, rows (fully expanded), expand_all_ms, collapse_all_ms,
// toggle_ms (a box click near the top of the expanded tree, the slower of collapsing and
// expanding again), page_ms_median and page_ms_max (Page Down with a synchronous repaint at the
// top, the middle and the end), find_ms (select_node of a node deep in a branch collapsed below
// the building: ancestors expanded, recount, scrolled into view, repainted), lookup_10k_ms (the
// rows of 10,000 nodes after a recount; lookup_first_ms the first of them), sort_ms (a header click
// sorting the whole tree by name, with recount and repaint) and grid_mb with bytes_per_row (item
// list, row heights, row lookup and checks), and the minor page faults of the expand-all and the
// sort (faults_expand_all, faults_sort). grid-bench shots DIR adds the tree and list pictures
// (run_tree_shots).

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "grids/ost_tree_grid.h"
#include "grids/ost_vector_grid.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/open_file.h"
#include "ui/headless_services.h"

namespace {

// Wall time and the processor time of this thread, which a busy shared machine inflates less.
double thread_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Minor page faults of the process so far: first touches of fresh memory show here.
long minor_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

struct Bench_Clock {
  QElapsedTimer wall;
  double cpu_start = 0;
  long faults_start = 0;
  void restart() {
    cpu_start = thread_ms();
    faults_start = minor_faults();
    wall.restart();
  }
  double ms() const { return static_cast<double>(wall.nsecsElapsed()) / 1e6; }
  double cpu_ms() const { return thread_ms() - cpu_start; }
  long faults() const { return minor_faults() - faults_start; }
};

double median_of(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

const GRID_COLUMN k_model_columns[] = {
    {"COL_LP", u"", u"", 18, false},
    {"COL_TYPE", u"Type", u"", 300, false},
    {"COL_NAME", u"Name", u"", 220, false},
};

const INIT_GRID k_model_grid{.col_count = 3,
                             .row_count = 2,
                             .fixed_cols = 1,
                             .key = "bench_model_tree",
                             .title = u"Model",
                             .tree_col = 1};

const char16_t* node_name(const void* item) {
  const char16_t* name =
      static_cast<const Ifc_Tree_Node*>(static_cast<const Smp_Node*>(item))->get_name();
  return name != nullptr ? name : u"";
}

// The model tree's cells: type in the tree column, then the name.
void model_cell(GridCellData& cell) {
  const auto* node = static_cast<const Ifc_Tree_Node*>(static_cast<const Smp_Node*>(cell.item));
  if (node == nullptr) return;
  if (cell.data_col == 1) {
    const char* type = ifc_type_name(node->type_id());
    cell.text = utf8_to_utf16(type != nullptr ? type : "");
  } else if (cell.data_col == 2) {
    cell.text = node_name(node);
  }
}

int compare_names(Ost_common_grid*, int, void* a, void* b) {
  const std::u16string_view x = node_name(a);
  const std::u16string_view y = node_name(b);
  return x.compare(y);
}

struct Loaded_Model {
  Headless_Services services;
  Scoped_Ui_Services installed{services};
  Opened_Model model;
  explicit Loaded_Model(const std::string& path) {
    services.set_echo(stderr);
    geometry_init();
    model = open_model_file(utf8_to_utf16(path));
  }
};

void setup_model_grid(Ost_tree_grid& grid, Smp_Node* root, int width, int height) {
  grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) { model_cell(cell); };
  grid.OnSortCol = compare_names;
  grid.resize(width, height);
  grid.init_grid(k_model_grid, k_model_columns, root);
  grid.show();
  QApplication::processEvents();
}

void send_key(QWidget& widget, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

// A press and release on the box of the row's node.
void click_box(Ost_tree_grid& grid, int row) {
  const Rect cell = grid.CellRect(grid.get_col_nr(grid.real_tree_column_id()), row);
  const QPoint at(cell.left + grid.GetNodeOffset(grid.getNode(row), true) - 8,
                  (cell.top + cell.bottom) / 2);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

int run_tree_bench(const std::string& path, int width, int height) {
  Loaded_Model loaded(path);
  if (!loaded.model.tree) {
    std::fprintf(stderr, "grid-bench: %s did not load\n", path.c_str());
    return 1;
  }
  Ifc_Tree& tree = *loaded.model.tree;
  tree.recount();
  Ost_tree_grid grid;
  setup_model_grid(grid, tree.first_root(), width, height);
  Bench_Clock clock;
  clock.restart();
  grid.change_all_state(true);
  grid.viewport()->repaint();
  const double expand_ms = clock.ms();
  const double expand_cpu = clock.cpu_ms();
  const long expand_faults = clock.faults();
  const int rows = grid.RowCount() - grid.FixedRows();

  // A box near the top: the first node with children from the fourth row on.
  int box_row = 4;
  while (box_row < grid.RowCount() && grid.getNode(box_row)->first_child() == nullptr) ++box_row;
  clock.restart();
  click_box(grid, box_row);
  grid.viewport()->repaint();
  double toggle_ms = clock.ms();
  double toggle_cpu = clock.cpu_ms();
  clock.restart();
  click_box(grid, box_row);
  grid.viewport()->repaint();
  toggle_ms = std::max(toggle_ms, clock.ms());
  toggle_cpu = std::max(toggle_cpu, clock.cpu_ms());

  std::vector<double> pages;
  std::vector<double> pages_cpu;
  for (const int start : {1, rows / 2, std::max(1, rows - 101 * grid.VisibleRowCount())}) {
    grid.setRow(start);
    grid.setTopRow(start);
    grid.viewport()->repaint();
    for (int i = 0; i < 100; ++i) {
      clock.restart();
      send_key(grid, Qt::Key_PageDown);
      grid.viewport()->repaint();
      pages.push_back(clock.ms());
      pages_cpu.push_back(clock.cpu_ms());
    }
  }

  // 10,000 nodes spread over the rows, looked up right after a recount.
  std::vector<const Smp_Node*> wanted;
  std::mt19937 random(43);
  for (int i = 0; i < 10000; ++i) {
    wanted.push_back(grid.getNode(grid.FixedRows() + static_cast<int>(random() % rows)));
  }
  grid.ForceRedraw(true);
  clock.restart();
  long found = grid.getRowFromNodesMap(wanted.front()) >= 0;
  const double first_lookup_ms = clock.ms();
  for (size_t i = 1; i < wanted.size(); ++i) found += grid.getRowFromNodesMap(wanted[i]) >= 0;
  const double lookup_ms = clock.ms();
  const double lookup_cpu = clock.cpu_ms();
  const size_t item_bytes = static_cast<size_t>(grid.item_count()) * sizeof(void*);
  const size_t row_bytes = static_cast<size_t>(grid.RowCount()) * (sizeof(int32_t) + 1);
  const double grid_mb =
      static_cast<double>(item_bytes + row_bytes + grid.lookup_bytes()) / (1024.0 * 1024.0);

  // The deepest node of the middle rows, its branch then collapsed below the building (the
  // storey, the element and so on down to the node's parent).
  Smp_Node* deep = grid.getNode(grid.FixedRows() + rows / 2);
  for (int row = grid.FixedRows() + rows / 2;
       row < grid.FixedRows() + rows / 2 + 5000 && row < grid.RowCount(); ++row) {
    if (grid.getNode(row)->level() > deep->level()) deep = grid.getNode(row);
  }
  for (Smp_Node* n = deep->get_parent(); n != nullptr && n->level() >= 3; n = n->get_parent()) {
    n->set_expanded(false);
  }
  grid.setRow(1);
  grid.ForceRedraw(true);
  grid.viewport()->repaint();
  clock.restart();
  const bool selected = grid.select_node(deep, false);
  grid.viewport()->repaint();
  const double find_ms = clock.ms();
  const double find_cpu = clock.cpu_ms();
  const bool shown = grid.get_current_node() == deep && grid.Row() >= grid.TopRow() &&
                     grid.Row() < grid.TopRow() + grid.VisibleRowCount();

  grid.change_all_state(true);
  const Rect header = grid.CellRect(grid.get_col_nr(2), 0);
  clock.restart();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    QPoint(header.left + 40, (header.top + header.bottom) / 2));
  grid.viewport()->repaint();
  const double sort_ms = clock.ms();
  const double sort_cpu = clock.cpu_ms();
  const long sort_faults = clock.faults();

  clock.restart();
  grid.change_all_state(false);
  grid.viewport()->repaint();
  const double collapse_ms = clock.ms();
  const double collapse_cpu = clock.cpu_ms();

  std::printf("file=%s\nnodes=%d\nrows=%d\n", path.c_str(), tree.count(), rows);
  std::printf("expand_all_ms=%.1f\ncollapse_all_ms=%.1f\ntoggle_ms=%.1f\n", expand_ms, collapse_ms,
              toggle_ms);
  std::printf("page_ms_median=%.3f\npage_ms_max=%.3f\n", median_of(pages),
              *std::max_element(pages.begin(), pages.end()));
  std::printf("find_ms=%.1f\nfind_selected=%d\nfind_shown=%d\n", find_ms, selected ? 1 : 0,
              shown ? 1 : 0);
  std::printf("lookup_10k_ms=%.1f\nlookup_first_ms=%.1f\nlookup_found=%ld\n", lookup_ms,
              first_lookup_ms, found);
  std::printf("sort_ms=%.1f\n", sort_ms);
  std::printf("grid_mb=%.1f\nbytes_per_row=%.1f\n", grid_mb,
              grid_mb * 1024.0 * 1024.0 / std::max(rows, 1));
  std::printf(
      "cpu_expand_all_ms=%.1f\ncpu_collapse_all_ms=%.1f\ncpu_toggle_ms=%.1f\n"
      "cpu_page_ms_median=%.3f\ncpu_find_ms=%.1f\ncpu_lookup_10k_ms=%.1f\ncpu_sort_ms=%.1f\n",
      expand_cpu, collapse_cpu, toggle_cpu, median_of(pages_cpu), find_cpu, lookup_cpu, sort_cpu);
  std::printf("faults_expand_all=%ld\nfaults_sort=%ld\n", expand_faults, sort_faults);
  grid.ClearRoots();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Pictures

namespace {

bool save_shot(const QPixmap& picture, const std::string& path) {
  if (!picture.save(QString::fromStdString(path))) {
    std::fprintf(stderr, "grid-bench: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("picture=%s\n", path.c_str());
  return true;
}

QPixmap screen_grab(const QWidget& around, int extra_height) {
  const QPoint top_left = around.mapToGlobal(QPoint(0, 0));
  return around.screen()->grabWindow(0, top_left.x(), top_left.y(), around.width() + 40,
                                     around.height() + extra_height);
}

// The model tree opened down to the storeys: project, sites and buildings expanded, the rest
// collapsed.
void open_to_storeys(Smp_Node* root) {
  for (Smp_Node* n = root; n != nullptr; n = n->next_in_tree()) {
    const char* type = ifc_type_name(static_cast<const Ifc_Tree_Node*>(n)->type_id());
    const bool spatial = type != nullptr && (std::strcmp(type, "IfcProject") == 0 ||
                                             std::strcmp(type, "IfcSite") == 0 ||
                                             std::strcmp(type, "IfcBuilding") == 0);
    n->set_expanded(spatial);
  }
}

struct Shot_File {
  std::u16string name;
  std::u16string kind;
  bool checked;
};

bool vector_and_empty_shots(const std::string& dir) {
  std::vector<Shot_File> files = {
      {u"house-ifc4.ifc", u"IFC4", true},         {u"house-ifc2x3.ifc", u"IFC2X3", false},
      {u"duplex.ifc", u"IFC2X3", true},           {u"Office_A_20110811.ifc", u"IFC2X3", false},
      {u"TestModel_IFC4Add2.ifc", u"IFC4", true},
  };
  Dptr_vct<void*> vector;
  for (Shot_File& f : files) vector.add(&f);
  const GRID_COLUMN columns[] = {
      {"COL_CHECK", u"", u"", 24, false},
      {"COL_FILE", u"File", u"", 220, false},
      {"COL_KIND", u"Schema", u"", 90, false},
  };
  const INIT_GRID init{
      .col_count = 3, .row_count = 2, .fixed_cols = 1, .key = "bench_files", .title = u"Files"};
  Ost_vector_grid grid;
  grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
    const auto* f = static_cast<const Shot_File*>(cell.item);
    if (f == nullptr) return;
    if (cell.data_col == 0) {
      cell.flags |= cf_check_box;
      cell.check_state = f->checked ? check_checked : check_unchecked;
    }
    if (cell.data_col == 1) cell.text = f->name;
    if (cell.data_col == 2) cell.text = f->kind;
  };
  grid.resize(340, 170);
  grid.init_grid(init, columns, &vector);
  grid.show();
  grid.setRow(2);
  QApplication::processEvents();
  if (!save_shot(grid.grab(), dir + "/vector-grid.png")) return false;
  Dptr_vct<void*> empty;
  grid.set_vector(&empty);
  QApplication::processEvents();
  return save_shot(grid.grab(), dir + "/empty-grid.png");
}

bool hint_shots(const std::string& dir, Ost_tree_grid& grid) {
  grid.DontUpdateView();
  grid.setOneLineList(true);
  grid.UpdateView();
  grid.setColWidths(grid.get_col_nr(2), 70);
  QApplication::processEvents();
  // The first row whose name is clipped.
  int row = grid.FixedRows();
  while (row < grid.RowCount() && grid.GetCellTextWidth(grid.get_col_nr(2), row) <=
                                      grid.CellRect(grid.get_col_nr(2), row).width()) {
    ++row;
  }
  if (row >= grid.RowCount()) row = grid.FixedRows();
  const Rect cell = grid.CellRect(grid.get_col_nr(2), row);
  grid.update_hint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  QApplication::processEvents();
  if (!save_shot(screen_grab(grid, 20), dir + "/hint-one-line.png")) return false;
  // A text wider than the screen wraps over the screen's width.
  const auto old = grid.OnCellData;
  grid.OnCellData = [old](Ost_standard_grid* g, GridCellData& data) {
    old(g, data);
    if (data.data_col == 2 && data.row > 0) {
      data.text = QStringLiteral("A very long description of this building element, ")
                      .repeated(8)
                      .toStdU16String();
    }
  };
  grid.update_hint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  QApplication::processEvents();
  const QWidget* hint = Ost_common_grid::hint_window();
  const QPoint top_left = grid.mapToGlobal(QPoint(0, 0));
  const int bottom =
      hint != nullptr ? hint->geometry().bottom() + 10 : top_left.y() + grid.height();
  const QPixmap wrapped = grid.screen()->grabWindow(
      0, 0, top_left.y(), grid.screen()->geometry().width(), bottom - top_left.y());
  grid.OnCellData = old;
  Ost_common_grid::hide_hint();
  return save_shot(wrapped, dir + "/hint-wrapped.png");
}

}  // namespace

int run_tree_shots(const std::string& dir, const std::string& model_path) {
  Loaded_Model loaded(model_path);
  if (!loaded.model.tree) {
    std::fprintf(stderr, "grid-bench: %s did not load\n", model_path.c_str());
    return 1;
  }
  Smp_Node* root = loaded.model.tree->first_root();
  open_to_storeys(root);
  Ost_tree_grid grid;
  grid.move(20, 20);
  setup_model_grid(grid, root, 560, 420);
  grid.setSortColNumber(grid.get_col_nr(2));
  grid.setSortColType(sctDown);
  grid.sort();
  grid.ForceRedraw(true);
  grid.setRow(4);
  grid.activateWindow();
  grid.setFocus();
  QApplication::processEvents();
  if (!save_shot(grid.grab(), dir + "/tree-grid.png")) return 1;

  grid.setRootCount(1);
  grid.setTreeLines(tlGray);
  QApplication::processEvents();
  if (!save_shot(grid.grab(), dir + "/tree-grid-single-root.png")) return 1;
  grid.setRootCount(0);
  grid.setTreeLines(tlSilver);

  grid.popupGridMenu();
  QApplication::processEvents();
  QTest::qWait(100);
  if (!save_shot(screen_grab(grid, 40), dir + "/tree-grid-menu.png")) return 1;
  grid.grid_menu()->hide();

  if (!hint_shots(dir, grid)) return 1;
  grid.ClearRoots();
  return vector_and_empty_shots(dir) ? 0 : 1;
}
