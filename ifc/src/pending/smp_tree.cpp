// Stand-in for the generic tree of the containers branch (removed on merge).
#include "ifc/pending/smp_tree.h"

Smp_Node::~Smp_Node() {
  while (first_child_) delete first_child_;
  // Each deleted child unlinks itself, which advances first_child_ and ends the loop above. By now
  // this node has no children, so unlink() can take its cheap count path.
  unlink();
}
void Smp_Node::sort_children(Compare, bool) {}
Smp_Node* Smp_Node::clone(Copy_Callback) { return nullptr; }
// Copies are built bottom-up: each child's subtree is complete before it is attached, and
// add_child() then sets the levels of the whole attached branch.
Smp_Node* Smp_Node::copy_tree(Copy_Callback callback) {
  Smp_Node* copy = clone(callback);
  if (callback && copy) callback(this, copy);
  for (Smp_Node* c = first_child_; c; c = c->next_) {
    Smp_Node* cc = c->copy_tree(callback);
    if (cc && copy) copy->add_child(cc);
  }
  return copy;
}
int Smp_Node::get_check() { return check_state(); }
void Smp_Node::set_check(int state) { set_check_state(state); }

int Smp_Node::child_count() const {
  int n = 0;
  for (Smp_Node* c = first_child_; c; c = c->next_) ++n;
  return n;
}
Smp_Node* Smp_Node::next_in_tree() const { return first_child_ ? first_child_ : next_after_subtree(); }
// Climbs until a node has a next sibling. Roots are siblings too, so a walk with next_in_tree()
// passes from the last node of one root to the next root.
Smp_Node* Smp_Node::next_after_subtree() const {
  for (const Smp_Node* n = this; n; n = n->parent_)
    if (n->next_) return n->next_;
  return nullptr;
}
Smp_Node* Smp_Node::last_descendant() const {
  const Smp_Node* n = this;
  while (n->last_child_) n = n->last_child_;
  return const_cast<Smp_Node*>(n);
}
// The node must arrive detached: its own next_ is not reset, and no former parent is told.
Smp_Node* Smp_Node::add_child(Smp_Node* n) {
  n->parent_ = this;
  n->prev_ = last_child_;
  if (last_child_) last_child_->next_ = n; else first_child_ = n;
  last_child_ = n;
  n->set_level(uint16_t(level_ + 1), tree_);
  return n;
}
Smp_Node* Smp_Node::add_first_child(Smp_Node* n) {
  n->parent_ = this;
  n->next_ = first_child_;
  if (first_child_) first_child_->prev_ = n; else last_child_ = n;
  first_child_ = n;
  n->set_level(uint16_t(level_ + 1), tree_);
  return n;
}
void Smp_Node::unlink() {
  if (prev_) prev_->next_ = next_;
  else if (parent_) parent_->first_child_ = next_;
  else if (tree_ && tree_->first_root_ == this) tree_->first_root_ = next_;
  if (next_) next_->prev_ = prev_;
  else if (parent_) parent_->last_child_ = prev_;
  bool linked = parent_ || prev_ || next_ || (tree_ && tree_->first_root_ == this);
  (void)linked;
  // While updates are locked the count is left stale, and end_update() recounts at the end.
  // Otherwise a leaf costs one decrement, but a node with children takes its whole subtree along,
  // so the tree is recounted.
  if (tree_ && tree_->update_lock_ == 0) {
    if (first_child_) { parent_ = prev_ = next_ = nullptr; Smp_Tree* t = tree_; set_level(0, nullptr); t->recount(); return; }
    --tree_->count_;
  }
  parent_ = prev_ = next_ = nullptr;
  set_level(0, nullptr);
}
void Smp_Node::set_level(uint16_t level, Smp_Tree* tree) {
  Smp_Node* n = this;
  uint16_t base = level;
  // iterative pre-order so deep subtrees do not use the stack
  level_ = base; tree_ = tree; if (tree) ++tree->count_;
  // Climbing stops at this node before its next_ is looked at, so its siblings keep their levels.
  // Each visited node adds one to the new tree's count.
  for (n = first_child_; n && n != this;) {
    n->level_ = uint16_t(n->parent_->level_ + 1); n->tree_ = tree; if (tree) ++tree->count_;
    if (n->first_child_) { n = n->first_child_; continue; }
    while (n != this && !n->next_) n = n->parent_;
    if (n == this) break;
    n = n->next_;
  }
}

Smp_Tree::~Smp_Tree() { clear(); }
Smp_Node* Smp_Tree::add_root(Smp_Node* node) {
  if (!first_root_) { first_root_ = node; node->set_level(0, this); return node; }
  Smp_Node* last = first_root_;
  while (last->next_) last = last->next_;
  last->next_ = node; node->prev_ = last;
  node->set_level(0, this);
  return node;
}
// Every deleted root unlinks itself and moves first_root_ on, which ends the loop.
void Smp_Tree::clear() { while (first_root_) delete first_root_; }
// Only the call that takes the lock from 1 to 0 recounts; a surplus call does nothing.
void Smp_Tree::end_update() { if (update_lock_ > 0 && --update_lock_ == 0) recount(); }
void Smp_Tree::recount() {
  int32_t n = 0;
  for (Smp_Node* x = first_root_; x; x = x->next_in_tree()) ++n;
  count_ = n;
}
