// The elevation of a storey as the 3D view orders storeys by it.
#include "render/storey.h"

#include <cmath>

#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_units.h"

void storey_elevation_of(const Ifc_Tree_Node* node, Storey& storey) {
  storey.has_elevation = 0;
  storey.elevation = 0.0;
  if (!node || !node->object() || node->object()->type_id() != ifc_type::IfcBuildingStorey) return;
  const auto* entity = dynamic_cast<const Ifc_Building_Storey*>(node->object());
  if (!entity || !entity->elevation.set) return;
  const Ifc_Project* project = node->get_project();
  const double factor = project && project->length_scale != 0.0 ? project->length_scale : 1.0;
  const double value = entity->elevation.value * factor;
  // A non-finite elevation would break the ordering of the storey sets.
  if (!std::isfinite(value)) return;
  storey.has_elevation = 1;
  storey.elevation = value;
}
