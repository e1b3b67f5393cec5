#pragma once
// How one operand of a boolean difference is taken away from a mesh.
#include <cstdint>

#include "ifc/mesh_gate.h"
#include "mesh/solid.h"

class Ifc_Geometric_Representation_Item;

// A plain or boxed half-space: taken away by a cut along its plane (the box of a boxed
// half-space only bounds it).
bool cuts_by_plane(const Ifc_Geometric_Representation_Item& operand);

// The mesh to take away from `host`: a polygonal bounded half-space's prism deep enough to reach
// all of host, built into `prism` (the half-space itself is shared and stays untouched), else
// the operand's own mesh (built once). Null when there is nothing to take away (recorded as an
// operand that cannot be built). The operand is built inside the edit.
const OpenGL::Solid* operand_mesh_for(const Mesh_Gate::Edit& edit, const OpenGL::Solid& host,
                                      Ifc_Geometric_Representation_Item& operand,
                                      OpenGL::Solid& prism, uint8_t& issues);

// Records the outcome of a boolean or cut in the issue bits.
void record_cut(OpenGL::Cut_Status status, uint8_t& issues);
