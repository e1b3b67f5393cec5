// plugin-model-bench FILE: seconds of the plug-in interface's calls over a whole model in the main
// window, against the frame budget of 0.25 s: the list calls, the information of every object,
// colouring every object, selecting every product with one call and applying it with invalidate;
// the property sets of every object and the triangles of every product.
// The calls go through the exported functions (bound by name, as plug-ins bind them) with a
// plug-in object registered by hand. Needs a display: run it under xvfb-run -a.
#include <dlfcn.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/start_program.h"
#include "foundation/codepage.h"
#include "main_window.h"
#include "plugin_host/handle_registry.h"
#include "plugin_host/plugin.h"
#include "ifc/ifc_tree_node.h"
#include "render/ifc_renderer.h"
#include "window_bench.h"

namespace {

template <class F>
F bind(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}
#define EXPORT_FN(name) bind<plugin_abi::PluginFn_##name>(#name)

double seconds(const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  return run_with_model(
      argc, argv, "plugin-model-bench",
      [](Tfrm_ifc_view& window, const std::string&) {
        plugin::Plugin object(window.get_plugins());
        const plugin::PluginHandle h = plugin::handle_registry().add(object);
        const plugin_abi::ObjectId all = EXPORT_FN(get_all_objects_id)(h);
        std::vector<plugin_abi::ObjectId> ids(window.get_plugins().id_map().size());
        std::vector<plugin_abi::ObjectId> products;
        for (const auto& [id, node] : window.get_plugins().id_map())
          if (node->get_product()) products.push_back(id);
        int32_t listed = 0;
        std::vector<plugin_abi::ObjectInfo> info(ids.size());
        std::vector<plugin_abi::ObjectInfo2> info2(ids.size());
        std::vector<plugin_abi::ObjectId> children(ids.size());
        long triangles = 0;
        const std::pair<const char*, std::function<void()>> rows[] = {
            {"get_all_objects", [&] { listed = EXPORT_FN(get_all_objects)(h, ids.data(), uint32_t(ids.size())); }},
            {"get_visible", [&] { EXPORT_FN(get_visible)(h, ids.data(), uint32_t(ids.size())); }},
            {"get_active", [&] { EXPORT_FN(get_active)(h, ids.data(), uint32_t(ids.size())); }},
            {"get_object_info_all", [&] { EXPORT_FN(get_object_info)(h, ids.data(), info.data(), uint32_t(listed)); }},
            {"get_object_info2_all", [&] { EXPORT_FN(get_object_info2)(h, ids.data(), info2.data(), uint32_t(listed)); }},
            {"get_childs_of_the_project", [&] { EXPORT_FN(get_childs)(h, ids.front(), children.data(), uint32_t(children.size())); }},
            {"get_property_sets_all", [&] {
               for (int32_t i = 0; i < listed; ++i) EXPORT_FN(get_property_sets)(h, ids[size_t(i)], nullptr, 0);
             }},
            {"geometry_counts_all_products", [&] {
               for (plugin_abi::ObjectId id : products)
                 for (int32_t more = EXPORT_FN(first_geometry)(h, id); more; more = EXPORT_FN(next_geometry)(h))
                   triangles += EXPORT_FN(get_geometry)(h, nullptr, 0);
             }},
            {"set_color_all", [&] { EXPORT_FN(set_color)(h, all, 0x3366CC, false); }},
            {"set_default_color_all", [&] { EXPORT_FN(set_default_color)(h, all); }},
            {"select_many_products", [&] { EXPORT_FN(select_many)(h, products.data(), uint32_t(products.size()), 2); }},
            {"invalidate_after_select", [&] { EXPORT_FN(invalidate)(h); }},
            {"get_selected", [&] { EXPORT_FN(get_selected)(h, ids.data(), uint32_t(ids.size())); }},
            {"select_none", [&] { EXPORT_FN(select)(h, all, false); }},
            {"invalidate_after_clear", [&] { EXPORT_FN(invalidate)(h); }},
        };
        std::printf("objects=%zu\nproducts=%zu\n", ids.size(), products.size());
        for (const auto& [name, body] : rows) {
          const double s = seconds(body);
          std::printf("%s_s=%.4f\n%s_within_budget=%d\n", name, s, name, s <= 0.25 ? 1 : 0);
        }
        std::printf("listed=%d\ntriangles=%ld\n", listed, triangles);
        plugin::handle_registry().remove(h);
      },
      true);
}
