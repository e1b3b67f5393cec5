#include "unshown_products.h"

#include <algorithm>
#include <utility>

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

constexpr int warning_products_not_shown = 20;
constexpr int warning_products_not_drawn = 21;
constexpr int warning_relations_not_followed = 23;
constexpr int warning_placements_off_position = 24;
// Ids named in a warning: enough to find the products, short enough for a message.
constexpr size_t ids_named = 3;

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
    case Undrawn_Geometry::sections_unequal:
      return format_text(translate_text("message.SECTIONS_UNEQUAL",
                                        u"%s with sections of different point counts"),
                         type);
    default:
      return type;
  }
}

// An IFC type's name; a type the table lacks (-1) is named by the language table.
std::u16string type_label(int32_t type_id) {
  const char* name = type_id > 0 ? ifc_type_name(type_id) : nullptr;
  if (!name) return translate_text("message.TYPE_NOT_KNOWN", u"a type not known");
  return std::u16string(name, name + std::char_traits<char>::length(name));
}

// Why the product's shape is missing besides its items' kinds: a placement the program cannot
// evaluate (only for products with a body: a product of axes alone shows nothing either way) and
// items of a body that the program does not know.
void add_missing_shape_labels(const Ifc_Product& product, std::vector<std::u16string>& labels) {
  if (const int32_t placement = product.unevaluable_placement();
      placement != 0 && product.has_body_representation())
    labels.push_back(format_text(translate_text("message.PLACEMENT_NOT_EVALUATED", u"placed by %s"),
                                 type_label(placement)));
  if (const int32_t item = product.unknown_item_type())
    labels.push_back(
        format_text(translate_text("message.ITEM_NOT_KNOWN", u"unknown %s"), type_label(item)));
}

}  // namespace

void Unshown_Products::note(uint64_t file_id) {
  ++count;
  if (first_ids.size() < ids_named) first_ids.push_back(file_id);
}

Unshown_Products take_products_without_object(Ifc_Tree& tree) {
  Unshown_Products found;
  for (uint64_t id : std::exchange(tree.products_without_object, {})) found.note(id);
  return found;
}

Undrawn_Products find_undrawn_products(const Ifc_Tree& tree) {
  Undrawn_Products found;
  struct Found {
    bool body;
    uint64_t id;
    std::vector<std::u16string> labels;
  };
  std::vector<Found> products;
  std::vector<uint64_t> off_position;
  for (const Ifc_Tree_Node* n = static_cast<const Ifc_Tree_Node*>(tree.first_root()); n;
       n = next_past_rows(n)) {
    const Ifc_Product* p = n->get_product();
    if (!p) continue;
    if (const uint64_t off = p->placement() ? p->placement()->off_given_position() : 0;
        off != 0 && std::find(off_position.begin(), off_position.end(), off) == off_position.end())
      off_position.push_back(off);
    std::vector<std::u16string> labels;
    add_missing_shape_labels(*p, labels);
    for (const Ifc_Geometric_Representation_Item* item : p->undrawn_items()) {
      std::u16string label = kind_label(*item);
      if (std::find(labels.begin(), labels.end(), label) == labels.end())
        labels.push_back(std::move(label));
    }
    if (labels.empty()) continue;
    products.push_back({p->has_body_representation(), p->file_id(), std::move(labels)});
  }
  // Products with a body first: those are what the user misses in the view.
  std::sort(products.begin(), products.end(), [](const Found& a, const Found& b) {
    return a.body != b.body ? a.body : a.id < b.id;
  });
  std::sort(off_position.begin(), off_position.end());
  for (const uint64_t id : off_position) found.off_position.note(id);
  for (const auto& [body, id, labels] : products) {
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

Unshown_Products take_unfollowed_relations(Ifc_Tree& tree) {
  Unshown_Products found;
  for (uint64_t id : std::exchange(tree.unfollowed_relations, {})) found.note(id);
  return found;
}

void report_unfollowed_relations(const Unshown_Products& relations) {
  if (relations.count == 0) return;
  // The first record only: the relationships are alike, and one shows where to look.
  show_warning(warning_relations_not_followed, int64_t(relations.count),
               id_list({relations.first_ids.front()}));
}

void report_unshown_products(const Unshown_Products& unsupported, const Undrawn_Products& undrawn) {
  if (unsupported.count != 0)
    show_warning(warning_products_not_shown, int64_t(unsupported.count),
                 id_list(unsupported.first_ids));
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
  if (undrawn.off_position.count != 0)
    show_warning(warning_placements_off_position, int64_t(undrawn.off_position.count),
                 id_list({undrawn.off_position.first_ids.front()}));
}
