/*
 * Drives the location bar, the row of buttons that shows the path from the root to the chosen
 * node, mostly on a host widget that is never shown. A sample model is loaded without a window,
 * set_node gives the bar a node, and the tests read back its path, its buttons and their menus.
 * Clicks and menu choices come back through the callback, which appends the node to a list. The
 * bar keeps pointers to tree nodes, so the tree has to outlive the path shown or the path has to
 * be cleared first. The last test finds the bar in the main window's status bar.
 */
#include "location_bar.h"

#include "app_test_support.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <string>

#include "foundation/codepage.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "geometry/geometry_init.h"
#include "ifc/open_file.h"
#include "ui/headless_services.h"

namespace {

// The first node of the type in pre-order below start.
Ifc_Tree_Node* find_type(Smp_Node* start, int32_t type) {
  // The start node itself is tested first, and the walk goes on with next_in_tree, so starting at
  // the first root searches the model from its beginning.
  for (Smp_Node* n = start; n; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    if (node->type_id() == type) return node;
  }
  return nullptr;
}

std::vector<QToolButton*> visible_buttons(const Ifc_Location_Bar& bar) {
  std::vector<QToolButton*> shown;
  for (QToolButton* b : bar.buttons()) {
    // The host is never shown, so isVisible would be false for every button. isVisibleTo asks
    // whether the button would show if its parent did, which is what the bar controls.
    if (b->isVisibleTo(b->parentWidget())) shown.push_back(b);
  }
  return shown;
}

// The order of the members matters, since they are built from top to bottom: geometry and the
// headless services must be ready before the model loads, and the host and the list of chosen
// nodes must exist before the bar that uses them. Destruction runs the other way, so the bar goes
// before the host, the list and the model.
struct House {
  // Loads without a window: no progress window, warnings kept.
  bool ready = (geometry_init(), true);
  Headless_Services services;
  Scoped_Ui_Services scope{services};
  Opened_Model model = open_model_file(app_test::sample_path("house-ifc4.ifc"));
  QWidget host;
  std::vector<Smp_Node*> chosen;
  Ifc_Location_Bar bar{&host, [this](Smp_Node* node) { chosen.push_back(node); }, {}};
  House() { bar.set_screen_tips(true); }
};

}  // namespace

TEST(LocationBar, PathButtonsFollowTheNodeAndAnAncestorKeepsTheDeeperLevels) {
  app_test::application();
  House house;
  ASSERT_TRUE(house.model.tree);
  // A product whose only child is its property branch: no trailing ">".
  Ifc_Tree_Node* leaf = nullptr;
  for (Smp_Node* n = house.model.tree->first_root(); n && !leaf; n = n->next_in_tree()) {
    auto* node = static_cast<Ifc_Tree_Node*>(n);
    Smp_Node* child = node->first_child();
    // Exactly one child, and that a property branch: a further child of another kind would make
    // the bar add a ">" button, and the button count below would no longer equal the depth.
    if (node->is_product() && child && !child->next_sibling() &&
        static_cast<Ifc_Tree_Node*>(child)->type_id() == ifc_type::Ost_PropertyBranch) {
      leaf = node;
    }
  }
  ASSERT_NE(leaf, nullptr);
  house.bar.set_node(leaf);
  const std::size_t depth = house.bar.path().size();
  ASSERT_GE(depth, 4u);  // project, site, building, storey, ...
  EXPECT_EQ(house.bar.path().back(), leaf);
  EXPECT_EQ(house.bar.path().front(), house.model.tree->first_root());
  EXPECT_EQ(visible_buttons(house.bar).size(), depth);

  // Choosing an ancestor keeps the deeper levels; only the pressed state moves.
  Smp_Node* parent = leaf->get_parent();
  house.bar.set_node(parent);
  EXPECT_EQ(house.bar.path().size(), depth);
  EXPECT_EQ(house.bar.path().back(), leaf);
  EXPECT_EQ(visible_buttons(house.bar).size(), depth);
  // With a depth of 5 the parent's button has index 3 and the leaf's index 4. A parent that is no
  // product is pressed because it is the chosen node; a product's button follows its selection
  // flag instead, and nothing is selected here.
  EXPECT_EQ(house.bar.buttons()[depth - 2]->isChecked(),
            !static_cast<Ifc_Tree_Node*>(parent)->is_product());
  EXPECT_FALSE(house.bar.buttons()[depth - 1]->isChecked());

  // A node off the path rebuilds it; a node with children gets ">" for its first child.
  Smp_Node* other = nullptr;
  for (Smp_Node* n = house.model.tree->first_root(); n && !other; n = n->next_in_tree()) {
    Smp_Node* child = n->first_child();
    const bool on_path =
        std::find(house.bar.path().begin(), house.bar.path().end(), n) != house.bar.path().end();
    // The node must be off the shown path, or the bar would keep its levels and only move the
    // pressed state. It must also have a first child that is no property branch, or no ">" would
    // follow.
    if (!on_path && child &&
        static_cast<Ifc_Tree_Node*>(child)->type_id() != ifc_type::Ost_PropertyBranch) {
      other = n;
    }
  }
  ASSERT_NE(other, nullptr);
  house.bar.set_node(other);
  const std::size_t other_depth = house.bar.path().size();
  EXPECT_EQ(house.bar.path().back(), other);
  const auto shown = visible_buttons(house.bar);
  ASSERT_EQ(shown.size(), other_depth + 1);
  EXPECT_EQ(shown.back()->text(), QStringLiteral(">"));
  house.bar.set_node(nullptr);
  EXPECT_TRUE(visible_buttons(house.bar).empty());
}

TEST(LocationBar, MenusListTheLevelWithoutPropertyBranchesAndClicksChooseNodes) {
  app_test::application();
  House house;
  ASSERT_TRUE(house.model.tree);
  Ifc_Tree_Node* wall = find_type(house.model.tree->first_root(), ifc_type::IfcWallStandardCase);
  // A wall may be stored under either type, so the plain one is tried when the model has no
  // standard-case wall.
  if (!wall) wall = find_type(house.model.tree->first_root(), ifc_type::IfcWall);
  ASSERT_NE(wall, nullptr);
  house.bar.set_node(wall);
  QToolButton* wall_button = house.bar.buttons()[house.bar.path().size() - 1];
  // Fills the menu directly; opening it as a user does would wait for a choice.
  house.bar.fill_menu(wall_button);
  const QList<QAction*> actions = wall_button->menu()->actions();
  int siblings = 0;
  for (Smp_Node* s = wall->first_sibling(); s; s = s->next_sibling()) {
    // Adds 1 for each node of the level that is not a property branch. The wall itself is counted
    // too, and it is the one entry that is ticked.
    siblings += static_cast<Ifc_Tree_Node*>(s)->type_id() != ifc_type::Ost_PropertyBranch;
  }
  ASSERT_EQ(actions.size(), siblings);
  int checked = 0;
  for (QAction* a : actions) checked += a->isChecked();
  EXPECT_EQ(checked, 1);
  actions.front()->trigger();
  ASSERT_EQ(house.chosen.size(), 1u);
  // The first entry stands for the first sibling, which therefore must not be a property branch in
  // this model.
  EXPECT_EQ(house.chosen.back(), wall->first_sibling());
  wall_button->click();
  EXPECT_EQ(house.chosen.back(), wall);
}

TEST(LocationBar, TextsAreCutAndALayerNodeFollowsItsLinkedSelection) {
  app_test::application();
  // The limit counts the characters kept, not the length of the result: 36 letters become 35 and
  // an ellipsis, again 36 characters, while a text of exactly 35 stays whole.
  EXPECT_EQ(Ifc_Location_Bar::shorten(std::u16string(36, u'a'), 35),
            std::u16string(35, u'a') + u"\u2026");
  EXPECT_EQ(Ifc_Location_Bar::shorten(std::u16string(35, u'a'), 35), std::u16string(35, u'a'));

  House house;
  ASSERT_TRUE(house.model.tree);
  Ifc_Tree_Node* wall = find_type(house.model.tree->first_root(), ifc_type::IfcWallStandardCase);
  if (!wall) wall = find_type(house.model.tree->first_root(), ifc_type::IfcWall);
  ASSERT_NE(wall, nullptr);
  ASSERT_TRUE(wall->is_product());
  // A layer node linked to the wall, under a group node of the wall's type.
  Lay_Tree_Node group(wall->type_id());
  auto* linked = new Lay_Tree_Node(wall);
  group.add_child(linked);
  house.bar.set_node(linked);
  // The path is the group at index 0 and the linked node at index 1.
  QToolButton* button = house.bar.buttons()[1];
  EXPECT_FALSE(button->isChecked());
  wall->set_selected(true);
  // The bar is given the same node again after the selection has changed, so that it works out the
  // pressed state anew.
  house.bar.set_node(linked);
  EXPECT_TRUE(button->isChecked());
  // A node without a name shows its type's caption.
  EXPECT_EQ(house.bar.caption_of(&group), ifc_type_caption(wall->type_id()));
  wall->set_selected(false);
  // The group was declared after the house and is destroyed before it, so the bar must let go of
  // the group and the linked node while they still exist.
  house.bar.set_node(nullptr);
}

TEST(LocationBar, TheMainWindowShowsItInItsStatusBar) {
  app_test::Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  ASSERT_NE(window.status_widgets().location_bar, nullptr);
  EXPECT_TRUE(window.statusBar()->isAncestorOf(window.status_widgets().bar_location));
  window.status_widgets().location_bar->set_node(nullptr);
  EXPECT_TRUE(visible_buttons(*window.status_widgets().location_bar).empty());
}
