// side-panel-bench FILE: seconds of the side panel's tree grid over a whole model in the main
// window, on the structure view and on the layers view: expand all, collapse all, the expansion
// level 5, the only-active filter after the first storey is unticked, and (layers) a sort by
// name from the header. Each figure is against a budget of 1 s. Needs a display: run it under
// xvfb-run -a.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/start_program.h"
#include "foundation/codepage.h"
#include "foundation/ifc_config.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "main_window.h"
#include "window_bench.h"

namespace {

double seconds(const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Smp_Node* first_storey(Ifc_Tree& tree) {
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree())
    if (static_cast<Ifc_Tree_Node*>(n)->type_id() == ifc_type::IfcBuildingStorey) return n;
  return nullptr;
}

void measure_view(Tfrm_ifc_view& window, const char* view, int choice) {
  window.workspace().tree_choice = choice;
  window.refresh_tree_grid();
  Ost_tree_grid& grid = *window.panel_widgets().grid;
  Ifc_Config& settings = *program_config();
  std::vector<std::pair<std::string, std::function<void()>>> rows = {
      {"expand_all", [&] { window.btn_expand_all_click(window.control("btn_expand_all")); }},
      {"collapse_all", [&] { window.btn_expand_all_click(window.control("btn_collapse_all")); }},
      {"level_5", [&] { window.expand_to_level(5); }},
  };
  Smp_Node* storey = first_storey(*window.get_model_tree());
  if (storey && choice == Tfrm_ifc_view::tree_structure) {
    rows.emplace_back("only_active_storey_unticked", [&] {
      settings.show_only_active = true;
      window.grid_checkbox_click(storey, false);
    });
  }
  if (choice != Tfrm_ifc_view::tree_structure) {
    rows.emplace_back("sort_by_name", [&] {
      const int col = grid.get_col_nr(4);
      window.grid_header_click(col, grid.CellRect(col, 0).left + 10);
    });
  }
  for (const auto& row : rows) {
    // Named, not bound: clang 14 refuses a lambda that captures a structured binding.
    const std::string& name = row.first;
    const std::function<void()>& body = row.second;
    // With the grid's own paint: the rows are recounted by then.
    const double s = seconds([&] {
      body();
      grid.repaint();
    });
    std::printf("%s_%s_s=%.4f\n%s_%s_within_budget=%d\n", view, name.c_str(), s, view,
                name.c_str(), s <= 1.0 ? 1 : 0);
  }
  std::printf("%s_rows=%d\n", view, grid.RowCount() - grid.FixedRows());
  if (storey && choice == Tfrm_ifc_view::tree_structure) {
    window.grid_checkbox_click(storey, false);
    settings.show_only_active = false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return run_with_model(
      argc, argv, "side-panel-bench",
      [](Tfrm_ifc_view& window, const std::string& file) {
        std::printf("file=%s\n", file.c_str());
        measure_view(window, "structure", Tfrm_ifc_view::tree_structure);
        measure_view(window, "layers", 7);
      },
      true);
}
