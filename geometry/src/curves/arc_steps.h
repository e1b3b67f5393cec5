#pragma once
// The angles at which a trimmed conic is sampled. Angles are reduced to one turn and the
// sample count is an integer bounded by the segments of a full turn, so that huge or
// non-finite trim parameters can neither stall the sampling nor overflow the count.

struct Arc_Steps {
  // First angle in [0, 2π), radians.
  double start = 0.0;
  // Signed sweep: positive counter-clockwise, negative clockwise; |sweep| ≤ 2π.
  double sweep = 0.0;
  // Number of steps: the points are start + k × sweep / steps for k = 0 .. steps.
  int steps = 1;
};

// The arc from a1 to a2 (radians) counter-clockwise when `sense` is true, clockwise otherwise,
// with `arc_segments` steps per full turn used proportionally (at least 2 steps; 1 when the arc
// is empty, a1 = a2, which gives two equal points). A start beyond its end wraps once through
// 0; non-finite angles count as 0.
Arc_Steps trimmed_arc_steps(double a1, double a2, bool sense, int arc_segments);

// Angle k of the steps.
double arc_step_angle(const Arc_Steps& arc, int k);
