#pragma once
// Shared helpers for tests of Smp_Tree-based structures: an invariant checker, a named test node,
// and a compact text form of a tree ("a(b c(d)) e": roots apart, children in parentheses).

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <map>
#include <string>

#include "foundation/smp_tree.h"

namespace tree_test {

// Checks the links below node: parents, end links, sibling back links, levels and tree pointer.
inline ::testing::AssertionResult check_subtree(const Smp_Node* node, std::uint16_t level,
                                                const Smp_Tree* tree, const std::string& path,
                                                int* visited) {
  if (node->level() != level) {
    return ::testing::AssertionFailure()
           << path << ": level " << node->level() << ", expected " << level;
  }
  if (node->tree() != tree) return ::testing::AssertionFailure() << path << ": wrong tree pointer";
  ++*visited;
  const Smp_Node* prev = nullptr;
  int index = 0;
  for (const Smp_Node* c = node->first_child(); c != nullptr; c = c->next_sibling(), ++index) {
    const std::string child_path = path + "/" + std::to_string(index);
    if (c->get_parent() != node) return ::testing::AssertionFailure() << child_path << ": parent";
    if (c->prev_sibling() != prev) {
      return ::testing::AssertionFailure() << child_path << ": previous-sibling link";
    }
    auto r = check_subtree(c, static_cast<std::uint16_t>(level + 1), tree, child_path, visited);
    if (!r) return r;
    prev = c;
  }
  if (node->last_child() != prev) return ::testing::AssertionFailure() << path << ": last child";
  return ::testing::AssertionSuccess();
}

// The tree's invariants: root list links, every subtree's links, levels and tree pointers, and
// (outside an update) the node count equal to the pre-order count.
inline ::testing::AssertionResult tree_invariants(const Smp_Tree& tree) {
  int visited = 0;
  const Smp_Node* prev = nullptr;
  int index = 0;
  for (const Smp_Node* r = tree.first_root(); r != nullptr; r = r->next_sibling(), ++index) {
    const std::string path = "root " + std::to_string(index);
    if (r->get_parent() != nullptr) return ::testing::AssertionFailure() << path << ": parent";
    if (r->prev_sibling() != prev) {
      return ::testing::AssertionFailure() << path << ": previous-sibling link";
    }
    auto result = check_subtree(r, 0, &tree, path, &visited);
    if (!result) return result;
    prev = r;
  }
  if (tree.update_lock() == 0 && tree.count() != visited) {
    return ::testing::AssertionFailure()
           << "count " << tree.count() << ", pre-order count " << visited;
  }
  return ::testing::AssertionSuccess();
}

// A detached subtree: no parent, no siblings, no tree, levels from 0.
inline ::testing::AssertionResult detached_invariants(const Smp_Node& node) {
  if (node.get_parent() != nullptr || node.prev_sibling() != nullptr ||
      node.next_sibling() != nullptr) {
    return ::testing::AssertionFailure() << "detached node still linked";
  }
  int visited = 0;
  return check_subtree(&node, 0, nullptr, "detached", &visited);
}

// A node with a name and a payload check state; counts live instances so tests see leaks and
// double deletes.
class Test_Node : public Smp_Node {
 public:
  explicit Test_Node(std::string name) : name_(std::move(name)) { ++live(); }
  ~Test_Node() override { --live(); }

  Smp_Node* clone(Copy_Callback callback) const override {
    (void)callback;
    return new Test_Node(name_);
  }
  int get_check() const override { return own_check_ >= 0 ? own_check_ : Smp_Node::get_check(); }

  const std::string& name() const { return name_; }
  void set_own_check(int state) { own_check_ = state; }

  static int& live() {
    static int n = 0;
    return n;
  }

 private:
  std::string name_;
  int own_check_ = -1;
};

inline const std::string& name_of(const Smp_Node* n) {
  return static_cast<const Test_Node*>(n)->name();
}

// Text form of a sibling list and everything below it.
inline std::string shape_of_list(const Smp_Node* first) {
  std::string out;
  for (const Smp_Node* n = first; n != nullptr; n = n->next_sibling()) {
    if (!out.empty()) out += ' ';
    out += name_of(n);
    if (n->first_child() != nullptr) out += "(" + shape_of_list(n->first_child()) + ")";
  }
  return out;
}

inline std::string shape(const Smp_Tree& tree) { return shape_of_list(tree.first_root()); }
inline std::string shape(const Smp_Node& node) {
  std::string out = name_of(&node);
  if (node.first_child() != nullptr) out += "(" + shape_of_list(node.first_child()) + ")";
  return out;
}

// Builds a tree from its text form; every node is entered in `by_name`.
class Tree_Builder {
 public:
  Tree_Builder(Smp_Tree& tree, std::map<std::string, Test_Node*>& by_name)
      : tree_(tree), by_name_(by_name) {}

  void build(const std::string& text) {
    text_ = text;
    pos_ = 0;
    parse_list(nullptr);
  }

 private:
  void skip_blanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  void parse_list(Smp_Node* parent) {
    for (;;) {
      skip_blanks();
      if (pos_ >= text_.size() || text_[pos_] == ')') return;
      std::string name;
      while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) != 0)) {
        name += text_[pos_++];
      }
      auto* node = new Test_Node(name);
      by_name_[name] = node;
      if (parent == nullptr) {
        tree_.add_root(node);
      } else {
        parent->add_child(node);
      }
      skip_blanks();
      if (pos_ < text_.size() && text_[pos_] == '(') {
        ++pos_;
        parse_list(node);
        ++pos_;  // ')'
      }
    }
  }

  Smp_Tree& tree_;
  std::map<std::string, Test_Node*>& by_name_;
  std::string text_;
  std::size_t pos_ = 0;
};

// A tree built from its text form, with its nodes by name.
struct Named_Tree {
  explicit Named_Tree(const std::string& text) { Tree_Builder(tree, nodes).build(text); }
  Test_Node* operator[](const std::string& name) { return nodes.at(name); }

  Smp_Tree tree;
  std::map<std::string, Test_Node*> nodes;
};

}  // namespace tree_test
