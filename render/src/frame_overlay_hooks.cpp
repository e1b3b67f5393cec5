// Overlays and images of the view that other parts of it draw: measurements and their labels,
// the cut helpers and the pick image. Until those parts exist these draw nothing, so the frame
// runs complete without them.
#include "render/ifc_renderer.h"

void IfcRenderer::draw_measurements(bool) {}
void IfcRenderer::draw_measure_labels(bool) {}
void IfcRenderer::draw_cut_helpers(bool) {}
