#include "ifc/tree_counts.h"

#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/spatial_types.h"

Ifc_Tree_Counts ifc_count_tree(const Ifc_Tree& tree) {
  Ifc_Tree_Counts c;
  for (const Smp_Node* s = tree.first_root(); s; s = s->next_in_tree()) {
    const auto* n = static_cast<const Ifc_Tree_Node*>(s);
    ++c.nodes;
    switch (n->type_id()) {
      case ifc_type::IfcProject:
        ++c.projects;
        break;
      case ifc_type::IfcSite:
        ++c.sites;
        break;
      case ifc_type::IfcBuilding:
        ++c.buildings;
        break;
      case ifc_type::IfcBuildingStorey:
        ++c.storeys;
        break;
      case ifc_type::IfcSpace:
        ++c.spaces;
        break;
      case ifc_type::Ost_Podloze:
        break;
      default:
        if (ifc_is_facility_type(n->type_id()))
          ++c.facilities;
        else if (ifc_is_facility_part_type(n->type_id()))
          ++c.facility_parts;
        else if (n->is_product() && !n->is_opening()) ++c.elements;
        break;
    }
  }
  return c;
}
