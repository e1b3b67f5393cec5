// Plug-ins read the measurement result and what lies behind it, clear the measurements, choose
// the measuring mode, and keep the whole measurement state as a blob. The result itself is the
// window's: it recomputes it (and tells the plug-ins) through its own measure commands.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "foundation/ifc_config.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "plugin_host/measure_state.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_support.h"
#include "plugin_host/shell.h"
#include "render/ifc_renderer.h"
#include "render/measurement_records.h"

namespace plugin {

namespace {

// The view's measuring mode of a measure type (the container's table read backwards); none for a
// type outside 0-12.
int32_t mode_of_measure_type(int32_t type) {
  // Tries the modes in ascending order, so the lowest one wins if several share a type. The sign
  // test keeps a negative type from matching a mode for which the table itself gives a negative
  // value.
  for (int32_t mode = InteractionMode::measure_volume; mode <= InteractionMode::measure_total_area;
       ++mode)
    if (type >= 0 && PluginContainer::get_measure_type(mode) == type) return mode;
  return InteractionMode::mode_none;
}

// Zero stands for no product in saved records; product_of turns it back into null without a
// lookup.
ObjectId key_of(const Ifc_Product* product) { return product ? product->key() : 0; }

Ifc_Product* product_of(const PluginContainer& container, ObjectId id) {
  Ifc_Tree_Node* node = id != 0 ? container.find_node(id) : nullptr;
  return node ? node->get_product() : nullptr;
}

// Products in the order of their first appearance, each once.
class Distinct_Products {
 public:
  void add(Ifc_Product* product) {
    // The set decides whether a product is new and the vector keeps the order, which the set alone
    // would lose: A, B, A gives A, B.
    if (product && seen_.insert(product).second) list.push_back(product);
  }
  std::vector<Ifc_Product*> list;

 private:
  std::unordered_set<Ifc_Product*> seen_;
};

// The products behind a result of the measure type.
std::vector<Ifc_Product*> measured_products(const IfcRenderer& view, int32_t type) {
  const IfcRenderer::Measuring& m = view.measurements;
  std::vector<Ifc_Product*> out;
  switch (type) {
    case 0: case 6: case 7:
      for (Ifc_Product* product : m.volume_selection) out.push_back(product);
      break;
    // Several selected areas can lie on one product, so the products are filtered here, while the
    // volume selection above is copied as it stands.
    case 1: case 5: case 9: case 10: case 11: {
      Distinct_Products distinct;
      for (const SelectedArea* area : m.areas.selected) distinct.add(area->product);
      out = std::move(distinct.list);
      break;
    }
    case 2: case 3: case 4: {
      Distinct_Products distinct;
      // Each segment adds the products of both its ends; one drawn within a single product adds it
      // once.
      for (const Segment& segment : m.segments) {
        distinct.add(segment.first.product);
        distinct.add(segment.second.product);
      }
      out = std::move(distinct.list);
      break;
    }
    // Types 8 and 12, like values outside the range, give an empty list.
    default:
      break;
  }
  return out;
}

void store_xyz(double out[3], const Vector3d& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3d xyz_vector(const double v[3]) { return Vector3d(v[0], v[1], v[2]); }

void zero_result(PluginContainer& container) {
  // The record and its values are cleared together, so get_measure_elements can't return numbers
  // that belong to an earlier result.
  container.measure_info = MeasureInfo{};
  container.measure_values.clear();
}

}  // namespace

void Plugin::get_measure(MeasureInfo* out) {
  DisableEvents guard(*this);
  if (out) *out = container->measure_info;
}

int32_t Plugin::get_measure_objects(ObjectId* out, uint32_t max) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  if (!view) return 0;
  // The type comes from the stored result, but the products are read from the view's present
  // selections.
  const std::vector<Ifc_Product*> products =
      measured_products(*view, container->measure_info.type);
  if (!out) return int32_t(products.size());
  uint32_t written = 0;
  for (; written < max && written < products.size(); ++written)
    out[written] = key_of(products[written]);
  return int32_t(written);
}

int32_t Plugin::get_measure_elements(double* out, uint32_t max) {
  DisableEvents guard(*this);
  const std::vector<double>& values = container->measure_values;
  if (!out) return int32_t(values.size());
  // The minimum is taken before narrowing to 32 bits, so neither the values nor the caller's
  // buffer are overrun.
  const uint32_t n = uint32_t(std::min<size_t>(values.size(), max));
  std::copy_n(values.begin(), n, out);
  return int32_t(n);
}

void Plugin::clear_measure() {
  DisableEvents guard(*this);
  if (Shell* shell = container->shell()) shell->plugin_clear_measurements();
}

void Plugin::set_measure_type(int32_t type, int32_t) {
  DisableEvents guard(*this);
  IfcRenderer* view = container->renderer();
  Shell* shell = container->shell();
  if (!view || !shell) return;
  shell->plugin_show_measure_tab();
  // Old selections and the stored result go before the new mode is set, and the result is computed
  // last, from the empty state. A type without a mode leaves the view in mode_none.
  view->clear_measurements();
  zero_result(*container);
  view->interaction.mode = mode_of_measure_type(type);
  view->update_colors(&view->view_options);
  shell->plugin_update_ribbon();
  shell->plugin_compute_measurement_result();
}

// Returns the blob's full size in every case and writes only when the buffer holds all of it, so a
// caller can ask with null, allocate and call again. Without a view the blob still carries the
// settings.
int32_t Plugin::get_measure_state(void* buffer, uint32_t size) {
  IfcRenderer* view = container->renderer();
  Measure_State state;
  const Vector3d o = model_offset();
  if (view) {
    const IfcRenderer::Measuring& m = view->measurements;
    // Taken from result_mode rather than mode, because set_measure_state with refresh 0 sets mode
    // to mode_none while the restored result remains.
    state.type = PluginContainer::get_measure_type(view->interaction.result_mode);
    store_xyz(state.origin, m.coordinates_origin);
    for (const SelectedArea* area : m.areas.selected) {
      const auto& n = area->plane.normal;
      // Moves the plane out of internal coordinates, fitting planes written as n·p + d = 0. With
      // normal (0, 0, 1), offset z 100 and distance -5 the blob holds -105; set_measure_state adds
      // the offset in force at loading.
      const double d = area->plane.distance - (double(n.x) * o.x + double(n.y) * o.y + double(n.z) * o.z);
      state.areas.push_back({{n.x, n.y, n.z}, d, key_of(area->product)});
    }
    for (const Segment& segment : m.segments) {
      Measure_State::Segment s;
      // Points are saved with the offset added, so they survive a reload under another one: x 3
      // with offset 100 is saved as 103, and becomes 63 where the offset is 40.
      store_xyz(s.first, segment.first.point + o);
      s.first_product = key_of(segment.first.product);
      store_xyz(s.second, segment.second.point + o);
      s.second_product = key_of(segment.second.product);
      state.segments.push_back(s);
    }
    for (Ifc_Product* product : m.volume_selection) state.volume_products.push_back(key_of(product));
  }
  if (const Ifc_Config* config = program_config()) {
    state.inter_unit = int32_t(config->inter_unit);
    state.unit_kg = config->unit_kg ? 1 : 0;
    state.density = config->density;
    state.measure_round = config->measure_round;
  }
  const std::vector<uint8_t> blob = encode_measure_state(state);
  if (buffer && size >= blob.size()) std::memcpy(buffer, blob.data(), blob.size());
  return int32_t(blob.size());
}

void Plugin::set_measure_state(int32_t refresh, const void* blob, uint32_t size) {
  IfcRenderer* view = container->renderer();
  Shell* shell = container->shell();
  if (!blob || !view || !shell) return;
  // The whole blob is read and checked first: a refused one changes nothing at all.
  Measure_State state;
  const Measure_State_Read read = decode_measure_state(blob, size, state);
  if (read == Measure_State_Read::refused) return;

  zero_result(*container);
  view->clear_measurements();
  // A blob that is neither refused nor ok skips the restore, but the old measurements are already
  // cleared and the result is still recomputed below.
  if (read == Measure_State_Read::ok) {
    IfcRenderer::Measuring& m = view->measurements;
    const int32_t mode = mode_of_measure_type(state.type);
    // Both modes are set, since the computation and a later get_measure_state need the type even
    // after mode is dropped.
    view->interaction.mode = mode;
    view->interaction.result_mode = mode;
    m.coordinates_origin = xyz_vector(state.origin);
    if (Ifc_Config* config = program_config()) {
      config->inter_unit = CFG_SI_UK_US_UNIT_type(state.inter_unit);
      config->unit_kg = state.unit_kg != 0;
      config->density = state.density;
      config->measure_round = state.measure_round;
    }
    shell->plugin_show_rounding(state.measure_round);
    const Vector3d o = model_offset();
    // Remembered to tell afterwards whether any record brought back an area.
    const size_t areas_before = m.areas.size();
    // One click is opened for all restored areas together, not one for each record.
    if (!state.areas.empty()) m.areas.begin_click();
    for (const Measure_State::Area& record : state.areas) {
      Ifc_Product* product = product_of(*container, record.product);
      Ifc_Tree* model = product ? model_of(*product) : nullptr;
      // A record whose product isn't in the model is passed over; the remaining ones are still
      // restored.
      if (!model) continue;
      SelectedArea plane;
      plane.plane.normal = OpenGL::Vector3f(record.normal[0], record.normal[1], record.normal[2]);
      plane.plane.distance = record.distance + (double(record.normal[0]) * o.x +
                                                double(record.normal[1]) * o.y +
                                                double(record.normal[2]) * o.z);
      plane.product = product;
      // The product's areas on that plane, matched by the kernel's plane grouping.
      Area_List found;
      // Taken anew for each record, because the products may belong to different models, and
      // released at the end of the pass.
      const Mesh_Gate::Edit edit(model->mesh_gate());
      collect_plane_areas(edit, *product, Vector3d(0, 0, 0), found, -1, &plane);
      for (const auto& area : found) m.areas.add(*area);
    }
    // With no area added, the entry opened by begin_click would be an undo step that changes
    // nothing, so it is removed.
    if (!state.areas.empty() && m.areas.size() == areas_before) m.areas.undo_stack.pop();
    for (const Measure_State::Segment& record : state.segments) {
      Ifc_Product* first = product_of(*container, record.first_product);
      Ifc_Product* second = product_of(*container, record.second_product);
      // A segment needs both its products; with one missing it is dropped whole.
      if (!first || !second) continue;
      m.segments.push_back(Segment{{xyz_vector(record.first) - o, first},
                                   {xyz_vector(record.second) - o, second}});
    }
    for (ObjectId id : state.volume_products)
      if (Ifc_Product* product = product_of(*container, id)) m.volume_selection.add(product);
  }
  // Tested before refresh 0 can reset the mode, otherwise the caption would be missed.
  if (view->interaction.mode == InteractionMode::measure_weight) shell->plugin_show_weight_caption();
  shell->plugin_compute_measurement_result();
  // A refresh of -1 stops here, without recolouring or a ribbon update. With 0 the colours are
  // updated while the measuring mode is still set, and then the mode is dropped; other values keep
  // it.
  if (refresh == -1) return;
  view->update_colors(&view->view_options);
  if (refresh == 0) view->interaction.mode = InteractionMode::mode_none;
  shell->plugin_update_ribbon();
}

}  // namespace plugin
