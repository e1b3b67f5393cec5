#pragma once
// Moves a camera along the view direction it had at the start: in perspective the eye's distance
// from where it started, in orthographic views the zoom. Fitting a box into the view steps it
// away until the box fits, then back.
#include "render/central_cam.h"
#include "math/vector3.h"

class CameraDolly {
 public:
  explicit CameraDolly(CentralCam& camera);

  // Perspective: the distance times the factor; orthographic: the zoom divided by it. A factor
  // of 0 does nothing.
  void step_away(double factor);
  // The inverse of step_away.
  void step_closer(double factor);

  Vector3d direction;  // view axis at the start (towards the eye)
  Vector3d origin;     // the eye at the start; a world point in orthographic views
  double value = 1.0;  // perspective: distance along the direction; orthographic: the zoom
  CentralCam* camera = nullptr;

 private:
  void place();
};
