// A scripted session on the sample house under Xvfb: load, fit, orbit, hover a wall (its
// highlight shows), click it (selected), band-select a storey, zoom in and out; the screenshots
// of the start and the end differ.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <string>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "gl_test_support.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/model_load.h"
#include "render/ifc_renderer.h"
#include "render/render.h"
#include "ui/headless_services.h"

namespace {

// Each grab may finish only part of the picture, so it repeats until the frame reports complete.
// The cap of 10000 grabs ends a frame that never finishes, and the stage check then fails. A
// failed ASSERT here leaves only this helper; the calling test runs on.
void complete_frame(IfcRenderer& view) {
  view.invalidate(false);
  for (int i = 0; i < 10000 && !view.frame.complete(); ++i) view.control->grabFramebuffer();
  ASSERT_EQ(view.frame.stage, view.frame.stage_count);
}

// The flag is set for a single grab and cleared again, so later grabs draw as before. The fixed
// pixel format makes any two results comparable.
QImage screenshot(IfcRenderer& view) {
  view.frame.offscreen_render = true;
  view.invalidate(false);
  QImage image = view.control->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
  view.frame.offscreen_render = false;
  return image;
}

// Share of pixels that differ between two pictures of the same size.
double changed_share(const QImage& a, const QImage& b) {
  // Pictures of different size count as wholly changed, which also keeps the loop from reading
  // outside b.
  if (a.size() != b.size()) return 1;
  int64_t changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  // At 480 x 360 there are 172800 pixels, so a share of 0.001 is about 173 pixels and 0.05 is
  // 8640.
  return double(changed) / double(a.width() * a.height());
}

// Accepts a null product and compares exact type ids, so any other type fails the test.
bool is_wall(const Ifc_Product* p) {
  return p && (p->type_id() == ifc_type::IfcWall || p->type_id() == ifc_type::IfcWallStandardCase);
}

TEST(ScriptedNavigation, SampleHouse) {
  const std::string path = std::string(CORVANE_CORPUS_DIR) + "/AC20-FZK-Haus.ifc";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample house at " << path;
  gl_test::app();
  Headless_Services services;
  // Declared after the services it refers to, so it is destroyed before them.
  Scoped_Ui_Services installed(services);
  geometry_init();
  Model_Load_Options options;
  options.until = Model_Load_Until::geometry;
  Model_Load load = load_model(utf8_to_utf16(path), options);
  ASSERT_TRUE(load.built && load.tree) << load.error;
  {
    // The inner block destroys the view, then the window, before the loaded model is released
    // below.
    QWidget window;
    IfcRenderer view(&window, 0);
    window.resize(480, 360);
    window.show();
    // The render object appears only while events are processed, and everything below dereferences
    // it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view.render != nullptr; }, test_support::event_bound_ms));
    if (!view.render->offscreen_on()) GTEST_SKIP() << "no framebuffers: no hover";
    view.make_current();
    view.set_model(load.tree.get());
    view.camera.field_of_view = 65;
    view.camera.reset_angles();
    glViewport(0, 0, view.render->viewport_width(), view.render->viewport_height());
    view.zoom_to_box(view.scene.model_box.min, view.scene.model_box.max, 40);
    complete_frame(view);
    const QImage start = screenshot(view);
    const int w = view.render->viewport_width(), h = view.render->viewport_height();

    // Orbit: 40 pixels to the right turn the azimuth by 20 degrees.
    const double azimuth = view.camera.angle_z;
    view.press(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, w / 2, h / 2);
    // Two moves of 20 pixels at half a degree per pixel give 10 + 10 degrees. If the second were
    // measured from the press point again, the sum would be 30.
    view.move(Qt::LeftButton, Qt::NoModifier, w / 2 + 20, h / 2);
    view.move(Qt::LeftButton, Qt::NoModifier, w / 2 + 40, h / 2);
    view.release(Qt::LeftButton, Qt::NoModifier, w / 2 + 40, h / 2);
    EXPECT_NEAR(view.camera.angle_z - azimuth, 20, 1e-9);
    complete_frame(view);

    // Hover: a wall whose box centre shows the wall itself.
    Ifc_Product* wall = nullptr;
    int32_t wx = 0, wy = 0;
    for (Ifc_Product* p : view.scene.products) {
      if (!is_wall(p)) continue;
      // Projection and view are set before project(), which turns the box centre into the pixel to
      // hover.
      view.set_projection(true);
      view.camera.apply_view();
      const Vector3d s = view.render->project(p->centre());
      // Skips centres outside the view or on its outermost pixels; at a width of 480, x must lie
      // in 1 to 478.
      if (s.x < 1 || s.y < 1 || s.x > w - 2 || s.y > h - 2) continue;
      view.move(Qt::NoButton, Qt::NoModifier, int32_t(s.x), int32_t(s.y));
      // Something in front of the centre, or an opening there, highlights another product or none,
      // and the search goes on to the next wall.
      if (view.pick.highlighted_product == p) {
        wall = p;
        wx = int32_t(s.x);
        wy = int32_t(s.y);
        break;
      }
    }
    ASSERT_NE(wall, nullptr) << "no wall under its own centre";
    EXPECT_EQ(view.pick.hover_list, (std::vector<Ifc_Product*>{wall}));
    const QImage highlighted =
        view.control->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
    // The camera stays put between the two grabs, so the difference comes from ending the hover.
    view.mouse_leave();
    complete_frame(view);
    const QImage plain = view.control->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
    EXPECT_GT(changed_share(highlighted, plain), 0.001) << "the highlight shows";

    // Click: the wall alone is selected.
    view.press(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, wx, wy);
    EXPECT_EQ(view.pick.hover_product, wall);
    // Released on the pressed pixel, so the gesture is a click and not a drag.
    view.release(Qt::LeftButton, Qt::NoModifier, wx, wy);
    EXPECT_TRUE(wall->tree_node()->is_selected());
    EXPECT_GE(view.selecting.selection.count(), 1u);

    // Band: a crossing band over the whole view selects every shown product of the storeys.
    ASSERT_FALSE(view.scene.storeys.empty());
    Ifc_Tree_Node* storey = view.scene.storeys.begin()->node;
    // The band runs from the bottom right corner to the top left.
    view.press(Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, w - 2, h - 2);
    view.move(Qt::LeftButton, Qt::ControlModifier, 1, 1);
    view.release(Qt::LeftButton, Qt::ControlModifier, 1, 1);
    EXPECT_TRUE(view.navigation.band_crossing);
    int in_storey = 0;
    // The walk visits the storey's descendants in tree order and stops at the first node beyond
    // them; that node is null when the storey's subtree ends the tree.
    const Smp_Node* end = storey->next_after_subtree();
    for (Smp_Node* n = storey->next_in_tree(); n && n != end; n = n->next_in_tree()) {
      auto* node = static_cast<Ifc_Tree_Node*>(n);
      Ifc_Product* p = node->get_product();
      // Nodes without a product, products that cannot be picked and openings are not expected in
      // the selection.
      if (!p || !view.is_pickable(*p) || node->is_opening()) continue;
      if (p->geometric_records().empty() && p->mapped_records().empty()) continue;
      Vector3d min, max;
      if (!p->get_world_box(min, max)) continue;  // no box: a band cannot place it
      ++in_storey;
      EXPECT_TRUE(node->is_selected()) << "a product of the storey is not selected";
    }
    // Without this count the loop would pass even if every node had been skipped.
    EXPECT_GT(in_storey, 5);
    EXPECT_GT(view.selecting.selection.count(), 1u);

    // Zoom in twice and out once at the wall.
    complete_frame(view);
    const Vector3d eye = view.camera.eye;
    // Two steps in and one out leave a net step, so the eye must have moved; equal numbers could
    // cancel out.
    view.zoom_at(-1, wx, wy, false, true);
    view.zoom_at(-1, wx, wy, false, true);
    view.zoom_at(1, wx, wy, false, true);
    EXPECT_NE((view.camera.eye - eye).length(), 0);
    complete_frame(view);

    const QImage end_picture = screenshot(view);
    EXPECT_GT(changed_share(start, end_picture), 0.05);
    gl_test::save_frame(start, "scripted_start");
    gl_test::save_frame(end_picture, "scripted_end");
    // Detaches the tree while both it and the view still exist.
    view.set_model(nullptr);
  }
  release_model_load(load);
}

}  // namespace
