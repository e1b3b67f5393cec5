// The window's side of what plug-ins do to the model and the view: each runs the code of the
// window's own commands.
#include "command_support.h"
#include "grids/ost_tree_grid.h"
#include "location_bar.h"
#include "main_window.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

void Tfrm_ifc_view::plugin_refresh_after_visibility_change() { refresh_after_visibility_change(); }

void Tfrm_ifc_view::plugin_apply_selection_display() { apply_selection_display(); }

// The plug-in has set the view's selection colour already: its rule shows it.
void Tfrm_ifc_view::plugin_show_selection_colour(bool) { update_ribbon(); }

void Tfrm_ifc_view::plugin_show_current_object(Ifc_Tree_Node* node) {
  if (node) {
    // The tree's row follows without selecting the object anew.
    syncing_selection = true;
    select_tree_node(node);
    syncing_selection = false;
  } else if (location_bar) {
    location_bar->release_buttons();
  }
  show_object_properties(node);
  refresh_tree_checks();
  if (grid) grid->InvalidateGrid();
  update_selection_buttons();
}

void Tfrm_ifc_view::plugin_show_property_row(Smp_Node* row, int column) {
  if (!grid_prop || !row) return;
  grid_prop->select_node(row, false);
  if (grid_prop->getRowFromNodesMap(row) >= 0) grid_prop->setCol(column);
}

void Tfrm_ifc_view::plugin_set_3d_view(double field_of_view) {
  if (renderer) commands::set_3d_view(workspace_, field_of_view);
}

void Tfrm_ifc_view::plugin_set_2d_view() {
  if (renderer) commands::set_2d_view(workspace_);
}

void Tfrm_ifc_view::plugin_show_projections() {
  if (renderer) commands::show_projections(workspace_);
}

void Tfrm_ifc_view::plugin_update_ribbon() { update_ribbon(); }

void Tfrm_ifc_view::plugin_clear_measurements() {
  if (renderer) commands::clear_measurements(workspace_, 0);
}

void Tfrm_ifc_view::plugin_show_rounding(int32_t decimals) {
  if (round_picker) round_picker->set_value(decimals);
}

void Tfrm_ifc_view::set_up_measure_tab(int tab, int) { set_up_controls_.measure_tab = tab; }

void Tfrm_ifc_view::plugin_show_measure_tab() {
  const int tab = set_up_controls_.measure_tab;
  if (ribbon->active_tab() != tab) ribbon->set_active_tab(tab);
}

void Tfrm_ifc_view::plugin_compute_measurement_result() { compute_measurement_result(); }
