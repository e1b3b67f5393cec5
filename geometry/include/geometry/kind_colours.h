#pragma once
// Colours by element kind (the colour-by-kind mode of the 3D view), selection, marking and
// revision-compare colours.
#include <cstdint>

#include "math/rgba.h"

inline constexpr Rgba selection_face_colour{128, 255, 128, 255};
inline constexpr Rgba selection_edge_colour{0, 128, 0, 255};
inline constexpr Rgba marking_face_colour{239, 129, 168, 255};
inline constexpr Rgba marking_edge_colour{119, 64, 84, 255};

// The five compare colour pairs, in order; the renderer gives the alpha when it uses them.
struct Compare_Colour_Pair {
  Rgba face, edge;
};
inline constexpr int compare_colour_count = 5;
extern const Compare_Colour_Pair compare_colours[compare_colour_count];

// Face and edge colour of an element kind (1 to ifc_kind::last_kind); 2 and every number
// outside that range give the default grey row.
void kind_colour(int32_t kind, Rgba& face, Rgba& edge);
