#pragma once
// Comparison of a model with a newer revision of its file: products are matched by GlobalId,
// flagged unchanged, deleted, added or changed (geometry, identity or material, property sets),
// changed pairs are linked, and what carries a change is merged into the model's tree as a
// further root.
#include <cstdint>
#include "foundation/revision_flags.h"

class Ifc_Product;
class Ifc_Tree;
class Ifc_Tree_Node;

// Both trees share one text pool. The revision's file is already the last of the current tree's
// revision files. Returns the revision's root, now the last root of the current tree (null when
// the revision tree has no root).
Ifc_Tree_Node* compare_revisions(Ifc_Tree* current, Ifc_Tree* revision);

// What the newest comparison found, from the flags it left: products the newest revision (the
// tree's last root) added, products of the model it no longer holds, and products of the newest
// revision that changed against their older counterparts.
struct Revision_Change_Counts {
  uint64_t added = 0;
  uint64_t deleted = 0;
  uint64_t changed = 0;
};
Revision_Change_Counts count_revision_changes(const Ifc_Tree& tree);

bool is_comparable_product(Ifc_Product* product);
uint32_t identity_hash(const Ifc_Tree_Node* node);

bool property_sets_equal(const Ifc_Tree_Node* old_element, const Ifc_Tree_Node* new_element);
bool property_set_lists_equal(const Ifc_Tree_Node* old_branch, const Ifc_Tree_Node* new_branch);
bool child_property_sets_equal(const Ifc_Tree_Node* old_element, const Ifc_Tree_Node* new_element);
bool properties_equal(const Ifc_Tree_Node* old_set, const Ifc_Tree_Node* new_set);
// 0 when equal, 3 when different; reals within revision_round percent of the old value match.
int compare_property_values(const Ifc_Tree_Node* old_property, const Ifc_Tree_Node* new_property);

// Deletes the unchanged parts below the node; false (and the node deleted) when nothing stays.
bool prune_unchanged_nodes(Ifc_Tree_Node* node);
// Moves the revision root after the current tree's last root, renumbering its ids into the
// current tree and moving its objects there (the renumbering must be prepared).
void merge_revision_tree(Ifc_Tree_Node* last_root, Ifc_Tree_Node* revision_root);
