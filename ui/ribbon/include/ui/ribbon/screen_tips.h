#pragma once
// Localised screen tips of ribbon items and plain controls, from records of localisation keys.

#include <QString>

#include <cstdint>

#include "foundation/localisation.h"

class QObject;
class QWidget;
class Ribbon;

struct ScreenTipKeys {
  std::uint16_t shortcut = 0;  // Shift 0x2000, Ctrl 0x4000, Alt 0x8000 plus the virtual key; 0 none
  const char16_t* caption = nullptr;  // keys (looked up as 8-bit keys)
  const char16_t* header = nullptr;
  const char16_t* text = nullptr;
};

// Gives the item a screen tip from the ribbon's repository when it has none, and sets its caption,
// the tip's title and text from the keys. With use_shortcut, an item without a shortcut takes the
// record's. When the tip has no glyph and the item has a picture, the glyph is the tip background
// (small image 53) with the item's small image over it, else its large one scaled to 16 pixels.
void set_screen_tip(Ribbon& ribbon, int item, const ScreenTipKeys& keys, bool use_shortcut,
                    Strings& strings = global_strings());

// "header  (Ctrl+O)|text": the localised header, the shortcut in parentheses when there is one,
// then "|" and the localised text.
QString screen_tip_text(const ScreenTipKeys& keys, Strings& strings = global_strings());

// A menu action gets the text as its status tip and the record's shortcut when it has one; a
// widget gets screen_tip_text as its hint (the short part as tool tip, the long as status tip).
void set_control_tip(QObject* component, const ScreenTipKeys& keys, Strings& strings = global_strings());

// A hint "short|long": the short part as tool tip, the long part as status tip.
void apply_hint(QWidget* widget, const QString& hint);
