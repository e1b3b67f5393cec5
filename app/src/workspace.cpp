// The window's side of the workspace: what its commands ask to be shown, shown in its widgets.
#include "main_window.h"
#include "workspace.h"

namespace {

class Window_Services final : public Workspace_Services {
 public:
  explicit Window_Services(Tfrm_ifc_view& window) : window_(window) {}
  void show_measurement() override { window_.compute_measurement_result(); }
  void show_lighting() override { window_.load_metallic_texture(); }
  void show_selection() override { window_.after_selection_change(); }
  void show_side_panel() override { window_.update_side_panel(); }
  void show_tree() override { window_.refresh_tree_grid(); }
  void show_change_filter() override { window_.show_change_filter(); }
  void show_schedule_day() override { window_.show_schedule_day(); }

 private:
  Tfrm_ifc_view& window_;
};

}  // namespace

std::unique_ptr<Workspace_Services> make_window_services(Tfrm_ifc_view& window) {
  return std::make_unique<Window_Services>(window);
}
