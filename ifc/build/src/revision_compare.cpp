#include "ifc/revision_compare.h"

#include <map>

#include "foundation/hash.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/model_tree_build.h"
#include "ifc/step_renumber.h"
#include "revision_identity_types.h"
#include "ifc/spatial_types.h"

namespace {

const char16_t* text_or_empty(const char16_t* text) { return text ? text : u""; }

const char16_t* object_name(const Ifc_Tree_Node* node) {
  return text_or_empty(node && node->object() ? node->object()->get_name() : nullptr);
}

const char16_t* object_description(const Ifc_Tree_Node* node) {
  return text_or_empty(node && node->object() ? node->object()->get_description() : nullptr);
}

bool is_infrastructure_container(int32_t type) {
  return type != ifc_type::IfcBuilding &&
         (ifc_is_facility_type(type) || ifc_is_facility_part_type(type));
}

// Clears "unchanged" where a change bit is set.
void settle_unchanged(Ifc_Product* p) {
  if (p->change_flags() & revision_flag::changed_mask)
    p->set_change_flags(uint16_t(p->change_flags() & ~revision_flag::unchanged));
}

void add_flags(Ifc_Product* p, uint16_t flags) {
  p->set_change_flags(uint16_t(p->change_flags() | flags));
}

struct Matched {
  Ifc_Product* product;
  Ifc_Tree_Node* node;
};

// The latest revision of every comparable product of the current tree, marked deleted until its
// GlobalId turns up in the revision; the first product of a GlobalId keeps it.
std::map<const char16_t*, Matched> collect_current_products(Ifc_Tree* current) {
  std::map<const char16_t*, Matched> by_global_id;
  for (Smp_Node* n = current->first_root(); n; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    Ifc_Product* p = node->get_product();
    if (!p) continue;
    if (!is_comparable_product(p)) {
      add_flags(p, revision_flag::unchanged);
      continue;
    }
    Ifc_Product* latest = p->latest_revision();
    latest->set_change_flags(
        uint16_t((latest->change_flags() & ~(revision_flag::unchanged | revision_flag::deleted)) |
                 revision_flag::deleted));
    if (const char16_t* gid = latest->global_id())
      by_global_id.emplace(gid, Matched{latest, latest->tree_node() ? latest->tree_node() : node});
  }
  return by_global_id;
}

void compare_pair(Ifc_Product* n, Ifc_Tree_Node* n_node, Ifc_Product* o, Ifc_Tree_Node* b) {
  o->set_change_flags(
      uint16_t((o->change_flags() & ~revision_flag::deleted) | revision_flag::unchanged));
  if (n->geometry_differs(*o)) {
    add_flags(n, revision_flag::geometry_new);
    add_flags(o, revision_flag::geometry_old);
    n->link_older(o);
  }
  if (identity_hash(b) != identity_hash(n_node)) {
    add_flags(n, revision_flag::identity_new);
    add_flags(o, revision_flag::identity_old);
    n->link_older(o);
  }
  // The children of a facility or facility part are products compared on their own, not parts
  // whose property sets belong to it.
  if (!property_sets_equal(b, n_node) ||
      (!is_infrastructure_container(n->type_id()) && !child_property_sets_equal(b, n_node))) {
    add_flags(n, revision_flag::properties_new);
    add_flags(o, revision_flag::properties_old);
    n->link_older(o);
  }
  settle_unchanged(o);
  settle_unchanged(n);
  if (o->change_flags() == revision_flag::unchanged &&
      n->change_flags() == revision_flag::unchanged)
    return;
  // A changed part passes its flags to its assembly or host element, one level up only; the
  // facilities of IFC 4.3 and their parts are no hosts of what they hold.
  Ifc_Product* e = b->parent_node() ? b->parent_node()->get_product() : nullptr;
  Ifc_Product* f = n_node->parent_node() ? n_node->parent_node()->get_product() : nullptr;
  if (!e || !f || is_infrastructure_container(e->type_id())) return;
  add_flags(e, o->change_flags());
  add_flags(f, n->change_flags());
  settle_unchanged(e);
  settle_unchanged(f);
  f->link_older(e);
}

void compare_revision_products(Ifc_Tree* current, Ifc_Tree* revision,
                               const std::map<const char16_t*, Matched>& by_global_id) {
  const int32_t revision_index = int32_t(current->revision_files().count()) - 1;
  Smp_Node* next = revision->first_root();
  while (next) {
    auto* node = static_cast<Ifc_Tree_Node*>(next);
    next = next->next_in_tree();
    Ifc_Product* n = node->get_product();
    if (!n || !is_comparable_product(n)) continue;
    n->set_revision_index(revision_index);
    const char16_t* gid = n->global_id();
    auto found = gid ? by_global_id.find(gid) : by_global_id.end();
    if (found == by_global_id.end()) {
      n->set_change_flags(
          uint16_t((n->change_flags() & ~(revision_flag::unchanged | revision_flag::added)) |
                   revision_flag::added));
      continue;
    }
    compare_pair(n, node, found->second.product, found->second.node);
  }
}

bool is_kind_one_of(int32_t type, std::initializer_list<int32_t> types) {
  for (int32_t t : types)
    if (t == type) return true;
  return false;
}

// A pruned node goes with its subtree; neither its tree's id table nor a product keeps naming
// one of its nodes (and a category node's building forgets it as it leaves).
void delete_node(Ifc_Tree_Node* node) {
  if (auto* tree = dynamic_cast<Ifc_Tree*>(node->tree()))
    tree->release_subtree(node);
  else
    ifc_delete_subtree(node);
}

}  // namespace

bool is_comparable_product(Ifc_Product* product) {
  if (!product) return false;
  if (is_opening_type(product->type_id()) ||
      is_kind_one_of(product->type_id(), {ifc_type::IfcSpace, ifc_type::IfcSite,
                                          ifc_type::IfcBuilding, ifc_type::IfcBuildingStorey}))
    return false;
  if (product->representation() || product->type_id() == ifc_type::IfcElementAssembly) return true;
  Ifc_Tree_Node* node = product->tree_node();
  return node && node->update_has_elements();
}

uint32_t identity_hash(const Ifc_Tree_Node* node) {
  uint32_t h = hash_wcs_nocase_compact(object_name(node));
  h = hash_wcs_nocase(h, object_description(node));
  h = fnv_step(h, uint32_t(node ? node->type_id() : 0));
  if (!node) return h;
  for (const Ifc_Tree_Node* c = node->first_child_node(); c; c = c->next_sibling_node())
    if (c->type_id() != ifc_type::Ost_LayerNode && is_identity_relevant_type(c->type_id()))
      h += hash_wcs_nocase_compact(object_name(c));
  for (const Ifc_Tree_Node* c = node->first_child_node(); c; c = c->next_sibling_node())
    if (c->type_id() == ifc_type::Ost_LayerNode) h = hash_wcs_nocase(h, object_name(c));
  return h;
}

bool prune_unchanged_nodes(Ifc_Tree_Node* node) {
  if (!node) return false;
  if (Ifc_Product* p = node->get_product(); p && (p->change_flags() & revision_flag::changed_mask))
    return true;
  Ifc_Tree_Node* child = node->first_child_node();
  while (child) {
    Ifc_Tree_Node* next = child->next_sibling_node();
    if (child->type_id() != ifc_type::IfcElementAssembly && prune_unchanged_nodes(child) &&
        !child->first_child() && !child->object())
      delete_node(child);
    child = next;
  }
  if (!node->get_product() || node->has_changed_product()) return true;
  delete_node(node);
  return false;
}

void merge_revision_tree(Ifc_Tree_Node* last_root, Ifc_Tree_Node* revision_root) {
  auto* current = static_cast<Ifc_Tree*>(last_root->tree());
  auto* revision = static_cast<Ifc_Tree*>(revision_root->tree());
  revision_root->unlink();
  last_root->insert_after(revision_root);
  const Smp_Node* end = revision_root->next_after_subtree();
  for (Smp_Node* n = revision_root; n && n != end; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->entity_id() == 0) continue;
    const uint32_t old_id = uint32_t(node->entity_id());
    Ifc_Node* object = node->object();
    if (revision) revision->take_object(old_id);
    node->set_entity_id(int32_t(step_id_renumber(old_id)));
    current->register_node(node);
    if (object && revision) object->move_to_model(current, revision);
  }
}

Ifc_Tree_Node* compare_revisions(Ifc_Tree* current, Ifc_Tree* revision) {
  auto* revision_root = static_cast<Ifc_Tree_Node*>(revision->first_root());
  auto* last_root = static_cast<Ifc_Tree_Node*>(current->last_root());
  if (!revision_root || !last_root) return nullptr;
  // The open model's products change: readers of its meshes let go of them first.
  const Mesh_Gate::Edit edit(current->mesh_gate());
  current->begin_update();
  revision->begin_update();
  step_id_renumber_init();
  const std::map<const char16_t*, Matched> by_global_id = collect_current_products(current);
  step_id_renumber_start(uint32_t(current->max_entity_id() + 1));
  revision->clear_object_marks();
  compare_revision_products(current, revision, by_global_id);
  prune_unchanged_nodes(revision_root);
  merge_revision_tree(last_root, revision_root);
  split_other_category(revision_root);
  step_id_renumber_free();
  revision->end_update();
  current->end_update();
  return revision_root;
}

Revision_Change_Counts count_revision_changes(const Ifc_Tree& tree) {
  Revision_Change_Counts counts;
  const Smp_Node* newest = tree.last_root();
  if (!newest || newest == tree.first_root()) return counts;
  constexpr uint16_t changed_newer =
      revision_flag::geometry_new | revision_flag::identity_new | revision_flag::properties_new;
  for (const Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    if (n == newest) {
      for (const Smp_Node* r = newest; r; r = r->next_in_tree()) {
        const Ifc_Product* p = static_cast<const Ifc_Tree_Node*>(r)->get_product();
        if (!p) continue;
        if (p->change_flags() & revision_flag::added) ++counts.added;
        if (p->change_flags() & changed_newer) ++counts.changed;
      }
      break;
    }
    const Ifc_Product* p = static_cast<const Ifc_Tree_Node*>(n)->get_product();
    if (p && !p->newer_revision() && (p->change_flags() & revision_flag::deleted)) ++counts.deleted;
  }
  return counts;
}
