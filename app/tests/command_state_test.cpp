// The ribbon's on/off commands act on the state they own, never on what their button shows: the
// state may have been set elsewhere (a setting loaded, a key, a plug-in) since the ribbon last
// showed it, and keys and plug-ins run a command without any click on its button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app_test_support.h"
#include "foundation/ifc_config.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::sample_path;
using app_test::Window_Fixture;

// What a control shows: a check box by its image 0 or 1, a change kind by its tag's image lit
// (tag + 8), any other button by being down.
bool shown_on(Tfrm_ifc_view& window, const char* name) {
  const Ribbon& ribbon = *window.get_ribbon();
  const int id = window.control(name);
  const int image = ribbon.small_image(id);
  if (image == 0 || image == 1) return image == 1;
  if (ribbon.tag(id) > 1 && (image == ribbon.tag(id) || image == ribbon.tag(id) + 8))
    return image == ribbon.tag(id) + 8;
  return ribbon.down(id);
}

void run_directly(Tfrm_ifc_view& window, const char* name) {
  const char* const names[] = {name};
  ASSERT_EQ(app_test::run_handlers(window, names), 1) << name;
}

struct Toggle_Row {
  const char* button;
  std::function<bool(Tfrm_ifc_view&, Ifc_Config&)> state;
  // Sets the state as something other than the button would (the ribbon is not told).
  std::function<void(Tfrm_ifc_view&, Ifc_Config&, bool)> set_elsewhere;
};

IfcRenderer& view_of(Tfrm_ifc_view& window) { return window.workspace().view(); }

std::vector<Toggle_Row> toggle_rows() {
  using W = Tfrm_ifc_view&;
  using C = Ifc_Config&;
  // A setting the view keeps a copy of: the two stay alike.
  auto paired_row = [](const char* button, bool Ifc_Config::*setting,
                       bool& (*in_view)(IfcRenderer&)) {
    return Toggle_Row{button,
                      [=](W w, C c) {
                        EXPECT_EQ(c.*setting, in_view(view_of(w)));
                        return c.*setting;
                      },
                      [=](W w, C c, bool on) { c.*setting = in_view(view_of(w)) = on; }};
  };
  // A change kind: its bits in the view's filter follow.
  auto change_kind_row = [](const char* button, uint32_t bits) {
    return Toggle_Row{button,
                      [bits](W w, C) {
                        const bool on = (w.workspace().change_kinds & bits) == bits;
                        EXPECT_EQ((view_of(w).view_options.class_mask & bits) == bits, on);
                        return on;
                      },
                      [bits](W w, C, bool on) {
                        uint32_t& kinds = w.workspace().change_kinds;
                        kinds = on ? (kinds | bits) : (kinds & ~bits);
                      }};
  };
  auto show_bit_row = [](const char* button, SHOW_type bit) {
    return Toggle_Row{button, [bit](W, C c) { return (c.show & show_bit(bit)) != 0; },
                      [bit](W, C c, bool on) {
                        c.show = on ? (c.show | show_bit(bit)) : (c.show & ~show_bit(bit));
                      }};
  };
  return {
      {"btn_center_view", [](W, C c) { return c.center_view; },
       [](W, C c, bool on) { c.center_view = on; }},
      paired_row("btn_select_opaque", &Ifc_Config::select_opaque,
                 [](IfcRenderer& v) -> bool& { return v.view_options.opaque_only_picking; }),
      {"btn_hide_after_measure", [](W, C c) { return c.hide_after_measure; },
       [](W, C c, bool on) { c.hide_after_measure = on; }},
      paired_row("btn_fill_slice", &Ifc_Config::fill_slice,
                 [](IfcRenderer& v) -> bool& { return v.view_options.fill_section; }),
      {"btn_show_prop", [](W, C c) { return c.show_prop; }, [](W, C c, bool on) { c.show_prop = on; }},
      show_bit_row("btn_show_last_revision", SHOW_LAST_REVISION),
      show_bit_row("btn_show_only_changed", SHOW_ONLY_CHANGED),
      {"btn_selected_color", [](W w, C) { return view_of(w).view_options.selection_colour; },
       [](W w, C, bool on) { view_of(w).view_options.selection_colour = on; }},
      paired_row("btn_use_colors", &Ifc_Config::use_colors,
                 [](IfcRenderer& v) -> bool& { return v.view_options.own_colours; }),
      paired_row("btn_keep", &Ifc_Config::keep_unselected_display,
                 [](IfcRenderer& v) -> bool& { return v.selecting.keep_selection; }),
      {"btn_multiple_measure", [](W w, C) { return view_of(w).interaction.multiple_measure; },
       [](W w, C, bool on) { view_of(w).interaction.multiple_measure = on; }},
      {"btn_antialiasing", [](W, C c) { return c.antialiasing; },
       [](W, C c, bool on) { c.antialiasing = on; }},
      {"btn_move_mode", [](W w, C) { return view_of(w).navigation.move_mode; },
       [](W w, C, bool on) { view_of(w).navigation.move_mode = on; }},
      {"btn_repeat", [](W w, C) { return w.workspace().schedule_repeat; },
       [](W w, C, bool on) { w.workspace().schedule_repeat = on; }},
      change_kind_row("btn_show_unchanged", 1),
      change_kind_row("btn_show_deleted", 2),
      change_kind_row("btn_show_added", 4),
      change_kind_row("btn_show_changed_old", 8),
      change_kind_row("btn_show_changed_new", 16),
      change_kind_row("btn_show_layer", 32 | 64),
      change_kind_row("btn_show_property", 128 | 256),
  };
}

// A model with a revision, a cutting plane in effect: every one of these buttons is enabled.
class Command_State : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.load_file(sample_path("house-ifc4.ifc")));
    w.open_revisions(sample_path("house-ifc4-rev2.ifc"));
    ASSERT_TRUE(w.has_revisions());
    view_of(w).view_options.planes.push_back({u"A", {0, 0, 1}, {0, 0, 0}});
    view_of(w).view_options.cutting_enabled = true;
    w.update_ribbon();
  }
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  Ifc_Config& config = fixture.settings();
};

TEST_F(Command_State, EachToggleFlipsItsOwnStateAndItsButtonShowsIt) {
  for (const Toggle_Row& row : toggle_rows()) {
    SCOPED_TRACE(row.button);
    const int id = w.control(row.button);
    ASSERT_NE(id, 0);
    row.set_elsewhere(w, config, false);
    w.update_ribbon();
    ASSERT_FALSE(shown_on(w, row.button));
    // Switched on elsewhere, the ribbon not yet told: one click switches it off.
    row.set_elsewhere(w, config, true);
    ASSERT_TRUE(w.get_ribbon()->click(id));
    EXPECT_FALSE(row.state(w, config));
    EXPECT_FALSE(shown_on(w, row.button));
    // Run as a key or a plug-in runs it, without a click: on, then off again.
    run_directly(w, row.button);
    EXPECT_TRUE(row.state(w, config));
    EXPECT_TRUE(shown_on(w, row.button));
    run_directly(w, row.button);
    EXPECT_FALSE(row.state(w, config));
    EXPECT_FALSE(shown_on(w, row.button));
    // And a click on a button that shows the state turns it on.
    ASSERT_TRUE(w.get_ribbon()->click(id));
    EXPECT_TRUE(row.state(w, config));
    EXPECT_TRUE(shown_on(w, row.button));
  }
}

TEST_F(Command_State, AChoiceAmongButtonsTakesTheButtonRunNotTheOneDown) {
  struct Case {
    const char* button;
    CFG_SI_UK_US_UNIT_type units;
  };
  const Case cases[] = {{"btn_imperial_units", UTIN_UK},
                        {"btn_us_customary_units", UTIN_US},
                        {"btn_metric_system", UTIN_SI}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    run_directly(w, c.button);
    EXPECT_EQ(config.inter_unit, c.units);
    EXPECT_TRUE(shown_on(w, c.button));
  }
  // Loaded elsewhere: a click takes the clicked system whatever was down before.
  config.inter_unit = UTIN_US;
  ASSERT_TRUE(w.get_ribbon()->click(w.control("btn_imperial_units")));
  EXPECT_EQ(config.inter_unit, UTIN_UK);
}

TEST(CommandState, CtrlHoldsMultipleMeasuringOnWhileItIsDown) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  IfcRenderer& view = view_of(window);
  view.interaction.mode = InteractionMode::measure_volume;
  int key = 17;
  window.form_key_down(key, Qt::ControlModifier);
  EXPECT_TRUE(view.interaction.multiple_measure);
  EXPECT_TRUE(shown_on(window, "btn_multiple_measure"));
  key = 17;
  window.form_key_up(key, Qt::NoModifier);
  EXPECT_FALSE(view.interaction.multiple_measure);
  EXPECT_FALSE(shown_on(window, "btn_multiple_measure"));
  // Switched on by its button, Ctrl leaves it on.
  ASSERT_TRUE(window.get_ribbon()->click(window.control("btn_multiple_measure")));
  ASSERT_TRUE(view.interaction.multiple_measure);
  key = 17;
  window.form_key_down(key, Qt::ControlModifier);
  key = 17;
  window.form_key_up(key, Qt::NoModifier);
  EXPECT_TRUE(view.interaction.multiple_measure);
  EXPECT_TRUE(shown_on(window, "btn_multiple_measure"));
}

}  // namespace
