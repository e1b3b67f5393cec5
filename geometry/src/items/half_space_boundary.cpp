#include "items/half_space_boundary.h"

#include "geometry/curves.h"

std::vector<Vector3d> boundary_points(Ifc_Node* boundary) {
  std::vector<Vector3d> points;
  auto* curve = dynamic_cast<Ifc_Curve*>(boundary ? boundary->as_geometric_item() : nullptr);
  if (!curve) return points;
  curve->generate();
  const int n = curve->point_count();
  for (int i = 0; i < n; ++i) points.push_back(curve->point_at(i));
  return points;
}
