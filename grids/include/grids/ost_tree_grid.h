#pragma once
// Ost_tree_grid: a tree of Smp_Node objects as rows, one row per visible node in display order,
// with boxes and dotted lines in the tree column and texts indented by depth. The nodes belong
// to the application; the grid reads their links and flags and sets only their expanded and
// row-checked flags. Rows are recounted whenever the tree's shape may have changed.

#include <cstdint>
#include <vector>

#include "foundation/smp_tree.h"
#include "grids/ost_common_grid.h"

enum TreeLinesType { tlSilver, tlGray };

class Ost_tree_grid : public Ost_common_grid {
 public:
  // Asked for every node that would get a row; false leaves it out (its expanded children
  // still get rows).
  using TTreeNodeCountEvent = std::function<void(Ost_tree_grid*, Smp_Node* node, bool& show_node)>;
  // Gets the wanted (or new) expanded state, answers the state to keep.
  using TNodeExpandCollapseEvent =
      std::function<bool(Ost_tree_grid*, Smp_Node* node, bool expanded)>;

  explicit Ost_tree_grid(QWidget* parent = nullptr);
  ~Ost_tree_grid() override;

  // Largest number of top-level nodes shown; 0 = all.
  int RootCount() const { return root_count_; }
  void setRootCount(int count);
  TreeLinesType TreeLines() const { return tree_lines_; }
  void setTreeLines(TreeLinesType lines);
  TTreeNodeCountEvent OnNodeCount;
  TNodeExpandCollapseEvent OnTreeSignClick;
  TNodeExpandCollapseEvent OnExpandCollapse;

  // ----- set-up and roots
  // The column grid's set-up; the tree column is INIT_GRID::tree_col (when given).
  void init_grid(const INIT_GRID& init, std::span<const GRID_COLUMN> columns, Smp_Node* root);
  template <size_t N>
  void init_grid(const INIT_GRID& init, const GRID_COLUMN (&columns)[N], Smp_Node* root) {
    init_grid(init, std::span<const GRID_COLUMN>(columns), root);
  }
  void init_grid(const INIT_GRID& init, Smp_Node* root);
  // The root list becomes this one node (none for null); recounts and repaints.
  void setRoot(Smp_Node* node);
  // Appends a root; its index.
  int AddRoot(Smp_Node* node);
  void ClearRoots();
  // Takes the node out of the root list and recounts: afterwards no row refers to it.
  void RemoveRoot(Smp_Node* node);
  Smp_Node* getRoot() const { return roots_.empty() ? nullptr : roots_.front(); }
  const std::vector<Smp_Node*>& roots() const { return roots_; }

  // ----- tree column
  void setTreeColumnId(int id);
  int tree_column_id() const { return tree_col_id_; }
  // The designed tree column, or the first visible column after it when it is hidden.
  int real_tree_column_id() const { return real_tree_col_id_; }
  void updateRealTreeColId();
  // Indent of the node's text: 0 without a node or a root.
  int GetNodeOffset(const Smp_Node* node, bool with_box) const;

  // ----- nodes and rows
  Smp_Node* getNode(int row) const;
  Smp_Node* get_current_node() const { return getNode(Row()); }
  // The node's row, -1 when it has none.
  int getRowFromNodesMap(const Smp_Node* node);
  // The node itself or the first following sibling that is not hidden.
  static Smp_Node* getFirstVisibleNode(Smp_Node* node);
  // The size of the node's whole subtree, hidden and collapsed nodes included.
  static int countVisibleNodes(const Smp_Node* node);
  int countGridRows() override;
  int countGridRowsForRoot(Smp_Node* root, int& top_level_counter);

  // ----- expanding and selecting
  void expandWithEvent(Smp_Node* node, bool expand);
  // Expands the node (with include_node) and every ancestor not expanded; true when any was.
  bool expandParentNodes(Smp_Node* node, bool include_node);
  // Makes the node's row current, expanding what hides it; true when the tree's shape changed.
  bool select_node(Smp_Node* node, bool expand);
  void select_and_redraw(Smp_Node* node, bool expand);
  // Expands or collapses every node with children (not those whose children are hidden).
  void change_all_state(bool expand);
  void expandCollapseOnClick(QAction* item);
  QAction* expand_all_action() const { return expand_all_; }
  QAction* collapse_all_action() const { return collapse_all_; }

  // ----- checks
  bool checkRow(int row, bool value) override;
  virtual bool get_checks(int row) const;
  bool getChecks(int row) const override { return get_checks(row); }
  void SetChecksFromNodes();
  void check_current_branch(bool value) { check_branch(Row(), value); }
  // Checks the row and its visible descendants (the following rows of greater level).
  void check_branch(int row, bool value);

  // ----- sorting: the root's tree, children of every root recursively; roots keep their order
  using Ost_common_grid::sort;
  void sort() override;

  void setEditorRect(const Rect& rect) override;
  // Memory of the rows' lookup (the item list is counted by the caller).
  size_t lookup_bytes() const { return lookup_.capacity() * sizeof(std::uint32_t); }

 protected:
  bool initCellDrawing(int col, int row, GridDrawState state, const Rect& rect) override;
  void invokeCellDataEvent() override;
  void drawCellBackground(Canvas& canvas) override;
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void KeyPress(QChar& ch) override;
  void ColWidthsChanged() override;

 private:
  static int compare_nodes(Smp_Node* const* a, Smp_Node* const* b);
  bool is_tree_column(int col) const { return col == get_col_nr(real_tree_col_id_); }
  void build_lookup();
  // The rows of the pre-order walk that the item list holds from walk_start on, made in place;
  // the root's level as in countGridRowsForRoot.
  int count_rows_in_walk(size_t walk_start, int level, int& top_level_counter);
  // Writes the node's row at rows_written_ (over the old rows, then beyond them); false when the
  // row numbers are used up.
  bool append_row(Smp_Node* node);
  void set_menu_items_visible(bool visible);
  // Recounts after only the node at `row` was expanded or collapsed: its branch's rows are
  // replaced and the others kept, so a click in a tree of millions of rows walks one branch.
  // The next recount does this when set; ForceRedraw then follows as usual.
  void redraw_branch(int row, const Smp_Node* node);
  bool recount_branch(int row, const Smp_Node* node);

  std::vector<Smp_Node*> roots_;
  int root_count_ = 0;
  TreeLinesType tree_lines_ = tlSilver;
  int tree_col_id_ = 1;
  int real_tree_col_id_ = 1;
  Qt::KeyboardModifiers key_modifiers_;
  QAction* separator_ = nullptr;
  QAction* expand_all_ = nullptr;
  QAction* collapse_all_ = nullptr;
  // Row of each node: an open-addressing table of row + 1 keyed by the row's node, made when a
  // row is first looked up after a recount (a recount alone then costs nothing more); the first
  // few lookups scan the rows instead, which is cheaper than building the table for one find.
  std::vector<std::uint32_t> lookup_;
  bool lookup_built_ = false;
  int scans_since_count_ = 0;
  // The branch the next recount may limit itself to, and the shape of the last full count.
  int branch_row_ = -1;
  const Smp_Node* branch_node_ = nullptr;
  // The walk of change_all_state, left in the item list for the recount it ends with.
  const Smp_Node* walked_root_ = nullptr;
  size_t walk_start_ = 0;
  // The rows a full count has made so far (append_row).
  size_t rows_written_ = 0;
  int counted_fixed_ = -1;
  int counted_additional_ = 0;
};
