// Attaching a model to a 3D view: the model box, the storey sets, the product list and what an
// attachment clears (selection, measurements, cutting planes), and the storey spreading that puts
// the model back together.
#include <algorithm>
#include <cmath>
#include <utility>

#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "render/gl_display_list_compiler.h"
#include "render/ifc_renderer.h"
#include "render/product_colours.h"
#include "ifc/spatial_types.h"

namespace {

// Storeys and the facility parts that stand for them.
bool is_storey(const Ifc_Tree_Node* node) {
  return node && node->object() && ifc_is_storey_type(node->object()->type_id());
}

// The box of the product's solids and mapped items: its world box without the spread shift.
bool local_box_of(const Ifc_Product& product, Vector3d& min, Vector3d& max) {
  if (!product.get_world_box(min, max)) return false;
  min = min - product.display_shift;
  max = max - product.display_shift;
  return true;
}

void widen(OpenGL::BoundingBox& box, const Vector3d& min, const Vector3d& max) {
  box.add(min);
  box.add(max);
}

Vector3d box_centre(const Ifc_Product& product) {
  Vector3d min, max;
  if (!product.get_world_box(min, max)) return Vector3d();
  return (min + max) * 0.5;
}

}  // namespace

std::vector<Ifc_Product*> IfcRenderer::model_products(const Ifc_Tree* tree) {
  std::vector<Ifc_Product*> products;
  if (!tree) return products;
  for (Ifc_Tree_Node* n = static_cast<Ifc_Tree_Node*>(tree->first_root()); n; n = next_past_rows(n))
    if (Ifc_Product* product = n->get_product()) products.push_back(product);
  return products;
}

void IfcRenderer::set_model(Ifc_Tree* tree) {
  // Products free their display lists when the model goes: the view's GL context does it.
  install_gl_display_list_deleter();
  frame.batch_size = 1000;
  scene.model = tree;
  scene.colours_pending = false;

  scene.model_box.reset();
  if (tree) {
    scene.model_box.min = tree->box_min;
    scene.model_box.max = tree->box_max;
    if (scene.model_box.is_empty()) {
      scene.model_box.reset();
      if (auto* root = static_cast<Ifc_Tree_Node*>(tree->first_root()))
        root->get_state_bounds(scene.model_box.min, scene.model_box.max, true);
      tree->box_min = scene.model_box.min;
      tree->box_max = scene.model_box.max;
    }
  }

  clear_selection();
  clear_measurements();

  scene.storeys.clear();
  if (tree) {
    for (Ifc_Tree_Node* node = static_cast<Ifc_Tree_Node*>(tree->first_root()); node;
         node = next_past_rows(node)) {
      if (!is_storey(node)) continue;
      Storey storey;
      storey.node = node;
      OpenGL::init_bounds(storey.min, storey.max);
      node->get_bounds(storey.min, storey.max);
      storey_elevation_of(node, storey);
      if (storey.min.x != DBL_MAX) scene.storeys.insert(storey);
    }
  }
  rebuild_merged_storeys();
  spread_storeys(0, 0, 0);
  rebuild_product_list();
  prepare_display_lists();
  minimap.needs_fit = true;

  measurements.coordinates_origin = tree ? -tree->project_offset() : Vector3d();
  view_options.cutting_enabled = false;
  clear_cutting_planes();
  interaction.mode = 0;
}

void IfcRenderer::rebuild_merged_storeys() {
  scene.merged_storeys.clear();
  Lay_Tree* layers = host_->layer_tree();
  if (!layers || !layers->first_root()) return;
  for (Smp_Node* n = layers->first_root(); n; n = n->next_in_tree()) {
    auto* layer_node = static_cast<Lay_Tree_Node*>(n);
    if (!is_storey(layer_node->linked_node())) continue;
    Storey storey;
    storey.layer_node = layer_node;
    OpenGL::init_bounds(storey.min, storey.max);
    OpenGL::BoundingBox box;
    const Smp_Node* end = layer_node->next_after_subtree();
    for (Smp_Node* m = layer_node; m && m != end; m = m->next_in_tree()) {
      Ifc_Tree_Node* linked = static_cast<Lay_Tree_Node*>(m)->linked_node();
      Ifc_Product* product = linked ? linked->get_product() : nullptr;
      Vector3d min, max;
      if (product && local_box_of(*product, min, max)) widen(box, min, max);
    }
    storey.min = box.min;
    storey.max = box.max;
    storey_elevation_of(layer_node->linked_node(), storey);
    if (!box.is_empty()) scene.merged_storeys.insert(storey);
  }
}

void IfcRenderer::rebuild_product_list() {
  pick.highlighted_product = nullptr;
  pick.hover_list.clear();
  pick.hover_product = nullptr;
  scene.products = model_products(scene.model);
  for (Ifc_Product* product : scene.products) {
    Vector3d min, max;
    product->get_world_box(min, max);
  }
  scene.draw_order = scene.products;
  sort_by_depth();
}

void IfcRenderer::sort_by_depth() {
  if (!scene.depth_sorting) return;
  const Vector3d eye = camera.zoom != 0 ? camera.eye / camera.zoom : camera.eye;
  // The viewing direction, from the camera's angles (no GL context needed).
  CameraDirection view;
  camera.get_direction(view);
  std::vector<std::pair<double, Ifc_Product*>> keyed;
  keyed.reserve(scene.draw_order.size());
  for (Ifc_Product* product : scene.draw_order)
    keyed.emplace_back(view.direction.dot(box_centre(*product) - eye), product);
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) scene.draw_order[i] = keyed[i].second;
}

void IfcRenderer::rebuild_selection() {
  selecting.selection.set_count(0);
  selecting.selection_box.reset();
  if (!scene.model) return;
  for (Smp_Node* n = scene.model->first_root(); n; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->is_selected() && node->get_product()) selecting.selection.add(node);
  }
}

void IfcRenderer::clear_selection() {
  for (Ifc_Tree_Node* node : selecting.selection)
    if (node) node->set_selected(false);
  selecting.selection.set_count(0);
  selecting.selection_box.reset();
}

void IfcRenderer::clear_measurements() {
  measurements.volume_selection.clear();
  measurements.segments.clear();
  measurements.areas.clear();
  measurements.preview_segments.clear();
  measurements.preview_areas.clear();
}

void IfcRenderer::clear_cutting_planes() {
  view_options.planes.clear();
  view_options.active_plane = 0;
  cutting_plane_counter = 0;
}

void IfcRenderer::spread_storeys(double x, double y, double z) {
  if (scene.model_box.is_empty()) return;
  const double height = scene.model_box.max.z - scene.model_box.min.z;
  const Storey_Set& set = host_->model_file_count() > 1 ? scene.merged_storeys : scene.storeys;
  Vector3d shift;
  const Storey* previous = nullptr;
  for (const Storey& storey : set) {
    if (previous) {
      const double dx =
          x > 0 ? x * (previous->max.x - storey.min.x) : x * (storey.max.x - previous->min.x);
      const double dy =
          y > 0 ? y * (previous->max.y - storey.min.y) : y * (storey.max.y - previous->min.y);
      shift = shift + Vector3d(dx, dy, std::fabs(z) * height);
      if (z == 0 && (std::fabs(x) >= 1.24 || std::fabs(y) >= 1.24))
        shift.z = scene.model_box.min.z - storey.min.z;
    }
    move_storey_products(storey.node, storey.layer_node, shift, float(storey.height_key()));
    previous = &storey;
  }
}

void IfcRenderer::move_storey_products(Ifc_Tree_Node* node, Lay_Tree_Node* layer_node,
                                       const Vector3d& shift, float elevation) {
  auto move = [&](Ifc_Product* product) {
    if (!product) return;
    product->display_shift = shift;
    product->apply_shift();
    product->elevation_value = elevation;
  };
  Smp_Node* top = node ? static_cast<Smp_Node*>(node) : static_cast<Smp_Node*>(layer_node);
  if (!top) return;
  const Smp_Node* end = top->next_after_subtree();
  // Facility parts nest: a part below this one is a storey of its own and moves its products.
  if (node) {
    for (Ifc_Tree_Node* n = node; n && n != end;) {
      if (n != node && is_storey(n)) {
        n = static_cast<Ifc_Tree_Node*>(n->next_after_subtree());
        continue;
      }
      move(n->get_product());
      n = next_past_rows(n);
    }
    return;
  }
  for (Smp_Node* n = top; n && n != end;) {
    Ifc_Tree_Node* linked = static_cast<Lay_Tree_Node*>(n)->linked_node();
    if (n != top && is_storey(linked)) {
      n = n->next_after_subtree();
      continue;
    }
    if (linked) move(linked->get_product());
    n = n->next_in_tree();
  }
}

void IfcRenderer::update_colors(const ViewOptions* options) {
  if (!product_colour_function) return;
  const ViewOptions& o = options ? *options : view_options;
  for (Ifc_Product* product : scene.products) product_colour_function(*product, o);
}
