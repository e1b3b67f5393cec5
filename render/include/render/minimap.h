#pragma once
// The minimap of a 3D view: a square plan of one storey over a corner of the view, with the
// selection, the pivot and a marker of where the camera stands and looks. The view draws it
// after each complete frame (IfcRenderer::draw_minimap); the window copies its settings in.
#include <cstdint>

#include "render/central_cam.h"

struct Minimap {
  bool visible = false;
  // Corner: 0 bottom left, 1 top left, 2 top right, 3 bottom right.
  int32_t position = 0;
  int32_t size = 300;  // side in pixels
  bool background = true;
  // 0 the whole model; 10 or 20: a square of that many metres each side of the camera.
  int32_t range = 0;
  bool show_proxy = false;
  bool show_beam = false;
  bool show_plate = false;
  bool show_curtain_wall = false;
  bool show_stair = true;
  // The camera below must be fitted again (a model attached, the range changed).
  bool needs_fit = true;
  CentralCam camera;  // top view, orthographic
  // Radius of the ring on which the camera marker moves, in model units.
  float marker_size = 0;
};
