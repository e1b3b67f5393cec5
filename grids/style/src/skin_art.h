#pragma once
// The skin's pictures, drawn by code: the toolbar button backgrounds of the blue and silver
// looks, the flat button of the 2013 look and the theme-dependent small images.

#include <QPixmap>

namespace skin_art {

// Look 0 blue, 1 silver; kind 0 a single button, 1 left, 2 centre, 3 right (of a horizontal
// row), 4 top, 5 middle, 6 bottom (of a vertical column). Square, `size` pixels.
QPixmap button_picture(int look, int kind, int size);
// 16 x 16.
QPixmap button_2013();
// Image `index` of a theme's list (16 x 16): an empty and a checked box at 0 and 1, an empty and
// a chosen radio at 2 and 3, a grey box at 7, a tile with its number elsewhere.
QPixmap theme_image(int theme, int index);

}  // namespace skin_art
