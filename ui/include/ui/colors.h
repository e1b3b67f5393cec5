#pragma once
// The component library's colour value, the system-colour table behind it, colour arithmetic and
// the sixteen-colour set every owner-drawn control and grid paints with. Qt-free: the GUI side
// fills the system-colour table from the application palette (ui/system_colors.h).

#include <array>
#include <cstdint>
#include <functional>

// A 32-bit colour as stored in forms and settings: RGB with red in the low byte, green in the
// next and blue in the third; or a system colour, 0xFF0000NN or 0x8000000N, whose low byte is the
// system colour number. clNotSet (0x1FFFFFFF) marks a colour that is not set and is never
// resolved.
using TColor = std::uint32_t;

constexpr TColor rgb(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int get_r(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int get_g(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int get_b(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

// System colour numbers (the low byte of a system colour value).
enum System_Color : int {
  sys_scroll_bar = 0,
  sys_background = 1,
  sys_active_caption = 2,
  sys_inactive_caption = 3,
  sys_menu = 4,
  sys_window = 5,
  sys_window_frame = 6,
  sys_menu_text = 7,
  sys_window_text = 8,
  sys_caption_text = 9,
  sys_active_border = 10,
  sys_inactive_border = 11,
  sys_app_workspace = 12,
  sys_highlight = 13,
  sys_highlight_text = 14,
  sys_btn_face = 15,
  sys_btn_shadow = 16,
  sys_gray_text = 17,
  sys_btn_text = 18,
  sys_inactive_caption_text = 19,
  sys_btn_highlight = 20,
  sys_3d_dk_shadow = 21,
  sys_3d_light = 22,
  sys_info_text = 23,
  sys_info_bk = 24,
  sys_hot_light = 26,
  sys_gradient_active_caption = 27,
  sys_gradient_inactive_caption = 28,
  sys_menu_highlight = 29,
  sys_menu_bar = 30,
  system_color_count = 31,
};

constexpr TColor system_color_base = 0xFF000000u;
constexpr TColor system_color(System_Color n) { return system_color_base | static_cast<TColor>(n); }

constexpr TColor clNotSet = 0x1FFFFFFFu;
constexpr TColor clBlack = rgb(0, 0, 0);
constexpr TColor clWhite = rgb(255, 255, 255);
constexpr TColor clSilver = rgb(192, 192, 192);
constexpr TColor clGray = rgb(128, 128, 128);
constexpr TColor clRed = rgb(255, 0, 0);
constexpr TColor clBtnFace = system_color(sys_btn_face);
constexpr TColor clBtnShadow = system_color(sys_btn_shadow);
constexpr TColor clBtnHighlight = system_color(sys_btn_highlight);
constexpr TColor clBtnText = system_color(sys_btn_text);
constexpr TColor cl3DDkShadow = system_color(sys_3d_dk_shadow);
constexpr TColor cl3DLight = system_color(sys_3d_light);
constexpr TColor clWindow = system_color(sys_window);
constexpr TColor clWindowText = system_color(sys_window_text);
constexpr TColor clHighlight = system_color(sys_highlight);
constexpr TColor clHighlightText = system_color(sys_highlight_text);
constexpr TColor clActiveCaption = system_color(sys_active_caption);
constexpr TColor clGrayText = system_color(sys_gray_text);
constexpr TColor clInfoBk = system_color(sys_info_bk);
constexpr TColor clInfoText = system_color(sys_info_text);

// True for both spellings of a system colour.
bool is_system_color(TColor color);
constexpr bool is_color_set(TColor color) { return color != clNotSet; }

// The RGB value of a colour: system colours through the table (a number outside it gives black);
// RGB values come back without their high byte; clNotSet comes back unchanged.
TColor color_to_rgb(TColor color);

// The system-colour table (main thread). The classic values are in place until replaced.
TColor system_color_rgb(int number);
void set_system_color_rgb(int number, TColor rgb_value);
// Installs the classic values: face 240,240,240, shadow 160,160,160, highlight white, text black.
void install_classic_system_colors();

// Colour arithmetic: each resolves its colours to RGB first and clamps every channel to 0-255.
// Adds the signed amount to R, G and B.
TColor shift_color(TColor color, int amount);
// Each channel c becomes c + percent * (255 - c) / 100; a negative percent moves away from white.
TColor lighten_color(TColor color, int percent);
// Each channel is (c1 + c2) / 2 plus the signed offset.
TColor mix_colors(TColor color1, TColor color2, int offset);

// Slots of Ost_Colors, in slot order.
enum class Ost_Color : int {
  BorderHi,
  BorderLo,
  GradientHi,
  GradientLo,
  SelGradientHi,
  SelGradientMid,
  SelGradientLo,
  FocusGradientHi,
  FocusGradientMid,
  FocusGradientLo,
  ErrorColor,
  LineColor,
  HeaderBorderLo,
  HeaderBorderHi,
  FocusedBorder,
  Background,
};

// The library's set of sixteen named colours. The owning control installs OnChange and repaints
// or re-derives its colours there.
class Ost_Colors {
 public:
  static constexpr int count = 16;
  using Change_Hook = std::function<void(Ost_Colors& sender)>;

  Ost_Colors();
  virtual ~Ost_Colors() = default;
  // Copies only the colours (a hook belongs to its owner).
  Ost_Colors(const Ost_Colors& other) : colors_(other.colors_) {}
  Ost_Colors& operator=(const Ost_Colors& other) = delete;

  Change_Hook OnChange;

  // Slot 0-15; outside that, get gives clNotSet and set does nothing.
  TColor get_color(int index) const;
  TColor get_color(Ost_Color slot) const { return get_color(static_cast<int>(slot)); }
  // Stores the colour and fires OnChange, also when the value did not change.
  void set_color(int index, TColor color);
  void set_color(Ost_Color slot, TColor color) { set_color(static_cast<int>(slot), color); }
  // Copies all sixteen colours when the source is exactly an Ost_Colors (a derived class does
  // not count); fires OnChange in every case.
  void Assign(const Ost_Colors& source);

  // Selection and focus gradients lightened 10/40/80 % from the two base colours; one OnChange.
  void set_gradients_from(TColor selection_base, TColor focus_base);
  // The normal vertical gradient as RGB. When GradientHi and GradientLo are both clBtnFace both
  // come from the face colour F: a dark face (every channel <= 24) gives F+70 / F, a light one
  // (every channel >= 226) F / F-40, any other F+18 / F-18.
  void get_gradient(TColor& top, TColor& bottom) const;

  TColor BorderHi() const { return get_color(Ost_Color::BorderHi); }
  TColor BorderLo() const { return get_color(Ost_Color::BorderLo); }
  TColor GradientHi() const { return get_color(Ost_Color::GradientHi); }
  TColor GradientLo() const { return get_color(Ost_Color::GradientLo); }
  TColor SelGradientHi() const { return get_color(Ost_Color::SelGradientHi); }
  TColor SelGradientMid() const { return get_color(Ost_Color::SelGradientMid); }
  TColor SelGradientLo() const { return get_color(Ost_Color::SelGradientLo); }
  TColor FocusGradientHi() const { return get_color(Ost_Color::FocusGradientHi); }
  TColor FocusGradientMid() const { return get_color(Ost_Color::FocusGradientMid); }
  TColor FocusGradientLo() const { return get_color(Ost_Color::FocusGradientLo); }
  TColor ErrorColor() const { return get_color(Ost_Color::ErrorColor); }
  TColor LineColor() const { return get_color(Ost_Color::LineColor); }
  TColor HeaderBorderLo() const { return get_color(Ost_Color::HeaderBorderLo); }
  TColor HeaderBorderHi() const { return get_color(Ost_Color::HeaderBorderHi); }
  TColor FocusedBorder() const { return get_color(Ost_Color::FocusedBorder); }
  TColor Background() const { return get_color(Ost_Color::Background); }

  // The default of every slot.
  static TColor default_color(int index);

 private:
  void changed();

  std::array<TColor, count> colors_;
};
