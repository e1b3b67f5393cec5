// The program settings: initial values, copying, plug-in enable list and display units.
#include "foundation/ifc_config.h"
#include "foundation/display_units.h"

#include <gtest/gtest.h>

namespace {

// The arguments run circle, trim, revolve, round. A mismatch is reported at the line below, not at
// the caller, so the printed values have to identify the failing element.
void expect_geometry(const Geometry_Create_Param& g, int c, int t, int r, int ro) {
  EXPECT_EQ(g, Geometry_Create_Param(c, t, r, ro));
}

TEST(IfcConfig, FreshObjectHasEveryInitialValueAndWritesNothing) {
  Ifc_Config c(u"");
  EXPECT_TRUE(c.edges);
  EXPECT_EQ(c.tree, CTT_STRUCTURE);
  EXPECT_FALSE(c.center_view);
  EXPECT_FALSE(c.undock_window);
  for (const Ost_config_list* list :
       {&c.ostatnio_otwarte, &c.last_added_files, &c.last_revisions}) {
    EXPECT_EQ(list->maximum(), 13);
    EXPECT_EQ(list->count(), 0u);
  }
  EXPECT_TRUE(c.okna.items.empty());
  EXPECT_TRUE(c.show_prop && c.auto_select && c.select_opaque && c.antialiasing);
  EXPECT_TRUE(c.qat_visible.empty() && c.qat_buttons.empty() && c.viewed_popups.empty());
  EXPECT_EQ(c.lighting_type, 0);
  EXPECT_TRUE(c.unit_kg);
  EXPECT_EQ(c.back_color, 0);
  EXPECT_EQ(c.max_detail, 10);
  EXPECT_FALSE(c.fill_slice || c.window_stay_on_top || c.hide_after_measure);
  EXPECT_TRUE(c.use_colors);
  EXPECT_TRUE(c.language.empty());
  EXPECT_TRUE(c.plugins.items.empty() && c.plugins_x64.items.empty());
  EXPECT_EQ(c.skin, SkinType::White2013);
  // Or-ing the four sizes gives 0 only when each of them is 0.
  EXPECT_EQ(c.DockTop | c.DockLeft | c.DockRight | c.DockBottom, 0);
  EXPECT_EQ(c.max_planes_difference, 0.05);
  EXPECT_EQ(c.plane_difference_from_rest, 0.25);
  EXPECT_EQ(c.max_edges_difference, 0.05);
  EXPECT_EQ(c.object_slenderness, 0.25);
  EXPECT_EQ(c.auto_move_plane_type, AMT_AVERAGE);
  EXPECT_FALSE(c.touch_mode || c.remove_empty_property || c.dont_read_properties);
  EXPECT_EQ(c.counting_unit_type, UT_SZT);
  EXPECT_TRUE(c.counting_user_unit.empty());
  EXPECT_FALSE(c.minimap_visible);
  EXPECT_TRUE(c.minimap_background);
  EXPECT_EQ(c.minimap_size, 300);
  EXPECT_FALSE(c.minimap_show_proxy || c.minimap_show_beam || c.minimap_show_curtain_wall ||
               c.minimap_show_plate);
  EXPECT_TRUE(c.minimap_show_stair);
  EXPECT_EQ(c.minimap_position, 0);
  EXPECT_EQ(c.measure_round, 3);
  EXPECT_TRUE(c.active_selection);
  expect_geometry(c.geometry_default_element, 10, 32, 72, 4);
  expect_geometry(c.geometry_distribution_element, 12, 8, 36, 4);
  expect_geometry(c.geometry_reinforcing_element, 6, 8, 36, 4);
  expect_geometry(c.geometry_column, 16, 8, 36, 4);
  expect_geometry(c.geometry_beam, 16, 8, 36, 4);
  EXPECT_EQ(c.density, 7860);
  EXPECT_EQ(c.stal_density, 7860);
  EXPECT_EQ(c.beton_density, 2200);
  EXPECT_EQ(c.zelbet_density, 2500);
  EXPECT_EQ(c.aluminium_density, 2750);
  EXPECT_EQ(c.inter_unit, UTIN_SI);
  EXPECT_EQ(c.panel_grid_width, 365);
  EXPECT_EQ(c.panel_prop_height, 180);
  EXPECT_EQ(c.perspective_fov, 65);
  EXPECT_TRUE(c.animations);
  EXPECT_FALSE(c.show_only_active);
  EXPECT_EQ(c.revision_round, 0.1);
  EXPECT_EQ(c.show, 0u);
  EXPECT_EQ(c.alpha_3d, 255);

  // Only settings that differ from their initial value are written, so a fresh object must produce
  // an empty list. Changing an initial value therefore also changes what a saved file means when
  // it lacks that property.
  Stream_Object written;
  c.to_stream(written);
  EXPECT_TRUE(written.properties.empty());
}

TEST(IfcConfig, PropertyNamesAreUniqueAndInDeclarationOrder) {
  // The table drives both the comparison in the copy test and the order of the written properties.
  // A new setting has to raise the count, and one added at either end also changes the names
  // expected here.
  const auto& table = Ifc_Config::properties();
  EXPECT_EQ(table.size(), 70u);
  EXPECT_EQ(table.front().name, "edges");
  EXPECT_EQ(table.back().name, "show");
  for (size_t i = 0; i < table.size(); ++i) {
    // Starting at i + 1 compares each pair once and never an entry with itself.
    for (size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].name, table[j].name);
  }
}

TEST(IfcConfig, AssignToCopiesEverySettingIncludingDensitiesAndShow) {
  // A setting left out of AssignTo shows up only if its source value differs from the initial one,
  // so values of several kinds are changed first: numbers, a bit set, lists, a nested geometry and
  // a text.
  Ifc_Config source(u"");
  source.density = 1234;
  source.aluminium_density = 2700;
  source.show = show_bit(SHOW_ONLY_CHANGED);
  source.remove_empty_property = true;
  source.ostatnio_otwarte.add(u"/models/a.ifc");
  source.okna.store("Widok 3D", Window_Placement{1, 2, 3, 4, Window_State::wsNormal}, "d");
  source.plugins.items.push_back(Cfg_Plugin{});
  source.geometry_beam.set(20, 9, 40, 5);
  source.language = u"Polski";

  Ifc_Config target(u"");
  source.AssignTo(target);
  // Going through the property table checks settings not named in this test too, and the streamed
  // name tells which one failed.
  for (const auto& p : Ifc_Config::properties()) EXPECT_TRUE(p.equal(target, source)) << p.name;
  EXPECT_EQ(target.ostatnio_otwarte.maximum(), 13);
}

TEST(IfcConfig, ChangedValuesAreWrittenAsDottedAndTypedProperties) {
  Ifc_Config c(u"");
  // The assignments below are deliberately out of table order. The output follows the table, so
  // last_revisions comes first although it is set last.
  c.remove_empty_property = true;
  c.geometry_column.trim_segments = 12;
  c.show = show_bit(SHOW_LAST_REVISION) | show_bit(SHOW_LAST_AND_PREVIOUS);
  c.inter_unit = UTIN_US;
  c.last_revisions.add(u"/r/\u017c\u00f3\u0142w.ifc");
  Stream_Object out;
  c.to_stream(out);
  ASSERT_EQ(out.properties.size(), 5u);
  EXPECT_EQ(out.properties[0].name, "last_revisions.Strings");
  EXPECT_EQ(out.properties[0].value.list[0].type, Value_Type::WString);
  EXPECT_EQ(out.properties[1].name, "remove_empty_property");
  EXPECT_EQ(out.properties[1].value.type, Value_Type::True);
  // A nested object is written member by member under a dotted name, and only the changed member
  // appears. The other three geometry_column values are absent from the stream.
  EXPECT_EQ(out.properties[2].name, "geometry_column.trim_segments");
  EXPECT_EQ(out.properties[3].value.text, "UTIN_US");
  // The bit set is stored as the names of its set bits, not as a number.
  EXPECT_EQ(out.properties[4].value.members,
            (std::vector<std::string>{"SHOW_LAST_REVISION", "SHOW_LAST_AND_PREVIOUS"}));

  Ifc_Config back(u"");
  back.from_stream(out);
  EXPECT_TRUE(back.remove_empty_property);
  // Only trim_segments was in the stream; 16, 36 and 4 come from the fresh object's own initial
  // values. Reading therefore has to leave unnamed members untouched.
  EXPECT_EQ(back.geometry_column, Geometry_Create_Param(16, 12, 36, 4));
  EXPECT_EQ(back.last_revisions[0], u"/r/\u017c\u00f3\u0142w.ifc");
  EXPECT_EQ(back.show, c.show);
}

TEST(IfcConfig, ValuesFromAFileAreClampedToUsableRanges) {
  Ifc_Config c(u"");
  // Out-of-range numbers move to the nearest limit instead of being rejected: 40 becomes 6 for
  // measure_round, and -1 becomes 0 for density. Segment counts stop at 1, except that a circle
  // needs at least 3 to enclose an area.
  c.from_stream(Stream_Object{"",
                              {{"measure_round", stream_int(40)},
                               {"geometry_default_element.revolve_segments", stream_int(0)},
                               {"geometry_beam.round_segments", stream_int(-3)},
                               {"geometry_beam.circle_segments", stream_int(1)},
                               {"perspective_fov", stream_int(0)},
                               {"density", stream_real(-1)},
                               {"revision_round", stream_real(std::nan(""))}}});
  EXPECT_EQ(c.measure_round, 6);
  EXPECT_EQ(c.geometry_default_element.revolve_segments, 1);
  EXPECT_EQ(c.geometry_beam.round_segments, 1);
  EXPECT_EQ(c.geometry_beam.circle_segments, 3);
  EXPECT_EQ(c.perspective_fov, 1);
  EXPECT_EQ(c.density, 0);
  // A NaN compares false with both limits, so clamping by comparison would let it through; the
  // initial 0.1 has to survive instead.
  EXPECT_EQ(c.revision_round, 0.1);  // not a number: ignored
}

TEST(GeometryCreateParam, ConstructionAssignAndSet) {
  // A default-constructed object and one built from a null pointer hold the same four numbers.
  // These are the type's own defaults, which differ from the per-element ones in Ifc_Config.
  expect_geometry(Geometry_Create_Param(), 36, 32, 72, 4);
  expect_geometry(Geometry_Create_Param(nullptr), 36, 32, 72, 4);
  const Geometry_Create_Param source(1, 2, 3, 4);
  expect_geometry(Geometry_Create_Param(&source), 1, 2, 3, 4);
  Geometry_Create_Param g(5, 6, 7, 8);
  // Assigning null resets to the type's defaults; it does not keep 5, 6, 7, 8.
  g.assign(nullptr);
  expect_geometry(g, 36, 32, 72, 4);
  g.assign(&source);
  expect_geometry(g, 1, 2, 3, 4);
}

TEST(CfgPlugins, UnknownPluginsAreActiveAndNamesMatchIgnoringCase) {
  Cfg_Plugins plugins;
  // A plug-in missing from the list counts as active, so only an entry with active set to false
  // turns one off.
  EXPECT_TRUE(plugins.is_active(u"Demo"));
  Cfg_Plugin item;
  item.name = u"\u0141\u00f3d\u017a.so";
  item.active = false;
  plugins.items.push_back(item);
  // The stored and the requested name differ in the case of Polish letters as well, so folding
  // only A to Z would not match them.
  EXPECT_FALSE(plugins.is_active(u"\u0142\u00d3D\u0179.SO"));
  // The result is the address of the stored entry, not a copy, so it is usable only while that
  // entry stays in place.
  EXPECT_EQ(plugins.find(u"\u0142\u00f3d\u017a.so"), &plugins.items[0]);
  EXPECT_EQ(plugins.find(u"other.so"), nullptr);
  plugins.items[0].active = true;
  EXPECT_TRUE(plugins.is_active(u"\u0141\u00f3d\u017a.so"));
}

// Installs config_ as the process-wide settings for each test. The conversion functions read it
// through the pointer, so a test can change inter_unit and see the effect on its next call.
// TearDown has to clear the pointer before config_ is destroyed, and it resets the captions
// because they are shared by the whole process too.
class DisplayUnits : public ::testing::Test {
 protected:
  void SetUp() override { set_program_config(&config_); }
  void TearDown() override {
    set_program_config(nullptr);
    reset_unit_captions();
  }
  Ifc_Config config_{u""};
};

TEST_F(DisplayUnits, FactorsAndCaptionsFollowTheUnitSystem) {
  EXPECT_EQ(to_display_unit(2.0, UQ_LENGTH), 2.0);
  EXPECT_EQ(display_unit_caption(UQ_AREA), u"m\u00b2");
  config_.inter_unit = UTIN_UK;
  EXPECT_EQ(to_display_unit(1.0, UQ_LENGTH), 3.280839895);
  EXPECT_EQ(display_unit_caption(UQ_MASS_TONNES), u"l.t.");
  config_.inter_unit = UTIN_US;
  EXPECT_EQ(display_unit_caption(UQ_MASS_TONNES), u"sh.t.");
  // Converting there and back may lose the last bits to rounding, hence the tolerance.
  EXPECT_NEAR(from_display_unit(to_display_unit(7.5, UQ_DENSITY), UQ_DENSITY), 7.5, 1e-12);

  double v = 1.0;
  // The value is scaled for the current US system, but the returned row covers the unit systems
  // together. Index 0 is therefore still the metric caption.
  const Unit_Row* row = to_display_unit_in_place(v, UQ_VOLUME);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(v, 35.314666721);
  EXPECT_EQ((*row)[0].caption, u"m\u00b3");

  // Quantities outside the table leave values alone.
  EXPECT_EQ(to_display_unit(4.0, 6), 4.0);
  EXPECT_EQ(to_display_unit(4.0, -1), 4.0);
  EXPECT_EQ(to_display_unit_in_place(v, 9), nullptr);
  EXPECT_EQ(display_unit_caption(6), u"");
}

TEST_F(DisplayUnits, MassUnitFollowsUnitKg) {
  EXPECT_EQ(config_.mass_factor(), 1.0);
  EXPECT_EQ(config_.mass_unit_caption(), u"kg");
  config_.unit_kg = false;
  // Masses are held in kilograms, so showing tonnes multiplies by 0.001.
  EXPECT_EQ(config_.mass_factor(), 0.001);
  EXPECT_EQ(config_.mass_unit_caption(), u"t");
}

// A plain TEST, because the fixture would install settings. GoogleTest does not allow TEST and
// TEST_F under one suite name, so this one needs its own.
TEST(DisplayUnitsWithoutSettings, FallBackToSi) {
  set_program_config(nullptr);
  EXPECT_EQ(to_display_unit(1.0, UQ_LENGTH), 1.0);
  EXPECT_EQ(display_unit_caption(UQ_LENGTH), u"m");
}

}  // namespace

namespace {

TEST_F(DisplayUnits, CaptionsAreBuiltFromLocalisedTextsAndCutToSixCharacters) {
  // The base texts are combined into captions and then cut to six characters. "stopa" plus the
  // square sign is exactly six and stays whole, "long ton" becomes "long t", and the density
  // caption "lb/stopa³" becomes "lb/sto".
  Strings texts;
  texts.set("txt_m", u"m");
  texts.set("txt_ft", u"stopa");
  texts.set("txt_kg", u"kg");
  texts.set("txt_t", u"t");
  texts.set("txt_lb", u"lb");
  texts.set("txt_long_t", u"long ton");
  texts.set("txt_short_t", u"sh.t.");
  build_unit_captions(texts);
  EXPECT_EQ(display_unit_caption(UQ_DENSITY), u"kg/m\u00b3");
  config_.inter_unit = UTIN_UK;
  EXPECT_EQ(display_unit_caption(UQ_AREA), u"stopa\u00b2");
  EXPECT_EQ(display_unit_caption(UQ_VOLUME), u"stopa\u00b3");
  EXPECT_EQ(display_unit_caption(UQ_MASS_TONNES), u"long t");
  EXPECT_EQ(display_unit_caption(UQ_DENSITY), u"lb/sto");
  EXPECT_EQ(to_display_unit(1.0, UQ_LENGTH), 3.280839895);  // factors stay
  config_.inter_unit = UTIN_US;
  EXPECT_EQ(display_unit_caption(UQ_MASS_TONNES), u"sh.t.");
}

TEST(IfcConfigCountingUnit, LocalisedOrUserDefined) {
  Strings texts;
  texts.set("txt_szt", u"pcs");
  texts.set("txt_kpl", u"sets");
  // The caption is looked up at each call from the current counting_unit_type. UT_USER bypasses
  // the texts and returns counting_user_unit as it stands.
  Ifc_Config c(u"");
  EXPECT_EQ(c.counting_unit_caption(texts), u"pcs");
  c.counting_unit_type = UT_KPL;
  EXPECT_EQ(c.counting_unit_caption(texts), u"sets");
  c.counting_unit_type = UT_ZEST;
  EXPECT_EQ(c.counting_unit_caption(texts), u"txt_zest");  // a missing text shows its key
  c.counting_unit_type = UT_USER;
  c.counting_user_unit = u"pallets";
  EXPECT_EQ(c.counting_unit_caption(texts), u"pallets");
}

}  // namespace
