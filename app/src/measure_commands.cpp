// The measure tab's commands: the measuring mode and its families, clearing and undoing the
// measurements, multiple measuring, picking options, weight materials, mass and counting units,
// measuring the selection; and what a change of the ribbon tab switches on and off.
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <optional>

#include "command_support.h"
#include "foundation/display_units.h"
#include "foundation/gui/cursor_wait.h"
#include "foundation/gui/qt_text.h"
#include "foundation/localisation.h"
#include "foundation/number_format.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree_node.h"
#include "main_window.h"
#include "ribbon_table.h"
#include "render/measurement_records.h"
#include "render/product_colours.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

using commands::settings;

namespace {

using commands::k_materials;
using commands::Material;

// The modes a measure-from-selection command measures with (its row's tag).
constexpr int32_t k_selection_modes[] = {
    InteractionMode::measure_volume, InteractionMode::measure_weight, InteractionMode::measure_count,
    InteractionMode::measure_total_area};

// Measurements of one family survive a change of mode within it; only the area modes share one.
int family_of(int mode) { return Tfrm_ifc_view::is_area_mode(mode) ? 7 : mode; }

// A density as the edit shows it (the program's decimal separator); nothing for a text that is
// not a finite number >= 0: a negative density weighs negative, a NaN poisons every result.
std::optional<double> parse_density(const QString& text) {
  QString plain = text.trimmed();
  plain.remove(QChar(0xA0));
  plain.replace(QChar(decimal_separator()), QLatin1Char('.'));
  bool ok = false;
  const double value = plain.toDouble(&ok);
  if (!ok || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

QString density_text(double display_value) {
  QString text = QString::number(display_value, 'g', 10);
  text.replace(QLatin1Char('.'), QChar(decimal_separator()));
  return text;
}

}  // namespace

bool Tfrm_ifc_view::is_area_mode(int mode) { return ::is_area_mode(mode); }

void Tfrm_ifc_view::wire_measure_commands() {
  // The controls and their keys come with the ribbon table; here the events.
  ribbon->on_tab_changed([this](int tab) { ribbon_tab_changed(tab); });
  if (renderer) {
    renderer->AfterMouseEnent = [this](IfcRenderer&) { renderer_after_mouse(); };
  }
  create_round_picker();
}

void Tfrm_ifc_view::ensure_measure_mode(int32_t mode) {
  commands::ensure_measure_mode(workspace_, mode);
  update_ribbon();
}

void Tfrm_ifc_view::btn_round_click(int id) {
  // The button's own part opens the rounding gallery as its arrow does.
  ribbon->drop_down(id);
}

namespace commands {

namespace {

// The mode chosen, or none when `off`; a measuring mode's result is shown.
void choose_measure_mode(Workspace& w, int32_t chosen, bool off) {
  IfcRenderer& view = w.view();
  const int remembered = view.interaction.result_mode;
  InteractionMode& mode = view.interaction.mode;
  mode = off ? InteractionMode::mode_none : chosen;
  if (!InteractionMode::is_measure(mode)) return;
  if (family_of(remembered) != family_of(mode)) clear_measurements(w, 0);
  view.interaction.result_mode = mode;
  view.interaction.result_multiple = view.interaction.multiple_measure;
  if (is_length_mode(mode)) w.last_length_mode = mode;
  if (is_area_mode(mode)) w.last_area_mode = mode;
  // The result shown belongs to the new mode.
  w.services().show_measurement();
}

}  // namespace

void toggle_measure_mode(Workspace& w, Tag mode) {
  choose_measure_mode(w, int32_t(mode), w.mode() == mode);
}

void toggle_length_family(Workspace& w, Tag) {
  choose_measure_mode(w, w.last_length_mode, is_length_mode(w.mode()));
}

void toggle_area_family(Workspace& w, Tag) {
  choose_measure_mode(w, w.last_area_mode, is_area_mode(w.mode()));
}

void ensure_measure_mode(Workspace& w, int32_t mode) {
  if (w.mode() != mode) choose_measure_mode(w, mode, false);
}

void clear_measurements(Workspace& w, Tag) {
  IfcRenderer& view = w.view();
  view.clear_measurements();
  view.update_colors(&view.view_options);
  view.invalidate(false);
  w.services().show_measurement();
}

void undo_measurement(Workspace& w, Tag) {
  IfcRenderer& view = w.view();
  IfcRenderer::Measuring& m = view.measurements;
  // One step back in every list at once.
  m.areas.undo();
  m.volume_selection.remove_last();
  m.segments.remove_last();
  view.update_colors(&view.view_options);
  view.invalidate(false);
  w.services().show_measurement();
}

void set_multiple_measure(Workspace& w, bool on) {
  // The button shows the results' flag: it follows at once, not only at the next mode.
  w.view().interaction.multiple_measure = on;
  w.view().interaction.result_multiple = on;
}

void toggle_multiple_measure(Workspace& w, Tag) {
  set_multiple_measure(w, !w.view().interaction.multiple_measure);
}

void cancel_measure(Workspace& w, Tag) { w.view().interaction.mode = InteractionMode::mode_none; }

void toggle_select_opaque(Workspace& w, Tag) {
  const bool opaque = !w.view().view_options.opaque_only_picking;
  w.settings().select_opaque = opaque;
  w.view().view_options.opaque_only_picking = opaque;
}

void toggle_hide_after_measure(Workspace& w, Tag) {
  w.settings().hide_after_measure = !w.settings().hide_after_measure;
}

void filter_measured(Workspace& w, Tag filter) {
  IfcRenderer& view = w.view();
  // Filtering by the measured state does nothing yet: its buttons stay hidden.
  if (filter == 0) view.show_all();
  view.update_colors(&view.view_options);
  view.invalidate(false);
}

void choose_mass_unit(Workspace& w, Tag kilograms) {
  w.settings().unit_kg = kilograms != 0;
  ensure_measure_mode(w, InteractionMode::measure_weight);
  w.services().show_measurement();
  w.view().update_colors(&w.view().view_options);
  w.view().invalidate(false);
}

void choose_counting_unit(Workspace& w, Tag unit) {
  ensure_measure_mode(w, InteractionMode::measure_count);
  w.settings().counting_unit_type = CFG_UNIT_type(std::clamp(int(unit), int(UT_SZT), int(UT_USER)));
}

}  // namespace commands

// The button weighs with the stored density: the edit may still show it in another unit system.
void Tfrm_ifc_view::btn_weight_type_click(int id) {
  if (const Material* chosen = commands::material_of(ribbon->tag(id)))
    weigh_with(*chosen, settings().*(chosen->density));
}

// The edit's own text is what was typed; a density that is refused shows the stored one again.
void Tfrm_ifc_view::edit_density_change(int id) {
  const Material* chosen = commands::material_of(ribbon->tag(id));
  if (!chosen) return;
  auto* edit = qobject_cast<QLineEdit*>(ribbon->widget(id));
  const std::optional<double> typed = edit ? parse_density(edit->text()) : std::nullopt;
  if (!typed) {
    if (edit) edit->setText(density_text(to_display_unit(settings().*(chosen->density), UQ_DENSITY)));
    return;
  }
  weigh_with(*chosen, from_display_unit(*typed, UQ_DENSITY));
}

void Tfrm_ifc_view::weigh_with(const commands::Material& material, double density) {
  ensure_measure_mode(InteractionMode::measure_weight);
  Ifc_Config& config = settings();
  config.density = density;
  config.*(material.density) = density;
  // Its rule puts the material's button down.
  workspace_.weight_caption_key = material.caption_key;
  update_ribbon();
  compute_measurement_result();
  if (!renderer) return;
  renderer->update_colors(&renderer->view_options);
  renderer->invalidate(false);
}

void Tfrm_ifc_view::plugin_show_weight_caption() {
  workspace_.weight_caption_key = "IfcQuantityWeight";
  update_ribbon();
}

void Tfrm_ifc_view::set_up_density_edit(int edit, int) {
  const auto material = size_t(ribbon->tag(edit));
  if (material < std::size(set_up_controls_.density_edits))
    set_up_controls_.density_edits[material] = edit;
}

void Tfrm_ifc_view::edit_user_unit_change(int id) {
  // The edit's own text is what was typed.
  if (auto* edit = qobject_cast<QLineEdit*>(ribbon->widget(id)))
    settings().counting_user_unit = edit->text().toStdU16String();
  if (!renderer) return;
  commands::choose_counting_unit(workspace_, UT_USER);
  update_ribbon();
}

void Tfrm_ifc_view::btn_from_selection_click(int id) {
  const auto chosen = int32_t(ribbon->tag(id));
  if (std::find(std::begin(k_selection_modes), std::end(k_selection_modes), chosen) ==
          std::end(k_selection_modes) ||
      !renderer)
    return;
  CursorWait wait;
  ensure_measure_mode(chosen);
  IfcRenderer& view = *renderer;
  IfcRenderer::Measuring& m = view.measurements;
  const int mode = view.interaction.mode;
  const bool total_area = mode == InteractionMode::measure_total_area;
  const bool whole_products = mode == InteractionMode::measure_volume ||
                              mode == InteractionMode::measure_weight ||
                              mode == InteractionMode::measure_count;
  if ((whole_products || total_area) && !view.interaction.multiple_measure) {
    if (total_area) m.areas.clear();
    else m.volume_selection.clear();
  }
  Area_List collected;
  for (Ifc_Tree_Node* node : view.selecting.selection) {
    Ifc_Product* product = node && node->is_active() ? node->get_product() : nullptr;
    if (!product || !product->has_geometry()) continue;
    if (total_area) {
      const Mesh_Gate::Edit edit(view.mesh_gate());
      collect_plane_areas_all(edit, *product, Vector3d{}, collected);
    }
    else if (product->measured) m.volume_selection.remove(product);
    else m.volume_selection.add(product);
  }
  if (total_area) {
    m.areas.begin_click();
    for (const auto& area : collected) m.areas.add(*area);
  }
  view.update_colors(&view.view_options);
  view.invalidate(false);
  compute_measurement_result();
}

void Tfrm_ifc_view::ribbon_tab_changed(int tab) {
  apply_tab_keys(tab);
  if (renderer) {
    IfcRenderer& view = *renderer;
    ViewOptions& options = view.view_options;
    const std::intptr_t shown = tab != 0 ? ribbon->tag(tab) : 0;
    show_change_display(shown == k_changes_tab);
    if (shown != k_schedule_tab && options.schedule_colours) {
      options.schedule_colours = false;
      product_colour_function = colour_by_kind;
      view.update_colors(&options);
      view.invalidate(false);
    }
  }
  compute_measurement_result();
  update_ribbon();
  plugins.fire_tab_change(tab);
}

void Tfrm_ifc_view::popup_weight_on_popup(int) {
  const std::u16string caption = global_strings().get("takeof.density") + u"[" +
                                 display_unit_caption(UQ_DENSITY) + u"]";
  const Ifc_Config& config = settings();
  for (size_t i = 0; i < std::size(k_materials); ++i) {
    const Material& m = k_materials[i];
    const int edit = set_up_controls_.density_edits[i];
    if (edit == 0) continue;
    ribbon->set_caption(edit, caption);
    if (auto* line = qobject_cast<QLineEdit*>(ribbon->widget(edit))) {
      // Shown, not typed: no change is reported.
      const QSignalBlocker quiet(line);
      line->setText(density_text(to_display_unit(config.*(m.density), UQ_DENSITY)));
    }
  }
}
