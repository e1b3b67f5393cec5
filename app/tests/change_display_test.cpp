// The "changes" tab: the change-kind buttons and the view's change filter, over the house and its
// second revision.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/codepage.h"
#include "ifc/ifc_tree.h"
#include "ifc/revision_compare.h"
#include "ui/headless_services.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::sample_path;

const char* const k_kind_buttons[] = {"btn_show_unchanged",   "btn_show_deleted",
                                      "btn_show_added",       "btn_show_changed_old",
                                      "btn_show_changed_new", "btn_show_layer",
                                      "btn_show_property"};

// The change colours as the main view shows them, each pixel counted under the kinds it shows.
// The moved wall's two revisions are faint tints: where they overlap the pixel shows both.
enum Change_Hue { hue_unchanged, hue_deleted, hue_added, hue_old, hue_new, hue_property, hue_count };
using Hue_Counts = std::array<int, hue_count>;

void count_change_hue(QColor c, Hue_Counts& n) {
  const int r = c.red(), g = c.green(), b = c.blue();
  const int high = std::max({r, g, b}), low = std::min({r, g, b});
  if (high - low <= 6) {
    if (high < 250) ++n[hue_unchanged];  // shaded white; the background is pure white
    return;
  }
  const double saturation = double(high - low) / high;
  const int hue = c.hsvHue();
  if (saturation > 0.5) {
    if (hue <= 13 || hue >= 350) ++n[hue_deleted];
    else if (hue >= 15 && hue <= 45) ++n[hue_property];
    else if (hue >= 205 && hue <= 230) ++n[hue_added];
    return;
  }
  if (saturation < 0.35) {
    if (r - g >= 10 && b - g >= -3) ++n[hue_old];  // pink or violet
    if (b - g >= 10 && r - g >= -3) ++n[hue_new];  // light blue or violet
  }
}

Hue_Counts change_hues(IfcRenderer& view) {
  const QImage image = app_test::view_pixels(view);
  EXPECT_FALSE(image.isNull());
  Hue_Counts n{};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count_change_hue(image.pixelColor(x, y), n);
  return n;
}

class Change_Display : public ::testing::Test {
 protected:
  app_test::Window_Fixture fixture_;
  Headless_Services services_;
  Scoped_Ui_Services scope_{services_};
  Tfrm_ifc_view& w = fixture_.window();

  uint32_t mask() const { return w.get_renderer()->view_options.class_mask; }
  int id(const char* name) const { return w.control(name); }
  // A click on a change kind's button, as the user gives it.
  void toggle(const char* name) { EXPECT_TRUE(w.get_ribbon()->click(id(name))) << name; }
};

}  // namespace

TEST_F(Change_Display, WithoutRevisionsEveryKindIsShownWhateverTheButtonsShow) {
  ASSERT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
  EXPECT_FALSE(w.has_revisions());
  for (const char* name : k_kind_buttons) {
    EXPECT_TRUE(w.is_tag_button_checked(id(name))) << name;
    EXPECT_FALSE(w.get_ribbon()->enabled(id(name))) << name;
    w.set_tag_button_checked(id(name), false);
    EXPECT_FALSE(w.is_tag_button_checked(id(name))) << name;
  }
  w.apply_change_filter();
  EXPECT_EQ(mask(), 511u);
}

TEST_F(Change_Display, EachKindButtonTakesExactlyItsBitsOutOfTheFilter) {
  ASSERT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
  w.open_revisions(sample_path("house-ifc4-rev2.ifc"));
  ASSERT_TRUE(w.has_revisions());
  EXPECT_EQ(mask(), 511u);
  w.get_renderer()->view_options.show_changes = true;

  // The layer and property buttons each stand for two bits.
  toggle("btn_show_layer");
  EXPECT_EQ(mask(), 511u & ~96u);
  toggle("btn_show_layer");
  EXPECT_EQ(mask(), 511u);

  const struct {
    const char* button;
    uint32_t bits;
  } kinds[] = {{"btn_show_unchanged", 1},    {"btn_show_deleted", 2},
               {"btn_show_added", 4},        {"btn_show_changed_old", 8},
               {"btn_show_changed_new", 16}, {"btn_show_property", 384}};
  for (const auto& kind : kinds) {
    toggle(kind.button);
    EXPECT_EQ(mask(), 511u & ~kind.bits) << kind.button;
    toggle(kind.button);
    EXPECT_EQ(mask(), 511u) << kind.button;
  }
}

TEST_F(Change_Display, TheChangesTabColoursTheViewByChangeOnlyWhileItIsShown) {
  ASSERT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
  w.open_revisions(sample_path("house-ifc4-rev2.ifc"));
  toggle("btn_show_deleted");
  w.get_renderer()->view_options.class_mask = 511;  // as the loader leaves it
  w.get_ribbon()->set_active_tab(id("tab_changes"));
  EXPECT_TRUE(w.get_renderer()->view_options.show_changes);
  EXPECT_EQ(mask(), 511u & ~2u);  // the buttons' filter again
  w.get_ribbon()->set_active_tab(id("tab_view"));
  EXPECT_FALSE(w.get_renderer()->view_options.show_changes);
}

TEST_F(Change_Display, EachKindButtonHidesAndShowsExactlyItsColourInTheView) {
  app_test::show_framed(w, 800, 500);
  ASSERT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
  w.open_revisions(sample_path("house-ifc4-rev2.ifc"));
  w.get_ribbon()->set_active_tab(id("tab_changes"));
  // Unchanged objects off: the house would hide the front door and the added window inside it.
  // From the south-east every changed object lies apart from the others. Without the edges and
  // the progress line only the faces' change colours are left to count.
  toggle("btn_show_unchanged");
  IfcRenderer& view = *w.get_renderer();
  view.view_options.edges = false;
  view.view_options.show_progress = false;
  view.camera.set_angles(30, 45);
  w.reset_zoom();
  const Hue_Counts base = change_hues(view);
  app_test::save_shot(w, "changes-tab-revision");

  constexpr int none = hue_count;
  const struct {
    const char* button;
    int hue;                   // the kind's colour; none when no object has the kind
    bool on_at_start;
    std::vector<int> changing;  // other colours its objects cover or take on
  } kinds[] = {
      {"btn_show_unchanged", hue_unchanged, false,
       {hue_deleted, hue_added, hue_old, hue_new, hue_property}},
      {"btn_show_deleted", hue_deleted, true, {}},
      {"btn_show_added", hue_added, true, {}},
      // The moved wall also carries property changes: without its geometry kind it shows the
      // property colour, and the other revision's tint no longer overlaps it.
      {"btn_show_changed_old", hue_old, true, {hue_new, hue_property}},
      {"btn_show_changed_new", hue_new, true, {hue_old, hue_property}},
      {"btn_show_layer", none, true, {}},
      {"btn_show_property", hue_property, true, {}},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.button);
    toggle(kind.button);
    const Hue_Counts toggled = change_hues(view);
    toggle(kind.button);
    EXPECT_EQ(change_hues(view), base);  // back as it was

    const Hue_Counts& shown = kind.on_at_start ? base : toggled;
    const Hue_Counts& hidden = kind.on_at_start ? toggled : base;
    if (kind.hue != none) {
      EXPECT_GT(shown[kind.hue], 100);
      EXPECT_LT(hidden[kind.hue] * 20, shown[kind.hue]);
    }
    // The other colours stay but for a few pixels: antialiased borders of the hidden objects
    // and the pivot's axes behind them.
    for (int hue = 0; hue < hue_count; ++hue) {
      if (hue == kind.hue || std::count(kind.changing.begin(), kind.changing.end(), hue)) continue;
      EXPECT_NEAR(hidden[hue], shown[hue], std::max(10, shown[hue] / 40)) << "colour " << hue;
    }
  }
}
