/*
 * Keeps the program's settings as property tables, in which a row ties a stored name to a member,
 * usually with a default and sometimes with a valid range. The one Ifc_Config table drives
 * resetting, reading, writing and copying, so a new setting needs its member and a row there.
 * Constructing a config applies the defaults and then loads; destroying it saves. Geometry,
 * plug-in and window settings are nested through tables of their own. One config can also be
 * registered as the program-wide one.
 */
#include "foundation/ifc_config.h"

#include <array>
#include <string_view>

#include "foundation/localisation.h"
#include "foundation/text_util.h"

namespace {

using Names = std::span<const std::string_view>;

// The names carry no enum values, so position is the only link between a name and its value.
// Reordering or inserting in the middle would make stored names select different values; the same
// holds for the name lists below.
constexpr std::array<std::string_view, 9> k_tree_names = {
    "CTT_NONE",  "CTT_STRUCTURE", "CTT_TYPES",  "CTT_GROUPS", "CTT_SYSTEMS",
    "CTT_ZONES", "CTT_OTHER",     "CTT_LAYERS", "CTT_STOREY"};
// "Count" only marks the number of skins; a file cannot select it.
constexpr std::array<std::string_view, 4> k_skin_names = {"Blue", "Silver", "White2013",
                                                          "Black2010"};
constexpr std::array<std::string_view, 3> k_auto_move_names = {"AMT_MAX", "AMT_MIN", "AMT_AVERAGE"};
constexpr std::array<std::string_view, 4> k_unit_names = {"UT_SZT", "UT_KPL", "UT_ZEST", "UT_USER"};
constexpr std::array<std::string_view, 3> k_inter_unit_names = {"UTIN_SI", "UTIN_UK", "UTIN_US"};
// Used by a set property, where several of these names can be chosen together; position again
// links a name to its member.
constexpr std::array<std::string_view, 4> k_show_names = {"SHOW_LAST_REVISION", "SHOW_ONLY_CHANGED",
                                                          "SHOW_LAST_AND_PREVIOUS", "SHOW_COUNT"};

// Valid ranges of values read from a file. Values outside are clamped, so that a hand-edited
// file cannot hand later code a zero divisor, a bad index or an absurd size.
constexpr int32_t k_max_int = INT32_MAX;
constexpr double k_max_density = 1.0e6;    // kg/m³, far above any material
constexpr double k_max_tolerance = 1.0e6;  // measuring tolerances are small positive numbers

// Not owned, and null until set_program_config is called.
Ifc_Config* current_program_config = nullptr;

// Compares unit by unit after lower-casing both sides, so texts of different length never match.
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (utf16_to_lower(a[i]) != utf16_to_lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// --- Geometry_Create_Param

Geometry_Create_Param::Geometry_Create_Param() = default;

// Takes the counts as given, without clamping; the table rows for the element kinds in Ifc_Config
// use it to state their defaults.
Geometry_Create_Param::Geometry_Create_Param(int32_t circle, int32_t trim, int32_t revolve,
                                             int32_t round) {
  set(circle, trim, revolve, round);
}

// A null source is allowed and gives the default counts.
Geometry_Create_Param::Geometry_Create_Param(const Geometry_Create_Param* source) {
  assign(source);
}

// Null stands for the defaults. The four numbers repeat the defaults of the rows in properties(),
// so a change in one place needs the same change in the other.
void Geometry_Create_Param::assign(const Geometry_Create_Param* source) {
  if (source == nullptr) {
    set(36, 32, 72, 4);
  } else {
    set(source->circle_segments, source->trim_segments, source->revolve_segments,
        source->round_segments);
  }
}

// Stores the counts unchecked. The ranges in properties() apply to values read from a file, so
// code calling this directly must itself keep revolve and round at 1 or more.
void Geometry_Create_Param::set(int32_t circle, int32_t trim, int32_t revolve, int32_t round) {
  circle_segments = circle;
  trim_segments = trim;
  revolve_segments = revolve;
  round_segments = round;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid
// and can be nested in the Ifc_Config table.
const Property_Table<Geometry_Create_Param>& Geometry_Create_Param::properties() {
  using G = Geometry_Create_Param;
  // revolve_segments divides a full turn and round_segments - 1 counts fillet points: neither
  // may be 0; a circle needs at least three segments.
  static const Property_Table<G> table = {
      int_property<G>("circle_segments", &G::circle_segments, 36, 3, 1000),
      int_property<G>("trim_segments", &G::trim_segments, 32, 3, 1000),
      int_property<G>("revolve_segments", &G::revolve_segments, 72, 1, 360),
      int_property<G>("round_segments", &G::round_segments, 4, 1, 100),
  };
  return table;
}

// --- plug-in enable list

Cfg_Plugin::Cfg_Plugin() { reset_properties(*this, properties()); }

// The constructor takes its defaults from here, so a new entry starts inactive, whereas a plug-in
// with no entry at all counts as active in is_active.
const Property_Table<Cfg_Plugin>& Cfg_Plugin::properties() {
  static const Property_Table<Cfg_Plugin> table = {
      wide_property<Cfg_Plugin>("name", &Cfg_Plugin::name),
      bool_property<Cfg_Plugin>("active", &Cfg_Plugin::active, false),
  };
  return table;
}

// Searches in list order, so with duplicate names the first entry wins. The result points into
// items and must not be kept once that entry is removed; null means no entry.
Cfg_Plugin* Cfg_Plugins::find(std::u16string_view name) {
  for (auto& item : items) {
    if (equal_ignoring_case(item.name, name)) return &item;
  }
  return nullptr;
}

const Cfg_Plugin* Cfg_Plugins::find(std::u16string_view name) const {
  // Casting const away is sound here because the other find changes nothing, and the result
  // becomes const again on return.
  return const_cast<Cfg_Plugins*>(this)->find(name);
}

// An unlisted plug-in is active: only an entry with active set to false turns one off. With an
// empty list, is_active is true for whatever name is asked.
bool Cfg_Plugins::is_active(std::u16string_view name) const {
  const Cfg_Plugin* item = find(name);
  return item == nullptr || item->active;
}

// --- Ifc_Config

const Property_Table<Ifc_Config>& Ifc_Config::properties() {
  using C = Ifc_Config;
  // The nested tables supply the names and ranges of the inner objects, while the rows below may
  // set different defaults. A default Geometry_Create_Param has 36 circle segments, for example,
  // but geometry_beam starts with 16.
  const auto& geometry = Geometry_Create_Param::properties();
  const auto& plugin = Cfg_Plugin::properties();
  const auto& window = Ost_window_config::properties();
  // Turns a member pointer into an accessor that reaches the strings inside that member. Taking
  // the config as auto& lets the same accessor serve a const config when writing and a mutable one
  // when reading.
  auto list_items = [](auto member) {
    return [member](auto& config) -> auto& { return (config.*member).strings(); };
  };
  // The same for collections: the accessor yields the items list, and the row adds the table that
  // describes one item.
  auto collection_items = [](auto member) {
    return [member](auto& config) -> auto& { return (config.*member).items; };
  };
  // As an upper limit this leaves only the lower bound of 0 with a practical effect.
  constexpr double k_max = std::numeric_limits<double>::max();
  // The quoted names identify the stored values, so renaming one cuts it off from files already
  // written. Numeric rows give the default, then the lowest and highest value: minimap_size starts
  // at 300, and a stored 10 is raised to 50. Rows such as DockTop state a default and no range.
  static const Property_Table<C> table = {
      bool_property<C>("edges", &C::edges, true),
      enum_property<C>("tree", &C::tree, CTT_STRUCTURE, Names(k_tree_names)),
      bool_property<C>("center_view", &C::center_view, false),
      bool_property<C>("undock_window", &C::undock_window, false),
      string_list_property<C>("ostatnio_otwarte", list_items(&C::ostatnio_otwarte), 13),
      string_list_property<C>("last_added_files", list_items(&C::last_added_files), 13),
      string_list_property<C>("last_revisions", list_items(&C::last_revisions), 13),
      collection_property<C>("okna", collection_items(&C::okna), window),
      bool_property<C>("show_prop", &C::show_prop, true),
      bool_property<C>("auto_select", &C::auto_select, true),
      bool_property<C>("select_opaque", &C::select_opaque, true),
      ansi_property<C>("qat_visible", &C::qat_visible),
      string_list_property<C>("qat_buttons", &C::qat_buttons),
      bool_property<C>("antialiasing", &C::antialiasing, true),
      int_property<C>("lighting_type", &C::lighting_type, 0, 0, 3),
      bool_property<C>("unit_kg", &C::unit_kg, true),
      int_property<C>("back_color", &C::back_color, 0, 0, 4),
      int_property<C>("max_detail", &C::max_detail, 10, 1, k_max_int),
      bool_property<C>("fill_slice", &C::fill_slice, false),
      bool_property<C>("window_stay_on_top", &C::window_stay_on_top, false),
      bool_property<C>("use_colors", &C::use_colors, true),
      bool_property<C>("hide_after_measure", &C::hide_after_measure, false),
      wide_property<C>("language", &C::language),
      collection_property<C>("plugins", collection_items(&C::plugins), plugin),
      collection_property<C>("plugins_x64", collection_items(&C::plugins_x64), plugin),
      enum_property<C>("skin", &C::skin, SkinType::White2013, Names(k_skin_names)),
      int_property<C>("DockTop", &C::DockTop, 0),
      int_property<C>("DockLeft", &C::DockLeft, 0),
      int_property<C>("DockRight", &C::DockRight, 0),
      int_property<C>("DockBottom", &C::DockBottom, 0),
      double_property<C>("max_planes_difference", &C::max_planes_difference, 0.05, 0,
                         k_max_tolerance),
      double_property<C>("plane_difference_from_rest", &C::plane_difference_from_rest, 0.25, 0,
                         k_max_tolerance),
      double_property<C>("max_edges_difference", &C::max_edges_difference, 0.05, 0,
                         k_max_tolerance),
      double_property<C>("object_slenderness", &C::object_slenderness, 0.25, 0, k_max_tolerance),
      enum_property<C>("auto_move_plane_type", &C::auto_move_plane_type, AMT_AVERAGE,
                       Names(k_auto_move_names)),
      bool_property<C>("touch_mode", &C::touch_mode, false),
      // The declared default is the initial value (false), so a stored true survives a restart.
      bool_property<C>("remove_empty_property", &C::remove_empty_property, false),
      bool_property<C>("dont_read_properties", &C::dont_read_properties, false),
      enum_property<C>("counting_unit_type", &C::counting_unit_type, UT_SZT, Names(k_unit_names)),
      wide_property<C>("counting_user_unit", &C::counting_user_unit),
      bool_property<C>("minimap_visible", &C::minimap_visible, false),
      bool_property<C>("minimap_background", &C::minimap_background, true),
      int_property<C>("minimap_size", &C::minimap_size, 300, 50, 4000),
      bool_property<C>("minimap_show_proxy", &C::minimap_show_proxy, false),
      bool_property<C>("minimap_show_beam", &C::minimap_show_beam, false),
      bool_property<C>("minimap_show_curtain_wall", &C::minimap_show_curtain_wall, false),
      bool_property<C>("minimap_show_plate", &C::minimap_show_plate, false),
      bool_property<C>("minimap_show_stair", &C::minimap_show_stair, true),
      int_property<C>("minimap_position", &C::minimap_position, 0, 0, 3),
      int_property<C>("measure_round", &C::measure_round, 3, 0, 6),
      bool_property<C>("active_selection", &C::active_selection, true),
      object_property<C>("geometry_default_element", &C::geometry_default_element,
                         Geometry_Create_Param(10, 32, 72, 4), geometry),
      object_property<C>("geometry_distribution_element", &C::geometry_distribution_element,
                         Geometry_Create_Param(12, 8, 36, 4), geometry),
      object_property<C>("geometry_reinforcing_element", &C::geometry_reinforcing_element,
                         Geometry_Create_Param(6, 8, 36, 4), geometry),
      object_property<C>("geometry_column", &C::geometry_column,
                         Geometry_Create_Param(16, 8, 36, 4), geometry),
      object_property<C>("geometry_beam", &C::geometry_beam, Geometry_Create_Param(16, 8, 36, 4),
                         geometry),
      ansi_property<C>("viewed_popups", &C::viewed_popups),
      double_property<C>("density", &C::density, 7860, 0, k_max_density),
      double_property<C>("stal_density", &C::stal_density, 7860, 0, k_max_density),
      double_property<C>("beton_density", &C::beton_density, 2200, 0, k_max_density),
      double_property<C>("zelbet_density", &C::zelbet_density, 2500, 0, k_max_density),
      double_property<C>("aluminium_density", &C::aluminium_density, 2750, 0, k_max_density),
      enum_property<C>("inter_unit", &C::inter_unit, UTIN_SI, Names(k_inter_unit_names)),
      int_property<C>("panel_grid_width", &C::panel_grid_width, 365),
      int_property<C>("panel_prop_height", &C::panel_prop_height, 180),
      int_property<C>("perspective_fov", &C::perspective_fov, 65, 1, 179),
      bool_property<C>("animations", &C::animations, true),
      bool_property<C>("show_only_active", &C::show_only_active, false),
      double_property<C>("revision_round", &C::revision_round, 0.1, 0, k_max),
      set_property<C>("show", &C::show, 0, Names(k_show_names)),
  };
  return table;
}

// The defaults must be set before load(), so that they do not overwrite what was read. Loading
// happens here and not in the base constructor because the members it fills do not exist until the
// base is complete.
Ifc_Config::Ifc_Config(std::u16string path) : Ost_config(std::move(path)) {
  reset_properties(*this, properties());
  load();
}

// Saving belongs in this destructor: by the time the base destructor runs, the members to be
// written are already destroyed.
Ifc_Config::~Ifc_Config() { save_at_exit(); }

// The target is other, which copy_properties takes first. Only what has a row in the table is
// copied, so a member without one keeps its old value in the target.
void Ifc_Config::AssignTo(Ifc_Config& other) const { copy_properties(other, *this, properties()); }

// Writes through the same table that from_stream reads with, so names and value forms agree in
// both directions.
void Ifc_Config::to_stream(Stream_Object& out) const {
  write_properties(*this, properties(), "", out.properties);
}

// Works on the config as it stands, without a reset of its own; the constructor has already put
// the defaults in place.
void Ifc_Config::from_stream(const Stream_Object& in) {
  read_properties(*this, properties(), in.properties);
}

// The three fixed units are translated by key, while the user's own unit is returned just as it
// was entered. The texts are not const because Strings::get may store a missing key.
std::u16string Ifc_Config::counting_unit_caption(Strings& texts) const {
  switch (counting_unit_type) {
    case UT_SZT:
      return texts.get("txt_szt");
    case UT_KPL:
      return texts.get("txt_kpl");
    case UT_ZEST:
      return texts.get("txt_zest");
    // Leaves the switch, so the return below serves the user's unit and also a value outside the
    // listed ones.
    case UT_USER:
      break;
  }
  return counting_user_unit;
}

// Null when no config has been registered, so callers need to check.
Ifc_Config* program_config() { return current_program_config; }

// Ownership stays with the caller. Register another config or null before the current one is
// destroyed, since only its address is kept.
void set_program_config(Ifc_Config* config) { current_program_config = config; }
