#include "ifc/layer_tree_build.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/ui_services.h"
#include "ifc/grp_tree_node.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_units.h"
#include "ifc/lay_tree.h"
#include "ifc/spatial_types.h"

namespace {

constexpr int32_t no_elevation_key = std::numeric_limits<int32_t>::max();
constexpr int32_t no_storey_key = -1;
// The node of the products outside the spatial structure has no object and so no GlobalId: one
// key of its own merges it, and its categories, across files and revisions.
constexpr char16_t unplaced_key[] = u"\u0001unplaced";
constexpr int32_t unplaced_elevation_key = std::numeric_limits<int32_t>::min();
// Newer-side geometry, material and property changes of a revision comparison.
constexpr uint16_t newer_side_changes = 0x010 | 0x040 | 0x100;

// Marks a layer tree as being built; a build asked for from an event handler while another runs
// on the same tree is skipped, so the running build never walks nodes deleted under it.
class Build_Guard {
 public:
  explicit Build_Guard(Lay_Tree& tree) : tree_(tree), entered_(!tree.building) {
    if (entered_) tree_.building = true;
  }
  ~Build_Guard() {
    if (entered_) tree_.building = false;
  }
  Build_Guard(const Build_Guard&) = delete;
  Build_Guard& operator=(const Build_Guard&) = delete;
  bool entered() const { return entered_; }

 private:
  Lay_Tree& tree_;
  bool entered_;
};

class Event_Pump {
 public:
  void count_node() {
    if (++nodes_ % layer_build_pump_interval == 0) pump_events();
  }

 private:
  long nodes_ = 0;
};

// The types branch's node of each product, so that a newer revision finds its older one's node
// without a walk of the layer tree per product (a revision lists every product twice). Gives what
// find_lay_node_of_product gives: a product listed more than once in the branch, or not in it,
// is left to that walk, which knows the order of the nodes and goes on past the branch.
class Product_Nodes {
 public:
  explicit Product_Nodes(const Lay_Tree_Node* root) : root_(root) {
    for (Smp_Node* n = root->first_child(), *end = root->next_after_subtree(); n && n != end;
         n = n->next_in_tree())
      add(static_cast<Lay_Tree_Node*>(n));
  }
  void add(Lay_Tree_Node* node) {
    const Ifc_Tree_Node* linked = node->linked_node();
    const Ifc_Product* product = linked ? linked->get_product() : nullptr;
    if (!product) return;
    auto [it, added] = nodes_.emplace(product, node);
    if (!added) it->second = nullptr;
  }
  Lay_Tree_Node* find(const Ifc_Product* product) const {
    auto it = nodes_.find(product);
    if (it != nodes_.end() && it->second) return it->second;
    return find_lay_node_of_product(root_, product);
  }

 private:
  const Lay_Tree_Node* root_;
  std::unordered_map<const Ifc_Product*, Lay_Tree_Node*> nodes_;
};

bool is_excluded_from_types(int32_t type) {
  using namespace ifc_type;
  return type == IfcBuilding || type == IfcBuildingStorey || type == IfcSite ||
         is_opening_type(type) || ifc_is_facility_type(type) || ifc_is_facility_part_type(type);
}

bool is_category_type(int32_t type) {
  return (type >= 1 && type <= 9) || (type >= 11 && type <= 16) || (type >= 18 && type <= 27) ||
         (type >= 684 && type <= 687) || type == 935 ||
         (type >= ifc_type::Ost_Ziemne && type <= ifc_type::Ost_Geograficzne);
}

bool is_spatial_merge_type(int32_t type) {
  using namespace ifc_type;
  return type == IfcProject || type == IfcSite || ifc_is_facility_type(type) ||
         ifc_is_storey_type(type);
}

const Ifc_Object* as_object(const Ifc_Node* node) { return dynamic_cast<const Ifc_Object*>(node); }

const char16_t* global_id_of(const Ifc_Tree_Node* node) {
  const Ifc_Object* object = node ? as_object(node->object()) : nullptr;
  return object ? object->global_id() : nullptr;
}

// The nearest storey or facility part at or above the node; null when none.
const Ifc_Tree_Node* storey_node_at_or_above(const Ifc_Tree_Node* node) {
  for (; node; node = node->parent_node())
    if (ifc_is_storey_type(node->type_id())) return node;
  return nullptr;
}

const Ifc_Building_Storey* storey_of(const Ifc_Tree_Node* storey_node) {
  return dynamic_cast<const Ifc_Building_Storey*>(storey_node->object());
}

// A facility part has no elevation: parts merge by their place among the facility parts of
// their parent, in the file's order (the first part of one bridge with the first of another).
// Its keys stay apart from every storey elevation.
int64_t facility_part_key(const Ifc_Tree_Node* part) {
  int64_t place = 0;
  if (const Ifc_Tree_Node* parent = part->parent_node())
    for (const Ifc_Tree_Node* c = parent->first_child_node(); c && c != part;
         c = c->next_sibling_node())
      if (ifc_is_facility_part_type(c->type_id())) ++place;
  return int64_t(std::numeric_limits<int32_t>::max()) + 1 + place;
}

bool is_unplaced_at_or_above(const Ifc_Tree_Node* node) {
  for (; node; node = node->parent_node())
    if (node->type_id() == ifc_type::Ost_Nieumieszczone) return true;
  return false;
}

int64_t elevation_key_of(const Ifc_Tree_Node* node) {
  const Ifc_Tree_Node* storey_node = storey_node_at_or_above(node);
  if (!storey_node)
    return is_unplaced_at_or_above(node) ? unplaced_elevation_key : no_storey_key;
  if (ifc_is_facility_part_type(storey_node->type_id())) return facility_part_key(storey_node);
  const Ifc_Building_Storey* storey = storey_of(storey_node);
  if (!storey || !storey->elevation.set) return no_elevation_key;
  return storey_elevation_key(storey->elevation.value);
}

std::u16string_view name_key_of(const Ifc_Tree_Node* node) {
  const Ifc_Tree_Node* storey_node = storey_node_at_or_above(node);
  if (!storey_node) return is_unplaced_at_or_above(node) ? unplaced_key : u"brak";
  const Ifc_Node* storey = storey_node->object();
  const char16_t* name = storey ? storey->get_name() : nullptr;
  return name ? std::u16string_view(name) : std::u16string_view();
}

// A merged node of the storeys branch with its keys.
struct IFC_LAY_STOREY {
  const char16_t* key = nullptr;  // pooled GlobalId, compared as an address
  int32_t type_id = 0;
  Lay_Tree_Node* node = nullptr;
  Ifc_Tree_Node* model_node = nullptr;
  int64_t elevation_key = 0;
  std::u16string_view name_key;
};

// Projects, sites and facilities (buildings among them) merge by type alone when merging by
// elevation or name.
bool merges_by_type_alone(int32_t type) {
  using namespace ifc_type;
  return type == IfcProject || type == IfcSite || ifc_is_facility_type(type);
}

// Strict ordering of the records by the merge mode.
struct Storey_Order {
  int32_t mode = 0;
  bool operator()(const IFC_LAY_STOREY& a, const IFC_LAY_STOREY& b) const {
    if (a.type_id != b.type_id) return a.type_id < b.type_id;
    if (mode == 1 || mode == 2) {
      if (merges_by_type_alone(a.type_id)) return false;
      if (mode == 1) return a.elevation_key < b.elevation_key;
      return a.name_key < b.name_key;
    }
    return std::less<const char16_t*>()(a.key, b.key);
  }
};

class Storey_Branch_Builder {
 public:
  Storey_Branch_Builder(int32_t mode) : order_{mode}, mode_(mode) {}

  void build(Lay_Tree_Node* storeys_root, Ifc_Tree_Node* root) {
    // Explicit stack: malformed files can nest deeply.
    std::vector<std::pair<Ifc_Tree_Node*, Lay_Tree_Node*>> stack;
    stack.emplace_back(root, storeys_root);
    while (!stack.empty()) {
      auto [model_node, parent] = stack.back();
      stack.pop_back();
      Lay_Tree_Node* made = handle(parent, model_node);
      if (!made) continue;
      // Children pushed in reverse so that they are handled in the model tree's order.
      std::vector<Ifc_Tree_Node*> children;
      for (Ifc_Tree_Node* c = model_node->first_child_node(); c; c = c->next_sibling_node())
        children.push_back(c);
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, made);
    }
  }

 private:
  // The layer node under which the model node's children go; null to skip its subtree.
  Lay_Tree_Node* handle(Lay_Tree_Node* parent, Ifc_Tree_Node* model_node) {
    const int32_t type = model_node->type_id();
    if (type == ifc_type::Ost_Nieumieszczone)
      return find_or_create(parent, model_node, unplaced_key);
    if (is_category_type(type)) {
      Ifc_Tree_Node* owner = model_node->parent_node();
      if (owner && owner->type_id() == ifc_type::Ost_Nieumieszczone)
        return find_or_create(parent, model_node, unplaced_key);
      if (!owner || !owner->object()) return nullptr;
      return find_or_create(parent, model_node, global_id_of(owner));
    }
    if (type == ifc_type::Ost_PropertyBranch) return nullptr;
    if (is_spatial_merge_type(type)) {
      Lay_Tree_Node* node = find_or_create(parent, model_node, global_id_of(model_node));
      const Ifc_Node* object = model_node->object();
      node->set_own_name(object ? object->get_name() : nullptr);
      node->set_own_description(object ? object->get_description() : nullptr);
      return node;
    }
    if (mode_ == 3) return place_by_revision(parent, model_node);
    return static_cast<Lay_Tree_Node*>(parent->add_child(new Lay_Tree_Node(model_node)));
  }

  Lay_Tree_Node* find_or_create(Lay_Tree_Node* parent, Ifc_Tree_Node* model_node,
                                const char16_t* key) {
    IFC_LAY_STOREY record;
    record.key = key;
    record.type_id = model_node->type_id();
    record.model_node = model_node;
    if (mode_ == 1) record.elevation_key = elevation_key_of(model_node);
    if (mode_ == 2) record.name_key = name_key_of(model_node);
    auto it = std::lower_bound(records_.begin(), records_.end(), record, order_);
    if (it != records_.end() && !order_(record, *it)) return it->node;
    record.node = static_cast<Lay_Tree_Node*>(parent->add_child(new Lay_Tree_Node(model_node)));
    records_.insert(it, record);
    return record.node;
  }

  Lay_Tree_Node* place_by_revision(Lay_Tree_Node* parent, Ifc_Tree_Node* model_node) {
    auto* node = new Lay_Tree_Node(model_node);
    if (model_node->type_id() == ifc_type::IfcElementAssembly) {
      parent->add_child(node);
      for (Ifc_Tree_Node* c = model_node->first_child_node(); c; c = c->next_sibling_node())
        node->add_child(new Lay_Tree_Node(c));
      return nullptr;  // the assembly's parts are listed, nothing deeper
    }
    Ifc_Product* product = model_node->get_product();
    if (!product) {
      parent->add_child(node);
      return node;
    }
    placed_[model_node] = node;
    Ifc_Product* older = product->older_revision();
    if ((product->change_flags() & newer_side_changes) != 0 && older && older->tree_node()) {
      auto it = placed_.find(older->tree_node());
      if (it != placed_.end()) {
        it->second->insert_after(node);
        return node;
      }
    }
    parent->add_child(node);
    return node;
  }

  Storey_Order order_;
  int32_t mode_;
  std::vector<IFC_LAY_STOREY> records_;
  std::unordered_map<const Ifc_Tree_Node*, Lay_Tree_Node*> placed_;
};

// Links a new layer node to the model node of the group node's object; null when the object
// has no model node.
Lay_Tree_Node* add_member_node(Lay_Tree_Node* parent, const Grp_Tree_Node* group,
                               const Ifc_Product* older) {
  Ifc_Tree_Node* model_node = bind_object_to_node(group->object());
  if (!model_node) return nullptr;
  auto* node = new Lay_Tree_Node(model_node);
  if (older) {
    for (Lay_Tree_Node* c = parent->first_child_lay(); c; c = c->next_sibling_lay()) {
      if (c->linked_node() && c->linked_node()->get_product() == older) {
        c->insert_after(node);
        return node;
      }
    }
  }
  parent->add_child(node);
  return node;
}

void copy_group_tree(Lay_Tree_Node* parent, const Grp_Tree_Node* group) {
  if (!group) return;
  // Explicit stack of (layer parent, group node whose children are due).
  std::vector<std::pair<Lay_Tree_Node*, const Grp_Tree_Node*>> stack;
  stack.emplace_back(parent, group);
  while (!stack.empty()) {
    auto [lay_parent, grp] = stack.back();
    stack.pop_back();
    std::vector<std::pair<Lay_Tree_Node*, const Grp_Tree_Node*>> below;
    for (const Grp_Tree_Node* g = grp->first_child_group(); g; g = g->next_sibling_group())
      if (Lay_Tree_Node* made = add_member_node(lay_parent, g, nullptr))
        below.emplace_back(made, g);
    for (auto it = below.rbegin(); it != below.rend(); ++it) stack.push_back(*it);
  }
}

bool is_layer_entity(int32_t type) {
  return type == ifc_type::IfcPresentationLayerAssignment ||
         type == ifc_type::IfcPresentationLayerWithStyle;
}

void add_layers(Lay_Tree_Node* layers_branch, const Grp_Tree_Node* layers, bool new_objects_root,
                std::unordered_map<const char16_t*, Lay_Tree_Node*>& by_name) {
  if (!layers) return;
  for (const Grp_Tree_Node* l = layers->first_child_group(); l; l = l->next_sibling_group()) {
    const Ifc_Node* object = l->object();
    const char16_t* name = object ? object->get_name() : nullptr;
    Lay_Tree_Node* layer_node = nullptr;
    if (auto it = by_name.find(name); it != by_name.end()) {
      layer_node = it->second;
    } else {
      if (object && is_layer_entity(object->type_id())) {
        layer_node = new Lay_Tree_Node(object->type_id());
        layer_node->set_own_name(name);
        layer_node->set_own_description(object->get_description());
        layers_branch->add_child(layer_node);
      } else {
        layer_node = add_member_node(layers_branch, l, nullptr);
      }
      by_name[name] = layer_node;
    }
    if (!layer_node) continue;
    for (const Grp_Tree_Node* m = l->first_child_group(); m; m = m->next_sibling_group()) {
      if (!m->object() || !m->object()->is_product()) continue;
      const auto* product = static_cast<const Ifc_Product*>(m->object());
      if (!new_objects_root) {
        add_member_node(layer_node, m, nullptr);
      } else if (product->change_flags() != 1) {
        add_member_node(layer_node, m, product->older_revision());
      }
    }
  }
}

}  // namespace

int32_t storey_elevation_key(double elevation) {
  const double scaled = elevation * 1000.0;
  // Below the "no Elevation" key, so that a huge elevation never merges with a missing one.
  constexpr double highest = double(no_elevation_key - 1);
  constexpr double lowest = double(std::numeric_limits<int32_t>::min());
  if (std::isnan(scaled)) return no_elevation_key - 1;
  if (scaled >= highest) return no_elevation_key - 1;
  if (scaled <= lowest) return std::numeric_limits<int32_t>::min();
  return int32_t(std::nearbyint(scaled));  // the default rounding: halves to even
}

void build_type_branch(Ifc_Tree& model, Lay_Tree& layers) {
  Build_Guard guard(layers);
  if (!guard.entered()) return;
  Lay_Tree_Node* root = layers.types_root();
  // Type groups by type id, reusing those of an earlier build.
  std::vector<std::pair<int32_t, Lay_Tree_Node*>> groups;
  for (Lay_Tree_Node* g = root->first_child_lay(); g; g = g->next_sibling_lay())
    groups.emplace_back(g->type_id(), g);
  std::sort(groups.begin(), groups.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  Product_Nodes listed(root);
  Event_Pump pump;
  for (Smp_Node* n = model.first_root(); n; n = n->next_in_tree()) {
    pump.count_node();
    auto* model_node = static_cast<Ifc_Tree_Node*>(n);
    Ifc_Product* product = model_node->get_product();
    if (!product || is_excluded_from_types(model_node->type_id())) continue;
    const int32_t type = model_node->type_id();
    auto it = std::lower_bound(groups.begin(), groups.end(), type,
                               [](const auto& g, int32_t t) { return g.first < t; });
    if (it == groups.end() || it->first != type) {
      auto* group = new Lay_Tree_Node(type);
      root->add_child(group);
      it = groups.insert(it, {type, group});
    }
    auto* node = new Lay_Tree_Node(model_node);
    Lay_Tree_Node* older_node =
        product->older_revision() ? listed.find(product->older_revision()) : nullptr;
    if (older_node)
      older_node->insert_after(node);
    else
      it->second->add_child(node);
    listed.add(node);
  }
}

void build_storey_branch(Ifc_Tree& model, Lay_Tree& layers) {
  Build_Guard guard(layers);
  if (!guard.entered()) return;
  Lay_Tree_Node* root = layers.storeys_root();
  root->delete_children();
  Storey_Branch_Builder builder(model.storey_merge_mode);
  for (Smp_Node* r = model.first_root(); r; r = r->next_sibling())
    builder.build(root, static_cast<Ifc_Tree_Node*>(r));
}

void build_membership_branches(Ifc_Tree& model, Lay_Tree& layers) {
  Build_Guard guard(layers);
  if (!guard.entered()) return;
  for (Lay_Tree_Node* branch : {layers.layers_branch(), layers.systems_branch(),
                                layers.zones_branch(), layers.groups_branch()})
    branch->delete_children();
  std::unordered_map<const char16_t*, Lay_Tree_Node*> layers_by_name;
  for (Smp_Node* r = model.first_root(); r; r = r->next_sibling()) {
    auto* root = static_cast<Ifc_Tree_Node*>(r);
    const bool new_objects = root->type_id() == ifc_type::Ost_Nowe_Obiekty;
    if (root->type_id() != ifc_type::IfcProject && !new_objects) continue;
    auto* project = dynamic_cast<Ifc_Project*>(root->object());
    if (!project) continue;
    copy_group_tree(layers.systems_branch(), project->systems_node());
    copy_group_tree(layers.groups_branch(), project->groups_node());
    copy_group_tree(layers.zones_branch(), project->zones_node());
    add_layers(layers.layers_branch(), project->layers_node(), new_objects, layers_by_name);
  }
}
