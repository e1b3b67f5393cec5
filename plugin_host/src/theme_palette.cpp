/*
 * Looks up a theme's colour by forwarding to TFormSkin's palette.
 */
#include "theme_palette.h"

#include "grids/style/form_skin.h"

namespace plugin {

uint32_t theme_palette_colour(int row, int theme) { return TFormSkin::palette_color(row, theme); }

}  // namespace plugin
