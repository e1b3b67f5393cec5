/*
 * Resolves TColor values, which hold either an RGB value or a reference to a numbered system
 * colour, and does arithmetic on their channels. References are looked up in one shared,
 * changeable table at the time of conversion, so a colour kept as a reference follows later
 * changes while a converted one does not. Ost_Colors keeps its slots unconverted, resolves them
 * when a gradient is asked for, and reports changes through OnChange.
 */
#include "ui/colors.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Rows are found by system colour number, so their order is part of the meaning and must not
// change.
constexpr std::array<TColor, system_color_count> classic_table = {
    rgb(200, 200, 200),  // scroll bar
    rgb(0, 0, 0),        // desktop
    rgb(153, 180, 209),  // active caption
    rgb(191, 205, 219),  // inactive caption
    rgb(240, 240, 240),  // menu
    rgb(255, 255, 255),  // window
    rgb(100, 100, 100),  // window frame
    rgb(0, 0, 0),        // menu text
    rgb(0, 0, 0),        // window text
    rgb(0, 0, 0),        // caption text
    rgb(180, 180, 180),  // active border
    rgb(244, 247, 252),  // inactive border
    rgb(171, 171, 171),  // application workspace
    rgb(51, 153, 255),   // highlight
    rgb(255, 255, 255),  // highlight text
    rgb(240, 240, 240),  // button face
    rgb(160, 160, 160),  // button shadow
    rgb(109, 109, 109),  // grey text
    rgb(0, 0, 0),        // button text
    rgb(0, 0, 0),        // inactive caption text
    rgb(255, 255, 255),  // button highlight
    rgb(105, 105, 105),  // 3-D dark shadow
    rgb(227, 227, 227),  // 3-D light
    rgb(0, 0, 0),        // tool-tip text
    rgb(255, 255, 225),  // tool-tip background
    rgb(0, 0, 0),        // (unused)
    rgb(0, 102, 204),    // hot-tracked item
    rgb(185, 209, 234),  // active caption gradient
    rgb(215, 228, 242),  // inactive caption gradient
    rgb(51, 153, 255),   // menu highlight
    rgb(240, 240, 240),  // menu bar
};

// The static is built on first use, so colours can be resolved even while other files' globals are
// being initialised.
std::array<TColor, system_color_count>& table() {
  static std::array<TColor, system_color_count> t = classic_table;
  return t;
}

int clamp_channel(int c) { return std::clamp(c, 0, 255); }

template <class F>
TColor per_channel(TColor color, F f) {
  const TColor c = color_to_rgb(color);
  // f may return values out of range, as they are clamped before packing: 240 shifted by 40
  // becomes 255.
  return rgb(clamp_channel(f(get_r(c))), clamp_channel(f(get_g(c))), clamp_channel(f(get_b(c))));
}


}  // namespace

bool is_system_color(TColor color) {
  const TColor high = color & 0xFF000000u;
  return high == system_color_base || high == 0x80000000u;
}

TColor color_to_rgb(TColor color) {
  // Tested first, so that the not-set marker comes back whole instead of being looked up or
  // masked.
  if (color == clNotSet) return color;
  if (is_system_color(color)) return system_color_rgb(static_cast<int>(color & 0xFF));
  return color & 0x00FFFFFFu;
}

TColor system_color_rgb(int number) {
  if (number < 0 || number >= system_color_count) return clBlack;
  return table()[static_cast<std::size_t>(number)];
}

void set_system_color_rgb(int number, TColor rgb_value) {
  if (number < 0 || number >= system_color_count) return;
  // Dropping the high byte keeps references out of the table, so one lookup is enough.
  table()[static_cast<std::size_t>(number)] = rgb_value & 0x00FFFFFFu;
}

void install_classic_system_colors() { table() = classic_table; }

TColor shift_color(TColor color, int amount) {
  return per_channel(color, [amount](int c) { return c + amount; });
}

TColor lighten_color(TColor color, int percent) {
  // Moves each channel the given percentage of its way to 255: 100 at 40 percent gives 100 + 40 *
  // 155 / 100 = 162.
  return per_channel(color, [percent](int c) { return c + percent * (255 - c) / 100; });
}

TColor mix_colors(TColor color1, TColor color2, int offset) {
  const TColor a = color_to_rgb(color1);
  const TColor b = color_to_rgb(color2);
  auto mix = [offset](int x, int y) { return clamp_channel((x + y) / 2 + offset); };
  return rgb(mix(get_r(a), get_r(b)), mix(get_g(a), get_g(b)), mix(get_b(a), get_b(b)));
}

// --- Ost_Colors

TColor Ost_Colors::default_color(int index) {
  switch (static_cast<Ost_Color>(index)) {
    case Ost_Color::BorderHi:
    case Ost_Color::HeaderBorderHi:
      return clBtnHighlight;
    case Ost_Color::BorderLo:
    case Ost_Color::LineColor:
    case Ost_Color::HeaderBorderLo:
    case Ost_Color::FocusedBorder:
      return clBtnShadow;
    case Ost_Color::GradientHi:
    case Ost_Color::GradientLo:
    case Ost_Color::Background:
      return clBtnFace;
    case Ost_Color::SelGradientHi:
      return rgb(255, 253, 235);
    case Ost_Color::SelGradientMid:
      return rgb(255, 218, 89);
    case Ost_Color::SelGradientLo:
      return rgb(255, 236, 172);
    case Ost_Color::FocusGradientHi:
      return rgb(255, 217, 170);
    case Ost_Color::FocusGradientMid:
      return rgb(254, 174, 66);
    case Ost_Color::FocusGradientLo:
      return rgb(255, 187, 110);
    case Ost_Color::ErrorColor:
      return rgb(255, 0, 0);
  }
  return clNotSet;
}

Ost_Colors::Ost_Colors() {
  for (int i = 0; i < count; ++i) colors_[static_cast<std::size_t>(i)] = default_color(i);
}

TColor Ost_Colors::get_color(int index) const {
  if (index < 0 || index >= count) return clNotSet;
  return colors_[static_cast<std::size_t>(index)];
}

void Ost_Colors::set_color(int index, TColor color) {
  if (index < 0 || index >= count) return;
  colors_[static_cast<std::size_t>(index)] = color;
  changed();
}

void Ost_Colors::Assign(const Ost_Colors& source) {
  // Only a source of exactly this type has its colours copied, but changed() runs in either case.
  if (typeid(source) == typeid(Ost_Colors)) colors_ = source.colors_;
  changed();
}

void Ost_Colors::set_gradients_from(TColor selection_base, TColor focus_base) {
  // Writes the slots directly, so that OnChange fires once after all six and not once for each.
  auto put = [this](Ost_Color slot, TColor c) { colors_[static_cast<std::size_t>(slot)] = c; };
  put(Ost_Color::SelGradientMid, lighten_color(selection_base, 10));
  put(Ost_Color::SelGradientLo, lighten_color(selection_base, 40));
  put(Ost_Color::SelGradientHi, lighten_color(selection_base, 80));
  put(Ost_Color::FocusGradientMid, lighten_color(focus_base, 10));
  put(Ost_Color::FocusGradientLo, lighten_color(focus_base, 40));
  put(Ost_Color::FocusGradientHi, lighten_color(focus_base, 80));
  changed();
}

void Ost_Colors::get_gradient(TColor& top, TColor& bottom) const {
  // One slot set away from clBtnFace is enough to use both as they stand. The comparison is on
  // unresolved values, so a plain RGB equal to the button face still counts as set.
  if (GradientHi() != clBtnFace || GradientLo() != clBtnFace) {
    top = color_to_rgb(GradientHi());
    bottom = color_to_rgb(GradientLo());
    return;
  }
  const TColor face = color_to_rgb(clBtnFace);
  const int r = get_r(face), g = get_g(face), b = get_b(face);
  // Near black there is little room to go darker and near white little to go lighter, so only one
  // end moves: a face of 240 in each channel gives 240 and 200. Otherwise both move, 128 giving
  // 146 and 110.
  if (r <= 24 && g <= 24 && b <= 24) {
    top = shift_color(face, 70);
    bottom = face;
  } else if (r >= 226 && g >= 226 && b >= 226) {
    top = face;
    bottom = shift_color(face, -40);
  } else {
    top = shift_color(face, 18);
    bottom = shift_color(face, -18);
  }
}

void Ost_Colors::changed() {
  if (OnChange) OnChange(*this);
}
