// Screenshots and the picture read back: clamped to the view, the white leave-out mode, a
// caller's buffer filled bottom row first, a short buffer left untouched; and the selection box
// the frame draws.
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "frame_test_scene.h"

namespace {

using frame_test::near_colour;
using frame_test::Scene;

// A red quad left of the middle on a dark background.
void dark_scene_with_quad(Scene& scene) {
  scene.add_quad(-4, -3, -1, 3, Rgba{200, 0, 0, 255}, Rgba{0, 0, 0, 0});
  scene.view->set_background(4);
}

TEST(Screenshot, ClampedToTheViewWithTheBackgroundOrWhite) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  dark_scene_with_quad(scene);
  IfcRenderer& view = *scene.view;
  const QPoint quad = scene.pixel_of({-2.5, 0, 0});
  const QPoint empty = scene.pixel_of({3, 0, 0});

  const QImage shot = view.render_screenshot(1000, 1000, nullptr, 0, 0);
  ASSERT_FALSE(shot.isNull());
  gl_test::save_frame(shot, "screenshot_dark");
  EXPECT_EQ(shot.size(), QSize(frame_test::view_width, frame_test::view_height));
  EXPECT_TRUE(near_colour(shot.pixel(quad), 200, 0, 0));
  EXPECT_TRUE(near_colour(shot.pixel(empty), 45, 45, 45));

  const QImage white = view.render_screenshot(1000, 1000, nullptr, 0, 1);
  gl_test::save_frame(white, "screenshot_white");
  EXPECT_TRUE(near_colour(white.pixel(quad), 200, 0, 0));
  EXPECT_TRUE(near_colour(white.pixel(empty), 255, 255, 255));

  const QImage small = view.render_screenshot(20, 10, nullptr, 0, 0);
  EXPECT_EQ(small.size(), QSize(20, 10));
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 10}})
    EXPECT_TRUE(view.render_screenshot(w, h, nullptr, 0, 0).isNull()) << w << "x" << h;
}

TEST(Screenshot, BufferIsFilledBottomRowFirstAndAShortOneIsRefused) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  dark_scene_with_quad(scene);
  IfcRenderer& view = *scene.view;
  const int w = frame_test::view_width, h = frame_test::view_height;
  const QImage image = view.render_screenshot(w, h, nullptr, 0, 0);
  ASSERT_EQ(image.size(), QSize(w, h));

  std::vector<uint8_t> buffer(size_t(w) * h * 3, 0xAB);
  EXPECT_TRUE(view.render_screenshot(w, h, buffer.data(), buffer.size(), 0).isNull());
  int mismatches = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb c = image.pixel(x, h - 1 - y);
      const uint8_t* b = &buffer[(size_t(y) * w + x) * 3];
      mismatches += b[0] != qRed(c) || b[1] != qGreen(c) || b[2] != qBlue(c);
    }
  }
  EXPECT_EQ(mismatches, 0);

  std::vector<uint8_t> short_buffer(size_t(w) * h * 3 - 1, 0xAB);
  view.render_screenshot(w, h, short_buffer.data(), short_buffer.size(), 0);
  EXPECT_EQ(std::count(short_buffer.begin(), short_buffer.end(), 0xAB),
            std::ptrdiff_t(short_buffer.size()));

  // The picture on screen read back as it stands.
  view.make_current();
  const QImage read = view.read_pixels_bitmap(false);
  EXPECT_EQ(read.size(), QSize(w, h));
}

}  // namespace

namespace {

// The frame's selection box comes from update_selection_box: drawn a tenth of the smallest extent
// outside the selected product, and its size is the box's diagonal.
TEST(SelectionBox, DrawnAroundTheSelectionAndMeasured) {
  Scene scene;
  ASSERT_TRUE(scene.ok);
  IfcRenderer& view = *scene.view;
  Ifc_Product& product = scene.add_quad(-2, -1, 2, 1, frame_test::grey, frame_test::black);
  product.set_world_box({-2, -1, 0}, {2, 1, 1});
  Ifc_Tree_Node* node = product.tree_node();
  node->set_object(&product);
  node->set_selected(true);
  view.selecting.selection.add(node);
  view.selecting.selection_box.reset();
  view.invalidate(false);
  const QImage image = scene.frame();
  gl_test::save_frame(image, "selection_box");
  // The box's side at x = 2.1 in one of its two greens, none outside it.
  const QRgb side = image.pixel(scene.pixel_of({2.1, 0, 0}));
  EXPECT_TRUE(near_colour(side, 128, 255, 128, 4) || near_colour(side, 0, 128, 0, 4))
      << qRed(side) << " " << qGreen(side) << " " << qBlue(side);
  EXPECT_TRUE(frame_test::is_white(image.pixel(scene.pixel_of({2.8, 0, 0}))));
  EXPECT_DOUBLE_EQ(view.selection_size(), Vector3d(4, 2, 1).length());
}

}  // namespace
