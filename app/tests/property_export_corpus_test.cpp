// The property grid of a wall of a real model (the shared AC20-FZK-Haus) exported to CSV and
// XLSX and printed: every set's name stands in its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_test_support.h"
#include "grid_export_support.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ui/headless_services.h"

TEST(PropertyExportCorpus, TheSetNamesOfAWallOfTheFzkHouseStandInItsExportsAndPrintout) {
  const std::filesystem::path model = std::filesystem::path(CORVANE_CORPUS_DIR) / "AC20-FZK-Haus.ifc";
  if (!std::filesystem::exists(model)) GTEST_SKIP() << "no corpus model at " << model;
  app_test::Window_Fixture fixture;
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  Tfrm_ifc_view& w = fixture.window();
  fixture.settings().show_prop = true;
  w.resize(1100, 800);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, test_support::event_bound_ms));
  w.workspace().tree_choice = Tfrm_ifc_view::tree_structure;
  w.update_side_panel();
  ASSERT_TRUE(w.load_file(utf8_to_utf16(model.string())));
  Ifc_Tree_Node* wall = grid_export_test::first_wall_with_sets(*w.get_model_tree());
  ASSERT_NE(wall, nullptr);
  w.show_object_properties(wall);
  w.panel_widgets().grid_prop->change_all_state(true);
  app_test::Temp_Dir folder;
  // The house's walls carry six sets.
  grid_export_test::expect_set_names_exported(*w.panel_widgets().grid_prop, folder.path(), 6);
}
