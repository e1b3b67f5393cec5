// Cutting planes as the user and the plug-ins add them: the one way a plane enters the list, the
// hover preview of the plane a click in a cutting mode would create, and that click.
#include <algorithm>

#include "render/ifc_renderer.h"
#include "render/render.h"

int32_t IfcRenderer::plane_limit() const {
  const int32_t limit = view_options.max_planes;
  return render ? std::min(limit, int32_t(render->max_clip_planes())) : limit;
}

bool IfcRenderer::add_cutting_plane(CuttingPlane plane) {
  auto& planes = view_options.planes;
  // A plane beyond the clip planes would be listed and outlined but cut nothing.
  if (int32_t(planes.size()) >= plane_limit()) return false;
  if (plane.normal.x == 0 && plane.normal.y == 0 && plane.normal.z == 0) return false;
  constexpr int32_t letters = 26;
  plane.name = std::u16string(1, char16_t(u'A' + cutting_plane_counter % letters));
  ++cutting_plane_counter;
  planes.push_back(std::move(plane));
  view_options.active_plane = int32_t(planes.size()) - 1;
  return true;
}

bool IfcRenderer::update_cut_preview() {
  Vector3d& normal = cutting.cut_preview.normal;
  switch (interaction.mode) {
    case InteractionMode::cut_x:
      normal = Vector3d(1, 0, 0);
      break;
    case InteractionMode::cut_y:
      normal = Vector3d(0, 1, 0);
      break;
    case InteractionMode::cut_z:
      normal = Vector3d(0, 0, 1);
      break;
    case InteractionMode::cut_face: {
      if (measurements.preview_areas.empty()) return false;
      const OpenGL::Plane& plane = (*measurements.preview_areas.selected.begin())->plane;
      normal = Vector3d(plane.normal.x, plane.normal.y, plane.normal.z);
      break;
    }
    case InteractionMode::cut_edge: {
      if (measurements.preview_segments.empty()) return false;
      // The hovered edge is the last one the hover put in (earlier ones are measured segments
      // kept for a multiple measurement).
      const Segment& edge = measurements.preview_segments.back();
      const Vector3d along = edge.second.point - edge.first.point;
      const double length = along.length();
      normal = length != 0 ? along / length : Vector3d();
      break;
    }
    default:
      break;
  }
  cutting.cut_preview.point = pick.hover_point;
  return true;
}

void IfcRenderer::draw_cut_preview() {
  const Vector3d previous = cutting.cut_preview.point;
  if (!update_cut_preview()) return;
  Vector3d& n = cutting.cut_preview.normal;
  // A preview that has no direction would show a square where a click creates nothing.
  if (n.x == 0 && n.y == 0 && n.z == 0) return;
  // The preview points back to where the cursor came from (a face keeps its own normal).
  if (interaction.mode != InteractionMode::cut_face &&
      (previous - cutting.cut_preview.point).dot(n) < 0)
    n = -n;
  draw_cutting_plane(n, cutting.cut_preview.point, true, true, false);
}

bool IfcRenderer::create_plane_from_click() {
  const Vector3d& n = cutting.cut_preview.normal;
  if (n.x == 0 && n.y == 0 && n.z == 0) {
    const bool picks_geometry = interaction.mode == InteractionMode::cut_face ||
                                interaction.mode == InteractionMode::cut_edge;
    // With off-screen rendering the hover has already filled the preview lists from the
    // frame's pick image; without it the click runs the measuring pick itself.
    const bool offscreen = render && render->offscreen_on();
    if (picks_geometry && !offscreen) measure_click(1, true, true);
    if (!update_cut_preview()) return false;
  }
  CuttingPlane plane = cutting.cut_preview;
  // The plane keeps the side towards which the cursor last moved.
  plane.normal = -plane.normal;
  const bool added = add_cutting_plane(plane);
  interaction.mode = InteractionMode::mode_none;
  if (added) restart_frame();
  host_->update_ribbon();
  return true;
}
