#pragma once
// RGBA colour as four bytes; the default is the neutral grey of unstyled geometry.
#include <cstdint>

struct Rgba {
  uint8_t r = 192, g = 192, b = 192, a = 255;
  constexpr bool operator==(const Rgba&) const = default;
};

// Edge colour that goes with a face colour: red, green and blue halved (integer division), with
// the given alpha.
constexpr Rgba edge_colour_of(const Rgba& face, uint8_t alpha) {
  return Rgba{uint8_t(face.r / 2), uint8_t(face.g / 2), uint8_t(face.b / 2), alpha};
}
