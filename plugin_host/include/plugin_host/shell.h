#pragma once
// What the plug-in container asks of the main window. The window implements it; the container
// reaches the window only through it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class IfcRenderer;
class Ifc_Tree;
class QTabWidget;
class Ribbon;
class Lay_Tree;
class QWidget;
class Ifc_Tree_Node;
class Smp_Node;

namespace plugin {

class Main_Thread_Call;

class Shell {
 public:
  virtual ~Shell() = default;

  // Posts a call of another thread to the main window (message 5055); the window's handler
  // passes it to PluginContainer::dispatch_call on the main thread.
  virtual void post_plugin_call(std::shared_ptr<Main_Thread_Call> call) = 0;

  // The 3D view and the loaded model (null when none).
  virtual IfcRenderer* plugin_renderer() { return nullptr; }
  virtual Ifc_Tree* plugin_model_tree() { return nullptr; }
  virtual Lay_Tree* plugin_layer_tree() { return nullptr; }
  // The path of the opened model or project file; empty when nothing is open.
  virtual const std::u16string& plugin_opened_path() {
    static const std::u16string none;
    return none;
  }
  // The open command on a model, zipped model or project file: false only when it cannot be
  // loaded (true also when the user cancels at the question about unsaved data).
  virtual bool plugin_open_file(const std::u16string& path) {
    (void)path;
    return false;
  }
  // The save command: the open project is written in place, otherwise a name is asked for.
  virtual bool plugin_save_project() { return false; }
  // The main window's native id, given to each plug-in when it loads.
  virtual uintptr_t plugin_window_id() { return 0; }
  // The ribbon control, for the debugging export.
  virtual void* plugin_ribbon() { return nullptr; }
  // Shows a message about a plug-in in the program's message dialog.
  virtual void show_plugin_message(const std::u16string& text) { (void)text; }
  // Deletes the widgets whose deletion was deferred, before a plug-in library is freed.
  virtual void flush_deferred_deletions() {}
  // An informative message (not a warning), such as the list of saved plug-in updates.
  virtual void show_plugin_notice(const std::u16string& text) { show_plugin_message(text); }
  // The parent of the plug-in updates' progress windows.
  virtual QWidget* plugin_dialog_owner() { return nullptr; }
  // The program's running lock, released while plug-in updates are fetched.
  virtual void release_running_lock() {}
  virtual void take_running_lock() {}
  // The side panel shows the structure tree, and the property grid when asked; when that changed
  // anything the panel is laid out again and the view redrawn. True when something changed.
  virtual bool plugin_show_structure_grid(bool with_properties) {
    (void)with_properties;
    return false;
  }
  // The positions of the storey spread track bars (x, y, z).
  virtual std::array<int32_t, 3> plugin_storey_spread() { return {0, 0, 0}; }
  // Sets the storey spread track bars without running their command (and enables their reset
  // button when any is not 0); returns the positions taken, within the bars' ranges.
  virtual std::array<int32_t, 3> plugin_set_storey_spread(const std::array<int32_t, 3>& positions) {
    return positions;
  }

  // Where plug-ins put their commands and pages: the window's ribbon layer, the ids of its
  // controls by name (tab_plugins, bar_plugins, viewer_popup, popup_plugin_gallery; 0 when
  // unknown) and the side panel's page control. Null without a window.
  virtual Ribbon* plugin_ribbon_layer() { return nullptr; }
  virtual int plugin_control(std::string_view name) { (void)name; return 0; }
  virtual QTabWidget* plugin_page_control() { return nullptr; }

  // ---- the window's commands that plug-in operations on selection, visibility and colours run
  // The refresh after node states changed: selection, colours, projection planes, the
  // measurement result, the location bar, redraw.
  virtual void plugin_refresh_after_visibility_change() {}
  // The selection display rules: centring on the selection, the kept display of the unselected
  // objects, colours.
  virtual void plugin_apply_selection_display() {}
  // The selection-colour option shown on its ribbon button.
  virtual void plugin_show_selection_colour(bool on) { (void)on; }
  // The side panel follows the current object (null: none): its tree row (without selecting
  // anew), the location bar, the property pages, the tree's check marks, the measurement buttons.
  virtual void plugin_show_current_object(Ifc_Tree_Node* node) { (void)node; }
  // Makes the row of `row` the current row of the property grid, in `column`.
  virtual void plugin_show_property_row(Smp_Node* row, int column) { (void)row, (void)column; }

  // ---- the view modes and camera commands that plug-in camera operations run
  // The 3D view with the field of view (0 orthographic); from the 2D mode it swaps cameras.
  virtual void plugin_set_3d_view(double field_of_view) { (void)field_of_view; }
  // The 2D-projection mode; from 3D it swaps cameras.
  virtual void plugin_set_2d_view() {}
  // The flattened projections beside the model.
  virtual void plugin_show_projections() {}
  // The ribbon's buttons follow the view's state.
  virtual void plugin_update_ribbon() {}

  // ---- the measure commands that plug-in measurement operations run
  // The clear command: the view's measurements cleared, colours, redraw, the (empty) result.
  virtual void plugin_clear_measurements() {}
  // The measure tab made the active one unless it is.
  virtual void plugin_show_measure_tab() {}
  // Recomputes and shows the result (telling the plug-ins when the view measures).
  virtual void plugin_compute_measurement_result() {}
  // The rounding picker shows the number of decimals.
  virtual void plugin_show_rounding(int32_t decimals) { (void)decimals; }
  // The weight button's caption back to the weight, the density presets released.
  virtual void plugin_show_weight_caption() {}
};

}  // namespace plugin
