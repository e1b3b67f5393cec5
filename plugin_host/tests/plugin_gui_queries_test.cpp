// The window as plug-ins query it, through the exported functions: theme colours and flags, the
// view's rectangle on the screen, the structure tree request, and screenshots by size and style.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <vector>

#include "exports/plugin_api.h"
#include "foundation/ifc_config.h"
#include "plugin_view_fixture.h"

namespace {

using namespace plugin_view_test;
namespace api = plugin::api;

// Puts its own config in place as the program's settings for as long as it lives. The member is
// built before the constructor body registers its address, and the destructor clears that address
// before the member goes. Copying is deleted because the registered pointer refers to this one
// object's config.
class Settings_Scope {
 public:
  Settings_Scope() { set_program_config(&config); }
  ~Settings_Scope() { set_program_config(nullptr); }
  Settings_Scope(const Settings_Scope&) = delete;
  Settings_Scope& operator=(const Settings_Scope&) = delete;
  Ifc_Config config{u""};
};

TEST(PluginGuiQueries, ThemeColoursThemeAndFlagsFollowTheSettings) {
  Plugin_View v;
  ASSERT_TRUE(v.ok);
  // Declared after the view, so it ends first: the view is built before these settings are in
  // place and taken down after they are gone.
  Settings_Scope settings;
  const PluginHandle h = v.handle();
  struct Row {
    SkinType skin;
    int32_t index;
    uint32_t colour;
  };
  // The expected colours have 0 as their fourth component. Index 19 and index -1 give 0 instead of
  // failing, so a plug-in may ask with an index outside the table.
  const Row rows[] = {
      {SkinType::Blue, 0, rgba(233, 241, 250, 0)},      {SkinType::Silver, 3, rgba(153, 153, 153, 0)},
      {SkinType::White2013, 13, rgba(162, 188, 226, 0)}, {SkinType::Black2010, 10, 0},
      {SkinType::Black2010, 18, rgba(255, 233, 121, 0)}, {SkinType::Blue, 4, rgba(255, 255, 255, 0)},
      {SkinType::Blue, 19, 0},                           {SkinType::Blue, -1, 0},
  };
  for (const Row& row : rows) {
    // The skin changes between calls on one running plug-in, so the export must look at the
    // settings on each call and may not keep a colour from an earlier one.
    settings.config.skin = row.skin;
    EXPECT_EQ(api::get_gui_color(h, row.index), row.colour)
        << "skin " << int(row.skin) << " index " << row.index;
  }
  // Several skins can share a theme number: Silver and White2013 both give 0.
  const std::pair<SkinType, int32_t> themes[] = {
      {SkinType::Blue, 1}, {SkinType::Silver, 0}, {SkinType::White2013, 0}, {SkinType::Black2010, 2}};
  for (auto [skin, theme] : themes) {
    settings.config.skin = skin;
    EXPECT_EQ(api::get_gui_theme(h), theme) << int(skin);
  }
  for (bool on : {true, false}) {
    settings.config.touch_mode = on;
    // Set to the opposite of touch mode, so that an export reading the wrong one of the two flags
    // fails in both rounds.
    settings.config.center_view = !on;
    EXPECT_EQ(api::is_touch_mode(h), on);
    EXPECT_EQ(api::is_center_view(h), !on);
  }
}

TEST(PluginGuiQueries, ViewRectangleIsInclusiveInScreenPixels) {
  Plugin_View v({"good"}, 800, 600);
  ASSERT_TRUE(v.ok);
  QWidget& control = *v.view->control;
  control.move(100, 50);
  // The window system may carry out the move later, so the test waits, up to a bound, until the
  // control really is at (100, 50). Without the wait the rectangle could still be the old one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return control.mapToGlobal(QPoint(0, 0)) == QPoint(100, 50); },
                              test_support::event_bound_ms));
  ViewRect rect{-1, -1, -1, -1};
  api::get_view_rect(v.handle(), &rect);
  // Position and size are scaled and cut to whole pixels separately, and the last pixel belongs to
  // the rectangle. At ratio 1 this gives 100 to 899 across and 50 to 649 down; at 1.5 it gives 150
  // to 1349 and 75 to 974.
  const qreal ratio = control.devicePixelRatioF();
  EXPECT_EQ(rect.left, int32_t(100 * ratio));
  EXPECT_EQ(rect.top, int32_t(50 * ratio));
  EXPECT_EQ(rect.right, int32_t(100 * ratio) + int32_t(800 * ratio) - 1);
  EXPECT_EQ(rect.bottom, int32_t(50 * ratio) + int32_t(600 * ratio) - 1);
  api::get_view_rect(v.handle(), nullptr);  // nothing to fill
}

TEST(PluginGuiQueries, StructureTreeRequestReachesTheWindow) {
  Plugin_View v;
  ASSERT_TRUE(v.ok);
  api::show_ifc_structure_grid(v.handle(), true);
  api::show_ifc_structure_grid(v.handle(), false);
  // Both requests arrive, in the order of the calls, with the flag unchanged.
  EXPECT_EQ(v.host->shell.structure_requests, (std::vector<bool>{true, false}));
}

TEST(PluginScreenshot, SizeLimitsAndTheBufferLeftUntouchedWhenRefused) {
  Plugin_View v;
  ASSERT_TRUE(v.ok);
  const PluginHandle h = v.handle();
  const uint32_t w = uint32_t(v.view->render->viewport_width());
  const uint32_t ht = uint32_t(v.view->render->viewport_height());
  struct Case {
    uint32_t width, height;
    bool rendered;
  };
  // The viewport's own size is the largest allowed: one pixel more in either direction is refused,
  // and so is a zero side. A smaller picture such as 20 x 10 is rendered.
  const Case cases[] = {{w, ht, true}, {w + 1, ht, false}, {w, ht + 1, false},
                        {0, ht, false}, {w, 0, false},     {20, 10, true}};
  for (const Case& c : cases) {
    // Three bytes per pixel, so 20 x 10 needs 600. A zero side counts as 1 here to keep the buffer
    // from being empty: the untouched check then has bytes to look at and the call gets a real
    // pointer.
    std::vector<uint8_t> buffer(size_t(std::max(c.width, 1u)) * std::max(c.height, 1u) * 3, 0xAB);
    EXPECT_EQ(api::render_screenshot(h, c.width, c.height, buffer.data()), c.rendered)
        << c.width << " x " << c.height;
    const auto untouched = std::count(buffer.begin(), buffer.end(), 0xAB);
    if (c.rendered) {
      // A rendered pixel may itself hold 0xAB, so the test asks for fewer such bytes than before,
      // not for none.
      EXPECT_LT(untouched, std::ptrdiff_t(buffer.size()));
    } else {
      EXPECT_EQ(untouched, std::ptrdiff_t(buffer.size()));
    }
  }
  EXPECT_FALSE(api::render_screenshot(h, 20, 10, nullptr));
  // Rendered and refused calls alike must leave the plug-in's nesting count at 0.
  EXPECT_EQ(v.plugin().nesting_count, 0);

  // Not while the view paints: from inside a draw callback it refuses.
  std::vector<uint8_t> buffer(size_t(20) * 10 * 3, 0xAB);
  // A list, because one frame may call the draw callback more than once. It must not be empty, or
  // the check for no true result would pass without a call having been made.
  std::vector<bool> inside;
  v.on_draw([&] { inside.push_back(api::render_screenshot(h, 20, 10, buffer.data())); });
  v.frame();
  ASSERT_FALSE(inside.empty());
  EXPECT_EQ(std::count(inside.begin(), inside.end(), true), 0);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAB), std::ptrdiff_t(buffer.size()));
}

// The screenshot's pixels as an image: the buffer's rows run bottom to top.
QImage image_of(const std::vector<uint8_t>& rgb, int w, int h) {
  // Rows of a QImage in this format are padded to a multiple of four bytes, while the buffer's
  // rows are packed, so the pixels are copied row by row through scanLine.
  QImage image(w, h, QImage::Format_RGB888);
  // Image row 0 takes the buffer's last row. With w = 20 and h = 10 that is row 9, which starts at
  // byte 9 * 20 * 3 = 540.
  for (int y = 0; y < h; ++y)
    std::copy_n(&rgb[size_t(h - 1 - y) * size_t(w) * 3], size_t(w) * 3, image.scanLine(y));
  return image;
}

TEST(PluginScreenshot, StyleDecidesBackgroundAndPluginDrawingsTheCallersIncluded) {
  Plugin_View v({"good", "good"});
  ASSERT_TRUE(v.ok);
  const PluginHandle caller = v.handle(0);
  const PluginHandle other = v.handle(1);
  // The plug-in that will ask for the screenshot draws red on the left and the other one draws
  // green on the right, so one pixel of each tells whose drawings are in the picture.
  v.on_draw([&] {
    const DrawSphereInfo sphere{v.at(-2, 0), rgba(220, 0, 0), 1};
    api::draw_sphere(caller, &sphere);
  }, 0);
  v.on_draw([&] {
    const DrawSphereInfo sphere{v.at(2, 0), rgba(0, 220, 0), 1};
    api::draw_sphere(other, &sphere);
  }, 1);
  const int w = v.view->render->viewport_width(), h = v.view->render->viewport_height();
  const QPoint mine = v.pixel_of({-2, 0, 0}), theirs = v.pixel_of({2, 0, 0});
  const QPoint empty = v.pixel_of({0, 3, 0});
  struct Case {
    int32_t style;
    bool drawings;
    int background;
  };
  // Style 0 keeps the grey background and the drawings, style 1 gives white without drawings,
  // style 2 grey without drawings. The style is set through the caller, yet it decides about both
  // spheres.
  for (const Case& c : {Case{0, true, background_grey}, Case{1, false, 255}, Case{2, false, background_grey}}) {
    api::set_screenshot_style(caller, c.style);
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3, 0);
    ASSERT_TRUE(api::render_screenshot(caller, uint32_t(w), uint32_t(h), rgb.data()));
    const QImage image = image_of(rgb, w, h);
    // Saved before the checks, so the picture is there to look at when one of them fails.
    gl_test::save_frame(image, ("plugin_screenshot_style_" + std::to_string(c.style)).c_str());
    EXPECT_TRUE(near(image.pixel(empty), c.background, c.background, c.background)) << c.style;
    EXPECT_EQ(near(image.pixel(mine), 220, 0, 0), c.drawings) << c.style;
    EXPECT_EQ(near(image.pixel(theirs), 0, 220, 0), c.drawings) << c.style;
  }
}

}  // namespace
