// Plug-ins fit the view to objects, read and place the camera in two record forms and read or
// replace the cutting planes. Points cross the interface as absolute model coordinates: the
// view's internal values plus the model origin offset.
#include <cmath>
#include <cstdint>

#include "foundation/ifc_config.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_units.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "render/camera_direction.h"
#include "render/ifc_renderer.h"
#include "render/view_options.h"

namespace plugin {

namespace {

// Pixels left free around what a zoom fits.
constexpr int32_t zoom_margin = 40;
// The view modes of the settings.
constexpr int32_t view_mode_3d = 0, view_mode_2d = 1;
// Projection modes of CameraPos.
constexpr int32_t mode_perspective = 0, mode_2d = 1, mode_orthographic = 2, mode_oblique = 3;
// Field of view in degrees for mode_perspective, where the record itself names no angle.
constexpr double default_field_of_view = 65;

Vector3d vector_of(const double v[3]) { return Vector3d(v[0], v[1], v[2]); }
void store(double out[3], const Vector3d& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// Rejects NaN and infinities before they reach the camera or the planes, where they would spread
// through every later calculation.
template <size_t N>
bool all_finite(const double (&values)[N]) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Without a configuration the view counts as 3D, and set_view_mode then does nothing.
int32_t view_mode() {
  const Ifc_Config* config = program_config();
  return config ? config->view_mode : view_mode_3d;
}
void set_view_mode(int32_t mode) {
  if (Ifc_Config* config = program_config()) config->view_mode = mode;
}

// A point of the record relative to its object: the minimum corner of the object's subtree box
// plus the offsets; the internal origin when the box is empty.
bool object_point(const PluginContainer& container, const ObjectPos& pos, Vector3d& point) {
  // Only an unknown id fails. A node with an empty box still succeeds, and its offsets are then
  // ignored.
  Ifc_Tree_Node* node = container.find_node(pos.id);
  if (!node) return false;
  constexpr double inf = INFINITY;
  Vector3d min{inf, inf, inf}, max{-inf, -inf, -inf};
  node->get_bounds(min, max);
  if (min.x <= max.x && min.y <= max.y && min.z <= max.z) {
    // With a box minimum of (10, 0, 0) and offsets (1, 2, 3) the point is (11, 2, 3), in internal
    // coordinates without the model offset.
    point = min + Vector3d(pos.x, pos.y, pos.z);
  } else {
    point = Vector3d(0, 0, 0);
  }
  return true;
}

// The length unit factor of the first loaded project; 0 when there is none.
double first_project_length_factor(const IfcRenderer& view) {
  // Each step may yield null: no model, an empty tree or a first root that is not a project. The 0
  // then tells set_camera_pos to leave the units alone.
  Ifc_Tree* model = view.scene.model;
  auto* root = model ? static_cast<Ifc_Tree_Node*>(model->first_root()) : nullptr;
  auto* project = root ? dynamic_cast<Ifc_Project*>(root->object()) : nullptr;
  return project ? project->length_scale : 0;
}

}  // namespace

void Plugin::zoom_to(ObjectId id) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  // Without a model both pseudo ids are 0, so an id of 0 has to be turned away before it is
  // compared with them.
  if (!view || id == 0) return;
  // The pseudo ids come first because they are never keys of the id map: find_node would return
  // null for them.
  if (id == container->get_selected_id()) {
    view->zoom_to_selection();
  } else if (id == container->get_all_objects_id()) {
    view->zoom_all();
  } else if (Ifc_Tree_Node* node = container->find_node(id)) {
    view->zoom_to_node(node);
  } else {
    return;
  }
  if (Shell* shell = container->shell()) shell->plugin_update_ribbon();
  view->repaint();
}

void Plugin::zoom_to_box(const ObjectPos* a, const ObjectPos* b) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  Vector3d p, q;
  if (!view || !a || !b || !object_point(*container, *a, p) || !object_point(*container, *b, q))
    return;
  // The two points may be any opposite corners. From (5, 0, 2) and (1, 3, 2) come min (1, 0, 2)
  // and max (5, 3, 2).
  const Vector3d min(std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z));
  const Vector3d max(std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z));
  if (!view->make_current()) return;
  view->zoom_to_box(min, max, zoom_margin);
  view->repaint();
}

void Plugin::get_camera_pos(CameraPos* out) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (!out || !view) return;
  const CentralCam& camera = view->camera;
  const Vector3d o = model_offset();
  store(out->eye, camera.eye + o);
  out->rotation[0] = camera.angle_x;
  out->rotation[1] = camera.angle_y;
  out->rotation[2] = camera.angle_z;
  // Handed out with its sign turned. set_camera_pos takes a negative zoom as the view's own value,
  // so a camera zoom of 5 is read as -5 and put back as 5 without unit conversion.
  out->zoom = -camera.zoom;
  store(out->pivot, camera.pivot + o);
  // The 2D mode wins over the field of view. Otherwise an angle from 30 up is itself the
  // projection value, cut to whole degrees, so 65.7 is reported as 65; smaller angles are reported
  // as one of the two parallel modes.
  if (view_mode() == view_mode_2d) out->projection = mode_2d;
  else if (camera.field_of_view >= 30) out->projection = int32_t(camera.field_of_view);
  else out->projection = camera.oblique ? mode_oblique : mode_orthographic;
}

void Plugin::set_camera_pos(const CameraPos* in) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  Shell* shell = container->shell();
  if (!in || !view || !shell) return;
  // Only the low byte counts, read as signed: 300 becomes 44, a field of view, while 255 becomes
  // -1 and is refused below.
  const int32_t mode = int8_t(in->projection & 0xFF);
  // A record the view cannot take is refused whole: the camera stays where it is.
  if (mode < 0 || !all_finite(in->eye) || !all_finite(in->rotation) || !all_finite(in->pivot) ||
      !std::isfinite(in->zoom))
    return;
  // Read before the view is switched, so that projections shown until now can be shown again
  // afterwards.
  const bool projections = view->view_options.projections != 0;
  // Cleared for every mode, so that only mode_oblique ends with it set.
  view->camera.oblique = false;
  switch (mode) {
    case mode_perspective: shell->plugin_set_3d_view(default_field_of_view); break;
    case mode_2d: shell->plugin_set_2d_view(); break;
    case mode_orthographic: shell->plugin_set_3d_view(0); break;
    case mode_oblique:
      shell->plugin_set_3d_view(0);
      view->camera.oblique = true;
      break;
    default: shell->plugin_set_3d_view(mode); break;
  }
  set_view_mode(mode == mode_2d ? view_mode_2d : view_mode_3d);
  if (projections) shell->plugin_show_projections();

  // A positive zoom marks a record in the project's length unit, so the offset and the zoom are
  // divided by the unit factor. With a factor of 0.5, an offset of 10 becomes 20 and a zoom of 4
  // becomes 8. A zero or negative zoom leaves the offset as it is.
  Vector3d shift = model_offset();
  double factor = 1;
  const double unit = first_project_length_factor(*view);
  if (in->zoom > 0 && unit > 0) {
    factor = unit;
    shift = shift / unit;
  }
  // The camera values are written after the shell's view calls, so that the record has the last
  // word over anything the switch sets.
  CentralCam& camera = view->camera;
  camera.eye = vector_of(in->eye) - shift;
  camera.angle_x = in->rotation[0];
  camera.angle_y = in->rotation[1];
  camera.angle_z = in->rotation[2];
  camera.pivot = vector_of(in->pivot) - shift;
  camera.zoom = in->zoom < 0 ? std::fabs(in->zoom) : std::fabs(in->zoom) / factor;
  view->update_projection_planes();
  shell->plugin_update_ribbon();
  view->repaint();
}

void Plugin::get_direction_camera(CameraDirection* out) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (!out || !view) return;
  ::CameraDirection record;
  view->camera.get_direction(record);
  const double z = record.zoom;
  // The position in the record is multiplied by the zoom, so it is divided out again before the
  // offset is added. A zoom of 0 would divide by zero and counts as 1.
  const double d = z == 0 ? 1 : z;
  store(out->eye, record.position / d + model_offset());
  store(out->direction, record.direction);
  store(out->up, record.up);
  out->field_of_view = record.field_of_view;
  out->scale = record.field_of_view != 0 ? 1.0 : z / 8;
}

void Plugin::set_direction_camera(const CameraDirection* in) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  Shell* shell = container->shell();
  if (!in || !view || !shell) return;
  if (!all_finite(in->eye) || !all_finite(in->direction) || !all_finite(in->up) ||
      !std::isfinite(in->scale))
    return;
  ::CameraDirection record;
  record.field_of_view = in->field_of_view;
  // A perspective record uses a fixed factor and ignores scale, though scale must still be finite.
  // In a parallel view a scale of 2 gives 16, which get_direction_camera turns back into 16 / 8 =
  // 2.
  const double t = in->field_of_view != 0 ? 1000 : in->scale * 8;
  // The offset comes off before scaling; the other order would scale the offset too.
  record.position = (vector_of(in->eye) - model_offset()) * t;
  record.direction = vector_of(in->direction);
  record.up = vector_of(in->up);
  record.zoom = t;
  // A refused direction ends here, before the shell, the view mode or the ribbon is touched.
  if (!view->camera.set_direction(record)) return;
  // The angle is taken from the camera after it accepted the record, and cut to whole degrees.
  shell->plugin_set_3d_view(double(int32_t(view->camera.field_of_view)));
  set_view_mode(view_mode_3d);
  shell->plugin_update_ribbon();
  view->repaint();
}

double Plugin::get_draw_time() {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  return view ? view->frame.last_frame_time : 0.0;
}

int32_t Plugin::get_cutting_planes(CuttingPlaneInfo* out, uint32_t max) {
  IfcRenderer* view = container->renderer();
  // Planes kept in the list while cutting is switched off are reported as none.
  if (!view || !view->view_options.cutting_enabled) return 0;
  const auto& planes = view->view_options.planes;
  // A null buffer asks for the count, so a plug-in can size its array first and call again.
  if (!out) return int32_t(planes.size());
  const Vector3d o = model_offset();
  uint32_t written = 0;
  // Stops at the smaller of the two limits: with three planes and max 2, two are written and 2 is
  // returned.
  for (; written < max && written < planes.size(); ++written) {
    store(out[written].normal, planes[written].normal);
    store(out[written].point, planes[written].point + o);
  }
  return int32_t(written);
}

void Plugin::set_cutting_planes(const CuttingPlaneInfo* planes, uint32_t count) {
  IfcRenderer* view = container->renderer();
  if (!view) return;
  ViewOptions& options = view->view_options;
  if (!planes || count == 0) {
    view->clear_cutting_planes();
    options.cutting_enabled = false;
  } else {
    // The letters go on from the planes before: only the list is emptied.
    options.planes.clear();
    // Reset together with the list, so that it does not go on referring to a plane that was
    // removed.
    options.active_plane = 0;
    options.cutting_enabled = true;
    const Vector3d o = model_offset();
    for (uint32_t i = 0; i < count; ++i) {
      const CuttingPlaneInfo& record = planes[i];
      // Only the bad record is dropped; the remaining ones are still added, so fewer planes than
      // count may result.
      if (!all_finite(record.normal) || !all_finite(record.point)) continue;
      // Past the view's plane limit or with a zero normal the view refuses the plane.
      view->add_cutting_plane(CuttingPlane{u"", vector_of(record.normal),
                                           vector_of(record.point) - o});
    }
  }
  if (Shell* shell = container->shell()) shell->plugin_update_ribbon();
}

}  // namespace plugin
