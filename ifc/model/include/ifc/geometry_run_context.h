#pragma once
// The settings of one geometry run, made per run from the settings store and handed to its
// stages, so that two runs (two open models, a plug-in asking for geometry) never read each
// other's values. The mesh kernel gets the epsilon as an argument; the item builders, deep in
// the entity classes, read the context of the run that is building on their thread through
// current_geometry_run(), which answers defaults outside a run.
#include "mesh/mesh_kernel.h"

class Progress_Bar;

// How finely curved geometry is cut into segments.
struct Geometry_Segments {
  int circle_points = 37;  // points on a full circle, the first repeated at the end
  int arc_segments = 32;   // segments of a full turn, used proportionally for trimmed arcs
  int revolve_step = 5;    // largest angle step of a revolution in whole degrees
  int fillet_points = 3;   // inner points of a quarter-circle fillet
};

struct Geometry_Run_Context {
  // The kernel's epsilon in the units of the meshes being built: display_epsilon / length
  // factor while item meshes are in file units.
  double epsilon = OpenGL::display_epsilon;
  Geometry_Segments segments;
  // The project's length factor (file units to metres); a factor that is not positive counts
  // as 1.
  double length_factor = 1.0;
  // Plane angles of the items being built are in degrees (else in radians): the model's plane
  // angle unit, taken when the run starts.
  bool plane_angle_degrees = true;
  // Worker threads of the stages that have them.
  int workers = 1;
  // The mesh kernel's edge buffer of the thread building (0 on the main thread, the worker's
  // index on a worker): a cut that looks for feature edges uses it, and no two threads may share
  // one.
  int edge_buffer = 0;
  // Progress and Stop: the loading window's bar when the run started within a load, else null.
  Progress_Bar* progress = nullptr;
};

// The context of the run building on this thread; outside a run, this thread's defaults (which
// tests may change).
Geometry_Run_Context& current_geometry_run();

// Makes `context` the calling thread's current run until the scope ends.
class Geometry_Run_Scope {
 public:
  explicit Geometry_Run_Scope(Geometry_Run_Context& context);
  ~Geometry_Run_Scope();
  Geometry_Run_Scope(const Geometry_Run_Scope&) = delete;
  Geometry_Run_Scope& operator=(const Geometry_Run_Scope&) = delete;

 private:
  Geometry_Run_Context* previous_;
};
