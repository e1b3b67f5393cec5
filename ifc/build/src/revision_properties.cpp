// Property comparison of two revisions of an element: property sets by name and position,
// properties by name and value, reals within the revision tolerance.
#include <cmath>
#include <string>

#include "foundation/ifc_config.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_properties.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_value.h"
#include "ifc/revision_compare.h"

namespace {

constexpr int k_equal = 0;
constexpr int k_different = 3;

double revision_tolerance_percent() {
  const Ifc_Config* config = program_config();
  return config ? config->revision_round : 0.1;
}

// The tolerance is relative to the older value, so an older 0 accepts no difference.
bool reals_differ(double older, double newer) {
  return std::fabs(older - newer) > std::fabs(older) * revision_tolerance_percent() / 100.0;
}

const char16_t* node_name(const Ifc_Tree_Node* node) {
  return node && node->object() ? node->object()->get_name() : nullptr;
}

bool is_real_kind(uint32_t kind) { return kind == 2 || (kind >= 9 && kind <= 12); }

int compare_single_values(const Ifc_Tree_Node* a, const Ifc_Tree_Node* b) {
  const auto* old_value = dynamic_cast<const Ifc_Property_Single_Value*>(a->object());
  const auto* new_value = dynamic_cast<const Ifc_Property_Single_Value*>(b->object());
  if (!old_value || !new_value) return old_value == new_value ? k_equal : k_different;
  const Ifc_Value& x = old_value->value();
  const Ifc_Value& y = new_value->value();
  if (is_real_kind(x.kind))
    return is_real_kind(y.kind) && !reals_differ(x.value.d, y.value.d) ? k_equal : k_different;
  if ((x.kind == 1 || x.kind == 3 || x.kind == 4) && y.kind != x.kind) return k_different;
  switch (x.kind) {
    case 1:
      return x.value.i == y.value.i ? k_equal : k_different;
    case 3:
      // Pooled texts are unique per content: equal texts are the same pointer.
      return x.value.text == y.value.text ? k_equal : k_different;
    case 4:
      return x.value.b == y.value.b ? k_equal : k_different;
    default:
      return k_equal;
  }
}

int compare_quantities(const Ifc_Tree_Node* a, const Ifc_Tree_Node* b) {
  const auto* older = dynamic_cast<const Ifc_Physical_Simple_Quantity*>(a->object());
  const auto* newer = dynamic_cast<const Ifc_Physical_Simple_Quantity*>(b->object());
  if (!older || !newer) return older == newer ? k_equal : k_different;
  return reals_differ(older->quantity(), newer->quantity()) ? k_different : k_equal;
}

}  // namespace

int compare_property_values(const Ifc_Tree_Node* a, const Ifc_Tree_Node* b) {
  switch (a->type_id()) {
    case ifc_type::IfcPropertySingleValue:
      return compare_single_values(a, b);
    case ifc_type::IfcQuantityArea:
    case ifc_type::IfcQuantityLength:
    case ifc_type::IfcQuantityVolume:
    case ifc_type::IfcQuantityWeight:
      return compare_quantities(a, b);
    default: {
      std::u16string x, y;
      a->get_value_text(x);
      b->get_value_text(y);
      return x == y ? k_equal : k_different;
    }
  }
}

bool properties_equal(const Ifc_Tree_Node* old_set, const Ifc_Tree_Node* new_set) {
  const Ifc_Tree_Node* a = old_set->first_child_node();
  const Ifc_Tree_Node* b = new_set->first_child_node();
  for (; a && b; a = a->next_sibling_node(), b = b->next_sibling_node())
    if (node_name(a) != node_name(b) || compare_property_values(a, b) != k_equal) return false;
  return !a && !b;
}

bool property_set_lists_equal(const Ifc_Tree_Node* old_branch, const Ifc_Tree_Node* new_branch) {
  const Ifc_Tree_Node* a = old_branch->first_child_node();
  const Ifc_Tree_Node* b = new_branch->first_child_node();
  for (; a && b; a = a->next_sibling_node(), b = b->next_sibling_node())
    if (node_name(a) != node_name(b) || !properties_equal(a, b)) return false;
  return !a && !b;
}

bool property_sets_equal(const Ifc_Tree_Node* old_element, const Ifc_Tree_Node* new_element) {
  const Ifc_Tree_Node* a = old_element->find_property_branch();
  const Ifc_Tree_Node* b = new_element->find_property_branch();
  if (!a || !b) return !a && !b;
  return property_set_lists_equal(a, b);
}

bool child_property_sets_equal(const Ifc_Tree_Node* old_element, const Ifc_Tree_Node* new_element) {
  const Ifc_Tree_Node* a = old_element->first_child_node();
  const Ifc_Tree_Node* b = new_element->first_child_node();
  for (; a && b; a = a->next_sibling_node(), b = b->next_sibling_node()) {
    if (a->is_opening() || b->is_opening()) continue;
    const Ifc_Tree_Node* branch_a = a->find_property_branch();
    const Ifc_Tree_Node* branch_b = b->find_property_branch();
    if (branch_a && branch_b && !property_set_lists_equal(branch_a, branch_b)) return false;
  }
  return true;
}
