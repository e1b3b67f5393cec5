#pragma once
// Pre-order walk over one subtree of Smp_Node-derived nodes of type N, with an overridable accept
// test. The walk ends when it leaves the start node's subtree (a node at the start level or above).

#include <cstdint>
#include <type_traits>

#include "foundation/smp_tree.h"

template <class N>
class Smp_Node_Iterator {
  static_assert(std::is_base_of_v<Smp_Node, N>, "Smp_Node_Iterator walks Smp_Node trees");

 public:
  virtual ~Smp_Node_Iterator() = default;

  // The start node itself is the first candidate: returns it when accepted, else the first
  // accepted node below it; null for a null node or when nothing is accepted.
  N* first(N* node) {
    if (node == nullptr) return nullptr;
    current_ = node;
    start_level_ = node->level();
    if (accept(node)) return node;
    return next();
  }

  // Like first, but the start node is never a candidate: the walk starts at its first child.
  N* first_below(N* node) {
    if (node == nullptr) return nullptr;
    current_ = node;
    start_level_ = node->level();
    return next();
  }

  // The next accepted node of the subtree in pre-order; null once the walk is over.
  N* next() {
    while (current_ != nullptr) {
      Smp_Node* n = current_->next_in_tree();
      if (n == nullptr || n->level() <= start_level_) {
        current_ = nullptr;
        return nullptr;
      }
      current_ = static_cast<N*>(n);
      if (accept(current_)) return current_;
    }
    return nullptr;
  }

  N* current() const { return current_; }

 protected:
  // The accept test; every node by default.
  virtual bool accept(N* node) {
    (void)node;
    return true;
  }

 private:
  N* current_ = nullptr;
  std::uint16_t start_level_ = 0;
};
