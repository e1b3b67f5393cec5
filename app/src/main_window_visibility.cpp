// Whole element classes taken out of the view or put back, and the partial transparency's step.
#include <QCursor>
#include <QMenu>

#include "foundation/ifc_config.h"
#include "foundation/shell_services.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "ifc/layer_tree_build.h"
#include "location_bar.h"
#include "main_window.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

// Takes elements out of the view and puts them back at two levels: by IFC type, through the active
// flag of matching nodes, and by whole file, by unlinking or relinking the file's root in the
// model tree. The type buttons set flags, then run a shared refresh that brings selection,
// colours, measurements and tree checks into line. The file route instead rebuilds what is derived
// from the tree's nodes. The remaining handlers step the partial alpha and open the grid caption's
// menu.
void Tfrm_ifc_view::set_type_active(int32_t type_id, bool active, bool refresh) {
  if (!model_tree) return;
  for (Smp_Node* n = model_tree->first_root(); n; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->type_id() == type_id) node->set_active(active);
  }
  if (!refresh || !renderer) return;
  renderer->update_colors(&renderer->view_options);
  renderer->update_projection_planes();
  renderer->invalidate(true);
}

void Tfrm_ifc_view::apply_shown_files() {
  if (!model_tree) return;
  // Emptied before any root is unlinked, so the bar does not go on showing a node that has left
  // the tree.
  clear_location_bar();
  Ifc_File_List& files = model_tree->opened_files();
  model_tree->begin_update();
  for (size_t i = 0; i < files.count(); ++i) {
    const Ifc_File* file = files.at(i);
    Smp_Node* root = file->root_node;
    if (!root) continue;
    // A root already on the right side is left where it is, so a repeated call moves nothing.
    const bool in_tree = root->tree() == model_tree.get();
    if (!file->shown && in_tree) {
      root->unlink();  // the model tree deletes roots left out when it goes
    } else if (file->shown && !in_tree) {
      // Roots stay in file order: after the newest earlier file that is shown.
      if (Smp_Node* previous = files.last_shown_root(static_cast<int>(i))) {
        // With files A, B and C of which A and C are shown, C goes in after A; the loop has
        // already settled the earlier roots.
        previous->insert_after(root);
      } else {
        model_tree->insert_root(root);
      }
    }
  }
  model_tree->end_update();
  model_tree->rebuild_node_table();
  model_tree->make_node_table_current();
  if (owned_layer_tree) {
    // The old branches go first, or the builders below would add to them.
    owned_layer_tree->types_root()->delete_children();
    build_type_branch(*model_tree, *owned_layer_tree);
    build_storey_branch(*model_tree, *owned_layer_tree);
    build_membership_branches(*model_tree, *owned_layer_tree);
  }
  refresh_tree_grid();
  if (renderer) {
    // Selection and measurements may refer to products of a file just taken out.
    renderer->clear_selection();
    renderer->clear_measurements();
    rebuild_view_lists();
    renderer->repaint();
  }
  if (renderer) commands::show_change_filter(workspace_);
  update_title(false);
  update_ribbon();
}

void Tfrm_ifc_view::rebuild_view_lists() {
  if (!renderer) return;
  renderer->rebuild_merged_storeys();
  const Vector3d spread = storey_spread();
  renderer->spread_storeys(spread.x, spread.y, spread.z);
  renderer->rebuild_product_list();
  renderer->minimap.needs_fit = true;
}

void Tfrm_ifc_view::refresh_after_visibility_change() {
  if (renderer) {
    renderer->rebuild_selection();
    renderer->update_colors(&renderer->view_options);
    renderer->update_projection_planes();
  }
  compute_measurement_result();
  // Objects left or entered the view: the frame starts again.
  if (renderer) renderer->invalidate(true);
  if (location_bar) location_bar->set_node(location_bar->current());
  refresh_tree_checks();
  const Ifc_Config* c = program_config();
  // The grid needs redrawing only when it is limited to active nodes.
  if (grid && c && c->show_only_active) grid->ForceRedraw(true);
}

void Tfrm_ifc_view::btn_hide_spaces_click(int) {
  set_type_active(ifc_type::IfcSpace, false, true);
  refresh_after_visibility_change();
}

void Tfrm_ifc_view::btn_show_spaces_click(int) {
  set_type_active(ifc_type::IfcSpace, true, true);
  refresh_after_visibility_change();
}

void Tfrm_ifc_view::btn_hide_grids_click(int) {
  // No refresh yet: the second call refreshes the renderer for both types.
  set_type_active(ifc_type::IfcGrid, false, false);
  set_type_active(ifc_type::IfcAnnotation, false, true);
  refresh_after_visibility_change();
}

void Tfrm_ifc_view::btn_show_grids_click(int) {
  // Annotations taken out with the grids stay out.
  set_type_active(ifc_type::IfcGrid, true, true);
  refresh_after_visibility_change();
}

void Tfrm_ifc_view::btn_transparency_increase_click(int) {
  uint8_t& partial_alpha = workspace_.partial_alpha;
  // Alternates 26 and 8; any other starting value goes to 26 first.
  partial_alpha = partial_alpha == 26 ? 8 : 26;
  if (renderer) {
    // At 255 or 0 the view keeps its alpha, and only the workspace's level changes.
    const uint8_t alpha = renderer->view_options.alpha;
    // Partial transparency in use: the view takes the new level at once.
    if (alpha != 255 && alpha != 0) {
      renderer->view_options.alpha = partial_alpha;
      if (Ifc_Config* config = program_config()) config->alpha_3d = partial_alpha;
    }
    renderer->update_colors(&renderer->view_options);
    renderer->repaint();
  }
}

void Tfrm_ifc_view::btn_64bit_click(int) {
  // A 64-bit program has no sibling to start; the button stays hidden.
}

// Keeps the menu id that bar_grid_caption_click opens; while it is 0, a click does nothing.
void Tfrm_ifc_view::set_up_list_popup(int menu, int) { set_up_controls_.list_popup = menu; }

void Tfrm_ifc_view::bar_grid_caption_click(int) {
  const int menu = set_up_controls_.list_popup;
  if (menu) ribbon->popup(menu, QCursor::pos());
}
