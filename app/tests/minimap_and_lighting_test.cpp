// Two view settings seen in the view's pixels: the minimap's area (the whole model, or a square
// of 10 or 20 metres each side of the camera) and the metallic lighting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>

#include "app_test_support.h"
#include "ui/headless_services.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::sample_path;

constexpr int k_minimap_side = 300;

// The horizontal extent in pixels of the plan drawn in black in the minimap's square (bottom left
// corner of the view), leaving out its outline and the storey name along its bottom.
int plan_width(const QImage& view) {
  const int top = view.height() - k_minimap_side;
  int left = k_minimap_side, right = -1;
  for (int y = top + 3; y < view.height() - 40; ++y)
    for (int x = 3; x < k_minimap_side - 3; ++x) {
      const QColor c = view.pixelColor(x, y);
      if (std::max({c.red(), c.green(), c.blue()}) > 30) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  return right < left ? 0 : right - left + 1;
}

struct Lit_House {
  app_test::Window_Fixture fixture;
  Headless_Services services;
  Scoped_Ui_Services scope{services};
  Tfrm_ifc_view& w = fixture.window();
  Ribbon& ribbon = *w.get_ribbon();

  bool open() {
    app_test::show_framed(w, 1000, 720);
    return bool(w.load_file(sample_path("house-ifc4.ifc")));
  }
  bool click(const char* name) { return ribbon.click(w.control(name)); }
};

}  // namespace

TEST(MinimapArea, EachChoiceSetsTheRangeAndTheDrawnExtentOfThePlan) {
  Lit_House h;
  ASSERT_TRUE(h.open());
  IfcRenderer& view = *h.w.get_renderer();
  h.click("btn_minimap");
  ASSERT_TRUE(view.minimap.visible);
  // The camera stands in the middle of the 10 m x 8 m house, on the ground floor, looking on in
  // perspective: a 10 m area around it (20 m across) shows the whole house at a smaller scale
  // than the whole-model fit, a 20 m area at half that scale again.
  const OpenGL::BoundingBox& box = view.scene.model_box;
  const Vector3d centre((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, box.min.z + 1.5);
  ASSERT_NE(view.camera.field_of_view, 0);
  view.camera.eye = centre * view.camera.zoom;

  struct Case {
    const char* button;
    int range;
    const char* picture;
    int width;  // the plan's width in pixels, measured below
  };
  Case cases[] = {{"btn_minimap_zoom_10", 10, "minimap_10m", 0},
                  {"btn_minimap_zoom_20", 20, "minimap_20m", 0},
                  {"btn_minimap_zoom_all", 0, "minimap_whole", 0}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_TRUE(h.click(c.button));
    EXPECT_EQ(view.minimap.range, c.range);
    // The ribbon's refresh keeps the choice ticked.
    h.w.update_ribbon();
    for (const Case& other : cases)
      EXPECT_EQ(h.ribbon.down(h.w.control(other.button)), &other == &c) << other.button;
    const QImage image = app_test::view_pixels(view);
    ASSERT_FALSE(image.isNull());
    c.width = plan_width(image);
    app_test::save_shot(*h.w.get_renderer()->control, c.picture);
  }
  const int ten = cases[0].width, twenty = cases[1].width, whole = cases[2].width;
  // 10 m: 300 pixels for 20 m, the 10 m house about 150 pixels wide; 20 m shows twice the
  // ground, the house clearly smaller. The whole model is fitted inside margins of 40 pixels,
  // wider than both.
  EXPECT_NEAR(ten, k_minimap_side / 2, 10);
  EXPECT_GT(twenty, 0);
  EXPECT_LT(twenty, ten * 2 / 3);
  EXPECT_GT(whole, ten + 20);
  EXPECT_LE(whole, k_minimap_side - 80);
}

TEST(Lighting, MetallicDiffersFromStandardAndIsTicked) {
  Lit_House h;
  ASSERT_TRUE(h.open());
  IfcRenderer& view = *h.w.get_renderer();
  view.view_options.show_progress = false;
  const QImage standard = app_test::view_pixels(view);
  ASSERT_FALSE(standard.isNull());
  EXPECT_TRUE(h.click("btn_light_texture"));
  const QImage metallic = app_test::view_pixels(view);
  ASSERT_FALSE(metallic.isNull());
  ASSERT_EQ(metallic.size(), standard.size());
  app_test::save_shot(*view.control, "lighting_metallic");
  int differing = 0;
  for (int y = 0; y < standard.height(); ++y)
    for (int x = 0; x < standard.width(); ++x) differing += standard.pixel(x, y) != metallic.pixel(x, y);
  // The house's faces take the sheen: a good part of the view changes.
  EXPECT_GT(differing, standard.width() * standard.height() / 20);
  EXPECT_EQ(h.fixture.settings().lighting_type, 1);
  h.w.update_ribbon();
  EXPECT_TRUE(h.ribbon.down(h.w.control("btn_light_texture")));
  EXPECT_FALSE(h.ribbon.down(h.w.control("btn_light_standard")));
}

