// The objects tab: show, hide or ghost the selection or the rest, keep that display for every
// later selection, the selection colour, group selection; and the common tail of every change
// of the selection, whoever made it.
#include <QMenu>

#include <algorithm>
#include <string>

#include "command_support.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "main_window.h"
#include "grids/ost_tree_grid.h"
#include "render/opengl_control.h"
#include "render/product_colours.h"
#include "ribbon_menu_proxy.h"
#include "ribbon_table.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

using commands::settings;

void Tfrm_ifc_view::set_up_view_popup(int menu, int) {
  set_up_controls_.view_popup = menu;
  if (renderer && renderer->control)
    renderer->control->PopupMenu = new Ribbon_Menu_Proxy(*ribbon, menu, this);
}

void Tfrm_ifc_view::viewer_popupPopup(int menu) {
  // The plug-ins' items of the last opening go: the menu starts again from its rows.
  const std::string name = control_name(menu);
  ribbon->begin_update();
  ribbon->clear_links(menu);
  for (const Ribbon_Row& row : ribbon_table())
    if (row.kind == Ribbon_Kind::link && row.container == name)
      add_ribbon_row(*ribbon, shape_of(row), ids_, {});
  ribbon->end_update();
  // Plug-ins put their items after the window's own.
  plugins.fire_context_menu(menu);
}

void Tfrm_ifc_view::apply_selection_display() {
  if (!renderer) return;
  IfcRenderer& view = *renderer;
  const Ifc_Config& config = settings();
  if (config.center_view) view.zoom_to_selection();
  if (config.keep_unselected_display) {
    switch (workspace_.rest_display) {
      case Rest_Display::hidden: view.isolate_selection(); break;
      case Rest_Display::ghosted: view.ghost_rest(); break;
      case Rest_Display::shown: view.show_all(); break;
    }
    view.update_projection_planes();
  }
  view.update_colors(&view.view_options);
}

void Tfrm_ifc_view::after_selection_change() {
  if (syncing_selection || !renderer) return;
  plugins.fire_selection_change(renderer->pick.highlighted_product);
  apply_selection_display();
  update_selection_buttons();
  renderer->invalidate(false);
}

void Tfrm_ifc_view::btn_select_groupClick(int) {
  if (!renderer || !model_tree) return;
  IfcRenderer& view = *renderer;
  // Copied first: selecting rebuilds nothing now, but the parents join the same list.
  std::vector<Ifc_Tree_Node*> selected(view.selecting.selection.begin(),
                                       view.selecting.selection.end());
  for (Ifc_Tree_Node* node : selected)
    if (Ifc_Tree_Node* parent = node ? node->parent_node() : nullptr)
      view.select_node(parent, true, false, false);
  view.rebuild_selection();
  after_selection_change();
  // The tree's rows of the whole groups show selected.
  if (grid) grid->InvalidateGrid();
}

void Tfrm_ifc_view::btn_activate_allClick(int) {
  if (!model_tree) return;
  for (Smp_Node* node = model_tree->first_root(); node; node = node->next_in_tree())
    static_cast<Ifc_Tree_Node*>(node)->set_active(true);
  refresh_after_visibility_change();
}

namespace commands {

template <void (IfcRenderer::*change)()>
void change_visibility(Workspace& w, Tag) {
  IfcRenderer& view = w.view();
  (view.*change)();
  view.update_colors(&view.view_options);
  view.update_projection_planes();
  view.invalidate(false);
}
template void change_visibility<&IfcRenderer::show_all>(Workspace&, Tag);
template void change_visibility<&IfcRenderer::show_selected>(Workspace&, Tag);
template void change_visibility<&IfcRenderer::hide_selected>(Workspace&, Tag);
template void change_visibility<&IfcRenderer::show_selected_transparent>(Workspace&, Tag);

void toggle_keep(Workspace& w, Tag) {
  const bool keep = !w.settings().keep_unselected_display;
  w.settings().keep_unselected_display = keep;
  w.view().selecting.keep_selection = keep;
  w.services().show_selection();
}

void choose_rest_display(Workspace& w, Tag display) {
  const Rest_Display chosen = Rest_Display(std::clamp(int(display), 0, int(Rest_Display::hidden)));
  w.rest_display = chosen;
  IfcRenderer& view = w.view();
  if (chosen == Rest_Display::ghosted) {
    view.show_rest_transparent();
  } else {
    if (chosen == Rest_Display::shown) view.show_rest();
    else view.hide_rest();
    view.update_projection_planes();
  }
  view.update_colors(&view.view_options);
  view.invalidate(false);
}

void toggle_selected_colour(Workspace& w, Tag) {
  ViewOptions& options = w.view().view_options;
  options.selection_colour = !options.selection_colour;
  w.view().update_colors(&options);
  w.view().invalidate(false);
}

void toggle_use_colours(Workspace& w, Tag) {
  const bool use = !w.settings().use_colors;
  w.settings().use_colors = use;
  ViewOptions& options = w.view().view_options;
  options.own_colours = use;
  // Plain colours only while the schedule shows its own colours over them.
  product_colour_function = options.schedule_colours && !use ? colour_plain : colour_by_kind;
  w.view().update_colors(&options);
  w.view().invalidate(false);
}

}  // namespace commands
