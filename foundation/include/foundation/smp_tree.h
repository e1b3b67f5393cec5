#pragma once
// Intrusive generic tree: every hierarchical structure of the program (model tree, layer tree,
// property trees, XML elements, tree-grid rows) derives its nodes from Smp_Node.
//
// Nodes are owned by their parent (roots by their Smp_Tree) and deleted through the virtual
// destructor, which deletes the whole subtree. Structure changes take a detached node (no parent,
// no previous sibling); a detached node may head a chain of siblings, which is inserted as a
// whole. Inserting a node that is linked elsewhere, or into its own subtree, is a caller error
// (checked by assertions in debug builds); use move_node to move a linked node.
//
// A model holds millions of nodes, so a node keeps four links: the up link (the parent, or for a
// root its tree, told apart by the low bit), the first child, and the two sibling links. The
// first child's previous-sibling link holds the last child (read through last_child and
// prev_sibling, which answer as if the links were separate); a node's tree is found at its root.

#include <cstdint>

class Smp_Tree;

class Smp_Node {
 public:
  // Check state in flag bits 0-1.
  static constexpr int check_off = 0;
  static constexpr int check_on = 1;
  static constexpr int check_mixed = 2;
  static constexpr int check_none = 3;

  static constexpr std::uint8_t flag_check_mask = 0x03;
  static constexpr std::uint8_t flag_hidden = 0x04;
  static constexpr std::uint8_t flag_children_hidden = 0x08;
  static constexpr std::uint8_t flag_expanded = 0x10;
  static constexpr std::uint8_t flag_row_checked = 0x20;

  // Position codes of insert and move_node.
  enum Position : int {
    pos_first_child = 0,
    pos_last_child = 1,
    pos_before = 2,
    pos_after = 3,
    pos_first_sibling = 4,
    pos_last_sibling = 5,
  };

  // Receives the addresses of two node pointers; negative, zero or positive like strcmp.
  using Compare = int (*)(Smp_Node* const* a, Smp_Node* const* b);
  // Called by copy_tree with each source node and its fresh copy.
  using Copy_Callback = void (*)(const Smp_Node* source, Smp_Node* copy);

  Smp_Node() = default;
  Smp_Node(const Smp_Node&) = delete;
  Smp_Node& operator=(const Smp_Node&) = delete;

  // Deletes every child (whole subtrees), then unlinks this node.
  virtual ~Smp_Node();

  // Sorts the child list with compare (not stable); when recursive, every child's children are
  // sorted first. Levels, tree and count do not change. No compare or no children: nothing.
  // If compare throws, the child list is left as it was.
  virtual void sort_children(Compare compare, bool recursive);
  // A copy of this node alone, without links; the base class has no payload and returns null.
  virtual Smp_Node* clone(Copy_Callback callback) const;
  // Deep copy as a detached subtree (null when clone gives null).
  virtual Smp_Node* copy_tree(Copy_Callback callback) const;
  // The node's own check state; the base reads flag bits 0-1.
  virtual int get_check() const;
  // The base stores the state in flag bits 0-1.
  virtual void set_check(int state);

 protected:
  // Called on the parent once `child` has left its child list (unlinked, moved away or deleted),
  // so that a node keeping pointers to some of its children forgets the one that left and never
  // names a freed node. The base does nothing; while the parent itself is being destroyed, the
  // base's version is the one that runs.
  virtual void child_unlinked(Smp_Node* child);

 public:
  // --- links and fields
  Smp_Node* get_parent() const {
    return (up_ & root_tag) != 0 ? nullptr : reinterpret_cast<Smp_Node*>(up_);
  }
  Smp_Node* first_child() const { return first_child_; }
  Smp_Node* last_child() const { return first_child_ != nullptr ? first_child_->prev_ : nullptr; }
  Smp_Node* prev_sibling() const {
    const Smp_Node* parent = get_parent();
    return parent != nullptr && parent->first_child_ == this ? nullptr : prev_;
  }
  Smp_Node* next_sibling() const { return next_; }
  // The owning tree, found at the top of the node's branch; null while detached.
  Smp_Tree* tree() const;
  std::uint16_t level() const { return level_; }
  std::uint8_t flags() const { return flags_; }

  // --- navigation (none of these changes the tree)
  int child_count() const;
  // The parent's first child; for a root, the start of the previous-sibling links.
  Smp_Node* first_sibling() const;
  // The parent's last child; for a root, the end of the next-sibling links.
  Smp_Node* last_sibling() const;
  // Pre-order successor over the whole tree; null after the last node.
  Smp_Node* next_in_tree() const;
  // Next sibling, else the next sibling of the nearest ancestor that has one; null at the end.
  Smp_Node* next_after_subtree() const;
  // Pre-order predecessor; null before the first root.
  Smp_Node* prev_in_tree() const;
  // Follows last-child links down; the node itself when it has no children.
  Smp_Node* last_descendant() const;
  // Next row of a tree view: collapsed or children-hidden subtrees are not entered, hidden nodes
  // are skipped with their subtrees.
  Smp_Node* next_visible() const;

  // --- structure changes; each takes a detached node (or chain) and returns it
  Smp_Node* add_first_child(Smp_Node* n);
  // n (with any siblings chained after it) becomes the last child(ren).
  Smp_Node* add_child(Smp_Node* n);
  Smp_Node* insert_before(Smp_Node* n);
  Smp_Node* insert_after(Smp_Node* n);
  Smp_Node* insert_first_sibling(Smp_Node* n);
  Smp_Node* insert_last_sibling(Smp_Node* n);
  // Position codes 0-5 (see Position); any other code changes nothing and returns null.
  Smp_Node* insert(Smp_Node* n, int position);
  // Unlinks n wherever it is and inserts it by position code relative to this node. An invalid
  // code, a null n, or a target inside n's own subtree changes nothing and returns null.
  Smp_Node* move_node(Smp_Node* n, int position);
  // Detaches this node with its subtree (levels from 0, no tree). The tree's count drops by one
  // for a leaf and is recounted for a subtree, unless the tree's update lock is held.
  void unlink();
  void delete_children();
  // Stores the level in this node and its subtree (level + 1 per generation); each node is
  // counted into the tree when tree is not null. (The tree a node belongs to follows from the
  // links to its root.)
  void set_level(std::uint16_t level, Smp_Tree* tree);

  // --- flags
  bool is_hidden() const { return (flags_ & flag_hidden) != 0; }
  bool is_children_hidden() const { return (flags_ & flag_children_hidden) != 0; }
  bool is_expanded() const { return (flags_ & flag_expanded) != 0; }
  bool is_row_checked() const { return (flags_ & flag_row_checked) != 0; }
  int check_state() const { return flags_ & flag_check_mask; }
  void set_hidden(bool on) { set_flag(flag_hidden, on); }
  void set_children_hidden(bool on) { set_flag(flag_children_hidden, on); }
  void set_expanded(bool on) { set_flag(flag_expanded, on); }
  void set_row_checked(bool on) { set_flag(flag_row_checked, on); }
  // Stores bits 0-1 and keeps the other flags.
  void set_check_state(int state);
  // Recomputes the check states of the subtree bottom-up and returns this node's new state:
  // children and the node's own get_check agree -> that state, disagree -> mixed, none -> none.
  int update_check_state();

 private:
  friend class Smp_Tree;

  // Low bit of up_: the rest is the tree of a root rather than a parent.
  static constexpr std::uintptr_t root_tag = 1;

  void set_flag(std::uint8_t bit, bool on);
  // Sorts this node's n (two or more) children by compare and relinks them.
  void sort_child_list(Compare compare, std::uint32_t n);
  // The up link of a node placed under parent, or as a root of tree when parent is null.
  static std::uintptr_t up_link(Smp_Node* parent, Smp_Tree* tree);
  // Links the chain head..tail between prev and next under parent (prev/next may be null) and
  // gives every chain node's subtree its level and tree. anchor is the node the insertion is
  // relative to (checked in debug builds not to lie inside the chain's subtrees).
  static void link_chain(const Smp_Node* anchor, Smp_Node* head, Smp_Node* parent, Smp_Node* prev,
                         Smp_Node* next, std::uint16_t level, Smp_Tree* tree);
  bool is_in_subtree_of(const Smp_Node* ancestor) const;

  std::uintptr_t up_ = 0;  // parent, or root_tag | tree for a root, 0 while detached
  Smp_Node* first_child_ = nullptr;
  Smp_Node* prev_ = nullptr;  // for a first child: the last child of its parent
  Smp_Node* next_ = nullptr;
  std::uint16_t level_ = 0;
  std::uint8_t flags_ = 0;
};

// A generic node whose first added field is an int identity value (rows of the plan control).
class Smp_Node_Ex : public Smp_Node {
 public:
  Smp_Node_Ex() = default;
  explicit Smp_Node_Ex(int id) : id_(id) {}
  int id() const { return id_; }
  void set_id(int id) { id_ = id; }

 private:
  int id_ = 0;
};

// Holds the roots (linked as siblings) and the node count. Deleting the tree deletes every root.
class Smp_Tree {
 public:
  Smp_Tree() = default;
  Smp_Tree(const Smp_Tree&) = delete;
  Smp_Tree& operator=(const Smp_Tree&) = delete;
  virtual ~Smp_Tree();

  // Appends the node (or chain) after the last root, with level 0 for its subtree.
  Smp_Node* add_root(Smp_Node* node);
  // Inserts the node (or chain) before the first root and makes it the first root.
  Smp_Node* insert_root(Smp_Node* node);
  // With null: the last root; with a node: that node's last child. Null for an empty list.
  Smp_Node* last_root(const Smp_Node* node = nullptr) const;
  void clear();
  void recount();
  // Sorts the children of every root recursively; the roots keep their order.
  void sort(Smp_Node::Compare compare);
  void begin_update() { ++update_lock_; }
  // Recounts when the lock falls from 1 to 0.
  void end_update();

  Smp_Node* first_root() const { return first_root_; }
  // Exact only while the update lock is 0.
  std::int32_t count() const { return count_; }
  std::int32_t update_lock() const { return update_lock_; }

 private:
  friend class Smp_Node;

  std::int32_t count_ = 0;
  Smp_Node* first_root_ = nullptr;
  std::int32_t update_lock_ = 0;
};
