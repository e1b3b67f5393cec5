// Handlers of group assignments and presentation layers: trees of group nodes per project.
#include "ifc/grp_tree_node.h"
#include "ifc_relationships.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_units.h"
#include "ifc/step_access.h"
#include "rel_attributes.h"

namespace {

// True when `node` is `target` or one of its ancestors.
bool closes_loop(const Grp_Tree_Node* node, const Grp_Tree_Node* target) {
  for (const Grp_Tree_Node* n = target; n; n = n->parent_group())
    if (n == node) return true;
  return false;
}

// A layer member: a styled item stands for the item it styles.
const Step_Entity* layer_member_record(const Step_Entity* e) {
  if (e && e->type_id == ifc_type::IfcStyledItem)
    return step_param_entity(e, rel_attribute::styled_item::item);
  return e;
}

}  // namespace

void ifc_rel_assigns_to_group(Ifc_Project* project, const Step_Entity* record) {
  namespace attribute = rel_attribute::assigns_to_group;
  const Step_Entity* group_record = step_param_entity(record, attribute::relating_group);
  Grp_Tree_Node* group = group_record ? project->group_node(group_record) : nullptr;
  if (!group) return;
  for_each_listed_record(record, attribute::related_objects, [&](const Step_Entity* related) {
    Grp_Tree_Node* member = project->group_node(related);
    // A group may not become a member of itself or of a group inside it.
    if (!member || closes_loop(member, group)) return;
    if (member->get_parent()) {
      // Already a member of an earlier group: listed here as a copy.
      member = static_cast<Grp_Tree_Node*>(member->copy_tree(nullptr));
    }
    group->add_child(member);
  });
}

void ifc_presentation_layer(Ifc_Project* project, const Step_Entity* record) {
  if (!project || !project->layers_node()) return;
  auto* layer = new Grp_Tree_Node(record);
  project->layers_node()->add_child(layer);
  for_each_listed_record(record, rel_attribute::presentation_layer::assigned_items,
                         [&](const Step_Entity* item) {
                           const Step_Entity* member = layer_member_record(item);
                           if (member) layer->add_child(new Grp_Tree_Node(member));
                         });
}
