/*
 * Decides what the minimap shows without drawing anything itself: the level to cut at, the storey,
 * the colours, the corner and the products included. The functions work on their arguments alone
 * and keep no state, so they can be called in any order. The level of the selection, or else the
 * camera's height, leads to a storey, and the storey's level then filters the products. Product
 * kinds are judged by their own type first and by their parent's type for parts.
 */
#include "minimap_rules.h"

#include <cmath>

#include "ifc/ifc_schema_ids.h"

namespace minimap_rules {

// Compares each elevation with the lowest so far. An empty result means either no elevations or
// elevations further apart than the tolerance.
std::optional<double> selection_level(std::span<const float> elevations) {
  std::optional<double> lowest;
  for (float e : elevations) {
    if (lowest && std::fabs(double(e) - *lowest) > level_tolerance) return std::nullopt;
    if (!lowest || e < *lowest) lowest = e;
  }
  return lowest;
}

// Walks from the last storey down and takes the first whose base is at or below the height, so the
// set must be sorted upwards. With bases 0, 3 and 6, a height of 4 gives the storey at 3. A height
// below them all gives the lowest storey.
const Storey* storey_at(const Storey_Set& storeys, double h, double offset_z) {
  if (storeys.empty()) return nullptr;
  for (auto it = storeys.rbegin(); it != storeys.rend(); ++it) {
    const double base = it->has_elevation ? it->elevation : it->min.z + offset_z;
    if (base < h || std::fabs(base - h) <= level_tolerance) return &*it;
  }
  return &*storeys.begin();
}

double storey_level(const Storey& storey) {
  return storey.has_elevation ? storey.elevation : storey.min.z;
}

Rgba background_colour(int32_t scheme) {
  if (scheme == 3) return Rgba{120, 120, 120, 128};
  if (scheme == 4) return Rgba{50, 50, 50, 128};
  return Rgba{250, 250, 250, 128};
}

Rgba name_colour(bool selection_on_one_level, int32_t scheme) {
  const bool dark = scheme == 3 || scheme == 4;
  if (selection_on_one_level) return dark ? Rgba{37, 177, 66, 255} : Rgba{0, 128, 0, 255};
  if (scheme == 4) return Rgba{200, 200, 200, 255};
  return Rgba{0, 0, 0, 255};
}

// Viewport coordinates start at the bottom left: in a view of 800 by 600 with size 200, position 2
// is the top right corner at (600, 400).
std::array<int32_t, 4> corner_viewport(int32_t position, int32_t w, int32_t h, int32_t size,
                                       const std::array<int32_t, 4>& current) {
  switch (position) {
    case 0:
      return {0, 0, size, size};
    case 1:
      return {0, h - size, size, size};
    case 2:
      return {w - size, h - size, size, size};
    case 3:
      return {w - size, 0, size, size};
    default:
      return current;
  }
}

namespace {

bool always_drawn(int32_t type) {
  using namespace ifc_type;
  return type == IfcColumn || type == IfcDoor || type == IfcFooting || type == IfcPile ||
         type == IfcWall || type == IfcWallStandardCase;
}

// The kinds drawn only when their flag is set; false for other kinds.
bool flagged_kind(int32_t type, const Minimap& m, bool& flag) {
  using namespace ifc_type;
  if (type == IfcBuildingElementProxy || type == IfcProxy) {
    flag = m.show_proxy;
  } else if (type == IfcBeam || type == IfcMember || type == IfcBeamStandardCase ||
             type == IfcMemberStandardCase) {
    flag = m.show_beam;
  } else if (type == IfcCurtainWall) {
    flag = m.show_curtain_wall;
  } else if (type == IfcPlate) {
    flag = m.show_plate;
  } else {
    return false;
  }
  return true;
}

bool drawn_kind(int32_t type, const Minimap& m) {
  bool flag = false;
  // The flag counts only if the type is one of the flagged kinds.
  return always_drawn(type) || (flagged_kind(type, m, flag) && flag);
}

bool is_or_part_of(int32_t type, int32_t parent_type, int32_t a, int32_t b) {
  return type == a || type == b || parent_type == a || parent_type == b;
}

}  // namespace

bool drawn_in_black(int32_t type, int32_t parent_type, const Minimap& minimap) {
  if (drawn_kind(type, minimap)) return true;
  bool flag = false;
  // Only the kind matters here, not its flag: a plate with show_plate off is still drawn if its
  // parent is a curtain wall and show_curtain_wall is on.
  const bool part = flagged_kind(type, minimap, flag) || type == ifc_type::IfcBuildingElementPart;
  return part && drawn_kind(parent_type, minimap);
}

std::optional<Rgba> outline_colour(int32_t type, int32_t parent_type, const Minimap& minimap) {
  using namespace ifc_type;
  // The first match wins, so a window whose parent is a door gets the door colour.
  if (is_or_part_of(type, parent_type, IfcDoor, IfcDoor)) return door_outline;
  if (minimap.show_stair && is_or_part_of(type, parent_type, IfcStair, IfcStairFlight))
    return stair_outline;
  if (is_or_part_of(type, parent_type, IfcWindow, IfcWindow)) return window_outline;
  return std::nullopt;
}

bool marker_is_arrow(int32_t range, double distance, double marker_size, bool orthographic) {
  // An orthographic view has no standpoint to mark, only a direction. In perspective the arrow
  // replaces a camera too far out, and only if the plan has no range and so does not follow it.
  return orthographic || (range == 0 && distance > marker_size);
}

}  // namespace minimap_rules
