// Overlays and images of the view that other parts of it draw: the cut preview, the selection
// box, the pick image and the minimap. Until those parts exist these draw nothing, so the frame
// runs complete without them.
#include "render/ifc_renderer.h"

void IfcRenderer::draw_cut_preview() {}
void IfcRenderer::update_selection_box() {}
double IfcRenderer::selection_size() { return 0; }
void IfcRenderer::draw_minimap() {}
