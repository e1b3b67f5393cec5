// The measurement result in the measure tab: the result kept in the workspace, whose value and
// three axis values the result edits' rules show in the chosen unit system and precision, the
// copy the plug-ins read, the unit captions; and the settings that change how results are shown
// (unit system, precision, the counting unit's text).
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStatusBar>

#include <algorithm>

#include "command_support.h"
#include "foundation/display_units.h"
#include "main_window.h"
#include "ribbon_table.h"
#include "ui/ribbon/image_store.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

using commands::settings;

std::u16string Tfrm_ifc_view::measure_text(std::string_view edit) const {
  for (const Resolved_Value_Rule& rule : measurement_value_rules_) {
    if (rule.rule->control != edit) continue;
    auto* line = qobject_cast<QLineEdit*>(ribbon->widget(rule.id));
    return line ? line->text().toStdU16String() : std::u16string();
  }
  return {};
}

void Tfrm_ifc_view::compute_measurement_result() {
  if (!renderer) return;
  IfcRenderer& view = *renderer;
  const int result_mode = view.interaction.result_mode;
  // Outside the measuring modes the last result stays, for the plug-ins as on the ribbon.
  if (InteractionMode::is_measure(result_mode)) {
    workspace_.measurement = ::measurement_result(view);
    const MeasurementResult& r = workspace_.measurement;
    apply_value_rules(measurement_value_rules_, true);

    const Ifc_Config& config = settings();
    auto& info = plugins.measure_info;
    info.type = plugin::PluginContainer::get_measure_type(result_mode);
    info.value = r.value;
    info.axes[0] = r.axes.x;
    info.axes[1] = r.axes.y;
    info.axes[2] = r.axes.z;
    info.density = config.density;
    info.mass_divisor = 1.0 / config.mass_factor();
    plugins.measure_values = r.values;
    plugins.fire_measurement();
  }
  apply_rules(measurement_rules_);
}

void Tfrm_ifc_view::renderer_after_mouse() {
  // The view has recomputed the result through its host before telling.
  statusBar()->update();
}

void Tfrm_ifc_view::update_unit_captions() { update_ribbon(); }

void commands::choose_unit_system(Workspace& w, Tag system) {
  w.settings().inter_unit = CFG_SI_UK_US_UNIT_type(std::clamp(int(system), int(UTIN_SI), int(UTIN_US)));
  build_unit_captions();
  w.services().show_measurement();
  w.view().invalidate(false);
}

void Tfrm_ifc_view::set_up_round_picker(int button, int) { set_up_controls_.round_button = button; }

void Tfrm_ifc_view::create_round_picker() {
  const int button = set_up_controls_.round_button;
  // A new picker fills the gallery again: the previous one's entries go first.
  round_picker.reset();
  ribbon->clear_gallery(ribbon->drop_down_of(button));
  round_picker = std::make_unique<Round_Picker>(*ribbon, button,
                                                dlg_storage ? &dlg_storage->images_liczby : nullptr);
  round_picker->set_value(workspace_.result_decimals());
  round_picker->OnChange = [this](Round_Picker&) { round_picker_changed(); };
}

void Tfrm_ifc_view::round_picker_changed() {
  if (round_picker) settings().measure_round = round_picker->value();
  compute_measurement_result();
  if (renderer) renderer->invalidate(false);
}

void Tfrm_ifc_view::popup_user_unit_on_popup(int) {
  // The edits show the settings' texts as they are at the opening.
  for (const Resolved_Value_Rule& rule : value_rules_)
    if (rule.rule->aspect == Ribbon_Show::text) apply_value_rules({&rule, 1}, true);
}
