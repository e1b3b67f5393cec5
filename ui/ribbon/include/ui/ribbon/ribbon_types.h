#pragma once
// Kinds, styles and options of the ribbon layer's items, and the shortcut codes of the shell's
// tables (Shift 0x2000, Ctrl 0x4000, Alt 0x8000 plus the virtual key).

#include <QKeySequence>
#include <QString>

enum class Item_Kind { button, sub_item, separator, static_text, edit, spin_edit, combo, track_bar, gallery };

// default, checked (Down toggles on click), drop-down (a split button), checked drop-down.
enum class Button_Style { standard, checked, drop_down, checked_drop_down };

// View levels of a link: the sizes the link may be drawn in.
enum View_Level : unsigned {
  view_large = 1,       // large image with text
  view_small_text = 2,  // small image with text
  view_small_icon = 4,  // small image only
  view_all = 7,
};

enum class Gallery_Text { none, caption, caption_and_description };
enum class Image_Position { bottom, left, top, right };
enum class Selection_Mode { none, single, multiple };

// The ribbon's own commands are worded by the shell (the layer knows no texts).
struct Ribbon_Texts {
  QString add_to_qat;
  QString remove_from_qat;
  QString qat_below;
  QString qat_above;
  QString minimise;
  QString pin;  // tip of the pin that restores a minimised ribbon
};

// A shortcut of the shell's tables as a key sequence; 0 or an unknown key gives an empty one.
QKeySequence shortcut_from_code(int code);
