// The tree grid: which nodes get rows, the tree column, boxes and keys, selecting into collapsed
// branches, expand and collapse all, branch checks, sorting the tree, and roots that go away.

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid_test_support.h"
#include "foundation/library_text.h"
#include "foundation/text_util.h"
#include "grids/ost_tree_grid.h"

namespace {

class Named_Node : public Smp_Node {
 public:
  explicit Named_Node(std::u16string name) : name_(std::move(name)) {}
  const std::u16string& name() const { return name_; }

 private:
  std::u16string name_;
};

const GRID_COLUMN k_tree_columns[] = {
    {"COL_LP", u"", u"", 20, false},
    {"COL_NAME", u"Name", u"", 200, false},
    {"COL_TYPE", u"Type", u"", 100, false},
};

const INIT_GRID k_tree_grid{.col_count = 3,
                            .row_count = 2,
                            .fixed_cols = 1,
                            .key = "test_tree",
                            .title = u"Model",
                            .tree_col = 1};

// R1 (hidden), R2 + {A + {A1, A2}, B}, R3 + {C}; R2 and A expanded.
struct Tree_Grid {
  Tree_Grid() {
    auto add = [this](Smp_Node* parent, const char16_t* name) {
      auto* n = new Named_Node(name);
      if (parent == nullptr)
        tree.add_root(n);
      else
        parent->add_child(n);
      nodes[name] = n;
      return n;
    };
    Smp_Node* r1 = add(nullptr, u"R1");
    Smp_Node* r2 = add(nullptr, u"R2");
    Smp_Node* a = add(r2, u"A");
    add(a, u"A1");
    add(a, u"A2");
    add(r2, u"B");
    Smp_Node* r3 = add(nullptr, u"R3");
    add(r3, u"C");
    add(r1, u"R1child");
    r1->set_hidden(true);
    r2->set_expanded(true);
    a->set_expanded(true);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(402, 300);
    grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
      const auto* node = static_cast<const Named_Node*>(cell.item);
      if (node == nullptr) return;
      if (cell.data_col == 1) cell.text = node->name();
      if (cell.data_col == 2)
        cell.text = u"level " + QString::number(node->level()).toStdU16String();
    };
    grid.init_grid(k_tree_grid, k_tree_columns, tree.first_root());
    grid.show();
    QCoreApplication::processEvents();
  }
  std::vector<std::u16string> rows() const {
    std::vector<std::u16string> names;
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
      const auto* node = static_cast<const Named_Node*>(grid.getNode(row));
      names.push_back(node != nullptr ? node->name() : u"-");
    }
    return names;
  }
  int row_of(const char16_t* name) { return grid.getRowFromNodesMap(nodes.at(name)); }
  QPoint box_point(const char16_t* name, int dx_from_text) {
    const int row = row_of(name);
    const Rect cell = grid.CellRect(grid.get_col_nr(grid.real_tree_column_id()), row);
    return {cell.left + grid.GetNodeOffset(nodes.at(name), true) + dx_from_text,
            (cell.top + cell.bottom) / 2};
  }
  void key(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&grid, &event);
  }

  QApplication& app = (grid_test::screen_tables(), test_application());
  Smp_Tree tree;
  std::map<std::u16string, Smp_Node*> nodes;
  Ost_tree_grid grid;
};

using Names = std::vector<std::u16string>;

TEST(TreeGrid, RowsFollowHiddenRootsRootCountAndTheNodeFilter) {
  Tree_Grid t;
  // The hidden first root is passed over; its sibling roots show.
  EXPECT_EQ(t.rows(), (Names{u"R2", u"A", u"A1", u"A2", u"B", u"R3"}));
  t.grid.setRootCount(1);
  EXPECT_EQ(t.rows(), (Names{u"R2", u"A", u"A1", u"A2", u"B"}));
  t.grid.setRootCount(0);
  // A node the filter leaves out still lets its expanded children show, at their own indent.
  t.grid.OnNodeCount = [](Ost_tree_grid*, Smp_Node* node, bool& show) {
    show = static_cast<Named_Node*>(node)->name() != u"A";
  };
  t.grid.ForceRedraw(true);
  EXPECT_EQ(t.rows(), (Names{u"R2", u"A1", u"A2", u"B", u"R3"}));
  EXPECT_EQ(t.grid.GetNodeOffset(t.nodes.at(u"A1"), true), 2 * 10 + 16);
  EXPECT_EQ(t.row_of(u"A"), -1);
  EXPECT_EQ(t.grid.getRowFromNodesMap(nullptr), -1);
  // Whole subtree sizes, hidden and collapsed nodes included.
  EXPECT_EQ(Ost_tree_grid::countVisibleNodes(t.nodes.at(u"R2")), 5);
  EXPECT_EQ(Ost_tree_grid::countVisibleNodes(t.nodes.at(u"R1")), 2);
}

TEST(TreeGrid, RowLookupAgreesWithTheRowsByScanAndByTable) {
  Tree_Grid t;
  // More lookups than the grid scans for build its table; both ways give the same rows.
  for (int round = 0; round < 3; ++round) {
    for (const auto& [name, node] : t.nodes) {
      const int row = t.grid.getRowFromNodesMap(node);
      if (row >= 0)
        EXPECT_EQ(t.grid.getNode(row), node) << std::string(name.begin(), name.end());
      else
        EXPECT_TRUE(name == u"R1" || name == u"R1child" || name == u"C");
    }
  }
  EXPECT_GT(t.grid.lookup_bytes(), 0u);
}

TEST(TreeGrid, SelectingIntoACollapsedBranchExpandsAndScrolls) {
  Tree_Grid t;
  // A long collapsed branch under B.
  Smp_Node* deep = nullptr;
  for (int i = 0; i < 200; ++i) {
    auto* n = new Named_Node(u"B" + QString::number(i).toStdU16String());
    t.nodes.at(u"B")->add_child(n);
    if (i == 150) deep = n;
  }
  t.nodes.at(u"R2")->set_expanded(false);
  t.grid.ForceRedraw(true);
  EXPECT_EQ(t.rows(), (Names{u"R2", u"R3"}));
  EXPECT_TRUE(t.grid.select_node(deep, false));
  EXPECT_TRUE(t.nodes.at(u"R2")->is_expanded());
  EXPECT_TRUE(t.nodes.at(u"B")->is_expanded());
  EXPECT_FALSE(deep->is_expanded());
  EXPECT_EQ(t.grid.get_current_node(), deep);
  EXPECT_GE(t.grid.Row(), t.grid.TopRow());
  EXPECT_LT(t.grid.Row(), t.grid.TopRow() + t.grid.VisibleRowCount());
  // A node with a row: selected, and expanded when asked.
  EXPECT_TRUE(t.grid.select_node(t.nodes.at(u"R3"), true));
  EXPECT_EQ(t.grid.get_current_node(), t.nodes.at(u"R3"));
  EXPECT_EQ(t.rows().back(), u"C");
  // A hidden node never gets a row.
  EXPECT_FALSE(t.grid.select_node(t.nodes.at(u"R1child"), false));
  EXPECT_FALSE(t.grid.select_node(nullptr, true));
}

TEST(TreeGrid, BoxClicksToggleAndClicksBesideThemOnlySelect) {
  Tree_Grid t;
  // Right of the box, in the text: the row becomes current, nothing folds.
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, t.box_point(u"A", 10));
  EXPECT_EQ(t.grid.get_current_node(), t.nodes.at(u"A"));
  EXPECT_TRUE(t.nodes.at(u"A")->is_expanded());
  // On the box: collapses, recounts, the row becomes current.
  t.grid.setRow(1);
  bool asked = false;
  t.grid.OnTreeSignClick = [&asked](Ost_tree_grid*, Smp_Node*, bool expanded) {
    asked = true;
    return expanded;
  };
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, t.box_point(u"A", -8));
  EXPECT_TRUE(asked);
  EXPECT_FALSE(t.nodes.at(u"A")->is_expanded());
  EXPECT_EQ(t.rows(), (Names{u"R2", u"A", u"B", u"R3"}));
  EXPECT_EQ(t.grid.get_current_node(), t.nodes.at(u"A"));
  // The handler may refuse: the node keeps the state it answers.
  t.grid.OnTreeSignClick = [](Ost_tree_grid*, Smp_Node*, bool) { return false; };
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, t.box_point(u"A", -8));
  EXPECT_FALSE(t.nodes.at(u"A")->is_expanded());
}

TEST(TreeGrid, ShiftKeysFoldTheCurrentNodeAndALeafOnlyGetsItsFlag) {
  Tree_Grid t;
  t.grid.setFocus();
  t.grid.setRow(t.row_of(u"A"));
  t.key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(t.rows(), (Names{u"R2", u"A", u"B", u"R3"}));
  t.key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(t.rows().size(), 6u);
  t.key(Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
  EXPECT_FALSE(t.nodes.at(u"A")->is_expanded());
  t.key(Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
  EXPECT_TRUE(t.nodes.at(u"A")->is_expanded());
  // A leaf: the flag is set, no row appears.
  t.grid.setRow(t.row_of(u"A1"));
  t.key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(t.nodes.at(u"A1")->is_expanded());
  EXPECT_EQ(t.rows().size(), 6u);
  // Without Shift the arrows move as in every grid.
  t.key(Qt::Key_Down, Qt::NoModifier);
  EXPECT_EQ(t.grid.get_current_node(), t.nodes.at(u"A2"));
}

TEST(TreeGrid, AHiddenTreeColumnMovesTheLinesToTheNextVisibleColumn) {
  Tree_Grid t;
  EXPECT_EQ(t.grid.real_tree_column_id(), 1);
  const int row = t.row_of(u"A1");
  EXPECT_NE(t.grid.GetCellState(1, row) & cf_tree_column, 0);
  t.grid.setColHidden(1, true);
  EXPECT_EQ(t.grid.real_tree_column_id(), 2);
  EXPECT_NE(t.grid.GetCellState(t.grid.get_col_nr(2), row) & cf_tree_column, 0);
  t.grid.setColHidden(1, false);
  EXPECT_EQ(t.grid.real_tree_column_id(), 1);
  EXPECT_EQ(t.grid.GetCellState(2, row) & cf_tree_column, 0);
}

TEST(TreeGrid, ExpandAllAndCollapseAllFromTheHeaderMenu) {
  Tree_Grid t;
  t.nodes.at(u"R3")->set_children_hidden(true);
  ASSERT_TRUE(t.grid.expand_all_action()->isVisible());
  EXPECT_EQ(t.grid.expand_all_action()->text(), QString::fromStdU16String(library_text(13)));
  // The commands run after the menu has returned, from the event queue.
  t.grid.collapse_all_action()->trigger();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(t.rows(), (Names{u"R2", u"R3"}));
  t.grid.expand_all_action()->trigger();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(t.rows(), (Names{u"R2", u"A", u"A1", u"A2", u"B", u"R3"}));
  // A node whose children are hidden is passed over.
  EXPECT_FALSE(t.nodes.at(u"R3")->is_expanded());
  // The hidden root's children were expanded too; the hidden root still shows nothing.
  EXPECT_TRUE(t.nodes.at(u"R1")->is_expanded());
  Ost_tree_grid without_root;
  without_root.init_grid(k_tree_grid, k_tree_columns, nullptr);
  EXPECT_FALSE(without_root.expand_all_action()->isVisible());
}

TEST(TreeGrid, ABranchCheckCoversExactlyTheBranch) {
  Tree_Grid t;
  t.grid.setUseChecks(true);
  t.grid.check_branch(t.row_of(u"A"), true);
  std::vector<bool> checked;
  for (int row = 1; row < t.grid.RowCount(); ++row) checked.push_back(t.grid.getChecks(row));
  // R2 A A1 A2 B R3
  EXPECT_EQ(checked, (std::vector<bool>{false, true, true, true, false, false}));
  EXPECT_TRUE(t.nodes.at(u"A2")->is_row_checked());
  EXPECT_FALSE(t.nodes.at(u"B")->is_row_checked());
  // The checks follow the nodes when rows move.
  t.nodes.at(u"R2")->set_expanded(false);
  t.grid.ForceRedraw(true);
  t.nodes.at(u"R2")->set_expanded(true);
  t.grid.ForceRedraw(true);
  EXPECT_TRUE(t.grid.getChecks(t.row_of(u"A1")));
  // A leaf's branch is the leaf alone; the last row's branch ends with the grid.
  t.grid.check_branch(t.row_of(u"B"), true);
  EXPECT_FALSE(t.grid.getChecks(t.row_of(u"R3")));
  t.grid.check_current_branch(false);
  t.grid.check_branch(t.grid.RowCount() - 1, true);
  EXPECT_TRUE(t.nodes.at(u"R3")->is_row_checked());
  t.nodes.at(u"R2")->set_row_checked(true);
  t.grid.SetChecksFromNodes();
  EXPECT_TRUE(t.grid.getChecks(t.row_of(u"R2")));
}

int by_name_descending(Ost_common_grid*, int, void* a, void* b) {
  const auto& x = static_cast<Named_Node*>(static_cast<Smp_Node*>(a))->name();
  const auto& y = static_cast<Named_Node*>(static_cast<Smp_Node*>(b))->name();
  return y.compare(x);
}

TEST(TreeGrid, AHeaderClickSortsTheChildrenAndTheRootsKeepTheirOrder) {
  Tree_Grid t;
  int compared = 0;
  t.grid.OnSortCol = [&compared](Ost_common_grid* g, int id, void* a, void* b) {
    ++compared;
    return by_name_descending(g, id, a, b);
  };
  const Rect header = t.grid.CellRect(1, 0);
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {},
                    QPoint(header.left + 30, (header.top + header.bottom) / 2));
  EXPECT_EQ(t.rows(), (Names{u"R2", u"B", u"A", u"A2", u"A1", u"R3"}));
  // One sort per click: A1/A2 and A/B, each pair once.
  EXPECT_EQ(compared, 2);
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {},
                    QPoint(header.left + 30, (header.top + header.bottom) / 2));
  EXPECT_EQ(t.rows(), (Names{u"R2", u"A", u"A1", u"A2", u"B", u"R3"}));
}

// Most nodes open, a few hidden or with their children hidden.
void give_random_state(Smp_Node* n, std::mt19937& random) {
  const unsigned r = random() % 20;
  n->set_expanded(r < 12);
  n->set_hidden(r == 12);
  n->set_children_hidden(r == 13);
}

// A fold recounts only the folded branch; the rows must equal those of a full recount, with
// hidden nodes, hidden children, filtered nodes and additional rows about.
TEST(TreeGrid, FoldingABranchGivesTheRowsOfAFullRecount) {
  Tree_Grid t;
  std::mt19937 random(43);
  std::vector<Smp_Node*> all;
  for (Smp_Node* n = t.tree.first_root(); n != nullptr; n = n->next_in_tree()) all.push_back(n);
  for (int i = 0; i < 1500; ++i) {
    auto* n = new Named_Node(u"x" + QString::number(i).toStdU16String());
    all[random() % all.size()]->add_child(n);
    all.push_back(n);
    give_random_state(n, random);
  }
  t.grid.OnNodeCount = [](Ost_tree_grid*, Smp_Node* node, bool& show) {
    show = static_cast<Named_Node*>(node)->name().size() % 7 != 3;
  };
  t.grid.AdditionalsRows = 2;
  t.grid.ForceRedraw(true);
  t.grid.setFocus();
  for (int step = 0; step < 60; ++step) {
    int row = 1 + static_cast<int>(random() % static_cast<unsigned>(t.grid.RowCount() - 3));
    if (t.grid.getNode(row) == nullptr) continue;
    t.grid.setRow(row);
    if (step == 30) t.grid.AdditionalsRows = 0;
    t.key(Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    const Names folded = t.rows();
    const int rows = t.grid.RowCount();
    t.grid.ForceRedraw(true);
    ASSERT_EQ(t.rows(), folded) << "step " << step;
    ASSERT_EQ(t.grid.RowCount(), rows);
  }
}

// The rows of the tree from `root` as the node-by-node walk over next_visible gives them.
std::vector<Smp_Node*> rows_by_next_visible(Smp_Node* root, int root_count,
                                            const Ost_tree_grid::TTreeNodeCountEvent& filter) {
  std::vector<Smp_Node*> rows;
  int top_level = 0;
  for (Smp_Node* n = Ost_tree_grid::getFirstVisibleNode(root); n != nullptr;
       n = n->next_visible()) {
    if (n->level() < root->level()) break;
    if (n->level() == root->level() && root_count > 0 && top_level >= root_count) break;
    bool show = true;
    if (filter) filter(nullptr, n, show);
    if (!show) continue;
    if (n->level() == root->level()) ++top_level;
    rows.push_back(n);
  }
  return rows;
}

std::vector<Smp_Node*> grid_rows(const Ost_tree_grid& grid) {
  std::vector<Smp_Node*> rows;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) rows.push_back(grid.getNode(row));
  return rows;
}

// Expand and collapse all keep the nodes they pass and recount from them: the rows, the order in
// which the expand handler is asked and its answers must be those of walking the links, in a tree
// whose nodes were made after others were freed (so memory order is not tree order), with hidden
// nodes, hidden children, a filter, a root count and a handler that refuses some nodes.
TEST(TreeGrid, ExpandAndCollapseAllGiveTheRowsOfTheWalkOverTheLinks) {
  Tree_Grid t;
  std::mt19937 random(7);
  std::vector<Smp_Node*> all;
  for (Smp_Node* n = t.tree.first_root(); n != nullptr; n = n->next_in_tree()) all.push_back(n);
  for (int i = 0; i < 3000; ++i) {
    // Now and then a leaf goes, and the next nodes take its memory.
    if (i % 5 == 4) {
      const size_t at = 9 + random() % (all.size() - 9);
      if (all[at]->first_child() == nullptr) {
        delete all[at];
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(at));
      }
    }
    auto* n = new Named_Node(u"x" + QString::number(i).toStdU16String());
    Smp_Node* parent = all[random() % all.size()];
    if (random() % 3 == 0)
      parent->add_first_child(n);
    else
      parent->add_child(n);
    all.push_back(n);
    const unsigned r = random() % 20;
    n->set_hidden(r == 1);
    n->set_children_hidden(r == 2);
  }
  struct Case {
    bool expand;
    int root_count;
    bool filter;
    bool refuse;
  };
  const Case cases[] = {{true, 0, false, false}, {true, 0, true, false},   {true, 1, false, true},
                        {true, 2, true, true},   {false, 0, false, false}, {false, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "expand " << c.expand << " root count " << c.root_count
                                    << " filter " << c.filter << " refuse " << c.refuse);
    for (Smp_Node* n : all) n->set_expanded(random() % 2 == 0);
    t.grid.setRoot(t.tree.first_root());
    t.grid.setRootCount(c.root_count);
    t.grid.OnNodeCount = nullptr;
    if (c.filter) {
      t.grid.OnNodeCount = [](Ost_tree_grid*, Smp_Node* node, bool& show) {
        show = static_cast<Named_Node*>(node)->name().size() % 3 != 1;
      };
    }
    std::vector<Smp_Node*> asked;
    const bool refuse = c.refuse;
    t.grid.OnExpandCollapse = [&asked, refuse](Ost_tree_grid*, Smp_Node* node, bool expand) {
      asked.push_back(node);
      return refuse && static_cast<Named_Node*>(node)->name().size() % 4 == 0 ? !expand : expand;
    };
    t.grid.change_all_state(c.expand);
    // Asked in pre-order, for each node with children that are not hidden.
    std::vector<Smp_Node*> expected_asked;
    Smp_Node* first = t.tree.first_root();
    for (Smp_Node* n = first; n != nullptr;) {
      if (n->first_child() != nullptr && !n->is_children_hidden()) {
        expected_asked.push_back(n);
        n = n->first_child();
      } else {
        n = n->next_after_subtree();
      }
    }
    EXPECT_EQ(asked, expected_asked);
    const std::vector<Smp_Node*> expected =
        rows_by_next_visible(first, c.root_count, t.grid.OnNodeCount);
    EXPECT_EQ(grid_rows(t.grid), expected);
    if (c.expand && !c.refuse) {
      EXPECT_GT(expected.size(), 1000u);
    }
    // A plain recount agrees.
    t.grid.ForceRedraw(true);
    EXPECT_EQ(grid_rows(t.grid), expected);
  }
  t.grid.OnExpandCollapse = nullptr;
}

// Header clicks sort by a case-blind order that reads numbers by value, so many names tie ("Door
// 2", "door 02", empty names): tied children keep the order they had, as they always have, and
// the rows that follow are those of walking the sorted links, with hidden nodes, hidden and
// collapsed children, a filter and additional rows about.
TEST(TreeGrid, AHeaderClickKeepsTiedChildrenInOrderAndRecountsTheSortedRows) {
  Tree_Grid t;
  const char16_t* const names[] = {u"Door 2",  u"door 02", u"DOOR 2", u"Door 10",
                                   u"Door 1",  u"",        u"wall",   u"Wall",
                                   u"Wall 7b", u"Wall 7a", u"b2c10",  u"b2c9"};
  std::mt19937 random(11);
  std::vector<Smp_Node*> all;
  for (Smp_Node* n = t.tree.first_root(); n != nullptr; n = n->next_in_tree()) all.push_back(n);
  for (int i = 0; i < 2500; ++i) {
    auto* n = new Named_Node(names[random() % std::size(names)]);
    // Few parents at first, so that some lists run long.
    all[random() % (i < 400 ? 12 : all.size())]->add_child(n);
    all.push_back(n);
    give_random_state(n, random);
  }
  t.grid.OnNodeCount = [](Ost_tree_grid*, Smp_Node* node, bool& show) {
    show = static_cast<Named_Node*>(node)->name() != u"Wall 7a";
  };
  t.grid.OnSortCol = [](Ost_common_grid*, int, void* a, void* b) {
    return natural_compare(static_cast<Named_Node*>(static_cast<Smp_Node*>(a))->name().c_str(),
                           static_cast<Named_Node*>(static_cast<Smp_Node*>(b))->name().c_str());
  };
  t.grid.AdditionalsRows = 2;
  t.grid.ForceRedraw(true);
  const Rect header = t.grid.CellRect(1, 0);
  for (int click = 0; click < 3; ++click) {
    std::vector<std::vector<Smp_Node*>> lists;
    for (Smp_Node* parent : all) {
      std::vector<Smp_Node*> children;
      for (Smp_Node* c = parent->first_child(); c != nullptr; c = c->next_sibling())
        children.push_back(c);
      lists.push_back(children);
    }
    QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {},
                      QPoint(header.left + 30, (header.top + header.bottom) / 2));
    const int sign = t.grid.SortColType() == sctUp ? -1 : 1;
    for (size_t i = 0; i < all.size(); ++i) {
      std::vector<Smp_Node*> expected = lists[i];
      std::stable_sort(expected.begin(), expected.end(), [sign](Smp_Node* a, Smp_Node* b) {
        return sign * natural_compare(static_cast<Named_Node*>(a)->name().c_str(),
                                      static_cast<Named_Node*>(b)->name().c_str()) <
               0;
      });
      std::vector<Smp_Node*> sorted;
      for (Smp_Node* c = all[i]->first_child(); c != nullptr; c = c->next_sibling())
        sorted.push_back(c);
      ASSERT_EQ(sorted, expected) << "click " << click << ", children of node " << i;
    }
    std::vector<Smp_Node*> expected_rows =
        rows_by_next_visible(t.tree.first_root(), 0, t.grid.OnNodeCount);
    expected_rows.insert(expected_rows.end(), 2, nullptr);
    EXPECT_EQ(grid_rows(t.grid), expected_rows) << "click " << click;
  }
}

// A root taken out and its tree deleted at once: nothing the grid does afterwards reaches the
// freed nodes (the sanitizer run checks it).
TEST(TreeGrid, ARemovedRootsTreeCanBeDeletedAtOnce) {
  grid_test::screen_tables();
  QApplication& app = test_application();
  (void)app;
  auto tree = std::make_unique<Smp_Tree>();
  auto* root = new Named_Node(u"root");
  tree->add_root(root);
  for (int i = 0; i < 30; ++i)
    root->add_child(new Named_Node(u"n" + QString::number(i).toStdU16String()));
  root->set_expanded(true);
  Ost_tree_grid grid;
  grid.resize(300, 200);
  grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
    if (const auto* node = static_cast<const Named_Node*>(cell.item)) cell.text = node->name();
  };
  grid.OnSortCol = by_name_descending;
  grid.init_grid(k_tree_grid, k_tree_columns, root);
  grid.show();
  grid.setRow(5);
  EXPECT_EQ(grid.getRowFromNodesMap(root), 1);
  grid.RemoveRoot(root);
  tree.reset();
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.getNode(1), nullptr);
  EXPECT_EQ(grid.get_current_node(), nullptr);
  (void)grid.grab();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(60, 35));
  const Rect header = grid.CellRect(1, 0);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(header.left + 30, 10));
  grid.sort();
  grid.change_all_state(true);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
  ASSERT_NE(iface, nullptr);
  for (int i = 0; i < iface->childCount(); ++i) (void)iface->child(i)->text(QAccessible::Name);
  // ClearRoots alike.
  auto other = std::make_unique<Smp_Tree>();
  grid.setRoot(other->add_root(new Named_Node(u"x")));
  grid.ClearRoots();
  other.reset();
  (void)grid.grab();
  EXPECT_EQ(grid.getRoot(), nullptr);
}

}  // namespace
