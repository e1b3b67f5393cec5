#pragma once
// What the frame draws over the picture after its stages, in every paint that is no screenshot:
// pivot and coordinate axes, the hover section, measurement labels, the progress line, the
// minimap.
#include <cstdint>

#include "math/vector3.h"

class CentralCam;
class IfcRenderer;

// Size in world units that keeps a mark or label roughly constant on screen at `point`: a
// fixed size in an orthographic view, a tenth of the depth in a perspective one.
double screen_steady_size(CentralCam& camera, const Vector3d& point);

// `work_total`: work units of the whole frame for the progress line.
void draw_after_stages(IfcRenderer& view, uint64_t work_total, bool complete);
