#pragma once
// The program settings ("main.cfg"): display and tree options, recent files, window placements,
// plug-in enable lists, tessellation parameters per element kind, material densities, measuring
// tolerances, the unit system and the counting unit. The property names are the file's keys.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/localisation.h"
#include "foundation/ost_config.h"
#include "foundation/ost_config_list.h"
#include "foundation/ost_windows_config.h"
#include "foundation/settings_property.h"

enum CFG_TREE_type : int32_t {
  CTT_NONE,
  CTT_STRUCTURE,
  CTT_TYPES,
  CTT_GROUPS,
  CTT_SYSTEMS,
  CTT_ZONES,
  CTT_OTHER,
  CTT_LAYERS,
  CTT_STOREY,
};

enum class SkinType : int32_t { Blue, Silver, White2013, Black2010, Count };

enum CFG_AUTO_MOVE_type : int32_t { AMT_MAX, AMT_MIN, AMT_AVERAGE };

enum CFG_UNIT_type : int32_t { UT_SZT, UT_KPL, UT_ZEST, UT_USER };

enum CFG_SI_UK_US_UNIT_type : int32_t { UTIN_SI, UTIN_UK, UTIN_US };

enum SHOW_type : int32_t {
  SHOW_LAST_REVISION,
  SHOW_ONLY_CHANGED,
  SHOW_LAST_AND_PREVIOUS,
  SHOW_COUNT,
};

// Number of decimals of measurement results, 0 to 6.
using SRV_RND_type = int32_t;

// A set of SHOW_type members: bit i stands for member i.
using SHOW_set = uint32_t;
constexpr SHOW_set show_bit(SHOW_type member) { return SHOW_set{1} << member; }

// How finely curved geometry is cut into segments (see the geometry kernel's segment settings).
class Geometry_Create_Param {
 public:
  // A set without a source: 36, 32, 72, 4.
  Geometry_Create_Param();
  Geometry_Create_Param(int32_t circle, int32_t trim, int32_t revolve, int32_t round);
  // A copy of `source`, or 36, 32, 72, 4 when it is null.
  explicit Geometry_Create_Param(const Geometry_Create_Param* source);

  // Copies the four counts from `source` (36, 32, 72, 4 when null).
  void assign(const Geometry_Create_Param* source);
  // Sets the four counts in field order.
  void set(int32_t circle, int32_t trim, int32_t revolve, int32_t round);

  bool operator==(const Geometry_Create_Param&) const = default;

  int32_t circle_segments = 36;
  int32_t trim_segments = 32;
  int32_t revolve_segments = 72;
  int32_t round_segments = 4;

  static const Property_Table<Geometry_Create_Param>& properties();
};

struct Cfg_Plugin {
  Cfg_Plugin();
  std::u16string name;
  bool active = false;

  static const Property_Table<Cfg_Plugin>& properties();
};

// Which plug-ins the user switched on or off, by plug-in name.
class Cfg_Plugins {
 public:
  // The item whose name equals `name` ignoring letter case; null when there is none.
  Cfg_Plugin* find(std::u16string_view name);
  const Cfg_Plugin* find(std::u16string_view name) const;
  // The item's active flag; a plug-in without an item counts as active (a plug-in is installed
  // by placing it in the plug-ins folder).
  bool is_active(std::u16string_view name) const;

  std::vector<Cfg_Plugin> items;
};

class Ifc_Config : public Ost_config {
 public:
  // Sets every initial value, then reads the file at `path` (an empty path reads nothing).
  explicit Ifc_Config(std::u16string path);
  // Writes the file.
  ~Ifc_Config() override;

  // Copies every setting into `other` (lists, collections and parameter sets included).
  void AssignTo(Ifc_Config& other) const;

  // The unit system: 0 SI, 1 UK, 2 US.
  int get_inter_unit() const { return inter_unit; }
  // Caption of the mass unit: kilograms when unit_kg, else tonnes (in the current unit system).
  const std::u16string& mass_unit_caption() const;
  // 1 when unit_kg, else 0.001.
  double mass_factor() const { return unit_kg ? 1.0 : 0.001; }
  // The localised name of the counting unit ("txt_szt", "txt_kpl", "txt_zest"), or
  // counting_user_unit for UT_USER.
  std::u16string counting_unit_caption(Strings& texts = global_strings()) const;

  void to_stream(Stream_Object& out) const override;
  void from_stream(const Stream_Object& in) override;

  static const Property_Table<Ifc_Config>& properties();

  // Published settings, in declaration (file) order.
  bool edges;
  CFG_TREE_type tree;
  bool center_view;
  bool undock_window;
  Ost_config_list ostatnio_otwarte{13};
  Ost_config_list last_added_files{13};
  Ost_config_list last_revisions{13};
  Ost_windows_config okna;
  bool show_prop;
  bool auto_select;
  bool select_opaque;
  std::string qat_visible;
  std::vector<std::string> qat_buttons;
  bool antialiasing;
  int32_t lighting_type;
  bool unit_kg;
  int32_t back_color;
  int32_t max_detail;
  bool fill_slice;
  bool window_stay_on_top;
  bool use_colors;
  bool hide_after_measure;
  std::u16string language;
  Cfg_Plugins plugins;
  Cfg_Plugins plugins_x64;
  SkinType skin;
  int32_t DockTop;
  int32_t DockLeft;
  int32_t DockRight;
  int32_t DockBottom;
  double max_planes_difference;
  double plane_difference_from_rest;
  double max_edges_difference;
  double object_slenderness;
  CFG_AUTO_MOVE_type auto_move_plane_type;
  bool touch_mode;
  bool remove_empty_property;
  bool dont_read_properties;
  CFG_UNIT_type counting_unit_type;
  std::u16string counting_user_unit;
  bool minimap_visible;
  bool minimap_background;
  int32_t minimap_size;
  bool minimap_show_proxy;
  bool minimap_show_beam;
  bool minimap_show_curtain_wall;
  bool minimap_show_plate;
  bool minimap_show_stair;
  int32_t minimap_position;
  SRV_RND_type measure_round;
  bool active_selection;
  Geometry_Create_Param geometry_default_element;
  Geometry_Create_Param geometry_distribution_element;
  Geometry_Create_Param geometry_reinforcing_element;
  Geometry_Create_Param geometry_column;
  Geometry_Create_Param geometry_beam;
  std::string viewed_popups;
  double density;
  double stal_density;
  double beton_density;
  double zelbet_density;
  double aluminium_density;
  CFG_SI_UK_US_UNIT_type inter_unit;
  int32_t panel_grid_width;
  int32_t panel_prop_height;
  int32_t perspective_fov;
  bool animations;
  bool show_only_active;
  double revision_round;
  SHOW_set show;

  // Run-time state, not saved.
  int32_t view_mode = 0;  // 0 3D, 1 2D projections, 2 3D with projections
  int32_t alpha_3d = 255;
  bool keep_unselected_display = false;
};

// The program's one settings object, created at start and destroyed at exit by the application
// shell; the unit conversions use its unit system. Null while there is none (then SI is used).
Ifc_Config* program_config();
void set_program_config(Ifc_Config* config);
