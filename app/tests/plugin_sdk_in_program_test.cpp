// The demo and the probe plug-in, built outside the program from the installed SDK (the
// plugin_sdk_consumer fixture), loaded by the real program over the bundled house.
#include <dlfcn.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app_test_support.h"
#include "plugin_host/plugin.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"

namespace {

const std::string sdk_plugins = PLUGIN_SDK_CONSUMER_PLUGINS;

std::string probe_log_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool has_line(const std::filesystem::path& path, const std::string& line) {
  return ("\n" + probe_log_text(path)).find("\n" + line + "\n") != std::string::npos;
}

// The centre of the clearly green pixels of a picture; (-1, -1) when there are none.
QPoint green_centre(const QImage& picture) {
  long long x_sum = 0, y_sum = 0, count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.green() > 170 && c.red() < 110 && c.blue() < 110) x_sum += x, y_sum += y, ++count;
    }
  }
  if (count < 20) return {-1, -1};
  // The picture has the widget's device pixels; clicks take logical ones.
  const double ratio = picture.devicePixelRatio();
  return QPoint(int(x_sum / count / ratio), int(y_sum / count / ratio));
}

// The word after the first line starting with `prefix`.
std::string word_after(const std::filesystem::path& path, const std::string& prefix) {
  std::istringstream lines(probe_log_text(path));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

const plugin::PluginInfo* entry_named(Tfrm_ifc_view& window, const std::u16string& file) {
  for (const plugin::PluginInfo& info : window.get_plugins().entries())
    if (info.file_name == file) return &info;
  return nullptr;
}

TEST(PluginSdkInProgram, DemoAndProbeRunInTheViewerAndAreFreedAtTheEnd) {
  ASSERT_TRUE(std::filesystem::is_regular_file(sdk_plugins + "/ost_plugin.so"))
      << "the plugin_sdk_consumer fixture builds the plug-ins";
  app_test::Fresh_Environment environment;
  app_test::Temp_Dir scratch;
  const std::filesystem::path log = scratch.path() / "probe.log";
  setenv("SDK_PROBE_LOG", log.c_str(), 1);
  // A wall of the house facing the default view: the probe draws its sphere in its middle.
  setenv("SDK_PROBE_WALL", "28JItN0SXQbAkIpS7K4DXR", 1);
  Start_Hooks hooks;
  hooks.plugin_folder = utf8_to_utf16(sdk_plugins);

  const int code = app_test::run_program({}, [&](Tfrm_ifc_view& window) {
    const plugin::PluginInfo* demo = entry_named(window, u"ost_plugin.so");
    const plugin::PluginInfo* probe = entry_named(window, u"sdk_probe.so");
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(demo->status, plugin::status_loaded);
    EXPECT_EQ(probe->status, plugin::status_loaded);
    EXPECT_EQ(demo->api_version.major, 5);
    EXPECT_EQ(demo->api_version.minor, 13);
    EXPECT_EQ(demo->texts[plugin::PluginInfo::name], u"Ostrel plugin template");
    EXPECT_EQ(demo->texts[plugin::PluginInfo::description], u"Ostrel plugin template");
    EXPECT_FALSE(demo->texts[plugin::PluginInfo::producer].empty());
    EXPECT_EQ(demo->texts[plugin::PluginInfo::data_folder],
              utf8_to_utf16(std::filesystem::canonical(sdk_plugins).string() + "/ost_plugin_data/"));
    EXPECT_EQ(probe->texts[plugin::PluginInfo::name], u"SDK probe");
    // The demo's lang.en was loaded into its own table (the program's language is English).
    for (const auto& loaded : window.get_plugins().loaded()) {
      if (loaded->file_name == u"ost_plugin.so") {
        EXPECT_EQ(loaded->texts.get("plugin.hello"), u"Hello from the plug-in template");
      }
    }
    EXPECT_EQ(probe_log_text(log).rfind("load\n", 0), 0u) << probe_log_text(log);
    // The program exports every name the library binds.
    EXPECT_TRUE(has_line(log, "bound 156")) << probe_log_text(log);
    // The probe ships a help file: the help menu lists it.
    std::vector<std::u16string> help_captions;
    for (int link : window.get_ribbon()->links(window.control("btn_help2")))
      help_captions.push_back(window.get_ribbon()->caption(window.get_ribbon()->link_item(link)));
    EXPECT_NE(std::find(help_captions.begin(), help_captions.end(), u"Plug-in - SDK probe"),
              help_captions.end());

    // The model-loaded event follows the first complete frame: the paint that raises it has
    // drawn the whole frame, and the probe hears of it only after that paint. (Its handler asks
    // for a new frame, so the view may be drawing again when the test reads the probe's log.)
    int announcing_paints = 0;
    bool armed = false;
    bool announced_after_whole_frame = false;
    bool probe_heard_before_paint_ended = false;
    const IfcRenderer::Notify_Event window_before_paint = window.get_renderer()->OnBeforePaint;
    window.get_renderer()->OnBeforePaint = [&](IfcRenderer& view) {
      armed = view.frame.model_announce_pending;
      if (window_before_paint) window_before_paint(view);
    };
    window.get_renderer()->OnAfterPaint = [&](IfcRenderer& view) {
      if (!armed || view.frame.model_announce_pending) return;
      ++announcing_paints;
      announced_after_whole_frame = view.frame.complete();
      probe_heard_before_paint_ended = has_line(log, "model");
    };
    const std::string house = std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc";
    ASSERT_TRUE(window.load_file(utf8_to_utf16(house)));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return has_line(log, "model"); }, test_support::event_bound_ms))
        << probe_log_text(log);
    window.get_renderer()->OnBeforePaint = window_before_paint;
    window.get_renderer()->OnAfterPaint = nullptr;
    EXPECT_EQ(announcing_paints, 1);
    EXPECT_TRUE(announced_after_whole_frame);
    EXPECT_FALSE(probe_heard_before_paint_ended);

    // The probe's green sphere is in the frame; a click on it reaches the probe with its id.
    QWidget* view = window.get_renderer()->control.data();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return has_line(log, "sphere"); }, test_support::event_bound_ms))
        << probe_log_text(log);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.get_renderer()->frame.complete(); },
                                test_support::event_bound_ms));
    const QPoint sphere = green_centre(view->grab().toImage());
    ASSERT_NE(sphere, QPoint(-1, -1)) << "no sphere in the frame";
    QTest::mouseClick(view, Qt::LeftButton, {}, sphere);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return has_line(log, "drawn 77"); }, test_support::event_bound_ms))
        << probe_log_text(log);

    // The probe's tab holds its button "p_sdk_probe_so<n>", captioned with the bound count; a
    // QTest click on it reaches the probe's on_button_click with the button's id.
    const std::string button_number = word_after(log, "button ");
    Ribbon& ribbon = *window.get_ribbon();
    const int button = ribbon.find_item("p_sdk_probe_so" + button_number);
    ASSERT_NE(button, 0) << probe_log_text(log);
    EXPECT_EQ(ribbon.caption(button), u"Bound 156");
    int probe_tab = 0;
    for (const auto& loaded : window.get_plugins().loaded()) {
      if (loaded->file_name == u"sdk_probe.so" && !loaded->tabs.empty())
        probe_tab = loaded->tabs.front().id;
    }
    ASSERT_NE(probe_tab, 0);
    EXPECT_TRUE(ribbon.set_active_tab(probe_tab));
    QApplication::processEvents();
    ASSERT_FALSE(ribbon.item_links(button).empty());
    QWidget* button_widget = ribbon.link_widget(ribbon.item_links(button).front());
    ASSERT_NE(button_widget, nullptr);
    QTest::mouseClick(button_widget, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return has_line(log, "click " + button_number); },
                                test_support::event_bound_ms))
        << probe_log_text(log);

    // A pick in the view raises the selection change.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return has_line(log, "selection"); }, test_support::event_bound_ms))
        << probe_log_text(log);
  }, hooks);
  EXPECT_EQ(code, 0);
  unsetenv("SDK_PROBE_LOG");
  unsetenv("SDK_PROBE_WALL");

  EXPECT_TRUE(has_line(log, "unload")) << probe_log_text(log);
  // The libraries are really gone once the window closed.
  for (const char* name : {"/ost_plugin.so", "/sdk_probe.so"}) {
    const std::string path = sdk_plugins + name;
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << name;
  }
}

}  // namespace
