// The revision compare window over the house and its second revision, opened from the main
// window as the user opens it; and the file and revision lists of the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSlider>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "compare/compare_window.h"
#include "compare/prop_diff_tree.h"
#include "compare/revision_list.h"
#include "dialogs/view_form_tips.h"
#include "foundation/codepage.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_display_records.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/revision_compare.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "ui/headless_services.h"
#include "ui/ribbon/ribbon.h"

namespace {

namespace flag = revision_flag;

using app_test::sample_path;

std::string text_of_node(const Ifc_Tree_Node* node) {
  const char16_t* name = node ? node->get_name() : nullptr;
  return name ? utf16_to_utf8(name) : std::string();
}

// The first node of the model whose product matches.
Ifc_Tree_Node* find_product(Ifc_Tree& tree, const std::function<bool(const Ifc_Product&)>& test) {
  return app_test::first_node(tree, [&test](const Ifc_Tree_Node& node) {
    const Ifc_Product* p = node.get_product();
    return p && test(*p);
  });
}

bool has(const Ifc_Product& p, uint16_t bits) { return (p.change_flags() & bits) != 0; }

// Shift and first face colour of every product of a subtree.
struct Product_State {
  Vector3d shift;
  Rgba face;
  bool operator==(const Product_State&) const = default;
};
std::vector<Product_State> states_of(Ifc_Tree_Node* subtree) {
  std::vector<Product_State> out;
  const Smp_Node* end = subtree->next_after_subtree();
  for (Smp_Node* n = subtree; n && n != end; n = n->next_in_tree()) {
    Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product();
    if (!p) continue;
    const Rgba face = p->geometric_records().empty() ? Rgba{} : p->geometric_records()[0].face_colour;
    out.push_back({p->display_shift, face});
  }
  return out;
}

// Shows the compare window and runs the events until its view has drawn a whole frame.
void draw_completely(Tfrm_ifc_compare& c) {
  EXPECT_TRUE(app_test::wait_for_new_frame(c.renderer()));
  QApplication::processEvents();
}

// The window's hosted controls, as the user finds them on its ribbon.
QComboBox* combo(Tfrm_ifc_compare& c, const char* name) {
  return qobject_cast<QComboBox*>(c.ribbon().widget(c.control(name)));
}
QSlider* offset_bar(Tfrm_ifc_compare& c) {
  return qobject_cast<QSlider*>(c.ribbon().widget(c.control("tb_offset")));
}

// Pixels of the compare view by tint: red only, blue only, and both on top of each other.
struct Tint_Count {
  int red = 0;
  int blue = 0;
  int both = 0;
};
Tint_Count count_tints(Tfrm_ifc_compare& c) {
  draw_completely(c);
  const QImage image = c.renderer().control->grabFramebuffer();
  Tint_Count n;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor px = image.pixelColor(x, y);
      const int r = px.red(), g = px.green(), b = px.blue();
      if (r - b > 60 && r - g > 60) ++n.red;
      else if (b - r > 60 && b - g > 60) ++n.blue;
      else if (r - g > 30 && b - g > 30) ++n.both;
    }
  return n;
}

class Compare_Window : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
    w.open_revisions(sample_path("house-ifc4-rev2.ifc"));
    ASSERT_TRUE(w.has_revisions());
    tree = w.get_model_tree();
    wall = find_product(*tree, [](const Ifc_Product& p) {
      return has(p, flag::geometry_old) && p.newer_revision();
    });
    door = find_product(*tree, [](const Ifc_Product& p) {
      return has(p, flag::properties_old) && !has(p, flag::geometry_old) && p.newer_revision();
    });
    deleted = find_product(*tree, [](const Ifc_Product& p) { return has(p, flag::deleted); });
    added = find_product(*tree, [](const Ifc_Product& p) { return has(p, flag::added); });
    ASSERT_TRUE(wall && door && deleted && added);
  }

  Tfrm_ifc_compare& open(Ifc_Tree_Node* node) {
    w.open_compare_window(node);
    return *w.get_compare_window();
  }

  app_test::Window_Fixture fixture_;
  Headless_Services services_;
  Scoped_Ui_Services scope_{services_};
  Tfrm_ifc_view& w = fixture_.window();
  Ifc_Tree* tree = nullptr;
  Ifc_Tree_Node* wall = nullptr;
  Ifc_Tree_Node* door = nullptr;
  Ifc_Tree_Node* deleted = nullptr;
  Ifc_Tree_Node* added = nullptr;
};

}  // namespace

TEST_F(Compare_Window, NavigationVisitsExactlyTheFourChangedObjectsThenStops) {
  // Compare with nothing selected makes no window.
  w.get_renderer()->clear_selection();
  w.compare_selected(0);
  EXPECT_EQ(w.get_compare_window(), nullptr);

  // "Unchanged" off in the main window: the filter the window's navigation follows.
  ASSERT_TRUE(w.get_ribbon()->click(w.control("btn_show_unchanged")));
  ASSERT_EQ(w.get_renderer()->view_options.class_mask, 510u);
  Ifc_Tree_Node* first = find_product(*tree, [](const Ifc_Product& p) {
    return (p.change_flags() & 510) &&
           ((!p.older_revision() && p.newer_revision()) || has(p, flag::deleted | flag::added));
  });
  Tfrm_ifc_compare& c = open(first);
  EXPECT_EQ(c.state().change_mask, 510u);
  EXPECT_FALSE(c.ribbon().enabled(c.control("btn_prev_object")));

  std::vector<Ifc_Tree_Node*> visited{first};
  while (c.ribbon().enabled(c.control("btn_next_object")) && visited.size() < 10) {
    c.btn_next_object_click();
    visited.push_back(c.revisions().products[0] ? c.revisions().products[0]->tree_node()
                                                : c.revisions().products[1]->tree_node());
  }
  const std::vector<Ifc_Tree_Node*> expected_set{wall, door, deleted, added};
  EXPECT_EQ(visited.size(), 4u);
  for (Ifc_Tree_Node* node : expected_set)
    EXPECT_NE(std::find(visited.begin(), visited.end(), node), visited.end()) << text_of_node(node);
  EXPECT_FALSE(c.ribbon().enabled(c.control("btn_next_object")));
  EXPECT_TRUE(c.ribbon().enabled(c.control("btn_prev_object")));

  // Unchanged objects off and back on: a filter change reaches the open window.
  ASSERT_TRUE(w.get_ribbon()->click(w.control("btn_show_unchanged")));
  EXPECT_EQ(c.state().change_mask, 511u);
  w.hide_compare_window();
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(c.difference_tree(), nullptr);
  EXPECT_TRUE(c.renderer().scene.products.empty());
}

TEST_F(Compare_Window, PropertyDifferencesOfTheDoorTheWallAndTheAddedWindow) {
  Tfrm_ifc_compare& c = open(door);
  // Every screen-tip record finds its item, and the window's own keys have English texts.
  EXPECT_EQ(c.windowTitle(), "Comparison");
  EXPECT_TRUE(set_compare_form_tips(c.ribbon()).empty());
  EXPECT_EQ(c.ribbon().caption(c.control("btn_show_differences")), u"Differences only");
  EXPECT_EQ(c.ribbon().caption(c.control("btn_reset_zoom")), u"Zoom all");
  EXPECT_EQ(c.ribbon().tip_description(c.ribbon().tip_of(c.control("btn_next_object"))),
            u"Shows the next changed object.");
  ASSERT_TRUE(c.difference_tree());
  std::vector<std::string> changed;
  for (Smp_Node* n = c.difference_tree(); n; n = n->next_in_tree()) {
    const auto* row = static_cast<Prop_Tree_Node*>(n);
    if (row->state != CMP_CHANGED) continue;
    changed.push_back(text_of_node(row->left));
    EXPECT_EQ(row->text_color(), k_diff_red);
  }
  EXPECT_EQ(changed, std::vector<std::string>{"FireRating"});
  // Differences only (on from the start): the rows shown all lead to the change.
  EXPECT_TRUE(c.state().differences_only);
  EXPECT_TRUE(c.ribbon().down(c.control("btn_show_differences")));
  const int shown_filtered = c.grid().RowCount();
  c.ribbon().click(c.control("btn_show_differences"));
  EXPECT_FALSE(c.state().differences_only);
  EXPECT_GT(c.grid().RowCount(), shown_filtered);
  c.ribbon().click(c.control("btn_show_differences"));

  // The moved wall's properties did not change: with differences only no row is shown.
  c.set_object(wall);
  ASSERT_TRUE(c.difference_tree());
  EXPECT_FALSE(row_has_difference(c.difference_tree()));
  EXPECT_EQ(c.grid().getNode(c.grid().FixedRows()), nullptr);

  // The added window: nothing on the left, its revision 0 entry marked missing.
  c.set_object(added);
  EXPECT_EQ(c.revisions().first_node, nullptr);
  EXPECT_EQ(c.revisions().second_node, added);
  ASSERT_EQ(combo(c, "combo_revision_first")->count(), 2);
  EXPECT_EQ(combo(c, "combo_revision_first")->itemText(0), "Revision 0 (absent)");
  EXPECT_EQ(combo(c, "combo_revision_first")->itemText(1), "Revision 1");
  EXPECT_EQ(c.difference_tree()->left, nullptr);
  EXPECT_TRUE(c.difference_tree()->first_child() == nullptr ||
              static_cast<Prop_Tree_Node*>(c.difference_tree()->first_child())->is_one_sided());

  // An object in one revision only: the deleted back door on the left; an unchanged wall, which
  // both revisions share, on both sides without a difference.
  c.set_object(deleted);
  EXPECT_EQ(c.revisions().first_node, deleted);
  EXPECT_EQ(c.revisions().second_node, nullptr);
  Ifc_Tree_Node* unchanged = find_product(*tree, [](const Ifc_Product& p) {
    return p.change_flags() == flag::unchanged && p.tree_node()->find_property_branch();
  });
  ASSERT_TRUE(unchanged);
  c.set_object(unchanged);
  EXPECT_EQ(c.revisions().first_node, unchanged);
  EXPECT_EQ(c.revisions().second_node, unchanged);
  EXPECT_FALSE(row_has_difference(c.difference_tree()));

  // The same revision on both sides: the object against itself.
  c.set_object(door);
  combo(c, "combo_revision_first")->setCurrentIndex(1);
  EXPECT_FALSE(c.state().last_two_mode);
  EXPECT_EQ(c.revisions().first_node, c.revisions().second_node);
  for (Smp_Node* n = c.difference_tree(); n; n = n->next_in_tree())
    EXPECT_EQ(static_cast<Prop_Tree_Node*>(n)->state, CMP_SAME);
  c.btn_last_two_revisions_click();
  EXPECT_TRUE(c.state().last_two_mode);
  EXPECT_NE(c.revisions().first_node, c.revisions().second_node);
}

TEST_F(Compare_Window, PaintsSpreadAndTintTheWallOnlyWhileTheyLast) {
  Tfrm_ifc_compare& c = open(wall);
  ASSERT_TRUE(c.geometry_changed());
  // The window's first paints build the products' display records.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return c.renderer().control && c.renderer().control->render(); },
                      test_support::event_bound_ms));
  c.renderer().control->repaint();
  w.get_renderer()->update_colors(&w.get_renderer()->view_options);
  const std::vector<Product_State> before_first = states_of(c.revisions().first_node);
  const std::vector<Product_State> before_second = states_of(c.revisions().second_node);
  ASSERT_FALSE(before_first.empty());

  // What the user sees: the two revisions apart at 50, on top of each other at 0.
  offset_bar(c)->setValue(50);
  const Tint_Count apart = count_tints(c);
  offset_bar(c)->setValue(0);
  const Tint_Count together = count_tints(c);
  EXPECT_GT(apart.red, 1000);
  EXPECT_GT(apart.blue, 1000);
  EXPECT_LT(apart.both * 10, apart.red);
  EXPECT_GT(together.both, 2 * (together.red + together.blue));
  // The shared products are the main view's again.
  EXPECT_EQ(states_of(c.revisions().first_node), before_first);
  EXPECT_EQ(states_of(c.revisions().second_node), before_second);

  struct Position_Case {
    int slider;
    bool apart;
  } positions[] = {{50, true}, {0, false}};
  for (const Position_Case& pc : positions) {
    offset_bar(c)->setValue(pc.slider);
    c.renderer_before_paint();
    const Product_State left = states_of(c.revisions().first_node)[0];
    const Product_State right = states_of(c.revisions().second_node)[0];
    EXPECT_EQ(left.shift == right.shift, !pc.apart) << pc.slider;
    EXPECT_EQ(left.shift.x, -right.shift.x) << pc.slider;
    // Red on the left, blue on the right, in the transparent pass.
    EXPECT_EQ(left.face, (Rgba{255, 0, 0, 64})) << pc.slider;
    EXPECT_EQ(right.face, (Rgba{0, 0, 255, 64})) << pc.slider;
    c.renderer_after_paint();
    EXPECT_EQ(states_of(c.revisions().first_node), before_first) << pc.slider;
    EXPECT_EQ(states_of(c.revisions().second_node), before_second) << pc.slider;
  }

  // A frame that throws between the hooks still gives everything back.
  offset_bar(c)->setValue(50);
  c.renderer().frame.frame_clock = []() -> int64_t { throw std::runtime_error("clock"); };
  c.renderer().invalidate(false);
  ASSERT_TRUE(c.renderer().make_current());
  EXPECT_THROW(c.renderer().paint(), std::runtime_error);
  c.renderer().frame.frame_clock = nullptr;
  EXPECT_EQ(states_of(c.revisions().first_node), before_first);
  EXPECT_EQ(states_of(c.revisions().second_node), before_second);

  // One loaded file: the object on both sides, neither spread nor tinted.
  ASSERT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
  EXPECT_FALSE(c.isVisible());
  Ifc_Tree_Node* single =
      find_product(*w.get_model_tree(), [](const Ifc_Product&) { return true; });
  w.open_compare_window(single);
  EXPECT_EQ(c.revisions().first_node, single);
  EXPECT_EQ(c.revisions().second_node, single);
  EXPECT_FALSE(c.geometry_changed());
}

TEST_F(Compare_Window, TheMainViewDrawsTheSamePixelsAfterAComparePaint) {
  app_test::show_framed(w, 800, 500);
  w.get_ribbon()->set_active_tab(w.control("tab_changes"));
  // From the south-east the moved wall faces the view: its place and tint show.
  w.get_renderer()->camera.set_angles(30, 45);
  w.reset_zoom();
  const QImage before = app_test::view_pixels(*w.get_renderer());
  ASSERT_FALSE(before.isNull());

  // The compare view draws the wall's two revisions apart and tinted. The main view draws the
  // same pixels after it: both frames come from one GL state, no tolerance is needed.
  Tfrm_ifc_compare& c = open(wall);
  offset_bar(c)->setValue(50);
  const Tint_Count apart = count_tints(c);
  EXPECT_GT(apart.red, 1000);
  EXPECT_GT(apart.blue, 1000);

  const QImage after = app_test::view_pixels(*w.get_renderer());
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
  EXPECT_EQ(changed, 0);
}

TEST_F(Compare_Window, FileListUntickingTakesAFileOutAndRevisionsKeepTheirFiles) {
  // The revision list: no check boxes, both revisions listed.
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* list = dynamic_cast<Tfrm_revision_list*>(top);
      if (!list || !list->isVisible()) continue;
      EXPECT_EQ(list->files->count(), 2u);
      EXPECT_EQ(list->windowTitle(), "Revision list");
      list->done(2);
    }
  });
  w.btn_revision_list_click(0);

  // The file list while revisions are loaded changes nothing.
  Smp_Node* first_root = tree->first_root();
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* list = dynamic_cast<Tfrm_revision_list*>(top); list && list->isVisible())
        list->done(2);
  });
  w.btn_file_list_click(0);
  EXPECT_EQ(w.get_model_tree()->first_root(), first_root);

  // Without revisions the ticks decide: the second file leaves the model.
  ASSERT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
  w.add_files({sample_path("house-ifc2x3.ifc")});
  Ifc_File_List& files = w.get_model_tree()->opened_files();
  ASSERT_EQ(files.count(), 2u);
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* list = dynamic_cast<Tfrm_revision_list*>(top);
      if (!list || !list->isVisible()) continue;
      EXPECT_EQ(list->windowTitle(), "File list");
      list->files->at(1)->shown = 0;
      list->done(2);
    }
  });
  w.btn_file_list_click(0);
  EXPECT_EQ(w.get_model_tree()->first_root()->next_sibling(), nullptr);
}

TEST_F(Compare_Window, RibbonReadsTheFirstRevisionAboveTheSecond) {
  Tfrm_ifc_compare& c = open(wall);
  c.resize(958, 570);
  c.show();
  QApplication::processEvents();
  QComboBox* first_combo = combo(c, "combo_revision_first");
  QComboBox* second_combo = combo(c, "combo_revision_second");
  ASSERT_TRUE(first_combo && second_combo);
  const QPoint first = first_combo->mapTo(&c, QPoint());
  const QPoint second = second_combo->mapTo(&c, QPoint());
  EXPECT_EQ(first.x(), second.x());
  EXPECT_LT(first.y(), second.y());
  // The mode buttons stand left of both.
  const std::vector<int> links = c.ribbon().item_links(c.control("btn_selected_revisions"));
  ASSERT_FALSE(links.empty());
  QWidget* mode = c.ribbon().link_widget(links.front());
  ASSERT_NE(mode, nullptr);
  EXPECT_LT(mode->mapTo(&c, QPoint()).x() + mode->width(), first.x());
  app_test::save_shot(c.ribbon(), "compare_ribbon");
}

// The spread's bar lies on one row between its two ends, "0" left of it and "1" right of it.
TEST_F(Compare_Window, SpreadBarStandsBetweenItsTwoEnds) {
  Tfrm_ifc_compare& c = open(wall);
  c.resize(958, 570);
  c.show();
  QApplication::processEvents();
  Ribbon& ribbon = c.ribbon();
  auto placed = [&](const char* name) {
    const std::vector<int> links = ribbon.item_links(c.control(name));
    QWidget* widget = links.empty() ? nullptr : ribbon.link_widget(links.front());
    return widget ? QRect(widget->mapTo(&c, QPoint()), widget->size()) : QRect();
  };
  const QRect low = placed("lbl_offset_low"), bar = placed("tb_offset"),
              high = placed("lbl_offset_high"), reset = placed("btn_reset");
  ASSERT_FALSE(low.isNull() || bar.isNull() || high.isNull() || reset.isNull());
  EXPECT_LT(low.right(), bar.left());
  EXPECT_LT(bar.right(), high.left());
  for (const QRect& end : {low, high}) EXPECT_LE(std::abs(end.center().y() - bar.center().y()), 2);
  EXPECT_EQ(ribbon.caption(c.control("lbl_offset_low")), u"0");
  EXPECT_EQ(ribbon.caption(c.control("lbl_offset_high")), u"1");
  // "Together" keeps its place at the group's end.
  EXPECT_LT(high.right(), reset.left());
  app_test::save_shot(ribbon, "compare_ribbon_spread");
}

// Each command writes the window's state; the ribbon shows it, whichever way it was set.
TEST_F(Compare_Window, CommandsWriteTheStateAndTheRibbonShowsIt) {
  Tfrm_ifc_compare& c = open(wall);
  Ribbon& ribbon = c.ribbon();
  // The spread: the bar writes it; "Together" puts it at 0 and the bar shows that.
  offset_bar(c)->setValue(70);
  EXPECT_EQ(c.state().offset, 70);
  ribbon.click(c.control("btn_reset"));
  EXPECT_EQ(c.state().offset, 0);
  EXPECT_EQ(offset_bar(c)->value(), 0);

  // The revision modes: each check box's image shows the mode the commands left.
  const int last_two = c.control("btn_last_two_revisions");
  const int chosen = c.control("btn_selected_revisions");
  for (const int button : {chosen, last_two, chosen}) {
    ribbon.click(button);
    const bool want_last_two = button == last_two;
    EXPECT_EQ(c.state().last_two_mode, want_last_two);
    EXPECT_EQ(ribbon.small_image(last_two), want_last_two ? 1 : 0);
    EXPECT_EQ(ribbon.small_image(chosen), want_last_two ? 0 : 1);
  }
  combo(c, "combo_revision_second")->setCurrentIndex(0);
  EXPECT_FALSE(c.state().last_two_mode);
  EXPECT_EQ(ribbon.small_image(chosen), 1);

  // The view buttons turn the camera to their own direction.
  const struct {
    const char* button;
    double y, z;
  } views[] = {{"btn_view_front", 0, 0}, {"btn_view_back", 0, 180},  {"btn_view_top", 90, 90},
               {"btn_view_left", 0, 90}, {"btn_view_right", 0, -90}, {"btn_view_default", 30, -45}};
  for (const auto& v : views) {
    ribbon.click(c.control(v.button));
    EXPECT_EQ(c.renderer().camera.angle_y, v.y) << v.button;
    EXPECT_EQ(c.renderer().camera.angle_z, v.z) << v.button;
  }
}

TEST_F(Compare_Window, PicturesAsTheUserSeesThem) {
  if (std::getenv("CORVANE_SHOTS") == nullptr) GTEST_SKIP() << "pictures only with CORVANE_SHOTS";
  app_test::show_framed(w, 1100, 700);
  w.get_ribbon()->set_active_tab(w.control("tab_changes"));
  app_test::view_pixels(*w.get_renderer());
  app_test::save_shot(w, "main_view_changes");

  Tfrm_ifc_compare& c = open(wall);
  c.resize(958, 570);
  draw_completely(c);
  app_test::save_shot(c, "compare_wall_50");
  offset_bar(c)->setValue(0);
  draw_completely(c);
  app_test::save_shot(c, "compare_wall_0");

  c.set_object(door);
  draw_completely(c);
  app_test::save_shot(c, "compare_door_differences_only");
  c.ribbon().click(c.control("btn_show_differences"));
  draw_completely(c);
  app_test::save_shot(c, "compare_door_all_rows");
  c.ribbon().click(c.control("btn_show_differences"));

  c.set_object(added);
  draw_completely(c);
  app_test::save_shot(c, "compare_added_window");

  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* list = dynamic_cast<Tfrm_revision_list*>(top); list && list->isVisible()) {
        QApplication::processEvents();
        app_test::save_shot(*list, list->windowTitle() == "File list" ? "file_list_window"
                                                                        : "revision_list_window");
        list->done(2);
      }
  });
  w.btn_revision_list_click(0);
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* list = dynamic_cast<Tfrm_revision_list*>(top); list && list->isVisible()) {
        QApplication::processEvents();
        app_test::save_shot(*list, "file_list_window");
        list->done(2);
      }
  });
  ASSERT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
  w.add_files({sample_path("house-ifc2x3.ifc")});
  w.get_model_tree()->opened_files().at(1)->shown = 0;
  w.btn_file_list_click(0);
}
