// A plug-in's snapshot of the 3D view and its return: object states and colour overrides by id,
// the display options, camera, storey spread, cutting planes and the measurement. The blob is
// parsed whole before anything changes, so a damaged one changes nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "foundation/ifc_config.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "plugin_host/measure_state.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "render/ifc_renderer.h"
#include "render/render.h"
#include "view_state_blob.h"

namespace plugin {

namespace {

using view_state::Blob;
using view_state::Colour_Run;
using view_state::Range;

std::vector<Ifc_Product*> products_by_id(const IfcRenderer& view) {
  std::vector<Ifc_Product*> products = view.scene.products;
  std::stable_sort(products.begin(), products.end(),
                   [](const Ifc_Product* a, const Ifc_Product* b) { return a->key() < b->key(); });
  return products;
}

// The colour bytes of a product's override; own_alpha 0 for the reserved alpha 1.
Colour_Run colour_of(const Ifc_Product& product) {
  const Rgba& c = product.override_colour;
  Colour_Run run;
  run.red = c.r;
  run.green = c.g;
  run.blue = c.b;
  run.own_alpha = c.a == 1 ? 0 : 1;
  run.alpha = c.a == 1 ? 255 : c.a;
  return run;
}

bool same_colour(const Colour_Run& a, const Colour_Run& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha &&
         a.own_alpha == b.own_alpha;
}

// Applies `step` to every entry of the id map inside each range: from the first entry at or
// after the range's first id to the last at or before its last id, so that an object missing
// from this model ends nothing early.
template <class Step>
void for_ranges(const std::map<ObjectId, Ifc_Tree_Node*>& map, const std::vector<Range>& ranges,
                Step step) {
  for (const Range& range : ranges) {
    if (range.last < range.first) continue;
    for (auto it = map.lower_bound(range.first); it != map.end() && it->first <= range.last; ++it)
      step(*it->second);
  }
}

}  // namespace

int32_t Plugin::get_view_state(int32_t, void* buffer, uint32_t size) {
  if (buffer != nullptr) {
    if (!view_state.empty() && view_state.size() <= size)
      std::memcpy(buffer, view_state.data(), view_state.size());
    return int32_t(view_state.size());
  }
  IfcRenderer* view = container->renderer();
  if (view == nullptr) {
    view_state.clear();
    return 0;
  }
  Blob blob;
  // Runs of consecutive map entries per property.
  std::array<bool, view_state::list_count> open{};
  for (const auto& [id, node] : container->id_map()) {
    const uint8_t state = node->state();
    view_state::extend(blob.ranges[view_state::active], open[0], id, node->is_active());
    view_state::extend(blob.ranges[view_state::visible], open[1], id, state & 0x01);
    view_state::extend(blob.ranges[view_state::transparent], open[2], id, state & 0x08);
    view_state::extend(blob.ranges[view_state::selected], open[3], id, state & 0x04);
  }
  // Colour runs over the products in id order.
  bool run_open = false;
  for (Ifc_Product* product : products_by_id(*view)) {
    if (!product->colour_override) {
      run_open = false;
      continue;
    }
    Colour_Run run = colour_of(*product);
    if (run_open && same_colour(blob.colours.back(), run)) {
      blob.colours.back().last = product->key();
    } else {
      run.first = run.last = product->key();
      blob.colours.push_back(run);
      run_open = true;
    }
  }
  // The header.
  const ViewOptions& o = view->view_options;
  view_state::Header& h = blob.header;
  h.projection_view = o.projections != 0 ? 1 : 0;
  h.projection_layout = o.projection_layout;
  h.projection_scale = o.projection_spacing_factor;
  h.projection_spacing = o.projection_spacing;
  h.bold_projections = o.projection_wide_lines;
  h.projections_for_all = o.projection_all_edges;
  get_camera_pos(&h.camera);
  h.edges = o.edges;
  h.transparency = float(o.alpha) / 255.0f;
  h.lighting_type = view->render ? view->render->light_mode : 0;
  h.background = view->background_scheme;
  const Ifc_Config* config = program_config();
  h.max_detail = config ? config->max_detail : 1;
  h.use_colors = o.own_colours;
  h.slice = o.slice;
  h.fill_section = o.fill_section;
  if (Shell* shell = container->shell()) {
    const std::array<int32_t, 3> spread = shell->plugin_storey_spread();
    for (size_t i = 0; i < 3; ++i) h.storey_spread[i] = float(spread[i]);
  }
  h.highlight_selection = o.selection_colour;
  // The planes.
  for (const CuttingPlane& plane : o.planes)
    blob.planes.push_back({{plane.normal.x, plane.normal.y, plane.normal.z},
                           {plane.point.x, plane.point.y, plane.point.z}});
  blob.active_plane = o.active_plane;
  blob.cut_on = o.cutting_enabled;
  // The measurement.
  const int32_t measure_size = get_measure_state(nullptr, 0);
  if (measure_size > 0) {
    blob.measure.resize(size_t(measure_size));
    blob.measure.resize(size_t(std::max(0, get_measure_state(blob.measure.data(), uint32_t(measure_size)))));
  }
  view_state = view_state::write(blob);
  return int32_t(view_state.size());
}

void Plugin::set_view_state(int32_t, const void* data, uint32_t size) {
  DisableEvents guard(*this);
  // Not from inside a frame: the view's lists and planes are in use.
  if (container->drawing_plugin != nullptr) return;
  IfcRenderer* view = container->renderer();
  Blob blob;
  if (view == nullptr || !view_state::read(static_cast<const uint8_t*>(data), size, blob)) return;
  // The measurement part is checked with the rest, before anything changes.
  Measure_State measure;
  if (!blob.measure.empty() &&
      decode_measure_state(blob.measure.data(), blob.measure.size(), measure) ==
          Measure_State_Read::refused)
    return;
  ViewOptions& o = view->view_options;
  const view_state::Header& h = blob.header;

  // The planes; those beyond the view's limit are refused by add_cutting_plane.
  view->clear_cutting_planes();
  o.cutting_enabled = false;
  for (const view_state::Plane& p : blob.planes) {
    CuttingPlane plane;
    plane.normal = Vector3d(p.normal[0], p.normal[1], p.normal[2]);
    plane.point = Vector3d(p.point[0], p.point[1], p.point[2]);
    view->add_cutting_plane(plane);
  }
  if (!blob.planes.empty()) {
    o.active_plane = blob.active_plane >= 0 && size_t(blob.active_plane) < o.planes.size()
                         ? blob.active_plane
                         : 0;
    o.cutting_enabled = blob.cut_on;
  }
  // The measurement, without its own closing refresh (done below).
  if (!blob.measure.empty())
    set_measure_state(-1, blob.measure.data(), uint32_t(blob.measure.size()));

  // States by id ranges; active first, as the others change only on active nodes.
  const auto& map = container->id_map();
  for (const auto& entry : map) entry.second->set_active(false);
  for_ranges(map, blob.ranges[view_state::active], [](Ifc_Tree_Node& n) { n.set_active(true); });
  for (const auto& entry : map) entry.second->set_visible(false);
  for_ranges(map, blob.ranges[view_state::visible], [](Ifc_Tree_Node& n) { n.set_visible(true); });
  for (const auto& entry : map) entry.second->set_transparent(false);
  for_ranges(map, blob.ranges[view_state::transparent],
             [](Ifc_Tree_Node& n) { n.set_transparent(true); });
  for_ranges(map, blob.ranges[view_state::selected], [this](Ifc_Tree_Node& n) {
    n.set_selected(true);
    if (n.is_selected() && n.object() && n.object()->type_id() == ifc_type::IfcProject)
      project_node = &n;
  });

  // Colour overrides by id bounds.
  const std::vector<Ifc_Product*> products = products_by_id(*view);
  for (Ifc_Product* product : products) product->colour_override = 0;
  for (const Colour_Run& run : blob.colours) {
    if (run.last < run.first) continue;
    auto from = std::lower_bound(products.begin(), products.end(), run.first,
                                 [](const Ifc_Product* p, ObjectId id) { return p->key() < id; });
    for (auto it = from; it != products.end() && (*it)->key() <= run.last; ++it) {
      (*it)->colour_override = 1;
      (*it)->override_colour = Rgba{run.red, run.green, run.blue, run.own_alpha == 1 ? run.alpha : uint8_t(1)};
    }
  }

  // The header, each value within what its setting accepts.
  Ifc_Config* config = program_config();
  o.projections = h.projection_view != 0 ? 1 : 0;
  o.projection_layout = std::clamp(h.projection_layout, 0, 5);
  o.projection_spacing_factor = h.projection_scale;
  o.projection_spacing = h.projection_spacing;
  o.projection_wide_lines = h.bold_projections;
  o.projection_all_edges = h.projections_for_all;
  set_camera_pos(&h.camera);
  o.edges = h.edges;
  o.alpha = view_state::alpha_of_level(h.transparency);
  if (view->render) view->render->light_mode = std::clamp(h.lighting_type, 0, 3);
  const int32_t background = std::clamp(h.background, 0, 4);
  view->set_background(uint32_t(background));
  o.own_colours = h.use_colors;
  if (config) {
    config->edges = h.edges;
    if (config->view_mode != 1) config->alpha_3d = o.alpha;
    config->lighting_type = std::clamp(h.lighting_type, 0, 3);
    config->back_color = background;
    config->max_detail = std::max(1, h.max_detail);
    config->use_colors = h.use_colors;
  }
  if (h.single_plane_axis >= 1 && h.single_plane_axis <= 6) {
    static constexpr double normals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0},
                                             {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
    const double* n = normals[h.single_plane_axis - 1];
    CuttingPlane plane;
    plane.normal = Vector3d(n[0], n[1], n[2]);
    plane.point = Vector3d(h.single_plane_point[0], h.single_plane_point[1], h.single_plane_point[2]);
    o.cutting_enabled = true;
    view->add_cutting_plane(plane);  // appended and made the active one
  }
  o.slice = h.slice;
  o.fill_section = h.fill_section;

  // The storey spread, the bars set without running their command.
  std::array<int32_t, 3> spread{};
  for (size_t i = 0; i < 3; ++i) {
    const float v = std::isfinite(h.storey_spread[i]) ? h.storey_spread[i] : 0.0f;
    spread[i] = int32_t(std::clamp(v, -1e6f, 1e6f));
  }
  if (Shell* shell = container->shell()) spread = shell->plugin_set_storey_spread(spread);
  view->spread_storeys(spread[0] / 100.0, spread[1] / 100.0, spread[2] / 100.0);
  view->update_projection_planes();

  // The selection colour and picking as the blob says; centring and the unselected display off.
  o.selection_colour = h.highlight_selection;
  o.opaque_only_picking = false;
  if (config) {
    config->center_view = false;
    config->keep_unselected_display = false;
  }
  view->rebuild_selection();
  view->update_colors(&o);
  view->interaction.mode = 0;

  // The other plug-ins hear of the selection; the window's ribbon follows.
  container->fire_selection_change(nullptr);
  if (Shell* shell = container->shell()) shell->plugin_update_ribbon();
  view->invalidate(false);
}

}  // namespace plugin
