#pragma once
// The planes and placements half-spaces use: the base plane of a half-space and the Position of
// a polygonal boundary.
#include "math/plane.h"

class Ifc_Node;
class Ifc_Axis2_Placement3D;

// The Position of the surface when it is an IfcPlane (null for another surface or none).
const Ifc_Axis2_Placement3D* plane_position(const Ifc_Node* surface);
// True when the surface is an IfcPlane.
bool is_plane(const Ifc_Node* surface);
// The plane of an IfcPlane surface: normal = its Position's Axis normalised ((0, 0, 1) without
// Position or Axis), distance -(normal . Location). False for any other surface.
bool plane_of_surface(const Ifc_Node* surface, OpenGL::Plane& out);
