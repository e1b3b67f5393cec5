#pragma once
// The result of the measurement a 3D view holds, computed from its lists by the mode it was
// taken in: the one computation behind the shell's result panel, the labels and the tools.
#include <cstdint>
#include <string>
#include <vector>

#include "math/vector3.h"
#include "render/measurement_records.h"
#include "render/view_options.h"

// In display units. Without a result (nothing measured, or nothing that could be measured)
// has_value is false and value 0: a caller shows nothing rather than a number.
struct MeasurementResult {
  bool has_value = false;
  double value = 0;
  // Area modes: the total area projected along Z, X and Y; coordinates: the point relative to
  // the coordinates origin; other modes: the summed |dx|, |dy|, |dz| of the segments.
  Vector3d axes;
  // Volume and weight: products that added nothing (no geometry, not closed, not finite).
  uint32_t left_out = 0;
  // Unit quantity of value and axes (foundation's Unit_Quantity); -1 for a count.
  int quantity = 0;
  // One value per measured product, area or segment (in display units).
  std::vector<double> values;
};

// What the result is computed from.
struct Measurement_Lists {
  InteractionMode result_mode = 0;
  const SelectedSegment* segments = nullptr;
  const AreaSelection* areas = nullptr;
  const SelectedVolume* volume_selection = nullptr;
  Vector3d coordinates_origin;
};

// Volume, weight and count (6, 13, 16); the area modes (7, 14, 15, 18); 12 the distance of the
// first two areas; 17 the first measured point; the other measuring modes the segments' total
// length. Density, mass unit and unit system come from the program settings.
MeasurementResult measurement_result(const Measurement_Lists& lists);
// The same over a view's lists.
class IfcRenderer;
MeasurementResult measurement_result(const IfcRenderer& view);

// Label texts, with numbers written without the locale ("" when the value is not > 0 or not
// finite): "value [unit]" with the value rounded to `decimals` in full precision, and
// "value [unit]" with exactly `decimals` decimals.
std::u16string value_label_text(double value, int decimals, const std::u16string& unit);
std::u16string length_label_text(double value, int decimals, const std::u16string& unit);
// The three lines "x: ", "y: ", "z: " with the numbers rounded to `decimals` and right-aligned
// to one width.
void coordinates_label_texts(const Vector3d& values, int decimals, std::u16string out[3]);
