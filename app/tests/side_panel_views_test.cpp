// The side panel's commands on the house and its second revision: the tree-view buttons and the
// merged storeys, the revision filter, sorting a layer view from its header, the expansion level
// and the expand commands, docking and floating, the property page switch, copying a cell and
// the only-active switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/codepage.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/text_util.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "property_pages.h"
#include "side_panel.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::Window_Fixture;

using app_test::first_of_type;
using app_test::sample_path;

// Brings up a window of its own for the test, 1000 by 700, shows it and loads the house, with its
// second revision merged in when the constructor is given true. Tests drive it through ribbon
// clicks by control name and then compare three places that must agree: the window's workspace,
// the settings and the rows of the grid.
struct Views_Fixture {
  Window_Fixture fixture;
  // A reference into `fixture`, as is `settings`. Members are initialised in the order they are
  // declared, so `fixture` has to stay above both of them.
  Tfrm_ifc_view& w = fixture.window();
  Ifc_Config& settings = fixture.settings();
  explicit Views_Fixture(bool revisions = false) {
    w.resize(1000, 700);
    w.show();
    // The checks here are EXPECT and not ASSERT because an ASSERT returns from its function, which
    // a constructor does not allow. A failed load is therefore recorded and the test body still
    // runs.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, test_support::event_bound_ms));
    EXPECT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
    if (revisions) {
      w.open_revisions(sample_path("house-ifc4-rev2.ifc"));
      EXPECT_TRUE(w.has_revisions());
    }
  }
  Ost_tree_grid& grid() { return *w.panel_widgets().grid; }
  // Goes through the ribbon and not straight to the handler, so the button's own pressed state
  // changes along with the command. The name is added to the failure text because many clicks
  // share this line.
  void click(const char* name) { EXPECT_TRUE(w.get_ribbon()->click(w.control(name))) << name; }
  // Takes the nodes of the rows the grid has at this moment, starting below the fixed header rows.
  // Nodes under a closed parent have no row and are missing from the list, so call it again after
  // each change of expansion.
  std::vector<Smp_Node*> rows() {
    std::vector<Smp_Node*> nodes;
    for (int row = grid().FixedRows(); row < grid().RowCount(); ++row)
      nodes.push_back(grid().getNode(row));
    return nodes;
  }
};

TEST(SidePanelViews, TreeButtonsChooseTheViewAndTheMergedStoreysFollowRevisions) {
  Views_Fixture f;
  Tfrm_ifc_view& w = f.w;
  f.click("btn_types");
  // The choice is kept twice, in the workspace and in the settings. Both are compared, since a
  // view switched in only one of them would leave the panel and the stored state apart.
  EXPECT_EQ(w.workspace().tree_choice, 2);
  EXPECT_EQ(f.settings.tree, 2);
  EXPECT_EQ(w.panel_widgets().pnl_name->text().toStdU16String(), global_strings().get("txt_types"));
  EXPECT_EQ(f.grid().getRoot(), w.layer_tree()->types_root());
  // The button of the view shown closes the panel; the structure button opens it again.
  f.click("btn_types");
  EXPECT_EQ(w.workspace().tree_choice, 0);
  EXPECT_FALSE(w.panel_widgets().pnl_grid->isVisible());
  f.click("btn_structure");
  EXPECT_EQ(w.workspace().tree_choice, Tfrm_ifc_view::tree_structure);
  EXPECT_TRUE(w.panel_widgets().pnl_grid->isVisible());
  // The handler is called directly here, with the close code in place of a view number. It must
  // end in the same state as the second click on a view's button: choice 0 and a hidden panel.
  w.btn_show_tree_click(Tfrm_ifc_view::k_panel_close);
  EXPECT_EQ(f.settings.tree, 0);
  EXPECT_FALSE(w.panel_widgets().pnl_grid->isVisible());

  // With two revisions the structure button shows the merged storeys.
  w.open_revisions(sample_path("house-ifc4-rev2.ifc"));
  ASSERT_TRUE(w.has_revisions());
  // The layers view is chosen first so that the structure button really switches views. Pressed
  // while its own view is shown, it would close the panel, as the types button did above.
  f.click("btn_layers");
  f.click("btn_structure");
  EXPECT_EQ(f.settings.tree, Tfrm_ifc_view::tree_merged_storeys);
  // A merge mode rebuilds the storeys branch; releasing its button returns to the structure.
  f.click("btn_merge_storey_name");
  EXPECT_EQ(w.get_model_tree()->storey_merge_mode, 2);
  EXPECT_EQ(f.settings.tree, Tfrm_ifc_view::tree_merged_storeys);
  // The grid starts at the first child of the storeys branch, so the branch node itself gets no
  // row. After the release below, the root comes from the model tree instead of the layer tree.
  EXPECT_EQ(f.grid().getRoot(), w.layer_tree()->storeys_root()->first_child());
  f.click("btn_merge_storey_name");
  EXPECT_EQ(f.settings.tree, Tfrm_ifc_view::tree_structure);
  EXPECT_EQ(f.grid().getRoot(), w.get_model_tree()->first_root());
}

// Collects the outermost products of the types view once, then runs the four combinations of the
// two filter switches over the same list and compares each node's hidden flag with a result worked
// out from the product alone.
TEST(SidePanelViews, TheRevisionFilterShowsTheCurrentRevisionOrOnlyChanges) {
  Views_Fixture f(true);
  Tfrm_ifc_view& w = f.w;
  f.click("btn_types");
  // The outermost product rows of the types view: the filter decides on these (what lies below
  // them follows them).
  auto product_of = [](Smp_Node* n) -> const Ifc_Product* {
    // Rows that only group others have no linked model node. They give null here and the walk
    // below goes on into their children.
    Ifc_Tree_Node* linked = static_cast<Lay_Tree_Node*>(n)->linked_node();
    return linked ? linked->get_product() : nullptr;
  };
  std::vector<std::pair<Smp_Node*, const Ifc_Product*>> products;
  Smp_Node* types = w.layer_tree()->types_root();
  // The end of the walk is the node after the types subtree, which is null when nothing follows
  // it, hence the two conditions. On a product the walk jumps over its whole subtree, so a product
  // nested in another is not collected.
  for (Smp_Node* n = types; n && n != types->next_after_subtree();) {
    if (const Ifc_Product* product = product_of(n)) {
      products.emplace_back(n, product);
      n = n->next_after_subtree();
    } else {
      n = n->next_in_tree();
    }
  }
  int old = 0;
  int changed = 0;
  for (const auto& [node, product] : products) {
    old += !product->is_latest_revision();
    changed += product->change_flags() > 1;
  }
  // Without at least one older and one changed product the filter cases below would pass while
  // hiding nothing, so the test stops here.
  ASSERT_GT(old, 0);
  ASSERT_GT(changed, 0);
  // An object of the older revision that is gone: its revision in the change column, coloured.
  int gone = 0;
  int deleted = 0;
  for (const auto& [node, product] : products) {
    // Keeps products of revision index 0 that are not the latest and whose flags are something
    // other than exactly 1.
    if (product->is_latest_revision() || product->revision_index() != 0 ||
        product->change_flags() == 1)
      continue;
    ++gone;
    EXPECT_EQ(side_panel::revision_text(static_cast<Lay_Tree_Node*>(node)->linked_node()), u"rev  0");
    // The mask looks at bits 1, 2, 3, 4, 7 and 8 and asks that only bit 1 be set. Flags of 3 pass,
    // because bit 0 lies outside the mask; flags of 6 fail, because bit 2 is set too.
    if ((product->change_flags() & 0x19E) == 2) {
      ++deleted;
      EXPECT_EQ(side_panel::change_color(product->change_flags()), TColor(0x0000FF));  // red
    }
  }
  EXPECT_GT(gone, 0);
  EXPECT_GT(deleted, 0);
  const int current_only = w.control("btn_show_last_revision");
  const int changed_only = w.control("btn_show_only_changed");
  struct Case {
    bool current, changed;
  };
  // The order matters little, because each case first brings both switches to its own state. The
  // last case has both off and checks that every collected product comes back.
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.current) + std::to_string(c.changed));
    // The command toggles, so it is run only when the button's state differs from the wanted one.
    // Going from current-only to changed-only runs both commands; going on to both switched on
    // runs just the first.
    if (w.is_button_checked(current_only) != c.current) app_test::run_command(w, "btn_show_last_revision");
    if (w.is_button_checked(changed_only) != c.changed) app_test::run_command(w, "btn_show_only_changed");
    EXPECT_EQ((f.settings.show & show_bit(SHOW_LAST_REVISION)) != 0, c.current);
    EXPECT_EQ((f.settings.show & show_bit(SHOW_ONLY_CHANGED)) != 0, c.changed);
    for (const auto& [node, product] : products) {
      bool shown = true;
      // The filters combine with "and". A latest product with flags 1 is shown under current-only
      // but hidden as soon as changed-only is on as well.
      if (c.changed) shown = product->change_flags() > 1;
      if (c.current) shown = shown && product->is_latest_revision();
      EXPECT_EQ(!node->is_hidden(), shown)
          << product->change_flags() << " " << product->is_latest_revision() << " "
          << node->level() << " " << node->get_parent()->is_hidden();
      if (!shown) {
        // Being flagged hidden is not enough: the grid's map from nodes to rows must have dropped
        // the node too. It answers -1 for a node without a row.
        EXPECT_EQ(f.grid().getRowFromNodesMap(node), -1);
      }
    }
  }
}

TEST(SidePanelViews, AHeaderClickWellInsideTheCellSortsALayerViewNaturally) {
  Views_Fixture f;
  Tfrm_ifc_view& w = f.w;
  f.click("btn_types");
  Ost_tree_grid& grid = f.grid();
  // Group captions are language texts, never the pseudo-type's own name.
  const int first = grid.FixedRows();
  EXPECT_EQ(grid.getCellText(grid.get_col_nr(3), first), global_strings().get("Ost_Typy"));
  EXPECT_NE(grid.getCellText(grid.get_col_nr(3), first), u"Ost_Typy");

  const int name_col = grid.get_col_nr(4);
  const Rect cell = grid.CellRect(name_col, 0);
  // Two pixels from either edge still belongs to the border between columns, so neither click may
  // start a sort and the sort column stays at -1. Four pixels in, as used below, counts as the
  // cell.
  w.grid_header_click(name_col, cell.left + 2);
  w.grid_header_click(name_col, cell.right - 2);
  EXPECT_EQ(grid.SortColNumber(), -1);
  // Compares each node only with its next sibling, so order is checked inside each parent and not
  // across parents. Level 0 is left out. The direction flips the sign: a comparison of -1 times
  // direction -1 gives 1 and fails the descending check, while equal names give 0 and pass both
  // ways.
  auto sorted = [&](int direction) {
    const Smp_Node* end = w.layer_tree()->types_root()->next_after_subtree();
    for (Smp_Node* n = w.layer_tree()->types_root(); n != end; n = n->next_in_tree()) {
      Smp_Node* next = n->next_sibling();
      if (n->level() > 0 && next &&
          natural_compare(static_cast<Lay_Tree_Node*>(n)->get_name(),
                          static_cast<Lay_Tree_Node*>(next)->get_name()) * direction > 0)
        return false;
    }
    return true;
  };
  w.grid_header_click(name_col, cell.left + 4);
  EXPECT_EQ(grid.SortColNumber(), name_col);
  EXPECT_TRUE(sorted(1));
  // A second click on the same header reverses the order and keeps the sort column.
  w.grid_header_click(name_col, cell.left + 4);
  EXPECT_TRUE(sorted(-1));
  // The type column never sorts; the structure view's header does not either.
  w.grid_header_click(grid.get_col_nr(3), grid.CellRect(grid.get_col_nr(3), 0).left + 10);
  // The sort column is still the name column, so a click on the type header neither sorts by type
  // nor clears the sort in force.
  EXPECT_EQ(grid.SortColNumber(), name_col);
}

TEST(SidePanelViews, ExpansionLevelAndTheExpandCommands) {
  Views_Fixture f;
  Tfrm_ifc_view& w = f.w;
  Ost_tree_grid& grid = f.grid();
  int deepest = 0;
  // Finds the deepest level that can get a row. Nodes whose children are hidden are stepped over
  // with their subtree, since counting those children would make the expected level too high.
  for (Smp_Node* n = w.get_model_tree()->first_root(); n;
       n = n->is_children_hidden() ? n->next_after_subtree() : n->next_in_tree())
    deepest = std::max(deepest, int(n->level()));
  // A level past the deepest one opens everything and shows the level that does so.
  w.panel_widgets().spin_expand->setValue(50);
  // Levels count from 0 and a value of n shows levels 0 to n - 1, so everything is open at the
  // deepest level plus one. With a deepest level of 5, the entered 50 comes back as 6.
  EXPECT_EQ(w.panel_widgets().spin_expand->value(), deepest + 1);
  const int all_rows = grid.RowCount();
  w.panel_widgets().spin_expand->setValue(2);
  // With the value 2 only level 0 is open, which gives rows to levels 0 and 1. This holds for each
  // row, including those that have no children to open.
  for (Smp_Node* node : f.rows()) EXPECT_EQ(node->is_expanded(), node->level() < 1);
  EXPECT_LT(grid.RowCount(), all_rows);

  f.click("btn_expand_all");
  EXPECT_EQ(grid.RowCount(), all_rows);
  f.click("btn_collapse_all");
  // Beside the header rows one row is left, that of the closed root.
  EXPECT_EQ(grid.RowCount(), grid.FixedRows() + 1);
  // Expanded down to the storeys: every storey has a row and is closed, nothing below shows.
  f.click("btn_expand_storey");
  int storeys = 0;
  for (Smp_Node* node : f.rows()) {
    const auto* model = static_cast<Ifc_Tree_Node*>(node);
    if (model->type_id() == ifc_type::IfcBuildingStorey) {
      ++storeys;
      EXPECT_FALSE(node->is_expanded());
    }
    // Looks at all the ancestors of the row and not just its parent, so a row several levels below
    // a storey would be found as well.
    for (Smp_Node* up = node->get_parent(); up; up = up->get_parent())
      EXPECT_NE(static_cast<Ifc_Tree_Node*>(up)->type_id(), ifc_type::IfcBuildingStorey);
  }
  EXPECT_GT(storeys, 0);
}

TEST(SidePanelViews, FloatingStartsWhereThePanelWasAndAPanelOffTheScreensComesBack) {
  Views_Fixture f;
  Tfrm_ifc_view& w = f.w;
  // Equal left and right edges make the stored rectangle empty. Undocking then has no earlier
  // place to return to and must take the one the docked panel covers now.
  f.settings.DockLeft = f.settings.DockRight = 0;
  // Lets pending layout work finish first; a rectangle measured before it could differ from the
  // one the undock command sees.
  QCoreApplication::processEvents();
  const QRect docked(w.panel_widgets().pnl_grid->mapToGlobal(QPoint(0, 0)),
                     w.panel_widgets().pnl_grid->size());
  f.click("btn_undock_window");
  EXPECT_TRUE(f.settings.undock_window);
  ASSERT_TRUE(w.panel_widgets().pnl_grid->isFloating());
  // The settings hold edges and QRect takes a width and a height, so the size is the difference of
  // the edges. QRect's own right() would be one less than the stored right edge.
  EXPECT_EQ(QRect(f.settings.DockLeft, f.settings.DockTop, f.settings.DockRight - f.settings.DockLeft,
                  f.settings.DockBottom - f.settings.DockTop),
            docked);
  EXPECT_TRUE(w.get_ribbon()->visible(w.control("btn_undock_window")));
  f.click("btn_undock_window");
  EXPECT_FALSE(w.panel_widgets().pnl_grid->isFloating());
  EXPECT_TRUE(w.panel_widgets().pnl_grid->isVisible());
  EXPECT_EQ(w.dockWidgetArea(w.panel_widgets().pnl_grid), Qt::RightDockWidgetArea);

  // A rectangle stored on a screen since removed floats on the nearest screen.
  f.settings.DockLeft = 20000;
  f.settings.DockTop = 50;
  f.settings.DockRight = 20300;
  f.settings.DockBottom = 450;
  // The stored rectangle is no longer empty, so it is used in place of the panel's docked
  // position. It starts at x 20000 and has to be moved before it can be seen.
  f.click("btn_undock_window");
  ASSERT_TRUE(w.panel_widgets().pnl_grid->isFloating());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(w.panel_widgets().pnl_grid->geometry()))
      << w.panel_widgets().pnl_grid->geometry().x();
  // Only the position is corrected. The size remains what was stored: 20300 - 20000 = 300 by 450 -
  // 50 = 400.
  EXPECT_EQ(w.panel_widgets().pnl_grid->geometry().size(), QSize(300, 400));
}

TEST(SidePanelViews, AFloatingPanelIsFoundWhereItWasMovedAtTheNextStart) {
  // Uses the plain window fixture, because the settings have to be filled before the window is
  // first shown; Views_Fixture shows it in its constructor.
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  Ifc_Config& settings = fixture.settings();
  settings.undock_window = true;
  settings.DockLeft = 100;
  settings.DockTop = 120;
  settings.DockRight = 400;
  settings.DockBottom = 620;
  w.resize(1000, 700);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, test_support::event_bound_ms));
  ASSERT_TRUE(w.panel_widgets().pnl_grid->isFloating());
  EXPECT_EQ(w.panel_widgets().pnl_grid->geometry(), QRect(100, 120, 300, 500));
  // Moved by the user while it floats: the rectangle follows.
  w.panel_widgets().pnl_grid->move(150, 160);
  // The move reaches the settings through window events, so the test waits for both values. The
  // separate comparisons after it print the actual numbers if the wait runs out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return settings.DockLeft == 150 && settings.DockTop == 160; },
                              test_support::event_bound_ms));
  EXPECT_EQ(settings.DockLeft, 150);
  EXPECT_EQ(settings.DockTop, 160);
  // A move must carry the right edge along with the left one, or the panel would change its width
  // at the next start.
  EXPECT_EQ(settings.DockRight - settings.DockLeft, 300);
  // Docked by a drag (the dock's own change): the setting and the ribbon follow.
  w.panel_widgets().pnl_grid->setFloating(false);
  EXPECT_FALSE(settings.undock_window);
  EXPECT_FALSE(w.is_button_checked(w.control("btn_undock_window")));
}

// Tests the geometry alone, with made-up screens and no window, so the result does not depend on
// the display the test runs on.
TEST(SidePanelViews, RectanglesOffEveryScreenMoveOntoTheNearest) {
  const std::vector<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
  struct Case {
    QRect stored, expected;
  };
  // The second screen ends at x 1280 + 1920 = 3200, so a panel 300 wide stored at 5000 moves to
  // 2900 and keeps its y of 200. A rectangle crossing the border at 1280 is left alone. One larger
  // than its screen is cut down to it, 4000 by 3000 becoming 1280 by 1024.
  const Case cases[] = {
      {QRect(100, 100, 300, 500), QRect(100, 100, 300, 500)},        // on a screen
      {QRect(1200, 100, 300, 500), QRect(1200, 100, 300, 500)},      // across both
      {QRect(5000, 200, 300, 500), QRect(2900, 200, 300, 500)},      // right of the second
      {QRect(-900, -700, 300, 500), QRect(0, 0, 300, 500)},          // above left of the first
      {QRect(-5000, 100, 4000, 3000), QRect(0, 0, 1280, 1024)},      // larger than the screen
  };
  for (const Case& c : cases)
    EXPECT_EQ(side_panel::rect_on_screens(c.stored, screens), c.expected) << c.stored.x();
  // With no screens to choose from, the rectangle comes back unchanged.
  EXPECT_EQ(side_panel::rect_on_screens(QRect(5, 5, 10, 10), {}), QRect(5, 5, 10, 10));
}

TEST(SidePanelViews, AHiddenPropertyPageKeepsItsRowsAndCopyTakesTheFocusedGridsCell) {
  Views_Fixture f;
  Tfrm_ifc_view& w = f.w;
  Ifc_Tree_Node* door = first_of_type(*w.get_model_tree(), ifc_type::IfcDoor);
  Ifc_Tree_Node* window = first_of_type(*w.get_model_tree(), ifc_type::IfcWindow);
  ASSERT_TRUE(door && window && door->find_property_branch() && window->find_property_branch());
  f.settings.show_prop = true;
  w.update_side_panel();
  f.grid().select_node(door, false);
  Smp_Node* door_rows = w.panel_widgets().grid_prop->getRoot();
  // The property grid's root is the first child of the selected node's property branch, so
  // comparing this pointer tells whose properties are shown.
  EXPECT_EQ(door_rows, door->find_property_branch()->first_child());
  f.click("btn_show_prop");
  EXPECT_FALSE(f.settings.show_prop);
  EXPECT_FALSE(w.panel_widgets().page_control->isVisible());
  f.grid().select_node(window, false);
  // While the page is hidden a new selection does not refill the grid: the rows are still the
  // door's although the window is selected.
  EXPECT_EQ(w.panel_widgets().grid_prop->getRoot(), door_rows);
  f.click("btn_show_prop");
  EXPECT_TRUE(w.panel_widgets().page_control->isVisible());
  // The window is already the selected node, so the selection goes to the door and back to make
  // the last call a real change.
  f.grid().select_node(door, false);
  f.grid().select_node(window, false);
  EXPECT_EQ(w.panel_widgets().grid_prop->getRoot(), window->find_property_branch()->first_child());

  // Copy: the cell of the grid with the focus; without a grid's focus nothing changes.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  // The clipboard is given a known text first, so a copy made without a focused grid would show up
  // as a changed text.
  w.btn_copy_click(0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  // Other test programs may hold the display's focus: the window is made this program's active
  // one directly, not through the window system.
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  f.grid().setFocus();
  QCoreApplication::processEvents();
  // Column numbers such as 4 are logical; get_col_nr turns them into the grid's present column.
  // The row is the one left by the last selection.
  const int name_col = f.grid().get_col_nr(4);
  f.grid().setCol(name_col);
  f.click("btn_copy");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(),
            f.grid().getCellText(name_col, f.grid().Row()));
}

TEST(SidePanelViews, APropertyGroupStaysClosedForTheNextObjectAndAClosedPageStays) {
  Views_Fixture f;
  Tfrm_ifc_view& w = f.w;
  f.settings.show_prop = true;
  w.update_side_panel();
  Ifc_Tree_Node* front = first_of_type(*w.get_model_tree(), ifc_type::IfcDoor);
  ASSERT_NE(front, nullptr);
  Ifc_Tree_Node* back = nullptr;
  // Takes the next door after the first in tree order. Two objects of one class are needed, so
  // that both have the same leading property group.
  for (Smp_Node* n = front->next_in_tree(); n && !back; n = n->next_in_tree())
    if (static_cast<Ifc_Tree_Node*>(n)->type_id() == ifc_type::IfcDoor) back = static_cast<Ifc_Tree_Node*>(n);
  ASSERT_NE(back, nullptr);
  f.grid().select_node(front, false);
  Smp_Node* group = w.panel_widgets().grid_prop->getRoot();
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->is_expanded());
  // Closing goes through the grid's event call, so the window can remember the group as closed.
  // The next door's group is another node, as checked below, and can only be closed if that memory
  // was applied to it.
  w.panel_widgets().grid_prop->expandWithEvent(group, false);
  f.grid().select_node(back, false);
  Smp_Node* same = w.panel_widgets().grid_prop->getRoot();
  ASSERT_NE(same, nullptr);
  ASSERT_NE(same, group);
  EXPECT_FALSE(same->is_expanded());
  // A close request only tells the page's owner: the page stays.
  const int pages = w.panel_widgets().page_control->count();
  emit w.panel_widgets().page_control->tabCloseRequested(1);
  EXPECT_EQ(w.panel_widgets().page_control->count(), pages);
  // Closing the model forgets the groups: their captions lived in the model's text pool.
  ASSERT_FALSE(w.get_expanded_groups().empty());
  w.close_model();
  EXPECT_TRUE(w.get_expanded_groups().empty());
}

TEST(SidePanelViews, OnlyActiveSwitchAndClassVisibilityRecountTheRowsAndChecks) {
  Views_Fixture f;
  Tfrm_ifc_view& w = f.w;
  // Everything is opened first, because the row checks below could not tell a space filtered out
  // from one that merely sits under a closed parent.
  f.grid().change_all_state(true);
  Ifc_Tree_Node* space = first_of_type(*w.get_model_tree(), ifc_type::IfcSpace);
  ASSERT_NE(space, nullptr);
  f.click("btn_only_active2");
  EXPECT_TRUE(f.settings.show_only_active);
  // The ribbon button and the panel's own button stand for one setting. It is switched on from the
  // ribbon here and off from the panel at the end, so both directions are covered.
  EXPECT_TRUE(w.panel_widgets().btn_only_active->isChecked());
  EXPECT_GE(f.grid().getRowFromNodesMap(space), 0);
  // Spaces out of the view: their rows go and their storey's box shows the mixed state.
  f.click("btn_hide_spaces");
  EXPECT_EQ(f.grid().getRowFromNodesMap(space), -1);
  Smp_Node* storey = space->get_parent();
  // Climbs until it meets a storey, since the space need not be its direct child, and stops at
  // null if there is none.
  while (storey && static_cast<Ifc_Tree_Node*>(storey)->type_id() != ifc_type::IfcBuildingStorey)
    storey = storey->get_parent();
  ASSERT_NE(storey, nullptr);
  EXPECT_EQ(space->get_check(), Smp_Node::check_off);
  // The storey keeps its row with the only-active switch on, although one of the spaces below it
  // has been switched off.
  EXPECT_GE(f.grid().getRowFromNodesMap(storey), 0);
  f.click("btn_show_spaces");
  EXPECT_GE(f.grid().getRowFromNodesMap(space), 0);
  w.panel_widgets().btn_only_active->click();
  EXPECT_FALSE(f.settings.show_only_active);
}

// Walks one window through the panel's main states and saves a picture of each. The steps build on
// each other, so a state changed for one picture is put back before the next where that one should
// not show it.
TEST(SidePanelViews, Pictures) {
  Views_Fixture f;
  Tfrm_ifc_view& w = f.w;
  QDir().mkpath(QStringLiteral(APP_PICTURES_DIR));
  auto save = [](QWidget* widget, const char* name) {
    // Pending events are handled before the grab, so the picture shows the finished state. The
    // ASSERT leaves only this lambda: a popup that did not open is reported by name and the
    // remaining pictures are still made.
    QCoreApplication::processEvents();
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_TRUE(widget->grab().toImage().save(QStringLiteral(APP_PICTURES_DIR "/") +
                                              QString::fromLatin1(name) + ".png"));
  };
  f.settings.show_prop = true;
  w.update_side_panel();
  Ifc_Tree_Node* door = first_of_type(*w.get_model_tree(), ifc_type::IfcDoor);
  ASSERT_NE(door, nullptr);
  f.grid().select_node(door, false);
  door->set_expanded(true);
  // The door was opened on the node itself and not through the grid, so the grid is told to redraw
  // before the picture.
  f.grid().ForceRedraw(true);
  save(&w, "side-panel-door-open");
  w.btn_menu_click();
  save(w.get_ribbon()->open_popup(), "side-panel-menu-expand");
  w.get_ribbon()->close_popups();
  w.btn_expand_click();
  save(w.get_ribbon()->open_popup(), "side-panel-menu-views");
  w.get_ribbon()->close_popups();

  // Only active objects, the first storey unticked.
  Smp_Node* storey = first_of_type(*w.get_model_tree(), ifc_type::IfcBuildingStorey);
  ASSERT_NE(storey, nullptr);
  f.click("btn_only_active2");
  w.grid_checkbox_click(storey, false);
  save(&w, "side-panel-only-active");
  // The same click again ticks the storey back, and the switch below is released too, so the
  // following pictures show the full model.
  w.grid_checkbox_click(storey, false);
  f.click("btn_only_active2");

  // The types view sorted by name, descending.
  f.click("btn_types");
  f.grid().change_all_state(true);
  const int name_col = f.grid().get_col_nr(4);
  const Rect cell = f.grid().CellRect(name_col, 0);
  // Two clicks, ten pixels inside the cell: the first sorts ascending, the second turns the order
  // round.
  w.grid_header_click(name_col, cell.left + 10);
  w.grid_header_click(name_col, cell.left + 10);
  save(&w, "side-panel-types-sorted");
  f.click("btn_layers");
  f.grid().change_all_state(true);
  save(&w, "side-panel-layers");

  // Floating beside the window.
  f.settings.DockLeft = 700;
  f.settings.DockTop = 120;
  f.settings.DockRight = 1060;
  f.settings.DockBottom = 700;
  f.click("btn_structure");
  f.click("btn_undock_window");
  EXPECT_TRUE(w.panel_widgets().pnl_grid->isFloating());
  // The floating panel is now a window of its own, so it needs its own wait before it can be
  // grabbed.
  EXPECT_TRUE(
      QTest::qWaitForWindowExposed(w.panel_widgets().pnl_grid, test_support::event_bound_ms));
  save(w.panel_widgets().pnl_grid, "side-panel-floating");
  save(&w, "side-panel-floating-window");
  f.click("btn_undock_window");

  // Two revisions: the merged storeys.
  w.open_revisions(sample_path("house-ifc4-rev2.ifc"));
  f.grid().change_all_state(true);
  save(&w, "side-panel-merged-storeys");
  // The first click picks a merge mode and the second releases it, which brings the view back to
  // the structure for the last picture.
  f.click("btn_merge_storey_id");
  f.click("btn_merge_storey_id");
  f.grid().change_all_state(true);
  w.show_change_column(true);
  save(&w, "side-panel-revisions-structure");
}

// The house with two systems sharing a wall, a zone, a group and classifications.
struct Groups_Fixture {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  Groups_Fixture() {
    w.resize(1000, 700);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, test_support::event_bound_ms));
    fixture.settings().show_prop = true;
    EXPECT_TRUE(w.load_file(utf8_to_utf16(std::string(APP_FIXTURES_DIR) + "/house-groups.ifc")));
    w.update_side_panel();
  }
  Ifc_Tree_Node* named(const char16_t* name) {
    return app_test::first_node(*w.get_model_tree(), [name](const Ifc_Tree_Node& node) {
      // The name is tested for null before the string_view is built, because a string_view must
      // not be made from a null pointer. The comparison is exact, and the first match in the tree
      // is returned.
      return node.get_product() && node.get_name() && std::u16string_view(node.get_name()) == name;
    });
  }
  // Copies the renderer's selection in the renderer's own order; callers that compare it with a
  // fixed set sort both sides.
  std::vector<Ifc_Tree_Node*> selection() {
    std::vector<Ifc_Tree_Node*> nodes;
    for (uint32_t i = 0; i < w.get_renderer()->selecting.selection.count(); ++i)
      nodes.push_back(w.get_renderer()->selecting.selection[i]);
    return nodes;
  }
  // Captions and values of the classification rows, depth first, indented by level.
  std::vector<std::u16string> classification_rows() {
    std::vector<std::u16string> rows;
    Smp_Node* first = w.panel_widgets().grid_classification->getRoot();
    for (Smp_Node* n = first; n; n = n->next_in_tree()) {
      const auto* row = static_cast<Classification_Node*>(n);
      // The indent counts from the first row's level and not from the tree's, two blanks a level,
      // so a row two levels below the first gets four. An empty grid has a null root and gives an
      // empty list.
      rows.push_back(std::u16string(2 * (n->level() - first->level()), u' ') + row->caption +
                     u": " + row->value);
    }
    return rows;
  }
};

TEST(SidePanelGroups, ABranchHeaderSelectsTheProductsOfItsSystemsAndNoOpening) {
  Groups_Fixture f;
  Tfrm_ifc_view& w = f.w;
  Ifc_Tree_Node* south = f.named(u"Ground floor south wall");
  Ifc_Tree_Node* east = f.named(u"Ground floor east wall");
  Ifc_Tree_Node* north = f.named(u"Ground floor north wall");
  ASSERT_TRUE(south && east && north);
  ASSERT_NE(w.layer_tree()->systems_branch()->first_child(), nullptr);
  w.get_ribbon()->click(w.control("btn_all_groups"));
  ASSERT_EQ(w.workspace().tree_choice, 3);
  w.panel_widgets().grid->select_node(w.layer_tree()->systems_branch(), false);
  std::vector<Ifc_Tree_Node*> chosen = f.selection();
  // Both lists are sorted by pointer, so the order of selection does not matter but the count
  // does. The east wall belongs to both systems, and a second entry for it would make the lists
  // differ.
  std::sort(chosen.begin(), chosen.end());
  std::vector<Ifc_Tree_Node*> walls = {south, east, north};
  std::sort(walls.begin(), walls.end());
  EXPECT_EQ(chosen, walls);  // the walls' openings stay out

  // A wall in both systems is found under the first.
  w.get_renderer()->select_only(east);
  // The opposite direction: the object is selected in the renderer, and the call below carries
  // that selection to the grid's current row.
  w.renderer_select_node();
  auto* row = static_cast<Lay_Tree_Node*>(w.panel_widgets().grid->get_current_node());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->linked_node(), east);
  EXPECT_EQ(std::u16string_view(row->parent_lay()->get_name()), u"Heating");

  // The zone and the group have their views too.
  w.get_ribbon()->click(w.control("btn_zones"));
  EXPECT_TRUE(std::u16string_view(
                  static_cast<Lay_Tree_Node*>(w.panel_widgets().grid->getRoot())->get_name())
                  .starts_with(u"Day zone"));
  w.get_ribbon()->click(w.control("btn_other_groups"));
  EXPECT_EQ(std::u16string_view(
                static_cast<Lay_Tree_Node*>(w.panel_widgets().grid->getRoot())->get_name()),
            u"Entrances");
}

TEST(SidePanelGroups, TheClassificationPageShowsReferencesWithTheirSources) {
  Groups_Fixture f;
  Tfrm_ifc_view& w = f.w;
  Ifc_Tree_Node* south = f.named(u"Ground floor south wall");
  Ifc_Tree_Node* door = f.named(u"Front door");
  ASSERT_TRUE(south && door);
  // Captions are looked up in the language table, so the expected rows hold in whatever language
  // is loaded; the values come from the model file.
  auto text = [](const char* key) { return global_strings().get(key); };
  w.panel_widgets().grid->select_node(south, false);
  // The reference's own fields come first, then the classification it belongs to as a child, with
  // that one's fields a level deeper. Description and location appear at both levels, and the
  // indent is what tells them apart.
  EXPECT_EQ(f.classification_rows(),
            (std::vector<std::u16string>{
                text("txt_classification_reference") + u": Wall systems",
                u"  " + text("txt_location") + u": https://example.org/uniclass/Ss_25_10",
                u"  " + text("txt_identification") + u": Ss_25_10",
                u"  " + text("txt_description") + u": Framed wall systems",
                u"  " + text("txt_classification") + u": Uniclass",
                u"    " + text("txt_source") + u": NBS",
                u"    " + text("txt_edition") + u": 2015",
                u"    " + text("txt_edition_date") + u": 2015-01-01",
                u"    " + text("txt_description") + u": Unified classification",
                u"    " + text("txt_location") + u": https://example.org/uniclass",
            }));
  // A classification without an edition: no edition row.
  w.panel_widgets().grid->select_node(door, false);
  EXPECT_EQ(f.classification_rows(),
            (std::vector<std::u16string>{text("txt_classification") + u": OmniClass",
                                         u"  " + text("txt_source") + u": OCCS"}));
  // With another page chosen the property rows still follow the selection.
  w.panel_widgets().page_control->setCurrentIndex(2);
  w.panel_widgets().grid->select_node(south, false);
  ASSERT_FALSE(f.classification_rows().empty());
  EXPECT_EQ(f.classification_rows().front(), text("txt_classification_reference") + u": Wall systems");
  // The property rows are refilled although page 2 is in front. Only hiding the pages altogether,
  // as in the test with the door and the window, stops them from following the selection.
  EXPECT_EQ(w.panel_widgets().grid_prop->getRoot(), south->find_property_branch()->first_child());
  QDir().mkpath(QStringLiteral(APP_PICTURES_DIR));
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.grab().toImage().save(QStringLiteral(APP_PICTURES_DIR "/side-panel-classification.png")));
  w.get_ribbon()->click(w.control("btn_all_groups"));
  w.panel_widgets().grid->change_all_state(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.grab().toImage().save(QStringLiteral(APP_PICTURES_DIR "/side-panel-groups.png")));
}

}  // namespace
