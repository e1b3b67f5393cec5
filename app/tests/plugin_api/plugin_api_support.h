#pragma once
// The main window with the house open and two of the suite's plug-ins loaded from the folder
// beside the test program: the probe, whose callbacks run the tests' rows and which calls the
// program's exports by name, and a listener that only logs the events it hears.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>

#include <functional>
#include <string>

#include "app_test_support.h"
#include "foundation/codepage.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "plugin_host/plugin_abi.h"
#include "ui/headless_services.h"

namespace plugin_api_test {

// An export of the program, bound by name as a plug-in binds it.
template <class F>
F bind(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}
#define PLUGIN_FN(name) ::plugin_api_test::bind<plugin_abi::PluginFn_##name>(#name)

// One of the suite's plug-ins as the window loaded it.
class Loaded_Plugin {
 public:
  explicit Loaded_Plugin(const char* file) {
    const std::string path = std::string(PLUGIN_API_PLUGIN_DIR) + "/" + file;
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  }
  ~Loaded_Plugin() {
    if (library_) dlclose(library_);
  }
  Loaded_Plugin(const Loaded_Plugin&) = delete;
  Loaded_Plugin& operator=(const Loaded_Plugin&) = delete;

  bool loaded() const { return library_ != nullptr; }
  template <class F>
  F symbol(const char* name) const {
    return reinterpret_cast<F>(dlsym(library_, name));
  }
  plugin_abi::PluginHandle handle() const {
    return symbol<plugin_abi::PluginHandle (*)()>("test_handle")();
  }
  std::string log() const { return symbol<const char* (*)()>("test_log")(); }
  void clear_log() const { symbol<void (*)()>("test_clear_log")(); }
  // The hook runs inside the plug-in's callback of the event (the suite plug-in's numbering).
  void set_hook(int event, void (*hook)(void*), void* data) const {
    symbol<void (*)(int, void (*)(void*), void*)>("test_set_hook")(event, hook, data);
  }

 private:
  void* library_ = nullptr;
};

// The suite plug-in's event numbers.
enum Probe_Event { ev_model_load = 0, ev_save_qpf, ev_selection, ev_hover, ev_draw, ev_click,
                   ev_measure, ev_tab };

using app_test::sample_path;

// The window shown with the house open, after the plug-ins' model-loaded event.
class House_Window {
  Headless_Services services_;
  Scoped_Ui_Services scope_{services_};
  app_test::Window_Fixture fixture_;
  bool ready_ = false;

 public:
  // Made after the window, which loads them.
  Loaded_Plugin probe{"a_probe.so"};
  Loaded_Plugin listener{"b_listener.so"};

  House_Window() {
    Tfrm_ifc_view& w = window();
    w.resize(1000, 760);
    w.show();
    // Generous bounds: under ThreadSanitizer on a loaded machine the window took minutes to
    // show and load; the waits end as soon as the window is there and the model is announced.
    if (!QTest::qWaitForWindowExposed(&w, test_support::event_bound_ms)) return;
    if (!probe.loaded() || !listener.loaded()) return;
    if (!w.load_file(sample_path("house-ifc4.ifc"))) return;
    ready_ = QTest::qWaitFor([&] { return probe.log().find("model;") != std::string::npos; },
                             test_support::event_bound_ms);
  }
  bool ready() const { return ready_; }
  Tfrm_ifc_view& window() { return fixture_.window(); }
  plugin_abi::PluginHandle handle() const { return probe.handle(); }

  // Runs the body inside the probe's tab-change callback, as the plug-in's own code would.
  void in_callback(const std::function<void()>& body) {
    struct Call {
      const std::function<void()>* body;
      bool ran = false;
    } call{&body};
    probe.set_hook(
        ev_tab, [](void* data) {
          auto* c = static_cast<Call*>(data);
          c->ran = true;
          (*c->body)();
        },
        &call);
    plugins().fire_tab_change(0);
    probe.set_hook(ev_tab, nullptr, nullptr);
    EXPECT_TRUE(call.ran) << "the probe's callback did not run";
  }
  plugin::PluginContainer& plugins() { return window().get_plugins(); }

  // The first node of the type in pre-order.
  Ifc_Tree_Node* first_of_type(int32_t type) {
    return app_test::first_of_type(*window().get_model_tree(), type);
  }
  static plugin_abi::ObjectId id_of(const Ifc_Tree_Node* node) {
    const Ifc_Product* product = node ? node->get_product() : nullptr;
    return product ? product->key() : 0;
  }

  // The window's picture, written for the closing look.
  bool save_picture(const char* name) {
    QDir().mkpath(QStringLiteral(PLUGIN_API_PICTURES_DIR));
    if (!app_test::wait_for_new_frame(*window().get_renderer())) return false;
    const QImage image = window().grab().toImage();
    return !image.isNull() &&
           image.save(QStringLiteral(PLUGIN_API_PICTURES_DIR "/") + QString::fromLatin1(name) +
                      ".png");
  }
};

}  // namespace plugin_api_test
