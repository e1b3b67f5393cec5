// model-commands FILE: the program's start-up on a fresh settings folder, FILE opened in the main
// window, then the seconds of the visibility commands (each with its colour update) and of the
// weight of a selection of every product with its result, as key=value lines. Needs a display:
// run it under xvfb-run -a.
#include <QElapsedTimer>

#include <cstdio>
#include <string>

#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "main_window.h"
#include "workspace_commands.h"
#include "model_read.h"
#include "render/ifc_renderer.h"
#include "ui/ribbon/ribbon.h"
#include "window_bench.h"

namespace {

// Seconds of one run of the work.
template <class Work>
double timed(Work work) {
  QElapsedTimer clock;
  clock.start();
  work();
  return clock.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  return run_with_model(
      argc, argv, "model-commands", [](Tfrm_ifc_view& w, const std::string& file) {
        IfcRenderer& view = *w.get_renderer();
        // Every product selected, as a selection of the whole tree.
        uint32_t products = 0;
        view.clear_selection();
        for (Smp_Node* n = w.get_model_tree()->first_root(); n; n = n->next_in_tree()) {
          auto* node = static_cast<Ifc_Tree_Node*>(n);
          if (node->get_product()) {
            view.select_node(node, true, false, false);
            ++products;
          }
        }
        view.rebuild_selection();
        const auto id = [&](const char* name) { return w.control(name); };
        const double show_all_s =
            timed([&] { commands::change_visibility<&IfcRenderer::show_all>(w.workspace(), 0); });
        const double isolate_s = timed([&] {
          view.isolate_selection();
          view.update_colors(&view.view_options);
        });
        const double ghost_s = timed([&] {
          commands::choose_rest_display(w.workspace(), commands::Tag(Rest_Display::ghosted));
        });
        const double weight_s =
            timed([&] { w.btn_from_selection_click(id("btn_weight_from_selection")); });
        const double result_s = timed([&] { w.compute_measurement_result(); });
        std::printf("file=%s\nproducts=%u\nmeasured=%u\n", file.c_str(), products,
                    view.measurements.volume_selection.count());
        std::printf("show_all_s=%.4f\nisolate_s=%.4f\nghost_rest_s=%.4f\n", show_all_s, isolate_s,
                    ghost_s);
        std::printf("weight_from_selection_s=%.4f\nmeasure_results_s=%.4f\n", weight_s, result_s);
        std::printf("weight=%s\npeak_rss_mb=%.1f\n",
                    utf16_to_utf8(w.measure_text("edit_measure")).c_str(), peak_rss_mb());
      });
}
