// Measurement driven by a plug-in in the main window: the result and what lies behind it, the
// measuring mode, and the measure-state blob written and read back, hostile blobs included.
#include <atomic>
#include <cmath>
#include <thread>
#include <cstring>

#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "ifc/ifc_schema_ids.h"
#include "plugin_api_support.h"
#include "plugin_host/measure_state.h"
#include "render/ifc_renderer.h"
#include "render/measurement_records.h"
#include "two_call_checker.h"
#include "ui/ribbon/ribbon.h"

using namespace plugin_api_test;
using plugin_abi::ObjectId;

namespace {

// The house's first products with geometry and a closed mesh, in tree order.
std::vector<Ifc_Product*> solid_products(Tfrm_ifc_view& w, size_t count) {
  // Fewer than `count` come back when the model has too few walls and slabs, so a caller that
  // indexes the result must check its size.
  std::vector<Ifc_Product*> out;
  for (Ifc_Product* p : w.get_renderer()->scene.products) {
    if (out.size() == count) break;
    const int32_t t = p->type_id();
    if (t == ifc_type::IfcWall || t == ifc_type::IfcWallStandardCase || t == ifc_type::IfcSlab)
      out.push_back(p);
  }
  return out;
}

// One area, two segments and three volume products in the view, measured by volume.
void measure_something(Tfrm_ifc_view& w, const std::vector<Ifc_Product*>& products) {
  // Needs at least three products. A failed assertion in here leaves only this helper, and the
  // calling test goes on.
  IfcRenderer::Measuring& m = w.get_renderer()->measurements;
  Area_List areas;
  {
    // The edit on the mesh gate is passed to the collecting call and lives only in this block, so
    // the gate is released before the rest runs.
    const Mesh_Gate::Edit edit(w.get_renderer()->mesh_gate());
    collect_plane_areas(edit, *products[0], Vector3d(0, 0, 0), areas, 180);
  }
  ASSERT_FALSE(areas.empty());
  m.areas.begin_click();
  m.areas.add(*areas.front());
  Vector3d a0, a1, b0, b1;
  products[0]->get_world_box(a0, a1);
  products[1]->get_world_box(b0, b1);
  // The ends name products 0, 1, 0 and 2 in that order. Product 0 appears twice so that the object
  // list can be checked for leaving out repeats.
  m.segments.push_back(Segment{{a0, products[0]}, {b1, products[1]}});
  m.segments.push_back(Segment{{a1, products[0]}, {b0, products[2]}});
  for (Ifc_Product* p : products) m.volume_selection.add(p);
  w.get_renderer()->interaction.mode = InteractionMode::measure_volume;
  w.get_renderer()->interaction.result_mode = InteractionMode::measure_volume;
}

// The result as the window keeps it for the plug-ins after a volume measurement.
void keep_result(Tfrm_ifc_view& w, int32_t type, std::vector<double> values) {
  // The record is reset first so that nothing of an earlier result stays. The values are summed
  // before they are moved away: 1.25, 2.5 and 0.125 give 3.875.
  plugin_abi::MeasureInfo& info = w.get_plugins().measure_info;
  info = plugin_abi::MeasureInfo{};
  info.type = type;
  for (double v : values) info.value += v;
  info.density = 2400;
  info.mass_divisor = 1;
  w.get_plugins().measure_values = std::move(values);
}

// What a refused blob must leave as it was: the sizes of the three stores and two program
// settings. Equal stores mean equal counts, not equal contents.
struct Stores {
  size_t areas, segments, volumes;
  double density;
  int32_t inter_unit;
  bool operator==(const Stores&) const = default;
};
Stores stores_of(Tfrm_ifc_view& w) {
  const IfcRenderer::Measuring& m = w.get_renderer()->measurements;
  return {m.areas.size(), m.segments.size(), m.volume_selection.count(), program_config()->density,
          int32_t(program_config()->inter_unit)};
}

}  // namespace

// Follows one measurement through the exports: read as a result, saved as a blob, cleared, and
// restored after the model's origin has moved. The later steps need the stores that the earlier
// ones filled.
TEST(PluginMeasure, ResultObjectsElementsAndTheBlobRoundTrip) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  auto h = house.handle();
  const std::vector<Ifc_Product*> products = solid_products(w, 3);
  ASSERT_EQ(products.size(), 3u);

  // Nothing measured: 65 bytes, version 1, the settings, three zero counts.
  int32_t empty_size = 0;
  // 53 bytes of version and settings, then three counts of 4 bytes each, give 65.
  std::vector<uint8_t> empty(65);
  house.in_callback([&] { empty_size = PLUGIN_FN(get_measure_state)(h, empty.data(), 65); });
  EXPECT_EQ(empty_size, 65);
  plugin::Measure_State state;
  ASSERT_EQ(plugin::decode_measure_state(empty.data(), empty.size(), state),
            plugin::Measure_State_Read::ok);
  EXPECT_EQ(state.density, program_config()->density);
  EXPECT_TRUE(state.areas.empty() && state.segments.empty() && state.volume_products.empty());

  measure_something(w, products);
  // `measure_something` fills only the renderer's stores; the result that the plug-in reads is
  // kept apart and has to be set as well.
  keep_result(w, 0, {1.25, 2.5, 0.125});
  plugin_abi::MeasureInfo info{};
  std::vector<ObjectId> objects(3);
  std::vector<double> elements(3);
  house.in_callback([&] {
    PLUGIN_FN(get_measure)(h, &info);
    PLUGIN_FN(get_measure)(h, nullptr);
    EXPECT_EQ(PLUGIN_FN(get_measure_objects)(h, objects.data(), 3), 3);
    EXPECT_EQ(PLUGIN_FN(get_measure_elements)(h, elements.data(), 3), 3);
  });
  EXPECT_EQ(std::memcmp(&info, &w.get_plugins().measure_info, sizeof info), 0);
  EXPECT_EQ(elements, std::vector<double>({1.25, 2.5, 0.125}));
  // The bound is relative to the sum: for 3.875 it is about 3.9e-9.
  EXPECT_NEAR(elements[0] + elements[1] + elements[2], info.value, 1e-9 * std::abs(info.value));
  // For a volume result the objects come in the order in which they were selected, which pairs
  // each with its element.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(objects[i], products[i]->key());
  expect_two_call_pattern<ObjectId>(
      [&](ObjectId* out, uint32_t m) { return PLUGIN_FN(get_measure_objects)(h, out, m); }, 77);
  expect_two_call_pattern<double>(
      [&](double* out, uint32_t m) { return PLUGIN_FN(get_measure_elements)(h, out, m); }, 7.5);

  // A thread of the plug-in gets the same values, doubles intact.
  std::vector<double> from_thread(3);
  plugin_abi::MeasureInfo thread_info{};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    PLUGIN_FN(get_measure_elements)(h, from_thread.data(), 3);
    PLUGIN_FN(get_measure)(h, &thread_info);
    done = true;
  });
  // The main thread goes on handling events until the worker has set the flag, and the results are
  // compared only after the join.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, test_support::event_bound_ms));
  worker.join();
  EXPECT_EQ(from_thread, elements);
  EXPECT_EQ(std::memcmp(&thread_info, &info, sizeof info), 0);

  // The blob: 249 bytes; a buffer of 10 gets nothing and the length.
  std::vector<uint8_t> small(10, 0xAB), blob(249);
  house.in_callback([&] {
    EXPECT_EQ(PLUGIN_FN(get_measure_state)(h, small.data(), 10), 249);
    EXPECT_EQ(PLUGIN_FN(get_measure_state)(h, nullptr, 0), 249);
    EXPECT_EQ(PLUGIN_FN(get_measure_state)(h, blob.data(), 249), 249);
  });
  EXPECT_EQ(small, std::vector<uint8_t>(10, 0xAB));
  const IfcRenderer::Measuring& m = w.get_renderer()->measurements;
  const SelectedArea* area = *m.areas.selected.begin();
  // A copy, because clearing empties the list that `m` refers to.
  const Segment first_segment = m.segments[0];

  // Cleared by the plug-in, the model moved to another origin, then read back: the same stores.
  house.in_callback([&] { PLUGIN_FN(clear_measure)(h); });
  EXPECT_EQ(stores_of(w).areas + stores_of(w).segments + stores_of(w).volumes, 0u);
  const Vector3d old_offset = model_offset();
  // A different shift on each axis, so swapped axes or a wrong sign cannot cancel out.
  const Vector3d new_offset = old_offset + Vector3d(1.5, -2.25, 0.125);
  w.get_model_tree()->move_model_offset(new_offset.x, new_offset.y, new_offset.z);
  house.probe.clear_log();
  house.in_callback([&] { PLUGIN_FN(set_measure_state)(h, 1, blob.data(), uint32_t(blob.size())); });
  EXPECT_EQ(m.areas.size(), 1u);
  EXPECT_EQ(m.segments.size(), 2u);
  ASSERT_EQ(m.volume_selection.count(), 3u);
  // The model was moved and not reloaded, so the ids in the blob must lead back to the very same
  // products, in the same order.
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(m.volume_selection[i], products[i]);
  (void)area;
  EXPECT_EQ((*m.areas.selected.begin())->product, products[0]);
  // The blob holds absolute points. With the origin 1.5 further along x, the same point has an x
  // smaller by 1.5 in the view, and by the same rule a y larger by 2.25.
  EXPECT_NEAR(m.segments[0].first.point.x, first_segment.first.point.x + old_offset.x - new_offset.x, 1e-9);
  EXPECT_NEAR(m.segments[0].first.point.y, first_segment.first.point.y + old_offset.y - new_offset.y, 1e-9);
  EXPECT_EQ(m.segments[0].second.product, products[1]);
  EXPECT_TRUE(house.save_picture("measurements-restored"));

  // The objects behind segments and areas: each product once, in order of first appearance.
  struct Objects_Row {
    // `type` is put straight into the kept result, which makes the export choose another store
    // without a new measurement. Type 2 lists the products of the segments, type 1 those of the
    // areas, and 8 and 12 list nothing.
    int32_t type;
    std::vector<ObjectId> ids;
  };
  const Objects_Row object_rows[] = {
      {2, {products[0]->key(), products[1]->key(), products[2]->key()}},
      {1, {products[0]->key()}},
      {8, {}},
      {12, {}}};
  for (const Objects_Row& row : object_rows) {
    w.get_plugins().measure_info.type = row.type;
    std::vector<ObjectId> listed(4, 0);
    // The export fills the four slots before the list is cut to the returned count, so an id too
    // many would show up in the comparison.
    house.in_callback([&] { listed.resize(size_t(PLUGIN_FN(get_measure_objects)(h, listed.data(), 4))); });
    EXPECT_EQ(listed, row.ids) << row.type;
  }

  // Coordinates and longest edge list no objects.
  house.in_callback([&] {
    PLUGIN_FN(set_measure_type)(h, 8, 0);
    EXPECT_EQ(PLUGIN_FN(get_measure_objects)(h, nullptr, 0), 0);
  });
}

TEST(PluginMeasure, MeasureTypeSwitchesTheModeAfterClearing) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  auto h = house.handle();
  // `type` is the number a plug-in passes and `mode` the view's mode expected after it. 13 and -1
  // name no measurement and must end in mode 0.
  struct Row {
    int32_t type;
    int32_t mode;
  };
  const Row rows[] = {{12, InteractionMode::measure_longest_edge}, {0, InteractionMode::measure_volume},
                      {6, InteractionMode::measure_weight}, {13, 0}, {-1, 0}};
  for (const Row& row : rows) {
    // Measured afresh for each row, since the call before has cleared the stores and there would
    // be nothing left to clear.
    measure_something(w, solid_products(w, 3));
    keep_result(w, 0, {1, 2, 3});
    house.in_callback([&] { PLUGIN_FN(set_measure_type)(h, row.type, 0); });
    EXPECT_EQ(int32_t(w.get_renderer()->interaction.mode), row.mode) << row.type;
    EXPECT_EQ(w.get_renderer()->measurements.volume_selection.count(), 0u) << row.type;
    EXPECT_EQ(w.get_plugins().measure_values.size(), 0u) << row.type;
    // The measure tab is expected for the unknown types too.
    EXPECT_EQ(w.get_ribbon()->active_tab(), w.control("tab_measure"));
  }
}

TEST(PluginMeasure, HostileBlobsChangeNothing) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  auto h = house.handle();
  const std::vector<Ifc_Product*> products = solid_products(w, 3);
  measure_something(w, products);
  std::vector<uint8_t> good(249);
  house.in_callback([&] { PLUGIN_FN(get_measure_state)(h, good.data(), 249); });
  const Stores before = stores_of(w);

  std::vector<std::vector<uint8_t>> bad;
  // Cuts the good blob at 0, 7, 14 and so on up to 245 bytes, which gives 36 truncated blobs that
  // end inside the settings, the counts and the records.
  for (size_t size = 0; size < good.size(); size += 7) bad.emplace_back(good.begin(), good.begin() + size);
  auto spoiled = [&](size_t offset, const void* value, size_t n) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + offset, value, n);
    bad.push_back(b);
  };
  // Taken at its word, such a count would claim over four billion records in a blob of 249 bytes.
  const uint32_t huge = 0xFFFFFFFFu;
  const double nan = std::nan(""), negative = -2;
  const int32_t unit = 7;
  // The three counts: areas at 53, segments at 53 + 4 + 32 = 89, volume products at 89 + 4 + 128 =
  // 221. These offsets fit only the contents made by `measure_something`.
  spoiled(53, &huge, 4);
  spoiled(89, &huge, 4);
  spoiled(221, &huge, 4);
  spoiled(8, &nan, 8);
  spoiled(37, &negative, 8);
  spoiled(32, &unit, 4);
  // The first coordinate of the first segment, right behind the segment count at 89.
  spoiled(93, &nan, 8);
  for (const std::vector<uint8_t>& blob : bad) {
    house.in_callback([&] {
      PLUGIN_FN(set_measure_state)(h, 1, blob.data(), uint32_t(blob.size()));
      // A null pointer with a believable length must be refused as well.
      PLUGIN_FN(set_measure_state)(h, 1, nullptr, 249);
    });
    EXPECT_EQ(stores_of(w), before) << "blob of " << blob.size() << " bytes";
  }

  // Another version clears and restores nothing.
  std::vector<uint8_t> other = good;
  other[0] = 2;
  // Only the 4 bytes of the version are passed. A blob of version 1 cut this short would be
  // refused and change nothing; an unknown version clears the stores without reading further.
  house.in_callback([&] { PLUGIN_FN(set_measure_state)(h, -1, other.data(), 4); });
  EXPECT_EQ(stores_of(w).volumes, 0u);

  // A weight blob names the weight on its button.
  plugin::Measure_State weight;
  // The same number that selects weighing in the measure type test. The lists stay empty, so only
  // settings are restored.
  weight.type = 6;
  weight.density = 2400;
  const std::vector<uint8_t> weight_blob = plugin::encode_measure_state(weight);
  house.in_callback([&] { PLUGIN_FN(set_measure_state)(h, 1, weight_blob.data(), uint32_t(weight_blob.size())); });
  EXPECT_EQ(int32_t(w.get_renderer()->interaction.mode), InteractionMode::measure_weight);
  EXPECT_EQ(program_config()->density, 2400);
  EXPECT_EQ(w.get_ribbon()->caption(w.control("btn_weight")),
            global_strings().get("IfcQuantityWeight"));
  // Refresh 0 leaves measuring.
  house.in_callback([&] { PLUGIN_FN(set_measure_state)(h, 0, weight_blob.data(), uint32_t(weight_blob.size())); });
  // The blob is the weight blob again, so it is the refresh argument alone that turns the mode
  // back to 0.
  EXPECT_EQ(int32_t(w.get_renderer()->interaction.mode), 0);
}
