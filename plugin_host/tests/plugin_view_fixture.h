#pragma once
// A 3D view with the plug-in container as its plug-in events, the renderer's small fixture model
// attached and the suite's plug-ins loaded: what the drawing, screenshot and view-state tests
// drive through the exported functions. The view looks straight down in an orthographic
// projection on the area -5..5 around the origin; every product is hidden unless a test shows it,
// so plug-in drawings stand alone on a plain dark background.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gl_test_support.h"
#include "plugin_host/plugin_types.h"
#include "plugin_test_support.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/render.h"
#include "renderer_fixture.h"

namespace plugin_view_test {

using namespace plugin_abi;

// Colour bytes r, g, b, a as the interface packs them.
constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

constexpr int background_grey = 45;  // background scheme 4

class Plugin_View {
 public:
  explicit Plugin_View(std::vector<std::string> kinds = {"good"}, int width = 160,
                       int height = 120) {
    gl_test::app();
    char name = 'a';
    for (const std::string& kind : kinds) folder_.add(kind, std::string(1, name++) + "_" + kind + ".so");
    host = std::make_unique<plugin_test::Loaded_Host>(folder_);
    view = std::make_unique<IfcRenderer>(nullptr, 0, NullRendererHost::instance(), host->container);
    ok = model.tree() != nullptr && gl_test::show_and_wait(*view->control, width, height) &&
         view->render != nullptr;
    if (!ok) return;
    view->make_current();
    view->set_model(model.tree());
    host->shell.model = model.tree();
    host->shell.renderer = view.get();
    host->container.deliver_model_loaded();
    view->frame.model_announce_pending = false;
    for (Ifc_Product* product : view->scene.products)
      if (product->tree_node()) product->tree_node()->set_visible(false);
    view->render->light_mode = 2;
    view->set_background(4);
    view->camera.field_of_view = 0;
    view->camera.angle_x = 0;
    view->camera.angle_y = 90;
    view->camera.angle_z = 90;
    view->camera.zoom = 1;
    view->camera.eye = Vector3d();
    view->camera.pivot = Vector3d(100, 100, 100);
    view->scene.model_box.min = Vector3d(-5, -5, -1);
    view->scene.model_box.max = Vector3d(5, 5, 1);
    for (size_t i = 0; i < host->container.loaded().size(); ++i) {
      hooks_.push_back(std::make_unique<std::function<void()>>());
      clicks_.push_back(std::make_unique<std::function<void()>>());
    }
  }

  ~Plugin_View() {
    // The plug-ins go first, while the view can still take their textures.
    if (host) host->container.unload_plugins();
    if (view) {
      view->make_current();
      view->set_model(nullptr);
    }
    if (host) host->shell.renderer = nullptr;
    view.reset();
    host.reset();
  }
  Plugin_View(const Plugin_View&) = delete;
  Plugin_View& operator=(const Plugin_View&) = delete;

  plugin::Plugin& plugin(size_t i = 0) { return host->at(i); }
  PluginHandle handle(size_t i = 0) { return plugin(i).handle; }

  // What plug-in i does inside its draw callback (every pass) and its drawn-object click.
  void on_draw(std::function<void()> draw, size_t i = 0) {
    *hooks_.at(i) = std::move(draw);
    plugin_test::set_hook(plugin(i), plugin_test::hook_draw, hooks_[i].get());
  }
  void on_click(std::function<void()> click, size_t i = 0) {
    *clicks_.at(i) = std::move(click);
    plugin_test::set_hook(plugin(i), plugin_test::hook_click, clicks_[i].get());
  }

  // The id plug-ins anchor to: the wall WA0, whose world box starts at the origin, so that an
  // object-relative position is a world position.
  ObjectId anchor_id() { return model.product("WA0")->key(); }
  ObjectPos at(double x, double y, double z = 0) { return ObjectPos{anchor_id(), x, y, z}; }

  // One complete frame as the screen would show it, plug-in drawings included.
  QImage frame(int32_t style = 0) {
    const QImage shot = view->render_screenshot(view->render->viewport_width(),
                                                view->render->viewport_height(), nullptr, 0,
                                                style);
    return shot.convertToFormat(QImage::Format_RGBA8888);
  }

  // Window pixel (x from the left, y from the top) of a world point.
  QPoint pixel_of(const Vector3d& p) {
    view->make_current();
    glViewport(0, 0, view->render->viewport_width(), view->render->viewport_height());
    view->set_projection(true);
    view->camera.apply_view();
    const Vector3d w = view->render->project(p);
    return QPoint(int(w.x), int(w.y));
  }

  // A press's pick at the pixel, as a click in the view makes it, without the navigation that
  // follows.
  void pick_at(QPoint p) {
    view->frame.fast_frames = false;
    view->hover_pick(p.x(), p.y(), false);
    view->frame.fast_frames = false;
    view->navigation.buttons_up = true;
  }

  renderer_fixture::Model model;
  std::unique_ptr<plugin_test::Loaded_Host> host;
  std::unique_ptr<IfcRenderer> view;
  bool ok = false;

 private:
  plugin_test::Plugin_Folder folder_;
  std::vector<std::unique_ptr<std::function<void()>>> hooks_;
  std::vector<std::unique_ptr<std::function<void()>>> clicks_;
};

inline bool near(QRgb c, int r, int g, int b, int tolerance = 3) {
  return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
         std::abs(qBlue(c) - b) <= tolerance;
}

inline bool is_background(QRgb c) {
  return near(c, background_grey, background_grey, background_grey, 2);
}

}  // namespace plugin_view_test
