// The probe: a PluginBase subclass that adds a tab with one button, draws a green sphere in the
// middle of a wall and records the events it gets, one line each, in $SDK_PROBE_LOG. Its data
// folder holds a help file, listed in the viewer's help menu.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plugin_sdk/plugin_base.h"

namespace {

void record(const std::string& line) {
  const char* path = std::getenv("SDK_PROBE_LOG");
  if (path == nullptr || path[0] == 0) return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

constexpr int32_t k_sphere_id = 77;

class Sdk_Probe : public PluginBase {
 public:
  using PluginBase::PluginBase;

  void get_plugin_info(PluginInfoStrings& info) override {
    PluginBase::get_plugin_info(info);
    info.name = u"SDK probe";
  }

  void on_plugin_load(PluginHandle plugin_handle, bool flag, uintptr_t window) override {
    PluginBase::on_plugin_load(plugin_handle, flag, window);
    record("load");
    // How many of the viewer's functions were bound, shown on the probe's button.
    const std::string bound = std::to_string(bound_count());
    record("bound " + bound);
    if (!host_api.create_tab || !host_api.create_group || !host_api.create_button) return;
    const int32_t tab = host_api.create_tab(handle, u"SDK probe");
    const int32_t group = host_api.create_group(handle, tab, u"Probe");
    button_ = host_api.create_button(handle, group, button_click_callback);
    const std::u16string caption = u"Bound " + std::u16string(bound.begin(), bound.end());
    if (host_api.set_button_text)
      host_api.set_button_text(handle, button_, caption.c_str(), u"Functions of the viewer found");
    record("button " + std::to_string(button_));
  }

  void on_model_load() override {
    PluginBase::on_model_load();
    record("model");
    wall_ = find_wall();
    // The sphere is new: the view draws again.
    if (wall_ != 0 && host_api.invalidate) host_api.invalidate(handle);
  }

  void on_selection_change() override { record("selection"); }

  void on_draw() override {
    if (!drawn_) record("draw");
    drawn_ = true;
    if (wall_ == 0 || !host_api.draw_sphere || !host_api.set_draw_object_id) return;
    // The middle of the wall's box: fractions turned into lengths by the viewer.
    ObjectPos centre{wall_, 0.5, 0.5, 0.5};
    if (host_api.get_element_pos) host_api.get_element_pos(handle, &centre);
    DrawSphereInfo sphere{};
    sphere.center = centre;
    sphere.color = 0xFF20E020u;  // green: red in the lowest byte
    sphere.radius = 0.6f;
    host_api.set_draw_object_id(handle, k_sphere_id);
    host_api.draw_sphere(handle, &sphere);
    if (!sphere_drawn_) record("sphere");
    sphere_drawn_ = true;
  }

  void on_draw_object_click(int id) override { record("drawn " + std::to_string(id)); }
  void on_button_click(int id) override { record("click " + std::to_string(id)); }
  void on_plugin_unload() override { record("unload"); }

 private:
  static int bound_count() {
    void* slots[sizeof(HostApi) / sizeof(void*)];
    std::memcpy(slots, &host_api, sizeof slots);
    int count = 0;
    for (void* slot : slots) count += slot != nullptr ? 1 : 0;
    return count;
  }

  // The wall whose GlobalId $SDK_PROBE_WALL names, else the first object whose IFC type names a
  // wall.
  ObjectId find_wall() {
    const char* global_id = std::getenv("SDK_PROBE_WALL");
    if (global_id != nullptr && global_id[0] != 0 && host_api.calculate_object_id)
      return host_api.calculate_object_id(handle, global_id);
    if (!host_api.get_all_objects || !host_api.get_object_info) return 0;
    const int32_t count = host_api.get_all_objects(handle, nullptr, 0);
    if (count <= 0) return 0;
    std::vector<ObjectId> ids(static_cast<size_t>(count));
    const int32_t written = host_api.get_all_objects(handle, ids.data(), uint32_t(ids.size()));
    ids.resize(static_cast<size_t>(written > 0 ? written : 0));
    std::vector<ObjectInfo> infos(ids.size());
    host_api.get_object_info(handle, ids.data(), infos.data(), uint32_t(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
      const char* type = infos[i].type_name;
      if (type != nullptr && std::string(type).find("WALL") != std::string::npos) return ids[i];
      if (type != nullptr && std::string(type).find("Wall") != std::string::npos) return ids[i];
    }
    return 0;
  }

  int32_t button_ = 0;
  ObjectId wall_ = 0;
  bool drawn_ = false;
  bool sphere_drawn_ = false;
};

}  // namespace

PluginBase* make_plugin(void* module_handle) { return new Sdk_Probe(module_handle); }
