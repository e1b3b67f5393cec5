#pragma once
// Results the mesh algorithms hand back besides the changed mesh: the outcome of a boolean or
// plane cut, the listed feature edges, and the groups of faces that share a plane.
#include <cstdint>
#include <vector>

#include "math/plane.h"

namespace OpenGL {

struct Face;

// Operation codes of Solid::boolean_op.
inline constexpr int boolean_union = 0;
inline constexpr int boolean_difference = 1;
inline constexpr int boolean_intersection = 2;

// Outcome of a mesh boolean or plane cut. The operations are approximate (fragments are kept or
// dropped by one inside test each); when closed inputs give a result that is no longer closed,
// the caller is told so that it can record it instead of showing a wrong volume silently.
enum class Cut_Status : uint8_t {
  done,         // the result is made; it is closed whenever the inputs were
  left_open,    // the inputs were closed, the result is not (its volume cannot be trusted)
  not_applied,  // degenerate input (no faces, a plane without a usable normal): mesh unchanged
};

// One feature edge listed by Solid::list_edges: pointers to its two points in the mesh's
// edge_points (valid until the list changes). `direction` (unit, start to end) is filled only
// where an algorithm needs it.
struct Edge {
  const Vector3d* start = nullptr;
  const Vector3d* end = nullptr;
  float direction[3] = {0, 0, 0};
};

// Faces of one plane: `plane` is the plane of the group's first face; every face of the group
// lies on a plane within 0.001 of it in all four coefficients.
struct Plane_Faces {
  Plane plane;
  std::vector<Face*> faces;
};
// Groups in ascending order of their planes (normal x, y, z, then distance).
using Plane_Face_Map = std::vector<Plane_Faces>;

}  // namespace OpenGL
