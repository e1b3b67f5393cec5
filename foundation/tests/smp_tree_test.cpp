// Structure changes of the generic tree: every operation is followed by the full invariant check
// (links, levels, tree pointers, node count).

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "foundation/smp_tree.h"
#include "tree_test_support.h"

using tree_test::detached_invariants;
using tree_test::Named_Tree;
using tree_test::shape;
using tree_test::Test_Node;
using tree_test::tree_invariants;

namespace {

// A detached chain x -> y(z) -> w, built with sibling insertions on a detached node.
Test_Node* make_chain() {
  // The nodes are linked before any tree knows them. The caller gets only the head x and must
  // attach or delete the chain; inserting x is expected to bring y, z and w along.
  auto* x = new Test_Node("x");
  auto* y = new Test_Node("y");
  auto* w = new Test_Node("w");
  y->add_child(new Test_Node("z"));
  x->insert_after(y);
  y->insert_after(w);
  return x;
}

struct Op_Case {
  const char* label;
  const char* before;
  // Runs the operation; returns a node it detached (checked, then deleted) or null.
  std::function<Smp_Node*(Named_Tree&)> op;
  const char* after;
  const char* detached;  // text form of the detached node, "" when none

  friend void PrintTo(const Op_Case& c, std::ostream* os) { *os << c.label; }
};

class TreeOpTest : public ::testing::TestWithParam<Op_Case> {};

// Runs one operation on a fresh tree, then checks the links, the resulting shape and the detached
// part. The inner block ends before the last check, so that the tree and the detached node are
// both gone when live nodes are counted.
TEST_P(TreeOpTest, KeepsInvariants) {
  const Op_Case& c = GetParam();
  const int live_before = Test_Node::live();
  {
    Named_Tree t(c.before);
    // Checks the starting tree too, so a fault in building it is not blamed on the operation.
    ASSERT_TRUE(tree_invariants(t.tree));
    // Declared after the tree, so the detached node is destroyed first, while the tree still
    // exists.
    std::unique_ptr<Smp_Node> detached(c.op(t));
    EXPECT_TRUE(tree_invariants(t.tree));
    EXPECT_EQ(shape(t.tree), c.after);
    if (detached) {
      // The node taken out must keep its own subtree but hold no link to its old parent, siblings
      // or tree.
      EXPECT_TRUE(detached_invariants(*detached));
      EXPECT_EQ(shape(*detached), c.detached);
    } else {
      // A null result is only right when the case expects nothing detached; this catches an
      // operation that should have returned a node.
      EXPECT_STREQ(c.detached, "");
    }
  }
  EXPECT_EQ(Test_Node::live(), live_before) << "nodes leaked or deleted twice";
}

// Returns the node so that the test body can check and delete it; after the unlink the tree no
// longer does so.
Smp_Node* unlink(Smp_Node* n) {
  n->unlink();
  return n;
}

// For operations that detach nothing.
Smp_Node* none(Smp_Node*) { return nullptr; }

Smp_Node* deleted(Smp_Node* n) {
  // Deletes a node that is still linked. Its destructor has to take it out of the tree and delete
  // its subtree, which the checks on shape, invariants and live count then confirm.
  delete n;
  return nullptr;
}

Smp_Node* refused(Smp_Node* result) {
  EXPECT_EQ(result, nullptr) << "the operation should have been refused";
  // Returns null even if the expectation fails. The node would then still be in the tree, and
  // passing it on would make the test body delete it.
  return nullptr;
}

// In move_node the receiver is the anchor and the argument is the node that moves:
// t["d"]->move_node(t["b"], Smp_Node::pos_after) puts b behind d, with its child c still below it.
// The inserting calls read the same way. Cases with a chain expect the whole of x y(z) w in place,
// also when it becomes the first content of a leaf or goes in front of existing children.
const Op_Case op_cases[] = {
    {"add_root_to_empty", "",
     [](Named_Tree& t) { return none(t.tree.add_root(new Test_Node("x"))); }, "x", ""},
    {"add_root_after_last", "a(b) c",
     [](Named_Tree& t) {
       // The child is attached while x is still detached, so adding x has to bring a ready-made
       // subtree into the tree, not a single node.
       auto* x = new Test_Node("x");
       x->add_child(new Test_Node("y"));
       t.tree.add_root(x);
       return nullptr;
     },
     "a(b) c x(y)", ""},
    {"add_root_chain", "a", [](Named_Tree& t) { return none(t.tree.add_root(make_chain())); },
     "a x y(z) w", ""},
    {"insert_root_first", "a b",
     [](Named_Tree& t) { return none(t.tree.insert_root(new Test_Node("x"))); }, "x a b", ""},
    {"insert_root_into_empty", "",
     [](Named_Tree& t) { return none(t.tree.insert_root(new Test_Node("x"))); }, "x", ""},
    {"unlink_first_root", "a(b) c", [](Named_Tree& t) { return unlink(t["a"]); }, "c", "a(b)"},
    {"unlink_only_root", "a", [](Named_Tree& t) { return unlink(t["a"]); }, "", "a"},
    {"unlink_last_root", "a b c", [](Named_Tree& t) { return unlink(t["c"]); }, "a b", "c"},
    {"unlink_first_child", "p(a b c)", [](Named_Tree& t) { return unlink(t["a"]); }, "p(b c)", "a"},
    {"unlink_middle_leaf", "p(a b c)", [](Named_Tree& t) { return unlink(t["b"]); }, "p(a c)", "b"},
    {"unlink_last_child", "p(a b c)", [](Named_Tree& t) { return unlink(t["c"]); }, "p(a b)", "c"},
    {"unlink_only_child", "p(a) q", [](Named_Tree& t) { return unlink(t["a"]); }, "p q", "a"},
    {"unlink_inner_node", "p(a(b(c) d) e) q", [](Named_Tree& t) { return unlink(t["a"]); },
     "p(e) q", "a(b(c) d)"},
    {"unlink_detached_node", "p", [](Named_Tree&) { return unlink(new Test_Node("x")); }, "p", "x"},
    {"add_child_subtree", "p(a)",
     [](Named_Tree& t) {
       // add_child returns the node it added, so the second call puts z below y and not beside it.
       // Three levels arrive at once, and their levels must be shifted to fit below a.
       auto* x = new Test_Node("x");
       x->add_child(new Test_Node("y"))->add_child(new Test_Node("z"));
       t["a"]->add_child(x);
       return nullptr;
     },
     "p(a(x(y(z))))", ""},
    {"add_child_chain", "p(a)", [](Named_Tree& t) { return none(t["p"]->add_child(make_chain())); },
     "p(a x y(z) w)", ""},
    {"add_child_chain_to_leaf", "p(a) q",
     [](Named_Tree& t) { return none(t["a"]->add_child(make_chain())); }, "p(a(x y(z) w)) q", ""},
    {"add_first_child_chain", "p(a)",
     [](Named_Tree& t) { return none(t["p"]->add_first_child(make_chain())); }, "p(x y(z) w a)",
     ""},
    {"insert_before_first_root", "a b",
     [](Named_Tree& t) { return none(t["a"]->insert_before(new Test_Node("x"))); }, "x a b", ""},
    {"insert_after_last_child", "p(a b) q",
     [](Named_Tree& t) { return none(t["b"]->insert_after(new Test_Node("x"))); }, "p(a b x) q",
     ""},
    {"insert_chain_between_siblings", "p(a b)",
     [](Named_Tree& t) { return none(t["a"]->insert_after(make_chain())); }, "p(a x y(z) w b)", ""},
    {"insert_first_sibling_of_root", "a b",
     [](Named_Tree& t) { return none(t["b"]->insert_first_sibling(new Test_Node("x"))); }, "x a b",
     ""},
    {"insert_last_sibling_of_root", "a b",
     [](Named_Tree& t) { return none(t["a"]->insert_last_sibling(new Test_Node("x"))); }, "a b x",
     ""},
    {"delete_leaf", "p(a b)", [](Named_Tree& t) { return deleted(t["a"]); }, "p(b)", ""},
    {"delete_inner_node", "p(a(b c(d)) e)", [](Named_Tree& t) { return deleted(t["a"]); }, "p(e)",
     ""},
    {"delete_first_root", "a(b) c", [](Named_Tree& t) { return deleted(t["a"]); }, "c", ""},
    {"delete_children", "p(a(b) c) q",
     [](Named_Tree& t) {
       // Empties p but leaves p itself in place, along with its sibling q.
       t["p"]->delete_children();
       return nullptr;
     },
     "p q", ""},
    {"clear", "p(a(b) c) q",
     [](Named_Tree& t) {
       t.tree.clear();
       return nullptr;
     },
     "", ""},
    {"move_between_parents", "p(a b(c)) q(d)",
     [](Named_Tree& t) { return none(t["d"]->move_node(t["b"], Smp_Node::pos_after)); },
     "p(a) q(d b(c))", ""},
    {"move_root_below_node", "p(a) q(b)",
     [](Named_Tree& t) { return none(t["a"]->move_node(t["q"], Smp_Node::pos_first_child)); },
     "p(a(q(b)))", ""},
    {"move_child_to_root_list", "p(a(b))",
     [](Named_Tree& t) { return none(t["p"]->move_node(t["a"], Smp_Node::pos_before)); }, "a(b) p",
     ""},
    {"move_detached_node", "p(a)",
     [](Named_Tree& t) {
       // The node to move need not be in a tree; the move is then a plain insertion, here at the
       // end of the list a is in.
       return none(t["a"]->move_node(new Test_Node("x"), Smp_Node::pos_last_sibling));
     },
     "p(a x)", ""},
    // A refused move never unlinks: the moved subtree stays where it was.
    {"move_invalid_code_keeps_node", "p(a b(c))",
     [](Named_Tree& t) { return refused(t["a"]->move_node(t["b"], 6)); }, "p(a b(c))", ""},
    {"move_negative_code_keeps_node", "p(a b(c))",
     [](Named_Tree& t) { return refused(t["a"]->move_node(t["b"], -1)); }, "p(a b(c))", ""},
    {"move_into_own_subtree_refused", "p(a(b(c)))",
     [](Named_Tree& t) { return refused(t["c"]->move_node(t["a"], Smp_Node::pos_last_child)); },
     "p(a(b(c)))", ""},
    {"move_relative_to_itself_refused", "p(a b)",
     [](Named_Tree& t) { return refused(t["a"]->move_node(t["a"], Smp_Node::pos_after)); },
     "p(a b)", ""},
};

INSTANTIATE_TEST_SUITE_P(Ops, TreeOpTest, ::testing::ValuesIn(op_cases),
                         [](const auto& param_info) {
                           return std::string(param_info.param.label);
                         });

// Every position code relative to the middle child b of p(a b c); codes outside 0-5 insert nothing.
TEST(TreeInsertTest, PositionCodes) {
  struct Row {
    int code;
    const char* after;
  };
  // b has no children, so codes 0 and 1 give the same shape here. Codes 2 and 3 place x directly
  // beside b, 4 and 5 at the ends of its list.
  const Row rows[] = {
      {0, "p(a b(x) c)"}, {1, "p(a b(x) c)"}, {2, "p(a x b c)"}, {3, "p(a b x c)"},
      {4, "p(x a b c)"},  {5, "p(a b c x)"},  {6, "p(a b c)"},   {-1, "p(a b c)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    Named_Tree t("p(a b c)");
    // Holds x because a refused insert leaves it with the caller, who then has to delete it.
    auto x = std::make_unique<Test_Node>("x");
    Smp_Node* result = t["b"]->insert(x.get(), row.code);
    const bool valid = row.code >= 0 && row.code <= 5;
    EXPECT_EQ(result, valid ? x.get() : nullptr);
    // Gives x up only once the tree has taken it. Releasing it for a refused code would leak it,
    // and keeping it for a valid one would have two owners delete it.
    if (valid) x.release();
    EXPECT_TRUE(tree_invariants(t.tree));
    EXPECT_EQ(shape(t.tree), row.after);
    if (!valid) {
      // A refused insert must leave no trace on the node either, such as a parent or tree pointer
      // set before the code was checked.
      EXPECT_TRUE(detached_invariants(*x));
    }
  }
}

// Inside an update the count is allowed to lag behind the structure. It begins at 6, stays there
// while a and then b with c and d are unlinked, and is put right when the outer lock ends.
TEST(TreeLockTest, UnlinkInsideUpdateLeavesCountUntilTheLockIsReleased) {
  Named_Tree t("p(a b(c d)) q");
  ASSERT_EQ(t.tree.count(), 6);
  t.tree.begin_update();
  // Updates nest, so a second begin_update needs a second end_update before the count is brought
  // up to date.
  t.tree.begin_update();
  std::unique_ptr<Smp_Node> leaf(t["a"]);
  leaf->unlink();
  EXPECT_EQ(t.tree.count(), 6);
  std::unique_ptr<Smp_Node> inner(t["b"]);
  inner->unlink();
  EXPECT_EQ(t.tree.count(), 6);
  // Insertions still count while locked.
  t["q"]->add_child(new Test_Node("x"));
  // The insertion adds one to the stale 6. The tree really holds three nodes at this point.
  EXPECT_EQ(t.tree.count(), 7);
  t.tree.end_update();
  EXPECT_EQ(t.tree.count(), 7) << "an inner release does not recount";
  t.tree.end_update();
  // The last release counts afresh and finds p, q and x.
  EXPECT_EQ(t.tree.count(), 3);
  EXPECT_TRUE(tree_invariants(t.tree));
  // The unlinked subtree must not be disturbed by the recount: it is held by inner, outside the
  // tree.
  EXPECT_TRUE(detached_invariants(*inner));
}

// Without a lock the count follows at once: 6 - 1 = 5 for the leaf a, then 5 - 3 = 2 for b with
// its children c and d.
TEST(TreeLockTest, UnlinkOutsideUpdateCountsLeafAndSubtree) {
  Named_Tree t("p(a b(c d)) q");
  std::unique_ptr<Smp_Node> leaf(t["a"]);
  leaf->unlink();
  EXPECT_EQ(t.tree.count(), 5);
  std::unique_ptr<Smp_Node> inner(t["b"]);
  inner->unlink();
  EXPECT_EQ(t.tree.count(), 2);
}

TEST(TreeChainTest, EveryChainNodeGetsParentLevelTreeAndIsCounted) {
  Named_Tree t("p(a(b))");
  Test_Node* chain = make_chain();
  // Only the head is passed in; the checks below show that its siblings and the child of y were
  // adopted with it.
  t["b"]->add_child(chain);
  EXPECT_TRUE(tree_invariants(t.tree));
  // Three nodes were there before, and the chain brings four: x, y, z and w.
  EXPECT_EQ(t.tree.count(), 3 + 4);
  // The end of the child list must be the end of the chain. Recording the head x as last child
  // would make a later append lose y and w.
  const Smp_Node* last = t["b"]->last_child();
  EXPECT_EQ(tree_test::name_of(last), "w");
  for (const Smp_Node* n = chain; n != nullptr; n = n->next_sibling()) {
    EXPECT_EQ(n->get_parent(), t["b"]);
    // Roots have level 0, so p, a and b are at 0, 1 and 2 and the chain is at 3. The loop visits
    // only the siblings x, y and w; z, one level deeper, is checked after it.
    EXPECT_EQ(n->level(), 3);
  }
  EXPECT_EQ(chain->next_sibling()->first_child()->level(), 4);
}

TEST(TreeLifetimeTest, DeletingTheTreeDeletesEveryNode) {
  const int live_before = Test_Node::live();
  {
    // The block ends the life of the tree, whose destructor must delete the eight nodes p, a, b,
    // c, d, q, e and r without any having been unlinked first.
    auto tree = std::make_unique<Named_Tree>("p(a(b c) d) q(e) r");
    EXPECT_EQ(Test_Node::live(), live_before + 8);
  }
  EXPECT_EQ(Test_Node::live(), live_before);
}

TEST(TreeLifetimeTest, NewNodeIsDetachedAndPlain) {
  // Lives on the stack, which is fine as long as no tree takes it over.
  Test_Node n("n");
  EXPECT_TRUE(detached_invariants(n));
  EXPECT_EQ(n.tree(), nullptr);
  EXPECT_EQ(n.flags(), 0);
  EXPECT_EQ(n.first_child(), nullptr);
  EXPECT_EQ(n.last_child(), nullptr);
}

// The end of a child list is kept with its first child, so each change must leave it right for
// the next one: a run of changes on one list, checked after every step.
TEST(TreeSequenceTest, ChangesOnOneChildListKeepItsEnds) {
  Named_Tree t("p(a b c) q");
  Smp_Node* p = t["p"];
  // Enters the new node in the map, so later steps can find it by name like the original ones. The
  // steps do not look up a name again after its node has been deleted.
  auto make = [&t](const char* name) { return t.nodes[name] = new Test_Node(name); };
  // These steps depend on each other and must run in this order; each starts from the shape the
  // one before it left. They are chosen to hit the ends of the list of p: last and first child
  // removed, appended, moved away, and the list reduced to one node twice.
  const std::function<void()> steps[] = {
      [&] { delete t["c"]; },                     // last child goes
      [&] { p->add_child(make("d")); },           // append after it
      [&] { delete t["a"]; },                     // first child goes
      [&] { p->add_first_child(make("e")); },     // new first child
      [&] { t["d"]->insert_before(make("f")); },  // before the last
      [&] { p->move_node(t["e"], Smp_Node::pos_last_child); },
      [&] { t["q"]->move_node(t["d"], Smp_Node::pos_first_child); },
      [&] { delete t["b"]; },
      [&] { delete t["f"]; },            // one child left
      [&] { p->add_child(make("g")); },  // e g
      [&] { delete t["e"]; },            // the first of two goes
      [&] { t["g"]->insert_after(make("h")); },
  };
  // One shape per step, taken after that step, so both arrays must stay the same length. Step 5,
  // for example, moves e to the end and turns e b f d into b f d e.
  const char* shapes[] = {"p(a b) q",     "p(a b d) q",   "p(b d) q",      "p(e b d) q",
                          "p(e b f d) q", "p(b f d e) q", "p(b f e) q(d)", "p(f e) q(d)",
                          "p(e) q(d)",    "p(e g) q(d)",  "p(g) q(d)",     "p(g h) q(d)"};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i]();
    // Stops at the first wrong step, since the following ones would work on a list that is already
    // wrong.
    ASSERT_EQ(shape(t.tree), shapes[i]) << "step " << i;
    ASSERT_TRUE(tree_invariants(t.tree)) << "step " << i;
  }
  EXPECT_EQ(p->last_child(), t["h"]);
  // g is the first child and so carries the link to the end of the list. That link must not show
  // up as a previous sibling, or the walk back from h would not stop correctly.
  EXPECT_EQ(t["g"]->prev_sibling(), nullptr);
  EXPECT_EQ(t["h"]->prev_in_tree(), t["g"]);
  EXPECT_EQ(p->last_descendant(), t["h"]);
}

TEST(TreeNodeExTest, CarriesAnIdentityValue) {
  Smp_Tree tree;
  auto* row = new Smp_Node_Ex(42);
  tree.add_root(row);
  row->add_child(new Smp_Node_Ex(7));
  EXPECT_EQ(row->id(), 42);
  // The links are of the base type, so the cast is needed to reach the value; it holds because the
  // child was made as a Smp_Node_Ex.
  EXPECT_EQ(static_cast<Smp_Node_Ex*>(row->first_child())->id(), 7);
  EXPECT_EQ(row->first_child()->get_parent(), row);
  row->set_id(3);
  EXPECT_EQ(row->id(), 3);
  EXPECT_TRUE(tree_invariants(tree));
}

}  // namespace

namespace {

// Appends in pre-order without clearing out, so the nodes of two trees can be gathered in one list
// by calling it twice.
void collect_nodes(const Smp_Tree& tree, std::vector<Smp_Node*>& out) {
  for (Smp_Node* n = tree.first_root(); n != nullptr; n = n->next_in_tree()) out.push_back(n);
}

// The walk back from the last node of the tree meets every node in reverse pre-order.
::testing::AssertionResult walks_back_in_reverse(const Smp_Tree& tree) {
  std::vector<Smp_Node*> forward;
  collect_nodes(tree, forward);
  // An empty tree has no last root. Both lists then stay empty and compare equal, which counts as
  // success.
  Smp_Node* last = tree.last_root();
  std::vector<Smp_Node*> backward;
  // Bounded: a broken back link can make the walk circle.
  for (Smp_Node* n = last ? last->last_descendant() : nullptr;
       n != nullptr && backward.size() <= forward.size(); n = n->prev_in_tree())
    backward.push_back(n);
  if (std::vector<Smp_Node*>(forward.rbegin(), forward.rend()) != backward)
    return ::testing::AssertionFailure() << "backward walk differs from the forward one";
  return ::testing::AssertionSuccess();
}

int by_name_descending(Smp_Node* const* a, Smp_Node* const* b) {
  // The names are compared with the arguments swapped, which gives descending order.
  return tree_test::name_of(*b).compare(tree_test::name_of(*a));
}

}  // namespace

// Long random runs of every kind of change over two trees, nodes moving between them, with the
// full invariant check after each: the shared end links must hold in every order of changes.
TEST(TreeRandomTest, RandomChangesAcrossTwoTreesKeepInvariants) {
  const int live_before = Test_Node::live();
  {
    Smp_Tree trees[2];
    // A fixed seed repeats the same run, so the step and operation shown in a failure can be
    // reached again.
    std::mt19937 random(20);
    int made = 0;
    // The counter gives all nodes made here different names, so shapes can tell them apart.
    auto fresh = [&made] { return new Test_Node("n" + std::to_string(made++)); };
    trees[0].add_root(fresh());
    trees[1].add_root(fresh());
    for (int step = 0; step < 4000; ++step) {
      // Collected anew in each step, because the step before may have deleted or added nodes and
      // old pointers could dangle.
      std::vector<Smp_Node*> nodes;
      collect_nodes(trees[0], nodes);
      collect_nodes(trees[1], nodes);
      // Needs at least one node; the first roots above and the refill at the end of the loop see
      // to that.
      auto pick = [&] { return nodes[random() % nodes.size()]; };
      // Picked from both trees together, as is the anchor of a move, so many moves cross from one
      // tree to the other.
      Smp_Node* n = pick();
      const unsigned op = random() % 9;
      SCOPED_TRACE(::testing::Message() << "step " << step << " op " << op);
      switch (op) {
        case 0:
          n->add_child(fresh());
          break;
        case 1:
          n->add_first_child(fresh());
          break;
        case 2:
          n->insert_before(fresh());
          break;
        case 3:
          n->insert_after(fresh());
          break;
        case 4:
        case 5:
          // The codes 0 to 5 are all valid, but the anchor may be n itself or lie below it. Such a
          // move is refused, and the checks below then see that the trees are still sound.
          pick()->move_node(n, int(random() % 6));
          break;
        case 6:
          // Deleting takes the whole subtree along. The limit of 20 keeps the trees from being
          // worn down to almost nothing.
          if (nodes.size() > 20) delete n;
          break;
        case 7:
          if (random() % 2 == 0) {
            n->sort_children(by_name_descending, random() % 2 == 0);
          } else {
            // A deep copy has the same shape and is detached.
            std::unique_ptr<Smp_Node> copy(n->copy_tree(nullptr));
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(detached_invariants(*copy));
            EXPECT_EQ(shape(*copy), shape(*n));
          }
          break;
        default: {
          // Taken out and put back as a root of either tree, first or last.
          if (nodes.size() < 3) break;
          // n may be the only root of its tree, which then stays empty if n goes to the other one.
          // Its subtree goes with it.
          n->unlink();
          ASSERT_TRUE(detached_invariants(*n));
          Smp_Tree& to = trees[random() % 2];
          // An empty tree takes n through add_root without drawing a random number; otherwise the
          // draw decides between the last and the first place.
          if (to.first_root() == nullptr || random() % 2 == 0)
            to.add_root(n);
          else
            to.insert_root(n);
          break;
        }
      }
      ASSERT_TRUE(tree_invariants(trees[0]));
      ASSERT_TRUE(tree_invariants(trees[1]));
      // Ties the two stored counts to the number of Test_Node objects alive. A leak, a node
      // counted in both trees or a count not carried over in a move makes the sums differ.
      ASSERT_EQ(trees[0].count() + trees[1].count(), Test_Node::live() - live_before);
      ASSERT_TRUE(walks_back_in_reverse(trees[0]));
      ASSERT_TRUE(walks_back_in_reverse(trees[1]));
      // The refill comes after the checks, so that an empty tree is checked as well.
      if (trees[0].first_root() == nullptr) trees[0].add_root(fresh());
      if (trees[1].first_root() == nullptr) trees[1].add_root(fresh());
    }
  }
  // The trees are gone at this point and must have deleted all that was left in them.
  EXPECT_EQ(Test_Node::live(), live_before);
}
