// The ribbon's workspace commands without a window: each row's command runs over a workspace of
// a bare view, settings of its own and headless services, writes its state, asks for what must
// be shown, and the ribbon's rules then show that state.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app_test_support.h"
#include "ribbon_table.h"
#include "ui/ribbon/ribbon_types.h"
#include "workspace_commands.h"

namespace {

// Counts what the commands ask to be shown.
class Headless_Services final : public Workspace_Services {
 public:
  // The counters start at 0 with each Headless_Workspace, which owns one of these objects. A case
  // can therefore compare a count directly, without taking a reading before its commands run.
  int measurement = 0, lighting = 0, selection = 0, side_panel = 0, tree = 0, change_filter = 0,
      schedule_day = 0;
  void show_measurement() override { ++measurement; }
  void show_lighting() override { ++lighting; }
  void show_selection() override { ++selection; }
  void show_side_panel() override { ++side_panel; }
  void show_tree() override { ++tree; }
  void show_change_filter() override { ++change_filter; }
  void show_schedule_day() override { ++schedule_day; }
};

// Finds a row by its name, passing over link rows so that a link of the same name is never taken
// for the control itself. The first match in table order is returned.
const Ribbon_Row& row_of(std::string_view name) {
  for (const Ribbon_Row& row : ribbon_table())
    if (row.kind != Ribbon_Kind::link && name == row.name) return row;
  // The failure is recorded without stopping the test, and the front row is returned just to give
  // the reference something to refer to. What the caller does with that row afterwards means
  // nothing.
  ADD_FAILURE() << "no row " << name;
  return ribbon_table().front();
}

// Owns what a Workspace refers to and hands out the same objects, so a value a case writes through
// view(), settings() or workspace() is the one the commands and rules read.
class Headless_Workspace {
 public:
  // The members are initialised before this body runs, so workspace_ is built while view_ is still
  // null. It receives the unique_ptr itself and sees the renderer once the body has made it; the
  // Workspace constructor must not use the view.
  Headless_Workspace() {
    app_test::application();
    view_ = std::make_unique<IfcRenderer>(nullptr, 0);
    // A known starting mode for the cases. Those that expect btn_volume to be up afterwards, such
    // as the cut and the weight, prove something because the volume mode was on before.
    view_->interaction.mode = InteractionMode::measure_volume;
  }
  Workspace& workspace() { return workspace_; }
  IfcRenderer& view() { return *view_; }
  Ifc_Config& settings() { return settings_; }
  Headless_Services& services() { return services_; }

  // Runs the control's command from the table, as the ribbon, a key or a plug-in runs it.
  void run(const char* name) {
    // The row's tag goes along as the argument, so rows can share one function and differ in the
    // tag alone.
    const Ribbon_Row& row = row_of(name);
    // A fatal assertion leaves this function but not the test: the case goes on with its next
    // command and its checks, which may then fail as a consequence of this one.
    ASSERT_NE(row.command.run, nullptr) << name << " is no workspace command";
    row.command.run(workspace_, row.tag);
  }
  // Whether the control shows on (down, ticked or lit) by its rule.
  bool shown(const char* name) {
    // The matching rules are counted rather than stopping at the first, so that two rules deciding
    // the same control's state are noticed. With two matches the later one would give the answer.
    int rules = 0;
    bool on = false;
    for (const Ribbon_Rule& rule : ribbon_rules()) {
      // The enabled and shown aspects say whether a control can be used or seen, not whether it is
      // on. A control may have those rules besides the one wanted here.
      if (std::string_view(rule.control) != name || rule.aspect == Ribbon_Aspect::enabled ||
          rule.aspect == Ribbon_Aspect::shown)
        continue;
      ++rules;
      on = rule.holds(workspace_, row_of(name).tag);
    }
    // With no rule the result stays false, which would satisfy a case expecting false. This check
    // makes a misspelt or unruled control fail instead.
    EXPECT_EQ(rules, 1) << name;
    return on;
  }

 private:
  Ifc_Config settings_{std::u16string()};
  Headless_Services services_;
  std::unique_ptr<IfcRenderer> view_;
  // Starts empty and is not filled by this class, so the cases run as with no file open.
  std::unique_ptr<Ifc_Tree> model_;
  // Must stay the last member: it is built from the four above, and members are initialised in the
  // order of their declaration. Being last it is also destroyed first, while the objects it refers
  // to still exist.
  Workspace workspace_{view_, model_, services_, &settings_};
};

// One run over a fresh workspace: prepare sets the starting state, the commands run, check reads
// the state written, and the rules are then asked about the controls listed in shown.
struct Case {
  const char* name;
  std::vector<const char*> commands;  // run in order
  std::function<void(Headless_Workspace&)> prepare;
  std::function<void(Headless_Workspace&)> check;
  // Pairs of a control and whether it should be on. Listing a neighbour as false proves that the
  // choice moved and did not just add a second lit button. An empty list leaves the case to check
  // alone.
  std::vector<std::pair<const char*, bool>> shown;
};

// The table of command cases. None depends on another, since the test makes a new workspace for
// each; a case that needs a particular start must set it in prepare or reach it by its commands.
std::vector<Case> cases() {
  using H = Headless_Workspace&;
  // An explicit do-nothing step, because the test calls prepare without looking whether it is set,
  // and calling an empty std::function throws.
  const auto nothing = [](H) {};
  // Gives the view one cutting plane, so that the slice command has a plane in the list to work
  // with.
  const auto a_plane = [](H h) { h.view().view_options.planes.push_back({u"A", {0, 0, 1}, {0, 0, 0}}); };
  return {
      {"edges", {"btn_edges"}, [](H h) { h.settings().edges = h.view().view_options.edges = false; },
       [](H h) {
         // Both copies were set to false beforehand, so the command has to turn on the view's flag
         // and the stored setting alike. Writing one of them would leave the two disagreeing.
         EXPECT_TRUE(h.view().view_options.edges);
         EXPECT_TRUE(h.settings().edges);
       },
       {{"btn_edges", true}}},
      {"the flat view keeps the 3D camera", {"btn_mode_2d"},
       [](H h) {
         // A recognisable angle: finding 12 in saved_3d_camera afterwards shows that the camera
         // was put aside as it stood before the flat view took over.
         h.view().camera.angle_y = 12;
         h.workspace().saved_2d_camera.zoom = 0;  // none kept yet, as after an open
       },
       [](H h) {
         EXPECT_EQ(h.settings().view_mode, k_view_2d);
         EXPECT_EQ(h.workspace().saved_3d_camera.angle_y, 12);
         // The flat view is marked by a field of view of 0 in the camera, besides the view mode in
         // the settings.
         EXPECT_EQ(h.view().camera.field_of_view, 0);
       },
       {{"btn_mode_2d", true}, {"btn_mode_3d", false}}},
      {"oblique", {"btn_oblique"}, nothing,
       [](H h) {
         EXPECT_TRUE(h.view().camera.oblique);
         // Oblique counts as a 3D mode, not a flat one. Its button and the perspective button
         // exclude each other in the expected states, and the front direction is lit as well.
         EXPECT_EQ(h.settings().view_mode, k_view_3d);
       },
       {{"btn_oblique", true}, {"btn_perspective", false}, {"btn_view_front", true}}},
      {"a standard direction", {"btn_mode_2d", "btn_view_back"}, nothing,
       [](H h) { EXPECT_TRUE(view_angle_is(h.view().camera.angle_z, 180)); },
       {{"btn_view_back", true}, {"btn_view_front", false}}},
      {"a cut mode", {"btn_cut_z"}, nothing,
       [](H h) {
         // The cut mode takes the place of the volume mode the view began in, which is why
         // btn_volume is expected to be off.
         EXPECT_EQ(h.view().interaction.mode, InteractionMode::cut_z);
         // Choosing a cut mode must also switch cutting on.
         EXPECT_TRUE(h.view().view_options.cutting_enabled);
       },
       {{"btn_cut_z", true}, {"btn_add_plane", true}, {"btn_volume", false}}},
      {"slice", {"btn_slice"}, a_plane,
       [](H h) { EXPECT_TRUE(h.view().view_options.slice); },
       {{"btn_slice", true}, {"btn_cut", false}}},
      {"the plane step", {"btn_cut_delta_1m"}, nothing,
       [](H h) { EXPECT_EQ(h.workspace().cut_step, 1000); },
       {{"btn_cut_delta_1m", true}, {"btn_cut_delta_10cm", false}}},
      {"a measuring mode shows its result", {"btn_weight"}, nothing,
       [](H h) {
         EXPECT_EQ(h.view().interaction.mode, InteractionMode::measure_weight);
         // The command moves result_mode along with the mode. The two are separate fields, and a
         // result_mode left at the volume would not match the new measuring mode.
         EXPECT_EQ(h.view().interaction.result_mode, InteractionMode::measure_weight);
         // At least one request is asked for, not exactly one, so a command that changes both mode
         // and result may ask for the display more than once.
         EXPECT_GE(h.services().measurement, 1);
       },
       {{"btn_weight", true}, {"btn_volume", false}}},
      // The view starts in the volume mode: run once, as a click on its down button, it ends.
      {"the volume mode twice", {"btn_volume", "btn_volume"}, nothing,
       [](H h) { EXPECT_EQ(h.view().interaction.mode, InteractionMode::measure_volume); },
       {{"btn_volume", true}}},
      {"the volume mode once", {"btn_volume"}, nothing,
       [](H h) { EXPECT_EQ(h.view().interaction.mode, InteractionMode::mode_none); },
       {{"btn_volume", false}}},
      {"a family takes its last member", {"btn_point", "btn_cancel_measure", "btn_length"}, nothing,
       [](H h) { EXPECT_EQ(h.view().interaction.mode, InteractionMode::measure_vertex); },
       {{"btn_length", true}, {"btn_point", true}, {"btn_area", false}}},
      {"multiple measuring", {"btn_multiple_measure"}, nothing,
       [](H h) {
         EXPECT_TRUE(h.view().interaction.multiple_measure);
         // The flag is carried over to the result at once. The rule cases further down set
         // result_multiple when they test the button's down state.
         EXPECT_TRUE(h.view().interaction.result_multiple);
       },
       {}},
      {"opaque picking", {"btn_select_opaque"}, nothing,
       [](H h) {
         EXPECT_TRUE(h.settings().select_opaque);
         // The choice is held twice, as a setting and as the view's picking option, and the
         // command has to write both.
         EXPECT_TRUE(h.view().view_options.opaque_only_picking);
       },
       {{"btn_select_opaque", true}}},
      {"the selection colour", {"btn_selected_color"},
       [](H h) { h.view().view_options.selection_colour = false; },
       [](H h) { EXPECT_TRUE(h.view().view_options.selection_colour); },
       {{"btn_selected_color", true}}},
      {"keeping the rest's display", {"btn_keep"}, [](H h) { h.settings().keep_unselected_display = false; },
       [](H h) {
         EXPECT_TRUE(h.view().selecting.keep_selection);
         // Exactly one request: asking for the selection twice would fail here, unlike the
         // measurement counts, which are checked with at least one.
         EXPECT_EQ(h.services().selection, 1);
       },
       {{"btn_keep", true}}},
      {"a unit system", {"btn_imperial_units"}, nothing,
       [](H h) {
         EXPECT_EQ(h.settings().inter_unit, UTIN_UK);
         // A new unit system changes how the measured result reads, so the result has to be asked
         // for again.
         EXPECT_GE(h.services().measurement, 1);
       },
       {{"btn_imperial_units", true}, {"btn_metric_system", false}}},
      {"the minimap's range", {"btn_minimap_zoom_20"}, nothing,
       [](H h) { EXPECT_EQ(h.view().minimap.range, 20); },
       {{"btn_minimap_zoom_20", true}, {"btn_minimap_zoom_all", false}}},
      {"the fly step", {"btn_max_05"}, nothing,
       [](H h) { EXPECT_EQ(h.view().navigation.fly_max_step, 500); },
       {{"btn_max_05", true}, {"btn_max_10", false}}},
      {"the properties beside the tree", {"btn_show_prop"}, [](H h) { h.settings().show_prop = false; },
       [](H h) {
         EXPECT_TRUE(h.settings().show_prop);
         // One request to redraw the side panel must follow the setting; the setting alone would
         // not bring the properties into view.
         EXPECT_EQ(h.services().side_panel, 1);
       },
       {}},
      {"the lighting", {"btn_light_none"}, nothing,
       [](H h) {
         // The number stored for btn_light_none. The rule cases set the same 2 and expect that
         // button down.
         EXPECT_EQ(h.settings().lighting_type, 2);
         EXPECT_EQ(h.services().lighting, 1);
       },
       {}},
      {"the schedule's repeat", {"btn_repeat"}, nothing,
       [](H h) { EXPECT_TRUE(h.workspace().schedule_repeat); },
       {{"btn_repeat", true}}},
      // The transparency button steps none, partial, full; the menu's items choose one.
      {"the transparency steps to partial", {"btn_alpha"}, [](H h) { h.view().view_options.alpha = 255; },
       [](H h) {
         // The level works as an opacity: 255 is no transparency, 0 is full, and 26, about a tenth
         // of 255, is the partial step. From 255 the button goes to 26, and in the next case from
         // 26 to 0.
         EXPECT_EQ(h.view().view_options.alpha, 26);
         // In the 3D view the level is also written to its own setting; the flat view's case below
         // checks that this does not happen there.
         EXPECT_EQ(h.settings().alpha_3d, 26);
       },
       {{"btn_alpha", true}, {"btn_alpha_part", true}, {"btn_alpha_none", false}}},
      {"the transparency steps from partial to full", {"btn_alpha"},
       [](H h) { h.view().view_options.alpha = 26; },
       [](H h) { EXPECT_EQ(h.view().view_options.alpha, 0); },
       {{"btn_alpha_full", true}, {"btn_alpha_part", false}}},
      {"the flat view steps between none and full", {"btn_alpha"},
       [](H h) {
         // In the flat view the partial step is skipped, so one press takes 255 straight to 0
         // where the 3D view would stop at 26.
         h.settings().view_mode = k_view_2d;
         h.view().view_options.alpha = 255;
         // Set to a known 255 so that an overwrite by the flat view's 0 would show.
         h.settings().alpha_3d = 255;
       },
       [](H h) {
         EXPECT_EQ(h.view().view_options.alpha, 0);
         EXPECT_EQ(h.settings().alpha_3d, 255) << "the 3D view's level is kept";
       },
       {{"btn_alpha_full", true}}},
      {"partial transparency takes the stepped level", {"btn_alpha_part"},
       [](H h) { h.workspace().partial_alpha = 8; },
       [](H h) { EXPECT_EQ(h.view().view_options.alpha, 8); },
       {{"btn_alpha_part", true}, {"btn_alpha_none", false}}},
      {"no transparency", {"btn_alpha_part", "btn_alpha_none"}, nothing,
       [](H h) { EXPECT_EQ(h.view().view_options.alpha, 255); },
       {{"btn_alpha_none", true}, {"btn_alpha", false}}},
      // The rest's buttons: the display of the tag, kept for later selections.
      {"the rest hidden", {"btn_rest_alpha", "btn_rest_hide"}, nothing,
       [](H h) { EXPECT_EQ(h.workspace().rest_display, Rest_Display::hidden); },
       {{"btn_rest_hide", true}, {"btn_rest_alpha", false}, {"btn_rest_show", false}}},
      {"the rest ghosted", {"btn_rest_alpha"}, nothing,
       [](H h) { EXPECT_EQ(h.workspace().rest_display, Rest_Display::ghosted); },
       {{"btn_rest_alpha", true}, {"btn_rest_show", false}}},
      {"the rest shown", {"btn_rest_hide", "btn_rest_show"}, nothing,
       [](H h) { EXPECT_EQ(h.workspace().rest_display, Rest_Display::shown); },
       {{"btn_rest_show", true}, {"btn_rest_hide", false}}},
      // The mass units weigh at once.
      {"the weight in tonnes", {"btn_unit_t"}, [](H h) { h.settings().unit_kg = true; },
       [](H h) {
         // The setting was true before the command, so false can come only from the command having
         // written it.
         EXPECT_FALSE(h.settings().unit_kg);
         // The view started in the volume mode: picking a mass unit changes the unit and switches
         // to weighing in one step.
         EXPECT_EQ(h.view().interaction.mode, InteractionMode::measure_weight);
         EXPECT_GE(h.services().measurement, 1);
       },
       {{"btn_unit_t", true}, {"btn_unit_kg", false}}},
      {"the weight in kilograms", {"btn_unit_kg"}, [](H h) { h.settings().unit_kg = false; },
       [](H h) { EXPECT_TRUE(h.settings().unit_kg); },
       {{"btn_unit_kg", true}, {"btn_unit_t_", false}}},
      {"a counting unit", {"btn_unit_kpl"}, nothing,
       [](H h) {
         EXPECT_EQ(h.settings().counting_unit_type, UT_KPL);
         // Picking a counting unit likewise switches the view from the volume mode to counting.
         EXPECT_EQ(h.view().interaction.mode, InteractionMode::measure_count);
       },
       {{"btn_unit_kpl", true}, {"btn_unit_szt", false}, {"btn_user_unit", false}}},
      {"the user's own counting unit keeps its text", {"btn_user_unit"},
       [](H h) { h.settings().counting_user_unit = u"m2"; },
       [](H h) {
         EXPECT_EQ(h.settings().counting_unit_type, UT_USER);
         // Choosing the user's unit changes the type alone; the text set in prepare must come
         // through unchanged.
         EXPECT_EQ(h.settings().counting_user_unit, u"m2");
       },
       {{"btn_user_unit", true}, {"btn_unit_kpl", false}}},
      // A change kind's button takes exactly its bits; without revisions the view shows all.
      {"a change kind hidden", {"btn_show_layer"}, nothing,
       [](H h) {
         // 511 is nine bits set, and 96 is 64 + 32, the two bits of this button. Clearing them
         // leaves 415 with the other seven bits untouched.
         EXPECT_EQ(h.workspace().change_kinds, 511u & ~96u);
         EXPECT_EQ(h.view().view_options.class_mask, 511u);
         // The request is made even though the view's mask stays the same here.
         EXPECT_EQ(h.services().change_filter, 1);
       },
       {{"btn_show_layer", false}, {"btn_show_property", true}}},
      {"a change kind hidden and shown again", {"btn_show_changed_new", "btn_show_changed_new"}, nothing,
       [](H h) { EXPECT_EQ(h.workspace().change_kinds, 511u); },
       {{"btn_show_changed_new", true}}},
      // The day buttons step within the track bar's range.
      {"the next day", {"btn_next_day", "btn_next_day", "btn_prev_day"}, [](H h) { h.workspace().schedule_day = 40; },
       [](H h) {
         // From 40, two steps forward and one back: 41, 42, 41.
         EXPECT_EQ(h.workspace().schedule_day, 41);
         // One request for each of the three steps, the step back included.
         EXPECT_EQ(h.services().schedule_day, 3);
       },
       {}},
      {"no day after the last", {"btn_next_day"}, [](H h) { h.workspace().schedule_day = k_schedule_last_day; },
       [](H h) { EXPECT_EQ(h.workspace().schedule_day, k_schedule_last_day); },
       {}},
      {"no day before the first", {"btn_prev_day"}, nothing,
       [](H h) { EXPECT_EQ(h.workspace().schedule_day, 0); },
       {}},
  };
}

// Runs the table of commands. A failed check does not end the loop, so one run reports the
// failures of several cases.
TEST(WorkspaceCommands, EachCommandWritesItsStateAndTheRulesShowIt) {
  // The vector returned by cases() lives until the loop ends, so the reference to each case stays
  // valid.
  for (const Case& c : cases()) {
    // Adds the case's name to any failure below, including those recorded inside run and shown,
    // where the line alone would not tell which case it was.
    SCOPED_TRACE(c.name);
    // A new workspace in each round keeps settings, counters and modes from leaking into the next
    // case.
    Headless_Workspace h;
    c.prepare(h);
    // The commands run one after another on the same workspace, so a later one sees the state left
    // by an earlier one, as in the volume mode pressed twice.
    for (const char* name : c.commands) h.run(name);
    c.check(h);
    // The rules are asked after the commands have finished, so they judge the final state and not
    // the steps between.
    for (const auto& [control, on] : c.shown) EXPECT_EQ(h.shown(control), on) << control;
  }
}

}  // namespace

namespace {

// What the table's rules decide for a control over a headless workspace.
class Rule_Probe {
 public:
  // Keeps a reference, so the workspace must outlive the probe. Rules are evaluated at each call,
  // and a change made after construction is seen.
  explicit Rule_Probe(Headless_Workspace& h) : h_(h) {}
  // Looks through the general, selection and measurement rules in that order and answers from the
  // first one that matches both name and aspect. Unlike shown above, it takes the exact aspect and
  // does not count duplicates.
  bool holds(const char* name, Ribbon_Aspect aspect) {
    for (std::span<const Ribbon_Rule> rules :
         {ribbon_rules(), ribbon_selection_rules(), ribbon_measurement_rules()})
      for (const Ribbon_Rule& rule : rules)
        if (rule.aspect == aspect && std::string_view(rule.control) == name)
          return rule.holds(h_.workspace(), row_of(name).tag);
    // Recorded as a failure because the false returned next would otherwise pass wherever a case
    // expects false.
    ADD_FAILURE() << "no rule for " << name;
    return false;
  }
  // The same search among the rules that give a value. Which field of the result matters depends
  // on the aspect: captions and tips are read from text, faces and images from number, a list from
  // items with its choice in number.
  Ribbon_Value value(const char* name, Ribbon_Show aspect) {
    for (std::span<const Ribbon_Value_Rule> rules :
         {ribbon_value_rules(), ribbon_selection_value_rules(), ribbon_measurement_value_rules()})
      for (const Ribbon_Value_Rule& rule : rules)
        if (rule.aspect == aspect && std::string_view(rule.control) == name)
          return rule.value(h_.workspace(), row_of(name).tag);
    // An empty value could equal the empty text that several cases expect, so a missing rule has
    // to be recorded as a failure here.
    ADD_FAILURE() << "no value rule for " << name;
    return {};
  }
  std::u16string caption(const char* name) { return value(name, Ribbon_Show::caption).text; }
  std::u16string tip(const char* name) { return value(name, Ribbon_Show::tip).text; }
  std::u16string text(const char* name) { return value(name, Ribbon_Show::text).text; }
  // The offset bar's three edits: their captions or their texts.
  std::array<std::u16string, 3> axes(Ribbon_Show aspect) {
    // Always in the order x, y, z, which the expected Axes follow. For an area the x edit stands
    // for the XY plane, the y edit for YZ and the z edit for XZ.
    return {value("edit_offset_x", aspect).text, value("edit_offset_y", aspect).text,
            value("edit_offset_z", aspect).text};
  }

 private:
  Headless_Workspace& h_;
};

// Tests the rules alone: prepare writes the state directly, no command runs, and check compares
// what the rules make of it.
struct Shown_Case {
  const char* name;
  std::function<void(Headless_Workspace&)> prepare;
  std::function<void(Rule_Probe&)> check;
};

using Axes = std::array<std::u16string, 3>;

// Sets the mode and result_mode together, as the weight command leaves them, so a case does not
// depend on which of the two a rule reads.
void result_in(Headless_Workspace& h, int32_t mode) {
  h.view().interaction.mode = h.view().interaction.result_mode = mode;
}

// A result of the mode, shown in two decimals.
void measured_in(Headless_Workspace& h, int32_t mode, bool has_value, double value, Vector3d axes,
                 uint32_t left_out = 0) {
  result_in(h, mode);
  // Fixes the precision so that the expected texts are exact. A case that wants another precision
  // must set it after calling this function, or it is overwritten with 2.
  h.settings().measure_round = 2;
  // The result is written straight into the workspace; nothing is measured, so the numbers need
  // not fit the mode or any model.
  MeasurementResult& r = h.workspace().measurement;
  r.has_value = has_value;
  r.value = value;
  r.axes = axes;
  r.left_out = left_out;
}

// The table of rule cases. A case that sets no mode starts in the volume mode of
// Headless_Workspace.
std::vector<Shown_Case> shown_cases() {
  using H = Headless_Workspace&;
  using P = Rule_Probe&;
  using A = Ribbon_Aspect;
  using S = Ribbon_Show;
  return {
      {"an area mode: its family's face and the area axes",
       [](H h) { result_in(h, InteractionMode::measure_curved_area); },
       [](P p) {
         // The face's number is the mode itself, so the family button can stand for the member
         // last chosen. The other family answers -1.
         EXPECT_EQ(p.value("btn_area", S::face).number, InteractionMode::measure_curved_area);
         EXPECT_EQ(p.value("btn_length", S::face).number, -1) << "the other family keeps its face";
         EXPECT_EQ(p.caption("bar_offset"), u"Area on the planes");
         EXPECT_TRUE(p.holds("bar_value", A::shown));
         // Rounding has no place of its own on the ribbon for an area, while the coordinates in
         // the next case do have it placed.
         EXPECT_FALSE(p.holds("btn_round", A::placed));
         // The spaces around the letters are part of the compared text. Areas and coordinates have
         // them; the lengths further down use bare letters.
         EXPECT_EQ(p.axes(S::caption), (Axes{u" XY ", u" YZ ", u" XZ "}));
         EXPECT_EQ(p.tip("btn_move_x"), u"Area on the XY plane");
         EXPECT_EQ(p.tip("btn_move_y"), u"Area on the YZ plane");
       }},
      {"the coordinates: one point at a time, the centre bar and no value bar",
       [](H h) {
         result_in(h, InteractionMode::measure_coordinates);
         // The flag is turned on although this mode takes one point at a time, to see what the
         // button shows when mode and flag disagree.
         h.view().interaction.result_multiple = true;
       },
       [](P p) {
         EXPECT_EQ(p.caption("bar_offset"), u"Coordinates");
         EXPECT_FALSE(p.holds("bar_value", A::shown));
         EXPECT_TRUE(p.holds("bar_center", A::shown));
         EXPECT_TRUE(p.holds("btn_unit_system", A::placed));
         EXPECT_TRUE(p.holds("btn_round", A::placed));
         EXPECT_FALSE(p.holds("btn_multiple_measure", A::enabled));
         // Disabled yet still down: here the flag goes on showing. The centroid case below
         // differs, with the button both disabled and up under the same flag.
         EXPECT_TRUE(p.holds("btn_multiple_measure", A::down));
         EXPECT_FALSE(p.holds("btn_set_coordinate_center", A::enabled)) << "no point measured";
         EXPECT_EQ(p.axes(S::caption), (Axes{u" X ", u" Y ", u" Z "}));
         EXPECT_EQ(p.tip("btn_move_x"), u"") << "a point moves along no axis";
       }},
      {"a length mode measures several at once while the flag is on",
       [](H h) {
         result_in(h, InteractionMode::measure_vertex);
         // multiple_measure is left alone, so the button's down state is tested against the flag
         // of the result.
         h.view().interaction.result_multiple = true;
       },
       [](P p) {
         EXPECT_EQ(p.value("btn_length", S::face).number, InteractionMode::measure_vertex);
         EXPECT_EQ(p.caption("bar_offset"), u"Length along the axes");
         EXPECT_TRUE(p.holds("btn_multiple_measure", A::enabled));
         EXPECT_TRUE(p.holds("btn_multiple_measure", A::down));
         // Enabled although no result was set, whereas the coordinates mode keeps it disabled
         // until a point is measured.
         EXPECT_TRUE(p.holds("btn_set_coordinate_center", A::enabled));
         EXPECT_EQ(p.axes(S::caption), (Axes{u"X", u"Y", u"Z"}));
         EXPECT_EQ(p.tip("btn_move_z"), u"Move along Z");
       }},
      {"the centroid takes one pair: the flag does not show",
       [](H h) {
         result_in(h, InteractionMode::measure_centroid);
         h.view().interaction.result_multiple = true;
       },
       [](P p) {
         EXPECT_FALSE(p.holds("btn_multiple_measure", A::enabled));
         EXPECT_FALSE(p.holds("btn_multiple_measure", A::down));
       }},
      // The result edits: the value and the axes in the chosen precision, the thousands grouped.
      {"a length's result",
       [](H h) { measured_in(h, InteractionMode::measure_edge, true, 1234.5, {1, 2.25, 0}); },
       [](P p) {
         // The thousands are separated by a no-break space (U+00A0): 1234.5 in two decimals
         // becomes 1, that space, then 234.50. An ordinary space in the expected text would not
         // match.
         EXPECT_EQ(p.text("edit_measure"), u"1\u00A0234.50");
         EXPECT_EQ(p.axes(S::text), (Axes{u"1.00", u"2.25", u"0.00"}));
       }},
      {"an area's result in another precision",
       [](H h) {
         measured_in(h, InteractionMode::measure_plane_area, true, 80, {80, 0, 0});
         // Has to follow measured_in, which sets two decimals. With 0 decimals, 80 is written
         // without a decimal point.
         h.settings().measure_round = 0;
       },
       [](P p) {
         EXPECT_EQ(p.text("edit_measure"), u"80");
         EXPECT_EQ(p.text("edit_offset_x"), u"80");
       }},
      {"a point's coordinates",
       [](H h) { measured_in(h, InteractionMode::measure_coordinates, true, 0, {1.5, -2, 0.25}); },
       [](P p) {
         // The axes carry the point's position here, and a negative coordinate keeps its sign: -2
         // becomes -2.00.
         EXPECT_EQ(p.axes(S::text), (Axes{u"1.50", u"-2.00", u"0.25"}));
       }},
      {"nothing measured: no number rather than 0",
       [](H h) { measured_in(h, InteractionMode::measure_plane_distance, false, 0, {}); },
       [](P p) {
         // has_value decides, not the number: a stored 0 with has_value false gives an empty text,
         // where a real 0 would be written out with its decimals.
         EXPECT_EQ(p.text("edit_measure"), u"");
         // Axes{} is three empty strings, so the offsets must be blank too and not 0.00.
         EXPECT_EQ(p.axes(S::text), Axes{});
       }},
      {"a volume with products left out",
       [](H h) { measured_in(h, InteractionMode::measure_volume, true, 7.83, {}, 2); },
       [](P p) { EXPECT_EQ(p.text("edit_measure"), u"7.83 (2 left out)"); }},
      {"only products left out",
       [](H h) { measured_in(h, InteractionMode::measure_weight, false, 0, {}, 1); },
       [](P p) { EXPECT_EQ(p.text("edit_measure"), u" (1 left out)"); }},
      {"a count: a whole number at any precision, nothing left out, no axes",
       [](H h) {
         // Axes and four left-out products are supplied on purpose, so that the check can show a
         // count ignoring both.
         measured_in(h, InteractionMode::measure_count, true, 3, {1, 1, 1}, 4);
         h.settings().measure_round = 6;
       },
       [](P p) {
         // Neither 3.000000, as the precision of 6 would give, nor 3 followed by a left-out note.
         EXPECT_EQ(p.text("edit_measure"), u"3");
         EXPECT_EQ(p.axes(S::text), Axes{});
       }},
      {"a count of nothing",
       [](H h) { measured_in(h, InteractionMode::measure_count, false, 0, {}); },
       [](P p) { EXPECT_EQ(p.text("edit_measure"), u""); }},
      {"a stored field of view outside the bar's range", [](H h) { h.settings().perspective_fov = 200; },
       [](P p) { EXPECT_EQ(p.value("tb_fov", S::value).number, 120); }},
      {"no stored field of view", [](H h) { h.settings().perspective_fov = 0; },
       [](P p) { EXPECT_EQ(p.value("tb_fov", S::value).number, 65); }},
      {"the planes in their list, the active one chosen",
       [](H h) {
         h.view().view_options.planes.push_back({u"A", {0, 0, 1}, {0, 0, 0}});
         h.view().view_options.planes.push_back({u"B", {1, 0, 0}, {0, 0, 0}});
         // The index counts from 0, so 1 is the second plane, B.
         h.view().view_options.active_plane = 1;
       },
       [](P p) {
         const Ribbon_Value list = p.value("cmb_cut", S::items);
         EXPECT_EQ(list.items, (std::vector<std::u16string>{u"A", u"B"}));
         // The list's chosen entry travels in number, next to the names in items.
         EXPECT_EQ(list.number, 1);
       }},
      {"an active plane that is gone chooses none",
       [](H h) {
         h.view().view_options.planes.push_back({u"A", {0, 0, 1}, {0, 0, 0}});
         // Only index 0 exists with one plane in the list. The rule must answer -1, no choice,
         // rather than pass on an index beyond the end.
         h.view().view_options.active_plane = 3;
       },
       [](P p) { EXPECT_EQ(p.value("cmb_cut", S::items).number, -1); }},
      {"the plane step names its menu", [](H h) { h.workspace().cut_step = 10; },
       [](P p) { EXPECT_EQ(p.caption("btn_move_cut"), u"1 cm"); }},
      {"the move mode's image", [](H h) { h.view().navigation.move_mode = true; },
       [](P p) { EXPECT_EQ(p.value("btn_move_mode", S::image).number, 72); }},
      {"storeys spread apart can be put back", [](H h) { h.workspace().storey_spread = {0, 0, 50}; },
       [](P p) { EXPECT_TRUE(p.holds("btn_storey_reset", A::enabled)); }},
      {"storeys in place", [](H) {}, [](P p) { EXPECT_FALSE(p.holds("btn_storey_reset", A::enabled)); }},
      {"the lighting chosen", [](H h) { h.settings().lighting_type = 2; },
       [](P p) {
         EXPECT_TRUE(p.holds("btn_light_none", A::down));
         EXPECT_FALSE(p.holds("btn_light_standard", A::down));
       }},
      {"the weight button's own caption", [](H) {}, [](P p) { EXPECT_EQ(p.caption("btn_weight"), u"Weight"); }},
      {"the material weighed with names the weight button",
       [](H h) { h.workspace().weight_caption_key = "takeof.steel"; },
       [](P p) { EXPECT_EQ(p.caption("btn_weight"), u"Weight: Steel"); }},
      {"the mass captions follow the unit system", [](H h) { h.settings().inter_unit = UTIN_UK; },
       [](P p) {
         // rfind with position 0 matches only at the start, so this tests the caption's beginning
         // and leaves its ending free.
         EXPECT_EQ(p.caption("btn_unit_kg").rfind(u"Weight in pounds", 0), 0u);
         // Under the same unit system the large unit stays in tonnes; only the small one turns to
         // pounds.
         EXPECT_EQ(p.caption("btn_unit_t").rfind(u"Weight in tonnes", 0), 0u);
       }},
      {"the counting unit's own text", [](H h) { h.settings().counting_user_unit = u"box"; },
       [](P p) { EXPECT_EQ(p.value("edit_user_unit", S::text).text, u"box"); }},
      {"an update known", [](H h) { h.workspace().update_available = true; },
       [](P p) { EXPECT_TRUE(p.holds("btn_update_menu", A::shown)); }},
      {"nothing to regenerate without a model", [](H h) { h.view().camera.pivot = {5000, 0, 0}; },
       [](P p) { EXPECT_FALSE(p.holds("btn_regen", A::shown)); }},
      {"a view without the active selection's picture",
       [](H h) { h.workspace().active_selection_possible = false; },
       [](P p) { EXPECT_FALSE(p.holds("btn_active_selection", A::shown)); }},
      {"nothing selected", [](H) {}, [](P p) { EXPECT_EQ(p.caption("bar_selected"), u"Selected"); }},
      {"nothing measured", [](H) {},
       [](P p) {
         // The workspace is as newly made, with no measurement to take back or clear, so both
         // buttons must be disabled.
         EXPECT_FALSE(p.holds("btn_undo_measure", A::enabled));
         EXPECT_FALSE(p.holds("btn_clear_measure", A::enabled));
       }},
      {"the schedule's colours show its day bar", [](H h) { h.view().view_options.schedule_colours = true; },
       [](P p) { EXPECT_TRUE(p.holds("tb_schedule", A::shown)); }},
      {"a tree of one file", [](H) {},
       [](P p) { EXPECT_EQ(p.value("btn_structure", S::style).number, int(Button_Style::checked)); }},
      {"the material weighed with is down, the others up",
       [](H h) { h.workspace().weight_caption_key = "takeof.concrete"; },
       [](P p) {
         // The caption key also decides which material button is down: the key for concrete
         // belongs to btn_beton, and its three neighbours must stay up.
         EXPECT_TRUE(p.holds("btn_beton", A::down));
         for (const char* other : {"btn_stal", "btn_zelbet", "btn_aluminium"})
           EXPECT_FALSE(p.holds(other, A::down)) << other;
       }},
      {"a weight of a plug-in's density has no material down",
       [](H h) { h.workspace().weight_caption_key = "IfcQuantityWeight"; },
       [](P p) {
         // A key that belongs to none of the four materials leaves all four up; the rule must not
         // fall back to one of them.
         for (const char* material : {"btn_stal", "btn_beton", "btn_zelbet", "btn_aluminium"})
           EXPECT_FALSE(p.holds(material, A::down)) << material;
       }},
      {"the rest's display kept: its buttons stay pressed",
       [](H h) {
         h.settings().keep_unselected_display = true;
         h.workspace().rest_display = Rest_Display::hidden;
       },
       [](P p) {
         // The style tells whether a press lasts. With the display kept, the buttons are of the
         // checked style, so one of them can stay down; the next case expects the standard style.
         for (const char* rest : {"btn_rest_show", "btn_rest_alpha", "btn_rest_hide"})
           EXPECT_EQ(p.value(rest, S::style).number, int(Button_Style::checked)) << rest;
         // Of the three, the one matching the stored rest_display is down.
         EXPECT_TRUE(p.holds("btn_rest_hide", A::down));
       }},
      {"the rest's display not kept: its buttons act once",
       [](H h) { h.settings().keep_unselected_display = false; },
       [](P p) {
         for (const char* rest : {"btn_rest_show", "btn_rest_alpha", "btn_rest_hide"})
           EXPECT_EQ(p.value(rest, S::style).number, int(Button_Style::standard)) << rest;
       }},
      {"the detail chosen", [](H h) { h.settings().max_detail = 100; },
       [](P p) {
         // The setting of 100 must match its own button alone; the two others listed guard against
         // a rule that accepts any value at or below it.
         EXPECT_TRUE(p.holds("btn_detail_100", A::down));
         EXPECT_FALSE(p.holds("btn_detail_10", A::down));
         EXPECT_FALSE(p.holds("btn_detail_1_m", A::down));
       }},
      {"kept above other windows", [](H h) { h.settings().window_stay_on_top = true; },
       [](P p) { EXPECT_TRUE(p.holds("btn_stay_on_top", A::down)); }},
  };
}

// Runs the table of rule cases, each on its own workspace, with the language loaded once for the
// whole table.
TEST(WorkspaceRules, CaptionsValuesAndFacesFollowTheWorkspace) {
  // The captions in English; the environment clears the texts again.
  app_test::Fresh_Environment environment;
  // Fatal on purpose: the captions and tips are compared as English texts, so without the language
  // the cases below would fail for a reason that has nothing to do with the rules.
  ASSERT_TRUE(load_language(app_program_folder(), u"English"));
  for (const Shown_Case& c : shown_cases()) {
    SCOPED_TRACE(c.name);
    Headless_Workspace h;
    c.prepare(h);
    // Declared after the workspace, so it is destroyed before the object it refers to.
    Rule_Probe probe(h);
    c.check(probe);
  }
}

}  // namespace
