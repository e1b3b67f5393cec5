// The side panel's tree grid on the house: the root of every view, rows chosen in the grid
// selecting in the view and picks in the view moving the grid, the location bar's choice, check
// boxes with and without Alt, the only-active filter and views without a branch.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/codepage.h"
#include "grids/ost_tree_grid.h"
#include "render/render.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "location_bar.h"
#include "ifc/ifc_materials.h"
#include "property_pages.h"
#include "side_panel.h"
#include "unplaced_house.h"

namespace {

using app_test::Window_Fixture;

using app_test::first_of_type;

// The grid's row texts of one column, data rows only.
std::vector<std::u16string> column_texts(Ost_tree_grid& grid, int col) {
  std::vector<std::u16string> texts;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
    texts.push_back(grid.getCellText(grid.get_col_nr(col), row));
  return texts;
}

struct Side_Fixture {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  Side_Fixture() {
    w.resize(1000, 700);
    w.show();
    w.workspace().tree_choice = Tfrm_ifc_view::tree_structure;
    EXPECT_TRUE(w.load_file(app_test::sample_path("house-ifc4.ifc")));
  }
  Ost_tree_grid& grid() { return *w.panel_widgets().grid; }
  bool selected(Ifc_Tree_Node* node) {
    const auto& list = w.get_renderer()->selecting.selection;
    for (uint32_t i = 0; i < list.count(); ++i)
      if (list[i] == node) return true;
    return false;
  }
};

TEST(SidePanel, EveryViewShowsItsRootAndCaption) {
  Side_Fixture f;
  Tfrm_ifc_view& w = f.w;
  Lay_Tree& layers = *w.layer_tree();
  struct Case {
    int choice;
    Smp_Node* root;
    const char* caption_key;
  };
  const Case cases[] = {
      {0, nullptr, ""},
      {1, w.get_model_tree()->first_root(), "txt_ifc_structure"},
      {2, layers.types_root(), "txt_types"},
      {3, layers.systems_branch(), "txt_groups2"},
      {4, layers.systems_branch()->first_child(), "txt_systems"},
      {5, layers.zones_branch()->first_child(), "txt_zones"},
      {6, layers.groups_branch()->first_child(), "txt_groups2"},
      {7, layers.layers_branch(), "txt_layers"},
      {8, layers.storeys_root()->first_child(), "txt_ifc_structure_merged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    EXPECT_EQ(w.tree_view_root(c.choice), c.root);
    EXPECT_EQ(w.tree_view_caption(c.choice),
              *c.caption_key ? global_strings().get(c.caption_key) : std::u16string());
  }
  // The types view shows the types root alone, not the storeys and container after it.
  w.workspace().tree_choice = 2;
  w.refresh_tree_grid();
  ASSERT_GT(f.grid().RowCount(), f.grid().FixedRows());
  for (int row = f.grid().FixedRows(); row < f.grid().RowCount(); ++row) {
    Smp_Node* node = f.grid().getNode(row);
    ASSERT_NE(node, nullptr);
    Smp_Node* top = node;
    while (top->get_parent()) top = top->get_parent();
    EXPECT_EQ(top, layers.types_root());
  }
}

TEST(SidePanel, ARowChosenSelectsInTheViewAndAPickMovesTheGrid) {
  Side_Fixture f;
  Tfrm_ifc_view& w = f.w;
  Ifc_Tree_Node* storey = first_of_type(*w.get_model_tree(), ifc_type::IfcBuildingStorey);
  ASSERT_NE(storey, nullptr);
  // The storey's row: the storey and its elements are selected, and the bar shows the storey.
  f.grid().select_node(storey, false);
  EXPECT_EQ(f.grid().get_current_node(), storey);
  EXPECT_TRUE(f.selected(storey));
  EXPECT_GT(w.get_renderer()->selecting.selection.count(), 1u);
  ASSERT_FALSE(w.status_widgets().location_bar->path().empty());
  EXPECT_EQ(w.status_widgets().location_bar->path().back(), storey);

  // A pick of a wall in the view: the grid opens the storey down to the wall's row.
  Ifc_Tree_Node* wall = first_of_type(*w.get_model_tree(), ifc_type::IfcWall);
  if (!wall) wall = first_of_type(*w.get_model_tree(), ifc_type::IfcWallStandardCase);
  ASSERT_NE(wall, nullptr);
  w.get_renderer()->select_only(wall);
  w.renderer_select_node();
  EXPECT_EQ(f.grid().get_current_node(), wall);
  EXPECT_EQ(w.status_widgets().location_bar->path().back(), wall);
  // Moving the grid to the pick did not select anew: the wall alone stays selected.
  EXPECT_TRUE(f.selected(wall));
  EXPECT_FALSE(f.selected(storey));

  // The location bar's choice: the grid moves to the node and the view selects it.
  w.location_node_chosen(storey);
  EXPECT_EQ(f.grid().get_current_node(), storey);
  EXPECT_TRUE(f.selected(storey));

  // A pick of nothing releases the bar's buttons and keeps the grid's row.
  w.get_renderer()->clear_selection();
  w.renderer_select_node();
  EXPECT_EQ(f.grid().get_current_node(), storey);
}

TEST(SidePanel, ALayerRowSelectsItsMembersWithoutOpeningsAndTheGridFindsAPick) {
  Side_Fixture f;
  Tfrm_ifc_view& w = f.w;
  w.workspace().tree_choice = 2;  // types
  w.refresh_tree_grid();
  Lay_Tree_Node* types = w.layer_tree()->types_root();
  f.grid().select_node(types, false);
  ASSERT_EQ(f.grid().get_current_node(), types);
  uint32_t products = 0;
  for (uint32_t i = 0; i < w.get_renderer()->selecting.selection.count(); ++i) {
    EXPECT_FALSE(w.get_renderer()->selecting.selection[i]->is_opening());
    ++products;
  }
  EXPECT_GT(products, 0u);

  Ifc_Tree_Node* door = first_of_type(*w.get_model_tree(), ifc_type::IfcDoor);
  ASSERT_NE(door, nullptr);
  w.get_renderer()->select_only(door);
  w.renderer_select_node();
  auto* row_node = static_cast<Lay_Tree_Node*>(f.grid().get_current_node());
  ASSERT_NE(row_node, nullptr);
  EXPECT_EQ(row_node->linked_node(), door);
}

// The house with a wall and an assembly of two posts that no storey holds: each is listed below
// the node of unplaced products (the location bar shows its picture), drawn, chosen from the
// tree, picked in the view, and measured by the volume command.
TEST(SidePanel, ProductsOutsideTheStructureAreListedDrawnChosenPickedAndMeasured) {
  app_test::Temp_Dir folder;
  const std::filesystem::path file = folder.path() / "house-unplaced.ifc";
  std::ofstream(file, std::ios::binary) << unplaced_house::text(CORVANE_SAMPLES_DIR);
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  w.resize(1000, 700);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, test_support::event_bound_ms));
  w.workspace().tree_choice = Tfrm_ifc_view::tree_structure;
  ASSERT_TRUE(w.load_file(utf8_to_utf16(file.string())));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w.get_renderer()->render && w.get_renderer()->frame.complete(); },
      test_support::event_bound_ms));
  Ost_tree_grid& grid = *w.panel_widgets().grid;
  IfcRenderer& view = *w.get_renderer();
  Ifc_Tree_Node* unplaced = first_of_type(*w.get_model_tree(), ifc_type::Ost_Nieumieszczone);
  ASSERT_NE(unplaced, nullptr);
  EXPECT_EQ(unplaced->parent_node(), w.get_model_tree()->first_root());
  EXPECT_EQ(w.location_bar_image_index(unplaced->type_id()), 111);
  w.get_ribbon()->set_active_tab(w.control("tab_measure"));
  const struct {
    const char* name;
    double volume;
  } cases[] = {
      {unplaced_house::wall_name, unplaced_house::wall_volume},
      {unplaced_house::post_names[0], unplaced_house::post_volume},
      {unplaced_house::post_names[1], unplaced_house::post_volume},
  };
  const auto is_below = [](const Ifc_Tree_Node* node, const Ifc_Tree_Node* ancestor) {
    for (const Ifc_Tree_Node* n = node; n; n = n->parent_node())
      if (n == ancestor) return true;
    return false;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ifc_Tree_Node* node = app_test::first_named(*w.get_model_tree(), utf8_to_utf16(c.name));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(is_below(node, unplaced));
    Ifc_Product* product = node->get_product();
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(product->has_geometry());

    // Chosen from the tree: selected in the view, and the bar's path runs through the node.
    view.clear_selection();
    grid.select_node(node, false);
    EXPECT_EQ(grid.get_current_node(), node);
    const auto& selection = view.selecting.selection;
    EXPECT_EQ(selection.count(), 1u);
    EXPECT_TRUE(selection.count() == 1 && selection[0] == node);
    const auto& bar_path = w.status_widgets().location_bar->path();
    EXPECT_NE(std::find(bar_path.begin(), bar_path.end(), unplaced), bar_path.end());

    // Picked in the view at the middle of its top face.
    Vector3d min, max;
    ASSERT_TRUE(product->get_world_box(min, max));
    const Vector3d top((min.x + max.x) / 2, (min.y + max.y) / 2, max.z);
    ASSERT_TRUE(view.make_current());
    glViewport(0, 0, view.render->viewport_width(), view.render->viewport_height());
    view.set_projection(true);
    view.camera.apply_view();
    const Vector3d pixel = view.render->project(top);
    view.render_pick_image(false, int32_t(pixel.x), int32_t(pixel.y));
    EXPECT_EQ(view.read_pick(int32_t(pixel.x), int32_t(pixel.y), true), product);
    view.clear_selection();
    view.select_only(node);
    w.renderer_select_node();
    EXPECT_EQ(grid.get_current_node(), node);

    // Measured: the volume of the selection is its body's.
    view.clear_selection();
    view.select_node(node, true, false, false);
    view.rebuild_selection();
    ASSERT_TRUE(w.get_ribbon()->click(w.control("btn_volume_from_selection")));
    EXPECT_NEAR(w.workspace().measurement.value, c.volume, 1e-6);
  }
  // The window as the user sees it with the last post chosen: the tree open down to it below the
  // node, the location bar's path through the node with its picture.
  w.get_ribbon()->set_active_tab(w.control("tab_view"));
  grid.select_node(
      app_test::first_named(*w.get_model_tree(), utf8_to_utf16(unplaced_house::post_names[1])),
      false);
  QCoreApplication::processEvents();
  QDir().mkpath(QStringLiteral(APP_PICTURES_DIR));
  EXPECT_TRUE(w.grab().toImage().save(QStringLiteral(APP_PICTURES_DIR "/side-panel-unplaced.png")));

  // A project file keeps them: written, opened again, listed and drawn as before.
  const std::u16string project = utf8_to_utf16((folder.path() / "house.QPF").string());
  ASSERT_TRUE(w.write_project_file(project));
  ASSERT_TRUE(w.load_file(project));
  EXPECT_EQ(w.get_model_tree()->opened_files().at(0)->path, project + u"|house-unplaced.ifc");
  unplaced = first_of_type(*w.get_model_tree(), ifc_type::Ost_Nieumieszczone);
  ASSERT_NE(unplaced, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ifc_Tree_Node* node = app_test::first_named(*w.get_model_tree(), utf8_to_utf16(c.name));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(is_below(node, unplaced));
    EXPECT_TRUE(node->get_product() && node->get_product()->has_geometry());
  }
}

TEST(SidePanel, CheckBoxesActivateSubtreesAndAltMakesTheChoiceExclusive) {
  Side_Fixture f;
  Tfrm_ifc_view& w = f.w;
  Ifc_Tree_Node* storey = first_of_type(*w.get_model_tree(), ifc_type::IfcBuildingStorey);
  Ifc_Tree_Node* door = first_of_type(*w.get_model_tree(), ifc_type::IfcDoor);
  ASSERT_TRUE(storey && door);
  auto all_inactive_but = [&](const Ifc_Tree_Node* keep) {
    const Smp_Node* end = keep->next_after_subtree();
    for (Smp_Node* n = w.get_model_tree()->first_root(); n; n = n->next_in_tree()) {
      bool inside = false;
      for (const Smp_Node* m = keep; m && m != end; m = m->next_in_tree()) inside = inside || m == n;
      if (static_cast<Ifc_Tree_Node*>(n)->is_active() != inside) return false;
    }
    return true;
  };
  // A plain click on an active storey deactivates it with all it holds.
  w.grid_checkbox_click(storey, false);
  EXPECT_FALSE(storey->is_active());
  EXPECT_FALSE(door->is_active());
  EXPECT_EQ(storey->check_state(), 0);
  w.grid_checkbox_click(storey, false);
  EXPECT_TRUE(door->is_active());
  // Alt: only the door is left active.
  w.grid_checkbox_click(door, true);
  EXPECT_TRUE(all_inactive_but(door));

  // In a layer view: Alt on a type's group activates only that group's products.
  for (Smp_Node* n = w.get_model_tree()->first_root(); n; n = n->next_in_tree())
    static_cast<Ifc_Tree_Node*>(n)->set_active(true);
  w.workspace().tree_choice = 2;
  w.refresh_tree_grid();
  Lay_Tree_Node* door_group = nullptr;
  for (Smp_Node* n = w.layer_tree()->types_root(); n && !door_group; n = n->next_in_tree()) {
    auto* lay = static_cast<Lay_Tree_Node*>(n);
    if (lay->linked_node() == door) door_group = lay->parent_lay();
  }
  ASSERT_NE(door_group, nullptr);
  w.grid_checkbox_click(door_group, true);
  EXPECT_TRUE(door->is_active());
  EXPECT_FALSE(storey->is_active());
  Ifc_Tree_Node* slab = first_of_type(*w.get_model_tree(), ifc_type::IfcSlab);
  if (slab) {
    EXPECT_FALSE(slab->is_active());
  }
}

TEST(SidePanel, OnlyActiveHidesAnUntickedStoreysElements) {
  Side_Fixture f;
  Tfrm_ifc_view& w = f.w;
  f.fixture.settings().show_only_active = true;
  f.grid().change_all_state(true);
  Ifc_Tree_Node* door = first_of_type(*w.get_model_tree(), ifc_type::IfcDoor);
  ASSERT_NE(door, nullptr);
  EXPECT_GE(f.grid().getRowFromNodesMap(door), 0);
  Smp_Node* storey = door;
  while (storey && static_cast<Ifc_Tree_Node*>(storey)->type_id() != ifc_type::IfcBuildingStorey)
    storey = storey->get_parent();
  ASSERT_NE(storey, nullptr);
  w.grid_checkbox_click(storey, false);
  EXPECT_EQ(f.grid().getRowFromNodesMap(door), -1);
  // A property branch never gets a row.
  for (int row = f.grid().FixedRows(); row < f.grid().RowCount(); ++row) {
    auto* node = static_cast<Ifc_Tree_Node*>(f.grid().getNode(row));
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->type_id(), ifc_type::Ost_PropertyBranch);
  }
}

TEST(SidePanel, AViewWithoutItsBranchShowsTheNoDataRowAndClosingEmptiesTheGrid) {
  Side_Fixture f;
  Tfrm_ifc_view& w = f.w;
  // The house has no systems: the systems view shows one "no data" row.
  ASSERT_EQ(w.tree_view_root(4), nullptr);
  w.workspace().tree_choice = 4;
  w.refresh_tree_grid();
  EXPECT_EQ(column_texts(f.grid(), 4).size(), 1u);
  EXPECT_EQ(f.grid().getNode(f.grid().FixedRows()), nullptr);
  // Clicking that row selects nothing and loses nothing.
  f.grid().SelectRow(f.grid().FixedRows());
  EXPECT_EQ(w.get_renderer()->selecting.selection.count(), 0u);
  w.workspace().tree_choice = Tfrm_ifc_view::tree_structure;
  w.refresh_tree_grid();
  EXPECT_NE(f.grid().getRoot(), nullptr);
  w.close_model();
  EXPECT_EQ(f.grid().getRoot(), nullptr);
  EXPECT_TRUE(w.status_widgets().location_bar->path().empty());
}

TEST(SidePanel, RowTextsOfRevisionsChangesAndSpaces) {
  EXPECT_EQ(side_panel::change_color(1), clNotSet);
  EXPECT_EQ(side_panel::change_color(2), TColor(0x0000FF));
  EXPECT_EQ(side_panel::change_color(4), TColor(0xFF0000));
  EXPECT_EQ(side_panel::change_color(128), TColor(0x6BC1FE));
  EXPECT_EQ(side_panel::change_color(256 | 1), TColor(0x6BC1FE));
  EXPECT_EQ(side_panel::change_color(8), side_panel::change_color(16));
  EXPECT_EQ(side_panel::revision_text(nullptr), u"");
}

TEST(PropertyPages, ClassificationRowsFollowSourcesAndEndOnALoop) {
  Ifc_Classification scheme;
  scheme.name = u"Uniclass";
  scheme.source = u"NBS";
  Ifc_Classification_Reference reference;
  reference.name = u"Walls";
  reference.location = u"https://example.org/walls";
  reference.classification = &scheme;
  reference.parent = &reference;  // a crafted file's loop
  Ifc_Classification nameless;
  Dptr_vct<Ifc_Node*> list;
  list.add(&reference);
  list.add(&nameless);
  Smp_Node root;
  build_classification_rows(root, list);
  auto* top = static_cast<Classification_Node*>(root.first_child());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->next_sibling(), nullptr);  // the nameless classification adds nothing
  EXPECT_EQ(top->value, u"Walls");
  std::vector<std::u16string> below;
  for (Smp_Node* n = top->first_child(); n; n = n->next_sibling())
    below.push_back(static_cast<Classification_Node*>(n)->value);
  // Location, then the classification one level below; no identification, no description.
  ASSERT_EQ(below, (std::vector<std::u16string>{u"https://example.org/walls", u"Uniclass"}));
  Smp_Node* scheme_row = top->first_child()->next_sibling();
  ASSERT_NE(scheme_row->first_child(), nullptr);
  EXPECT_EQ(static_cast<Classification_Node*>(scheme_row->first_child())->value, u"NBS");
  EXPECT_EQ(scheme_row->first_child()->next_sibling(), nullptr);  // no edition, no row
}

TEST(PropertyPages, AChosenRowFillsThePropertyPage) {
  Side_Fixture f;
  Tfrm_ifc_view& w = f.w;
  Ifc_Tree_Node* door = first_of_type(*w.get_model_tree(), ifc_type::IfcDoor);
  ASSERT_NE(door, nullptr);
  f.grid().select_node(door, false);
  ASSERT_NE(door->find_property_branch(), nullptr);
  EXPECT_EQ(w.panel_widgets().grid_prop->getRoot(), door->find_property_branch()->first_child());
  EXPECT_GT(w.panel_widgets().grid_prop->RowCount(), w.panel_widgets().grid_prop->FixedRows());
  w.get_renderer()->clear_selection();
  w.renderer_select_node();
  EXPECT_EQ(w.panel_widgets().grid_prop->getRoot(), nullptr);
}

TEST(SidePanel, Pictures) {
  Side_Fixture f;
  Tfrm_ifc_view& w = f.w;
  QDir().mkpath(QStringLiteral(APP_PICTURES_DIR));
  auto save = [&](const char* name) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().toImage().save(QStringLiteral(APP_PICTURES_DIR "/") +
                                        QString::fromLatin1(name) + ".png"));
  };
  Ifc_Tree_Node* door = first_of_type(*w.get_model_tree(), ifc_type::IfcDoor);
  ASSERT_NE(door, nullptr);
  w.get_renderer()->select_only(door);
  w.renderer_select_node();
  save("side-panel-structure");
  w.panel_widgets().page_control->setCurrentIndex(1);
  save("side-panel-location");
  w.panel_widgets().page_control->setCurrentIndex(0);
  w.workspace().tree_choice = 2;
  w.refresh_tree_grid();
  f.grid().change_all_state(true);
  save("side-panel-types");
  w.workspace().tree_choice = 4;
  w.refresh_tree_grid();
  save("side-panel-no-systems");
}

}  // namespace
