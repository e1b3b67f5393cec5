#pragma once
// The cameras of the flattened projections drawn beside the model in the current layout: each is
// a copy of the view's camera turned into the projection, for picking and band selection.
#include "render/central_cam.h"
#include "render/view_options.h"

namespace projection_cameras {

// Calls visit(camera) for each projection of the layout (none when projections are off).
template <class Visit>
void for_each(const CentralCam& view_camera, const ViewOptions& o, Visit visit) {
  if (o.projections != 1) return;
  const int layout = o.projection_layout;
  if (layout == 4 || layout == 5) {
    CentralCam side = view_camera;
    side.apply_side_projection(layout == 4, o.projection_centre, o.projection_half_size,
                               o.projection_spacing);
    visit(side);
    return;
  }
  // Kind 0 (floor) for layouts 0 and 1, kind 1 for 0 and 2, kind 2 for 0 and 3.
  for (int kind = 0; kind < 3; ++kind) {
    if (layout != 0 && layout != kind + 1) continue;
    CentralCam flat = view_camera;
    flat.apply_flat_projection(kind, o.projection_centre, o.projection_half_size,
                               o.projection_spacing);
    visit(flat);
  }
}

}  // namespace projection_cameras
