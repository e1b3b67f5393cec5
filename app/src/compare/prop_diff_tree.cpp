/*
 * Merges two objects' properties and components by name into one tree of rows marked same,
 * one-sided or changed. build_difference_tree makes the top row, then compare_own_properties and
 * compare_children hang their rows below it. Both walk two sibling lists in step and, where the
 * names part, search ahead for the point where they meet again. Rows only point at model nodes, so
 * the model must outlive the tree. Container rows keep the state they were created with, so
 * row_has_difference and text_color look through the subtree.
 */
#include "compare/prop_diff_tree.h"

#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/revision_compare.h"

namespace {

Ifc_Tree_Node* next_of(const Ifc_Tree_Node* n) { return n ? n->next_sibling_node() : nullptr; }

// The rows the program generates (location, geometry, the change itself) are not the object's
// properties: they differ between revisions by nature and are left out of the comparison.
Ifc_Tree_Node* kept(Ifc_Tree_Node* n) {
  while (n && n->is_calculated()) n = n->next_sibling_node();
  return n;
}
Ifc_Tree_Node* first_kept(const Ifc_Tree_Node* parent) {
  return parent ? kept(parent->first_child_node()) : nullptr;
}
Ifc_Tree_Node* next_kept(const Ifc_Tree_Node* n) { return kept(n->next_sibling_node()); }

Ifc_Tree_Node* branch_of(const Ifc_Tree_Node* n) {
  return n ? n->find_property_branch() : nullptr;
}

// The first node after `from` (to the end of its list) whose name matches `name_of`.
Ifc_Tree_Node* find_after(const Ifc_Tree_Node* from, const Ifc_Tree_Node* name_of) {
  // The search starts behind `from`, so a hit lies at least one node further on and a caller that
  // walks up to it makes progress.
  for (Ifc_Tree_Node* x = next_kept(from); x; x = next_kept(x))
    if (same_name(x, name_of)) return x;
  return nullptr;
}

// A one-sided row for a node of one list, with its children when it holds properties.
void add_unmatched(Prop_Tree_Node* parent, Ifc_Tree_Node* node, int side) {
  Prop_Tree_Node* row = new_prop_row(parent, node, CMP_ONE_SIDED, side);
  if (node->has_properties()) row->add_side_children(side);
}

// Components the pairing walks past: the property branch, openings and spaces.
bool skipped_component(const Ifc_Tree_Node* n) {
  return n->type_id() == ifc_type::Ost_PropertyBranch || n->is_opening() ||
         n->type_id() == ifc_type::IfcSpace;
}

Ifc_Tree_Node* skip_components(Ifc_Tree_Node* n) {
  while (n && skipped_component(n)) n = n->next_sibling_node();
  return n;
}

}  // namespace

Prop_Tree_Node::Prop_Tree_Node(int32_t row_kind, int32_t row_state, Ifc_Tree_Node* l,
                               Ifc_Tree_Node* r)
    : kind(row_kind), state(row_state), left(l), right(r) {
  set_expanded(true);
}

void Prop_Tree_Node::add_side_children(int side) {
  const Ifc_Tree_Node* owner = item(side);
  if (!owner) return;
  for (Ifc_Tree_Node* c = first_kept(owner); c; c = next_kept(c))
    new_prop_row(this, c, CMP_ONE_SIDED, side);
}

uint32_t Prop_Tree_Node::text_color() const {
  // The row's own state counts only when it has no children. Children same, blue, same give blue,
  // because 0 does not overwrite a colour; blue then red gives red and ends the loop.
  if (first_row()) {
    uint32_t colour = 0;
    for (const Prop_Tree_Node* c = first_row(); c; c = c->next_row()) {
      const uint32_t child = c->text_color();
      if (child != 0) colour = child;
      if (child == k_diff_red) break;
    }
    return colour;
  }
  if (state == CMP_SAME) return 0;
  return is_one_sided() ? k_diff_blue : k_diff_red;
}

bool same_name(const Ifc_Tree_Node* a, const Ifc_Tree_Node* b) {
  // Revisions share their model's text pool: one pointer per distinct text.
  return a->get_name() == b->get_name();
}

Prop_Tree_Node* new_prop_row(Prop_Tree_Node* parent, Ifc_Tree_Node* item, int32_t state,
                             int side) {
  auto* row = new Prop_Tree_Node(ROW_PROPERTY, state, side == 0 ? item : nullptr,
                                 side == 0 ? nullptr : item);
  parent->add_child(row);
  return row;
}

// Adds one row for the pair p and q and merges their children below it, recursing where both
// children hold properties themselves. Left A, C against right A, B, C pairs A, finds C behind B,
// adds B as right-only and then pairs C. Order matters: left X, Y against right Y, X gives a
// right-only Y, a paired X and a left-only Y.
void compare_property_sets(Prop_Tree_Node* parent, Ifc_Tree_Node* p, Ifc_Tree_Node* q) {
  auto* row = new Prop_Tree_Node(ROW_PROPERTY, CMP_SAME, p, q);
  parent->add_child(row);
  Ifc_Tree_Node* a = first_kept(p);
  Ifc_Tree_Node* b = first_kept(q);
  while (a && b) {
    if (!same_name(a, b)) {
      // The right list is searched first: where both would resynchronise, the right-hand nodes
      // count as added.
      if (Ifc_Tree_Node* x = find_after(b, a)) {
        for (; b != x; b = next_kept(b)) add_unmatched(row, b, 1);
        // No step forward here: a and b now have the same name, and the next round pairs them.
        continue;
      }
      if (Ifc_Tree_Node* x = find_after(a, b)) {
        for (; a != x; a = next_kept(a)) add_unmatched(row, a, 0);
        continue;
      }
      add_unmatched(row, a, 0);
      add_unmatched(row, b, 1);
    } else if (a->has_properties() && b->has_properties()) {
      compare_property_sets(row, a, b);
    } else {
      // Reached also when only one of the two holds properties; the pair is then judged by
      // compare_property_values alone.
      const int differs = compare_property_values(a, b);
      row->add_child(new Prop_Tree_Node(ROW_PROPERTY, differs == 0 ? CMP_SAME : CMP_CHANGED, a, b));
    }
    a = next_kept(a);
    b = next_kept(b);
  }
  for (; a; a = next_kept(a)) add_unmatched(row, a, 0);
  for (; b; b = next_kept(b)) {
    Prop_Tree_Node* added = new_prop_row(row, b, CMP_ONE_SIDED, 1);
    if (b->type_id() == ifc_type::IfcPropertySet) added->add_side_children(1);
  }
}

void add_one_sided_properties(Prop_Tree_Node* parent, Ifc_Tree_Node* branch, int side) {
  for (Ifc_Tree_Node* s = first_kept(branch); s; s = next_kept(s))
    new_prop_row(parent, s, CMP_ONE_SIDED, side)->add_side_children(side);
}

void add_one_sided_object_row(Prop_Tree_Node* parent, Ifc_Tree_Node* node, int side) {
  // The branch is tested before anything is created, so a component without one leaves no row.
  // add_object_row adds its row first and keeps it even when neither side has a branch.
  Ifc_Tree_Node* branch = branch_of(node);
  if (!branch) return;
  auto* row = new Prop_Tree_Node(ROW_OBJECT, CMP_ONE_SIDED, side == 0 ? node : nullptr,
                                 side == 0 ? nullptr : node);
  parent->add_child(row);
  add_one_sided_properties(row, branch, side);
}

void add_object_row(Prop_Tree_Node* parent, Ifc_Tree_Node* l, Ifc_Tree_Node* r, int32_t state) {
  auto* row = new Prop_Tree_Node(ROW_OBJECT, state, l, r);
  parent->add_child(row);
  Ifc_Tree_Node* pl = branch_of(l);
  Ifc_Tree_Node* pr = branch_of(r);
  if (!pl && !pr) return;
  if (!pl) return add_one_sided_properties(row, pr, 1);
  if (!pr) return add_one_sided_properties(row, pl, 0);
  // Sets of a component that find no partner in this walk get no row.
  Ifc_Tree_Node* sr = first_kept(pr);
  // The right cursor moves only on a match: left A, B against right B passes over A and pairs B
  // with B.
  for (Ifc_Tree_Node* sl = first_kept(pl); sl && sr; sl = next_kept(sl)) {
    if (same_name(sl, sr)) {
      compare_property_sets(row, sl, sr);
      sr = next_kept(sr);
    }
  }
}

void compare_own_properties(Prop_Tree_Node* root) {
  Ifc_Tree_Node* l = branch_of(root->left);
  Ifc_Tree_Node* r = branch_of(root->right);
  if (l && r) compare_property_sets(root, l, r);
  else if (r) add_one_sided_properties(root, r, 1);
  else if (l) add_one_sided_properties(root, l, 0);
}

void compare_children(Prop_Tree_Node* root) {
  // The group stays detached from the root until the end, so that an empty one can be deleted
  // without leaving a heading.
  auto* group = new Prop_Tree_Node(ROW_COMPONENTS, CMP_SAME, nullptr, nullptr);
  Ifc_Tree_Node* l = root->left ? root->left->first_child_node() : nullptr;
  Ifc_Tree_Node* r = root->right ? root->right->first_child_node() : nullptr;
  for (;;) {
    // Skipping runs at the top of each round because both the resynchronising loops and the step
    // at the bottom can leave a cursor on an opening or a space.
    l = skip_components(l);
    r = skip_components(r);
    if (!l && !r) break;
    if (!l) {
      add_one_sided_object_row(group, r, 1);
    } else if (!r) {
      add_one_sided_object_row(group, l, 0);
    } else if (same_name(l, r)) {
      add_object_row(group, l, r, CMP_SAME);
    } else if (Ifc_Tree_Node* x = find_after(r, l)) {
      // Nodes passed over are reported as they are, openings and spaces too.
      for (; r != x; r = r->next_sibling_node()) add_object_row(group, nullptr, r, CMP_ONE_SIDED);
      continue;
    } else if (Ifc_Tree_Node* y = find_after(l, r)) {
      for (; l != y; l = l->next_sibling_node()) add_object_row(group, l, nullptr, CMP_ONE_SIDED);
      continue;
    } else {
      // Two names that occur nowhere further on share one row as a change, where
      // compare_property_sets would make two one-sided rows.
      add_object_row(group, l, r, CMP_CHANGED);
    }
    l = next_of(l);
    r = next_of(r);
  }
  if (group->first_child()) root->add_child(group);
  else delete group;
}

Prop_Tree_Node* build_difference_tree(Ifc_Tree_Node* first, Ifc_Tree_Node* second) {
  if (!first && !second) return nullptr;
  auto* root = new Prop_Tree_Node(ROW_TOP, CMP_SAME, first, second);
  compare_own_properties(root);
  compare_children(root);
  return root;
}

bool row_has_difference(const Prop_Tree_Node* row) {
  // A property set's row is created as same whatever its children turn out to be, so a same state
  // does not settle the answer and the subtree is searched up to the first difference.
  if (row->state != CMP_SAME) return true;
  for (const Prop_Tree_Node* c = row->first_row(); c; c = c->next_row())
    if (row_has_difference(c)) return true;
  return false;
}
