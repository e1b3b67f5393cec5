/*
 * Walks a project's systems, groups and zones trees and sees to it that each non-product object
 * there has a usable model node, found by id or newly made. Nodes already placed in the tree are
 * left alone; the others are registered and then adopted.
 */
#include "group_model_nodes.h"

#include <unordered_set>

#include "ifc/grp_tree_node.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_units.h"

namespace {

// Roots have no parent either, so a missing parent alone does not show that a node is outside the
// tree.
bool is_root_of(const Ifc_Tree* tree, const Ifc_Tree_Node* node) {
  for (const Smp_Node* r = tree->first_root(); r; r = r->next_sibling())
    if (r == node) return true;
  return false;
}

}  // namespace

void bind_group_model_nodes(Ifc_Tree* tree, Ifc_Project* project) {
  if (!tree || !project) return;
  // A group listed in several places shares one node.
  std::unordered_set<const Ifc_Node*> bound;
  for (Grp_Tree_Node* top :
       {project->systems_node(), project->groups_node(), project->zones_node()}) {
    if (!top) continue;
    const Smp_Node* end = top->next_after_subtree();
    for (Smp_Node* n = top->first_child(); n && n != end; n = n->next_in_tree()) {
      Ifc_Node* object = static_cast<Grp_Tree_Node*>(n)->object();
      if (!object || object->is_product() || !bound.insert(object).second) continue;
      Ifc_Tree_Node* node = find_node(object->id());
      if (node && node->object() == object && (node->get_parent() || is_root_of(tree, node)))
        continue;  // placed in the tree by a relationship
      // An unplaced node is reused only if it belongs to this very object.
      if (!node || node->get_parent() || node->object() != object) {
        node = new Ifc_Tree_Node(int32_t(object->id()), object->type_id());
        node->set_object(object);
      }
      register_node(node);
      tree->adopt_group_node(node);
    }
  }
}
