// What plug-ins read of materials, presentation layers, zones and properties, as the model tree
// and the layer tree hold them, and the property row they ask the property grid to show.
#include <QString>

#include <algorithm>

#include "ifc/ifc_node.h"
#include "ifc/ifc_properties.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_support.h"
#include "property_rows.h"

namespace plugin {

namespace {

// A stored value as a record's value: numbers as doubles, texts as pointers; lists,
// enumerations, references and absent values as no text.
void set_value(const Ifc_Value& v, PropertyInfo& out) {
  // Type 0 with a null text is what every kind in the default branch ends up with. A text keeps
  // type 0 and only replaces the pointer, so the null is what tells an absent value from a text.
  // The other codes are 1 for reals and measures, 2 for both integer kinds and 3 for logicals.
  out.value_type = 0;
  out.value.text = nullptr;
  switch (v.kind) {
    case step_kind_integer:
      out.value_type = 2;
      out.value.number = double(v.value.i);
      break;
    case ifc_value_kind_wide_integer:
      out.value_type = 2;
      // A double holds whole numbers exactly only up to 2^53; beyond that the value is rounded, so
      // 9007199254740993 arrives as 9007199254740992.
      out.value.number = double(v.value.i64);
      break;
    case step_kind_real:
    case step_kind_length:
    case step_kind_area:
    case step_kind_volume:
    case step_kind_mass:
      out.value_type = 1;
      out.value.number = v.value.d;
      break;
    case step_kind_text:
      out.value.text = v.value.text;
      break;
    case step_kind_logical:
      out.value_type = 3;
      out.value.number = v.value.b ? 1.0 : 0.0;
      break;
    default:
      break;
  }
}

// Callers rule out null on both sides first: QString makes an empty string of a null pointer, so a
// missing name would otherwise equal an empty one.
bool same_text_ignoring_case(const char16_t* a, const char16_t* b) {
  return QString::fromUtf16(a).compare(QString::fromUtf16(b), Qt::CaseInsensitive) == 0;
}

// The set's Name; null when it has none.
const char16_t* set_name(const Ifc_Tree_Node& set) {
  // The cast gives null both for a node without an object and for an object that is no Ifc_Root,
  // so neither has a name.
  const auto* root = dynamic_cast<const Ifc_Root*>(set.object());
  return root ? text_or_null(root->name()) : nullptr;
}

// A null `out` asks for the number of children and ignores `max`; otherwise at most `max` records
// are written and their number is returned. The handle in each record is the child's address,
// which member_ids later looks for among the children of the same branch.
int32_t object_refs(const Lay_Tree_Node* branch, ObjectRef* out, uint32_t max) {
  if (branch == nullptr) return 0;
  if (out == nullptr) return branch->child_count();
  uint32_t n = 0;
  for (Lay_Tree_Node* c = branch->first_child_lay(); c && n < max; c = c->next_sibling_lay())
    out[n++] = ObjectRef{uint64_t(reinterpret_cast<uintptr_t>(c)), c->get_name(), c->get_description()};
  return int32_t(n);
}

// The members of the branch's child whose address is the handle; the handle is only compared,
// never followed.
int32_t member_ids(const Lay_Tree_Node* branch, uint64_t handle, ObjectId* out, uint32_t max) {
  if (branch == nullptr) return 0;
  const Lay_Tree_Node* group = nullptr;
  for (Lay_Tree_Node* c = branch->first_child_lay(); c && !group; c = c->next_sibling_lay())
    if (uint64_t(reinterpret_cast<uintptr_t>(c)) == handle) group = c;
  // A handle from another branch, or one whose node is no longer a child here, matches nothing and
  // gives 0.
  if (group == nullptr) return 0;
  const uint32_t count = uint32_t(group->child_count());
  if (out == nullptr) return int32_t(count);
  const uint32_t limit = std::min(count, max);
  uint32_t n = 0;
  for (Lay_Tree_Node* c = group->first_child_lay(); c && n < limit; c = c->next_sibling_lay()) {
    ObjectId id = 0;
    // A member without an object id takes no slot, so a fill can return less than the count: with
    // five members, two of them without an id, the count is 5 and a fill with room for five
    // returns 3.
    if (PluginContainer::object_id(c->linked_node(), id)) out[n++] = id;
  }
  return int32_t(n);
}

// The records of one set (get_properties, get_properties2): write_record(position, record, node).
template <class Write>
int32_t set_records(const PluginContainer& c, const PropertyQuery* query, bool counting,
                    uint32_t max, Write write_record) {
  if (query == nullptr) return 0;
  const Ifc_Tree_Node* node = c.find_node(query->id);
  const Ifc_Tree_Node* set = node ? property_set_node(*node, query->set_index) : nullptr;
  if (set == nullptr) return 0;
  // Counting runs through all children and skips those that make no record, so it gives the number
  // a fill with enough room writes. When filling, n stays below `max`, which keeps the position
  // passed to write_record inside the caller's array.
  const uint32_t limit = counting ? UINT32_MAX : std::min(uint32_t(set->child_count()), max);
  uint32_t n = 0;
  for (Ifc_Tree_Node* child = set->first_child_node(); child && n < limit;
       child = child->next_sibling_node()) {
    PropertyInfo record;
    if (!property_record(*child, record)) continue;
    record.set_index = query->set_index;
    // The index counts records, not children: a row, a child that makes no record and another row
    // give the indices 0 and 1. filter_properties numbers in the same way, and the two must stay
    // in step.
    record.property_index = int32_t(n);
    if (!counting) write_record(n, record, *child);
    ++n;
  }
  return int32_t(n);
}

}  // namespace

// ---- the record a property row makes

bool property_record(const Ifc_Tree_Node& node, PropertyInfo& out) {
  // Clearing first means a refused node leaves an empty record, not the values of the node before
  // it.
  out = PropertyInfo{};
  if (!is_property_row_node(&node)) return false;
  const Ifc_Node* object = node.object();
  out.name = object->get_name();
  if (const auto* q = dynamic_cast<const Ifc_Physical_Simple_Quantity*>(object)) {
    out.value_type = 1;
    out.value.number = q->quantity();
  } else if (const auto* single = dynamic_cast<const Ifc_Property_Single_Value*>(object)) {
    set_value(single->value(), out);
  } else if (const auto* bounded = dynamic_cast<const Ifc_Property_Bounded_Value*>(object)) {
    // Only the lower bound is reported; the record has a single value and the upper bound is not
    // passed on.
    set_value(bounded->lower(), out);
  } else {
    const Dptr_vct<Ifc_Value>* values = nullptr;
    if (const auto* e = dynamic_cast<const Ifc_Property_Enumerated_Value*>(object)) values = &e->values();
    if (const auto* l = dynamic_cast<const Ifc_Property_List_Value*>(object)) values = &l->values();
    // A list is represented by its first value, so 3.0, 4.0, 5.0 is reported as 3.0. An empty
    // list, or an object of none of the handled classes, keeps the name and the value of a fresh
    // record.
    if (values != nullptr && values->count() > 0) set_value((*values)[0], out);
  }
  return true;
}

// ---- the operations

int32_t Plugin::get_object_materials(ObjectId id, ObjectRef* out, uint32_t max) {
  DisableEvents guard(*this);
  const Ifc_Tree_Node* node = container->find_node(id);
  if (node == nullptr) return 0;
  uint32_t n = 0;
  for (Ifc_Tree_Node* c = node->first_child_node(); c; c = c->next_sibling_node()) {
    if (c->type_id() != ifc_type::Ost_LayerNode) continue;
    if (out != nullptr) {
      // The limit applies only when filling; with a null `out` all layer nodes are counted
      // whatever `max` is.
      if (n >= max) break;
      out[n] = ObjectRef{uint64_t(reinterpret_cast<uintptr_t>(c)), c->get_name(), c->get_description()};
    }
    ++n;
  }
  return int32_t(n);
}

int32_t Plugin::get_layers(ObjectRef* out, uint32_t max) {
  const Lay_Tree* layers = container->layer_tree();
  // A missing layer tree and a missing branch both arrive as null, which object_refs answers with
  // 0.
  return object_refs(layers ? layers->layers_branch() : nullptr, out, max);
}

int32_t Plugin::get_layer_objects(uint64_t layer, ObjectId* out, uint32_t max) {
  const Lay_Tree* layers = container->layer_tree();
  return member_ids(layers ? layers->layers_branch() : nullptr, layer, out, max);
}

int32_t Plugin::get_zones(ObjectRef* out, uint32_t max) {
  const Lay_Tree* layers = container->layer_tree();
  return object_refs(layers ? layers->find_branch(ifc_type::Ost_Zones) : nullptr, out, max);
}

int32_t Plugin::get_zone_objects(uint64_t zone, ObjectId* out, uint32_t max) {
  const Lay_Tree* layers = container->layer_tree();
  return member_ids(layers ? layers->find_branch(ifc_type::Ost_Zones) : nullptr, zone, out, max);
}

int32_t Plugin::get_property_sets(ObjectId id, PropertySetInfo* out, uint32_t max) {
  DisableEvents guard(*this);
  const Ifc_Tree_Node* node = container->find_node(id);
  if (node == nullptr) return 0;
  uint32_t n = 0;
  for_each_set(*node, [&](Ifc_Tree_Node& set, int32_t index) {
    if (out != nullptr) {
      // A full array ends the work with n still equal to `max`: five sets and room for two return
      // 2.
      if (n >= max) return false;
      out[n] = PropertySetInfo{index, 0, set_name(set)};
    }
    ++n;
    return true;
  });
  return int32_t(n);
}

int32_t Plugin::get_properties(const PropertyQuery* query, PropertyInfo* out, uint32_t max) {
  DisableEvents guard(*this);
  return set_records(*container, query, out == nullptr, max,
                     [&](uint32_t i, const PropertyInfo& record, const Ifc_Tree_Node&) { out[i] = record; });
}

int32_t Plugin::get_properties2(const PropertyQuery* query, PropertyInfo2* out, uint32_t max) {
  DisableEvents guard(*this);
  // A null `out` turns on counting, and then the lambda that writes through `out` is never called.
  return set_records(*container, query, out == nullptr, max,
                     [&](uint32_t i, const PropertyInfo& record, const Ifc_Tree_Node& child) {
                       out[i] = PropertyInfo2{};
                       out[i].info = record;
                       out[i].unit = container->unit_text(child.get_unit_text());
                     });
}

int32_t Plugin::filter_properties(const PropertyFilter* filter, PropertyInfo* out, uint32_t max) {
  DisableEvents guard(*this);
  if (filter == nullptr) return 0;
  const Ifc_Tree_Node* node = container->find_node(filter->id);
  if (node == nullptr) return 0;
  const char16_t* wanted_set = text_or_null(filter->set_name);
  const char16_t* wanted_property = filter->property_name;
  uint32_t n = 0;
  for_each_set(*node, [&](Ifc_Tree_Node& set, int32_t index) {
    const char16_t* name = set_name(set);
    // A null set name in the filter selects the sets that have no name, not all sets. With a name,
    // "pset_wall" matches "Pset_Wall" but never an unnamed set.
    const bool matches = (wanted_set == nullptr && name == nullptr) ||
                         (wanted_set != nullptr && name != nullptr && same_text_ignoring_case(wanted_set, name));
    // True moves on to the next set, so several sets of the same name all contribute to the
    // result.
    if (!matches) return true;
    // A count without a property name takes every child, also those that make no record.
    if (out == nullptr && wanted_property == nullptr) {
      n += uint32_t(set.child_count());
      return true;
    }
    int32_t property_index = 0;
    for (Ifc_Tree_Node* child = set.first_child_node(); child; child = child->next_sibling_node()) {
      if (out != nullptr && n >= max) return false;
      PropertyInfo record;
      if (!property_record(*child, record)) continue;
      record.set_index = index;
      // The index advances before the name is tested, so it stays the position within the set and
      // not among the matches: with the records Width and Height, a filter for "height" reports
      // index 1.
      record.property_index = property_index++;
      if (wanted_property != nullptr &&
          (record.name == nullptr || !same_text_ignoring_case(record.name, wanted_property)))
        continue;
      if (out != nullptr) out[n] = record;
      ++n;
    }
    return true;
  });
  return int32_t(n);
}

void Plugin::select_property(int32_t set_index, int32_t property_index, bool value_column) {
  DisableEvents guard(*this);
  // The choice is only stored, and a later call replaces it. Plugin::invalidate looks the row up
  // under the object it shows then; a negative set index counts as no choice.
  pending_property_row = Property_Row{set_index, property_index, value_column};
}

double Plugin::get_unit_factor() {
  DisableEvents guard(*this);
  // Lengths are handed out in metres whatever the model's units.
  return 1.0;
}

}  // namespace plugin
