// Walks, visible rows, check states, sorting, deep copy and the subtree iterator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/smp_node_iterator.h"
#include "foundation/smp_tree.h"
#include "tree_test_support.h"

using tree_test::detached_invariants;
using tree_test::name_of;
using tree_test::Named_Tree;
using tree_test::shape;
using tree_test::shape_of_list;
using tree_test::Test_Node;
using tree_test::tree_invariants;

namespace {

// Joins node names with single spaces. The separator is chosen by testing whether out is still
// empty, so the result has no leading or trailing space and an empty list gives "".
std::string names(const std::vector<const Smp_Node*>& nodes) {
  std::string out;
  for (const Smp_Node* n : nodes) out += (out.empty() ? "" : " ") + name_of(n);
  return out;
}

// Both directions run over the whole forest, not one root's subtree: after e, the last node under
// a, the forward walk goes on to the root f.
TEST(TreeWalkTest, PreOrderForwardAndBackward) {
  Named_Tree t("a(b(c d) e) f g(h(i))");
  std::vector<const Smp_Node*> forward;
  for (const Smp_Node* n = t.tree.first_root(); n != nullptr; n = n->next_in_tree()) {
    forward.push_back(n);
  }
  EXPECT_EQ(names(forward), "a b c d e f g h i");
  std::vector<const Smp_Node*> backward;
  // Starts at i, the last node in pre-order. Stepping back from a node with a previous sibling
  // lands on that sibling's deepest last node, so f leads to e and not to a.
  for (const Smp_Node* n = t["i"]; n != nullptr; n = n->prev_in_tree()) backward.push_back(n);
  EXPECT_EQ(names(backward), "i h g f e d c b a");
}

TEST(TreeWalkTest, NeighboursAndEnds) {
  Named_Tree t("a(b(c d) e) f g(h(i))");
  // next_after_subtree skips whatever lies below the node and climbs when there is no next
  // sibling. d is the last child of b, so the answer is b's sibling e; e is the last child of a,
  // so it is the root f; i climbs to g, which is the last root, and gives null.
  EXPECT_EQ(t["d"]->next_after_subtree(), t["e"]);
  EXPECT_EQ(t["b"]->next_after_subtree(), t["e"]);
  EXPECT_EQ(t["e"]->next_after_subtree(), t["f"]);
  EXPECT_EQ(t["i"]->next_after_subtree(), nullptr);
  // last_descendant follows last children down to a leaf, so a leaf such as f answers with itself
  // and not with null.
  EXPECT_EQ(t["a"]->last_descendant(), t["e"]);
  EXPECT_EQ(t["g"]->last_descendant(), t["i"]);
  EXPECT_EQ(t["f"]->last_descendant(), t["f"]);
  EXPECT_EQ(t["d"]->first_sibling(), t["c"]);
  EXPECT_EQ(t["c"]->last_sibling(), t["d"]);
  // Roots form one sibling list, so the sibling ends work on them as they do on children.
  EXPECT_EQ(t["g"]->first_sibling(), t["a"]);
  EXPECT_EQ(t["a"]->last_sibling(), t["g"]);
  EXPECT_EQ(t["a"]->child_count(), 2);
  EXPECT_EQ(t["f"]->child_count(), 0);
  EXPECT_EQ(t.tree.last_root(), t["g"]);
  // With a node as argument the search runs below that node: b gives d, and the childless f gives
  // null, unlike last_descendant, which gives f itself.
  EXPECT_EQ(t.tree.last_root(t["b"]), t["d"]);
  EXPECT_EQ(t.tree.last_root(t["f"]), nullptr);
  Smp_Tree empty;
  EXPECT_EQ(empty.last_root(), nullptr);
  EXPECT_EQ(t["a"]->prev_in_tree(), nullptr);
}

// Rows a tree view shows, starting from the first root. Flags: + expanded, - hidden,
// ! children hidden; nodes not listed are collapsed and shown.
struct Visible_Case {
  // The label doubles as the name of the generated test and as the text printed for a failing
  // parameter.
  const char* label;
  const char* tree;
  const char* expanded;
  const char* hidden;
  const char* children_hidden;
  const char* rows;

  friend void PrintTo(const Visible_Case& c, std::ostream* os) { *os << c.label; }
};

class NextVisibleTest : public ::testing::TestWithParam<Visible_Case> {};

// Sets the flags of one case on a fresh tree, then collects the rows by stepping with next_visible
// until it gives null.
TEST_P(NextVisibleTest, Rows) {
  const Visible_Case& c = GetParam();
  Named_Tree t(c.tree);
  // The setter is passed as a member function pointer, so one loop serves all three flag lists. A
  // list is read one character at a time, with spaces skipped, which means only nodes with
  // one-letter names can be flagged.
  auto apply = [&t](const char* list, void (Smp_Node::*set)(bool)) {
    for (const char* p = list; *p != '\0'; ++p) {
      if (*p != ' ') (t[std::string(1, *p)]->*set)(true);
    }
  };
  apply(c.expanded, &Smp_Node::set_expanded);
  apply(c.hidden, &Smp_Node::set_hidden);
  apply(c.children_hidden, &Smp_Node::set_children_hidden);
  std::vector<const Smp_Node*> rows;
  // The first root is taken as a row without asking whether it is hidden, because only
  // next_visible looks at the flags. A case must therefore leave its first root shown.
  for (const Smp_Node* n = t.tree.first_root(); n != nullptr; n = n->next_visible()) {
    rows.push_back(n);
  }
  EXPECT_EQ(names(rows), c.rows);
}

// The flags are set independently, and the cases mix them on purpose. In
// "hidden_middle_sibling_skipped_with_subtree" b is expanded and hidden at once, so its child x
// must not surface. In "all_children_hidden" a is expanded, but b and c are both hidden, so the
// step from a has to fall through to d.
const Visible_Case visible_cases[] = {
    {"collapsed_skips_children", "a(b c) d", "", "", "", "a d"},
    {"expanded_enters_children", "a(b c) d", "a", "", "", "a b c d"},
    {"expanded_children_hidden_skips", "a(b c) d", "a", "", "a", "a d"},
    {"hidden_middle_sibling_skipped_with_subtree", "a(b(x) c d)", "ab", "b", "", "a c d"},
    {"hidden_last_child_continues_after_parent", "a(b c) d", "a", "c", "", "a b d"},
    {"all_children_hidden", "a(b c) d", "a", "bc", "", "a d"},
    {"expanded_leaf_moves_on", "a b", "ab", "", "", "a b"},
    {"hidden_root_skipped", "a(b) c(d) e", "ac", "c", "", "a b e"},
    {"collapsed_inside_expanded", "a(b(c) d(e)) f", "ad", "", "", "a b d e f"},
};

INSTANTIATE_TEST_SUITE_P(Rows, NextVisibleTest, ::testing::ValuesIn(visible_cases),
                         [](const auto& param_info) {
                           // GoogleTest accepts only letters, digits and underscores in such a
                           // name and wants it unique within the suite, so labels must keep to
                           // that.
                           return std::string(param_info.param.label);
                         });

// The check state and the flags share one value, so each setter has to mask its own bits. The test
// fills the value completely, then changes one part at a time and looks at the whole.
TEST(TreeFlagsTest, SettersKeepOtherBits) {
  Test_Node n("n");
  n.set_check_state(Smp_Node::check_none);
  n.set_expanded(true);
  n.set_row_checked(true);
  n.set_hidden(true);
  n.set_children_hidden(true);
  // check_none is 3 and fills the low two bits; the four flags set above fill the other four,
  // which gives 0x3F.
  EXPECT_EQ(n.flags(), 0x3F);
  n.set_check_state(Smp_Node::check_on);
  // Going from check_none (3) to check_on (1) clears one bit only: 0x3F becomes 0x3D. A setter
  // that merely ORed the new state in would leave 3 there.
  EXPECT_EQ(n.flags(), 0x3D);
  n.set_hidden(false);
  // Hiding is the bit 0x04, so 0x3D becomes 0x39 and the check state in the low bits stays 1.
  EXPECT_EQ(n.flags(), 0x39);
  EXPECT_TRUE(n.is_expanded());
  n.set_expanded(false);
  EXPECT_FALSE(n.is_expanded());
  EXPECT_TRUE(n.is_row_checked());
  EXPECT_TRUE(n.is_children_hidden());
  EXPECT_EQ(n.check_state(), Smp_Node::check_on);
}

// Own states by node (letters absent from `states` have own state 3); the expected computed
// states after update_check_state on every root.
struct Check_Case {
  const char* label;
  const char* tree;
  std::vector<std::pair<const char*, int>> own;
  // Only the nodes listed here are compared, so a case can name just the ones it is about.
  std::vector<std::pair<const char*, int>> expected;
};

TEST(CheckStateTest, BottomUpPropagation) {
  constexpr int off = Smp_Node::check_off, on = Smp_Node::check_on;
  constexpr int mixed = Smp_Node::check_mixed, none = Smp_Node::check_none;
  // A parent combines its own state with those of its children, and check_none takes no part: on,
  // on, none gives on. Any disagreement gives mixed, including one between the parent's own state
  // and its children, as in "own_state_disagrees", where p is off and both children are on. A
  // mixed child makes the parent mixed too, even beside a child that is on.
  const Check_Case cases[] = {
      {"leaf_without_state", "a", {}, {{"a", none}}},
      {"leaf_with_state", "a", {{"a", on}}, {{"a", on}}},
      {"children_on_on_none", "p(a b c)", {{"a", on}, {"b", on}}, {{"p", on}, {"c", none}}},
      {"children_on_off", "p(a b)", {{"a", on}, {"b", off}}, {{"p", mixed}}},
      {"children_all_off", "p(a b)", {{"a", off}, {"b", off}}, {{"p", off}}},
      {"own_state_disagrees", "p(a b)", {{"p", off}, {"a", on}, {"b", on}}, {{"p", mixed}}},
      {"nothing_has_state", "p(a(b) c)", {}, {{"p", none}, {"a", none}}},
      {"mixed_bubbles_up",
       "r(p(a b) q(c))",
       {{"a", on}, {"b", off}, {"c", on}},
       {{"p", mixed}, {"q", on}, {"r", mixed}}},
      {"roots_independent", "p(a) q(b)", {{"a", on}, {"b", off}}, {{"p", on}, {"q", off}}},
  };
  for (const Check_Case& c : cases) {
    SCOPED_TRACE(c.label);
    Named_Tree t(c.tree);
    // Clears the own state of all nodes first, so that a node missing from the case counts as
    // having none and cannot influence its parent.
    for (auto& [name, node] : t.nodes) node->set_own_check(none);
    for (const auto& [name, state] : c.own) t[name]->set_own_check(state);
    // The update covers the subtree of the node it is called on, so the roots are updated one by
    // one; "roots_independent" shows that one root's result does not leak into the next.
    for (Smp_Node* r = t.tree.first_root(); r != nullptr; r = r->next_sibling()) {
      r->update_check_state();
    }
    for (const auto& [name, state] : c.expected) EXPECT_EQ(t[name]->check_state(), state) << name;
  }
}

// The base node reads its own stored bits back, so a computed mixed state stays mixed.
TEST(CheckStateTest, BaseNodeKeepsComputedState) {
  Smp_Tree tree;
  Smp_Node* p = tree.add_root(new Smp_Node);
  Smp_Node* a = p->add_child(new Smp_Node);
  Smp_Node* b = p->add_child(new Smp_Node);
  // p starts without a state, so the first result, mixed, comes from the children alone.
  p->set_check(Smp_Node::check_none);
  a->set_check(Smp_Node::check_on);
  b->set_check(Smp_Node::check_off);
  EXPECT_EQ(p->update_check_state(), Smp_Node::check_mixed);
  b->set_check(Smp_Node::check_on);
  // Both children are now on, but p brings in the mixed state stored by the first pass, and that
  // disagrees with them. The Test_Node cases above avoid this by setting the own state separately
  // from the computed one.
  EXPECT_EQ(p->update_check_state(), Smp_Node::check_mixed);
  EXPECT_EQ(a->check_state(), Smp_Node::check_on);
}

// A comparison receives pointers to list entries, not the nodes themselves, hence the extra
// dereference. Only the sign of the result matters: negative puts a first.
int by_name(Smp_Node* const* a, Smp_Node* const* b) { return name_of(*a).compare(name_of(*b)); }

int throwing_compare(Smp_Node* const*, Smp_Node* const*) { throw std::runtime_error("compare"); }

// The roots z, m, b2 are out of name order on purpose and must stay so, while the lists below them
// are sorted at both levels.
TEST(TreeSortTest, SortsChildrenRecursivelyButNeverTheRoots) {
  Named_Tree t("z(c b(y x) a) m(q(k j) p) b2");
  t.tree.sort(by_name);
  EXPECT_EQ(shape(t.tree), "z(a b(x y) c) m(p q(j k)) b2");
  EXPECT_TRUE(tree_invariants(t.tree));
}

// A list of one needs no ordering itself, but a recursive sort must not stop there: a is the only
// child of p, and its children c b still have to become b c.
TEST(TreeSortTest, SingleChildStillSortsItsSubtreeAndNonRecursiveStopsAtOneLevel) {
  Named_Tree t("p(a(c b)) q(d(f e) c2)");
  t["p"]->sort_children(by_name, true);
  EXPECT_EQ(shape(*t["p"]), "p(a(b c))");
  // Without recursion only the list d c2 changes; f e below d keeps its order although it is
  // unsorted.
  t["q"]->sort_children(by_name, false);
  EXPECT_EQ(shape(*t["q"]), "q(c2 d(f e))");
  // A null comparison is accepted and changes nothing, even with recursion asked for, so f e is
  // still unsorted afterwards.
  t["q"]->sort_children(nullptr, true);
  EXPECT_EQ(shape(*t["q"]), "q(c2 d(f e))");
  EXPECT_TRUE(tree_invariants(t.tree));
}

// The comparison may throw in the middle of a sort. The exception must reach the caller with the
// sibling links intact, so the links may be rewritten only once the comparing is done or must be
// restored.
TEST(TreeSortTest, ThrowingCompareLeavesTheListAsItWas) {
  Named_Tree t("p(c b a)");
  EXPECT_THROW(t["p"]->sort_children(throwing_compare, false), std::runtime_error);
  EXPECT_EQ(shape(t.tree), "p(c b a)");
  EXPECT_TRUE(tree_invariants(t.tree));
}

// Names with case variants, numbers inside, leading zeros and empty names; "#id" after the name
// tells equal names apart in the shape but is not compared, so ties are many.
std::string sort_key(const Smp_Node* n) {
  const std::string& name = name_of(n);
  // Without a '#', find gives npos and substr returns the whole name.
  return name.substr(0, name.find('#'));
}

// Case-insensitive, digit runs by value: "Door 02", "door 2" and "DOOR 2" are equal.
int by_natural_key(Smp_Node* const* a, Smp_Node* const* b) {
  // Walks both keys with separate positions. For "b2c10" and "b2c9" the b, the 2 and the c match,
  // then the runs 10 and 9 are compared as numbers, so the first key is the greater one; compared
  // character by character it would be the smaller.
  const std::string x = sort_key(*a);
  const std::string y = sort_key(*b);
  size_t i = 0;
  size_t j = 0;
  while (i < x.size() && j < y.size()) {
    // The casts to unsigned char are needed because isdigit and tolower are undefined for negative
    // char values.
    if (std::isdigit(static_cast<unsigned char>(x[i])) &&
        std::isdigit(static_cast<unsigned char>(y[j]))) {
      unsigned long u = 0;
      unsigned long v = 0;
      while (i < x.size() && std::isdigit(static_cast<unsigned char>(x[i])))
        u = u * 10 + (x[i++] - '0');
      while (j < y.size() && std::isdigit(static_cast<unsigned char>(y[j])))
        v = v * 10 + (y[j++] - '0');
      if (u != v) return u < v ? -1 : 1;
      // Equal runs may differ in length, as "02" and "2" do. Each position has already moved past
      // its own run, so the comparison goes on with the text behind it.
      continue;
    }
    const int cx = std::tolower(static_cast<unsigned char>(x[i++]));
    const int cy = std::tolower(static_cast<unsigned char>(y[j++]));
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  // At least one key is used up here. If the other has text left, it is the greater: "wall"
  // against "Wall 7a" gives 0 - 1 = -1. If both are used up the keys are equal, and an empty key
  // comes before any other.
  return (i < x.size()) - (j < y.size());
}

// Swapping the arguments reverses the order but still gives 0 for equal keys, so ties keep their
// list order in a descending sort instead of being turned round.
int by_natural_key_down(Smp_Node* const* a, Smp_Node* const* b) { return by_natural_key(b, a); }

// A node whose children keep the order they were added in (as property groups do).
class Fixed_Order_Node : public Test_Node {
 public:
  using Test_Node::Test_Node;
  // Ignores the recursive flag as well, so the lists further down are not reached through this
  // node either.
  void sort_children(Compare, bool) override {}
};

// The order a sort must give: every list ordered stably by the comparison, children first, and
// nothing below a node that keeps its order.
std::string stably_sorted_shape(const Smp_Node* first, Smp_Node::Compare compare) {
  // Orders a separate list of pointers and only prints from it, so the tree itself is unchanged
  // and the real sort can be checked against the result.
  std::vector<Smp_Node*> list;
  for (const Smp_Node* n = first; n != nullptr; n = n->next_sibling()) {
    list.push_back(const_cast<Smp_Node*>(n));
  }
  // std::stable_sort is the reference for ties. The lambda takes the nodes by value and passes the
  // addresses of its parameters, which is the form the comparison expects.
  std::stable_sort(list.begin(), list.end(),
                   [compare](Smp_Node* a, Smp_Node* b) { return compare(&a, &b) < 0; });
  std::string out;
  for (const Smp_Node* n : list) {
    if (!out.empty()) out += ' ';
    out += name_of(n);
    // A leaf is printed without brackets, to match the text that shape gives.
    if (n->first_child() == nullptr) continue;
    out += "(" +
           (dynamic_cast<const Fixed_Order_Node*>(n) != nullptr
                ? shape_of_list(n->first_child())
                : stably_sorted_shape(n->first_child(), compare)) +
           ")";
  }
  return out;
}

// The sort has always kept equal children in their order; users see that order in every sorted
// view, so it must not change. Lists of every length (short runs, merges, long lists), deep
// branches and lists that keep their order, sorted up and down again.
TEST(TreeSortTest, EqualChildrenKeepTheirOrderInListsOfEveryLength) {
  // Many names fall into groups with equal keys, such as "Door 2", "door 02" and "DOOR 2", or "z
  // 0" and "z 00". An unstable sort would thus show up as swapped ids.
  const char* const names[] = {"Door 2", "door 02", "DOOR 2", "Door 10", "Door 1",  "",
                               "",       "wall",    "Wall",   "Wall 7b", "Wall 7a", "a",
                               "A",      "b2c10",   "b2c9",   "Z",       "z 0",     "z 00"};
  // The fixed seed makes the same tree on each run, so a failure can be repeated.
  std::mt19937 random(7);
  Smp_Tree tree;
  int id = 0;
  auto fresh = [&](bool fixed) -> Smp_Node* {
    std::string name = std::string(names[random() % std::size(names)]) + "#" + std::to_string(id++);
    return fixed ? static_cast<Smp_Node*>(new Fixed_Order_Node(name)) : new Test_Node(name);
  };
  Smp_Node* root = tree.add_root(fresh(false));
  std::vector<Smp_Node*> parents{root};
  // The lengths include values just below, at and just above powers of two, where merging of runs
  // is most likely to go wrong.
  for (const int length : {0, 1, 2, 3, 15, 16, 17, 33, 64, 65, 130, 300, 1000}) {
    for (int copy = 0; copy < 3; ++copy) {
      // Attaches the new head below a node picked from those made so far, so lists end up nested.
      // A head picked again later gains further children, which makes length a minimum and not the
      // exact size.
      Smp_Node* parent = parents[random() % parents.size()];
      Smp_Node* head = parent->add_child(fresh(random() % 8 == 0));
      parents.push_back(head);
      for (int i = 0; i < length; ++i) {
        Smp_Node* child = head->add_child(fresh(random() % 16 == 0));
        if (random() % 4 == 0) parents.push_back(child);
      }
    }
  }
  // A branch deeper than any list is long.
  Smp_Node* deep = root;
  for (int depth = 0; depth < 500; ++depth) {
    deep = deep->add_child(fresh(false));
    // The sibling gives each level of the branch two nodes to order; with single children the
    // comparison would have no work there.
    deep->insert_before(fresh(false));
  }
  tree.recount();
  // Sorts up, down and up again, so the second and third passes start from the order the pass
  // before left behind, not from the order of insertion.
  for (const Smp_Node::Compare compare : {by_natural_key, by_natural_key_down, by_natural_key}) {
    // Must be built before the sort, because ties are resolved by the order the lists have at this
    // moment. The root is printed separately since roots are not sorted.
    const std::string expected =
        name_of(root) + "(" + stably_sorted_shape(root->first_child(), compare) + ")";
    tree.sort(compare);
    EXPECT_EQ(shape(tree), expected);
    EXPECT_TRUE(tree_invariants(tree));
  }
}

void record_copy(const Smp_Node* source, Smp_Node* copy) {
  // Leaves a mark on the copy taken from its source, which proves that the callback ran with a
  // matching pair. Both nodes must be Test_Node objects for the casts to hold.
  static_cast<Test_Node*>(copy)->set_own_check(static_cast<const Test_Node*>(source)->name()[0]);
}

TEST(TreeCopyTest, DeepCopyIsADetachedSubtreeAndCallsTheCallbackPerNode) {
  Named_Tree t("r(p(a(b) c) q)");
  // The copy belongs to the caller until a tree takes it, so it is held in a unique_ptr meanwhile.
  std::unique_ptr<Smp_Node> copy(t["p"]->copy_tree(record_copy));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(shape(*copy), "p(a(b) c)");
  EXPECT_TRUE(detached_invariants(*copy));
  // This is the copy of b, reached through p and a; its mark shows that the callback also ran
  // below the top node.
  EXPECT_EQ(static_cast<Test_Node*>(copy->first_child()->first_child())->get_check(), 'b');
  EXPECT_EQ(shape(t.tree), "r(p(a(b) c) q)");
  Smp_Tree other;
  // The tree deletes its nodes, so ownership is released here; otherwise the copy would be deleted
  // twice.
  other.add_root(copy.release());
  EXPECT_TRUE(tree_invariants(other));
  EXPECT_EQ(other.count(), 4);
}

// The base node has no payload to clone: no copy, and no orphaned copies of its children.
TEST(TreeCopyTest, BaseNodeGivesNoCopy) {
  const int live_before = Test_Node::live();
  Smp_Node base;
  base.add_child(new Test_Node("a"));
  EXPECT_EQ(base.copy_tree(nullptr), nullptr);
  // Only "a" counts, as base is not a Test_Node. A copy of the child left over from the refused
  // copy would make this live_before + 2.
  EXPECT_EQ(Test_Node::live(), live_before + 1);
}

class Names_Starting_With_X : public Smp_Node_Iterator<Test_Node> {
 protected:
  // Changes which nodes are returned, not which are visited: children of a rejected node are still
  // looked at.
  bool accept(Test_Node* node) override { return node->name()[0] == 'x'; }
};

template <class It>
std::string walk(It& it, Test_Node* start, bool below = false) {
  // Takes the iterator by reference because it carries the position between first and next. A new
  // call of first or first_below restarts it, so one iterator can serve several walks.
  std::vector<const Smp_Node*> seen;
  for (Test_Node* n = below ? it.first_below(start) : it.first(start); n != nullptr;
       n = it.next()) {
    seen.push_back(n);
  }
  return names(seen);
}

TEST(TreeIteratorTest, WalksExactlyTheSubtreeFromTheStartNode) {
  Named_Tree t("a(b(c d) e) f(g) h");
  Smp_Node_Iterator<Test_Node> it;
  // The walk ends at d although e follows it in the tree: the start node bounds the walk, not the
  // end of the tree.
  EXPECT_EQ(walk(it, t["b"]), "b c d");
  EXPECT_EQ(walk(it, t["a"]), "a b c d e");
  EXPECT_EQ(walk(it, t["f"]), "f g");
  EXPECT_EQ(walk(it, t["d"]), "d") << "a leaf gives itself, then null";
  // Asking again after the end is allowed and still gives null.
  EXPECT_EQ(it.next(), nullptr);
  EXPECT_EQ(it.first(nullptr), nullptr);
}

TEST(TreeIteratorTest, FirstBelowStartsAtTheFirstChild) {
  Named_Tree t("a(b(c d) e) f");
  Smp_Node_Iterator<Test_Node> it;
  EXPECT_EQ(walk(it, t["a"], true), "b c d e");
  // A leaf has nothing below it, so the walk is empty and does not run on to the sibling e.
  EXPECT_EQ(walk(it, t["d"], true), "");
  EXPECT_EQ(it.first_below(nullptr), nullptr);
}

TEST(TreeIteratorTest, AcceptTestFilters) {
  Named_Tree t("a(x1(b x2) c(x3)) x4");
  Names_Starting_With_X it;
  // c is rejected, yet its child x3 is found; x4 has a fitting name but lies outside the subtree
  // of a.
  EXPECT_EQ(walk(it, t["a"]), "x1 x2 x3");
  EXPECT_EQ(walk(it, t["x1"]), "x1 x2");
  // The start node is filtered like the others, so a rejected leaf gives an empty walk.
  EXPECT_EQ(walk(it, t["b"]), "");
  EXPECT_EQ(walk(it, t["x4"]), "x4");
}

}  // namespace
