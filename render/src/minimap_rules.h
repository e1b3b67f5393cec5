#pragma once
// The decisions of the minimap that need no GL: which storey it shows, which products it draws
// and in what colour, where its square goes and which camera marker it shows.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "math/rgba.h"
#include "render/minimap.h"
#include "render/storey.h"

namespace minimap_rules {

// Two levels closer than this are one.
constexpr double level_tolerance = 0.001;

// The storey elevation values of the selected products: the lowest when they all lie within the
// tolerance of it, else none (several levels, or no product).
std::optional<double> selection_level(std::span<const float> elevations);

// The storey shown at height `h`: walking down from the highest, the first whose base (its
// elevation, else the lowest z of its box plus `offset_z`) is below h or within the tolerance of
// it; the lowest storey when h is below them all. Null for an empty set.
const Storey* storey_at(const Storey_Set& storeys, double h, double offset_z);

// The level products of the storey carry: its elevation, else the lowest z of its box.
double storey_level(const Storey& storey);

// The background square by background scheme (translucent).
Rgba background_colour(int32_t scheme);
// The storey name: green when the selection is on one level, light on the darkest scheme.
Rgba name_colour(bool selection_on_one_level, int32_t scheme);

// The square's viewport (x, y, width, height) for the corner in a view of w x h; another corner
// value leaves `current`.
std::array<int32_t, 4> corner_viewport(int32_t position, int32_t w, int32_t h, int32_t size,
                                       const std::array<int32_t, 4>& current);

// The plan's first pass: walls, columns and other structural kinds (and the flagged ones when
// their flag is set) in black; parts of them too.
bool drawn_in_black(int32_t type, int32_t parent_type, const Minimap& minimap);
// The second pass: doors, stairs (when shown) and windows, and their parts, outlined in their
// colour; none for other products.
std::optional<Rgba> outline_colour(int32_t type, int32_t parent_type, const Minimap& minimap);

constexpr Rgba door_outline{193, 138, 108, 255};
constexpr Rgba stair_outline{96, 96, 96, 255};
constexpr Rgba window_outline{100, 177, 255, 255};

// The camera marker: an arrow on the ring (whole-model view with the camera outside the ring, or
// an orthographic camera), else a point with the view wedge.
bool marker_is_arrow(int32_t range, double distance, double marker_size, bool orthographic);

}  // namespace minimap_rules
