// The side panel's tree grid: the model structure or one branch of the layer tree as rows with
// check boxes, a chosen row selecting in the 3D view and a pick in the view moving the grid.
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "compare/revision_list.h"
#include "foundation/codepage.h"
#include "foundation/desktop_services.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/text_util.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_spatial.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "ifc/spatial_types.h"
#include "location_bar.h"
#include "main_window.h"
#include "ribbon_menu_proxy.h"
#include "side_panel.h"
#include "ui/ribbon/image_store.h"

namespace {

using namespace ifc_type;

// The data columns: their ids are the positions the handlers test.
enum Side_Column : int { col_tree = 0, col_check, col_revision, col_type, col_name, col_description };

const std::u16string& panel_text(const char* key) { return global_strings().get(key); }

// The model node a row stands for: itself in the structure view, the linked node in the others.
Ifc_Tree_Node* model_node_of(Smp_Node* node, bool structure) {
  // In the structure view the grid's rows are the model nodes, so the cast is free of lookup. In
  // the other views a row is a layer node, and the result is null when that node links to no model
  // node, so callers have to test it.
  if (!node) return nullptr;
  if (structure) return static_cast<Ifc_Tree_Node*>(node);
  return static_cast<Lay_Tree_Node*>(node)->linked_node();
}

// The tree grid with the check symbol of selected rows.
class Side_Tree_Grid : public Ost_tree_grid {
 public:
  using Ost_tree_grid::Ost_tree_grid;
  // Written by the grid's OnBeforeMouseDown handler and read by OnClickHead, which is given the
  // column but not the horizontal position that grid_header_click needs.
  int press_x = 0;  // where the last mouse press was: a header click sorts only well inside
  void draw_selected_mark(Canvas& canvas, const GridCellData& cell, const Rect& rect) {
    // The symbol gets the rightmost 14 pixels of the tree cell. In a cell narrower than that, max
    // keeps its left edge from passing the cell's own left edge.
    DrawCheckSymbol(canvas, cell.elem, {std::max(rect.left, rect.right - 14), rect.top, rect.right, rect.bottom});
  }
};

}  // namespace

// ---- texts the rows show

std::u16string side_panel::revision_text(const Ifc_Tree_Node* node) {
  const Ifc_Product* product = node ? node->get_product() : nullptr;
  // A negative index means no revision, and flags of exactly 1 mean no change. Flags of 1 together
  // with another bit, such as 3, still give a text.
  if (!product || product->revision_index() < 0 || product->change_flags() == 1) return {};
  char buffer[16];
  // The index is padded with blanks to three places, so 7 gives "rev  7" and 12 gives "rev 12".
  // The 16 bytes hold "rev", the longest int with its sign and the end mark.
  std::snprintf(buffer, sizeof buffer, "rev%3d", int(product->revision_index()));
  return utf8_to_utf16(buffer);
}

TColor side_panel::change_color(uint16_t change_flags) {
  // The mask keeps the bits 2, 4, 8, 16, 128 and 256 and drops the rest, so flags of 3 are judged
  // as 2 and come out red. When two kept bits are set together, as in 6, no case matches and the
  // result is clNotSet. Colour values hold red in the lowest byte, so 0x0000FF is red.
  switch (change_flags & 0x19E) {
    case 2: return TColor(0x0000FF);
    case 4: return TColor(0xFF0000);
    case 8:
    case 16: return mix_colors(TColor(0x0000FF), TColor(0xFF0000), 0);
    case 128:
    case 256: return TColor(0x6BC1FE);
    default: return clNotSet;
  }
}

std::u16string side_panel::model_node_description(const Ifc_Tree_Node* node) {
  if (!node) return {};
  const char16_t* description = node->get_description();
  std::u16string result;
  // Only a space has a long name to show, and the cast also covers a node whose object is missing
  // or of another class. A space with a long name but no description yields the name followed by a
  // bare line feed.
  if (node->type_id() == IfcSpace) {
    if (const auto* space = dynamic_cast<const Ifc_Spatial_Element*>(node->object());
        space && space->long_name() && *space->long_name()) {
      result = space->long_name();
      result += u'\n';
    }
  }
  if (description) result += description;
  return result;
}

std::u16string layer_node_description_text(const Lay_Tree_Node* node) {
  if (!node) return {};
  std::u16string result;
  // The long name comes from the linked model node's object, while the description further down is
  // the layer node's own. A layer node without a link therefore still shows its description.
  const Ifc_Tree_Node* linked = node->linked_node();
  if (linked && linked->type_id() == IfcSpace) {
    if (const auto* space = dynamic_cast<const Ifc_Spatial_Element*>(linked->object());
        space && space->long_name() && *space->long_name()) {
      result = space->long_name();
      result += u'\n';
    }
  }
  if (const char16_t* description = node->get_description()) result += description;
  return result;
}

bool side_panel::shown_in_structure(const Smp_Node* node, const Smp_Node* root, bool only_active) {
  // This test comes before the filter, so property branches stay out whether or not inactive
  // objects are shown. The cast requires a node of the model tree, which is why OnNodeCount leaves
  // the layer views before calling here.
  if (static_cast<const Ifc_Tree_Node*>(node)->type_id() == Ost_PropertyBranch) return false;
  // Nodes at the root's level or above it keep their rows even when inactive, so the filter cannot
  // take away the top of the tree.
  if (!only_active || !root || node->level() <= root->level()) return true;
  const int state = node->get_check();
  if (state == check_unchecked) return false;
  // Checked and partly checked nodes both stay: a partly checked one must remain as the way down
  // to its active children.
  if (state != check_none) return true;
  // The node has no box of its own, so the nearest ancestor that is plainly checked or unchecked
  // decides. Ancestors with no box or a partial check are passed over, and if the top is reached
  // without a decision the node is shown.
  for (const Smp_Node* up = node->get_parent(); up; up = up->get_parent()) {
    const int up_state = up->get_check();
    if (up_state == check_unchecked) return false;
    if (up_state == check_checked) return true;
  }
  return true;
}

// ---- the cells

namespace {

void fill_cell(GridCellData& cell, Smp_Node* node, bool structure) {
  // Header cells come through the same handler and keep the text the grid gave them.
  if (cell.row < cell.grid->FixedRows()) return;
  if (!node) {
    cell.set_spanning_text(panel_text("txt_no_data"));
    return;
  }
  // In a layer view the model node can be null, as a branch or group may have no linked node, so
  // the layer cases below test it. In the structure view it is the row's node and is used without
  // a test.
  Ifc_Tree_Node* model = model_node_of(node, structure);
  const auto* lay = structure ? nullptr : static_cast<Lay_Tree_Node*>(node);
  // The layer node's own type is taken in the layer views because it exists even where no model
  // node is linked.
  const int32_t type = structure ? model->type_id() : lay->type_id();
  // The branch headers of the layer views: one bold caption across the data columns.
  if (!structure && node->level() <= 1 && cell.data_col > col_revision) {
    // Each data column after the revision column gets the same rectangle and the same caption, so
    // the header reads as one text whichever of these cells is drawn.
    cell.rect = static_cast<Ost_column_grid*>(cell.grid)->RectAfter(col_revision, cell.row);
    cell.text = ifc_type_caption(type);
    cell.set_flags(cf_bold);
    cell.set_read_only();
    cell.set_painted_cell(true);
    return;
  }
  switch (cell.data_col) {
    case col_check:
      cell.set_flags(cf_check_box);
      // The state is read from the node on each call, so after a change of activity it is enough
      // to update the nodes and repaint the grid.
      cell.check_state = node->get_check();
      break;
    case col_revision:
      cell.text = side_panel::revision_text(model);
      break;
    case col_type: {
      // Nodes of this type show their own name in the type column instead of a type caption.
      if (structure && type == Ost_Nowe_Obiekty) {
        cell.text = model->get_name() ? model->get_name() : u"";
        break;
      }
      cell.text = ifc_type_caption(type);
      // A node without a product counts as unchanged, with flags of 1. For 1 change_color returns
      // clNotSet, so such rows are neither coloured nor made bold by the test below.
      const uint16_t flags = model && model->get_product() ? model->get_change_flags() : 1;
      if (structure) {
        if (type == Ost_PropertyBranch || flags != 1) cell.set_flags(cf_bold);
        cell.text_color = side_panel::change_color(flags);
      } else if (type == Ost_Typy || type == Ost_Groups || type == Ost_Systems ||
                 type == Ost_Zones || type == Ost_Layers) {
        cell.set_flags(cf_bold);
      }
      break;
    }
    case col_name: {
      const char16_t* name = structure ? model->get_name() : lay->get_name();
      if (name) cell.text = name;
      break;
    }
    case col_description:
      cell.text = structure ? side_panel::model_node_description(model)
                            : layer_node_description_text(lay);
      break;
    default: break;
  }
}

}  // namespace

// ---- set-up

void Tfrm_ifc_view::build_side_panel() {
  // The header menus' pictures, before any grid makes its menu.
  if (dlg_storage) Ost_column_grid::Images = &dlg_storage->images_grid;
  // The grid is kept under its own class as well as in the member, because the handlers below need
  // press_x and draw_selected_mark, which the base class lacks.
  auto* side_grid = new Side_Tree_Grid(grid_place);
  grid = side_grid;
  // The check box pictures are shared by the grids through a static member, so they are made once,
  // and only if nobody has supplied them yet.
  if (!Ost_standard_grid::CheckboxImages.images)
    Ost_standard_grid::CheckboxImages = Ost_standard_grid::style_checkbox_images(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid_place->layout()->addWidget(grid);
  // The entries must stand in the order of Side_Column, since the handlers compare data_col and
  // column ids with those constants.
  const GRID_COLUMN columns[] = {
      {"COL_TREE", u"", u"", 110, false},
      {"COL_CHECK", u"", u"", 22, false},
      {"COL_REV", panel_text("txt_col_revision"), u"rev000", 0, true},
      {"COL_TYPE", panel_text("txt_col_type"), u"IfcBuildingElementProxy", 0, false},
      {"COL_NAME", panel_text("txt_col_name"), u"Basic Wall:Generic - 200mm", 0, false},
      {"COL_DESC", panel_text("txt_col_description"), u"Description", 0, false},
  };
  INIT_GRID init;
  init.col_count = int(std::size(columns));
  init.row_count = 2;
  init.fixed_rows = 1;
  init.key = "grid_structure";
  init.title = panel_text("ifc.layers").substr(0, 127);
  init.tree_col = col_tree;
  init.align_col = col_description;
  // The grid is initialised with an empty node that the window owns. It is in use only until
  // clear_grid_roots at the end of the set-up takes the roots away.
  grid_root_placeholder = std::make_unique<Ifc_Tree_Node>();
  grid->init_grid(init, columns, grid_root_placeholder.get());
  set_up_grid_menus(*grid);
  grid->setOneLineList(true);
  // No fixed columns: the view starts at the tree column.
  grid->setLeftCol(0);
  grid->OnNodeCount = [this](Ost_tree_grid* sender, Smp_Node* node, bool& show) {
    // Returning here leaves show as the grid set it. The layer views filter by hiding nodes in
    // apply_revision_filter, and their nodes must not reach the cast in shown_in_structure.
    if (!workspace_.grid_shows_structure) return;
    const Ifc_Config* c = program_config();
    show = side_panel::shown_in_structure(node, sender->getRoot(), c && c->show_only_active);
  };
  grid->OnCellData = [this](Ost_standard_grid* sender, GridCellData& cell) {
    // The view kind is read at each call, not captured, so these handlers stay in place when the
    // view changes. It has to match the nodes the grid holds, which is why refresh_tree_grid
    // clears the roots before changing it.
    fill_cell(cell, static_cast<Ost_tree_grid*>(sender)->getNode(cell.row), workspace_.grid_shows_structure);
  };
  grid->OnCellFinish = [this, side_grid](Ost_standard_grid*, Canvas& canvas, const Rect& rect,
                                         GridCellData& cell) {
    if (cell.data_col != col_tree || cell.row < side_grid->FixedRows()) return;
    const Ifc_Tree_Node* model = model_node_of(side_grid->getNode(cell.row), workspace_.grid_shows_structure);
    if (model && model->is_selected()) side_grid->draw_selected_mark(canvas, cell, rect);
  };
  // The change state's cell in the colours of its row's change.
  grid->OnCellDrawBackground = [this, side_grid](Ost_standard_grid*, Canvas& canvas,
                                                 const Rect& rect, GridCellData& cell,
                                                 bool& default_drawing) {
    if (cell.data_col != col_revision || cell.row < side_grid->FixedRows()) return;
    Smp_Node* node = side_grid->getNode(cell.row);
    if (!node) return;
    // The return value tells the grid whether it still has to paint its default background. The
    // model node passed on may be null in a layer view.
    default_drawing = draw_change_background(side_grid, canvas, rect, cell,
                                             model_node_of(node, workspace_.grid_shows_structure));
  };
  grid->OnBeforeMouseDown = [side_grid](Ost_standard_grid*, Qt::MouseButton, Qt::KeyboardModifiers,
                                        int x, int) { side_grid->press_x = x; };
  grid->OnClickHead = [this, side_grid](Ost_standard_grid*, int col, int) {
    // Only the layer views sort by a header click; the structure view keeps the order of the model
    // tree.
    if (!workspace_.grid_shows_structure) grid_header_click(col, side_grid->press_x);
  };
  grid->OnSelectCell = [this](GridBase*, int, int row, bool&) { grid_select_row(row); };
  grid->OnCheckboxClick = [this](Ost_standard_grid* sender, const GridCellData& cell) {
    grid_checkbox_click(static_cast<Ost_tree_grid*>(sender)->getNode(cell.row),
                        is_alt_down());
  };
  // The property pages are built before the roots are cleared, because clear_grid_roots goes over
  // their grids as well.
  build_property_pages();
  clear_grid_roots();
  // This callback is the way from the 3D view to the grid; OnSelectCell above is the way back.
  // renderer_select_node sets syncing_selection so that the two do not call each other in a
  // circle.
  if (renderer) renderer->OnSelectNode = [this](IfcRenderer&) { renderer_select_node(); };
  const Ifc_Config* c = program_config();
  // A panel closed or on the merged storeys at the end of the last run opens on the structure.
  workspace_.tree_choice = c && c->tree != 0 ? tree_structure : 0;
  if (btn_only_active) btn_only_active->setChecked(c && c->show_only_active);
}

void Tfrm_ifc_view::set_up_grid_menus(Ost_tree_grid& which) {
  which.menu_action(Ost_column_grid::cmd_print)->setVisible(false);
}

void Tfrm_ifc_view::set_up_grid_popup(int menu, int) {
  // Each grid gets a proxy of its own for the same ribbon menu, with the window as its parent.
  for (Ost_tree_grid* which : {grid, grid_prop})
    if (which) which->setPopupMenu(0, new Ribbon_Menu_Proxy(*ribbon, menu, this));
}

Smp_Node* Tfrm_ifc_view::tree_view_root(int choice) const {
  if (!model_tree) return nullptr;
  if (choice == tree_structure) return model_tree->first_root();
  const Lay_Tree* layers = owned_layer_tree.get();
  if (!layers) return nullptr;
  auto first_child = [](const Lay_Tree_Node* branch) -> Smp_Node* {
    return branch ? branch->first_child() : nullptr;
  };
  // Choices 2 and 7 give a branch that is shown alone, and 3 gives the systems branch, whose
  // following siblings are shown too. Choices 4, 5, 6 and the merged storeys start at a branch's
  // first child, so the branch header has no row; an empty or missing branch gives null.
  switch (choice) {
    case 2: return layers->types_root();
    case 3: return layers->systems_branch();
    case 4: return first_child(layers->systems_branch());
    case 5: return first_child(layers->zones_branch());
    case 6: return first_child(layers->groups_branch());
    case 7: return layers->layers_branch();
    case tree_merged_storeys: return first_child(layers->storeys_root());
    default: return nullptr;
  }
}

std::u16string Tfrm_ifc_view::tree_view_caption(int choice) const {
  static const char* const keys[] = {"",          "txt_ifc_structure", "txt_types",
                                     "txt_groups2", "txt_systems",       "txt_zones",
                                     "txt_groups2", "txt_layers",        "txt_ifc_structure_merged"};
  // The choice is the index into the keys, so the range test must come first. Choice 0, a closed
  // panel, has no caption, and neither has any view before the layer tree exists.
  if (choice <= 0 || choice > tree_merged_storeys || !owned_layer_tree) return {};
  return global_strings().get(keys[choice]);
}

void Tfrm_ifc_view::clear_grid_roots() {
  // The location bar's buttons point to nodes as the rows do, so both must let go before nodes are
  // destroyed. show_tree_view relies on this when it rebuilds the storeys branch.
  if (location_bar) location_bar->set_node(nullptr);
  for (Ost_tree_grid* each : {grid, grid_prop, grid_location, grid_classification})
    if (each) each->ClearRoots();
}

void Tfrm_ifc_view::refresh_tree_checks() {
  if (!model_tree || !grid) return;
  if (workspace_.tree_choice == tree_structure) {
    // The states are updated from each top node in turn, as a model may have several roots. Only
    // the tree on show is updated; the other gets its turn when refresh_tree_grid switches to it.
    for (Smp_Node* n = model_tree->first_root(); n; n = n->next_sibling()) n->update_check_state();
  } else if (Smp_Node* root = tree_view_root(workspace_.tree_choice)) {
    for (Smp_Node* n = root; n; n = n->next_sibling()) n->update_check_state();
  }
  grid->InvalidateGrid();
}

void Tfrm_ifc_view::refresh_tree_grid() {
  if (Ifc_Config* c = program_config()) c->tree = CFG_TREE_type(workspace_.tree_choice);
  if (!grid) return;
  // Rebinding moves the current row: that is no choice of the user's.
  auto on_select = std::move(grid->OnSelectCell);
  // The handler is taken out for the whole rebinding and put back at the end. An early return in
  // between would leave the grid without it, and choosing a row would no longer select in the
  // view.
  grid->OnSelectCell = nullptr;
  grid->setSortColNumber(-1);
  // This holds back updates until UpdateView below; the roots, the root count and the view kind do
  // not fit together in between.
  grid->DontUpdateView();
  // The old rows go before the handlers read the nodes as the new view's kind.
  if (location_bar) location_bar->set_node(nullptr);
  grid->ClearRoots();
  workspace_.grid_shows_structure = workspace_.tree_choice == tree_structure;
  // With a count of 1 the grid shows the root alone, so the sibling branches stay out of the types
  // and layers views. With 0 the root's following siblings are shown as well.
  grid->setRootCount(workspace_.tree_choice == 2 || workspace_.tree_choice == 7 ? 1 : 0);
  if (!model_tree) {
    clear_grid_roots();
  } else if (workspace_.tree_choice != 0) {
    refresh_tree_checks();
    // The filter sets the nodes' hidden marks before setRoot reads the tree. It casts nodes to
    // layer nodes, so it must not run for the structure view.
    if (!workspace_.grid_shows_structure && has_revisions()) apply_revision_filter();
    // A view whose branch is missing (no systems, no zones) shows the "no data" row.
    grid->setRoot(tree_view_root(workspace_.tree_choice));
    show_object_properties(model_node_of(grid->get_current_node(), workspace_.grid_shows_structure));
  }
  grid->UpdateView();
  grid->OnSelectCell = std::move(on_select);
  if (pnl_name) update_panel_caption();
}

void Tfrm_ifc_view::collapse_tree_grid() {
  if (grid && grid->getRoot()) grid->change_all_state(false);
}

void Tfrm_ifc_view::empty_grids() { clear_grid_roots(); }

void Tfrm_ifc_view::show_change_column(bool shown) {
  if (grid) grid->setColHidden(col_revision, !shown);
}

// ---- selection, both ways

void Tfrm_ifc_view::grid_select_row(int row) {
  // syncing_selection is set while a pick in the 3D view moves the grid. Without this test the row
  // change would clear the picked selection and replace it with the row's whole subtree.
  if (!grid || syncing_selection || !renderer || !model_tree) return;
  Smp_Node* node = grid->getNode(row);
  if (!node) return;
  IfcRenderer& view = *renderer;
  if (workspace_.grid_shows_structure) {
    auto* model = static_cast<Ifc_Tree_Node*>(node);
    view.clear_selection();
    view.select_subtree(model, true, true);
    if (location_bar) location_bar->set_node(node);
    show_object_properties(model);
  } else {
    // The loop below may select many subtrees, so the updates are held until the matching resume.
    // Nothing between the two may return early.
    view.suspend_selection_updates();
    view.clear_selection();
    // The chosen node's object even when it is an opening; below it, openings stay out.
    if (Ifc_Tree_Node* linked = static_cast<Lay_Tree_Node*>(node)->linked_node())
      view.select_subtree(linked, true, false);
    for (Smp_Node* n = node->first_child(); n && n != node->next_after_subtree();
         n = n->next_in_tree()) {
      Ifc_Tree_Node* linked = static_cast<Lay_Tree_Node*>(n)->linked_node();
      if (linked && !linked->is_opening()) view.select_subtree(linked, true, false);
    }
    view.resume_selection_updates();
    Smp_Node* shown = nullptr;
    // In the merged view the layer node itself goes to the location bar, as one merged storey can
    // stand for more than its linked node.
    if (workspace_.tree_choice == tree_merged_storeys) {
      shown = node;
    } else {
      // A branch or group without a link shows the path of the first linked node met by going down
      // the first children. If that chain ends with none, the bar's buttons are released instead.
      for (Smp_Node* n = node; n && !shown; n = n->first_child())
        shown = static_cast<Lay_Tree_Node*>(n)->linked_node();
    }
    if (location_bar) {
      if (shown) location_bar->set_node(shown);
      else location_bar->release_buttons();
    }
    show_layer_node_properties(static_cast<Lay_Tree_Node*>(node));
  }
  after_selection_change();
  grid->InvalidateGrid();
}

void Tfrm_ifc_view::select_tree_node(Ifc_Tree_Node* node) {
  if (!grid || !node || workspace_.tree_choice == 0) return;
  // The merged view waits until the matching layer node is found and then shows that one, so the
  // bar holds a node of the tree on show.
  if (workspace_.tree_choice != tree_merged_storeys && location_bar) location_bar->set_node(node);
  if (workspace_.grid_shows_structure) {
    grid->select_node(node, false);
    return;
  }
  if (!owned_layer_tree) return;
  std::vector<Smp_Node*> branches;
  // This view shows three branches side by side, and they are searched in this order. A branch may
  // be null, which the loop below skips.
  if (workspace_.tree_choice == 3) {
    branches = {owned_layer_tree->systems_branch(), owned_layer_tree->zones_branch(),
                owned_layer_tree->groups_branch()};
  } else {
    Smp_Node* root = tree_view_root(workspace_.tree_choice);
    // Views showing the root and its following siblings search those too.
    for (Smp_Node* n = root; n; n = (workspace_.tree_choice == 2 || workspace_.tree_choice == 7) ? nullptr : n->next_sibling())
      branches.push_back(n);
  }
  for (Smp_Node* branch : branches) {
    if (!branch) continue;
    const Smp_Node* end = branch->next_after_subtree();
    for (Smp_Node* n = branch; n && n != end; n = n->next_in_tree()) {
      // The same model node can be linked from several layer nodes, for instance an object in two
      // groups. The first one in tree order is chosen and the search ends there.
      if (static_cast<Lay_Tree_Node*>(n)->linked_node() != node) continue;
      grid->select_node(n, false);
      if (workspace_.tree_choice == tree_merged_storeys && location_bar) location_bar->set_node(n);
      return;
    }
  }
}

void Tfrm_ifc_view::renderer_select_node() {
  if (!renderer) return;
  const auto& selection = renderer->selecting.selection;
  if (selection.count() > 0) {
    // The flag spans both calls because select_node may raise OnSelectCell at once. With several
    // objects picked, the grid and the properties follow the first.
    syncing_selection = true;
    select_tree_node(selection[0]);
    show_object_properties(selection[0]);
    syncing_selection = false;
  } else {
    // Nothing is selected any more, so the properties are emptied, while the grid's current row
    // stays where it is.
    if (location_bar) location_bar->release_buttons();
    show_object_properties(nullptr);
  }
  after_selection_change();
  if (grid) grid->InvalidateGrid();
}

void Tfrm_ifc_view::location_node_chosen(Smp_Node* node) {
  Ifc_Tree_Node* model_node = dynamic_cast<Ifc_Tree_Node*>(node);
  // The bar can hand over nodes of either tree. A layer node is turned into the model node it
  // links to, and if it has none the branch below selects the layer node's own row.
  if (auto* lay = dynamic_cast<Lay_Tree_Node*>(node)) model_node = lay->linked_node();
  if (!grid || !renderer) return;
  // The grid's own row selection selects in the view and shows the path.
  if (workspace_.tree_choice == tree_merged_storeys || !model_node) {
    if (grid->getRowFromNodesMap(node) >= 0 || dynamic_cast<Lay_Tree_Node*>(node)) {
      grid->select_node(node, false);
      grid_select_row(grid->Row());
    }
    return;
  }
  select_tree_node(model_node);
  if (grid->getNode(grid->Row()) != nullptr) grid_select_row(grid->Row());
}

// ---- check boxes

void Tfrm_ifc_view::grid_checkbox_click(Smp_Node* node, bool alt) {
  if (!node || !model_tree || !grid) return;
  auto set_subtree_active = [](Ifc_Tree_Node* top, bool active) {
    // The walk goes in tree order and stops at the first node after the subtree. For the last
    // subtree that is null, which ends the loop too.
    const Smp_Node* end = top->next_after_subtree();
    for (Smp_Node* n = top; n && n != end; n = n->next_in_tree())
      static_cast<Ifc_Tree_Node*>(n)->set_active(active);
  };
  auto deactivate_all = [this] {
    for (Smp_Node* n = model_tree->first_root(); n; n = n->next_in_tree())
      static_cast<Ifc_Tree_Node*>(n)->set_active(false);
  };
  if (workspace_.grid_shows_structure) {
    auto* model = static_cast<Ifc_Tree_Node*>(node);
    bool active = !model->is_active();
    // With Alt the clicked node is isolated: the whole model is switched off first and then only
    // this subtree on. The order matters, as the reverse would switch off the clicked node again.
    if (alt) {
      deactivate_all();
      active = true;
    }
    set_subtree_active(model, active);
  } else {
    auto* lay = static_cast<Lay_Tree_Node*>(node);
    Ifc_Tree_Node* linked = lay->linked_node();
    bool active;
    if (alt) {
      active = true;
      deactivate_all();
      if (owned_layer_tree) {
        for (Smp_Node* n = owned_layer_tree->first_root(); n; n = n->next_in_tree()) {
          auto* each = static_cast<Lay_Tree_Node*>(n);
          // A linked node's state lives in its model node, so that is switched off; only a node
          // without a link has its own mark cleared.
          if (each->linked_node()) each->linked_node()->set_active(false);
          else each->set_check_state(check_unchecked);
        }
      }
    } else if (linked && linked->is_product()) {
      // A product flips its own activity, whatever the state of the nodes below it.
      active = !linked->is_active();
    } else {
      // A header or group goes by its box: unchecked switches everything below it on, while
      // checked and partly checked both switch it off. A group with 2 of 5 members active
      // therefore ends with none, and a second click activates all 5.
      active = lay->check_state() == check_unchecked;
    }
    if (linked) linked->set_active(active);
    else lay->set_check_state(active ? check_checked : check_unchecked);
    const Smp_Node* end = node->next_after_subtree();
    for (Smp_Node* n = node->first_child(); n && n != end; n = n->next_in_tree()) {
      auto* each = static_cast<Lay_Tree_Node*>(n);
      // Only linked model nodes are switched here, each by itself. Nodes without a link below the
      // clicked one are passed over.
      if (each->linked_node()) each->linked_node()->set_active(active);
    }
  }
  show_object_properties(model_node_of(node, workspace_.grid_shows_structure));
  // Recounts the rows itself when only active objects have rows; otherwise only boxes change.
  refresh_after_visibility_change();
  update_selection_buttons();
}

// ---- expansion, revision filter and sorting

int Tfrm_ifc_view::expand_to_level(int level) {
  Smp_Node* first = grid ? grid->getRoot() : nullptr;
  if (!first) return 0;
  Smp_Node* last = first;
  // With a single root only its subtree counts. Otherwise the walk has to reach the end of the
  // last sibling's subtree, or the rows of the later roots would keep their old state.
  if (grid->RootCount() != 1)
    while (last->next_sibling()) last = last->next_sibling();
  const Smp_Node* end = last->next_after_subtree();
  int deepest = 0;
  for (Smp_Node* n = first; n && n != end;) {
    deepest = std::max(deepest, int(n->level()));
    // Levels start at 0, so a level of 2 opens nodes of level 0 and closes those of level 1, which
    // leaves two levels of rows in sight.
    n->set_expanded(n->level() < level - 1);
    // The test follows set_expanded because it depends on the new state. Subtrees just closed are
    // skipped, so deepest is the deepest level reached, not the depth of the whole tree.
    n = n->is_children_hidden() ? n->next_after_subtree() : n->next_in_tree();
  }
  grid->ForceRedraw(true);
  return deepest;
}

void Tfrm_ifc_view::spin_expand_change() {
  if (!spin_expand) return;
  const int level = spin_expand->value();
  const int deepest = expand_to_level(level);
  // Past the deepest level the edit shows the level that opens everything.
  if (grid && grid->getRoot() && deepest + 1 < level) {
    // Without the blocker setValue would emit valueChanged and run this method again. Example: a
    // value of 98 on a tree whose deepest level is 4 is set back to 5, since 4 + 1 is below 98.
    const QSignalBlocker quiet(spin_expand);
    spin_expand->setValue(std::max(1, deepest + 1));
  }
}

void Tfrm_ifc_view::expand_to_storeys() {
  if (!model_tree) return;
  // Everything is closed in a pass of its own first. Closing and opening in one pass would close
  // ancestors that an earlier storey had already opened.
  for (Smp_Node* n = model_tree->first_root(); n; n = n->next_in_tree())
    if (!n->is_children_hidden()) n->set_expanded(false);
  for (Smp_Node* n = model_tree->first_root(); n; n = n->next_in_tree()) {
    if (!ifc_is_storey_type(static_cast<Ifc_Tree_Node*>(n)->type_id())) continue;
    n->set_expanded(false);
    // Each ancestor up to the root is opened, since a single closed one would keep the storey out
    // of sight.
    for (Smp_Node* up = n->get_parent(); up; up = up->get_parent()) up->set_expanded(true);
  }
}

namespace {

Ifc_Product* linked_product(Smp_Node* node) {
  // The node must belong to the layer tree. Branches, groups without a link and linked nodes
  // without a product all give null, which the filter treats as nothing to judge.
  Ifc_Tree_Node* linked = static_cast<Lay_Tree_Node*>(node)->linked_node();
  return linked ? linked->get_product() : nullptr;
}

void set_subtree_hidden(Smp_Node* top, bool hidden) {
  const Smp_Node* end = top->next_after_subtree();
  for (Smp_Node* n = top; n && n != end; n = n->next_in_tree()) n->set_hidden(hidden);
}

// A shown node whose children are all hidden is hidden too, from the leaves up.
bool hide_emptied(Smp_Node* node) {
  // A node the filter has already hidden counts as not shown for its parent, and its children need
  // no visit.
  if (node->is_hidden()) return false;
  bool any_child = false;
  bool any_shown = false;
  for (Smp_Node* c = node->first_child(); c; c = c->next_sibling()) {
    any_child = true;
    // The call stands to the left of the or on purpose: the other way round, the first shown child
    // would stop the recursion into its later siblings and leave their emptied groups visible.
    any_shown = hide_emptied(c) || any_shown;
  }
  // A node without children is left as it is, so a leaf that the filter did not hide keeps its
  // row.
  if (any_child && !any_shown) node->set_hidden(true);
  return !node->is_hidden();
}

}  // namespace

void Tfrm_ifc_view::apply_revision_filter() {
  Smp_Node* root = tree_view_root(workspace_.tree_choice);
  const Ifc_Config* c = program_config();
  if (!root || !c) return;
  const bool current_only = (c->show & show_bit(SHOW_LAST_REVISION)) != 0;
  const bool changed_only = (c->show & show_bit(SHOW_ONLY_CHANGED)) != 0;
  if (changed_only) {
    // Everything from the root onwards is hidden first, then each match brings back its ancestors
    // and its whole subtree. Matches are found by a product with flags above 1, so unchanged
    // products appear only below a changed one.
    for (Smp_Node* n = root; n; n = n->next_in_tree()) n->set_hidden(true);
    for (Smp_Node* n = root; n;) {
      const Ifc_Product* product = linked_product(n);
      if (product && product->change_flags() > 1 &&
          (!current_only || product->is_latest_revision())) {
        for (Smp_Node* up = n->get_parent(); up; up = up->get_parent()) up->set_hidden(false);
        set_subtree_hidden(n, false);
        // The subtree has just been shown as a whole, so the search goes on after it; its nodes
        // need no test of their own.
        n = n->next_after_subtree();
      } else {
        n = n->next_in_tree();
      }
    }
  } else if (current_only) {
    for (Smp_Node* top = root; top; top = top->next_sibling()) {
      const Smp_Node* end = top->next_after_subtree();
      for (Smp_Node* n = top; n && n != end;) {
        const Ifc_Product* product = linked_product(n);
        if (product && !product->is_latest_revision()) {
          // An outdated product takes its whole subtree with it, even if something below it
          // belongs to the latest revision.
          set_subtree_hidden(n, true);
          n = n->next_after_subtree();
        } else {
          // Marks left by an earlier filter are cleared on the way, so the result does not depend
          // on what was hidden before.
          n->set_hidden(false);
          n = n->next_in_tree();
        }
      }
      // This has to follow the walk over the whole top branch, because only then is it known which
      // groups have lost all their children.
      hide_emptied(top);
    }
  } else {
    // With both filters off the marks must still be cleared, or nodes hidden by the last setting
    // would stay away.
    for (Smp_Node* n = root; n; n = n->next_in_tree()) n->set_hidden(false);
  }
}

namespace {

int by_name(Smp_Node* const* a, Smp_Node* const* b) {
  return natural_compare(static_cast<Lay_Tree_Node*>(*a)->get_name(),
                         static_cast<Lay_Tree_Node*>(*b)->get_name());
}
// Swapping the arguments reverses the order without negating the result.
int by_name_down(Smp_Node* const* a, Smp_Node* const* b) { return by_name(b, a); }
int by_description(Smp_Node* const* a, Smp_Node* const* b) {
  // The two texts are temporaries that live until the comparison returns, so the pointers stay
  // valid for it. They are built anew for each comparison, with a space's long name in front as in
  // the cell.
  return natural_compare(layer_node_description_text(static_cast<Lay_Tree_Node*>(*a)).c_str(),
                         layer_node_description_text(static_cast<Lay_Tree_Node*>(*b)).c_str());
}
int by_description_down(Smp_Node* const* a, Smp_Node* const* b) { return by_description(b, a); }

}  // namespace

void Tfrm_ifc_view::grid_header_click(int col, int x) {
  if (!grid || workspace_.grid_shows_structure || col < 0) return;
  // The clicked position is turned into the column's id before it is compared, as the two need not
  // agree.
  const int id = grid->get_col_id(col);
  if (id != col_name && id != col_description) return;
  const Rect cell = grid->CellRect(col, 0);
  // A press within 3 pixels of either edge is ignored, as it belongs to dragging the column
  // border. For a header from 100 to 200, only presses from 104 to 196 sort.
  if (x <= cell.left + 3 || x >= cell.right - 3) return;
  // Another column starts upwards, and a further click on the same one turns the direction round.
  // refresh_tree_grid resets the column to -1, so the first click after a change of view sorts
  // upwards again.
  if (grid->SortColNumber() != col) {
    grid->setSortColNumber(col);
    grid->setSortColType(sctUp);
  } else {
    grid->setSortColType(grid->SortColType() == sctUp ? sctDown : sctUp);
  }
  const bool up = grid->SortColType() == sctUp;
  const Smp_Node::Compare compare = id == col_name ? (up ? by_name : by_name_down)
                                                   : (up ? by_description : by_description_down);
  if (Smp_Node* first = grid->getRoot()) {
    // The children of each root on show are sorted, while the roots keep their places. With a root
    // count of 1 the siblings are not on show and are left alone.
    for (Smp_Node* top = first; top; top = grid->RootCount() == 1 ? nullptr : top->next_sibling())
      top->sort_children(compare, true);
  }
  grid->ForceRedraw(true);
}
