#pragma once
// What the frame draws over the picture after its stages, in every paint that is no screenshot:
// pivot and coordinate axes, the hover section, measurement labels, the progress line, the
// minimap.
#include <cstdint>

class IfcRenderer;

// `work_total`: work units of the whole frame for the progress line.
void draw_after_stages(IfcRenderer& view, uint64_t work_total, bool complete);
