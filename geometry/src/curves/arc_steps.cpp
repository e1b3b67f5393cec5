#include "arc_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;
constexpr double full_turn = 2.0 * pi;
// Settings are clamped elsewhere; this bound only keeps a wild value from making huge arcs.
constexpr int max_arc_segments = 100000;

double finite_or_zero(double a) { return std::isfinite(a) ? a : 0.0; }

// Into [0, 2π).
double reduce_angle(double a) {
  double r = std::fmod(a, full_turn);
  if (r < 0.0) r += full_turn;
  return r >= full_turn ? 0.0 : r;
}

// Rounding of angles given in degrees can leave a whole turn a hair above or below 2π.
constexpr double turn_tolerance = 1e-9;

// The sweep to an end that lies ahead by d ≥ 0: more than a turn becomes its remainder, a
// whole number of turns one turn.
double sweep_ahead(double d) {
  if (d <= full_turn + turn_tolerance) return std::min(d, full_turn);
  double r = std::fmod(d, full_turn);
  return (r < turn_tolerance || r > full_turn - turn_tolerance) ? full_turn : r;
}

// The sweep to an end that lies behind by d > 0, reached by wrapping once through the start of
// the turn: 2π - d; an end a whole number of turns behind is the start itself.
double sweep_behind(double d) {
  double r = std::fmod(d, full_turn);
  return (r == 0.0 || r > full_turn - turn_tolerance) ? 0.0 : full_turn - r;
}

}  // namespace

Arc_Steps trimmed_arc_steps(double a1, double a2, bool sense, int arc_segments) {
  a1 = finite_or_zero(a1);
  a2 = finite_or_zero(a2);
  double sweep = 0.0;
  if (a1 != a2) {
    bool ahead = sense ? a1 < a2 : a1 > a2;
    double d = std::fabs(a2 - a1);
    if (!std::isfinite(d)) d = 0.0;  // two huge trims of opposite sign
    sweep = ahead ? sweep_ahead(d) : sweep_behind(d);
  }

  Arc_Steps arc;
  arc.start = reduce_angle(a1);
  arc.sweep = sense ? sweep : -sweep;
  if (sweep == 0.0) return arc;
  int segments = std::clamp(arc_segments, 2, max_arc_segments);
  double wanted = std::trunc(double(segments) * sweep / full_turn + 0.5);
  arc.steps = std::clamp(int(wanted), 2, segments);
  return arc;
}

double arc_step_angle(const Arc_Steps& arc, int k) {
  if (k >= arc.steps) return arc.start + arc.sweep;
  return arc.start + double(k) * (arc.sweep / double(arc.steps));
}
