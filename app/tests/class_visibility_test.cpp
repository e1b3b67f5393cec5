// Whole element classes out of the view and back, and the partial transparency's step.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "foundation/ifc_config.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ui/headless_services.h"
#include "ui/ribbon/ribbon.h"

namespace {

// The house with a grid and an annotation added to its first storey.
struct House_With_Grid {
  // Members are built in this order and destroyed in reverse, so the services and their scope are
  // in place before the window exists and outlast it.
  Headless_Services services;
  Scoped_Ui_Services scope{services};
  app_test::Window_Fixture fixture;
  // Both stay null when the file fails to load or has no storey, so a test has to check them
  // before use.
  Ifc_Tree_Node* grid = nullptr;
  Ifc_Tree_Node* annotation = nullptr;

  House_With_Grid() {
    Tfrm_ifc_view& w = fixture.window();
    if (!w.load_file(app_test::sample_path("house-ifc4.ifc"))) return;
    for (Smp_Node* n = w.get_model_tree()->first_root(); n; n = n->next_in_tree()) {
      auto* node = static_cast<Ifc_Tree_Node*>(n);
      if (node->type_id() != ifc_type::IfcBuildingStorey) continue;
      grid = new Ifc_Tree_Node(900001, ifc_type::IfcGrid);
      annotation = new Ifc_Tree_Node(900002, ifc_type::IfcAnnotation);
      node->add_child(grid);
      node->add_child(annotation);
      // Only the first storey in tree order gets the pair, and the walk ends as soon as the tree
      // has been changed.
      break;
    }
  }
  // Walks the whole tree afresh on each call, so the count reflects the latest command. A model
  // must be loaded, as the tree pointer is used unchecked.
  int active_count(int32_t type) {
    int active = 0;
    for (Smp_Node* n = fixture.window().get_model_tree()->first_root(); n; n = n->next_in_tree()) {
      auto* node = static_cast<Ifc_Tree_Node*>(n);
      active += node->type_id() == type && node->is_active();
    }
    return active;
  }
};

}  // namespace

TEST(ClassVisibility, SpacesAndGridsLeaveAndComeBackAnnotationsStayOut) {
  House_With_Grid house;
  Tfrm_ifc_view& w = house.fixture.window();
  ASSERT_NE(w.get_model_tree(), nullptr);
  ASSERT_NE(house.grid, nullptr);
  const int spaces = house.active_count(ifc_type::IfcSpace);
  // With no active space at the start, the zero expected after hiding would prove nothing.
  ASSERT_GT(spaces, 0);

  w.get_ribbon()->click(w.control("btn_hide_spaces"));
  EXPECT_EQ(house.active_count(ifc_type::IfcSpace), 0);
  w.get_ribbon()->click(w.control("btn_show_spaces"));
  EXPECT_EQ(house.active_count(ifc_type::IfcSpace), spaces);

  w.get_ribbon()->click(w.control("btn_deactivate_grids"));
  EXPECT_FALSE(house.grid->is_active());
  // One button takes out both classes, but the show button below brings back only the grid.
  EXPECT_FALSE(house.annotation->is_active());
  w.get_ribbon()->click(w.control("btn_show_grids"));
  EXPECT_TRUE(house.grid->is_active());
  EXPECT_FALSE(house.annotation->is_active());
}

TEST(ClassVisibility, TransparencyStepTogglesTheLevelAndAPartialViewTakesIt) {
  House_With_Grid house;
  Tfrm_ifc_view& w = house.fixture.window();
  IfcRenderer& view = *w.get_renderer();
  view.view_options.alpha = 255;
  w.get_ribbon()->click(w.control("btn_transparency_increase"));
  EXPECT_EQ(w.get_partial_alpha(), 8);
  EXPECT_EQ(view.view_options.alpha, 255);  // opaque: only the level changes

  // The view now has the level the first click left, 8, so it counts as partial: the next step to
  // 26 reaches the level, the view and the setting alike.
  view.view_options.alpha = 8;
  w.get_ribbon()->click(w.control("btn_transparency_increase"));
  EXPECT_EQ(w.get_partial_alpha(), 26);
  EXPECT_EQ(view.view_options.alpha, 26);
  EXPECT_EQ(house.fixture.settings().alpha_3d, 26);
}

TEST(ClassVisibility, WithoutAModelTheCommandsChangeNothing) {
  // No file is loaded, so the tree is null and each call below has to cope with that.
  app_test::Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  w.set_type_active(ifc_type::IfcSpace, false, true);
  w.btn_hide_grids_click(0);
  w.refresh_after_visibility_change();
  EXPECT_EQ(w.get_model_tree(), nullptr);
}
