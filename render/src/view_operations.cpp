// What the view shows and which products are selected: the visibility operations on model-tree
// nodes, the selection operations that work on the tree, the three keys on the selection, the
// fitting of the camera to the model, the selection or a node, and the placement of the flat
// projections. The caller recolours and redraws after a visibility change.
#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <vector>

#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "render/ifc_renderer.h"
#include "render/render.h"

namespace {

void show(Ifc_Tree_Node* node) {
  node->set_visible(true);
  node->set_transparent(false);
}

void show_transparent(Ifc_Tree_Node* node) {
  node->set_visible(true);
  node->set_transparent(true);
}

void hide(Ifc_Tree_Node* node) { node->set_visible(false); }

// Every node of the model, in pre-order.
template <class Visit>
void for_each_node(Ifc_Tree* model, Visit visit) {
  if (!model) return;
  for (Smp_Node* n = model->first_root(); n; n = n->next_in_tree())
    visit(static_cast<Ifc_Tree_Node*>(n));
}

// The node and, when asked, every node below it.
template <class Visit>
void for_each_below(Ifc_Tree_Node* node, bool descendants, Visit visit) {
  if (!node) return;
  visit(node);
  if (!descendants) return;
  const Smp_Node* end = node->next_after_subtree();
  for (Smp_Node* n = node->next_in_tree(); n && n != end; n = n->next_in_tree())
    visit(static_cast<Ifc_Tree_Node*>(n));
}

// Pixels every zoom operation leaves free around what it fits.
constexpr int32_t zoom_margin = 40;

}  // namespace

// ---- visibility

void IfcRenderer::show_all() { for_each_node(scene.model, show); }
void IfcRenderer::hide_all() { for_each_node(scene.model, hide); }
void IfcRenderer::show_all_transparent() { for_each_node(scene.model, show_transparent); }

void IfcRenderer::show_node(Ifc_Tree_Node* node, bool descendants) {
  if (scene.model) for_each_below(node, descendants, show);
}
void IfcRenderer::hide_node(Ifc_Tree_Node* node, bool descendants) {
  if (scene.model) for_each_below(node, descendants, hide);
}
void IfcRenderer::show_node_transparent(Ifc_Tree_Node* node, bool descendants) {
  if (scene.model) for_each_below(node, descendants, show_transparent);
}

void IfcRenderer::hide_selected() {
  if (scene.model)
    for (Ifc_Tree_Node* node : selecting.selection) hide(node);
}
void IfcRenderer::show_selected() {
  if (scene.model)
    for (Ifc_Tree_Node* node : selecting.selection) show(node);
}
void IfcRenderer::show_selected_transparent() {
  if (scene.model)
    for (Ifc_Tree_Node* node : selecting.selection) show_transparent(node);
}

void IfcRenderer::show_rest() {
  for_each_node(scene.model, [](Ifc_Tree_Node* n) {
    if (!n->is_selected()) show(n);
  });
}
void IfcRenderer::hide_rest() {
  for_each_node(scene.model, [](Ifc_Tree_Node* n) {
    if (n->is_selected()) return;
    hide(n);
    n->set_transparent(false);
  });
}
void IfcRenderer::show_rest_transparent() {
  for_each_node(scene.model, [](Ifc_Tree_Node* n) {
    if (!n->is_selected()) show_transparent(n);
  });
}

void IfcRenderer::isolate_selection() {
  if (!scene.model) return;
  hide_all();
  show_selected();
}

void IfcRenderer::ghost_rest() {
  if (!scene.model) return;
  show_all_transparent();
  show_selected();
}

// ---- selection on the tree

void IfcRenderer::unselect_openings(Ifc_Tree_Node* node) {
  auto unselect = [](Ifc_Tree_Node* n) {
    if (n->is_opening() && n->get_product()) n->set_selected(false);
  };
  if (node) {
    for_each_below(node, true, unselect);
  } else {
    for_each_node(scene.model, unselect);
  }
  rebuild_selection();
}

void IfcRenderer::select_parents() {
  // The list changes as parents are selected: walk a copy.
  const std::vector<Ifc_Tree_Node*> selected(selecting.selection.begin(),
                                             selecting.selection.end());
  for (Ifc_Tree_Node* node : selected) {
    auto* parent = node ? node->parent_node() : nullptr;
    if (!parent) continue;
    if (parent->get_product()) parent->set_selected(true);
    for_each_below(parent, true, [&](Ifc_Tree_Node* n) {
      if (n != parent && n->get_product() && !n->is_opening()) n->set_selected(true);
    });
  }
  rebuild_selection();
  update_selection_box();
}

void IfcRenderer::suspend_selection_updates() { ++selecting.selection_updates_suspended; }

void IfcRenderer::resume_selection_updates() {
  if (--selecting.selection_updates_suspended == 0) rebuild_selection();
}

void IfcRenderer::update_selection_box() {
  // Inside a paint the frame's framebuffer stays bound: the matrices are reset only where the
  // view's context is already current.
  if (render && context_current()) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, render->light0_position());
    glLightfv(GL_LIGHT1, GL_POSITION, render->light1_position());
    camera.load_matrix();
  }
  selecting.selection_box.reset();
  for (Ifc_Tree_Node* node : selecting.selection)
    if (node)
      node->get_state_bounds(selecting.selection_box.min, selecting.selection_box.max, false);
}

double IfcRenderer::selection_size() {
  if (selecting.selection_box.min.x == DBL_MAX) return 0;
  return (selecting.selection_box.max - selecting.selection_box.min).length();
}

// ---- keys

void IfcRenderer::key_press(char16_t key) {
  if (selecting.selection.count() == 0) return;
  constexpr char16_t backspace = 8;
  if (key == backspace) {
    select_parents();
    pick.hover_product = nullptr;
    if (OnSelectNode) OnSelectNode(*this);
  } else if (key == u'-') {
    for (Ifc_Tree_Node* node : selecting.selection) {
      if (node->is_visible()) {
        node->set_transparent(false);
      } else {
        node->set_visible(true);
      }
    }
    update_projection_planes();
    if (OnShowHideNode) OnShowHideNode(*this);
  } else if (key == u'.') {
    for (Ifc_Tree_Node* node : selecting.selection) {
      if (node->is_transparent()) {
        node->set_visible(false);
      } else {
        node->set_transparent(true);
      }
    }
    update_projection_planes();
    if (OnShowHideNode) OnShowHideNode(*this);
  } else {
    return;
  }
  update_colors(&view_options);
  invalidate(false);
}

// ---- fitting the camera

void IfcRenderer::zoom_to_bounds(const OpenGL::BoundingBox& box) {
  if (box.is_empty() || !make_current()) return;
  zoom_to_box(box.min, box.max, zoom_margin);
  host_->update_regenerate_button();
}

void IfcRenderer::zoom_all() {
  OpenGL::BoundingBox box;
  for (Ifc_Product* product : scene.products) {
    const Ifc_Tree_Node* node = product->tree_node();
    Vector3d min, max;
    if (node && node->is_active() && product->get_world_box(min, max)) {
      box.add(min);
      box.add(max);
    }
  }
  zoom_to_bounds(box);
}

void IfcRenderer::zoom_to_selection() {
  if (selecting.selection.count() == 0) return;
  OpenGL::BoundingBox box;
  for (Ifc_Tree_Node* node : selecting.selection)
    if (node) node->get_state_bounds(box.min, box.max, false);
  zoom_to_bounds(box);
}

void IfcRenderer::zoom_to_node(Ifc_Tree_Node* node) {
  if (!node) return;
  OpenGL::BoundingBox box;
  node->get_state_bounds(box.min, box.max, false);
  zoom_to_bounds(box);
}

// ---- the flat projections

void IfcRenderer::update_projection_planes() {
  ViewOptions& o = view_options;
  if (o.projections != 1) return;
  scene.model_box.reset();
  if (scene.model) {
    if (auto* root = static_cast<Ifc_Tree_Node*>(scene.model->first_root()))
      root->get_state_bounds(scene.model_box.min, scene.model_box.max, true);
  }
  o.projection_centre = Vector3d();
  o.projection_half_size = Vector3d();
  o.projection_spacing = 0;
  if (scene.model_box.is_empty()) return;
  const Vector3d size = scene.model_box.max - scene.model_box.min;
  o.projection_centre = (scene.model_box.min + scene.model_box.max) * 0.5;
  o.projection_half_size = size * 0.5;
  const double f = o.projection_spacing_factor;
  switch (o.projection_layout) {
    case 4:
      o.projection_spacing = f * size.y / 2;
      break;
    case 5:
      o.projection_spacing = f * size.x / 2;
      break;
    default:
      o.projection_spacing = f * std::min({size.x, size.y, size.z});
      break;
  }
}
