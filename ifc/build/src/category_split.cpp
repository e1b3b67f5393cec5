// The category split: members of the other-elements category move by their element kind.
#include "ifc/element_kind.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/model_tree_build.h"
#include "ifc/spatial_types.h"

namespace {

using Category = Tree_Ost_Building_Node::Category;

// The category of an element kind; false for kinds that stay where they are.
bool category_of_kind(int32_t kind, Category& out) {
  // Kinds without a case return false and leave `out` unset, so callers may read it only after a
  // true result.
  switch (kind) {
    case ifc_kind::other:
    case ifc_kind::members_and_distribution:
      out = Tree_Ost_Building_Node::Ost_Pozostale;
      return true;
    case ifc_kind::proxies:
      out = Tree_Ost_Building_Node::Ost_Building_Element_Proxy;
      return true;
    case ifc_kind::furnishing:
      out = Tree_Ost_Building_Node::Ost_Meble;
      return true;
    case ifc_kind::ventilation:
      out = Tree_Ost_Building_Node::Ost_Wentyl;
      return true;
    case ifc_kind::electrical:
      out = Tree_Ost_Building_Node::Ost_Elektr;
      return true;
    case ifc_kind::heating:
      out = Tree_Ost_Building_Node::Ost_CO;
      return true;
    case ifc_kind::gas:
      out = Tree_Ost_Building_Node::Ost_Gaz;
      return true;
    case ifc_kind::water_and_sewage:
      out = Tree_Ost_Building_Node::Ost_Wodkan;
      return true;
    // An element of the older families that a type of the later ones refines.
    case ifc_kind::earthworks:
      out = Tree_Ost_Building_Node::Ost_Ziemne;
      return true;
    case ifc_kind::geotechnics:
      out = Tree_Ost_Building_Node::Ost_Geotechnika;
      return true;
    case ifc_kind::pavements_and_courses:
      out = Tree_Ost_Building_Node::Ost_Nawierzchnie;
      return true;
    case ifc_kind::track:
      out = Tree_Ost_Building_Node::Ost_Tory;
      return true;
    case ifc_kind::positioning:
      out = Tree_Ost_Building_Node::Ost_Pozycjonowanie;
      return true;
    case ifc_kind::geographic:
      out = Tree_Ost_Building_Node::Ost_Geograficzne;
      return true;
    default:
      return false;
  }
}

// The node type of unplaced products counts as a building here, so its other-elements category
// gets split as well.
bool is_building_type(int32_t type) {
  return ifc_is_spatial_structure_type(type) || type == ifc_type::Ost_Nieumieszczone;
}

// Only direct children of the other-elements category are looked at; what lies below a moved
// element travels with it. A building without that category is left as it is.
void split_building(Tree_Ost_Building_Node* building) {
  Ifc_Tree_Node* others = building->category(Tree_Ost_Building_Node::Ost_Pozostale);
  if (!others) return;
  Ifc_Tree_Node* next = nullptr;
  for (Ifc_Tree_Node* e = others->first_child_node(); e; e = next) {
    // Read before the element moves: afterwards its sibling link belongs to the target category's
    // list.
    next = e->next_sibling_node();
    Ifc_Node* object = e->object();
    // Spaces stay in the category whatever their element kind is, and so do nodes without an
    // object.
    if (!object || object->type_id() == ifc_type::IfcSpaceType) continue;
    auto* root = dynamic_cast<Ifc_Root*>(object);
    Category target;
    if (!root || !category_of_kind(root->element_kind(), target)) continue;
    // Each moved element becomes the first child of its category.
    Ifc_Tree_Node* category = building->get_category(target);
    // For the kinds `other` and `members_and_distribution` the target is the other-elements
    // category again, so the element just goes back in at the front. A, B, C of such a kind end as
    // C, B, A, and none is met twice because `next` was read beforehand.
    e->unlink();
    category->add_first_child(e);
  }
  // Runs after the loop because the walked category may itself have lost its last child by then.
  building->remove_empty_categories();
}

}  // namespace

// Goes down through area nodes and through buildings nested in buildings, splitting inner ones
// before the one that holds them. Children of other types are passed over together with their
// subtrees.
void split_other_category(Ifc_Tree_Node* node) {
  if (!node) return;
  Ifc_Tree_Node* next = nullptr;
  for (Ifc_Tree_Node* child = node->first_child_node(); child; child = next) {
    next = child->next_sibling_node();
    if (child->type_id() == ifc_type::Ost_Obszary) {
      split_other_category(child);
      continue;
    }
    auto* building = dynamic_cast<Tree_Ost_Building_Node*>(child);
    if (!building || !is_building_type(child->type_id())) continue;
    split_other_category(building);
    split_building(building);
  }
}
