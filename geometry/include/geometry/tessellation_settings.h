#pragma once
// How finely curved geometry is cut into segments: four values derived from a parameter set of
// the program settings, held by the geometry run building on the calling thread (its context;
// outside a run the thread's defaults). Set by the run, for each product's items those of
// product_segments; read while meshing.
#include "foundation/dptr_vct.h"
#include "ifc/geometry_run_context.h"
#include "math/vector3.h"

class Geometry_Create_Param;
class Ifc_Config;
class Ifc_Node;

// Points on a full circle, the first repeated at the end: circle_segments + 1 (37 at start).
int circle_points();
// Segments of a full turn, used proportionally for trimmed arcs: trim_segments (32 at start).
int arc_segments();
// Largest angle step of a revolution in whole degrees: 360 / revolve_segments (5 at start).
int revolve_step();
// Inner points of a quarter-circle fillet: round_segments - 1 (3 at start).
int fillet_points();

// Bounds the counts of a parameter set are clamped to, so that a bad settings file can neither
// divide by zero nor ask for absurd amounts of geometry.
inline constexpr int min_circle_segments = 3;
inline constexpr int max_circle_segments = 3600;
inline constexpr int min_trim_segments = 1;
inline constexpr int max_trim_segments = 3600;
inline constexpr int min_revolve_segments = 1;
inline constexpr int max_revolve_segments = 360;
inline constexpr int min_round_segments = 1;
inline constexpr int max_round_segments = 90;

// Derives the four values from the set (clamped to the bounds above); null gives 37, 32, 5, 3.
Geometry_Segments segments_of(const Geometry_Create_Param* params);
// Gives the calling thread's current run the values of the set.
void set_segment_params(const Geometry_Create_Param* params);
// The values a product's items are built with: the product's own, from the settings' parameter
// set of its element class (columns, beams, distribution and reinforcing elements), else the
// run's (`run_segments`, from the settings' default element set). Without settings, the run's.
Geometry_Segments product_segments(const Ifc_Config* config, const Ifc_Node& product,
                                   const Geometry_Segments& run_segments);

// Gives the calling thread's current run `segments` for the length of the scope; the values it
// had come back when the scope ends, also when an exception ends it.
class Segment_Settings_Scope {
 public:
  explicit Segment_Settings_Scope(const Geometry_Segments& segments);
  ~Segment_Settings_Scope() { run_.segments = saved_; }
  Segment_Settings_Scope(const Segment_Settings_Scope&) = delete;
  Segment_Settings_Scope& operator=(const Segment_Settings_Scope&) = delete;

 private:
  Geometry_Run_Context& run_;
  Geometry_Segments saved_;
};

// Appends the inner points of a quarter-circle fillet of radius r at corner c, quadrant q
// (1 to 4), counter-clockwise; the end points are left to the caller. Nothing for r = 0.
// The step is 90 / (fillet_points + 1) whole degrees.
void add_fillet_arc(const Vector3d& c, double r, int q, Dptr_vct<Vector3d>& out);
// The same quarter circle walked the other way.
void add_fillet_arc_reverse(const Vector3d& c, double r, int q, Dptr_vct<Vector3d>& out);
