/*
 * Implements a tree whose nodes carry their own links, with a tree object that owns the roots and
 * counts the nodes. A first child's prev_ points at the last child, so the end of a child list is
 * found without a walk; a first root's prev_ is null. up_ holds the parent's address or, in a
 * root, the tree's address with a tag bit. Insertions go through link_chain and removals through
 * unlink, which keep links, levels and the count in step. While an update lock is held the count
 * may be off until end_update recounts.
 */
#include "foundation/smp_tree.h"

#include <cassert>
#include <cstdlib>

#include "foundation/bounded_sort.h"
#include "foundation/memory_guard.h"

// ---------------------------------------------------------------- Smp_Node: lifetime, virtuals

Smp_Node::~Smp_Node() {
  // With the children gone first, unlink takes one off the count and needs no recount. The
  // children report to the base child_unlinked here, since the derived part of this node is
  // already destroyed.
  delete_children();
  unlink();
}

void Smp_Node::sort_children(Compare compare, bool recursive) {
  if (compare == nullptr || first_child_ == nullptr) return;
  // Every child's subtree is sorted before the list itself is ordered.
  std::uint32_t n = 0;
  for (Smp_Node* c = first_child_; c != nullptr; c = c->next_) {
    ++n;
    if (recursive && c->first_child_ != nullptr) {
      // The next sibling comes in while the child's subtree is sorted, rather than after it.
      if (c->next_ != nullptr) __builtin_prefetch(c->next_);
      c->sort_children(compare, true);
    }
  }
  if (n >= 2) sort_child_list(compare, n);
}

void Smp_Node::sort_child_list(Compare compare, std::uint32_t n) {
  // Most child lists are short and are sorted on the stack: a big tree has hundreds of thousands
  // of them, and an allocation each cost more than their sorting.
  constexpr std::uint32_t on_stack = 64;
  // The first n slots hold the list and the next n are scratch space: 64 children use slots 0 to
  // 63 and 64 to 127.
  Smp_Node* local[2 * on_stack];
  Smp_Node** items = local;
  // Frees the array on every way out, a throwing compare included; for a short list p stays null
  // and free does nothing.
  struct Free_Heap {
    Smp_Node** p = nullptr;
    ~Free_Heap() { std::free(static_cast<void*>(p)); }
  } heap;
  if (n > on_stack) {
    heap.p = static_cast<Smp_Node**>(std::malloc(2 * std::size_t{n} * sizeof(Smp_Node*)));
    if (heap.p == nullptr) fatal_out_of_memory();
    items = heap.p;
  }
  std::uint32_t i = 0;
  for (Smp_Node* c = first_child_; c != nullptr; c = c->next_) items[i++] = c;
  // Relinking only after the sort: a throwing compare leaves the list as it was. The second half
  // of the items is the sort's scratch space.
  bounded_sort(
      items, n, [compare](Smp_Node* const& a, Smp_Node* const& b) { return compare(&a, &b) < 0; },
      items + n);
  first_child_ = items[0];
  for (i = 1; i < n; ++i) {
    items[i - 1]->next_ = items[i];
    items[i]->prev_ = items[i - 1];
  }
  items[n - 1]->next_ = nullptr;
  items[0]->prev_ = items[n - 1];  // the first child holds the last
}

// The base class makes no copy; a derived class must override this for its nodes to take part in
// copy_tree.
Smp_Node* Smp_Node::clone(Copy_Callback callback) const {
  (void)callback;
  return nullptr;
}

// The callback sees each node before its children are copied. A child whose clone is null is left
// out together with its subtree. The result belongs to no tree, and the caller owns it.
Smp_Node* Smp_Node::copy_tree(Copy_Callback callback) const {
  Smp_Node* copy = clone(callback);
  // Without a copy of this node the children's copies would have no parent to go to.
  if (copy == nullptr) return nullptr;
  if (callback != nullptr) callback(this, copy);
  for (const Smp_Node* c = first_child_; c != nullptr; c = c->next_) {
    Smp_Node* child_copy = c->copy_tree(callback);
    if (child_copy != nullptr) copy->add_child(child_copy);
  }
  return copy;
}

int Smp_Node::get_check() const { return flags_ & flag_check_mask; }

void Smp_Node::set_check(int state) { set_check_state(state); }

void Smp_Node::child_unlinked(Smp_Node* child) { (void)child; }

// ---------------------------------------------------------------- navigation

Smp_Tree* Smp_Node::tree() const {
  // Only the root knows the tree, so the cost grows with the depth. An up_ of 0 means the top node
  // is detached.
  const Smp_Node* n = this;
  while ((n->up_ & root_tag) == 0) {
    if (n->up_ == 0) return nullptr;
    n = reinterpret_cast<const Smp_Node*>(n->up_);
  }
  return reinterpret_cast<Smp_Tree*>(n->up_ & ~root_tag);
}

// Relies on root_tag being a bit that alignment leaves zero in node and tree addresses; otherwise
// tree() would mistake a parent for a tree.
std::uintptr_t Smp_Node::up_link(Smp_Node* parent, Smp_Tree* tree) {
  if (parent != nullptr) return reinterpret_cast<std::uintptr_t>(parent);
  return tree != nullptr ? reinterpret_cast<std::uintptr_t>(tree) | root_tag : 0;
}

int Smp_Node::child_count() const {
  int n = 0;
  for (const Smp_Node* c = first_child_; c != nullptr; c = c->next_) ++n;
  return n;
}

Smp_Node* Smp_Node::first_sibling() const {
  if (const Smp_Node* parent = get_parent()) return parent->first_child_;
  // Without a parent the chain has to be walked. That ends, because only a first child's prev_
  // wraps round to the last.
  const Smp_Node* n = this;
  while (n->prev_ != nullptr) n = n->prev_;
  return const_cast<Smp_Node*>(n);
}

Smp_Node* Smp_Node::last_sibling() const {
  if (const Smp_Node* parent = get_parent()) return parent->last_child();
  const Smp_Node* n = this;
  while (n->next_ != nullptr) n = n->next_;
  return const_cast<Smp_Node*>(n);
}

Smp_Node* Smp_Node::next_in_tree() const {
  if (first_child_ != nullptr) return first_child_;
  return next_after_subtree();
}

// Climbs until this node or an ancestor has a next sibling, which is the next node in pre-order
// outside this subtree.
Smp_Node* Smp_Node::next_after_subtree() const {
  for (const Smp_Node* n = this; n != nullptr; n = n->get_parent()) {
    if (n->next_ != nullptr) return n->next_;
  }
  return nullptr;
}

Smp_Node* Smp_Node::prev_in_tree() const {
  if (Smp_Node* prev = prev_sibling()) return prev->last_descendant();
  return get_parent();
}

Smp_Node* Smp_Node::last_descendant() const {
  // first_child_->prev_ is the last child, so each step goes one level down along the last
  // children.
  const Smp_Node* n = this;
  while (n->first_child_ != nullptr) n = n->first_child_->prev_;
  return const_cast<Smp_Node*>(n);
}

// Looks at this node's own state and at the candidates, not at its ancestors, so it should start
// from a node that is itself visible.
Smp_Node* Smp_Node::next_visible() const {
  Smp_Node* candidate;
  if (is_children_hidden() || !is_expanded()) {
    candidate = next_after_subtree();
  } else {
    candidate = next_in_tree();
  }
  // A hidden node hides its whole subtree, so the search goes on behind that subtree.
  while (candidate != nullptr && candidate->is_hidden()) {
    candidate = candidate->next_after_subtree();
  }
  return candidate;
}

// ---------------------------------------------------------------- structure changes

bool Smp_Node::is_in_subtree_of(const Smp_Node* ancestor) const {
  for (const Smp_Node* n = this; n != nullptr; n = n->get_parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

// Splices head, with any siblings chained behind it, between prev and next. These must be
// neighbours under parent, or among the roots when parent is null, with null standing for an end
// of the list.
void Smp_Node::link_chain(const Smp_Node* anchor, Smp_Node* head, Smp_Node* parent, Smp_Node* prev,
                          Smp_Node* next, std::uint16_t level, Smp_Tree* tree) {
  assert(head->up_ == 0 && head->prev_ == nullptr &&
         "only a detached node can be inserted; use move_node");
  assert((anchor == nullptr || !anchor->is_in_subtree_of(head)) &&
         "a node cannot be inserted into its own subtree");
  (void)anchor;
  const std::uintptr_t up = up_link(parent, tree);
  Smp_Node* tail = head;
  for (;;) {
    tail->up_ = up;
    if (tail->next_ == nullptr) break;
    tail = tail->next_;
  }
  // The parent's last child after the insertion (read before any link changes).
  Smp_Node* const last = parent == nullptr ? nullptr
                         : next == nullptr ? tail
                                           : parent->last_child();
  head->prev_ = prev;
  tail->next_ = next;
  if (prev != nullptr) {
    prev->next_ = head;
  } else if (parent != nullptr) {
    parent->first_child_ = head;
  } else if (tree != nullptr) {
    tree->first_root_ = head;
  }
  if (next != nullptr) next->prev_ = tail;
  // With children A and B, putting X first makes A's prev_ X and X's prev_ B. This has to follow
  // the update of first_child_, which may have just changed; an only child ends up pointing at
  // itself.
  if (parent != nullptr) parent->first_child_->prev_ = last;
  // Sets the levels in each chained node's subtree and adds those nodes to the tree's count.
  for (Smp_Node* n = head;; n = n->next_) {
    n->set_level(level, tree);
    if (n == tail) break;
  }
}

Smp_Node* Smp_Node::add_first_child(Smp_Node* n) {
  if (n == nullptr) return nullptr;
  link_chain(this, n, this, nullptr, first_child_, static_cast<std::uint16_t>(level_ + 1), tree());
  return n;
}

Smp_Node* Smp_Node::add_child(Smp_Node* n) {
  if (n == nullptr) return nullptr;
  link_chain(this, n, this, last_child(), nullptr, static_cast<std::uint16_t>(level_ + 1), tree());
  return n;
}

Smp_Node* Smp_Node::insert_before(Smp_Node* n) {
  if (n == nullptr) return nullptr;
  link_chain(this, n, get_parent(), prev_sibling(), this, level_, tree());
  return n;
}

Smp_Node* Smp_Node::insert_after(Smp_Node* n) {
  if (n == nullptr) return nullptr;
  link_chain(this, n, get_parent(), this, next_, level_, tree());
  return n;
}

Smp_Node* Smp_Node::insert_first_sibling(Smp_Node* n) { return first_sibling()->insert_before(n); }

Smp_Node* Smp_Node::insert_last_sibling(Smp_Node* n) { return last_sibling()->insert_after(n); }

Smp_Node* Smp_Node::insert(Smp_Node* n, int position) {
  switch (position) {
    case pos_first_child:
      return add_first_child(n);
    case pos_last_child:
      return add_child(n);
    case pos_before:
      return insert_before(n);
    case pos_after:
      return insert_after(n);
    case pos_first_sibling:
      return insert_first_sibling(n);
    case pos_last_sibling:
      return insert_last_sibling(n);
    default:
      return nullptr;
  }
}

Smp_Node* Smp_Node::move_node(Smp_Node* n, int position) {
  // Everything is checked before n is unlinked, so a refused move never drops the subtree.
  if (n == nullptr || position < pos_first_child || position > pos_last_sibling) return nullptr;
  // If this node lay inside n, unlinking n would carry the target away with it. The test also
  // refuses moving a node relative to itself.
  if (is_in_subtree_of(n)) return nullptr;
  n->unlink();
  return insert(n, position);
}

void Smp_Node::unlink() {
  // All three are read before up_ and prev_ are cleared, since they are derived from those links.
  Smp_Node* const parent = get_parent();
  Smp_Tree* const owner = tree();
  Smp_Node* const prev = prev_sibling();
  if (prev != nullptr) {
    prev->next_ = next_;
  } else if (parent != nullptr) {
    parent->first_child_ = next_;
  } else if (owner != nullptr && owner->first_root_ == this) {
    owner->first_root_ = next_;
  }
  // prev_ as stored: for a first child it is the last child, which the next child takes over.
  if (next_ != nullptr) next_->prev_ = prev_;
  // When the last child leaves, the first child must point at the new last one: taking C from A,
  // B, C sets A's prev_ to B.
  if (parent != nullptr && next_ == nullptr && parent->first_child_ != nullptr) {
    parent->first_child_->prev_ = prev;
  }
  up_ = 0;
  prev_ = nullptr;
  next_ = nullptr;
  if (owner != nullptr && owner->update_lock_ == 0) {
    // A leaf takes one off the count, but the size of a subtree is not stored, so the whole tree
    // is counted again, now without it.
    if (first_child_ != nullptr) {
      owner->recount();
    } else {
      --owner->count_;
    }
  }
  // With a null tree the walk only resets the levels, with this node at 0, and leaves the count
  // alone.
  set_level(0, nullptr);
  // Called last, when the parent's list is whole again and the child is fully detached.
  if (parent != nullptr) parent->child_unlinked(this);
}

void Smp_Node::delete_children() {
  // Each child's destructor unlinks it, which moves first_child_ on.
  while (first_child_ != nullptr) delete first_child_;
}

void Smp_Node::set_level(std::uint16_t level, Smp_Tree* tree) {
  // Iterative pre-order walk of this subtree: deep trees never exhaust the stack.
  Smp_Node* n = this;
  for (;;) {
    // Parents come before their children in this walk, so the parent's level is already right. The
    // start node takes the given level and does not look at its own parent.
    n->level_ = n == this ? level : static_cast<std::uint16_t>(n->get_parent()->level_ + 1);
    if (tree != nullptr) ++tree->count_;
    if (n->first_child_ != nullptr) {
      n = n->first_child_;
      continue;
    }
    while (n != this && n->next_ == nullptr) n = n->get_parent();
    // Stopping here keeps the walk from running on into the start node's own siblings.
    if (n == this) break;
    n = n->next_;
  }
}

// ---------------------------------------------------------------- flags and check state

void Smp_Node::set_flag(std::uint8_t bit, bool on) {
  flags_ = static_cast<std::uint8_t>(on ? (flags_ | bit) : (flags_ & ~bit));
}

void Smp_Node::set_check_state(int state) {
  flags_ = static_cast<std::uint8_t>((flags_ & ~flag_check_mask) | (state & flag_check_mask));
}

// Works from the leaves up. check_none does not count, equal states carry over and different ones
// give check_mixed, so a node without a state of its own takes the one its children agree on. The
// result is stored directly, without calling the virtual set_check.
int Smp_Node::update_check_state() {
  int result = check_none;
  auto join = [&result](int s) {
    if (s == check_none) return;
    result = (result == check_none || result == s) ? s : check_mixed;
  };
  for (Smp_Node* c = first_child_; c != nullptr; c = c->next_) join(c->update_check_state());
  join(get_check());
  set_check_state(result);
  return result;
}

// ---------------------------------------------------------------- Smp_Tree

Smp_Tree::~Smp_Tree() { clear(); }

Smp_Node* Smp_Tree::add_root(Smp_Node* node) {
  if (node == nullptr) return nullptr;
  if (first_root_ != nullptr) return last_root()->insert_after(node);
  // An empty tree has no root to insert beside, so the node is linked to the tree itself at level
  // 0.
  Smp_Node::link_chain(nullptr, node, nullptr, nullptr, nullptr, 0, this);
  return node;
}

Smp_Node* Smp_Tree::insert_root(Smp_Node* node) {
  if (node == nullptr) return nullptr;
  if (first_root_ != nullptr) return first_root_->insert_before(node);
  Smp_Node::link_chain(nullptr, node, nullptr, nullptr, nullptr, 0, this);
  return node;
}

// With a node given, this returns that node's last child instead of a root.
Smp_Node* Smp_Tree::last_root(const Smp_Node* node) const {
  Smp_Node* n = node == nullptr ? first_root_ : node->first_child_;
  if (n == nullptr) return nullptr;
  while (n->next_ != nullptr) n = n->next_;
  return n;
}

// Each root's destructor unlinks it, which moves first_root_ on and ends the loop.
void Smp_Tree::clear() {
  while (first_root_ != nullptr) delete first_root_;
}

void Smp_Tree::recount() {
  std::int32_t n = 0;
  for (Smp_Node* node = first_root_; node != nullptr; node = node->next_in_tree()) ++n;
  count_ = n;
}

// Orders the children at every level, while the roots keep their order.
void Smp_Tree::sort(Smp_Node::Compare compare) {
  for (Smp_Node* root = first_root_; root != nullptr; root = root->next_) {
    root->sort_children(compare, true);
  }
}

void Smp_Tree::end_update() {
  assert(update_lock_ > 0 && "end_update without begin_update");
  // Only the call that brings the lock back to 0 recounts, so nested updates cost one walk of the
  // tree.
  if (update_lock_ > 0 && --update_lock_ == 0) recount();
}
