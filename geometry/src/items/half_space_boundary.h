#pragma once
// The points of a polygonal bounded half-space's boundary.
#include <vector>

#include "math/vector3.h"

class Ifc_Curve;
class Ifc_Node;

// The boundary as a curve; null when there is none or it is no curve.
Ifc_Curve* boundary_curve(Ifc_Node* boundary);
// The boundary's points in order (the boundary curve's kept points); empty when there is none.
std::vector<Vector3d> boundary_points(Ifc_Node* boundary);
