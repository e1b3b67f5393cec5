#pragma once
// The camera record of the plug-in interface: where a camera stands, where it looks, which way is
// up, its zoom and its field of view (0 = orthographic). Plain value type.
#include <cstdint>

#include "math/vector3.h"

struct CameraDirection {
  Vector3d position;
  Vector3d direction;
  Vector3d up;
  double zoom = 1.0;
  int32_t field_of_view = 0;
};
