// A plug-in's markers over a real building: the suite's marker plug-in anchors a sphere, a view
// cone, an icon and a label above a door and two windows of the house sample, and takes a
// screenshot of the view through the exported function. Its picture is saved when
// CORVANE_SAVE_FRAMES names a folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exports/plugin_api.h"
#include "geometry/geometry_init.h"
#include "gl_test_support.h"
#include "ifc/model_load.h"
#include "plugin_test_support.h"
#include "render/ifc_renderer.h"
#include "render/model_picture.h"
#include "ui/headless_services.h"

namespace {

namespace api = plugin::api;

// Turns a buffer with the bottom row first into a QImage, which has the top row first: at h = 640,
// image row 0 comes from buffer row 639. Rows are copied one at a time because QImage pads each to
// a multiple of four bytes, while rgb is tightly packed.
QImage image_of(const std::vector<uint8_t>& rgb, int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    std::copy_n(&rgb[size_t(h - 1 - y) * size_t(w) * 3], size_t(w) * 3, image.scanLine(y));
  return image;
}

int count_near(const QImage& image, int r, int g, int b, int tolerance) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      n += std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
           std::abs(qBlue(c) - b) <= tolerance;
    }
  return n;
}

TEST(PluginViewCorpus, MarkersOverTheHouseInAPluginScreenshot) {
  const std::string house = std::string(CORVANE_CORPUS_DIR) + "/AC20-FZK-Haus.ifc";
  // The sample may be absent on a machine, which skips the test instead of failing it.
  if (!std::filesystem::is_regular_file(house)) GTEST_SKIP() << "no sample model at " << house;
  gl_test::app();
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  geometry_init();
  Model_Load_Options options;
  options.until = Model_Load_Until::geometry;
  Model_Load load =
      load_model(utf8_to_utf16(house), options);
  ASSERT_TRUE(load.built && load.tree) << load.error;

  plugin_test::Plugin_Folder folder;
  folder.add("marker_drawer", "a_marker.so");
  QImage icon(32, 32, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the area around the disc must be cleared first.
  icon.fill(Qt::transparent);
  {
    // The painter lives in its own block so that painting has ended before the icon is saved.
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same blue is counted in the screenshot below; the two have to change together.
    painter.setBrush(QColor(30, 110, 220));
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(2, 2, 28, 28);
    painter.fillRect(14, 8, 4, 4, Qt::white);
    painter.fillRect(14, 14, 4, 11, Qt::white);
  }
  const std::string icon_path = (folder.path() / "marker.png").string();
  ASSERT_TRUE(icon.save(QString::fromStdString(icon_path)));
  // A door and two windows.
  setenv("TEST_PLUGIN_ANCHORS", "1Oms875aH3Wg$9l65H2ZGw,2Q9w7oRXP249jBobEMVqlZ,1TAI4ouKX4Xx4lBDZIu5qM", 1);
  setenv("TEST_PLUGIN_ICON", icon_path.c_str(), 1);

  {
    // This block destroys the view and the host before release_model_load(), as both work with the
    // tree that load owns.
    plugin_test::Loaded_Host host(folder);
    ASSERT_EQ(host.container.loaded().size(), 1u);
    IfcRenderer view(nullptr, 0, NullRendererHost::instance(), host.container);
    ASSERT_TRUE(gl_test::show_and_wait(*view.control, 900, 640));
    host.shell.model = load.tree.get();
    host.shell.renderer = &view;
    Model_Picture_Options picture;
    picture.view = "iso";
    take_model_picture(view, load.tree.get(), picture);
    view.frame.model_announce_pending = false;
    host.container.deliver_model_loaded();

    const plugin::PluginHandle h = host.at(0).handle;
    const int w = view.render->viewport_width(), ht = view.render->viewport_height();
    std::vector<uint8_t> rgb(size_t(w) * size_t(ht) * 3);
    ASSERT_TRUE(api::render_screenshot(h, uint32_t(w), uint32_t(ht), rgb.data()));
    const QImage shot = image_of(rgb, w, ht);
    gl_test::save_frame(shot, "plugin_markers_house");
    // A tolerance of 40 accepts red from 184 up and green and blue up to 72. The count is kept as
    // the measure for the plain picture.
    const int red = count_near(shot, 224, 32, 32, 40);
    EXPECT_GT(red, 30) << "the spheres show";
    EXPECT_GT(count_near(shot, 255, 240, 170, 6), 30) << "the labels show";
    EXPECT_GT(count_near(shot, 30, 110, 220, 12), 10) << "the icons show";

    // Plain white and without the plug-in's drawings.
    api::set_screenshot_style(h, 1);
    ASSERT_TRUE(api::render_screenshot(h, uint32_t(w), uint32_t(ht), rgb.data()));
    const QImage plain = image_of(rgb, w, ht);
    gl_test::save_frame(plain, "plugin_markers_house_style_1");
    // Compared with a tenth of the earlier count, not with zero, which leaves room for reddish
    // pixels of the building itself.
    EXPECT_LT(count_near(plain, 224, 32, 32, 40), red / 10);

    // A click on a sphere reaches the plug-in with the sphere's number.
    QPoint sphere(-1, -1);
    for (int y = 0; y < shot.height() && sphere.x() < 0; ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb c = shot.pixel(x, y);
        if (std::abs(qRed(c) - 224) < 20 && qGreen(c) < 60 && qBlue(c) < 60) {
          // The scan runs from the top, so the first match lies on a sphere's upper edge; two
          // pixels further down the click lands inside it.
          sphere = QPoint(x, y + 2);
          break;
        }
      }
    ASSERT_GE(sphere.x(), 0);
    std::vector<int32_t> clicked;
    std::function<void()> on_click = [&] { clicked.push_back(api::get_draw_object_id(h)); };
    // The hook gets the address of on_click, so it is cleared again below before that variable
    // goes out of scope.
    plugin_test::set_hook(host.at(0), plugin_test::hook_click, &on_click);
    view.frame.fast_frames = false;
    view.hover_pick(sphere.x(), sphere.y(), false);
    ASSERT_EQ(clicked.size(), 1u);
    // Numbers such as 1, 5 and 9 pass, so it does not matter which of the spheres the scan found.
    EXPECT_EQ(clicked[0] % 4, 1) << "a sphere's number";
    plugin_test::set_hook(host.at(0), plugin_test::hook_click, nullptr);

    // The plug-ins are unloaded while the view still exists. The context is then made current
    // before the model is detached, since freeing OpenGL objects needs it.
    host.container.unload_plugins();
    view.make_current();
    view.set_model(nullptr);
    // The view is destroyed before the host, so the shell must not keep its pointer.
    host.shell.renderer = nullptr;
  }
  // The environment belongs to the whole process, and later tests must not see these values.
  unsetenv("TEST_PLUGIN_ANCHORS");
  unsetenv("TEST_PLUGIN_ICON");
  release_model_load(load);
}

}  // namespace
