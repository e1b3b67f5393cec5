#include "geometry/kind_colours.h"

#include "ifc/element_kind.h"

namespace {
struct Kind_Row {
  Rgba face, edge;
};
// Kinds 1 to 28; index 0 is unused. Most edges are the halved face colour; kinds 4, 12 and 17
// differ, and the see-through faces of 4, 21 and 22 keep an opaque edge so that their outline
// (and the lines of structural members) stays visible.
constexpr Kind_Row kind_rows[ifc_kind::last_kind + 1] = {
    {},
    {{224, 210, 188, 255}, {112, 105, 94, 255}},
    {{128, 128, 128, 255}, {64, 64, 64, 255}},
    {{179, 179, 179, 255}, {89, 89, 89, 255}},
    {{52, 182, 231, 102}, {26, 91, 115, 255}},
    {{100, 57, 36, 255}, {50, 28, 18, 255}},
    {{173, 33, 33, 255}, {86, 16, 16, 255}},
    {{21, 108, 34, 255}, {10, 54, 17, 255}},
    {{167, 166, 183, 255}, {83, 83, 91, 255}},
    {{66, 77, 138, 255}, {33, 38, 69, 255}},
    {{254, 165, 84, 255}, {127, 82, 42, 255}},
    {{255, 255, 128, 255}, {127, 127, 64, 255}},
    {{240, 240, 240, 26}, {26, 26, 26, 26}},
    {{140, 33, 33, 255}, {70, 16, 16, 255}},
    {{255, 255, 0, 255}, {127, 127, 0, 255}},
    {{0, 0, 255, 255}, {0, 0, 127, 255}},
    {{169, 155, 133, 255}, {84, 77, 66, 255}},
    {{230, 117, 83, 255}, {153, 78, 55, 255}},
    {{127, 106, 95, 255}, {63, 53, 47, 255}},
    {{199, 216, 237, 255}, {99, 108, 118, 255}},
    {{184, 185, 185, 255}, {92, 92, 92, 255}},
    // Analysis surfaces and virtual boundaries: light and partly transparent, so that the
    // building they describe shows through.
    {{170, 225, 200, 128}, {85, 112, 100, 255}},
    {{235, 225, 250, 64}, {117, 112, 125, 255}},
    // Earthworks, geotechnics, pavements, track, alignments and referents, geographic elements:
    // soil brown, clay ochre, asphalt grey, rail steel, a signal red that shows along the line
    // and terrain green.
    {{150, 117, 80, 255}, {75, 58, 40, 255}},
    {{196, 160, 98, 255}, {98, 80, 49, 255}},
    {{88, 90, 94, 255}, {44, 45, 47, 255}},
    {{112, 120, 134, 255}, {56, 60, 67, 255}},
    {{214, 64, 64, 255}, {107, 32, 32, 255}},
    {{118, 160, 88, 255}, {59, 80, 44, 255}},
};
constexpr int32_t last_kind = ifc_kind::last_kind;
constexpr int default_kind = 2;
}  // namespace

const Compare_Colour_Pair compare_colours[compare_colour_count] = {
    {{250, 74, 46, 255}, {174, 0, 0, 255}},     {{74, 133, 230, 255}, {0, 56, 153, 255}},
    {{172, 110, 218, 255}, {95, 33, 141, 255}}, {{255, 128, 0, 255}, {179, 51, 0, 255}},
    {{97, 215, 210, 255}, {20, 138, 133, 255}},
};

void kind_colour(int32_t kind, Rgba& face, Rgba& edge) {
  const Kind_Row& row = kind_rows[kind >= 1 && kind <= last_kind ? kind : default_kind];
  face = row.face;
  edge = row.edge;
}
