#include "items/half_space_boundary.h"

#include "geometry/curves.h"

Ifc_Curve* boundary_curve(Ifc_Node* boundary) {
  return dynamic_cast<Ifc_Curve*>(boundary ? boundary->as_geometric_item() : nullptr);
}

std::vector<Vector3d> boundary_points(Ifc_Node* boundary) {
  const Ifc_Curve* curve = boundary_curve(boundary);
  return curve ? curve->points() : std::vector<Vector3d>{};
}
