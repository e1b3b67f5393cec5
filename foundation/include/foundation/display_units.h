#pragma once
// Conversion of stored SI values to the unit system the user chose (SI, UK imperial, US
// customary), and the unit captions shown beside them. The current unit system is the one of
// the program settings (program_config(); SI while there is none).

#include <array>
#include <string>

#include "foundation/localisation.h"

// Quantities of the unit table.
enum Unit_Quantity : int {
  UQ_LENGTH = 0,
  UQ_AREA = 1,
  UQ_VOLUME = 2,
  UQ_MASS = 3,
  UQ_MASS_TONNES = 4,
  UQ_DENSITY = 5,
  UQ_COUNT = 6,
};

struct Unit_Cell {
  std::u16string caption;  // at most 6 characters
  double factor;           // from the stored SI value to the shown value
};

// One quantity in the three unit systems (SI, UK, US).
using Unit_Row = std::array<Unit_Cell, 3>;

// Value times the factor of the quantity in the current unit system. A quantity outside
// 0..5 leaves the value unchanged.
double to_display_unit(double value, int quantity);
// The same in place; returns the quantity's row of the table (null for a quantity outside 0..5).
const Unit_Row* to_display_unit_in_place(double& value, int quantity);
// Value divided by the factor.
double from_display_unit(double value, int quantity);
// Caption of the quantity in the current unit system ("" outside 0..5).
const std::u16string& display_unit_caption(int quantity);

// Rebuilds the captions from the localised unit names "txt_m", "txt_ft", "txt_kg", "txt_t",
// "txt_lb", "txt_long_t" and "txt_short_t"; each caption is cut to 6 characters.
void build_unit_captions(Strings& texts = global_strings());
// Back to the built-in captions (used by tests and before the language is loaded).
void reset_unit_captions();
