#pragma once
// Problems met while a geometric item or a product was given its meshes, recorded as bits on the
// item and the product so that the property rows can show why a shape or quantity may be wrong.
#include <cstdint>

// A boolean operand could not be built (unsupported type, a half-space on a surface that is not
// a plane, an operand without faces): nothing was taken away or added for it.
inline constexpr uint8_t geometry_issue_operand_missing = 0x01;
// A boolean or plane cut left a closed mesh open: its volume cannot be trusted.
inline constexpr uint8_t geometry_issue_result_open = 0x02;
// Boolean operands refer back to the result that uses them; the loop was cut.
inline constexpr uint8_t geometry_issue_operand_cycle = 0x04;
// The host has more faces than opening subtraction handles: its openings were not cut.
inline constexpr uint8_t geometry_issue_openings_skipped = 0x08;
// Building the geometry failed with an error: some or all of the product's shape is missing.
inline constexpr uint8_t geometry_issue_failed = 0x10;

// How much of a geometric item's shape the kernel leaves out: nothing; all of it by the item's
// kind (surface-curve swept solids on a surface other than a plane); the faces of an advanced
// B-rep that lie on curved surfaces bounded by curved edges; or all of it because the item's own
// values make no solid (a dimension not above 0 or beyond reach, no placement, a directrix
// without two distinct points), which is a fault of the file; or all of it because the
// cross-sections of a sectioned solid or surface differ in their point counts (or loops) and
// cannot be joined point by point.
enum class Undrawn_Geometry : uint8_t {
  none,
  kind_not_drawn,
  curved_faces_left_out,
  values_unusable,
  sections_unequal
};
