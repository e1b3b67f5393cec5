// The ribbon's state, recomputed from the settings, the 3D view and the open model: the ribbon
// keeps no state of its own.
#include <QComboBox>
#include <QCursor>
#include <QSignalBlocker>
#include <QSlider>
#include <QString>

#include <cmath>

#include "command_support.h"
#include "foundation/gui/qt_text.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "ifc/ifc_tree.h"
#include "main_window.h"
#include "ribbon_table.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"

bool view_angle_is(double angle, int degrees) {
  const auto whole = [](double value) {
    long long truncated = static_cast<long long>(std::trunc(value)) % 360;
    return truncated < 0 ? truncated + 360 : truncated;
  };
  return whole(angle) == whole(degrees);
}

void Tfrm_ifc_view::set_button_checked(int id, bool checked) {
  const int image = ribbon->small_image(id);
  if (image == 0 || image == 1)
    ribbon->set_images(id, checked ? 1 : 0, ribbon->large_image(id));
  else
    ribbon->set_down(id, checked);
}

bool Tfrm_ifc_view::is_button_checked(int id) const {
  const int image = ribbon->small_image(id);
  if (image == 1) return true;
  if (image == 0) return false;
  return ribbon->down(id);
}

void Tfrm_ifc_view::toggle_button(int id) { set_button_checked(id, !is_button_checked(id)); }

void Tfrm_ifc_view::set_split_button_face(int split, int variant) {
  ribbon->set_images(split, ribbon->small_image(variant), ribbon->large_image(variant));
  ribbon->set_caption(split, ribbon->caption(variant));
  ribbon->set_down(split, ribbon->down(variant));
  ribbon->set_tip(split, ribbon->tip_of(variant));
  ribbon->set_user_data(split, variant);
}

void Tfrm_ifc_view::apply_rules(std::span<const Resolved_Rule> rules) {
  for (const Resolved_Rule& r : rules) {
    const bool value = r.rule->holds(workspace_, r.tag);
    switch (r.rule->aspect) {
      case Ribbon_Aspect::down: ribbon->set_down(r.id, value); break;
      case Ribbon_Aspect::enabled: ribbon->set_enabled(r.id, value); break;
      case Ribbon_Aspect::shown: ribbon->set_visible(r.id, value); break;
      case Ribbon_Aspect::ticked: set_button_checked(r.id, value); break;
      case Ribbon_Aspect::lit: set_tag_button_checked(r.id, value); break;
    }
  }
}

void Tfrm_ifc_view::update_ribbon() {
  if (!renderer) return;
  IfcRenderer& view = *renderer;
  const int result = view.interaction.result_mode;
  const bool several_files = model_tree && model_tree->opened_files().count() > 1;

  ribbon->begin_update();
  // The split buttons first take the face of the family member last measured with; the rules
  // then set whether they are down.
  const char* area_face = result == InteractionMode::measure_plane_area         ? "btn_surface"
                          : result == InteractionMode::measure_curved_area      ? "btn_curved"
                          : result == InteractionMode::measure_same_normal_area ? "btn_same_normal"
                          : result == InteractionMode::measure_total_area ? "btn_surface_total"
                                                                           : nullptr;
  if (area_face) set_split_button_face(control("btn_area"), control(area_face));
  const char* length_face = result == InteractionMode::measure_vertex           ? "btn_point"
                            : result == InteractionMode::measure_edge           ? "btn_edge"
                            : result == InteractionMode::measure_longest_edge   ? "btn_largest_edge"
                            : result == InteractionMode::measure_centroid       ? "btn_centroid"
                            : result == InteractionMode::measure_plane_distance ? "btn_distance"
                                                                                : nullptr;
  if (length_face) set_split_button_face(control("btn_length"), control(length_face));
  ribbon->set_button_style(control("btn_structure"), several_files ? Button_Style::checked_drop_down
                                                                   : Button_Style::checked);
  apply_rules(rules_);

  // What is no yes or no: the hosted controls' values, the cursor, captions.
  if (auto* fov = qobject_cast<QSlider*>(ribbon->widget(control("tb_fov")))) {
    // Setting the value must not run the field-of-view command.
    const QSignalBlocker quiet(fov);
    fov->setValue(commands::perspective_fov());
  }
  const ViewOptions& options = view.view_options;
  if (auto* planes = qobject_cast<QComboBox*>(ribbon->widget(control("cmb_cut")))) {
    const QSignalBlocker quiet(planes);
    planes->clear();
    for (const CuttingPlane& plane : options.planes) planes->addItem(to_qstring(plane.name));
    const int active = options.active_plane;
    planes->setCurrentIndex(active >= 0 && active < planes->count() ? active : -1);
  }
  const bool cut_mode = InteractionMode::is_cut(view.interaction.mode);
  if (view.control) view.control->setCursor(cut_mode ? Qt::CrossCursor : Qt::ArrowCursor);
  const int move_mode = control("btn_move_mode");
  ribbon->set_images(move_mode, view.navigation.move_mode ? 72 : 71, ribbon->large_image(move_mode));
  // The plane step's button is captioned with the step chosen.
  for (const char* step : {"btn_cut_delta_1cm", "btn_cut_delta_10cm", "btn_cut_delta_1m"})
    if (ribbon->tag(control(step)) == workspace_.cut_step)
      ribbon->set_caption(control("btn_move_cut"), ribbon->caption(control(step)));
  update_rest_buttons();
  const bool coordinates = result == InteractionMode::measure_coordinates;
  // The last two of the offset bar belong to the coordinates.
  const std::vector<int> offset_links = ribbon->links(control("bar_offset"));
  if (offset_links.size() >= 2) {
    for (size_t i = offset_links.size() - 2; i < offset_links.size(); ++i)
      ribbon->set_visible(offset_links[i], coordinates);
  }
  // The coordinates take one point at a time; the button keeps what it showed.
  const int multiple = control("btn_multiple_measure");
  const bool allow_multiple = result != InteractionMode::measure_centroid &&
                              result != InteractionMode::measure_plane_distance;
  ribbon->set_enabled(multiple, !coordinates && allow_multiple);
  if (!coordinates) ribbon->set_down(multiple, allow_multiple && view.interaction.result_multiple);
  update_axis_captions(result);
  update_unit_captions();
  update_selection_buttons();
  ribbon->end_update();
}

void Tfrm_ifc_view::update_axis_captions(int result) {
  const bool area = is_area_mode(result);
  const bool coordinates = result == InteractionMode::measure_coordinates;
  Strings& texts = global_strings();
  show_bar_value(!coordinates);
  ribbon->set_caption(control("bar_offset"),
                      texts.get(area ? "bar_offset_area" : coordinates ? "btn_coordinates"
                                                                        : "bar_offset_length"));
  const char* edits[] = {"edit_offset_x", "edit_offset_y", "edit_offset_z"};
  const char16_t* area_captions[] = {u" XY ", u" YZ ", u" XZ "};
  const char16_t* axis_literals[] = {u" X ", u" Y ", u" Z "};
  const char* axis_keys[] = {"axis_X", "axis_Y", "axis_Z"};
  const char* moves[] = {"btn_move_x", "btn_move_y", "btn_move_z"};
  const char* area_tips[] = {"plain_XY_hint", "plain_YZ_hint", "plain_XZ_hint"};
  const char* move_tips[] = {"btn_move_x_hint", "btn_move_y_hint", "btn_move_z_hint"};
  for (int i = 0; i < 3; ++i) {
    const int edit = control(edits[i]);
    if (area) ribbon->set_caption(edit, area_captions[i]);
    else if (coordinates) ribbon->set_caption(edit, axis_literals[i]);
    else ribbon->set_caption(edit, texts.get(axis_keys[i]));
    const int move = control(moves[i]);
    int tip = ribbon->tip_of(move);
    if (!tip) {
      tip = ribbon->add_tip();
      ribbon->set_tip(move, tip);
    }
    ribbon->set_tip_title(tip, ribbon->caption(move));
    ribbon->set_tip_description(tip, coordinates ? std::u16string()
                                                 : texts.get(area ? area_tips[i] : move_tips[i]));
  }
}

void Tfrm_ifc_view::show_bar_value(bool shown) { ribbon->set_visible(control("bar_value"), shown); }

void Tfrm_ifc_view::update_selection_buttons() {
  if (renderer) apply_rules(selection_rules_);
  const int selected = renderer ? int(renderer->selecting.selection.count()) : 0;
  std::u16string caption = workspace_.selection_bar_caption;
  if (selected > 0) caption += u" (" + QString::number(selected).toStdU16String() + u")";
  ribbon->set_caption(control("bar_selected"), caption);
}
