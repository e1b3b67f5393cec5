// The click of the viewing mode (select the product under the cursor, add it with Ctrl, clear on
// empty background) and the selection of model-tree nodes with their descendants.
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "frame_support.h"
#include "render/ifc_renderer.h"

namespace {

// The node and every node of its subtree, in pre-order.
template <class Visit>
void for_each_in_subtree(Ifc_Tree_Node* node, bool descendants, Visit visit) {
  visit(node);
  if (!descendants) return;
  const Smp_Node* end = node->next_after_subtree();
  for (Smp_Node* n = node->next_in_tree(); n && n != end; n = n->next_in_tree())
    visit(static_cast<Ifc_Tree_Node*>(n));
}

}  // namespace

bool IfcRenderer::select_node(Ifc_Tree_Node* node, bool value, bool openings, bool rebuild) {
  if (!node) return false;
  if (node->get_product()) node->set_selected(value);
  for_each_in_subtree(node, true, [&](Ifc_Tree_Node* n) {
    if (n != node && n->get_product() && (openings || !n->is_opening())) n->set_selected(value);
  });
  if (rebuild) rebuild_selection();
  return true;
}

void IfcRenderer::select_subtree(Ifc_Tree_Node* node, bool value, bool descendants) {
  if (!node) return;
  if (node->get_product()) node->set_selected(value);
  for_each_in_subtree(node, descendants, [&](Ifc_Tree_Node* n) {
    if (n != node && n->get_product() && !n->is_opening()) n->set_selected(value);
  });
  if (selecting.selection_updates_suspended <= 0) rebuild_selection();
}

void IfcRenderer::select_only(Ifc_Tree_Node* node) {
  clear_selection();
  select_subtree(node, true, true);
}

void IfcRenderer::selection_click(bool toggle) {
  Ifc_Tree_Node* node = pick.hover_product ? pick.hover_product->tree_node() : nullptr;
  if (scene.model) {
    if (node && toggle) {
      select_subtree(node, !node->is_selected(), true);
    } else if (node) {
      select_only(node);
    } else if (!toggle && !selecting.keep_selection) {
      clear_selection();
    }
  }
  Vector3d min, max;
  if (pick.hover_product && pick.hover_product->get_world_box(min, max)) {
    Vector3d offset = pick.hover_point - min;
    if (camera.field_of_view == 0) {
      const Vector3d axis = camera.view_axis();
      offset = offset - axis * axis.dot(offset);
    }
    host_->set_offset_point(offset);
  }
  if (OnSelectNode) OnSelectNode(*this);
}
