#pragma once
// Offsetting a polyline sideways, the kernel of the offset curves.
#include <functional>

#include "foundation/dptr_vct.h"
#include "math/vector3.h"

// Beyond this factor a mitred corner is cut short, so that a near-reversal of the curve
// cannot throw a point far away.
inline constexpr double max_mitre_factor = 10.0;

// Appends to `out` one point per point of `in`: the point moved by `distance` along the unit
// side vector that `side_of` gives for the direction of each segment. At a corner the point
// moves along the bisector of the two sides, lengthened so that it keeps the distance from both
// segments (at most max_mitre_factor times the distance). A closed polyline (last point on the
// first) is mitred at its start too. Zero-length segments take the side of a neighbour; where no
// side is defined the point stays.
void offset_polyline(const Dptr_vct<Vector3d>& in, double distance,
                     const std::function<Vector3d(const Vector3d&)>& side_of,
                     Dptr_vct<Vector3d>& out);
