// Generated rows that need the whole model: the place and box of each product (" Location",
// " Geometry"), its revision changes (" Changes"), its memberships (" Membership"), and the rows
// of the objects that keep their own nodes.
#include <algorithm>
#include <cfloat>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "ifc/generated_rows.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_property_nodes.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_type_objects.h"
#include "ifc/ifc_units.h"
#include "ifc/lay_tree.h"
#include "ifc/specific_property_generator.h"
#include "math/bounding_box.h"
#include "row_threads.h"

namespace {

using Generator = Ifc_Specific_Property_Generator;

// The nearest project, building and storey at or above a node.
struct Location_Context {
  const Ifc_Project* project = nullptr;
  const Ifc_Building* building = nullptr;
  const Ifc_Building_Storey* storey = nullptr;
};

Location_Context below(const Location_Context& above, const Ifc_Tree_Node* node) {
  Location_Context c = above;
  switch (node->type_id()) {
    case ifc_type::IfcProject:
      if (auto* p = dynamic_cast<const Ifc_Project*>(node->object())) c.project = p;
      break;
    case ifc_type::IfcBuilding:
      if (auto* b = dynamic_cast<const Ifc_Building*>(node->object())) c.building = b;
      break;
    case ifc_type::IfcBuildingStorey:
      if (auto* s = dynamic_cast<const Ifc_Building_Storey*>(node->object())) c.storey = s;
      break;
    default:
      break;
  }
  return c;
}

bool box_empty(const Vector3d& min, const Vector3d& max) {
  return min.x > max.x || min.y > max.y || min.z > max.z;
}

const char16_t* name_unless(const Ifc_Node* object, const Ifc_Product* product) {
  if (!object || object == product) return nullptr;
  return object->get_name();
}

struct Change_Row {
  uint16_t mask;
  const char16_t* caption;
  const char16_t* text;
};

// Rows of " Changes" in their order; a row whose mask meets the flags is added.
void add_change_rows_of(Ifc_Tree_Node* node, uint16_t flags) {
  Generator g(node, u" Changes", ifc_group_calculated, false);
  if (flags & 0xAA)
    g.add_text(u"Revision", u"old");
  else if (flags & 0x154)
    g.add_text(u"Revision", u"new");
  if (flags & 0x2)
    g.add_text(u"Type", u"deleted");
  else if (flags & 0x4)
    g.add_text(u"Type", u"added");
  static constexpr Change_Row kinds[] = {
      {0x8 | 0x10, u"Type", u"geometry"},
      {0x80 | 0x100, u"Type", u"property"},
      {0x20 | 0x40, u"Type", u"material"},
  };
  for (const Change_Row& row : kinds)
    if (flags & row.mask) g.add_text(row.caption, row.text);
}

// What the rows tell of a product node's subtree: the box of its products' world boxes (as
// Ifc_Tree_Node::get_bounds gives it) and whether a product below the node has geometry.
struct Subtree_Figures {
  OpenGL::BoundingBox box;
  bool children_have_geometry = false;
};

Subtree_Figures figures_of(const Ifc_Tree_Node* node) {
  Subtree_Figures f;
  node->get_bounds(f.box.min, f.box.max);
  f.children_have_geometry = node->has_geometry(false);
  return f;
}

using Figures_By_Node = std::unordered_map<const Ifc_Tree_Node*, Subtree_Figures>;

// The figures of every product node below and at `root` in one pass: each product widens the
// nodes above it, in pre-order as a pass over each subtree would (not one pass a product, which
// on a large model goes over the millions of property nodes once a level).
Figures_By_Node subtree_figures(const Ifc_Tree_Node* root) {
  Figures_By_Node figures;
  const Smp_Node* end = root->next_after_subtree();
  // Property branches, the most of a large tree's nodes, hold no products: passed over.
  for (const Ifc_Tree_Node* node = root; node && node != end; node = next_past_rows(node)) {
    const Ifc_Product* product = node->get_product();
    if (!product) continue;
    Vector3d a, b;
    const bool has_box = product->get_world_box(a, b);
    const bool has_geometry = product->has_geometry();
    for (const Ifc_Tree_Node* up = node; up; up = up == root ? nullptr : up->parent_node()) {
      if (!up->get_product()) continue;
      Subtree_Figures& f = figures[up];
      if (has_box) {
        f.box.add(a);
        f.box.add(b);
      }
      if (has_geometry && up != node) f.children_have_geometry = true;
    }
  }
  return figures;
}

void add_location_rows_with(Ifc_Tree_Node* node, const Ifc_Project* project,
                            const Ifc_Building* building, const Ifc_Building_Storey* storey,
                            const Vector3d& offset, const Subtree_Figures& figures) {
  Ifc_Product* product = node ? node->get_product() : nullptr;
  if (!product) return;
  Generator location(node, u" Location", ifc_group_calculated, false);
  Generator geometry(node, u" Geometry", ifc_group_calculated, false);
  if (project) location.add_text(u"Project", project->get_name());
  location.add_text(u"Building", name_unless(building, product));
  location.add_text(u"Storey", name_unless(storey, product));
  if (!project) return;

  const double elevation = storey && storey->elevation.set ? storey->elevation.value : 0.0;
  Vector3d min = figures.box.min;
  Vector3d max = figures.box.max;
  const bool has_box = !box_empty(min, max);
  if (has_box) {
    // Back to the file's frame and length unit.
    const double f = project->length_scale;
    for (Vector3d* corner : {&min, &max}) {
      corner->x += offset.x;
      corner->y += offset.y;
      corner->z += offset.z;
      if (f != 0.0) {
        corner->x /= f;
        corner->y /= f;
        corner->z /= f;
      }
    }
    location.add_measure(u"Top Elevation", max.z - elevation, step_kind_length);
    location.add_measure(u"Bottom Elevation", min.z - elevation, step_kind_length);
    location.add_measure(u"Global Top Elevation", max.z, step_kind_length);
    location.add_measure(u"Global Bottom Elevation", min.z, step_kind_length);
  }
  geometry.add_bool(u"Has Own Geometry", product->has_geometry() ? 1 : 0);
  geometry.add_bool(u"Children Have Geometry", figures.children_have_geometry ? 1 : 0);
  if (!has_box) return;
  geometry.add_measure(u"Global X", min.x, step_kind_length);
  geometry.add_measure(u"Global Y", min.y, step_kind_length);
  geometry.add_measure(u"Global Z", min.z, step_kind_length);
  geometry.add_measure(u"Bounding Box Length", max.x - min.x, step_kind_length);
  geometry.add_measure(u"Bounding Box Width", max.y - min.y, step_kind_length);
  geometry.add_measure(u"Bounding Box Height", max.z - min.z, step_kind_length);
}

// Whether an object is a type object, answered once a class: the table holds millions of
// objects of a few classes, and a cast compares the class names.
class Type_Object_Test {
 public:
  bool operator()(const Ifc_Node& object) {
    const std::type_info* type = &typeid(object);
    for (size_t k = 0; k < size; ++k)
      if (seen_[k] == type) return answer_[k];
    const bool is = dynamic_cast<const Ifc_Type_Object*>(&object) != nullptr;
    seen_[next_] = type;
    answer_[next_] = is;
    next_ = (next_ + 1) % size;
    return is;
  }

 private:
  static constexpr size_t size = 8;
  const std::type_info* seen_[size] = {};
  bool answer_[size] = {};
  size_t next_ = 0;
};

// Calls visit(id) for the ids below `count` whose objects add type rows or keep a node of their
// own, in id order, on this thread. The table holds millions of objects, nearly all of them rows
// that add nothing: they are read on every thread, a range of ids at a time, each marking a bit
// an id (a word each owns). The marks are small enough to come from the heap, not a mapping of
// their own: when that is given back, the allocator would keep far larger blocks on its heap
// afterwards and the load's peak would grow.
template <class Visit>
void for_each_id_with_object_rows(Dptr_vct<Ifc_Node*>& objects, uint32_t count, int threads,
                                  Visit visit) {
  constexpr size_t ids_per_range = size_t{1} << 19;
  std::vector<uint64_t> marks(ids_per_range / 64);
  for (size_t start = 0; start < count; start += ids_per_range) {
    const size_t end = std::min(size_t(count), start + ids_per_range);
    const size_t words = (end - start + 63) / 64;
    run_row_blocks(words, 16, threads, [&](size_t first_word, size_t end_word) {
      Type_Object_Test is_type_object;
      for (size_t word = first_word; word < end_word; ++word) {
        uint64_t bits = 0;
        const size_t first_id = std::max<size_t>(start + 64 * word, 1);
        const size_t last_id = std::min(end, start + 64 * word + 64);
        for (size_t id = first_id; id < last_id; ++id) {
          const Ifc_Node* object = objects[uint32_t(id)];
          if (object && (object->get_tree_node() || is_type_object(*object)))
            bits |= uint64_t{1} << (id % 64);
        }
        marks[word] = bits;
      }
    });
    for (size_t word = 0; word < words; ++word)
      for (uint64_t bits = marks[word]; bits; bits &= bits - 1)
        visit(uint32_t(start + 64 * word + size_t(__builtin_ctzll(bits))));
  }
}

}  // namespace

void add_location_rows(Ifc_Tree_Node* node, const Ifc_Project* project,
                       const Ifc_Building* building, const Ifc_Building_Storey* storey,
                       const Vector3d& offset) {
  if (!node || !node->get_product()) return;
  add_location_rows_with(node, project, building, storey, offset, figures_of(node));
}

void add_location_rows_all(Ifc_Tree& tree) {
  if (generated_rows_disabled()) return;
  auto* root = static_cast<Ifc_Tree_Node*>(tree.first_root());
  if (!root) return;
  Shared_Row_Objects shared_rows;
  const Vector3d offset = tree.project_offset();
  Figures_By_Node figures = subtree_figures(root);
  // Explicit stack: malformed files can nest deeply.
  std::vector<std::pair<Ifc_Tree_Node*, Location_Context>> stack;
  stack.emplace_back(root, below(Location_Context{}, root));
  std::vector<Ifc_Tree_Node*> children;
  while (!stack.empty()) {
    auto [node, context] = stack.back();
    stack.pop_back();
    // Property branches hold no elements; generated groups are added below them.
    if (node->type_id() == ifc_type::Ost_PropertyBranch) continue;
    children.clear();
    for (Ifc_Tree_Node* c = node->first_child_node(); c; c = c->next_sibling_node())
      children.push_back(c);
    if (node->get_product()) {
      // Each node's figures go once its rows are made: the rows take the room.
      auto it = figures.find(node);
      add_location_rows_with(node, context.project, context.building, context.storey, offset,
                             it != figures.end() ? it->second : figures_of(node));
      if (it != figures.end()) figures.erase(it);
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.emplace_back(*it, below(context, *it));
  }
}

void add_change_rows(Ifc_Tree& tree) {
  if (generated_rows_disabled()) return;
  Shared_Row_Objects shared_rows;
  // The next node is found after the rows are added, so the walk passes over them too.
  for (auto* node = static_cast<Ifc_Tree_Node*>(tree.first_root()); node;
       node = next_past_rows(node)) {
    if (const Ifc_Product* product = node->get_product())
      add_change_rows_of(node, product->change_flags());
  }
}

void add_membership_rows(Lay_Tree& layers) {
  struct Branch {
    Lay_Tree_Node* node;
    const char16_t* caption;
  };
  const Branch branches[] = {{layers.systems_branch(), u"System"},
                             {layers.groups_branch(), u"Group"},
                             {layers.zones_branch(), u"Zone"},
                             {layers.layers_branch(), u"Layer"}};
  Shared_Row_Objects shared_rows;
  for (const Branch& branch : branches) {
    if (!branch.node) continue;
    const Smp_Node* end = branch.node->next_after_subtree();
    for (Smp_Node* n = branch.node->first_child(); n && n != end; n = n->next_in_tree()) {
      const auto* lay = static_cast<const Lay_Tree_Node*>(n);
      Ifc_Tree_Node* model_node = lay->linked_node();
      if (!model_node || !model_node->is_product()) continue;
      const auto* parent = static_cast<const Lay_Tree_Node*>(lay->get_parent());
      const char16_t* name = parent ? parent->get_name() : nullptr;
      if (!name || !*name) continue;
      Generator g(model_node, u" Membership", ifc_group_calculated, true);
      g.add_text_unique(branch.caption, name);
    }
  }
}

void finish_object_rows(int threads) {
  Dptr_vct<Ifc_Node*>* objects = ifc_context().objects;
  if (!objects) return;
  const uint32_t count = objects->count();
  step_id_renumber_start(count);
  Shared_Row_Objects shared_rows;
  const int used = row_threads(threads);
  // Type objects add rows (new objects, with ids from `count` on) while this runs: the table may
  // grow and move.
  // Each object's own node is a tree of its own, which only the object's own rows change: the
  // sorts are independent of each other and of the objects that follow.
  Name_Sorts own_nodes(used);
  for_each_id_with_object_rows(*objects, count, used, [&](uint32_t id) {
    Ifc_Node* object = *objects->at(id);
    object->add_type_attributes();
    if (Ifc_Tree_Node* own = object->get_tree_node()) own_nodes.add(own);
  });
}
