/*
 * Calculates what the progressive frame needs to decide and report: the seconds a slice may take,
 * the driver message to show, the work in a whole frame and the text for a selection's size. The
 * functions keep no state and make no GL calls; the caller passes in the strings and options. A
 * message key found here is then used both to look up the text and to tell errors from lesser
 * messages.
 */
#include "progressive_frame_rules.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/localisation.h"
#include "foundation/number_format.h"

namespace frame_rules {

namespace {

constexpr char install_drivers_key[] = "msg.install_drivers";
constexpr char update_drivers_key[] = "msg.update_drivers";

std::u16string widen(const char* text) {
  std::u16string out;
  for (; text && *text; ++text) out += char16_t(static_cast<unsigned char>(*text));
  return out;
}

}  // namespace

double budget_of(Budget budget, bool touch_mode) {
  switch (budget) {
    case Budget::idle:
      return 0.25;
    case Budget::zooming:
      return touch_mode ? 1.0 / 12 : 1.0 / 8;
    case Budget::fast:
      return touch_mode ? 1.0 / 16 : 1.0 / 12;
  }
  return 0.25;
}

const char* driver_message_key(const char* gl_renderer, const char* gl_version) {
  // Only the named software renderer: Mesa's llvmpipe is a working driver here.
  if (gl_renderer && std::strstr(gl_renderer, "GDI Generic")) return install_drivers_key;
  // Versions below 2.1 ask for an update: "2.0.1" does, "2.1" does not. A string that does not
  // start with two numbers gives no message.
  int major = 0, minor = 0;
  if (gl_version && std::sscanf(gl_version, "%d.%d", &major, &minor) == 2) {
    if (major < 2 || (major == 2 && minor < 1)) return update_drivers_key;
  }
  return nullptr;
}

bool driver_message_is_error(const char* key) {
  return key && std::strcmp(key, install_drivers_key) == 0;
}

// Counts n once per pass: 100 products in an opaque view with edges, without projections, slicing
// or cutting, give 300.
uint64_t progress_total(uint64_t n, const ViewOptions& options) {
  uint64_t total = 0;
  if (options.alpha == 255) total += n;
  if (options.edges) total += n;
  if (options.projections == 1) {
    if (options.projection_layout >= 1 && options.projection_layout <= 5) total += n;
    if (options.projection_layout == 0) total += 3 * n;
  }
  total += n;
  if (options.slice_mode()) total += 2 * n;
  if (options.cutting_enabled && options.fill_section) total += n;
  return total;
}

std::u16string selection_size_text(double x) {
  struct Unit {
    double from;
    double factor;
    const char* key;
  };
  // Largest unit first, as the first match ends the search; below 0.01 the millimetres set above
  // remain.
  static constexpr Unit units[] = {{1000, 0.001, "txt_km"}, {1, 1, "txt_m"}, {0.01, 100, "txt_cm"}};
  double value = 1000 * x;
  const char* key = "txt_mm";
  for (const Unit& unit : units) {
    if (x >= unit.from) {
      value = unit.factor * x;
      key = unit.key;
      break;
    }
  }
  // Rounding follows the choice of unit, so 0.999 reads 100 in centimetres, not 1 in metres.
  std::u16string text = widen(format_double(std::trunc(value + 0.5), 0));
  text += u' ';
  text += global_strings().get(key);
  return text;
}

}  // namespace frame_rules
