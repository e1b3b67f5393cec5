#pragma once
// Highlight colours of the measuring and cutting overlays (RGBA bytes).
#include "math/rgba.h"

inline constexpr Rgba area_colour{239, 129, 168, 255};
inline constexpr Rgba area_preview_colour{239, 129, 168, 128};
// Faces of the hovered product while measuring.
inline constexpr Rgba hover_measure_colour{239, 129, 168, 64};
// Segments, their points, measurement labels, hovered edges while measuring.
inline constexpr Rgba segment_colour{255, 0, 128, 255};
inline constexpr Rgba segment_hidden_colour{255, 0, 128, 128};
inline constexpr Rgba endpoint_colour{255, 255, 255, 255};
// Filled plane squares (preview, section caps), the outline of the active plane and the preview,
// and the stippled outline of the other planes.
inline constexpr Rgba plane_fill_colour{128, 128, 255, 96};
inline constexpr Rgba plane_colour{128, 128, 255, 255};
inline constexpr Rgba plane_inactive_colour{128, 128, 255, 128};
