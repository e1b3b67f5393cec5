// Measuring through the measure tab: the modes and their families, clearing and undoing, the
// measure-from-selection commands, weight materials and densities, the results in the three unit
// systems with their precision, the copy the plug-ins read, and the view's context menu; with no
// model open and on the sample house, pictures of the tab saved when CORVANE_SAVE_FRAMES is set.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QMenu>

#include <cmath>
#include <filesystem>
#include <string>

#include "app_test_support.h"
#include "foundation/display_units.h"
#include "foundation/number_format.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::Window_Fixture;

// Saves a grab as <name>.png when CORVANE_SAVE_FRAMES names a folder.
void save_measure_picture(QWidget& widget, const char* name) {
  // qgetenv gives an empty array both for an unset variable and for one set to nothing, so an
  // ordinary test run returns here and writes no files.
  const QByteArray folder = qgetenv("CORVANE_SAVE_FRAMES");
  if (folder.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(folder));
  widget.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString(name) + ".png"));
}

// The window shown (the view needs its context) with the sample house open.
void open_measured_house(Tfrm_ifc_view& w) {
  w.resize(1200, 760);
  w.show();
  // An ASSERT_ macro leaves only the function it stands in and needs that function to return void.
  // That is why the helpers here return nothing, and why a failure in one doesn't by itself end
  // the test that called it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, test_support::event_bound_ms));
  ASSERT_TRUE(w.load_file(app_test::sample_path("house-ifc4.ifc")));
  // qWaitFor keeps the event loop running, so the view can go on painting until it reports a
  // complete frame. Clicks and pictures in the tests start only after that.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w.get_renderer()->render && w.get_renderer()->frame.complete(); },
      test_support::event_bound_ms));
}

// A thin handle on the window, made as Measure_Tab t{w}. It holds a reference, so it must not
// outlive the window, and its const methods still change the window's state.
struct Measure_Tab {
  Tfrm_ifc_view& w;
  int id(const char* name) const { return w.control(name); }
  // The ribbon must accept the click. The button's name is added to the failure, since the line
  // reported is this one for each caller.
  void click(const char* name) const { ASSERT_TRUE(w.get_ribbon()->click(id(name))) << name; }
  bool down(const char* name) const { return w.get_ribbon()->down(id(name)); }
  IfcRenderer& view() const { return *w.get_renderer(); }
  int mode() const { return view().interaction.mode; }
  std::u16string shown(const char* edit = "edit_measure") const { return w.measure_text(edit); }
  // The cast gives null when the named item's widget is not a line edit. Callers use the result
  // directly, so pass only names of edits.
  QLineEdit* edit(const char* name) const {
    return qobject_cast<QLineEdit*>(w.get_ribbon()->widget(id(name)));
  }
  Ifc_Tree_Node* node(const char16_t* name) const {
    return app_test::first_named(*w.get_model_tree(), name);
  }
  // The selection is cleared first, so the names given become the whole selection and not an
  // addition to it. The selection is rebuilt once, after the last node is in.
  void select(std::initializer_list<const char16_t*> names) const {
    view().clear_selection();
    for (const char16_t* name : names) {
      Ifc_Tree_Node* n = node(name);
      ASSERT_NE(n, nullptr);
      view().select_node(n, true, false, false);
    }
    view().rebuild_selection();
  }
  // A click on the top face of a product in the current mode, as the view measures it.
  void click_top_of(const char16_t* name) const {
    // The name must belong to a node that carries a product; the result is used without a check.
    Ifc_Product* product = node(name)->get_product();
    Vector3d min, max;
    ASSERT_TRUE(product->get_world_box(min, max));
    // The hover fields are filled by hand in place of a mouse move, and must be set before
    // measure_click. The point is the centre of the world box's top: a box from (0, 0, 0) to (10,
    // 8, 1) gives (5, 4, 1). It lies on the product itself only where the top is flat there, as on
    // the slab.
    view().pick.hover_product = product;
    view().pick.hover_point = Vector3d((min.x + max.x) / 2, (min.y + max.y) / 2, max.z);
    view().measure_click(1, true, false);
  }
};

// The measure tab's handlers, as keys and plug-ins reach them.
constexpr const char* k_measure_commands[] = {
    "btn_volume", "btn_area", "btn_length", "btn_surface", "btn_curved", "btn_same_normal",
    "btn_surface_total", "btn_point", "btn_edge", "btn_largest_edge", "btn_centroid",
    "btn_distance", "btn_weight", "btn_counting", "btn_coordinates", "btn_volume_from_selection",
    "btn_weight_from_selection", "btn_counting_from_selection", "btn_area_from_selection",
    "btn_stal", "btn_beton", "btn_zelbet", "btn_aluminium", "btn_unit_kg", "btn_unit_t",
    "btn_unit_szt", "btn_unit_kpl", "btn_unit_zest", "btn_user_unit", "btn_metric_system",
    "btn_imperial_units", "btn_us_customary_units", "btn_clear_measure", "btn_undo_measure",
    "btn_multiple_measure", "btn_cancel_measure", "btn_select_opaque", "btn_hide_after_measure",
    "btn_filtr_all", "btn_filtr_with_measure", "btn_filtr_without_trans"};

// Apart from the count of handlers run, nothing is compared: the test holds that each call returns
// with no model open. The popup, tab and double click handlers are called directly because they
// are not in the command list.
TEST(Measuring, EveryHandlerRunsWithoutAModel) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Measure_Tab t{w};
  // The count is compared with the list's size, so a name added to the list that doesn't run fails
  // here.
  const int run = app_test::run_handlers(w, k_measure_commands);
  EXPECT_EQ(run, int(std::size(k_measure_commands)));
  for (const char* tab : {"tab_measure", "tab_changes", "tab_view"}) w.ribbon_tab_changed(t.id(tab));
  w.popup_weight_on_popup(0);
  w.popup_user_unit_on_popup(0);
  w.viewer_popupPopup(t.id("viewer_popup"));
  w.renderer_dbl_click();
  w.grid_dbl_click();
  w.round_picker_changed();
  w.compute_measurement_result();
}

// An accepted density goes into two fields, the material's own and the current one. They start
// with different values, 7850 and 2400, so a refused text that reached either would show.
TEST(Measuring, RefusedDensitiesStoreNothing) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Measure_Tab t{w};
  Ifc_Config& config = fixture.settings();
  config.stal_density = 7850;
  config.density = 2400;
  w.popup_weight_on_popup(0);
  // Not a number, negative, not-a-number by name, beyond a double's range (about 1.8e308), and
  // empty. After each the edit must show the stored 7850 again, not the refused text.
  for (const char* text : {"abc", "-1", "nan", "1e400", ""}) {
    t.edit("edit_get_stal")->setText(QString::fromLatin1(text));
    app_test::run_command(w, "edit_get_stal");
    EXPECT_EQ(config.stal_density, 7850) << text;
    EXPECT_EQ(config.density, 2400) << text;
    EXPECT_EQ(t.edit("edit_get_stal")->text(), QStringLiteral("7850")) << text;
  }
  // Typed in the program's decimal separator.
  set_decimal_separator(u',');
  t.edit("edit_get_stal")->setText(QStringLiteral("7,5"));
  app_test::run_command(w, "edit_get_stal");
  // The separator is set by a free function and isn't tied to the window, so it is put back before
  // anything else reads or prints numbers.
  set_decimal_separator(u'.');
  EXPECT_DOUBLE_EQ(config.stal_density, 7.5);
  EXPECT_DOUBLE_EQ(config.density, 7.5);
}

TEST(Measuring, DensitiesAreShownAndTypedInTheChosenUnits) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Measure_Tab t{w};
  Ifc_Config& config = fixture.settings();
  // Densities are stored in kg/m3 whatever the units shown. Only the edits convert, when the popup
  // handler fills them and when a typed value is taken.
  config.beton_density = 2400;
  t.click("btn_imperial_units");
  EXPECT_EQ(config.inter_unit, UTIN_UK);
  w.popup_weight_on_popup(0);
  // 2400 kg/m3 is 149.827 lb/ft3.
  EXPECT_NEAR(t.edit("edit_get_beton")->text().toDouble(), 149.827, 0.001);
  EXPECT_EQ(w.get_ribbon()->caption(t.id("edit_get_beton")), u"Density[lb/ft³]");
  EXPECT_EQ(w.get_ribbon()->caption(t.id("btn_unit_kg")), u"Weight in pounds [lb]");
  EXPECT_EQ(w.get_ribbon()->caption(t.id("btn_unit_t")), u"Weight in tonnes [long t]");

  t.click("btn_us_customary_units");
  t.edit("edit_get_stal")->setText(QStringLiteral("7.85"));
  app_test::run_command(w, "edit_get_stal");
  // The typed 7.85 lb/ft3 is divided by the factor from kg/m3 to lb/ft3, giving about 125.745
  // kg/m3, which both density fields must hold.
  const double si = 7.85 / 0.062427960841;
  EXPECT_NEAR(config.density, si, 1e-9);
  EXPECT_NEAR(config.stal_density, si, 1e-9);
  // Accepting a steel density also picks steel and enters the weight mode, with no click on the
  // weight button.
  EXPECT_EQ(t.mode(), InteractionMode::measure_weight);
  EXPECT_EQ(w.get_ribbon()->caption(t.id("btn_weight")), u"Weight: Steel");
  EXPECT_TRUE(t.down("btn_stal"));
}

TEST(Measuring, ModeFamiliesUndoAndTheTabChange) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Measure_Tab t{w};
  open_measured_house(w);
  // A reference to the view's own lists, so the checks below see each click's effect without
  // fetching them again.
  IfcRenderer::Measuring& m = t.view().measurements;

  t.click("btn_area");  // its face is plane area until another member is used
  EXPECT_EQ(t.mode(), InteractionMode::measure_plane_area);
  t.click_top_of(u"Ground floor slab");
  ASSERT_EQ(m.areas.size(), 1u);
  t.click("btn_curved");
  EXPECT_EQ(t.mode(), InteractionMode::measure_curved_area);
  EXPECT_EQ(m.areas.size(), 1u) << "the area family keeps its areas";
  EXPECT_TRUE(t.down("btn_area"));
  t.click("btn_volume");
  EXPECT_EQ(t.mode(), InteractionMode::measure_volume);
  EXPECT_TRUE(m.areas.empty()) << "another family starts empty";

  // A volume, a segment and an area at once; undo takes the last of each.
  t.select({u"Ground floor south wall", u"Ground floor east wall"});
  t.click("btn_volume_from_selection");
  ASSERT_EQ(m.volume_selection.count(), 2u);
  // Empty segments are enough, because only the length of the list is checked.
  m.segments.push_back({});
  m.segments.push_back({});
  t.click("btn_edge");
  EXPECT_TRUE(m.volume_selection.count() == 0 && m.segments.empty()) << "the edge family starts empty";
  // The edge button has just emptied the lists, so they are filled again before undo is tried.
  t.select({u"Ground floor south wall", u"Ground floor east wall"});
  t.click("btn_volume_from_selection");
  m.segments.push_back({});
  m.segments.push_back({});
  w.ribbon_tab_changed(t.id("tab_measure"));
  // One press shortens both lists, from two products to one and from two segments to one.
  t.click("btn_undo_measure");
  EXPECT_EQ(m.volume_selection.count(), 1u);
  EXPECT_EQ(m.segments.size(), 1u);

  // Pressing the pressed volume button again ends measuring and keeps what was measured.
  t.click("btn_volume");
  EXPECT_EQ(t.mode(), InteractionMode::mode_none);
  EXPECT_EQ(m.volume_selection.count(), 1u);
  // The mode is none at this point, so this click turns volume measuring on again, ready for the
  // tab change.
  t.click("btn_volume");
  w.ribbon_tab_changed(t.id("tab_view"));
  EXPECT_EQ(t.mode(), InteractionMode::measure_volume) << "leaving the tab keeps the mode";
  t.click("btn_clear_measure");
  EXPECT_EQ(m.volume_selection.count(), 0u);
  // With everything cleared there is nothing to take back, so undo is disabled.
  EXPECT_FALSE(w.get_ribbon()->enabled(t.id("btn_undo_measure")));
}

TEST(Measuring, ResultsOnTheHouseInEveryUnitSystem) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Measure_Tab t{w};
  Ifc_Config& config = fixture.settings();
  config.measure_round = 2;
  w.create_round_picker();
  config.stal_density = 7850;
  open_measured_house(w);
  w.get_ribbon()->set_active_tab(t.id("tab_measure"));

  // The wall's NetVolume is 7.83 m3, the slab's NetArea 80 m2.
  struct Case {
    CFG_SI_UK_US_UNIT_type units;
    const char* button;
    double volume, kilograms, tonnes, area;  // in the system's units
    const char* picture;
  };
  // Expected values follow from the metric row: 7.83 m3 × 7850 kg/m3 = 61465.5 kg. A cubic metre
  // is about 35.3147 ft3, a square metre about 10.7639 ft2 and a kilogram about 2.20462 lb. The
  // two pound systems differ only in the tonne: 135508 lb is 60.4947 long tons of 2240 lb, or
  // 67.7541 short tons of 2000 lb.
  const Case cases[] = {
      {UTIN_SI, "btn_metric_system", 7.83, 61465.5, 61.4655, 80, "measure_tab_si"},
      {UTIN_UK, "btn_imperial_units", 276.5138, 135508.27, 60.4947, 861.1128, "measure_tab_imperial"},
      {UTIN_US, "btn_us_customary_units", 276.5138, 135508.27, 67.7541, 861.1128, "measure_tab_us"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    t.click(c.button);
    ASSERT_EQ(config.inter_unit, c.units);
    t.select({u"Ground floor south wall"});
    t.click("btn_volume_from_selection");
    // The workspace holds the result already converted to the chosen units, not in SI.
    EXPECT_NEAR(w.workspace().measurement.value, c.volume, 0.005);
    // The expected text comes from the same formatter, with two places and grouping. Its narrow
    // string is in Windows-1250, hence the conversion before comparing.
    EXPECT_EQ(t.shown(), w1250_to_utf16(format_double_fmt(c.volume, 2, true, true)));

    w.btn_weight_type_click(t.id("btn_stal"));
    t.click("btn_unit_kg");
    t.click("btn_weight_from_selection");
    EXPECT_NEAR(w.workspace().measurement.value, c.kilograms, 0.5);
    EXPECT_NE(t.shown().find(u'\u00A0'), std::u16string::npos) << "thousands are grouped";
    EXPECT_EQ(w.get_plugins().measure_info.type, 6);
    // The divisor counts kilograms, also when pounds are shown: it is 1 here and 1000 after the
    // tonne button in all three systems. The density for the plug-ins likewise stays 7850.
    EXPECT_DOUBLE_EQ(w.get_plugins().measure_info.mass_divisor, 1);
    // Changing the unit works out the result again by itself; the selection isn't measured a
    // second time.
    t.click("btn_unit_t");
    EXPECT_NEAR(w.workspace().measurement.value, c.tonnes, 0.005);
    EXPECT_DOUBLE_EQ(w.get_plugins().measure_info.mass_divisor, 1000);
    EXPECT_DOUBLE_EQ(w.get_plugins().measure_info.density, 7850);
    ASSERT_EQ(w.get_plugins().measure_values.size(), 1u);
    EXPECT_DOUBLE_EQ(w.get_plugins().measure_values[0], w.workspace().measurement.value);

    t.click("btn_surface");
    t.click_top_of(u"Ground floor slab");
    EXPECT_NEAR(w.workspace().measurement.value, c.area, 0.005);
    // The x component holds the area projected on the XY plane, so for a level face it equals the
    // whole area.
    EXPECT_NEAR(w.workspace().measurement.axes.x, c.area, 0.005) << "the top face lies in XY";
    EXPECT_EQ(w.get_plugins().measure_info.type, 1);
    // Pending repaints are handled first, so that the picture shows the new result.
    QApplication::processEvents();
    save_measure_picture(w, c.picture);
  }
  // Back in metric units, with the locale's separator and other precisions.
  t.click("btn_metric_system");
  set_decimal_separator(u',');
  for (int places : {0, 6}) {
    // As a pick in the gallery reports it.
    w.get_round_picker()->set_value(places);
    w.get_round_picker()->OnChange(*w.get_round_picker());
    EXPECT_EQ(config.measure_round, places);
    // The slab's area from the last round, 861.1128 ft2, is back at 80 m2 after the change of
    // units. Picking a precision rewrites the text without a new measurement.
    EXPECT_EQ(t.shown(), places == 0 ? u"80" : u"80,000000");
  }
  set_decimal_separator(u'.');
  // The offset bar names its edits and the move buttons' tips by the mode: a length, a point.
  config.measure_round = 2;
  // The tip's id is read once and used for all three modes below: the mode changes the tip's text,
  // not its id.
  const int move_tip = w.get_ribbon()->tip_of(t.id("btn_move_x"));
  EXPECT_EQ(w.get_ribbon()->tip_description(move_tip), u"Area on the XY plane");
  t.click("btn_largest_edge");
  t.click_top_of(u"Ground floor slab");
  EXPECT_NE(t.shown("edit_offset_x"), u"");
  EXPECT_EQ(w.get_ribbon()->caption(t.id("edit_offset_x")), u"X");
  EXPECT_EQ(w.get_ribbon()->tip_description(move_tip), u"Move along X");
  QApplication::processEvents();
  save_measure_picture(w, "measure_tab_length");
  t.click("btn_coordinates");
  t.click_top_of(u"Ground floor slab");
  EXPECT_NE(t.shown("edit_offset_z"), u"");
  EXPECT_EQ(w.get_ribbon()->caption(t.id("edit_offset_z")), u" Z ");
  EXPECT_EQ(w.get_ribbon()->tip_description(move_tip), u"");
  EXPECT_EQ(w.get_ribbon()->tip_title(move_tip), u"Along X");
  QApplication::processEvents();
  save_measure_picture(w, "measure_tab_coordinates");
  // The drop-downs are opened only for their pictures, so one that doesn't open is passed over and
  // fails nothing.
  if (w.get_ribbon()->drop_down(t.id("btn_round"))) {
    save_measure_picture(*w.get_ribbon()->open_popup(), "rounding_picker");
    w.get_ribbon()->close_popups();
  }
  w.popup_weight_on_popup(0);
  if (w.get_ribbon()->drop_down(t.id("btn_weight"))) {
    save_measure_picture(*w.get_ribbon()->open_popup(), "weight_drop_down");
    w.get_ribbon()->close_popups();
    // The closed menu gives its hosted edits back when it is deleted, as the event loop does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST(Measuring, NoResultCountsAndTheWeightFromTheSelectionTwice) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  const Measure_Tab t{w};
  open_measured_house(w);
  IfcRenderer::Measuring& m = t.view().measurements;

  // One plane of two for a distance: no result rather than 0.
  t.click("btn_distance");
  t.click_top_of(u"Ground floor slab");
  // The first plane is kept for the second click, though no result is shown yet.
  EXPECT_EQ(m.areas.size(), 1u);
  EXPECT_EQ(t.shown(), u"");
  // Coordinates without a point.
  t.click("btn_coordinates");
  EXPECT_EQ(t.shown("edit_offset_x"), u"");
  EXPECT_FALSE(w.get_ribbon()->enabled(t.id("btn_set_coordinate_center")));

  // Counting shows whole numbers at any precision.
  t.select({u"Ground floor south wall", u"Ground floor east wall", u"Ground floor slab"});
  for (int places : {0, 6}) {
    fixture.settings().measure_round = places;
    // Multiple measuring is off, so the second pass starts from an empty list and gives 3 again,
    // not 0 or 6.
    t.click("btn_counting_from_selection");
    EXPECT_EQ(t.shown(), u"3");
  }
  EXPECT_EQ(w.get_plugins().measure_info.type, 7);

  // Without multiple measuring the second run measures again from an empty list; with it the
  // second run takes the products out.
  t.select({u"Ground floor south wall", u"Ground floor east wall"});
  t.click("btn_weight_from_selection");
  t.click("btn_weight_from_selection");
  EXPECT_EQ(m.volume_selection.count(), 2u);
  // Multiple measuring stays on from here. The next run finds both products in the list and takes
  // them out, 2 to 0, and the run after that puts them back, which gives the weight kept below.
  t.click("btn_multiple_measure");
  ASSERT_TRUE(t.view().interaction.multiple_measure);
  t.click("btn_weight_from_selection");
  EXPECT_EQ(m.volume_selection.count(), 0u);

  // The mode set to none keeps the last result for the plug-ins.
  t.click("btn_weight_from_selection");
  const double kept = w.get_plugins().measure_info.value;
  EXPECT_GT(kept, 0);
  t.click("btn_cancel_measure");
  w.compute_measurement_result();
  // Exact equality is meant: with no mode set, computing must leave the plug-ins' copy untouched.
  EXPECT_EQ(w.get_plugins().measure_info.value, kept);
}

TEST(Measuring, SettingsOutOfRangeStartAsSixDecimalsAndAPerspective) {
  app_test::Fresh_Environment environment;
  {
    std::filesystem::create_directories(environment.settings_dir());
    // The stored settings live in a block of their own, so the object is destroyed before the
    // program starts and reads the same folder.
    Ifc_Config stored(utf8_to_utf16((environment.settings_dir() / "main.cfg").string()));
    stored.measure_round = 9;
    stored.perspective_fov = 0;
  }
  // Each starting value would fail its check below, so the test can't pass if the callback never
  // runs.
  int places = -1;
  double fov = 0;
  bool perspective_down = false;
  // The window is at hand only inside the callback, so the values are copied out and checked once
  // the program has ended.
  const int code = app_test::run_program({}, [&](Tfrm_ifc_view& w) {
    places = w.get_round_picker()->value();
    fov = w.get_renderer()->camera.field_of_view;
    perspective_down = w.get_ribbon()->down(w.control("btn_perspective"));
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(places, 6);
  // The default angle isn't fixed here; it is enough that the stored 0 was not used.
  EXPECT_GT(fov, 0);
  EXPECT_TRUE(perspective_down);
}

TEST(Measuring, TheViewsContextMenuHoldsTheWindowsTwoCommands) {
  Window_Fixture fixture;
  Tfrm_ifc_view& w = fixture.window();
  open_measured_house(w);
  const Measure_Tab t{w};
  QMenu* menu = t.view().control->PopupMenu;
  ASSERT_NE(menu, nullptr);
  // QMenu::popup takes global coordinates and returns at once, so the test then waits until the
  // ribbon reports its own popup as open.
  menu->popup(t.view().control->mapToGlobal(QPoint(100, 100)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.get_ribbon()->open_popup() != nullptr; },
                              test_support::event_bound_ms));
  std::vector<int> items;
  // The popup holds links, each pointing to an item. They are turned into item ids and compared as
  // a list, so the order of the two commands counts as well.
  for (int link : w.get_ribbon()->links(t.id("viewer_popup")))
    items.push_back(w.get_ribbon()->link_item(link));
  EXPECT_EQ(items, (std::vector<int>{t.id("btn_hide_selected"), t.id("btn_select_group")}));
  save_measure_picture(*w.get_ribbon()->open_popup(), "view_popup_menu");
  w.get_ribbon()->close_popups();
  // The other two tabs of the commands on the model, and the fly options.
  for (const char* tab : {"tab_view", "tab_objects"}) {
    w.get_ribbon()->set_active_tab(t.id(tab));
    QApplication::processEvents();
    save_measure_picture(w, tab);
  }
  w.get_ribbon()->set_active_tab(t.id("tab_view"));
  if (w.get_ribbon()->drop_down(t.id("btn_fly_mode"))) {
    save_measure_picture(*w.get_ribbon()->open_popup(), "fly_drop_down");
    w.get_ribbon()->close_popups();
    // Deferred deletes are sent explicitly, as after the weight drop-down, so the closed menu is
    // gone before the window is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
