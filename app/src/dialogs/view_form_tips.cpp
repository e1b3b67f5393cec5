/*
 * Holds the tables that tie ribbon items to the shortcut and text keys of their screen tips, and
 * applies them to a ribbon. On first use rule and own turn the two constant arrays into Named_Tip
 * records, which then stay for the life of the program; the compare window's list borrows some of
 * the main list's records. apply looks up each record's item by name, sets its tip, and returns
 * the names the ribbon does not have. Records only point at their key texts, which keep owns.
 */
#include "dialogs/view_form_tips.h"

#include <deque>

#include "ui/ribbon/ribbon.h"

namespace {

// 16463 is 16384 + 79: 79 is the code of the letter O, and the rest stands for Ctrl.
constexpr std::uint16_t kCtrlO = 16463;
// A plain key code with no modifier added.
constexpr std::uint16_t kF1 = 112;

// Items whose record follows the rule, in the order they are applied.
const char* const kRuleItems[] = {
    "btn_undock_window", "btn_about", "btn_alpha", "btn_rest_hide", "btn_rest_show",
    "btn_rest_alpha", "btn_mode_3d2d", "btn_close_app", "btn_antialiasing", "btndx_pelko",
    "btndx_install_design", "btn_ifc_przenies_do", "btn_area", "btn_surface", "btn_curved",
    "btn_same_normal", "btn_edge", "btn_point", "btn_centroid", "btn_hide_after_measure",
    "btn_move_to_selected", "btn_volume", "btn_volume_from_selection",
    "btn_weight_from_selection", "btn_select_opaque", "btn_undo_measure", "btn_cancel_measure",
    "btn_distance", "btn_filtr", "btn_filtr_with_measure", "btn_filtr_without_measure",
    "btn_filtr_all", "btn_filtr_with_trans", "btn_filtr_without_trans", "btn_weight", "btn_stal",
    "btn_beton", "btn_zelbet", "btn_aluminium", "btn_light", "btn_light_standard",
    "btn_light_texture", "btn_light_none", "btn_detail_10", "btn_detail_100", "btn_auto_move",
    "btn_mode_3d", "btn_mode_2d", "btn_reset", "btn_goto", "btn_view_default", "btn_view_right",
    "btn_view_back", "btn_view_top", "btn_view_front", "btn_view_left", "btn_cut", "btn_slice",
    "btn_edges", "btn_alpha_none", "btn_alpha_part", "btn_alpha_full", "btn_show_all",
    "btn_selected_alpha", "btn_hide_selected", "btn_structure", "btn_types", "btn_groups",
    "btn_zones", "btn_systems", "btn_layers", "btn_all_groups", "btn_other_groups",
    "btn_show_selected", "btn_show_prop", "btn_selected_color", "btn_center_view", "btn_keep",
    "btn_clear_measure", "btn_multiple_measure", "btn_move", "spin_expand", "btn_storey_reset",
    "dxBar_options", "dxBar_background_color", "btn_white", "btn_blue_white", "btn_blue_green",
    "btn_gray", "btn_black", "dxBar_max_zoom", "btn_units_sep", "btn_show_deleted",
    "btn_show_added", "btn_show_changed_old", "btn_show_changed_new", "btn_show_unchanged",
    "btn_show_layer", "btn_touch_mode", "btn_use_colors", "btn_mode_3d2d_0", "btn_mode_3d2d_1",
    "btn_mode_3d2d_2", "btn_mode_3d2d_3", "btn_mode_3d2d_4", "btn_mode_3d2d_5",
    "btn_bold_projections", "btn_projection_all", "btn_revision_list", "btn_compare",
    "btn_transparency_increase", "btn_non_struct_elems", "btn_hide_spaces", "btn_show_spaces",
    "btn_hide_grids", "btn_show_grids", "btn_counting", "btn_coordinates",
    "btn_set_coordinate_center", "btn_reset_coordinate_center", "btn_add_ifc",
    "btn_merge_storey_id", "btn_merge_storey_elevation", "btn_merge_storey_name", "btn_minimap",
    "btn_minimap_background", "btn_minimap_size", "btn_minimap_small", "btn_minimap_medium",
    "btn_minimap_large", "btn_minimap_position", "btn_minimap_bottom_left",
    "btn_minimap_bottom_right", "btn_minimap_top_left", "btn_minimap_top_right", "btn_regen",
    "btn_round", "btn_active_selection", "btn_notifications", "btn_show_notifications",
    "btn_save_qpf", "btn_save_as_qpf", "btn_fly_mode", "btn_max_05", "btn_max_10", "btn_fix_z",
    "btn_minimap_area", "btn_minimap_zoom_all", "btn_minimap_zoom_10", "btn_minimap_zoom_20",
    "btn_perspective", "tb_fov", "btn_ortho", "btn_oblique", "btn_turn_left", "btn_turn_right",
    "btn_surface_total", "btn_area_from_selection", "btn_add_plane", "btn_cut_plane",
    "btn_cut_edge", "btn_cut_x", "btn_cut_y", "btn_cut_z", "cmb_cut", "btn_move_cut",
    "btn_clear_cuts", "btn_flip_cut", "btn_cut_delta_1cm", "btn_cut_delta_10cm",
    "btn_cut_delta_1m"};

// A row for an item that has a shortcut or whose keys differ from the rule. For btn_move_x the
// null caption and title both become "btn_move_x", while the text key is "btn_move_x_hint", where
// the rule would have made "btn_move_x.hint".
struct Own_Record {
  const char* item;
  std::uint16_t shortcut;
  const char* caption;  // null: the item's name
  const char* title;    // null: the item's name
  const char* text;     // null: no text
};

// A shortcut of 0 means none. An item must not appear here and in kRuleItems as well: both records
// would be applied, and find_record would return only the first. The btn_only_active row has to
// stay, because set_view_form_tips looks it up by name and uses the result directly.
const Own_Record kOwnRecords[] = {
    {"btn_open", kCtrlO, "btn_open", "btn_open", "btn_open.hint"},
    {"btn_open2", kCtrlO, "btn_open", "btn_open", "btn_open.hint"},
    {"btn_undock", 0, "btn_undock_window", "btn_undock_window", "btn_undock_window.hint"},
    {"btn_length", 0, "btn_edge", "btn_edge", "btn_edge.hint"},
    {"btn_move_x", 0, nullptr, nullptr, "btn_move_x_hint"},
    {"btn_move_y", 0, nullptr, nullptr, "btn_move_y_hint"},
    {"btn_move_z", 0, nullptr, nullptr, "btn_move_z_hint"},
    {"btn_help2", kF1, "btn_help", "btn_help", "btn_help.hint"},
    {"btn_fill_slice", 0, "fill_slice", "fill_slice", "fill_slice.hint"},
    {"btn_open_revision", 0, "btn_open2", "btn_open2", "btn_open2.hint"},
    {"btn_show_property", 0, "txt_properties", "txt_properties", "btn_show_property.hint"},
    {"btn_auto_move_options", 0, "btn_auto_move_options", "btn_auto_move_options", nullptr},
    {"btn_counting_from_selection", 0, "btn_volume_from_selection", "btn_volume_from_selection",
     "btn_counting_from_selection.hint"},
    {"btn_file_list", 0, "txt_file_list", "txt_file_list", "btn_file_list.hint"},
    {"btn_storey_x", 0, nullptr, nullptr, nullptr},
    {"btn_storey_y", 0, nullptr, nullptr, nullptr},
    {"btn_storey_z", 0, nullptr, nullptr, nullptr},
    {"btn_unit_szt", 0, "txt_pieces_pcs", "txt_pieces_pcs", nullptr},
    {"btn_unit_kpl", 0, "txt_set_set", "txt_set_set", nullptr},
    {"btn_user_unit", 0, "txt_custom", "txt_custom", nullptr},
    {"btn_metric_system", 0, "txt_metric_system", "txt_metric_system", nullptr},
    {"btn_imperial_units", 0, "txt_imperial_units", "txt_imperial_units", nullptr},
    {"btn_us_customary_units", 0, "txt_us_customary_units", "txt_us_customary_units", nullptr},
    // Its title key is the hint's, as the record has always been.
    {"btn_remove_cut", 0, "btn_remove_cut", "btn_remove_cut.hint", nullptr},
    {"btn_only_active2", 0, "txt_hide_inactive_objects", "txt_hide_inactive_objects", nullptr},
    {"btn_only_active", 0, "txt_hide_inactive_objects", "txt_hide_inactive_objects", nullptr},
    {"btn_show_last_revision", 0, "txt_only_from_the_current_revision",
     "txt_only_from_the_current_revision", nullptr},
    {"btn_show_only_changed", 0, "txt_only_changed", "txt_only_changed", nullptr},
};

// Key texts live as long as the program: the records point at them.
const char16_t* keep(const std::string& key) {
  // A deque does not move its elements when it grows at the end, so pointers handed out earlier
  // stay valid. In a vector, growth would move the strings, and short ones stored inside the
  // string object would leave those pointers dangling.
  static std::deque<std::u16string> texts;
  // Widens character by character, which is right only for ASCII keys. Each call adds a new copy,
  // even of a key already held, so it belongs in code that runs once, such as the building of the
  // static lists.
  texts.emplace_back(key.begin(), key.end());
  return texts.back().c_str();
}

// The usual pattern, without a shortcut: "btn_cut" gives caption and title "btn_cut" and the text
// key "btn_cut.hint".
Named_Tip rule(const std::string& name) {
  return {name, {0, keep(name), keep(name), keep(name + ".hint")}};
}

Named_Tip own(const Own_Record& r) {
  // Made a std::string so that both branches of the conditionals below have one type that keep
  // accepts.
  const std::string name = r.item;
  return {name,
          {r.shortcut, keep(r.caption ? r.caption : name), keep(r.title ? r.title : name),
           r.text ? keep(r.text) : nullptr}};
}

// Searches in list order and returns a pointer into the given list, so the list must outlive it.
// The result is null for an unknown name; the callers here do not test for that, so the names they
// ask for must stay in the tables.
const Named_Tip* find_record(const std::vector<Named_Tip>& records, const std::string& item) {
  for (const Named_Tip& r : records) {
    if (r.item == item) return &r;
  }
  return nullptr;
}

// Applies the records in list order and returns the names the ribbon lacks. The one named by skip
// is passed over for a caller that handles it elsewhere.
std::vector<std::string> apply(Ribbon& ribbon, const std::vector<Named_Tip>& records,
                               const std::string& skip = {}) {
  std::vector<std::string> missing;
  // One layout at the end: each tip alone would lay the ribbon out again.
  ribbon.begin_update();
  for (const Named_Tip& record : records) {
    // Tested before the lookup, so a skipped item is not reported as missing.
    if (record.item == skip) continue;
    const int item = ribbon.find_item(record.item);
    // An item number of 0 means the ribbon has no such name. The others are still applied, which
    // lets one table serve ribbons that hold only part of it.
    if (item == 0) {
      missing.push_back(record.item);
      continue;
    }
    set_screen_tip(ribbon, item, record.keys, true);
  }
  // Has to be reached to close begin_update, so the loop above leaves a record with continue and
  // not with return.
  ribbon.end_update();
  return missing;
}

}  // namespace

// Built on the first call and constant afterwards, so references and pointers into it stay valid.
// The rule's items come first and the own records after them, which is also the order in which
// tips are set.
const std::vector<Named_Tip>& view_form_tip_records() {
  static const std::vector<Named_Tip> records = [] {
    std::vector<Named_Tip> list;
    for (const char* name : kRuleItems) list.push_back(rule(name));
    for (const Own_Record& r : kOwnRecords) list.push_back(own(r));
    return list;
  }();
  return records;
}

// Kept apart from the main list, so set_view_form_tips does not touch this button; its tip is set
// by set_64bit_button_tip.
const Named_Tip& tip_64bit_button() {
  static const Named_Tip record = rule("btn_64bit");
  return record;
}

const std::vector<Named_Tip>& compare_form_tip_records() {
  static const std::vector<Named_Tip> records = [] {
    const auto& main = view_form_tip_records();
    std::vector<Named_Tip> list;
    // A copy, so that renaming the item leaves the main record as it is. Only the item changes:
    // btn_reset_zoom still shows the texts of btn_reset.
    Named_Tip reset = *find_record(main, "btn_reset");
    reset.item = "btn_reset_zoom";
    list.push_back(reset);
    for (const char* name : {"btn_view_default", "btn_view_right", "btn_view_back",
                             "btn_view_top", "btn_view_front", "btn_view_left"}) {
      // The view buttons have the same names in both windows, so their records are taken over
      // unchanged. A name removed from the main table must be removed here as well.
      list.push_back(*find_record(main, name));
    }
    for (const char* name : {"btn_show_differences", "btn_prev_object", "btn_next_object",
                             "btn_last_two_revisions", "btn_selected_revisions"}) {
      // These items are not in the main list, so their records are made here by the rule.
      list.push_back(rule(name));
    }
    return list;
  }();
  return records;
}

std::vector<std::string> set_view_form_tips(Ribbon& ribbon, QObject* btn_only_active) {
  // btn_only_active is a plain control where the window has one, else a ribbon item.
  if (btn_only_active == nullptr) return apply(ribbon, view_form_tip_records());
  // The control gets its tip from the same record on the next line, so btn_only_active is left out
  // here and does not show up among the missing names. btn_only_active2 is still set on the
  // ribbon.
  std::vector<std::string> missing = apply(ribbon, view_form_tip_records(), "btn_only_active");
  set_control_tip(btn_only_active, find_record(view_form_tip_records(), "btn_only_active")->keys);
  return missing;
}

std::vector<std::string> set_compare_form_tips(Ribbon& ribbon) {
  return apply(ribbon, compare_form_tip_records());
}

// The list of missing names is dropped: on a ribbon without this button the call changes no tip
// and reports nothing.
void set_64bit_button_tip(Ribbon& ribbon) { apply(ribbon, {tip_64bit_button()}); }
