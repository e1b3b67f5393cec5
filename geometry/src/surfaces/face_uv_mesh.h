#pragma once
// Divides one face on a surface: its bounds are mapped into the surface's parameter space, a
// grid of the surface's breaks is laid over them, the grid is cut to the bounds there, and the
// pieces are mapped back onto the surface. Points of the bounds keep the coordinates their edges
// gave, so that two faces sampling a shared edge meet on the same points. Pure: reads the map
// and the loops, writes only the mesh it is given.
#include <vector>

#include "math/vector3.h"

namespace OpenGL {
class Solid;
}
class Surface_Map;

// One bound: its points in order (the first not repeated at the end).
using Face_Loop = std::vector<Vector3d>;

// Adds the face's triangles to `mesh`, facing along the surface normal (du × dv) when
// `same_sense`, against it otherwise. False, adding nothing, when the face cannot be divided
// (no bounds on an unbounded surface, bounds the parameter space cannot take, a tessellator
// error).
bool divide_face_on_surface(const Surface_Map& map, std::vector<Face_Loop> loops, bool same_sense,
                            OpenGL::Solid& mesh);
