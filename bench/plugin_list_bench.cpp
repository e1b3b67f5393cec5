// plugin-list-bench FILE.ifc: seconds of the plug-in interface's list calls over a whole model
// (each with a null buffer for the count, then with a buffer of that size), of get_object_info
// and get_object_info2 for every object, and of one property and geometry pass over every
// product, through the exported functions on the main thread. Lines of key=value; a frame's
// budget is 0.25 s. Needs a display for the 3D view's widgets (xvfb-run -a).
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "exports/plugin_api.h"
#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/open_file.h"
#include "plugin_host/handle_registry.h"
#include "plugin_host/plugin.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "render/ifc_renderer.h"
#include "render/renderer_host.h"

namespace {

class Bench_Shell : public plugin::Shell {
 public:
  void post_plugin_call(std::shared_ptr<plugin::Main_Thread_Call>) override {}
  IfcRenderer* plugin_renderer() override { return view; }
  Ifc_Tree* plugin_model_tree() override { return model.tree.get(); }
  Lay_Tree* plugin_layer_tree() override { return model.layers.get(); }
  Opened_Model model;
  IfcRenderer* view = nullptr;
};

// The best of three runs, in seconds.
double seconds(const std::function<void()>& body) {
  double best = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
    if (run == 0 || s.count() < best) best = s.count();
  }
  return best;
}

// A two-call list: the count, then the list in a buffer of that size.
std::vector<plugin::ObjectId> list(const std::function<int32_t(plugin::ObjectId*, uint32_t)>& call) {
  std::vector<plugin::ObjectId> ids(size_t(call(nullptr, 0)));
  ids.resize(size_t(call(ids.data(), uint32_t(ids.size()))));
  return ids;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: plugin-list-bench FILE.ifc\n");
    return 2;
  }
  QApplication app(argc, argv);
  geometry_init();
  plugin::PluginContainer container;
  Bench_Shell shell;
  container.set_shell(&shell);
  const auto load_start = std::chrono::steady_clock::now();
  shell.model = open_model_file(utf8_to_utf16(argv[1]));
  if (!shell.model.tree) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  const std::chrono::duration<double> load_s = std::chrono::steady_clock::now() - load_start;
  IfcRenderer view(nullptr, 0, NullRendererHost::instance(), container);
  view.set_model(shell.model.tree.get());
  shell.view = &view;
  container.deliver_model_loaded();
  plugin::Plugin object(container);
  const plugin::PluginHandle h = plugin::handle_registry().add(object);
  namespace api = plugin::api;
  using namespace std::placeholders;

  // Every product selected, as a select-all would leave it.
  for (const auto& [id, node] : container.id_map())
    if (node->get_product()) view.select_node(node, true, false, false);
  view.rebuild_selection();

  const std::vector<plugin::ObjectId> all = list(std::bind(api::get_all_objects, h, _1, _2));
  std::printf("load_s=%.2f\nobjects=%zu\nselected=%d\n", load_s.count(), all.size(),
              api::get_selected(h, nullptr, 0));
  const struct {
    const char* name;
    std::function<int32_t(plugin::ObjectId*, uint32_t)> call;
  } lists[] = {
      {"get_all_objects", std::bind(api::get_all_objects, h, _1, _2)},
      {"get_visible", std::bind(api::get_visible, h, _1, _2)},
      {"get_active", std::bind(api::get_active, h, _1, _2)},
      {"get_selected", std::bind(api::get_selected, h, _1, _2)},
      {"get_childs_of_the_project", std::bind(api::get_childs, h, all.front(), _1, _2)},
  };
  for (const auto& l : lists)
    std::printf("%s_s=%.4f\n", l.name, seconds([&] { (void)list(l.call); }));

  std::vector<plugin::ObjectInfo> info(all.size());
  std::vector<plugin::ObjectInfo2> info2(all.size());
  std::printf("get_object_info_all_s=%.4f\n", seconds([&] {
                api::get_object_info(h, all.data(), info.data(), uint32_t(all.size()));
              }));
  std::printf("get_object_info2_all_s=%.4f\n", seconds([&] {
                api::get_object_info2(h, all.data(), info2.data(), uint32_t(all.size()));
              }));
  std::printf("get_property_sets_all_s=%.4f\n", seconds([&] {
                for (plugin::ObjectId id : all) (void)api::get_property_sets(h, id, nullptr, 0);
              }));
  long triangles = 0;
  std::printf("geometry_counts_all_s=%.4f\n", seconds([&] {
                triangles = 0;
                for (plugin::ObjectId id : all)
                  for (int more = api::first_geometry(h, id); more; more = api::next_geometry(h))
                    triangles += api::get_geometry(h, nullptr, 0);
              }));
  std::printf("triangles=%ld\n", triangles);
  plugin::handle_registry().remove(h);
  container.close_model();
  shell.view = nullptr;
  container.set_shell(nullptr);
  return 0;
}
