/*
 * Checks which ribbon controls are enabled, pressed, shown and captioned for a given state of the
 * window. Each test builds its own Window_Fixture and looks the controls up by name. Where a test
 * writes the settings or the renderer directly, update_ribbon has to run before the controls are
 * read, since it carries that state to the buttons. The storey and toggle tests go through the
 * sliders and the window's own setters instead, and expect the controls to follow without that
 * call.
 */
#include <gtest/gtest.h>

#include <QSlider>

#include <utility>
#include <vector>

#include "app_test_support.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::Window_Fixture;

// Looks the name up again at each call and keeps just a reference to the window, so a probe made
// before a state change reads the new state afterwards; the fixture that owns the window has to
// outlive it.
struct Ribbon_Probe {
  Tfrm_ifc_view& window;
  bool enabled(const char* name) const {
    return window.get_ribbon()->enabled(window.control(name));
  }
  bool down(const char* name) const { return window.get_ribbon()->down(window.control(name)); }
  bool visible(const char* name) const {
    return window.get_ribbon()->visible(window.control(name));
  }
};

TEST(RibbonState, WithoutAModelTheModelCommandsAreDisabled) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  window.update_ribbon();
  const Ribbon_Probe probe{window};
  for (const char* name :
       {"btn_show_all", "btn_reset", "btn_rest_show", "btn_rest_hide", "btn_rest_alpha",
        "btn_keep", "btn_move", "btn_filtr", "btn_auto_move", "btn_open_revision", "btn_add_ifc",
        "btn_file_list", "btn_save_qpf", "btn_save_as_qpf", "tb_storey_x", "btn_show_added",
        "btn_show_selected", "btn_goto", "btn_compare", "btn_clear_cuts", "btn_cut",
        "btn_undo_measure", "btn_clear_measure"})
    EXPECT_FALSE(probe.enabled(name)) << name;
  // Adding a plane and entering 2D mode do not depend on a model, which shows that the refresh
  // does not simply switch everything off.
  EXPECT_TRUE(probe.enabled("btn_add_plane"));
  EXPECT_TRUE(probe.enabled("btn_mode_2d"));
  // The volume mode the view starts in.
  EXPECT_TRUE(probe.down("btn_volume"));
  EXPECT_TRUE(probe.enabled("btn_cancel_measure"));
}

TEST(RibbonState, TwoDimensionalModeDisablesTheThreeDimensionalCommands) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  window.get_renderer()->view_options.planes.push_back({u"A", {0, 0, 1}, {0, 0, 0}});
  fixture.settings().view_mode = 1;
  window.update_ribbon();
  const Ribbon_Probe probe{window};
  for (const char* name : {"btn_cut", "btn_slice", "btn_add_plane", "btn_view_default",
                           "btn_turn_left", "btn_turn_right", "btn_alpha_part", "btn_edges",
                           "btn_minimap", "btn_fly_mode"})
    EXPECT_FALSE(probe.enabled(name)) << name;
  EXPECT_TRUE(probe.down("btn_mode_2d"));
  // Cutting in effect in 3D disables the 2D mode itself.
  fixture.settings().view_mode = 0;
  // The flags go straight into the view options, so the buttons follow them at the update_ribbon
  // call below. With view_mode back at 0, cutting is what holds btn_mode_2d disabled; the first
  // test finds it enabled without cutting.
  window.get_renderer()->view_options.cutting_enabled = true;
  window.get_renderer()->view_options.slice = true;
  window.update_ribbon();
  EXPECT_FALSE(probe.enabled("btn_mode_2d"));
  EXPECT_TRUE(probe.down("btn_slice"));
}

TEST(RibbonState, StandardDirectionsCompareWholeDegrees) {
  struct Case {
    double angle;
    int degrees;
    bool same;
  };
  // The expected results fit cutting the fraction off toward zero and then comparing modulo 360:
  // -45.2 gives -45 (rounding down would give -46), -90.7 gives -90, which equals 270, and 720
  // equals 0, while 29.9 gives 29 and 359.9 gives 359, so neither matches its neighbour.
  const Case cases[] = {{30.9, 30, true}, {-45.2, -45, true}, {29.9, 30, false},
                        {-45, 315, true}, {315, -45, true},   {359.9, 0, false},
                        {-90.7, 270, true}, {720, 0, true}};
  for (const Case& c : cases) EXPECT_EQ(view_angle_is(c.angle, c.degrees), c.same) << c.angle;

  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  const Ribbon_Probe probe{window};
  fixture.settings().view_mode = 1;
  // 30.9 and -45.2 count as 30 and -45, the angles at which btn_view_default shows as pressed.
  // Below, 29.9 counts as 29, and that one angle is enough to release the button although the
  // other still matches.
  window.get_renderer()->camera.angle_y = 30.9;
  window.get_renderer()->camera.angle_z = -45.2;
  window.update_ribbon();
  EXPECT_TRUE(probe.down("btn_view_default"));
  window.get_renderer()->camera.angle_y = 29.9;
  window.get_renderer()->camera.angle_z = -45;
  window.update_ribbon();
  EXPECT_FALSE(probe.down("btn_view_default"));
}

TEST(RibbonState, MeasuringModesShapeTheAxisBar) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  const Ribbon_Probe probe{window};
  IfcRenderer& view = *window.get_renderer();
  view.interaction.mode = view.interaction.result_mode = InteractionMode::measure_count;
  window.update_ribbon();
  EXPECT_FALSE(probe.visible("btn_round"));
  EXPECT_FALSE(probe.visible("bar_offset"));
  view.interaction.mode = view.interaction.result_mode = InteractionMode::measure_coordinates;
  window.update_ribbon();
  EXPECT_FALSE(probe.enabled("btn_multiple_measure"));
  EXPECT_TRUE(probe.visible("bar_offset"));
  EXPECT_TRUE(probe.visible("bar_center"));
  EXPECT_FALSE(probe.visible("bar_value"));
  EXPECT_EQ(window.get_ribbon()->caption(window.control("bar_offset")), u"Coordinates");
  view.interaction.mode = view.interaction.result_mode = InteractionMode::measure_edge;
  window.update_ribbon();
  EXPECT_TRUE(probe.enabled("btn_multiple_measure"));
  EXPECT_EQ(window.get_ribbon()->caption(window.control("edit_offset_x")), u"X");
  view.interaction.mode = view.interaction.result_mode = InteractionMode::measure_centroid;
  window.update_ribbon();
  EXPECT_FALSE(probe.enabled("btn_multiple_measure"));
}

TEST(RibbonState, TheOffsetBarPlacesUnitsAndPrecisionForTheCoordinatesOnly) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  IfcRenderer& view = *window.get_renderer();
  const std::vector<int> links = ribbon.links(window.control("bar_offset"));
  ASSERT_GE(links.size(), 2u);
  // The two controls are found by position, as the last two links of the bar, and the lines below
  // confirm which items they are. The size check above keeps the unsigned subtraction from
  // wrapping on a shorter list.
  const int units = links[links.size() - 2];
  const int precision = links.back();
  EXPECT_EQ(ribbon.link_item(units), window.control("btn_unit_system"));
  EXPECT_EQ(ribbon.link_item(precision), window.control("btn_round"));
  // The coordinates mode comes twice, so the links have to return after being hidden and not
  // merely start out visible.
  const std::pair<int32_t, bool> cases[] = {{InteractionMode::measure_coordinates, true},
                                            {InteractionMode::measure_edge, false},
                                            {InteractionMode::measure_coordinates, true}};
  for (const auto& [mode, placed] : cases) {
    view.interaction.mode = view.interaction.result_mode = mode;
    window.update_ribbon();
    EXPECT_EQ(ribbon.visible(units), placed) << mode;
    EXPECT_EQ(ribbon.visible(precision), placed) << mode;
    // The controls themselves stay: a copy elsewhere (the quick access toolbar) keeps showing.
    EXPECT_TRUE(ribbon.visible(window.control("btn_round"))) << mode;
  }
}

TEST(RibbonState, StoreysSpreadApartCanBePutBack) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  const int reset = window.control("btn_storey_reset");
  EXPECT_FALSE(ribbon.enabled(reset));
  auto* bar = qobject_cast<QSlider*>(ribbon.widget(window.control("tb_storey_z")));
  ASSERT_NE(bar, nullptr);
  bar->setValue(bar->maximum());
  ASSERT_NE(bar->value(), 0);
  // No update_ribbon call stands between the move and this check: the bar's own change has to
  // enable the button, and the click below has to disable it again.
  EXPECT_TRUE(ribbon.enabled(reset)) << "a bar moved";
  ASSERT_TRUE(ribbon.click(reset));
  EXPECT_EQ(bar->value(), 0);
  EXPECT_FALSE(ribbon.enabled(reset));
  // A plug-in sets the bars without their command.
  window.plugin_set_storey_spread({0, 0, bar->maximum()});
  EXPECT_TRUE(ribbon.enabled(reset)) << "a plug-in spread them";
  window.plugin_set_storey_spread({0, 0, 0});
  EXPECT_FALSE(ribbon.enabled(reset));
}

TEST(RibbonState, AreaButtonShowsTheFaceOfTheLastAreaMode) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  IfcRenderer& view = *window.get_renderer();
  view.interaction.mode = view.interaction.result_mode = InteractionMode::measure_curved_area;
  window.update_ribbon();
  const int area = window.control("btn_area");
  EXPECT_EQ(window.get_ribbon()->caption(area),
            window.get_ribbon()->caption(window.control("btn_curved")));
  // The area button borrows the caption of the mode's own entry and keeps that entry's control
  // number as its user data.
  EXPECT_EQ(window.get_ribbon()->user_data(area), window.control("btn_curved"));
  EXPECT_TRUE(window.get_ribbon()->down(area));
}

TEST(RibbonState, RefreshNeverMovesTheCamera) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  // The setting and the camera differ on purpose: the slider has to show 40 while the camera keeps
  // 65. The signal count below must stay 0, because a valueChanged during the refresh would reach
  // whatever is connected to the slider as if the user had moved it.
  fixture.settings().perspective_fov = 40;
  window.get_renderer()->camera.field_of_view = 65;
  int changes = 0;
  auto* fov = qobject_cast<QSlider*>(window.get_ribbon()->widget(window.control("tb_fov")));
  ASSERT_NE(fov, nullptr);
  QObject::connect(fov, &QSlider::valueChanged, [&] { ++changes; });
  window.update_ribbon();
  EXPECT_EQ(fov->value(), 40);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(window.get_renderer()->camera.field_of_view, 65);
}

TEST(RibbonState, ToggleConventions) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  const int by_image = window.control("btn_center_view");  // image 0/1
  const int by_down = window.control("btn_edges");
  window.set_button_checked(by_image, true);
  // This button keeps its state in the image number and its down state stays false, while
  // btn_edges uses the down state; set_button_checked and is_button_checked hide the difference
  // from their callers.
  EXPECT_EQ(window.get_ribbon()->small_image(by_image), 1);
  EXPECT_TRUE(window.is_button_checked(by_image));
  window.set_button_checked(by_image, !window.is_button_checked(by_image));
  EXPECT_EQ(window.get_ribbon()->small_image(by_image), 0);
  EXPECT_FALSE(window.get_ribbon()->down(by_image));
  window.set_button_checked(by_down, false);
  window.set_button_checked(by_down, !window.is_button_checked(by_down));
  EXPECT_TRUE(window.get_ribbon()->down(by_down));
  EXPECT_TRUE(window.is_button_checked(by_down));
}

TEST(RibbonState, SelectionCaptionCountsTheSelection) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  window.update_selection_buttons();
  EXPECT_EQ(window.get_ribbon()->caption(window.control("bar_selected")), u"Selected");
}

}  // namespace
