#pragma once
// The mesh builders of the swept solids, apart from the IFC classes that feed them: profile
// loops swept along a vector or around an axis, and a tube around a polyline. Main thread (the
// caps go through the tessellator).
#include <memory>
#include <vector>

#include "foundation/dptr_vct.h"
#include "math/matrix.h"
#include "math/vector3.h"

namespace OpenGL {
class Solid;
}

// The loops of a profile: each closed (last point = first) and counter-clockwise in the x-y
// plane of the profile.
struct Profile_Loops {
  Dptr_vct<Vector3d> outer{16};
  std::vector<std::unique_ptr<Dptr_vct<Vector3d>>> inner;

  // Appends a hole (closed and oriented by the caller's loop helpers).
  Dptr_vct<Vector3d>& add_inner();
  // Every point of every loop mapped by the matrix.
  void transform(const OpenGL::Matrix& m);
};

// Feeds the loop as one contour of the polygon being built (forward or backward) and appends
// its sides (point i to i + 1, in forward order) to the mesh's feature edges. The loop must stay
// unchanged until the polygon ends.
void feed_contour(OpenGL::Solid& mesh, const Dptr_vct<Vector3d>& loop, bool forward);

// Six times the signed volume enclosed by the mesh's faces (sum of v0 . (v1 x v2)); positive
// for a closed mesh whose faces point outward.
double mesh_signed_volume6(const OpenGL::Solid& mesh);

// Caps at the profile plane and at d, side quads facing out of the solid and into holes, one
// feature edge per loop corner along d. d.z must not be 0.
void build_extrusion(OpenGL::Solid& mesh, const Profile_Loops& loops, const Vector3d& d);

// Number of revolution steps for an angle in degrees: |angle| / step rounded up, at least 1.
// A step of 0 or less counts as 1 degree.
int revolution_step_count(double angle_degrees, int step_degrees);

// Rings of the loops every step around the axis through `origin` along the unit `direction`,
// caps at both ends unless the turn is full; faces outward (decided by the signed volume).
// Angles beyond a full turn count as a full turn. The loops are moved to the end position.
void build_revolution(OpenGL::Solid& mesh, Profile_Loops& loops, const Vector3d& origin,
                      const Vector3d& direction, double angle_degrees, int step_degrees);

// The loops swept along the directrix points on a plane of the given normal: a profile point
// (x, y) at x along the normal and y to the right of the way, mitred at the bends (points where
// the directrix turns back are left out), capped when the points do not close. Nothing with
// fewer than 2 distinct points. Faces outward when the loops run counter-clockwise.
void build_surface_sweep(OpenGL::Solid& mesh, const Profile_Loops& loops,
                         const std::vector<Vector3d>& directrix, const Vector3d& normal);

// A tube of `sides` sides (at least 3) and the given radius along the points (consecutive
// duplicates already dropped, at least 2), with a bore when 0 < bore < radius; caps when the
// points do not close. Faces outward, edges merged, orientation known.
void build_tube(OpenGL::Solid& mesh, const std::vector<Vector3d>& points, int sides, double radius,
                double bore);

// One cross-section placed at a station of a sweep: its loops in model coordinates, the outer
// first. A closed loop repeats its first point at the end and runs counter-clockwise seen from
// ahead (looking back along the way), a hole clockwise; an open loop is a line of points.
using Placed_Section = std::vector<std::vector<Vector3d>>;

// Joins each loop of one section to the same loop of the next, point i to point i (every
// section must have the same loops of the same sizes, else nothing is built and false is
// returned). With `closed` the loops are closed outlines: the first and last sections are
// capped and the mesh is turned outward by its enclosed volume; otherwise the loops are open
// lines and the result a surface. Fewer than two sections build nothing.
bool build_section_sweep(OpenGL::Solid& mesh, const std::vector<Placed_Section>& sections,
                         bool closed);
