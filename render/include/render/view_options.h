#pragma once
// The display options of a 3D view and its cutting planes. The colour policy reads the colour
// switches; the frame, picking and the projections read the rest.
#include <cstdint>
#include <string>
#include <vector>

#include "math/vector3.h"

// The interaction mode of a view: 0 viewing, 1-5 cutting, 6-18 measuring. A plain number (it
// converts to and from int32_t) with the tests the view, the shell and the plug-ins share.
struct InteractionMode {
  enum : int32_t {
    mode_none = 0,
    cut_x = 1,
    cut_y = 2,
    cut_z = 3,
    cut_face = 4,
    cut_edge = 5,
    measure_volume = 6,
    measure_plane_area = 7,
    measure_edge = 8,
    measure_longest_edge = 9,
    measure_vertex = 10,
    measure_centroid = 11,
    measure_plane_distance = 12,
    measure_weight = 13,
    measure_curved_area = 14,
    measure_same_normal_area = 15,
    measure_count = 16,
    measure_coordinates = 17,
    measure_total_area = 18,
  };

  constexpr InteractionMode(int32_t v = mode_none) : value(v) {}
  constexpr operator int32_t() const { return value; }

  static constexpr bool is(InteractionMode mode, int32_t v) { return mode.value == v; }
  // Stores `v` when `flag` holds, else the viewing mode.
  static constexpr void set(InteractionMode& mode, int32_t v, bool flag) {
    mode.value = flag ? v : int32_t(mode_none);
  }
  static constexpr bool is_measure(InteractionMode mode) {
    return mode.value >= measure_volume && mode.value <= measure_total_area;
  }
  static constexpr bool is_cut(InteractionMode mode) {
    return mode.value >= cut_x && mode.value <= cut_edge;
  }
  // Steps through the cutting modes: direction < 0 forward (5 wraps to 1), else back (1 wraps
  // to 5). Outside a cutting mode nothing changes and the answer is false.
  static constexpr bool cycle_cut(InteractionMode& mode, int32_t direction) {
    if (!is_cut(mode)) return false;
    if (direction < 0) {
      mode.value = mode.value == cut_edge ? int32_t(cut_x) : mode.value + 1;
    } else {
      mode.value = mode.value == cut_x ? int32_t(cut_edge) : mode.value - 1;
    }
    return true;
  }
  // Caption of the unit a measurement of the mode is given in, in the chosen unit system; empty
  // for viewing, cutting and unknown modes.
  static std::u16string result_unit(InteractionMode mode);

  int32_t value;
};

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
