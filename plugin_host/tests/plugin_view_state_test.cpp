// The view-state blob: its bytes field by field, get and set through the exported functions on
// a real view, ranges and colour runs, the buffer rules, and blobs that are cut short, forged or
// from a revision that lacks objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "exports/plugin_api.h"
#include "foundation/ifc_config.h"
#include "plugin_view_fixture.h"
#include "view_state_blob.h"

namespace {

using namespace plugin_view_test;
namespace api = plugin::api;
namespace vs = plugin::view_state;

// A blob with a value in every field, so that each lands at its own offset.
vs::Blob golden_blob() {
  vs::Blob b;
  vs::Header& h = b.header;
  h.projection_view = 1;
  h.projection_layout = 4;
  h.projection_scale = 1.5;
  h.projection_spacing = 2.25;
  h.bold_projections = true;
  h.projections_for_all = true;
  h.camera = CameraPos{{1, 2, 3}, {10, 20, 30}, 0.5, {4, 5, 6}, 1, 0};
  h.edges = true;
  h.transparency = 0.5f;
  h.lighting_type = 3;
  h.background = 2;
  h.max_detail = 7;
  h.use_colors = true;
  h.slice = true;
  h.fill_section = true;
  h.storey_spread = {10, -20, 30};
  h.highlight_selection = true;
  b.ranges[vs::active] = {{1, 9}};
  b.ranges[vs::visible] = {{1, 3}, {5, 9}};
  b.colours = {{10, 20, 30, 255, 0, 4, 6}};
  b.planes = {{{0, 0, 1}, {0, 0, 2.5}}};
  b.active_plane = 0;
  b.cut_on = true;
  b.measure = {0xDE, 0xAD};
  return b;
}

template <class T>
T at(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  std::memcpy(&value, &bytes.at(offset), sizeof(T));
  return value;
}

TEST(ViewStateBlob, GoldenLayoutFieldByField) {
  const std::vector<uint8_t> bytes = vs::write(golden_blob());
  // Header, lists (4 + 16, 4 + 32, 4, 4, 4 + 24), planes (4 + 48 + 4 + 1), measurement (2).
  ASSERT_EQ(bytes.size(), 216u + 20 + 36 + 4 + 4 + 28 + 57 + 2);
  EXPECT_EQ(at<int32_t>(bytes, 0), 1);
  EXPECT_EQ(at<uint32_t>(bytes, 4), 1u);
  EXPECT_EQ(at<int32_t>(bytes, 8), 4);
  EXPECT_EQ(at<double>(bytes, 16), 1.5);
  EXPECT_EQ(at<double>(bytes, 24), 2.25);
  EXPECT_EQ(bytes[32], 1);
  EXPECT_EQ(bytes[33], 1);
  EXPECT_EQ(at<double>(bytes, 40), 1.0);       // camera eye x
  EXPECT_EQ(at<double>(bytes, 40 + 48), 0.5);  // camera zoom
  EXPECT_EQ(at<int32_t>(bytes, 40 + 80), 1);   // camera projection
  EXPECT_EQ(bytes[128], 1);
  EXPECT_EQ(at<float>(bytes, 132), 0.5f);
  EXPECT_EQ(at<int32_t>(bytes, 136), 3);
  EXPECT_EQ(at<int32_t>(bytes, 140), 2);
  EXPECT_EQ(at<int32_t>(bytes, 144), 7);
  EXPECT_EQ(bytes[148], 1);
  EXPECT_EQ(at<int32_t>(bytes, 152), 0);
  EXPECT_EQ(bytes[156], 1);
  EXPECT_EQ(at<double>(bytes, 160), 0.0);
  EXPECT_EQ(bytes[184], 1);
  EXPECT_EQ(at<float>(bytes, 188), 10.0f);
  EXPECT_EQ(at<float>(bytes, 192), -20.0f);
  EXPECT_EQ(at<float>(bytes, 196), 30.0f);
  EXPECT_EQ(bytes[200], 1);
  for (size_t offset : {12u, 34u, 39u, 129u, 131u, 149u, 157u, 185u, 201u, 215u})
    EXPECT_EQ(bytes[offset], 0) << "padding at " << offset;
  size_t p = 216;
  EXPECT_EQ(at<uint32_t>(bytes, p), 1u);  // active: one range
  EXPECT_EQ(at<uint64_t>(bytes, p + 4), 1u);
  EXPECT_EQ(at<uint64_t>(bytes, p + 12), 9u);
  p += 20;
  EXPECT_EQ(at<uint32_t>(bytes, p), 2u);  // visible: two
  EXPECT_EQ(at<uint64_t>(bytes, p + 20), 5u);
  p += 36;
  EXPECT_EQ(at<uint32_t>(bytes, p), 0u);
  EXPECT_EQ(at<uint32_t>(bytes, p + 4), 0u);
  p += 8;
  EXPECT_EQ(at<uint32_t>(bytes, p), 1u);  // one colour run
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(p) + 4, bytes.begin() + long(p) + 12),
            (std::vector<uint8_t>{10, 20, 30, 255, 0, 0, 0, 0}));
  EXPECT_EQ(at<uint64_t>(bytes, p + 12), 4u);
  EXPECT_EQ(at<uint64_t>(bytes, p + 20), 6u);
  p += 28;
  EXPECT_EQ(at<uint32_t>(bytes, p), 1u);  // one plane
  EXPECT_EQ(at<double>(bytes, p + 4 + 16), 1.0);
  EXPECT_EQ(at<double>(bytes, p + 4 + 40), 2.5);
  EXPECT_EQ(at<int32_t>(bytes, p + 52), 0);
  EXPECT_EQ(bytes[p + 56], 1);
  EXPECT_EQ(bytes[p + 57], 0xDE);

  // Read back and written again: the same bytes.
  vs::Blob back;
  ASSERT_TRUE(vs::read(bytes.data(), bytes.size(), back));
  EXPECT_EQ(vs::write(back), bytes);

  // The fuzz target's seed is this blob.
  const std::filesystem::path seed =
      std::filesystem::path(PLUGIN_HOST_SOURCE_DIR) / "fuzz/corpus/view_state/golden.bin";
  std::ifstream in(seed, std::ios::binary);
  const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(stored, bytes) << "the seed " << seed << " is not the golden blob";
}

TEST(ViewStateBlob, RefusedWholeWhenForgedOrCutShort) {
  const std::vector<uint8_t> good = vs::write(golden_blob());
  const size_t lists_end = 216 + 20 + 36 + 4 + 4 + 28;
  vs::Blob out;
  // Every cut: only the one just after the lists (no planes, no measurement) or inside the
  // measurement stays valid.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    const bool valid = cut == lists_end || cut >= good.size() - 2;
    EXPECT_EQ(vs::read(good.data(), cut, out), valid) << "cut at " << cut;
  }
  ASSERT_TRUE(vs::read(good.data(), lists_end, out));
  EXPECT_TRUE(out.planes.empty());
  EXPECT_FALSE(out.cut_on);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Forgery {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  auto of = [](auto value) {
    std::vector<uint8_t> v(sizeof value);
    std::memcpy(v.data(), &value, sizeof value);
    return v;
  };
  const Forgery forgeries[] = {
      {"version 2", 0, of(int32_t(2))},
      {"camera eye NaN", 40, of(nan)},
      {"camera zoom infinite", 88, of(inf)},
      {"projection scale NaN", 16, of(nan)},
      {"visible count beyond the bytes", 236, of(uint32_t(0x10000000))},
      {"colour count beyond the bytes", 216 + 20 + 36 + 8, of(uint32_t(3))},
      {"plane normal NaN", lists_end + 4, of(nan)},
      {"plane count beyond the bytes", lists_end, of(uint32_t(2))},
  };
  for (const Forgery& f : forgeries) {
    std::vector<uint8_t> bad = good;
    std::memcpy(&bad[f.offset], f.bytes.data(), f.bytes.size());
    EXPECT_FALSE(vs::read(bad.data(), bad.size(), out)) << f.what;
  }
  EXPECT_FALSE(vs::read(nullptr, 0, out));
}

TEST(ViewStateBlob, TransparencyLevelsRoundTrip) {
  // Stored as alpha / 255 in a float, restored as the integer part of level x 255.
  for (int alpha = 0; alpha <= 255; ++alpha) {
    vs::Blob b;
    b.header.transparency = float(alpha) / 255.0f;
    const std::vector<uint8_t> bytes = vs::write(b);
    vs::Blob back;
    ASSERT_TRUE(vs::read(bytes.data(), bytes.size(), back));
    EXPECT_EQ(plugin::view_state::alpha_of_level(back.header.transparency), alpha);
  }
}

// ---- on a live view

struct Live {
  Plugin_View v;
  Ifc_Config config{u""};
  Live() { set_program_config(&config); }
  ~Live() { set_program_config(nullptr); }

  std::vector<uint8_t> get() {
    const int32_t n = api::get_view_state(v.handle(), 0, nullptr, 0);
    std::vector<uint8_t> blob(size_t(std::max(n, 0)));
    EXPECT_EQ(api::get_view_state(v.handle(), 0, blob.data(), uint32_t(blob.size())), n);
    return blob;
  }
  void set(const std::vector<uint8_t>& blob, size_t size) {
    api::set_view_state(v.handle(), 0, blob.data(), uint32_t(size));
  }
  vs::Blob parsed() {
    const std::vector<uint8_t> bytes = get();
    vs::Blob b;
    EXPECT_TRUE(vs::read(bytes.data(), bytes.size(), b));
    return b;
  }
  const std::map<ObjectId, Ifc_Tree_Node*>& map() { return v.host->container.id_map(); }
  void show_everything() {
    for (const auto& [id, node] : map()) {
      node->set_active(true);
      node->set_visible(true);
      node->set_selected(false);
      node->set_transparent(false);
    }
  }
};

TEST(ViewStateLive, RangesColourRunsAndTheBufferRules) {
  Live live;
  ASSERT_TRUE(live.v.ok);
  const PluginHandle h = live.v.handle();
  // A buffer before any null call: nothing copied.
  std::vector<uint8_t> early(64, 0xAB);
  EXPECT_EQ(api::get_view_state(h, 0, early.data(), 64), 0);
  EXPECT_EQ(std::count(early.begin(), early.end(), 0xAB), 64);

  live.show_everything();
  const auto& map = live.map();
  vs::Blob b = live.parsed();
  EXPECT_TRUE(b.ranges[vs::selected].empty());
  ASSERT_EQ(b.ranges[vs::visible].size(), 1u);
  EXPECT_EQ(b.ranges[vs::visible][0].first, map.begin()->first);
  EXPECT_EQ(b.ranges[vs::visible][0].last, map.rbegin()->first);
  EXPECT_TRUE(b.planes.empty());
  // No index bytes after count 0; the measurement state (the program's, whatever it holds) last.
  EXPECT_EQ(vs::write(b).size(), 216u + 4 * 5 + 16 * 2 + 4 + b.measure.size());

  // Colour runs over products in id order: same colour in a row is one run, a gap splits it;
  // the reserved alpha 1 is written as 255 with flag 0.
  std::vector<Ifc_Product*> products = live.v.view->scene.products;
  std::sort(products.begin(), products.end(),
            [](auto* a, auto* c) { return a->key() < c->key(); });
  ASSERT_GE(products.size(), 5u);
  for (size_t i : {0u, 1u, 3u}) {
    products[i]->colour_override = 1;
    products[i]->override_colour = Rgba{200, 10, 10, 1};
  }
  products[4]->colour_override = 1;
  products[4]->override_colour = Rgba{200, 10, 10, 90};
  b = live.parsed();
  ASSERT_EQ(b.colours.size(), 3u);
  EXPECT_EQ(b.colours[0].first, products[0]->key());
  EXPECT_EQ(b.colours[0].last, products[1]->key());
  EXPECT_EQ(b.colours[0].alpha, 255);
  EXPECT_EQ(b.colours[0].own_alpha, 0);
  EXPECT_EQ(b.colours[1].first, products[3]->key());
  EXPECT_EQ(b.colours[2].alpha, 90);
  EXPECT_EQ(b.colours[2].own_alpha, 1);

  // The buffer rules: one byte short copies nothing and tells the size.
  const int32_t n = api::get_view_state(h, 0, nullptr, 0);
  std::vector<uint8_t> shorter(size_t(n) - 1, 0xAB);
  EXPECT_EQ(api::get_view_state(h, 0, shorter.data(), uint32_t(shorter.size())), n);
  EXPECT_EQ(std::count(shorter.begin(), shorter.end(), 0xAB), std::ptrdiff_t(shorter.size()));
}

TEST(ViewStateLive, GetSetGetIsIdenticalAndAnythingUnnamedEndsHidden) {
  Live live;
  ASSERT_TRUE(live.v.ok);
  live.show_everything();
  const auto& map = live.map();
  auto it = map.begin();
  std::advance(it, 2);
  it->second->set_selected(true);
  std::next(it)->second->set_visible(false);
  std::next(it, 3)->second->set_transparent(true);
  std::next(it, 4)->second->set_active(false);
  live.v.view->scene.products[2]->colour_override = 1;
  live.v.view->scene.products[2]->override_colour = Rgba{1, 2, 3, 1};
  live.v.view->view_options.alpha = 77;
  live.v.view->add_cutting_plane(CuttingPlane{u"", Vector3d(0, 0, 1), Vector3d(0, 0, 1.5)});
  live.v.view->view_options.cutting_enabled = true;
  const std::vector<uint8_t> first = live.get();

  // Everything changed, then the blob restores it.
  for (const auto& [id, node] : map) {
    node->set_active(true);
    node->set_visible(true);
    node->set_selected(true);
  }
  live.v.view->scene.products[2]->colour_override = 0;
  live.v.view->clear_cutting_planes();
  live.v.view->view_options.alpha = 255;
  live.set(first, first.size());
  EXPECT_EQ(live.get(), first);
  EXPECT_EQ(live.v.view->scene.products[2]->override_colour.a, 1) << "the reserved alpha comes back";

  // Hand-made: one range whose ends this model lacks (an object deleted in a newer revision).
  vs::Blob b = live.parsed();
  for (auto& list : b.ranges) list.clear();
  b.ranges[vs::active] = {{map.begin()->first - 1, map.rbegin()->first + 1}};
  b.ranges[vs::visible] = {{0, std::prev(map.end(), 2)->first}};
  const std::vector<uint8_t> revised = vs::write(b);
  live.set(revised, revised.size());
  size_t active = 0, visible = 0, selected = 0;
  for (const auto& [id, node] : map) {
    active += node->is_active();
    visible += node->is_visible();
    selected += node->is_selected();
  }
  EXPECT_EQ(active, map.size());
  EXPECT_EQ(visible, map.size() - 1) << "all but the last";
  EXPECT_EQ(selected, 0u) << "objects a list does not name end without the state";
}

TEST(ViewStateLive, AnyCutOrForgedBlobChangesNothingAndValuesAreClamped) {
  Live live;
  ASSERT_TRUE(live.v.ok);
  live.show_everything();
  live.v.view->add_cutting_plane(CuttingPlane{u"", Vector3d(1, 0, 0), Vector3d(0.5, 0, 0)});
  live.v.view->view_options.cutting_enabled = true;
  const std::vector<uint8_t> good = live.get();
  // A blob to try, with every list and a plane; the view is put in another state first.
  for (const auto& [id, node] : live.map()) node->set_selected(true);
  live.v.view->view_options.alpha = 10;
  const std::vector<uint8_t> before = live.get();
  vs::Blob parsed;
  ASSERT_TRUE(vs::read(good.data(), good.size(), parsed));
  const size_t planes_end = good.size() - parsed.measure.size();
  const size_t lists_end = planes_end - 4 - 48 - 5;
  for (size_t cut = 0; cut < good.size(); ++cut) {
    // Valid: the planes and the measurement left out, or the measurement alone.
    if (cut == lists_end || (cut == planes_end && !parsed.measure.empty())) continue;
    live.set(good, cut);
    ASSERT_EQ(live.get(), before) << "cut at " << cut;
  }
  // Values beyond what their settings take are clamped; a wrong axis and active index are
  // dropped.
  parsed.header.projection_layout = 9;
  parsed.header.max_detail = 0;
  parsed.header.single_plane_axis = 7;
  parsed.active_plane = 5;
  parsed.header.lighting_type = -4;
  const std::vector<uint8_t> odd = vs::write(parsed);
  live.set(odd, odd.size());
  EXPECT_EQ(live.v.view->view_options.projection_layout, 5);
  EXPECT_EQ(live.config.max_detail, 1);
  EXPECT_EQ(live.v.view->view_options.planes.size(), 1u);
  EXPECT_EQ(live.v.view->view_options.active_plane, 0);
  EXPECT_EQ(live.v.view->render->light_mode, 0);

  // Not while the view paints.
  live.v.view->view_options.alpha = 10;
  live.v.on_draw([&] { live.set(good, good.size()); });
  live.v.frame();
  EXPECT_EQ(live.v.view->view_options.alpha, 10);
}

}  // namespace
