/*
 * Turns the caller's segment counts into the values that curve division reads, and adds the inner
 * points of rounded corners. The counts are clamped and converted once, then kept in the current
 * geometry run, where the small getters read them back. Settings must therefore be in place before
 * points are made. A product with its own parameter set gets its own values, which a scope object
 * can put into the run.
 */
#include "geometry/tessellation_settings.h"

#include <algorithm>
#include <cmath>

#include "foundation/ifc_config.h"
#include "ifc/geometry_run_context.h"
#include "ifc/ifc_element_kinds.h"

namespace {

constexpr double pi = 3.141592653589793;

// Points of the quarter circle around `centre` at start + sign * i * step degrees.
void add_quarter(const Vector3d& centre, double r, int start, int sign, double z,
                 Dptr_vct<Vector3d>& out) {
  // Whole degrees: 2 points give a step of 90 / 3 = 30, so points at 30 and 60 degrees from start.
  // The two ends of the quarter are not added.
  int points = fillet_points();
  int step = 90 / (points + 1);
  for (int i = 1; i <= points; ++i) {
    double a = (start + sign * i * step) * (pi / 180.0);
    out.add(Vector3d(centre.x + r * std::cos(a), centre.y + r * std::sin(a), z));
  }
}
}  // namespace

int circle_points() { return current_geometry_run().segments.circle_points; }
int arc_segments() { return current_geometry_run().segments.arc_segments; }
int revolve_step() { return current_geometry_run().segments.revolve_step; }
int fillet_points() { return current_geometry_run().segments.fillet_points; }

Geometry_Segments segments_of(const Geometry_Create_Param* params) {
  int circle = 36, trim = 32, revolve = 72, round = 4;
  if (params != nullptr) {
    circle = std::clamp<int>(params->circle_segments, min_circle_segments, max_circle_segments);
    trim = std::clamp<int>(params->trim_segments, min_trim_segments, max_trim_segments);
    revolve = std::clamp<int>(params->revolve_segments, min_revolve_segments, max_revolve_segments);
    round = std::clamp<int>(params->round_segments, min_round_segments, max_round_segments);
  }
  // The defaults give 37, 32, 360 / 72 = 5 degrees and 3: a quarter cut into 4 parts has 3 inner
  // points.
  return Geometry_Segments{circle + 1, trim, 360 / revolve, round - 1};
}

void set_segment_params(const Geometry_Create_Param* params) {
  current_geometry_run().segments = segments_of(params);
}

Geometry_Segments product_segments(const Ifc_Config* config, const Ifc_Node& product,
                                   const Geometry_Segments& run_segments) {
  // Null without a config or without a set for this product; the run's values then apply.
  const Geometry_Create_Param* own =
      config ? ifc_segment_params(*config, ifc_segment_param_set(&product)) : nullptr;
  return own ? segments_of(own) : run_segments;
}

// saved_ is read through run_, so the class must declare run_ before saved_.
Segment_Settings_Scope::Segment_Settings_Scope(const Geometry_Segments& segments)
    : run_(current_geometry_run()), saved_(run_.segments) {
  run_.segments = segments;
}

// c is the arc's start, not its centre: for q = 1 the centre is c - (r, 0) and the arc turns
// counter-clockwise from 0 to 90 degrees.
void add_fillet_arc(const Vector3d& c, double r, int q, Dptr_vct<Vector3d>& out) {
  if (r == 0) return;
  Vector3d centre = c;
  switch (q) {
    case 1:
      centre.x -= r;
      break;
    case 2:
      centre.y -= r;
      break;
    case 3:
      centre.x += r;
      break;
    default:
      centre.y += r;
      break;
  }
  add_quarter(centre, r, 90 * q - 90, 1, c.z, out);
}

// Also starts at c, but turns clockwise: for q = 1 from 90 down to 0 degrees around c - (0, r).
void add_fillet_arc_reverse(const Vector3d& c, double r, int q, Dptr_vct<Vector3d>& out) {
  if (r == 0) return;
  Vector3d centre = c;
  switch (q) {
    case 1:
      centre.y -= r;
      break;
    case 2:
      centre.x += r;
      break;
    case 3:
      centre.y += r;
      break;
    default:
      centre.x -= r;
      break;
  }
  add_quarter(centre, r, 90 * q, -1, c.z, out);
}
