#pragma once
// A product's index in the view's product list as the colour it is drawn in in the identifier
// image, and the index read back from a pixel: red carries the low byte, green the middle one,
// blue the high one. White (the cleared background) decodes beyond every product.
#include <cstdint>

struct Pick_Colour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

constexpr Pick_Colour pick_colour_of(uint32_t index) {
  return {uint8_t(index & 0xFF), uint8_t((index >> 8) & 0xFF), uint8_t((index >> 16) & 0xFF)};
}

constexpr uint32_t pick_index_of(const Pick_Colour& colour) {
  return uint32_t(colour.red) + 256u * colour.green + 65536u * colour.blue;
}
