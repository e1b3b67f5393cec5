#pragma once
// Writes a profile outline point by point, with the fillet arcs that start at the point just
// written.
#include "foundation/dptr_vct.h"
#include "math/vector3.h"

class Outline_Pen {
 public:
  explicit Outline_Pen(Dptr_vct<Vector3d>& out) : out_(out) {}

  // Appends (x, y, 0).
  void to(double x, double y) { out_.add(Vector3d{x, y, 0.0}); }
  // The inner points of a counter-clockwise quarter circle of radius r in quadrant q (1 to 4)
  // starting at the last point; nothing when r is 0 or no point was written.
  void arc(int quadrant, double r);
  // The same clockwise.
  void rarc(int quadrant, double r);

 private:
  Dptr_vct<Vector3d>& out_;
};
