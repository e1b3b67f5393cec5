// The measurement result computed from a view's lists, the unit captions of the measuring modes
// and the texts of the measurement labels.
#include "render/measurement_result.h"

#include <algorithm>
#include <cmath>

#include "foundation/codepage.h"
#include "foundation/display_units.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/number_format.h"

namespace {

const Ifc_Config& settings() {
  if (const Ifc_Config* config = program_config()) return *config;
  // Built on first use and kept for the rest of the program, so the returned reference stays
  // valid.
  static const Ifc_Config defaults(u"");
  return defaults;
}

bool is_area_mode(InteractionMode mode) {
  return mode == 7 || mode == 14 || mode == 15 || mode == 18;
}

// Converts value, axes and per-item values into the display unit of the quantity.
void to_display(MeasurementResult& r) {
  // A negative quantity marks a plain number without a unit, such as the product count of mode 16.
  if (r.quantity < 0) return;
  to_display_unit_in_place(r.value, r.quantity);
  to_display_unit_in_place(r.axes.x, r.quantity);
  to_display_unit_in_place(r.axes.y, r.quantity);
  to_display_unit_in_place(r.axes.z, r.quantity);
  for (double& v : r.values) to_display_unit_in_place(v, r.quantity);
}

std::u16string bracketed(const char* number, const std::u16string& unit) {
  return utf8_to_utf16(number) + u" [" + unit + u"]";
}

}  // namespace

// Picks the list that belongs to the mode, computes in model units and converts once at the end. A
// mode outside 6 to 18 gives the default result. Missing lists are replaced by empty ones, so the
// branches below need no null tests.
MeasurementResult measurement_result(const Measurement_Lists& lists) {
  MeasurementResult r;
  const InteractionMode mode = lists.result_mode;
  if (mode < 6 || mode > 18) return r;
  static const SelectedSegment no_segments;
  static const AreaSelection no_areas;
  static const SelectedVolume no_volume;
  const SelectedSegment& segments = lists.segments ? *lists.segments : no_segments;
  const AreaSelection& areas = lists.areas ? *lists.areas : no_areas;
  const SelectedVolume& volume = lists.volume_selection ? *lists.volume_selection : no_volume;

  if (mode == 6 || mode == 13) {
    const double total = volume.total(r.values, r.left_out);
    r.quantity = 2;
    // One counted product is enough: 3 products with 2 left out give a value, 3 with 3 left out
    // give none.
    r.has_value = volume.count() > r.left_out;
    r.value = r.has_value ? total : 0;
    if (mode == 13) {
      const Ifc_Config& config = settings();
      const double factor = config.mass_factor() * config.density;
      // The quantity chosen here decides the later unit conversion. The total and the single
      // values take the same factor, so the values still add up to the total.
      r.quantity = config.unit_kg ? 3 : 4;
      r.value *= factor;
      for (double& v : r.values) v *= factor;
    }
  } else if (mode == 16) {
    r.quantity = -1;
    r.has_value = volume.count() != 0;
    r.value = volume.count();
  } else if (is_area_mode(mode)) {
    r.quantity = 1;
    r.has_value = !areas.empty();
    r.value = areas.total_area(r.values);
    // The axes hold projections in the order z, x, y: a horizontal area of 12 gives (12, 0, 0).
    r.axes = {areas.total({0, 0, 1}), areas.total({1, 0, 0}), areas.total({0, 1, 0})};
  } else if (mode == 12) {
    r.quantity = 0;
    // Measures between the first two areas in the container's order, which follows product and
    // plane, not the clicks.
    if (areas.size() >= 2) {
      auto it = areas.selected.begin();
      const SelectedArea* first = *it++;
      const double d = first->distance_to(*it);
      // Rejects the -1 that stands for no distance but lets 0 through.
      if (d >= 0 && std::isfinite(d)) {
        r.has_value = true;
        r.value = d;
        r.values.push_back(d);
      }
    }
  } else if (mode == 17) {
    r.quantity = 0;
    if (!segments.empty()) {
      r.has_value = true;
      // Only the start point of the first segment counts, taken relative to the chosen origin; the
      // result is in the axes and the value stays 0.
      r.axes = segments.front().first.point - lists.coordinates_origin;
    }
  } else {
    // Modes 8 to 11 end up here and measure the segments.
    r.quantity = 0;
    r.has_value = !segments.empty();
    r.value = segments.total_length(r.values);
    for (const Segment& s : segments) {
      const Vector3d d = s.second.point - s.first.point;
      // Absolute differences keep segments of opposite direction from cancelling: x differences of
      // 2 and -3 give 5.
      r.axes += Vector3d(std::fabs(d.x), std::fabs(d.y), std::fabs(d.z));
    }
  }
  // Runs before the conversion, so a result without a value reports 0 and not a stale or
  // non-finite number.
  if (!std::isfinite(r.value)) r.has_value = false;
  if (!r.has_value) r.value = 0;
  to_display(r);
  return r;
}

std::u16string value_label_text(double value, int decimals, const std::u16string& unit) {
  // Zero, negative, NaN and infinite values give an empty text; the negated comparison is what
  // catches NaN.
  if (!(value > 0) || !std::isfinite(value)) return {};
  return bracketed(format_double_full(round_to_precision(value, decimals), false), unit);
}

std::u16string length_label_text(double value, int decimals, const std::u16string& unit) {
  if (!(value > 0) || !std::isfinite(value)) return {};
  const double rounded = round_to_precision(value, decimals);
  // Formats with 0 to 6 places even if more or fewer are requested.
  return bracketed(format_double_fmt(rounded, std::clamp(decimals, 0, 6), false, false), unit);
}

// Pads the shorter numbers on the left to the widest, so that they end in the same column: beside
// a number of 6 characters, one of 4 gets two spaces. A non-finite coordinate is shown as zero.
void coordinates_label_texts(const Vector3d& values, int decimals, std::u16string out[3]) {
  const int places = std::clamp(decimals, 0, 6);
  const double v[3] = {values.x, values.y, values.z};
  std::string numbers[3];
  size_t width = 0;
  for (int i = 0; i < 3; ++i) {
    const double shown = std::isfinite(v[i]) ? round_to_precision(v[i], places) : 0.0;
    numbers[i] = format_double_fmt(shown, places, false, false);
    width = std::max(width, numbers[i].size());
  }
  const char16_t* names[3] = {u"x: ", u"y: ", u"z: "};
  for (int i = 0; i < 3; ++i)
    out[i] = names[i] + std::u16string(width - numbers[i].size(), u' ') + utf8_to_utf16(numbers[i]);
}
