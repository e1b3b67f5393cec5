#include "unshown_products.h"

#include <algorithm>
#include <mutex>

#include "foundation/library_text.h"
#include "foundation/text_format.h"
#include "foundation/ui_services.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/step_access.h"
#include "ifc/step_store.h"
#include "row_threads.h"

namespace {

constexpr int warning_products_not_placed = 20;
constexpr int warning_products_not_drawn = 21;
// Ids named in a warning: enough to find the products, short enough for a message.
constexpr size_t ids_named = 3;
constexpr int representation_attribute = 6;

bool never_shown_alone(int32_t type) {
  return type == ifc_type::IfcOpeningElement || type == ifc_type::IfcOpeningStandardCase ||
         type == ifc_type::IfcDistributionPort;
}

bool below_a_root(const Ifc_Tree& tree, const Ifc_Tree_Node* node) {
  while (node->get_parent()) node = node->parent_node();
  for (const Smp_Node* r = tree.first_root(); r; r = r->next_sibling())
    if (r == node) return true;
  return false;
}

// "#12, #40, #41".
std::u16string id_list(const std::vector<uint64_t>& ids) {
  std::u16string out;
  for (uint64_t id : ids) {
    if (!out.empty()) out += u", ";
    out += u"#" + format_text(u"%d", int64_t(id));
  }
  return out;
}

// The label of an item's kind: its IFC name, for advanced B-reps with the faces left out and for
// items whose values make no solid with what was left out.
std::u16string kind_label(const Ifc_Geometric_Representation_Item& item) {
  const char* name = ifc_type_name(item.type_id());
  const std::u16string type(name, name + std::char_traits<char>::length(name));
  switch (item.undrawn_geometry()) {
    case Undrawn_Geometry::curved_faces_left_out:
      return format_text(translate_text("message.CURVED_SURFACES", u"%s with curved surfaces"),
                         type);
    case Undrawn_Geometry::values_unusable:
      return format_text(translate_text("message.UNUSABLE_VALUES", u"%s with unusable values"),
                         type);
    default:
      return type;
  }
}

}  // namespace

void Unshown_Products::note(uint64_t file_id) {
  ++count;
  if (first_ids.size() < ids_named) first_ids.push_back(file_id);
}

Unshown_Products find_unplaced_products(Ifc_Tree& tree) {
  Unshown_Products found;
  const Dptr_vct<Ifc_Tree_Node*>& nodes = tree.nodes();
  const uint32_t count = step_store_count();
  // Every record is read, and only read: the store is searched on all threads.
  std::vector<const Step_Entity*> unplaced;
  std::mutex found_lock;
  run_row_blocks(count, 1 << 14, row_threads(0), [&](size_t first, size_t end) {
    std::vector<const Step_Entity*> block;
    for (size_t i = std::max<size_t>(first, 1); i < end; ++i) {
      const Step_Entity* e = step_store_get(uint32_t(i));
      if (!e || never_shown_alone(e->type_id)) continue;
      const Step_Entity* shape = step_param_entity(e, representation_attribute);
      if (!shape || shape->type_id != ifc_type::IfcProductDefinitionShape) continue;
      const Ifc_Tree_Node* node = i < nodes.count() ? *nodes.at(uint32_t(i)) : nullptr;
      if (node && below_a_root(tree, node)) continue;
      block.push_back(e);
    }
    if (block.empty()) return;
    std::lock_guard lock(found_lock);
    unplaced.insert(unplaced.end(), block.begin(), block.end());
  });
  // Records in file order, so that the first ids named are the first ones in the file.
  std::sort(unplaced.begin(), unplaced.end(), [](const Step_Entity* a, const Step_Entity* b) {
    return step_file_id(*a) < step_file_id(*b);
  });
  for (const Step_Entity* e : unplaced) found.note(step_file_id(*e));
  return found;
}

Undrawn_Products find_undrawn_products(const Ifc_Tree& tree) {
  Undrawn_Products found;
  std::vector<std::pair<uint64_t, std::vector<std::u16string>>> products;
  for (const Ifc_Tree_Node* n = static_cast<const Ifc_Tree_Node*>(tree.first_root()); n;
       n = next_past_rows(n)) {
    const Ifc_Product* p = n->get_product();
    if (!p) continue;
    const std::vector<const Ifc_Geometric_Representation_Item*> items = p->undrawn_items();
    if (items.empty()) continue;
    std::vector<std::u16string> labels;
    for (const Ifc_Geometric_Representation_Item* item : items) {
      std::u16string label = kind_label(*item);
      if (std::find(labels.begin(), labels.end(), label) == labels.end())
        labels.push_back(std::move(label));
    }
    products.emplace_back(p->file_id(), std::move(labels));
  }
  std::sort(products.begin(), products.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [id, labels] : products) {
    found.note(id);
    for (const std::u16string& label : labels) {
      auto kind = std::find_if(found.kinds.begin(), found.kinds.end(),
                               [&](const auto& k) { return k.first == label; });
      if (kind == found.kinds.end())
        found.kinds.emplace_back(label, 1);
      else
        ++kind->second;
    }
  }
  return found;
}

void report_unshown_products(const Unshown_Products& unplaced, const Undrawn_Products& undrawn) {
  if (unplaced.count != 0)
    show_warning(warning_products_not_placed, int64_t(unplaced.count), id_list(unplaced.first_ids));
  if (undrawn.count != 0) {
    // "IfcCsgSolid: 2, IfcAdvancedBrep with curved surfaces: 1"
    std::u16string kinds;
    for (const auto& [label, count] : undrawn.kinds) {
      if (!kinds.empty()) kinds += u", ";
      kinds += label + format_text(u": %d", int64_t(count));
    }
    show_warning(warning_products_not_drawn, int64_t(undrawn.count), kinds,
                 id_list(undrawn.first_ids));
  }
}
