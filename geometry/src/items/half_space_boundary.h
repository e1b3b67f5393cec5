#pragma once
// The points of a polygonal bounded half-space's boundary.
#include <vector>

#include "math/vector3.h"

class Ifc_Node;

// The boundary's points in order (the boundary curve's own points); empty when there is none.
std::vector<Vector3d> boundary_points(Ifc_Node* boundary);
