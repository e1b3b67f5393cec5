/*
 * Converts quantities from metric units to the display unit and back, and supplies the unit
 * captions. Lookups go through current_cell(), which picks the row by quantity and the column by
 * the configured system, so a changed setting counts from the next call. The factors keep their
 * built-in values, while build_unit_captions() replaces the captions and reset_unit_captions()
 * restores them.
 */
#include "foundation/display_units.h"

#include "foundation/ifc_config.h"

namespace {

// Columns follow the unit systems, SI first. A factor is the number of display units in one metric
// unit: 10 m times 3.280839895 shows as 32.80839895 ft.
std::array<Unit_Row, UQ_COUNT> built_in_table() {
  return {{
      {{{u"m", 1.0}, {u"ft", 3.280839895}, {u"ft", 3.280839895}}},
      {{{u"m²", 1.0}, {u"ft²", 10.763910417}, {u"ft²", 10.763910417}}},
      {{{u"m³", 1.0}, {u"ft³", 35.314666721}, {u"ft³", 35.314666721}}},
      {{{u"kg", 1.0}, {u"lb", 2.2046226218}, {u"lb", 2.2046226218}}},
      {{{u"t", 1.0}, {u"l.t.", 0.98420652761}, {u"sh.t.", 1.1023113109}}},
      {{{u"kg/m³", 1.0}, {u"lb/ft³", 0.062427960841}, {u"lb/ft³", 0.062427960841}}},
  }};
}

std::array<Unit_Row, UQ_COUNT>& unit_table() {
  static std::array<Unit_Row, UQ_COUNT> table = built_in_table();
  return table;
}

int current_system() {
  const Ifc_Config* config = program_config();
  const int system = config != nullptr ? config->get_inter_unit() : UTIN_SI;
  // No configuration or a value out of range falls back to SI, which keeps the column index valid.
  return system >= UTIN_SI && system <= UTIN_US ? system : UTIN_SI;
}

const Unit_Cell* current_cell(int quantity) {
  if (quantity < 0 || quantity >= UQ_COUNT) return nullptr;
  return &unit_table()[quantity][current_system()];
}

}  // namespace

double to_display_unit(double value, int quantity) {
  const Unit_Cell* cell = current_cell(quantity);
  return cell != nullptr ? value * cell->factor : value;
}

// Returns the row with the cells of all systems, not just the current one. A bad quantity gives
// null and leaves the value unchanged.
const Unit_Row* to_display_unit_in_place(double& value, int quantity) {
  if (quantity < 0 || quantity >= UQ_COUNT) return nullptr;
  value = to_display_unit(value, quantity);
  return &unit_table()[quantity];
}

double from_display_unit(double value, int quantity) {
  const Unit_Cell* cell = current_cell(quantity);
  return cell != nullptr ? value / cell->factor : value;
}

const std::u16string& display_unit_caption(int quantity) {
  // Static because the function returns a reference.
  static const std::u16string empty;
  const Unit_Cell* cell = current_cell(quantity);
  return cell != nullptr ? cell->caption : empty;
}

namespace {

std::u16string caption(std::u16string text) {
  // Captions are cut to six UTF-16 units; "lb/ft³" just fits.
  if (text.size() > 6) text.resize(6);
  return text;
}

}  // namespace

void build_unit_captions(Strings& texts) {
  const std::u16string m = texts.get("txt_m");
  const std::u16string ft = texts.get("txt_ft");
  const std::u16string kg = texts.get("txt_kg");
  const std::u16string t = texts.get("txt_t");
  const std::u16string lb = texts.get("txt_lb");
  const std::u16string lt = texts.get("txt_long_t");
  const std::u16string st = texts.get("txt_short_t");
  auto& table = unit_table();
  // The large mass unit differs in all three systems, so it is picked by index instead of by the
  // SI test used for length and mass.
  const std::u16string* heavy[3] = {&t, &lt, &st};
  for (int system = 0; system < 3; ++system) {
    const std::u16string& length = system == UTIN_SI ? m : ft;
    const std::u16string& mass = system == UTIN_SI ? kg : lb;
    table[UQ_LENGTH][system].caption = caption(length);
    table[UQ_AREA][system].caption = caption(length + u"\u00b2");
    table[UQ_VOLUME][system].caption = caption(length + u"\u00b3");
    table[UQ_MASS][system].caption = caption(mass);
    table[UQ_MASS_TONNES][system].caption = caption(*heavy[system]);
    table[UQ_DENSITY][system].caption = caption(mass + u"/" + length + u"\u00b3");
  }
}

void reset_unit_captions() { unit_table() = built_in_table(); }

const std::u16string& Ifc_Config::mass_unit_caption() const {
  // The unit system still comes from program_config(); this object only chooses between the two
  // mass rows.
  return display_unit_caption(unit_kg ? UQ_MASS : UQ_MASS_TONNES);
}
