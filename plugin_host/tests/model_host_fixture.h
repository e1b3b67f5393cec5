#pragma once
// A plug-in host over a real model: the suite's plug-in loaded, the file opened by the program's
// open pipeline, a 3D view attached to it and the model-loaded event delivered. Tests drive it
// through the exported functions with the plug-in's handle.
#include <memory>
#include <string>
#include <vector>

#include "exports/plugin_api.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/open_file.h"
#include "plugin_test_support.h"
#include "render/ifc_renderer.h"
#include "render/renderer_host.h"

namespace plugin_test {

inline std::u16string sample_file(const char* name) {
  return utf8_to_utf16(std::string(CORVANE_SAMPLES_DIR) + "/" + name);
}

inline std::u16string fixture_file(const char* name) {
  return utf8_to_utf16(std::string(PLUGIN_HOST_SOURCE_DIR) + "/tests/data/" + name);
}

class Model_Host {
 public:
  explicit Model_Host(const std::u16string& path, const char* kind = "good")
      : folder_(with_plugin(kind)), host_(*folder_) {
    geometry_init();
    model = open_model_file(path);
    host().shell.model = model.tree.get();
    host().shell.layers = model.layers.get();
    host().shell.opened = path;
    view = std::make_unique<IfcRenderer>(nullptr, 0, NullRendererHost::instance(), host().container);
    view->set_model(model.tree.get());
    host().shell.renderer = view.get();
    host().container.deliver_model_loaded();
    h = host().at(0).handle;
  }
  ~Model_Host() {
    host().container.close_model();
    host().shell.renderer = nullptr;
    host().shell.model = nullptr;
    host().shell.layers = nullptr;
    view.reset();
  }
  Model_Host(const Model_Host&) = delete;
  Model_Host& operator=(const Model_Host&) = delete;

  Loaded_Host& host() { return host_; }
  plugin::Plugin& plugin() { return host_.at(0); }

  // Every id of the model, as get_all_objects lists them.
  std::vector<plugin::ObjectId> all_ids() const {
    std::vector<plugin::ObjectId> ids(size_t(plugin::api::get_all_objects(h, nullptr, 0)));
    ids.resize(size_t(plugin::api::get_all_objects(h, ids.data(), uint32_t(ids.size()))));
    return ids;
  }
  // The id of the first object with that name (0 for none).
  plugin::ObjectId id_named(std::u16string_view name) const {
    for (plugin::ObjectId id : all_ids()) {
      plugin::ObjectInfo info{};
      plugin::api::get_object_info(h, &id, &info, 1);
      if (info.name != nullptr && name == info.name) return id;
    }
    return 0;
  }
  Ifc_Tree_Node* node(plugin::ObjectId id) const { return host_.container.find_node(id); }

  Opened_Model model;
  std::unique_ptr<IfcRenderer> view;
  plugin::PluginHandle h = nullptr;

 private:
  static std::unique_ptr<Plugin_Folder> with_plugin(const char* kind) {
    test_application();
    auto folder = std::make_unique<Plugin_Folder>();
    folder->add(kind, "a.so");
    return folder;
  }
  std::unique_ptr<Plugin_Folder> folder_;
  Loaded_Host host_;
};

}  // namespace plugin_test
