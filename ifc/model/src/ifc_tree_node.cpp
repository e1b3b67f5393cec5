#include "ifc/ifc_tree_node.h"

#include <algorithm>

#include "ifc/ifc_context.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_tree.h"
#include "slot_pools.h"

namespace {
// Pre-order over the subtree of `top` (itself included) without recursion.
template <class F>
void for_each_in_subtree(const Ifc_Tree_Node* top, F f) {
  for (const Smp_Node* n = top; n; n = n->next_in_tree()) {
    if (n != top && n->level() <= top->level()) break;
    f(static_cast<const Ifc_Tree_Node*>(n));
  }
}

// The same over the nodes that may be products: property branches are passed over.
template <class F>
void for_each_product_in_subtree(const Ifc_Tree_Node* top, F f) {
  for (const Ifc_Tree_Node* n = top; n; n = next_past_rows(n)) {
    if (n != top && n->level() <= top->level()) break;
    if (Ifc_Product* p = n->get_product()) f(n, p);
  }
}

void widen(Vector3d& min, Vector3d& max, const Vector3d& a, const Vector3d& b) {
  min.x = std::min(min.x, a.x), min.y = std::min(min.y, a.y), min.z = std::min(min.z, a.z);
  max.x = std::max(max.x, b.x), max.y = std::max(max.y, b.y), max.z = std::max(max.z, b.z);
}
}  // namespace

Ifc_Tree_Node* next_past_rows(const Ifc_Tree_Node* node) {
  const Smp_Node* next = node->type_id() == ifc_type::Ost_PropertyBranch
                             ? node->next_after_subtree()
                             : node->next_in_tree();
  return static_cast<Ifc_Tree_Node*>(const_cast<Smp_Node*>(next));
}

void ifc_delete_subtree(Smp_Node* top) {
  if (!top) return;
  Smp_Node* n = top->last_descendant();
  for (;;) {
    Smp_Node* parent = n == top ? nullptr : n->get_parent();
    n->unlink();
    delete n;  // a leaf by now: its destructor deletes no children
    if (!parent) return;
    n = parent->last_descendant();
  }
}

// A large model holds millions of nodes: keep one to a cache line.
static_assert(sizeof(void*) != 8 || sizeof(Ifc_Tree_Node) <= 64, "model tree node grew");

void* Ifc_Tree_Node::operator new(std::size_t size) {
  if (CORVANE_SLOT_POOLS && size == sizeof(Ifc_Tree_Node)) return slot_pool_allocate_here(size);
  return ::operator new(size);
}

void Ifc_Tree_Node::operator delete(void* node, std::size_t size) {
  if (CORVANE_SLOT_POOLS && size == sizeof(Ifc_Tree_Node)) {
    slot_pool_release(node, size);
    return;
  }
  ::operator delete(node, size);
}

Ifc_Tree_Node::Ifc_Tree_Node() {
  Smp_Node::set_children_hidden(true);
  Smp_Node::set_check_state(1);
}

Ifc_Tree_Node::Ifc_Tree_Node(int32_t id, int32_t type) : entity_id_(id), type_id_(type) {
  Smp_Node::set_check_state(1);
}

Ifc_Tree_Node::Ifc_Tree_Node(const Ifc_Tree_Node& source)
    : Smp_Node(),
      entity_id_(source.entity_id_),
      type_id_(source.type_id_),
      state_(uint8_t(visible_bit | (source.state_ & active_bit))),
      object_(source.object_) {
  Smp_Node::set_check_state(source.check_state());
  for (Ifc_Tree_Node* c = source.first_child_node(); c; c = c->next_sibling_node())
    Ifc_Tree_Node::add_child(new Ifc_Tree_Node(*c));
}

Ifc_Tree_Node::~Ifc_Tree_Node() = default;

int Ifc_Tree_Node::get_check_state() const { return get_product() ? (is_active() ? 1 : 0) : 3; }
void Ifc_Tree_Node::set_check_state(int state) { Smp_Node::set_check_state(state); }

void Ifc_Tree_Node::append_child(Ifc_Tree_Node* node) { Smp_Node::add_child(node); }

void Ifc_Tree_Node::add_child(Ifc_Tree_Node* node) {
  if (!node) return;
  if (node->type_id() == ifc_type::IfcSite) split_site(node);
  if (node->type_id() != ifc_type::Ost_PropertyBranch) set_children_hidden(false);
  Smp_Node::add_child(node);
}

// A site that carries geometry of its own shows as a site node with a terrain child: a new,
// empty site object takes over identity and node, the old one keeps the geometry.
void Ifc_Tree_Node::split_site(Ifc_Tree_Node* site_node) {
  auto* old_site = dynamic_cast<Ifc_Site*>(site_node->object());
  if (!old_site || !old_site->representation()) return;
  auto* site = new Ifc_Site();
  site->set_type_id(old_site->type_id());
  site->set_element_kind(old_site->element_kind());
  site->take_site_attributes(*old_site);
  site->set_id(old_site->id());
  ::register_object(site);
  site_node->set_object(site);
  site->set_tree_node(site_node);
  old_site->set_id(step_id_new());
  ::register_object(old_site);
  auto* terrain = new Ifc_Tree_Node(int32_t(old_site->id()), ifc_type::Ost_Podloze);
  terrain->set_object(old_site);
  old_site->set_tree_node(terrain);
  ::register_node(terrain);
  site_node->Ifc_Tree_Node::add_child(terrain);
}

void Ifc_Tree_Node::insert_first_child(Ifc_Tree_Node* node) {
  if (!node) return;
  if (node->type_id() != ifc_type::Ost_PropertyBranch) set_children_hidden(false);
  Smp_Node::add_first_child(node);
}

uint64_t Ifc_Tree_Node::get_step_id() const {
  auto* o = dynamic_cast<const Ifc_Object*>(object_);
  return o ? o->file_id() : 0;
}

Ifc_Product* Ifc_Tree_Node::get_product() const {
  return (object_ && object_->is_product()) ? static_cast<Ifc_Product*>(object_) : nullptr;
}

bool Ifc_Tree_Node::is_product() const { return object_ && object_->is_product(); }

bool Ifc_Tree_Node::has_geometry(bool include_own) const {
  if (include_own) {
    if (Ifc_Product* p = get_product(); p && p->has_geometry()) return true;
  }
  for (Ifc_Tree_Node* c = first_child_node(); c; c = c->next_sibling_node())
    if (c->has_geometry(true)) return true;
  return false;
}

const char16_t* Ifc_Tree_Node::get_name() const { return object_ ? object_->get_name() : nullptr; }
const char16_t* Ifc_Tree_Node::get_description() const {
  return object_ ? object_->get_description() : nullptr;
}

void Ifc_Tree_Node::set_name(const char16_t* text) {
  if (auto* root = dynamic_cast<Ifc_Root*>(object_)) root->set_name(ifc_intern(text));
}

void Ifc_Tree_Node::set_description(const char16_t* text) {
  if (auto* root = dynamic_cast<Ifc_Root*>(object_)) root->set_description(ifc_intern(text));
}

std::u16string Ifc_Tree_Node::get_caption() const {
  if (const char16_t* n = get_name(); n && *n) return n;
  if (const char16_t* d = get_description(); d && *d) return d;
  for (Ifc_Tree_Node* c = first_child_node(); c; c = c->next_sibling_node())
    if (c->type_id() == ifc_type::Ost_LayerNode) {
      const char16_t* n = c->get_name();
      return n ? n : u"";
    }
  for (Ifc_Tree_Node* c = first_child_node(); c; c = c->next_sibling_node())
    if (dynamic_cast<Ifc_Type_Product*>(c->object())) {
      const char16_t* n = c->get_name();
      return n ? n : u"";
    }
  return ifc_type_caption(type_id_);
}

void Ifc_Tree_Node::get_value_text(std::u16string& out) const {
  if (object_)
    object_->get_value_text(out);
  else
    out.clear();
}

const char* Ifc_Tree_Node::get_unit_text() const {
  if (!object_) return nullptr;
  Ifc_Project* project = get_project();
  if (!project) return nullptr;
  project->make_current_units();
  return object_->get_unit_label();
}

void Ifc_Tree_Node::set_active(bool b) {
  set_bit(active_bit, b);
  if (!b) set_bit(selected_bit, false);
}

void Ifc_Tree_Node::set_visible(bool b) {
  if (is_active()) set_bit(visible_bit, b);
}

void Ifc_Tree_Node::set_selected(bool b) {
  if (is_active()) set_bit(selected_bit, b);
}

void Ifc_Tree_Node::set_transparent(bool b) {
  if (is_active()) set_bit(transparent_bit, b);
}

Ifc_Project* Ifc_Tree_Node::get_project() const {
  for (const Ifc_Tree_Node* n = this; n; n = n->parent_node())
    if (n->object_ && n->object_->type_id() == ifc_type::IfcProject)
      return dynamic_cast<Ifc_Project*>(n->object_);
  return nullptr;
}

bool Ifc_Tree_Node::has_changed_product() const {
  bool changed = false;
  for_each_product_in_subtree(this, [&](const Ifc_Tree_Node*, Ifc_Product* p) {
    if (p->change_flags() != 1) changed = true;
  });
  return changed;
}

uint16_t Ifc_Tree_Node::get_change_flags() const {
  Ifc_Product* p = get_product();
  return p ? p->change_flags() : 1;
}

Ifc_Tree_Node* Ifc_Tree_Node::find_property_branch() const {
  if (object_)
    if (Ifc_Tree_Node* own = object_->get_tree_node()) return own;
  for (Ifc_Tree_Node* c = first_child_node(); c; c = c->next_sibling_node())
    if (c->type_id() == ifc_type::Ost_PropertyBranch) return c;
  return nullptr;
}

Ifc_Tree_Node* Ifc_Tree_Node::get_property_branch() {
  if (Ifc_Tree_Node* branch = find_property_branch()) return branch;
  auto* branch = new Ifc_Tree_Node(0, ifc_type::Ost_PropertyBranch);
  insert_first_child(branch);
  return branch;
}

bool Ifc_Tree_Node::update_has_elements() {
  bool any = false;
  for (Ifc_Tree_Node* c = first_child_node(); c; c = c->next_sibling_node())
    any = c->update_has_elements() || any;
  set_has_elements(any);
  return any || (is_product() && !is_opening());
}

void Ifc_Tree_Node::reset_boxes() {
  for_each_in_subtree(this, [](const Ifc_Tree_Node* n) {
    if (n->object_) n->object_->reset_boxes();
  });
}

void Ifc_Tree_Node::get_state_bounds(Vector3d& min, Vector3d& max, bool visible_only) const {
  for_each_product_in_subtree(this, [&](const Ifc_Tree_Node* n, Ifc_Product* p) {
    if (!n->is_active() || (visible_only && !n->is_visible())) return;
    Vector3d a, b;
    if (p->get_world_box(a, b)) widen(min, max, a, b);
  });
}

void Ifc_Tree_Node::get_bounds(Vector3d& min, Vector3d& max) const {
  for_each_product_in_subtree(this, [&](const Ifc_Tree_Node*, Ifc_Product* p) {
    Vector3d a, b;
    if (p->get_world_box(a, b)) widen(min, max, a, b);
  });
}

bool is_opening_type(int32_t type_id) {
  switch (type_id) {
    case ifc_type::IfcOpeningElement:
    case ifc_type::IfcOpeningStandardCase:
    case ifc_type::IfcVoidingFeature:
    case ifc_type::IfcEarthworksCut:
      return true;
    default:
      return false;
  }
}

bool Ifc_Tree_Node::is_opening() const { return object_ && is_opening_type(object_->type_id()); }

bool Ifc_Tree_Node::has_properties() const {
  return object_ && object_->is_property_set_definition();
}

Dptr_vct<Ifc_Node*>* Ifc_Tree_Node::get_classifications() const {
  return object_ ? object_->get_classifications() : nullptr;
}
