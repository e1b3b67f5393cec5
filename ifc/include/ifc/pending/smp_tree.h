#pragma once
// Stand-in for the generic tree of the containers branch (removed on merge).
#include <cstdint>

class Smp_Tree;

class Smp_Node {
 public:
  using Copy_Callback = void (*)(Smp_Node* source, Smp_Node* copy);
  using Compare = int (*)(const void*, const void*);

  Smp_Node() = default;
  Smp_Node(const Smp_Node&) = delete;
  Smp_Node& operator=(const Smp_Node&) = delete;
  virtual ~Smp_Node();
  virtual void sort_children(Compare compare, bool recursive);
  virtual Smp_Node* clone(Copy_Callback callback);
  virtual Smp_Node* copy_tree(Copy_Callback callback);
  virtual int get_check();
  virtual void set_check(int state);

  Smp_Node* parent() const { return parent_; }
  Smp_Node* first_child() const { return first_child_; }
  Smp_Node* last_child() const { return last_child_; }
  Smp_Node* next_sibling() const { return next_; }
  Smp_Node* prev_sibling() const { return prev_; }
  Smp_Tree* tree() const { return tree_; }
  uint16_t level() const { return level_; }
  int child_count() const;
  Smp_Node* next_in_tree() const;
  Smp_Node* next_after_subtree() const;
  Smp_Node* last_descendant() const;

  Smp_Node* add_child(Smp_Node* n);
  Smp_Node* add_first_child(Smp_Node* n);
  void unlink();
  void set_level(uint16_t level, Smp_Tree* tree);

  bool is_expanded() const { return (flags_ & 0x10) != 0; }
  bool children_hidden() const { return (flags_ & 0x08) != 0; }
  void set_children_hidden(bool b) { set_flag(0x08, b); }
  void set_expanded(bool b) { set_flag(0x10, b); }
  void set_check_state(int state) { flags_ = uint8_t((flags_ & ~3) | (state & 3)); }
  int check_state() const { return flags_ & 3; }

 private:
  void set_flag(uint8_t bit, bool b) { flags_ = uint8_t(b ? (flags_ | bit) : (flags_ & ~bit)); }
  friend class Smp_Tree;
  Smp_Node* parent_ = nullptr;
  Smp_Node* first_child_ = nullptr;
  Smp_Node* last_child_ = nullptr;
  Smp_Node* prev_ = nullptr;
  Smp_Node* next_ = nullptr;
  Smp_Tree* tree_ = nullptr;
  uint16_t level_ = 0;
  uint8_t flags_ = 0;
};

class Smp_Tree {
 public:
  Smp_Tree() = default;
  Smp_Tree(const Smp_Tree&) = delete;
  Smp_Tree& operator=(const Smp_Tree&) = delete;
  virtual ~Smp_Tree();
  Smp_Node* first_root() const { return first_root_; }
  Smp_Node* add_root(Smp_Node* node);
  void clear();
  void begin_update() { ++update_lock_; }
  void end_update();
  void recount();
  int32_t node_count() const { return count_; }

 private:
  friend class Smp_Node;
  int32_t count_ = 0;
  Smp_Node* first_root_ = nullptr;
  int32_t update_lock_ = 0;
};
