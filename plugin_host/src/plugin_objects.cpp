// What plug-ins read of the model's objects: the lists of ids, node states, bounds, children and
// ancestors, descriptive records, and the pointer a plug-in may attach to an object.
#include <algorithm>
#include <limits>
#include <vector>

#include "ifc/ifc_product.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "plugin_support.h"
#include "render/ifc_renderer.h"

namespace plugin {

namespace {

// Answers questions about objects by resolving ids to tree nodes and reading the node, its object
// or its ancestors. The list calls take a null buffer as a request for a count, and otherwise
// write at most max ids and return how many were written. Lookups of ancestors climb parent by
// parent and fall back on the id that stands for all objects. Attached user data is keyed by the
// object, so it is reached through the node, not by the id directly.
int32_t object_type(const Ifc_Tree_Node* node) {
  return node->object() ? node->object()->type_id() : 0;
}

// The sub-kind a category node gives the elements filed under it (0 for any other node).
int32_t category_sub_kind(int32_t category_type) {
  namespace t = ifc_type;
  // Sub-kinds start at 2 because get_object_info gives 1 to openings, and 0 means none.
  static const struct {
    int32_t type;
    int32_t sub_kind;
  } table[] = {
      {t::Ost_Belki, 2},          {t::Ost_Building_Element_Part, 3}, {t::Ost_Building_Element_Proxy, 4},
      {t::Ost_CO, 5},             {t::Ost_Dachy, 6},                 {t::Ost_Drzwi, 7},
      {t::Ost_Elektr, 8},         {t::Ost_Gaz, 9},                   {t::Ost_Lawy, 10},
      {t::Ost_Meble, 11},         {t::Ost_Obszary, 12},              {t::Ost_Okna, 13},
      {t::Ost_Podloze, 14},       {t::Ost_Plyty, 15},                {t::Ost_Sciany, 16},
      {t::Ost_ScianyOslonowe, 17}, {t::Ost_Schody, 18},              {t::Ost_Slupy, 19},
      {t::Ost_Wentyl, 20},        {t::Ost_Wodkan, 21},               {t::Ost_Zbrojenie, 22},
      {t::Ost_Pale, 23},          {t::Ost_Plyty_Grube, 24},          {t::Ost_Zlozone, 25},
      {t::Ost_Skladowe, 26},
  };
  for (const auto& row : table)
    if (row.type == category_type) return row.sub_kind;
  return 0;
}

int32_t object_kind(const Ifc_Tree_Node* node) {
  // Everything else is 5, including a node without an object, whose type counts as 0.
  switch (object_type(node)) {
    case ifc_type::IfcProject: return 1;
    case ifc_type::IfcSite: return 2;
    case ifc_type::IfcBuilding: return 3;
    case ifc_type::IfcBuildingStorey: return 4;
    default: return 5;
  }
}

// Starting at `node` and going up: the id of the first node whose object has the type.
ObjectId enclosing(const PluginContainer& c, const Ifc_Tree_Node* node, int32_t type) {
  // The start node itself counts, so a storey is its own storey. A node of the right type but
  // without an id is passed over and the climb goes on. A null start, from an unknown id, skips
  // the loop and gives the id for all objects.
  ObjectId id = 0;
  for (; node != nullptr; node = node->parent_node())
    if (object_type(node) == type && PluginContainer::object_id(node, id)) return id;
  return c.get_all_objects_id();
}

// Starting at `node` and going up: the first node that carries a product or an IfcProject.
ObjectId nearest_with_id(const PluginContainer& c, const Ifc_Tree_Node* node) {
  // The start node counts here too, so callers looking for a parent pass the parent node.
  ObjectId id = 0;
  for (; node != nullptr; node = node->parent_node())
    if (PluginContainer::object_id(node, id)) return id;
  return c.get_all_objects_id();
}

const Ifc_Object* ifc_object(const Ifc_Tree_Node* node) {
  // Gives null both for a node without an object and for an object of another class, so callers
  // need one test.
  return dynamic_cast<const Ifc_Object*>(node->object());
}

// Ids of the map whose node passes `keep`, ascending; two-call pattern.
template <class Keep>
int32_t map_ids(const PluginContainer& c, ObjectId* out, uint32_t max, Keep keep) {
  uint32_t n = 0;
  for (const auto& [id, node] : c.id_map()) {
    if (!keep(*node)) continue;
    if (out != nullptr) {
      // Tested after the filter, so rejected nodes take no room in the buffer. When only counting,
      // max plays no part.
      if (n >= max) break;
      out[n] = id;
    }
    ++n;
  }
  return int32_t(n);
}

}  // namespace

int32_t Plugin::get_all_objects(ObjectId* out, uint32_t max) {
  DisableEvents guard(*this);
  // Tree order, each id once: a node that lost its id to an earlier node with the same GlobalId
  // is not listed (the rebuild of the map kept the order).
  const std::vector<ObjectId>& ids = container->ids_in_tree_order();
  if (out == nullptr) return int32_t(ids.size());
  const size_t n = std::min(ids.size(), size_t(max));
  std::copy(ids.begin(), ids.begin() + ptrdiff_t(n), out);
  return int32_t(n);
}

int32_t Plugin::get_selected(ObjectId* out, uint32_t max) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (view == nullptr) return 0;
  const auto& list = view->selecting.selection;
  // This counts the whole selection, while the loop below skips entries without an id; it is an
  // upper bound for the number written.
  if (out == nullptr) return int32_t(list.count());
  uint32_t n = 0;
  for (uint32_t i = 0; i < list.count() && n < max; ++i) {
    ObjectId id = 0;
    if (PluginContainer::object_id(list[i], id)) out[n++] = id;
  }
  return int32_t(n);
}

int32_t Plugin::get_visible(ObjectId* out, uint32_t max) {
  DisableEvents guard(*this);
  return map_ids(*container, out, max,
                 [](const Ifc_Tree_Node& n) { return n.is_visible() && n.is_active(); });
}

int32_t Plugin::get_active(ObjectId* out, uint32_t max) {
  DisableEvents guard(*this);
  return map_ids(*container, out, max, [](const Ifc_Tree_Node& n) { return n.is_active(); });
}

void Plugin::get_object_state(const ObjectId* ids, ObjectState* out, uint32_t count) {
  DisableEvents guard(*this);
  if (ids == nullptr || out == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) {
    ObjectState& s = out[i];
    // Cleared before the lookup, so an unknown id reads as hidden, inactive and not selected
    // instead of keeping what the caller's buffer held.
    s.visibility = 0;
    s.active = 0;
    s.selected = 0;
    const Ifc_Tree_Node* node = container->find_node(ids[i]);
    if (node == nullptr) continue;
    // 0 is hidden, 1 visible, 2 visible but translucent; hidden wins over the translucent bit, as
    // in is_transparent.
    s.visibility = node->is_visible() ? (node->is_transparent() ? 2 : 1) : 0;
    s.active = node->is_active() ? 1 : 0;
    s.selected = node->is_selected() ? 1 : 0;
  }
}

int32_t Plugin::is_visible(ObjectId id) {
  DisableEvents guard(*this);
  const Ifc_Tree_Node* node = container->find_node(id);
  return node && node->is_visible() ? 1 : 0;
}

int32_t Plugin::is_transparent(ObjectId id) {
  DisableEvents guard(*this);
  const Ifc_Tree_Node* node = container->find_node(id);
  // A hidden node keeps its translucent bit, but nothing of it shows.
  return node && node->is_visible() && node->is_transparent() ? 1 : 0;
}

int32_t Plugin::is_selected(ObjectId id) {
  DisableEvents guard(*this);
  const Ifc_Tree_Node* node = container->find_node(id);
  return node && node->is_selected() ? 1 : 0;
}

int32_t Plugin::is_active(ObjectId id) {
  DisableEvents guard(*this);
  const Ifc_Tree_Node* node = container->find_node(id);
  return node && node->is_active() ? 1 : 0;
}

int32_t Plugin::has_representation(ObjectId id) {
  DisableEvents guard(*this);
  const Ifc_Tree_Node* node = container->find_node(id);
  Ifc_Product* product = node ? node->get_product() : nullptr;
  if (product == nullptr) return 0;
  // Either kind of record is enough: a product with mapped records alone also has a
  // representation.
  return !product->geometric_records().empty() || !product->mapped_records().empty() ? 1 : 0;
}

bool Plugin::get_bounds(ObjectId id, double* out) {
  const Ifc_Tree_Node* node = container->find_node(id);
  if (out == nullptr || node == nullptr) return false;
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Starts as an inverted box, so that the first point taken in sets both corners.
  Vector3d min{inf, inf, inf}, max{-inf, -inf, -inf};
  node->get_bounds(min, max);
  // A node that bounds nothing leaves min at infinity and max at minus infinity and fails here.
  // Writing the test as a negation also refuses NaN, for which every comparison is false. The
  // caller's array stays untouched on failure.
  if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z)) return false;
  const Vector3d a = to_absolute(min), b = to_absolute(max);
  // Six numbers: the lower corner's x, y, z, then the upper corner's.
  const double box[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  std::copy(box, box + 6, out);
  return true;
}

int32_t Plugin::get_childs(ObjectId id, ObjectId* out, uint32_t max) {
  DisableEvents guard(*this);
  // The id for all objects has no search below it: its one child is the tree's first root. The
  // test against 0 keeps an id of 0 from matching when the container's own id is 0.
  if (id != 0 && id == container->get_all_objects_id()) {
    Ifc_Tree* tree = container->shell() ? container->shell()->plugin_model_tree() : nullptr;
    auto* root = tree ? static_cast<Ifc_Tree_Node*>(tree->first_root()) : nullptr;
    ObjectId root_id = 0;
    if (root == nullptr || !PluginContainer::object_id(root, root_id)) return 0;
    if (out == nullptr) return 1;
    if (max < 1) return 0;
    out[0] = root_id;
    return 1;
  }
  Ifc_Tree_Node* start = container->find_node(id);
  if (start == nullptr) return 0;
  // Grouping nodes are searched last in, first out: their products come after every product
  // found so far.
  std::vector<Ifc_Tree_Node*> stack{start};
  uint32_t n = 0;
  // Finds the nearest products below the start, looking through nodes without one but not beneath
  // a product. With children G1 (holding a), w and G2 (holding b), the order is w, b, a: w at
  // once, then G2 is popped before G1.
  while (!stack.empty()) {
    Ifc_Tree_Node* node = stack.back();
    stack.pop_back();
    for (Ifc_Tree_Node* child = node->first_child_node(); child; child = child->next_sibling_node()) {
      Ifc_Product* product = child->get_product();
      if (product == nullptr) {
        stack.push_back(child);
        continue;
      }
      if (out != nullptr) {
        // A full buffer ends the whole search, not just the present group of siblings.
        if (n >= max) return int32_t(n);
        out[n] = product->get_key();
      }
      ++n;
    }
  }
  return int32_t(n);
}

void Plugin::get_object_info(const ObjectId* ids, ObjectInfo* out, uint32_t count) {
  DisableEvents guard(*this);
  if (ids == nullptr || out == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) {
    ObjectInfo& info = out[i];
    // Every record is filled before the lookup, so an unknown id yields an empty one whose parent
    // is the id for all objects.
    info = ObjectInfo{};
    info.parent = container->get_all_objects_id();
    const Ifc_Tree_Node* node = container->find_node(ids[i]);
    if (node == nullptr) continue;
    info.kind = object_kind(node);
    info.name = text_or_null(node->get_name());
    info.description = text_or_null(node->get_description());
    // Comes from the node's own type, whereas kind uses its object's; a node without an object can
    // thus have a type name and still be of kind 5.
    info.type_name = ifc_type_name(node->type_id());
    info.step_id = int32_t(node->get_step_id());
    info.parent = nearest_with_id(*container, node->parent_node());
    // Being an opening takes precedence over the category the node is filed under. Otherwise the
    // direct parent decides: under Ost_Sciany the sub-kind is 16.
    if (node->is_opening()) info.sub_kind = 1;
    else if (const Ifc_Tree_Node* parent = node->parent_node())
      info.sub_kind = category_sub_kind(parent->type_id());
  }
}

void Plugin::get_object_info2(const ObjectId* ids, ObjectInfo2* out, uint32_t count) {
  DisableEvents guard(*this);
  if (ids == nullptr || out == nullptr) return;
  const ObjectId all = container->get_all_objects_id();
  for (uint32_t i = 0; i < count; ++i) {
    ObjectInfo2& info = out[i];
    // Defaults for unknown ids, and for levels that the climb below doesn't meet.
    info.project = info.building = info.storey = all;
    info.tag = info.user_data = info.global_id = nullptr;
    const Ifc_Tree_Node* node = container->find_node(ids[i]);
    if (node == nullptr) continue;
    const Ifc_Object* object = ifc_object(node);
    if (object != nullptr) {
      info.global_id = object->global_id();
      if (const Ifc_Product* product = node->get_product()) info.tag = product->get_tag();
      // Uses find, since indexing the map would add an entry for every object merely asked about.
      if (auto at = container->user_data.find(object); at != container->user_data.end())
        info.user_data = at->second;
    }
    // Up to the root: the node nearest the root wins.
    for (const Ifc_Tree_Node* n = node; n != nullptr; n = n->parent_node()) {
      // Later matches overwrite earlier ones, unlike in enclosing, which stops at the first. For a
      // wall in storey B nested in storey A, this reports A while get_storey reports B.
      ObjectId id = 0;
      if (!PluginContainer::object_id(n, id)) continue;
      switch (object_type(n)) {
        case ifc_type::IfcBuildingStorey: info.storey = id; break;
        case ifc_type::IfcBuilding: info.building = id; break;
        case ifc_type::IfcProject: info.project = id; break;
        default: break;
      }
    }
  }
}

void Plugin::set_user_data(ObjectId id, const char16_t* data, bool recursive) {
  const Node_Set set(*container, id, true, recursive);
  // Only the pointer is stored, so the caller must keep the text alive while it can still be read
  // back. Passing null overwrites the earlier pointer, and the object then reads as having no
  // data.
  for (const Ifc_Tree_Node* node : set.nodes())
    if (const Ifc_Object* object = ifc_object(node)) container->user_data[object] = data;
}

const char16_t* Plugin::get_user_data(ObjectId id) {
  const Ifc_Tree_Node* node = container->find_node(id);
  const Ifc_Object* object = node ? ifc_object(node) : nullptr;
  if (object == nullptr) return nullptr;
  auto at = container->user_data.find(object);
  // An object without an entry and one with a null pointer attached give the same answer.
  return at == container->user_data.end() ? nullptr : at->second;
}

ObjectId Plugin::get_project(ObjectId id) {
  return enclosing(*container, container->find_node(id), ifc_type::IfcProject);
}

ObjectId Plugin::get_building(ObjectId id) {
  return enclosing(*container, container->find_node(id), ifc_type::IfcBuilding);
}

ObjectId Plugin::get_storey(ObjectId id) {
  return enclosing(*container, container->find_node(id), ifc_type::IfcBuildingStorey);
}

ObjectId Plugin::get_parent(ObjectId id) {
  const Ifc_Tree_Node* node = container->find_node(id);
  // Needed because the parent is read from the node itself; get_project and its siblings can hand
  // a null node to enclosing.
  if (node == nullptr) return container->get_all_objects_id();
  return nearest_with_id(*container, node->parent_node());
}

}  // namespace plugin
