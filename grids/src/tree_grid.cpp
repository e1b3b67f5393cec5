// Ost_tree_grid: visible tree nodes as rows, the tree column, boxes, keys, checks and sorting.

#include "grids/ost_tree_grid.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <climits>
#include <utility>

#include "foundation/huge_blocks.h"
#include "foundation/library_text.h"
#include "ui/drawing.h"

namespace {

// Library texts and header menu images of the two commands.
constexpr int text_expand_all = 13;
constexpr int text_collapse_all = 14;
constexpr int image_expand_all = 5;
constexpr int image_collapse_all = 6;

// Slot of a node in a lookup table of `size` slots (a multiplicative hash spread over the size).
size_t lookup_slot(const Smp_Node* node, size_t size) {
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
  const std::uint64_t hash = (key >> 4) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>((static_cast<unsigned __int128>(hash) * size) >> 64);
}

// The nodes change_all_state passes its children to.
bool enters_for_change_all(const Smp_Node* node) {
  return node->first_child() != nullptr && !node->is_children_hidden();
}

}  // namespace

Ost_tree_grid::Ost_tree_grid(QWidget* parent) : Ost_common_grid(parent) {
  QMenu* menu = grid_menu();
  separator_ = menu->addSeparator();
  expand_all_ = menu->addAction(QString::fromStdU16String(library_text(text_expand_all)));
  collapse_all_ = menu->addAction(QString::fromStdU16String(library_text(text_collapse_all)));
  for (QAction* action : {expand_all_, collapse_all_}) {
    connect(
        action, &QAction::triggered, this, [this, action] { expandCollapseOnClick(action); },
        Qt::QueuedConnection);
  }
  set_menu_items_visible(false);
}

Ost_tree_grid::~Ost_tree_grid() = default;

void Ost_tree_grid::set_menu_items_visible(bool visible) {
  if (Images) {
    expand_all_->setIcon(QIcon(Images->image(image_expand_all)));
    collapse_all_->setIcon(QIcon(Images->image(image_collapse_all)));
  }
  separator_->setVisible(visible);
  expand_all_->setVisible(visible);
  collapse_all_->setVisible(visible);
}

// ---------------------------------------------------------------------------------------------
// Set-up and roots

void Ost_tree_grid::init_grid(const INIT_GRID& init, std::span<const GRID_COLUMN> columns,
                              Smp_Node* root) {
  if (init.tree_col >= 0) tree_col_id_ = init.tree_col;
  Ost_column_grid::init_grid(init, columns);
  updateRealTreeColId();
  setRoot(root);
  set_menu_items_visible(root != nullptr);
}

void Ost_tree_grid::init_grid(const INIT_GRID& init, Smp_Node* root) {
  if (init.tree_col >= 0) tree_col_id_ = init.tree_col;
  Ost_column_grid::init_grid(init, false);
  updateRealTreeColId();
  setRoot(root);
  set_menu_items_visible(root != nullptr);
}

void Ost_tree_grid::setRootCount(int count) {
  if (count == root_count_) return;
  root_count_ = count;
  ForceRedraw(true);
}

void Ost_tree_grid::setTreeLines(TreeLinesType lines) {
  if (lines == tree_lines_) return;
  tree_lines_ = lines;
  InvalidateGrid();
}

void Ost_tree_grid::setRoot(Smp_Node* node) {
  roots_.clear();
  if (node != nullptr) roots_.push_back(node);
  ForceRedraw(true);
}

int Ost_tree_grid::AddRoot(Smp_Node* node) {
  const int index = static_cast<int>(roots_.size());
  roots_.push_back(node);
  ForceRedraw(true);
  return index;
}

void Ost_tree_grid::ClearRoots() {
  roots_.clear();
  ForceRedraw(true);
}

void Ost_tree_grid::RemoveRoot(Smp_Node* node) {
  std::erase(roots_, node);
  ForceRedraw(true);
}

// ---------------------------------------------------------------------------------------------
// Tree column

void Ost_tree_grid::setTreeColumnId(int id) {
  if (id == tree_col_id_) return;
  tree_col_id_ = id;
  updateRealTreeColId();
  InvalidateGrid();
}

void Ost_tree_grid::updateRealTreeColId() {
  real_tree_col_id_ = tree_col_id_;
  if (column_mechanism() && getColHidden(tree_col_id_)) {
    real_tree_col_id_ = get_col_id(GetFirstVisibleCol(tree_col_id_));
  }
}

void Ost_tree_grid::ColWidthsChanged() {
  Ost_common_grid::ColWidthsChanged();
  updateRealTreeColId();
}

int Ost_tree_grid::GetNodeOffset(const Smp_Node* node, bool with_box) const {
  const Smp_Node* root = getRoot();
  if (node == nullptr || root == nullptr) return 0;
  return tree_node_indent(node, root->level(), with_box);
}

// ---------------------------------------------------------------------------------------------
// Rows

Smp_Node* Ost_tree_grid::getNode(int row) const {
  return static_cast<Smp_Node*>(getItem(AdjustRowNumber(row)));
}

Smp_Node* Ost_tree_grid::getFirstVisibleNode(Smp_Node* node) {
  while (node != nullptr && node->is_hidden()) node = node->next_sibling();
  return node;
}

int Ost_tree_grid::countVisibleNodes(const Smp_Node* node) {
  if (node == nullptr) return 0;
  // The subtree in pre-order, without recursion (trees can be deep).
  int count = 1;
  const Smp_Node* end = node->next_after_subtree();
  for (const Smp_Node* n = node->next_in_tree(); n != nullptr && n != end; n = n->next_in_tree()) {
    ++count;
  }
  return count;
}

int Ost_tree_grid::countGridRows() {
  std::vector<void*>& list = items();
  lookup_built_ = false;
  scans_since_count_ = 0;
  const int branch_row = std::exchange(branch_row_, -1);
  const Smp_Node* branch_node = std::exchange(branch_node_, nullptr);
  if (branch_row >= 0 && recount_branch(branch_row, branch_node)) {
    return static_cast<int>(list.size());
  }
  int rows = FixedRows();
  int counter = 0;
  const Smp_Node* walked = std::exchange(walked_root_, nullptr);
  const size_t walk_start = walk_start_;
  if (walked != nullptr && roots_.size() == 1 && roots_.front() == walked &&
      walk_start >= static_cast<size_t>(FixedRows()) && walk_start <= list.size()) {
    std::fill_n(list.begin(), FixedRows(), nullptr);
    rows += count_rows_in_walk(walk_start, walked->level(), counter);
  } else {
    // The rows of the last count stay in the list while the new ones overwrite it from the
    // front: the old row a little ahead of the walk is mostly a node the walk reaches soon (a
    // sort moves a node only within its sibling list), so append_row fetches it ahead instead
    // of the walk waiting on every link of millions of nodes.
    if (list.size() < static_cast<size_t>(FixedRows()))
      list.resize(static_cast<size_t>(FixedRows()));
    std::fill_n(list.begin(), FixedRows(), nullptr);
    rows_written_ = static_cast<size_t>(FixedRows());
    for (Smp_Node* root : roots_) rows += countGridRowsForRoot(root, counter);
    list.resize(rows_written_);
  }
  counted_fixed_ = FixedRows();
  counted_additional_ = std::max(AdditionalsRows, 0);
  if (AdditionalsRows > 0) {
    list.resize(list.size() + static_cast<size_t>(AdditionalsRows), nullptr);
    rows += AdditionalsRows;
  }
  return rows;
}

bool Ost_tree_grid::recount_branch(int row, const Smp_Node* node) {
  // Overlapping roots repeat rows, and a changed header or tail moves every row: count all.
  std::vector<void*>& list = items();
  if (roots_.size() != 1 || counted_fixed_ != FixedRows() || node == nullptr ||
      list.size() < static_cast<size_t>(counted_fixed_ + counted_additional_)) {
    return false;
  }
  const size_t data_end = list.size() - static_cast<size_t>(counted_additional_);
  const auto first = static_cast<size_t>(row);
  if (first < static_cast<size_t>(counted_fixed_) || first >= data_end || list[first] != node) {
    return false;
  }
  // The old branch: the following rows deeper than the node (rows are in pre-order).
  size_t end = first + 1;
  while (end<data_end&& static_cast<const Smp_Node*>(list[end])->level()> node->level()) ++end;
  std::vector<void*> fresh;
  for (Smp_Node* n = node->next_visible(); n != nullptr && n->level() > node->level();
       n = n->next_visible()) {
    bool show = true;
    if (OnNodeCount) OnNodeCount(this, n, show);
    if (show) fresh.push_back(n);
  }
  const size_t old_count = end - (first + 1);
  const size_t tail = list.size() - end;
  if (list.size() - old_count + fresh.size() >= static_cast<size_t>(INT_MAX)) return false;
  if (fresh.size() > old_count) {
    list.resize(list.size() + fresh.size() - old_count);
    std::move_backward(list.begin() + static_cast<std::ptrdiff_t>(end),
                       list.begin() + static_cast<std::ptrdiff_t>(end + tail), list.end());
  } else if (fresh.size() < old_count) {
    std::move(list.begin() + static_cast<std::ptrdiff_t>(end), list.end(),
              list.begin() + static_cast<std::ptrdiff_t>(first + 1 + fresh.size()));
    list.resize(list.size() - (old_count - fresh.size()));
  }
  std::copy(fresh.begin(), fresh.end(), list.begin() + static_cast<std::ptrdiff_t>(first + 1));
  // The additional rows as they are asked for now.
  list.resize(list.size() - static_cast<size_t>(counted_additional_) +
                  static_cast<size_t>(std::max(AdditionalsRows, 0)),
              nullptr);
  counted_additional_ = std::max(AdditionalsRows, 0);
  return true;
}

void Ost_tree_grid::redraw_branch(int row, const Smp_Node* node) {
  branch_row_ = row;
  branch_node_ = node;
  ForceRedraw(true);
  branch_row_ = -1;
  branch_node_ = nullptr;
}

int Ost_tree_grid::countGridRowsForRoot(Smp_Node* root, int& top_level_counter) {
  if (root == nullptr) return 0;
  const int level = root->level();
  int found = 0;
  for (Smp_Node* node = getFirstVisibleNode(root); node != nullptr; node = node->next_visible()) {
    if (node->level() < level) break;
    if (node->level() == level && root_count_ > 0 && top_level_counter >= root_count_) break;
    bool show = true;
    if (OnNodeCount) OnNodeCount(this, node, show);
    if (!show) continue;
    if (node->level() == level) ++top_level_counter;
    // A node's next sibling is read after its rows below: fetched while they are walked.
    if (node->first_child() != nullptr && node->next_sibling() != nullptr) {
      __builtin_prefetch(node->next_sibling());
    }
    if (!append_row(node)) break;
    ++found;
  }
  return found;
}

bool Ost_tree_grid::append_row(Smp_Node* node) {
  std::vector<void*>& list = items();
  // Row numbers are ints: a tree beyond them shows its first rows.
  if (rows_written_ >= static_cast<size_t>(INT_MAX - 1 - std::max(AdditionalsRows, 0))) {
    return false;
  }
  if (rows_written_ < list.size()) {
    constexpr size_t ahead = 16;
    if (rows_written_ + ahead < list.size()) __builtin_prefetch(list[rows_written_ + ahead]);
    list[rows_written_++] = node;
    return true;
  }
  // A whole tree opened at once makes millions of rows: the list grows into memory faulted in
  // ahead rather than page by page.
  if (list.size() == list.capacity()) {
    reserve_prefaulted(list, std::max<size_t>(1024, list.size() * 2));
  }
  list.push_back(node);
  ++rows_written_;
  return true;
}

int Ost_tree_grid::count_rows_in_walk(size_t walk_start, int level, int& top_level_counter) {
  // The item list holds a pre-order walk from walk_start on that enters at least the nodes
  // whose children are shown; the rows the walk by next_visible gives are moved to the front
  // (never past the walk still to be read). A closed or hidden node's subtree is whatever
  // follows it at a greater level. The nodes are known ahead here, so they are fetched ahead.
  std::vector<void*>& list = items();
  const size_t end = list.size();
  size_t out = static_cast<size_t>(FixedRows());
  const size_t out_limit = static_cast<size_t>(INT_MAX - 1 - std::max(AdditionalsRows, 0));
  int closed_level = INT_MAX;
  constexpr size_t ahead = 8;
  for (size_t i = walk_start; i < end; ++i) {
    if (i + ahead < end) __builtin_prefetch(list[i + ahead]);
    Smp_Node* node = static_cast<Smp_Node*>(list[i]);
    if (node->level() > closed_level) continue;
    closed_level = INT_MAX;
    if (node->level() < level) break;
    if (node->is_hidden()) {
      closed_level = node->level();
      continue;
    }
    if (node->level() == level && root_count_ > 0 && top_level_counter >= root_count_) break;
    bool show = true;
    if (OnNodeCount) OnNodeCount(this, node, show);
    if (node->is_children_hidden() || !node->is_expanded()) closed_level = node->level();
    if (!show) continue;
    if (node->level() == level) ++top_level_counter;
    // Row numbers are ints: a tree beyond them shows its first rows.
    if (out >= out_limit) break;
    list[out++] = node;
  }
  list.resize(out);
  return static_cast<int>(out) - FixedRows();
}

void Ost_tree_grid::build_lookup() {
  const std::vector<void*>& list = items();
  const size_t size = std::max<size_t>(1024, list.size() + list.size() / 2);
  reserve_prefaulted(lookup_, size);
  lookup_.assign(size, 0);
  // Rows in order, each slot fetched ahead of its insertion: the table is tens of megabytes and
  // every insertion lands somewhere else in it, so the waits for memory overlap. Rows go in in
  // order, so a node shown twice (roots that overlap) is found at its first row.
  constexpr size_t ahead = 16;
  const size_t n = list.size();
  for (size_t row = 0; row < n; ++row) {
    if (row + ahead < n && list[row + ahead] != nullptr) {
      __builtin_prefetch(
          &lookup_[lookup_slot(static_cast<const Smp_Node*>(list[row + ahead]), size)], 1);
    }
    if (list[row] == nullptr) continue;
    size_t slot = lookup_slot(static_cast<const Smp_Node*>(list[row]), size);
    while (lookup_[slot] != 0) slot = slot + 1 == size ? 0 : slot + 1;
    lookup_[slot] = static_cast<std::uint32_t>(row + 1);
  }
  lookup_built_ = true;
}

int Ost_tree_grid::getRowFromNodesMap(const Smp_Node* node) {
  if (node == nullptr) return -1;
  const std::vector<void*>& list = items();
  if (!lookup_built_) {
    if (scans_since_count_ < 2) {
      ++scans_since_count_;
      const auto found = std::find(list.begin(), list.end(), static_cast<const void*>(node));
      return found == list.end() ? -1 : static_cast<int>(found - list.begin());
    }
    build_lookup();
  }
  const size_t size = lookup_.size();
  for (size_t slot = lookup_slot(node, size);; slot = slot + 1 == size ? 0 : slot + 1) {
    const std::uint32_t entry = lookup_[slot];
    if (entry == 0) return -1;
    if (list[entry - 1] == node) return static_cast<int>(entry - 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Expanding and selecting

void Ost_tree_grid::expandWithEvent(Smp_Node* node, bool expand) {
  if (node == nullptr) return;
  const bool value = OnExpandCollapse ? OnExpandCollapse(this, node, expand) : expand;
  node->set_expanded(value);
}

bool Ost_tree_grid::expandParentNodes(Smp_Node* node, bool include_node) {
  if (node == nullptr) return false;
  bool any = false;
  for (Smp_Node* n = include_node ? node : node->get_parent(); n != nullptr; n = n->get_parent()) {
    if (!n->is_expanded()) {
      expandWithEvent(n, true);
      any = true;
    }
  }
  return any;
}

bool Ost_tree_grid::select_node(Smp_Node* node, bool expand) {
  if (node == nullptr) return false;
  int row = getRowFromNodesMap(node);
  const bool had_row = row >= 0;
  bool result = false;
  // The highest node that opens: only its branch's rows change.
  Smp_Node* opened = nullptr;
  if (had_row) {
    if (expand && !node->is_expanded()) {
      expandWithEvent(node, true);
      opened = node;
      result = true;
    }
  } else {
    for (Smp_Node* n = expand ? node : node->get_parent(); n != nullptr; n = n->get_parent()) {
      if (!n->is_expanded()) opened = n;
    }
    result = expandParentNodes(node, expand);
  }
  setPaintLock(true);
  if (result) {
    const int opened_row = opened == node && had_row ? row : getRowFromNodesMap(opened);
    if (opened_row >= 0)
      redraw_branch(opened_row, opened);
    else
      ForceRedraw(true);
    if (!had_row) {
      row = getRowFromNodesMap(node);
      if (row < 0) result = false;
    }
  }
  setPaintLock(false);
  if (row >= 0) {
    SelectRow(row);
    if (!IsCurrentRowVisible()) SetCurrentRowVisible(true);
  }
  InvalidateGrid();
  return result;
}

void Ost_tree_grid::select_and_redraw(Smp_Node* node, bool expand) {
  if (node == nullptr || !select_node(node, expand)) ForceRedraw(true);
}

void Ost_tree_grid::change_all_state(bool expand) {
  Smp_Node* first = getRoot();
  if (first == nullptr) return;
  // The walk keeps the nodes it passes behind the current rows (which stay as they are while
  // the expand handler runs); the recount that follows makes its rows of them in place, fetched
  // ahead, instead of following the links of millions of nodes once more. The list is memory
  // the rows need anyway, and fresh memory costs more than the walk on a big tree.
  // Collapsing leaves few rows, which the usual recount finds without the walk.
  std::vector<void*>& list = items();
  if (list.size() < static_cast<size_t>(FixedRows())) list.resize(static_cast<size_t>(FixedRows()));
  const size_t walk_start = list.size();
  // From a root of a tree the walk passes nearly all of its nodes: room for them at once.
  const Smp_Tree* tree = first->get_parent() == nullptr ? first->tree() : nullptr;
  if (expand && tree != nullptr) {
    reserve_prefaulted(list, walk_start + static_cast<size_t>(std::max(tree->count(), 0)) + 1);
  }
  const int level = first->level();
  Smp_Node* node = first;
  while (node != nullptr && node->level() >= level) {
    if (expand) {
      if (list.size() == list.capacity()) {
        reserve_prefaulted(list, std::max<size_t>(1024, list.size() * 2));
      }
      list.push_back(node);
    }
    if (enters_for_change_all(node)) {
      expandWithEvent(node, expand);
      node = node->first_child();
    } else {
      node = node->next_after_subtree();
    }
  }
  walked_root_ = expand ? first : nullptr;
  walk_start_ = walk_start;
  setRoot(first);
  walked_root_ = nullptr;
}

void Ost_tree_grid::expandCollapseOnClick(QAction* item) { change_all_state(item == expand_all_); }

// ---------------------------------------------------------------------------------------------
// Checks

bool Ost_tree_grid::checkRow(int row, bool value) {
  const bool changed = Ost_common_grid::checkRow(row, value);
  if (Smp_Node* node = static_cast<Smp_Node*>(getItem(row))) node->set_row_checked(value);
  return changed;
}

bool Ost_tree_grid::get_checks(int row) const {
  if (!UseChecks()) return false;
  if (const auto* node = static_cast<const Smp_Node*>(getItem(row))) return node->is_row_checked();
  return Ost_common_grid::getChecks(row);
}

void Ost_tree_grid::SetChecksFromNodes() {
  for (int row = 0; row < RowCount(); ++row) {
    if (const auto* node = static_cast<const Smp_Node*>(getItem(row))) {
      checkRow(row, node->is_row_checked());
    }
  }
}

void Ost_tree_grid::check_branch(int row, bool value) {
  const Smp_Node* start = static_cast<const Smp_Node*>(getItem(row));
  setChecks(row, value);
  if (start == nullptr) return;
  for (int r = row + 1; r < RowCount(); ++r) {
    const auto* node = static_cast<const Smp_Node*>(getItem(r));
    if (node == nullptr || node->level() <= start->level()) break;
    setChecks(r, value);
  }
}

// ---------------------------------------------------------------------------------------------
// Sorting

int Ost_tree_grid::compare_nodes(Smp_Node* const* a, Smp_Node* const* b) {
  return compare_items(*a, *b);
}

void Ost_tree_grid::sort() {
  Ost_common_grid::sort();
  Smp_Node* root = getRoot();
  if (root == nullptr || !can_sort()) return;
  if (Smp_Tree* tree = root->tree()) {
    tree->sort(&Ost_tree_grid::compare_nodes);
  } else {
    root->sort_children(&Ost_tree_grid::compare_nodes, true);
  }
}

// ---------------------------------------------------------------------------------------------
// Cells

void Ost_tree_grid::setEditorRect(const Rect& rect) {
  Rect placed = rect;
  if (is_tree_column(Col())) placed.left += GetNodeOffset(get_current_node(), true) - 2;
  Ost_common_grid::setEditorRect(placed);
}

bool Ost_tree_grid::initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) {
  if (!Ost_common_grid::initCellDrawing(col, row, state, rect)) return false;
  if (is_tree_column(col)) cell_record().flags |= cf_tree_column;
  return true;
}

void Ost_tree_grid::invokeCellDataEvent() {
  Ost_common_grid::invokeCellDataEvent();
  const GridCellData& cell = CellData();
  if (cell.has_flags(cf_tree_column) && cell.item != nullptr) {
    cell_text_rect().left += GetNodeOffset(static_cast<const Smp_Node*>(cell.item), true);
  }
}

void Ost_tree_grid::drawCellBackground(Canvas& canvas) {
  Ost_common_grid::drawCellBackground(canvas);
  const GridCellData& cell = CellData();
  if (!cell.has_flags(cf_tree_column) || cell.item == nullptr) return;
  const Rect rect{0, 0, cell.rect.width(), cell.rect.height()};
  draw_tree_lines(canvas, static_cast<const Smp_Node*>(cell.item),
                  static_cast<const Smp_Node*>(getItem(cell.row + 1)), rect, getRoot(),
                  root_count_ == 1, 0, tree_lines_ == tlGray);
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void Ost_tree_grid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                              int y) {
  const GridCoord cell = MouseToCell(x, y);
  Smp_Node* node = button == Qt::LeftButton && cell.row >= FixedRows() && is_tree_column(cell.col)
                       ? getNode(cell.row)
                       : nullptr;
  const Smp_Node* root = getRoot();
  if (node != nullptr && root != nullptr && node->first_child() != nullptr &&
      hit_tree_sign(node, root->level(), x - CellRect(cell.col, cell.row).left)) {
    if (!node->is_children_hidden()) expandWithEvent(node, !node->is_expanded());
    if (OnTreeSignClick) node->set_expanded(OnTreeSignClick(this, node, node->is_expanded()));
    if (cell.col != Col() || cell.row != Row()) {
      Ost_common_grid::MouseDown(button, modifiers, x, y);
    }
    setRow(cell.row);
    redraw_branch(cell.row, node);
    return;
  }
  Ost_common_grid::MouseDown(button, modifiers, x, y);
}

void Ost_tree_grid::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  key_modifiers_ = modifiers;
  Smp_Node* node = get_current_node();
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  if (shift && node != nullptr &&
      (key == Qt::Key_Space || key == Qt::Key_Left || key == Qt::Key_Right)) {
    const bool expand = key == Qt::Key_Space ? !node->is_expanded() : key == Qt::Key_Right;
    expandWithEvent(node, expand);
    redraw_branch(Row(), node);
    key = 0;
    return;
  }
  Ost_common_grid::KeyDown(key, modifiers);
}

void Ost_tree_grid::KeyPress(QChar& ch) {
  if (ch == QLatin1Char(' ') && (key_modifiers_ & Qt::ShiftModifier) != 0) return;
  Ost_common_grid::KeyPress(ch);
}
