#include "ifc/ifc_tree.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

#include "mesh/solid.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_tree_node.h"
#include "prepared_objects_access.h"

Ifc_Tree::Ifc_Tree() {
  box_min.x = box_min.y = box_min.z = DBL_MAX;
  box_max.x = box_max.y = box_max.z = -DBL_MAX;
}

Ifc_Tree::~Ifc_Tree() {
  const Mesh_Gate::Edit edit(mesh_gate_);
  // Objects first, by ascending id: no destructor follows a reference, so the order is free.
  for (uint32_t id = 1; id < objects_.count(); ++id) {
    Ifc_Node* object = *objects_.at(id);
    *objects_.at(id) = nullptr;
    delete object;
  }
  Ifc_Context& c = ifc_context();
  ifc_set_current_strings(nullptr);
  pool_.clear();
  // Current tables that point here would dangle once this tree is gone.
  if (c.objects == &objects_) c.objects = nullptr;
  if (c.nodes == &nodes_) c.nodes = nullptr;
  objects_.clear();
  nodes_.clear();
  // Roots of files the file list took out of the model are detached; the tree still owns them.
  for (size_t i = 0; i < opened_files_.count(); ++i) {
    Ifc_File* file = opened_files_.at(i);
    Smp_Node* root = file->root_node;
    if (root && root->tree() == nullptr && root->get_parent() == nullptr) {
      file->root_node = nullptr;
      delete root;
    }
  }
  delete_nodes();
}

// Leaf first, so that a deep chain of nodes does not recurse through node destructors.
void Ifc_Tree::delete_nodes() {
  begin_update();
  while (Smp_Node* root = first_root()) ifc_delete_subtree(root);
  end_update();
  for (Ifc_Tree_Node* node : group_nodes_) ifc_delete_subtree(node);
  group_nodes_.clear();
}

void Ifc_Tree::release_subtree(Ifc_Tree_Node* top) {
  if (!top) return;
  const Smp_Node* end = top->next_after_subtree();
  for (Smp_Node* s = top; s && s != end; s = s->next_in_tree()) {
    auto* n = static_cast<Ifc_Tree_Node*>(s);
    const uint32_t id = uint32_t(n->entity_id());
    if (id > 0 && id < nodes_.count() && *nodes_.at(id) == n) *nodes_.at(id) = nullptr;
    Ifc_Product* product = n->get_product();
    if (product && product->tree_node() == n) product->set_tree_node(nullptr);
  }
  ifc_delete_subtree(top);
}

void Ifc_Tree::size_id_tables() {
  uint32_t n = step_store_count();
  // Objects the program makes itself (category groups, generated rows) take the ids just past
  // the file's: a little room for them spares the first one a table half again as large. The
  // room comes first, so that each table is allocated once.
  const auto room = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{n} + n / 32, UINT32_MAX));
  objects_.reserve(room);
  nodes_.reserve(room);
  if (objects_.count() < n) objects_.set_count(n);
  if (nodes_.count() < n) nodes_.set_count(n);
  make_object_table_current();
  make_node_table_current();
}

void Ifc_Tree::make_object_table_current() { ifc_context().objects = &objects_; }
void Ifc_Tree::make_node_table_current() { ifc_context().nodes = &nodes_; }
int default_geometry_workers() { return std::max(4, int(std::thread::hardware_concurrency())); }

void clear_current_object_table() { ifc_context().objects = nullptr; }

void Ifc_Tree::register_object(Ifc_Node* object) {
  if (!object) return;
  // Workers making objects ahead may write into the table: it moves only once they are done.
  if (object->id() >= objects_.capacity()) prepared_before_table_growth();
  ifc_table_store(objects_, object->id(), object);
}

void Ifc_Tree::register_node(Ifc_Tree_Node* node) {
  if (node) ifc_table_store(nodes_, uint32_t(node->entity_id()), node);
}

Ifc_Node* Ifc_Tree::take_object(uint32_t id) {
  if (id >= objects_.count()) return nullptr;
  Ifc_Node* object = *objects_.at(id);
  *objects_.at(id) = nullptr;
  return object;
}

Ifc_Node* Ifc_Tree::object_at(uint32_t id) const {
  return id < objects_.count() ? *objects_.at(id) : nullptr;
}

void Ifc_Tree::clear_object_marks() {
  for (uint32_t id = 1; id < objects_.count(); ++id)
    if (Ifc_Node* o = *objects_.at(id)) o->clear_moved_mark();
}

int64_t Ifc_Tree::max_entity_id() const {
  int64_t a = int64_t(objects_.count()) - 1;
  int64_t b = int64_t(nodes_.count()) - 1;
  return a > b ? a : b;
}

void Ifc_Tree::release_node_table() {
  nodes_.clear();
  ifc_context().nodes = nullptr;
}

void Ifc_Tree::rebuild_node_table() {
  for (Smp_Node* n = first_root(); n; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->entity_id() != 0) register_node(node);
  }
  for (Ifc_Tree_Node* group : group_nodes_) {
    for (Smp_Node* n = group; n; n = n->next_in_tree()) {
      auto* node = static_cast<Ifc_Tree_Node*>(n);
      if (node->entity_id() != 0) register_node(node);
    }
  }
}

void Ifc_Tree::adopt_group_node(Ifc_Tree_Node* node) {
  if (node) group_nodes_.push_back(node);
}

Ifc_Project* Ifc_Tree::first_project() const {
  auto* root = static_cast<Ifc_Tree_Node*>(first_root());
  return root ? dynamic_cast<Ifc_Project*>(root->object()) : nullptr;
}

Vector3d Ifc_Tree::project_offset() const {
  Ifc_Project* p = first_project();
  return p ? p->model_offset : Vector3d{};
}

void Ifc_Tree::set_project_offset(double x, double y, double z) {
  if (Ifc_Project* p = first_project()) p->model_offset = Vector3d{x, y, z};
}

void Ifc_Tree::activate_project_units(bool flag) {
  Ifc_Project* p = first_project();
  if (p && flag) p->make_current_units();
}

namespace {
Ifc_Tree::Geometry_Run g_geometry_run = nullptr;
}  // namespace

void Ifc_Tree::set_geometry_run(Geometry_Run run) { g_geometry_run = run; }

bool Ifc_Tree::generate_geometry(bool recentre, Geometry_Run_Stats* stats, int workers) {
  if (!g_geometry_run) {
    // A program that never called geometry_init() would show models without a single shape.
    assert(!"generate_geometry: no geometry kernel installed (geometry_init() not called)");
    static std::once_flag warned;
    std::call_once(warned, [] {
      std::fputs("warning: no geometry kernel installed (geometry_init() not called)\n", stderr);
    });
    return false;
  }
  const Mesh_Gate::Edit edit(mesh_gate_);
  return g_geometry_run(*this, edit, recentre, stats, workers);
}

namespace {

template <class Visit>
void for_each_product(const Ifc_Tree& tree, Visit&& visit) {
  for (Ifc_Tree_Node* n = static_cast<Ifc_Tree_Node*>(tree.first_root()); n; n = next_past_rows(n))
    if (Ifc_Product* p = n->get_product()) visit(*p);
}

}  // namespace

void Ifc_Tree::transform_product_solids(const Mesh_Gate::Edit& edit, Ifc_Product& product,
                                        const Vector3d& offset, double scale,
                                        bool keep_position) {
  OpenGL::Matrix m;
  m.translate(-offset.x, -offset.y, -offset.z);
  m.scale(scale, scale, scale);
  if (keep_position && scale != 0)
    m.translate(offset.x / scale, offset.y / scale, offset.z / scale);
  for (OpenGL::Solid* mesh : product.meshes(edit)) mesh->transform(m);
  product.reset_boxes();
}

void Ifc_Tree::move_model_offset(double x, double y, double z) {
  const Mesh_Gate::Edit edit(mesh_gate_);
  const Vector3d old_offset = model_offset();
  const Vector3d d = old_offset - Vector3d{x, y, z};
  set_model_offset(Vector3d{x, y, z});
  set_project_offset(x, y, z);
  OpenGL::Matrix m;
  m.translate(d.x, d.y, d.z);
  for_each_product(*this, [&](Ifc_Product& p) {
    p.clear_display_lists();
    for (OpenGL::Solid* mesh : p.meshes(edit)) mesh->transform(m);
    p.reset_boxes();
  });
  auto* root = static_cast<Ifc_Tree_Node*>(first_root());
  if (!root) return;
  root->reset_boxes();
  OpenGL::init_bounds(box_min, box_max);
  root->get_bounds(box_min, box_max);
}
