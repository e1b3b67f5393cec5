#pragma once
// The parameterisation of a face's surface, (u, v) -> point, and its inverse for points on the
// surface: what dividing a face in its surface's parameter space needs. Made from a surface
// record's data when a face is divided and never changed, so that faces on shared surfaces
// divide on any number of threads at once.
#include <memory>
#include <vector>

#include "math/vector3.h"

class Ifc_Node;

class Surface_Map {
 public:
  virtual ~Surface_Map() = default;
  virtual Vector3d point(double u, double v) const = 0;
  // The parameters of p, a point on or near the surface; `near` (u, v) of a point close by, or
  // null. False when p lies where u is undefined (a pole of a sphere): v is set, u is not.
  virtual bool params(const Vector3d& p, const double* near, double& u, double& v) const = 0;
  // Where a direction (0: u, 1: v) is cut between a and b: the breaks strictly inside, in
  // increasing order, spaced by the kind's settings and the surface's curvature.
  virtual void breaks(int d, double a, double b, std::vector<double>& out) const = 0;

  // The period of each direction, 0 when it is not periodic.
  double period[2] = {0.0, 0.0};
  // The natural range of each direction; empty (lo >= hi) when the surface is unbounded there.
  double lo[2] = {0.0, 0.0};
  double hi[2] = {0.0, 0.0};
  bool bounded(int d) const { return hi[d] > lo[d]; }
};

enum class Surface_Map_Result { made, not_a_surface_kind, unusable };

// The map of a plane, cylindrical, spherical or toroidal surface, surface of linear extrusion or
// revolution, or (rational) B-spline surface. `not_a_surface_kind` for anything else;
// `unusable` for such a surface whose data cannot be divided (bad knots or weights, zero radius,
// a swept curve that gives no points).
Surface_Map_Result make_surface_map(const Ifc_Node* surface, std::unique_ptr<Surface_Map>& out);

// Breaks at whole multiples of `step` strictly inside (a, b); a step too small for the range is
// widened so that a direction gets at most 2048 breaks.
void step_breaks(double step, double a, double b, std::vector<double>& out);
