#pragma once
// The display options of a 3D view and its cutting planes. The colour policy reads the colour
// switches; the frame, picking and the projections read the rest.
#include <cstdint>
#include <string>
#include <vector>

#include "math/vector3.h"

// The interaction mode of a view: 0 viewing, 1-5 cutting, 6-18 measuring.
using InteractionMode = int32_t;

struct CuttingPlane {
  std::u16string name;  // one capital letter for planes made by a click
  Vector3d normal;      // unit normal; the kept half-space is the side it points to
  Vector3d point;       // a point of the plane, world coordinates
};

struct ViewOptions {
  uint8_t alpha = 255;
  bool edges = true;
  bool own_colours = false;
  bool selection_colour = true;
  bool opaque_only_picking = false;
  bool show_changes = false;
  uint32_t class_mask = 511;
  bool show_progress = true;
  bool schedule_colours = false;
  bool orbit_enabled = true;
  int32_t projections = 0;
  int32_t projection_layout = 3;
  std::vector<CuttingPlane> planes;
  int32_t active_plane = 0;
  bool cutting_enabled = false;
  bool slice = false;
  bool fill_section = true;
  Vector3d projection_centre;
  Vector3d projection_half_size;
  double projection_spacing = 0;
  double projection_spacing_factor = 1.0;
  bool projection_wide_lines = false;
  bool projection_all_edges = false;
  int32_t max_planes = 6;

  // Slice mode is asked for and there is a plane to slice at.
  bool has_slice() const { return slice && !planes.empty(); }
  // Only a thin slab at the active plane is shown.
  bool slice_mode() const { return cutting_enabled && has_slice(); }
  bool can_add_plane() const { return int32_t(planes.size()) < max_planes; }
};

// Numbers new cutting planes; back to 0 when every plane is cleared.
extern int32_t cutting_plane_counter;
