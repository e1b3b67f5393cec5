#pragma once
// What the library's entry controls share: the normal and active colour pairs, overwrite typing,
// the character filter, moving on to the next control, and telling a change of the focus inside
// a form (which enters and leaves controls) from a window losing or regaining the activation
// (which does not).

#include <QChar>
#include <QString>
#include <Qt>

#include <array>
#include <functional>
#include <optional>

#include "ui/colors.h"
#include "ui/expand_event.h"

class QEvent;
class QObject;
class QWidget;

// Indices of the colour array (the combo box, date picker and list box have only 0-3).
enum Edit_Color : int {
  ColorNormFrgr = 0,
  ColorNormBkgr = 1,
  ColorActvFrgr = 2,
  ColorActvBkgr = 3,
  ColorNormBorder = 4,
  ColorActvBorder = 5,
};

using Edit_Colors = std::array<TColor, 6>;
// clWindowText, clWindow, clWindowText, clWindow, cl3DDkShadow, cl3DDkShadow.
Edit_Colors default_edit_colors();

// A colour of a control's array: an index the control does not have changes nothing (false) and
// reads as clNotSet.
template <std::size_t N>
bool store_color(std::array<TColor, N>& colors, int index, TColor color) {
  if (index < 0 || index >= static_cast<int>(N)) return false;
  colors[static_cast<std::size_t>(index)] = color;
  return true;
}
template <std::size_t N>
TColor color_at(const std::array<TColor, N>& colors, int index) {
  if (index < 0 || index >= static_cast<int>(N)) return clNotSet;
  return colors[static_cast<std::size_t>(index)];
}


// Text and Base of the widget's palette, each written only when it differs.
void apply_color_pair(QWidget* control, TColor text, TColor background);
// The pair for the focus state: active when focused, else normal.
void apply_focus_colors(QWidget* control, const Edit_Colors& colors, bool focused);

// Return or the keypad's Enter.
bool is_enter_key(int key);
// A key press of Tab or Backtab (which a bound editor hands to its grid).
bool is_tab_press(const QEvent* event);

// A control character: below 32, or 127.
bool is_control_char(QChar c);

// The character filter: an empty range allows all; control characters below 128 pass; any other
// character must occur in the range.
bool char_in_range(QChar c, const QString& range);

// Overwrite typing: the part of the text a typed character replaces, or nothing when it is
// inserted (insert mode, a control character, the caret at the end, or the caret before a line
// break). A selection of n characters is replaced; without one the next character is.
struct Overwrite_Range {
  int position = 0;
  int count = 0;
};
std::optional<Overwrite_Range> overwrite_range(const QString& text, int selection_start,
                                               int selection_length, QChar typed,
                                               bool insert_mode);

// Moves the focus to the next control of the form in tab order: the first widget after this one
// that takes Tab focus and is visible and enabled, cyclically. Stops after one full cycle
// (nothing else can take the focus: the focus stays).
void select_next(QWidget* control);

// True for the focus reasons that move between controls of a form; false for a window losing or
// regaining the activation, popups and menu bars.
bool moves_between_controls(Qt::FocusReason reason);

// Runs `call` from the event loop, unless `context` is gone by then.
void queue_call(QObject* context, std::function<void()> call);
