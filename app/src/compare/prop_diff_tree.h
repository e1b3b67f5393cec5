#pragma once
// The rows of the two-sided property list of the compare window: an object of one revision on the
// left, of another on the right, their own property sets and their components' sets merged by
// name. Plain data over model-tree nodes; nothing here knows a window.

#include <cstdint>

#include "foundation/smp_tree.h"

class Ifc_Tree_Node;

// Row kinds (the grid's handlers test these values).
enum Prop_Row_Kind : int32_t { ROW_PROPERTY = 4, ROW_COMPONENTS = 5, ROW_OBJECT = 6, ROW_TOP = 7 };

// Compare states of one row.
enum Prop_Row_State : int32_t { CMP_SAME = 0, CMP_ONE_SIDED = 1, CMP_CHANGED = 3 };

// Colours of the name column, as 0x00BBGGRR.
inline constexpr uint32_t k_diff_blue = 0xFF0000;
inline constexpr uint32_t k_diff_red = 0x0000FF;

// One row; the items are not owned. Deleting a row deletes its subtree.
class Prop_Tree_Node : public Smp_Node {
 public:
  Prop_Tree_Node(int32_t kind, int32_t state, Ifc_Tree_Node* left, Ifc_Tree_Node* right);

  int32_t kind;
  int32_t state;
  Ifc_Tree_Node* left;
  Ifc_Tree_Node* right;

  Prop_Tree_Node* first_row() const { return static_cast<Prop_Tree_Node*>(first_child()); }
  Prop_Tree_Node* next_row() const { return static_cast<Prop_Tree_Node*>(next_sibling()); }
  // The item of a side (0 left, 1 right).
  Ifc_Tree_Node* item(int side) const { return side == 0 ? left : right; }

  bool is_one_sided() const { return (left == nullptr) != (right == nullptr); }
  // A one-sided row under this row for every direct child of this row's item on that side.
  void add_side_children(int side);
  // The name column's colour: a leaf is 0 when the same, blue one-sided, red changed; a row with
  // children takes its children's (red wins over blue).
  uint32_t text_color() const;
};

// The list for two shown objects (either may be null): the top row, the comparison of their own
// property branches, then the "Components" group when any component row results. Null when
// neither object is given. The caller owns the root.
Prop_Tree_Node* build_difference_tree(Ifc_Tree_Node* first, Ifc_Tree_Node* second);

// The row's state, or a state in its subtree, is not the same.
bool row_has_difference(const Prop_Tree_Node* row);

// The pieces the tree is built of, for the window's own steps and the tests.
bool same_name(const Ifc_Tree_Node* a, const Ifc_Tree_Node* b);
Prop_Tree_Node* new_prop_row(Prop_Tree_Node* parent, Ifc_Tree_Node* item, int32_t state,
                             int side);
void compare_property_sets(Prop_Tree_Node* parent, Ifc_Tree_Node* p, Ifc_Tree_Node* q);
void add_one_sided_properties(Prop_Tree_Node* parent, Ifc_Tree_Node* branch, int side);
void add_one_sided_object_row(Prop_Tree_Node* parent, Ifc_Tree_Node* node, int side);
void add_object_row(Prop_Tree_Node* parent, Ifc_Tree_Node* l, Ifc_Tree_Node* r, int32_t state);
void compare_own_properties(Prop_Tree_Node* root);
void compare_children(Prop_Tree_Node* root);
