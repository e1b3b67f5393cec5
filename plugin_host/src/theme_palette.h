#pragma once
// The UI toolkit's theme palette, reached from code that also sees the program settings (both
// name an enumeration SkinType, so they stay in separate units).
#include <cstdint>

namespace plugin {

// Row `row` of the palette of theme `theme` as 0x00BBGGRR; black outside the palette.
uint32_t theme_palette_colour(int row, int theme);

}  // namespace plugin
