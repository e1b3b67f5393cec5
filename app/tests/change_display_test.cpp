// The "changes" tab: the change-kind buttons and the view's change filter, over the house and its
// second revision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/codepage.h"
#include "ifc/ifc_tree.h"
#include "ifc/revision_compare.h"
#include "ui/headless_services.h"
#include "ui/ribbon/ribbon.h"

namespace {

std::u16string house_sample(const char* name) {
  return utf8_to_utf16(std::string(CORVANE_SAMPLES_DIR) + "/" + name);
}

const char* const k_kind_buttons[] = {"btn_show_unchanged",   "btn_show_deleted",
                                      "btn_show_added",       "btn_show_changed_old",
                                      "btn_show_changed_new", "btn_show_layer",
                                      "btn_show_property"};

class Change_Display : public ::testing::Test {
 protected:
  app_test::Window_Fixture fixture_;
  Headless_Services services_;
  Scoped_Ui_Services scope_{services_};
  Tfrm_ifc_view& w = fixture_.window();

  uint32_t mask() const { return w.renderer->view_options.class_mask; }
  int id(const char* name) const { return w.control(name); }
};

}  // namespace

TEST_F(Change_Display, WithoutRevisionsEveryKindIsShownWhateverTheButtonsShow) {
  ASSERT_TRUE(w.load_file(house_sample("house-ifc4.ifc")));
  EXPECT_FALSE(w.has_revisions());
  for (const char* name : k_kind_buttons) {
    EXPECT_TRUE(w.is_tag_button_checked(id(name))) << name;
    EXPECT_FALSE(w.ribbon->enabled(id(name))) << name;
    w.set_tag_button_checked(id(name), false);
    EXPECT_FALSE(w.is_tag_button_checked(id(name))) << name;
  }
  w.apply_change_filter();
  EXPECT_EQ(mask(), 511u);
}

TEST_F(Change_Display, EachKindButtonTakesExactlyItsBitsOutOfTheFilter) {
  ASSERT_TRUE(w.load_file(house_sample("house-ifc4.ifc")));
  w.open_revisions(house_sample("house-ifc4-rev2.ifc"));
  ASSERT_TRUE(w.has_revisions());
  EXPECT_EQ(mask(), 511u);
  w.renderer->view_options.show_changes = true;

  // The layer and property buttons each stand for two bits.
  w.btn_show_changes_click(id("btn_show_layer"));
  EXPECT_EQ(mask(), 511u & ~96u);
  w.btn_show_changes_click(id("btn_show_layer"));
  EXPECT_EQ(mask(), 511u);

  const struct {
    const char* button;
    uint32_t bits;
  } kinds[] = {{"btn_show_unchanged", 1},    {"btn_show_deleted", 2},
               {"btn_show_added", 4},        {"btn_show_changed_old", 8},
               {"btn_show_changed_new", 16}, {"btn_show_property", 384}};
  for (const auto& kind : kinds) {
    w.btn_show_changes_click(id(kind.button));
    EXPECT_EQ(mask(), 511u & ~kind.bits) << kind.button;
    w.btn_show_changes_click(id(kind.button));
    EXPECT_EQ(mask(), 511u) << kind.button;
  }
}

TEST_F(Change_Display, TheChangesTabColoursTheViewByChangeOnlyWhileItIsShown) {
  ASSERT_TRUE(w.load_file(house_sample("house-ifc4.ifc")));
  w.open_revisions(house_sample("house-ifc4-rev2.ifc"));
  w.btn_show_changes_click(id("btn_show_deleted"));
  w.renderer->view_options.class_mask = 511;  // as the loader leaves it
  w.ribbon->set_active_tab(id("tab_changes"));
  EXPECT_TRUE(w.renderer->view_options.show_changes);
  EXPECT_EQ(mask(), 511u & ~2u);  // the buttons' filter again
  w.ribbon->set_active_tab(id("tab_view"));
  EXPECT_FALSE(w.renderer->view_options.show_changes);
}
