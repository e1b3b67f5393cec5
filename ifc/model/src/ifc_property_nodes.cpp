// Property-set subtrees and generated property groups and rows.
#include "ifc/ifc_property_nodes.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/ifc_config.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_properties.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"

namespace {

// Nested complex properties deeper than this are left out (a malformed file could nest them
// without end).
constexpr size_t max_complex_depth = 1000;

// The nodes whose members are being added, outermost first.
using Filling = std::vector<const Ifc_Tree_Node*>;

// Climbs from the second node through its parents to the root, so the cost grows with depth, not
// with the size of the subtree.
bool is_ancestor_or_self(const Ifc_Tree_Node* node, const Ifc_Tree_Node* of) {
  for (const Ifc_Tree_Node* n = of; n; n = n->parent_node())
    if (n == node) return true;
  return false;
}

// Appends a child unless that would put a node inside its own subtree (a property set that
// lists itself, directly or through complex properties).
void append_child(Ifc_Tree_Node* parent, Ifc_Tree_Node* child, const Filling& filling) {
  // Parent links show just the part that is already attached. A node joins its parent after its
  // own members are in, so the ancestors still being filled have to be checked separately. If
  // complex property B lists C and C lists B, then C has no parent yet when B comes up, and the
  // filling list is what stops it.
  if (!child || is_ancestor_or_self(child, parent)) return;
  for (const Ifc_Tree_Node* n : filling)
    if (n == child) return;
  parent->add_child(child);
}

Ifc_Tree_Node* property_node(const Step_Entity* record, Filling& filling);

// Finds or makes the node of a set or complex property and fills it from the list in attribute
// `members`. A node that already exists is returned as it is: its members are in place or, within
// a cycle, being added further up the call stack. That prevents duplicates and ends the recursion.
Ifc_Tree_Node* property_container_node(const Step_Entity* record, uint32_t members,
                                       bool collapse_children, Filling& filling) {
  if (ifc_context().dont_read_properties || !record) return nullptr;
  // This must be asked before node_for_entity, which may create the node and so hide whether it
  // was new.
  bool had_node = find_node(record->new_id) != nullptr;
  Ifc_Tree_Node* node = node_for_entity(record);
  if (!node || had_node) return node;
  // Pushed before the members are visited, so that nested calls see this node as open; the pop at
  // the end must match it.
  filling.push_back(node);
  bool remove_empty = ifc_remove_empty_property();
  uint32_t n = step_param_list_size(record, int(members));
  for (uint32_t j = 0; j < n; ++j) {
    const Step_Entity* member = step_param_list_entity(record, int(members), int(j));
    if (!member) continue;
    // The test reads the record before property_node is called, so a dropped member gets no node.
    if (remove_empty && step_param_is_empty(step_param_at(member, 2))) continue;
    Ifc_Tree_Node* child = property_node(member, filling);
    if (!child) continue;
    if (collapse_children) child->set_expanded(false);
    append_child(node, child, filling);
  }
  filling.pop_back();
  return node;
}

Ifc_Tree_Node* property_node(const Step_Entity* record, Filling& filling) {
  if (record->type_id != ifc_type::IfcComplexProperty) return node_for_entity(record);
  // The list holds the enclosing containers. Below a property set the first complex property sees
  // a size of 1, so 999 nested levels are built and the next is left out.
  if (filling.size() >= max_complex_depth) return nullptr;
  return property_container_node(record, 3, true, filling);
}

// What makes two generated rows show the same: caption, kind and the value bytes the kind uses.
struct Row_Key {
  // Compared by address, so the caption has to be interned before a key is made; equal texts at
  // two addresses would count as different.
  const char16_t* caption;
  uint32_t kind;
  uint64_t bits;
  bool operator==(const Row_Key&) const = default;
};

struct Row_Key_Hash {
  size_t operator()(const Row_Key& k) const {
    // The hash uses the same three fields as the comparison, as equal keys must hash alike. The
    // last shift folds high bits into the low ones.
    uint64_t h = reinterpret_cast<uintptr_t>(k.caption) * 0x9E3779B97F4A7C15ull;
    h ^= (k.bits + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2));
    h ^= k.kind * 0xC2B2AE3D27D4EB4Full;
    return size_t(h ^ (h >> 29));
  }
};

uint64_t value_bits(const Ifc_Value& v) {
  switch (v.kind) {
    case step_kind_text:
      return reinterpret_cast<uintptr_t>(v.value.text);
    case step_kind_logical:
      return v.value.b;
    case step_kind_integer:
      return uint32_t(v.value.i);
    default: {
      uint64_t bits = 0;
      std::memcpy(&bits, &v.value.d, sizeof bits);
      return bits;
    }
  }
}

// A plain pointer for the whole process, without a lock, so the scope and the building of rows
// belong on one thread.
Shared_Row_Objects::Index* active_row_index = nullptr;

}  // namespace

// The maps point at objects without owning them. The objects are registered elsewhere and must
// outlive the scope, or a later match would return a dead pointer.
struct Shared_Row_Objects::Index {
  Dptr_vct<Ifc_Node*>* table = nullptr;
  std::unordered_map<Row_Key, Ifc_Property_Single_Value*, Row_Key_Hash> rows;
  std::unordered_map<const char16_t*, Ifc_Property_Set*> groups;
};

Shared_Row_Objects::Shared_Row_Objects() {
  // A scope opened inside another gets no index of its own. The outer one stays in use, and the
  // inner destructor, finding index_ null, leaves it active.
  if (active_row_index || !ifc_context().objects) return;
  index_ = std::make_unique<Index>();
  index_->table = ifc_context().objects;
  active_row_index = index_.get();
}

Shared_Row_Objects::~Shared_Row_Objects() {
  // The global pointer is cleared in the body, before the member index_ is destroyed, so it does
  // not outlive the index.
  if (index_ && active_row_index == index_.get()) active_row_index = nullptr;
}

namespace {

// The index rows and groups are shared through now: none without a scope, or while another
// object table than the scope's is current.
Shared_Row_Objects::Index* sharing_index() {
  Shared_Row_Objects::Index* index = active_row_index;
  return index && index->table == ifc_context().objects ? index : nullptr;
}

// A row node for an object already registered (a shared row).
Ifc_Property_Single_Value* add_row_node(Ifc_Tree_Node* parent, Ifc_Property_Single_Value* row) {
  // Carries the same id as the first row's node, which add_attribute_row has registered. This one
  // is left unregistered, so the id keeps leading to the first node.
  auto* node = new Ifc_Tree_Node(int32_t(row->id()), ifc_type::IfcPropertySingleValue);
  node->set_object(row);
  parent->add_child(node);
  return row;
}

// Inside a sharing scope, rows with the same caption and value use one object under separate
// nodes: two elements with "Height" 2.5 get two nodes and one property. The returned row may
// therefore be shared, and changing it changes the other places too.
Ifc_Property_Single_Value* row_with(Ifc_Tree_Node* parent, const char16_t* caption,
                                    const Ifc_Value& v) {
  Shared_Row_Objects::Index* index = sharing_index();
  if (!parent || !index) {
    Ifc_Property_Single_Value* row = add_attribute_row(parent, caption);
    if (row) row->set_value(v);
    return row;
  }
  const Row_Key key{ifc_intern(caption), v.kind, value_bits(v)};
  // A new entry holds null until the row is stored below. add_attribute_row does not touch the
  // index, so the iterator stays valid, and the parent was tested above, so the row needs no null
  // test.
  auto [it, fresh] = index->rows.try_emplace(key, nullptr);
  if (!fresh) return add_row_node(parent, it->second);
  Ifc_Property_Single_Value* row = add_attribute_row(parent, caption);
  row->set_value(v);
  it->second = row;
  return row;
}

}  // namespace

// Without a loaded configuration, empty properties are kept.
bool ifc_remove_empty_property() {
  const Ifc_Config* config = program_config();
  return config && config->remove_empty_property;
}

// Starts a fresh filling list, since no container is open yet. The set itself is shown expanded,
// while members of complex properties below it start collapsed.
Ifc_Tree_Node* ifc_property_set_node(const Step_Entity* record) {
  Filling filling;
  Ifc_Tree_Node* node = property_container_node(record, 4, false, filling);
  if (node) node->set_expanded(true);
  return node;
}

Ifc_Tree_Node* ifc_complex_property_node(const Step_Entity* record) {
  Filling filling;
  return property_container_node(record, 3, true, filling);
}

// Same pattern as property_container_node: an existing node is returned without adding its
// quantities again.
Ifc_Tree_Node* ifc_element_quantity_node(const Step_Entity* record) {
  if (ifc_context().dont_read_properties || !record) return nullptr;
  bool had_node = find_node(record->new_id) != nullptr;
  Ifc_Tree_Node* node = node_for_entity(record);
  if (!node || had_node) return node;
  uint32_t n = step_param_list_size(record, 5);
  for (uint32_t j = 0; j < n; ++j) {
    const Step_Entity* q = step_param_list_entity(record, 5, int(j));
    if (!q) continue;
    switch (q->type_id) {
      case ifc_type::IfcQuantityArea:
      case ifc_type::IfcQuantityCount:
      case ifc_type::IfcQuantityLength:
      case ifc_type::IfcQuantityTime:
      case ifc_type::IfcQuantityVolume:
      case ifc_type::IfcQuantityWeight:
        // The simple quantities accepted here have no members to fill, so no open containers need
        // tracking and the parent check is enough.
        append_child(node, node_for_entity(q), Filling{});
        break;
      default:
        break;
    }
  }
  return node;
}

namespace {

// An empty name is replaced by the type's caption in angle brackets. The result is pooled in both
// cases, which the group index needs because it compares names by address.
const char16_t* pooled_group_name(int32_t type_id, const char16_t* name) {
  if (name && *name) return ifc_intern(name);
  std::u16string caption = u"<" + ifc_type_caption(type_id) + u">";
  return ifc_intern(caption.c_str());
}

Ifc_Property_Set* new_property_set(const char16_t* pooled_name) {
  auto* set = static_cast<Ifc_Property_Set*>(ifc_create_by_type(ifc_type::IfcPropertySet));
  // The id is set before the object is registered, so that it enters the table under its final id.
  set->set_id(step_id_new());
  register_object(set);
  set->set_name(pooled_name);
  return set;
}

// The node takes the set's id but is not registered here, so one set can appear under several
// nodes.
Ifc_Tree_Node* property_set_node(Ifc_Property_Set* set, int node_kind) {
  Ifc_Tree_Node* node;
  int32_t id = int32_t(set->id());
  if (node_kind == ifc_group_not_sortable)
    node = new Ifc_Tree_Node_Not_Sortable(id, ifc_type::IfcPropertySet);
  else if (node_kind == ifc_group_calculated)
    node = new Ifc_Calculated_Properties(id, ifc_type::IfcPropertySet);
  else
    node = new Ifc_Tree_Node(id, ifc_type::IfcPropertySet);
  node->set_expanded(true);
  node->set_object(set);
  return node;
}

}  // namespace

// Makes a new set on each call, for callers that go on to change it; ifc_new_generated_group_node
// may hand out a shared one.
Ifc_Tree_Node* ifc_new_property_set_node(int32_t type_id, const char16_t* name, int node_kind) {
  return property_set_node(new_property_set(pooled_group_name(type_id, name)), node_kind);
}

Ifc_Tree_Node* ifc_new_generated_group_node(int32_t type_id, const char16_t* name, int node_kind) {
  const char16_t* pooled = pooled_group_name(type_id, name);
  Shared_Row_Objects::Index* index = sharing_index();
  if (!index) return property_set_node(new_property_set(pooled), node_kind);
  // The type does not take part in the key, so inside a scope two groups of one name share a set
  // even if their types differ. The node is new each time and can be of another kind.
  auto [it, fresh] = index->groups.try_emplace(pooled, nullptr);
  if (fresh) it->second = new_property_set(pooled);
  return property_set_node(it->second, node_kind);
}

// Makes a row with a caption but no value; the caller sets that on the returned object. Object and
// node are both registered under one new id. A null parent makes nothing and returns null.
Ifc_Property_Single_Value* add_attribute_row(Ifc_Tree_Node* parent, const char16_t* caption) {
  if (!parent) return nullptr;
  auto* row =
      static_cast<Ifc_Property_Single_Value*>(ifc_create_by_type(ifc_type::IfcPropertySingleValue));
  row->set_id(step_id_new());
  register_object(row);
  row->set_name(ifc_intern(caption));
  auto* node = new Ifc_Tree_Node(int32_t(row->id()), ifc_type::IfcPropertySingleValue);
  register_node(node);
  node->set_object(row);
  parent->add_child(node);
  return row;
}

Ifc_Property_Single_Value* add_text_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                              const char16_t* pooled) {
  // Missing or empty text gives no row, so callers must accept null. The text has to be interned
  // already, because its address is both stored in the value and used in the sharing key.
  if (!pooled || !*pooled) return nullptr;
  return row_with(parent, caption, ifc_value_text(pooled));
}

Ifc_Property_Single_Value* add_enum_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                              int32_t index) {
  // These two indexes give no row and are caught before the literal is looked up.
  if (index == -1 || index == 20) return nullptr;
  const char16_t* literal = ifc_enum_literal(index);
  return row_with(parent, caption, ifc_value_text(ifc_intern(literal)));
}

Ifc_Property_Single_Value* add_measure_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                                 const void* value_bytes, uint32_t kind) {
  Ifc_Value v;
  v.kind = kind;
  // Copies the full size of the value whatever the kind, so the source must have that many
  // readable bytes, even for a smaller type. With null the value keeps its initial state.
  if (value_bytes) std::memcpy(&v.value, value_bytes, sizeof v.value);
  return row_with(parent, caption, v);
}

Ifc_Property_Single_Value* add_bool_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                              uint8_t value) {
  // A plain flag has no unset state, so false makes a row as well; the same holds for 0 in
  // add_int_attribute.
  return row_with(parent, caption, ifc_value_bool(value));
}

Ifc_Property_Single_Value* add_int_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                             int32_t value) {
  return row_with(parent, caption, ifc_value_int(value));
}

Ifc_Property_Single_Value* add_length_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                                Opt_Double value) {
  // The flag decides, not the number: a length of 0.0 that is set still gets a row.
  if (!value.set) return nullptr;
  return row_with(parent, caption, ifc_value_real(step_kind_length, value.value));
}

Ifc_Property_Single_Value* add_area_attribute(Ifc_Tree_Node* parent, const char16_t* caption,
                                              Opt_Double value) {
  if (!value.set) return nullptr;
  return row_with(parent, caption, ifc_value_real(step_kind_area, value.value));
}

// Creates the branch on first use, writing it back through the reference. The group is recognised
// by being the first child with its special type, so whatever is put in front of it would make the
// next call create a second one.
Ifc_Tree_Node* element_specific_node(Ifc_Tree_Node*& own_node) {
  if (!own_node) own_node = new Ifc_Tree_Node(0, ifc_type::Ost_PropertyBranch);
  Ifc_Tree_Node* first = own_node->first_child_node();
  if (first && first->type_id() == ifc_type::IfcOstPropertySet) return first;
  // A set of its own is required, because the type of the object itself is changed below; with a
  // shared set the change would show in other groups.
  Ifc_Tree_Node* group = ifc_new_property_set_node(0, u" Element Specific", ifc_group_plain);
  group->set_type_id(ifc_type::IfcOstPropertySet);
  group->object()->set_type_id(ifc_type::IfcOstPropertySet);
  own_node->insert_first_child(group);
  return group;
}

// Meant to run after the rows have been added. The group goes first, since an empty group would
// still count as a child and keep the branch alive.
void drop_empty_element_specific(Ifc_Tree_Node*& own_node) {
  if (!own_node) return;
  Ifc_Tree_Node* first = own_node->first_child_node();
  if (first && first->type_id() == ifc_type::IfcOstPropertySet && !first->first_child())
    ifc_delete_subtree(first);
  if (!own_node->first_child()) {
    ifc_delete_subtree(own_node);
    // The caller's pointer is cleared along with the branch, so a later element_specific_node
    // starts a new one instead of using deleted memory.
    own_node = nullptr;
  }
}

// Takes over the node in either case: it is attached if it has children and a parent is given,
// otherwise deleted with its subtree. The caller must not use the pointer afterwards unless it
// knows that the node was attached.
void add_or_discard_node(Ifc_Tree_Node* parent, Ifc_Tree_Node* node) {
  if (!node) return;
  if (parent && node->first_child())
    parent->add_child(node);
  else
    ifc_delete_subtree(node);
}
