#pragma once
// The main window's ribbon as one table: every tab, group, menu and control, in order, with its
// container, kind, images, tag, caption key and command, and beside it the rules of what each
// control shows and the keys that work controls. The window builds the ribbon from it, localises
// it from it and wires every command, hosted control and key from it; a control without a
// command does nothing yet. A command runs over the workspace with its control's tag, or, where
// it needs dialogs or widgets, as the window's.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dialogs/ribbon_rows.h"

class Tfrm_ifc_view;
class Workspace;

using Window_Command = void (Tfrm_ifc_view::*)(int id);
using Workspace_Command = void (*)(Workspace& workspace, std::intptr_t tag);
// Gets the control's id and its container's (0 for none).
using Window_Set_Up = void (Tfrm_ifc_view::*)(int id, int container);

// A row's command: the window's, or one over the workspace alone (the window refreshes the
// ribbon after it); and what the window does once with the control when it has built its parts
// (fills a menu or gallery, sets a hosted control's range, hands a popup to what opens it).
struct Ribbon_Command {
  Window_Command window = nullptr;
  Workspace_Command run = nullptr;
  Window_Set_Up set_up = nullptr;
  constexpr Ribbon_Command() = default;
  constexpr Ribbon_Command(std::nullptr_t) {}
  constexpr Ribbon_Command(Window_Command command) : window(command) {}
  constexpr Ribbon_Command(Workspace_Command command) : run(command) {}
  constexpr Ribbon_Command(Window_Set_Up then) : set_up(then) {}
  constexpr Ribbon_Command(Window_Command command, Window_Set_Up then)
      : window(command), set_up(then) {}
  constexpr Ribbon_Command(Workspace_Command command, Window_Set_Up then)
      : run(command), set_up(then) {}
  constexpr explicit operator bool() const { return window != nullptr || run != nullptr; }
};

using Ribbon_Row = Ribbon_Row_Of<Tfrm_ifc_view, Ribbon_Command>;

// Runs a row's command in the window: a click, an opening or a hosted control's change.
void run_row_command(Tfrm_ifc_view& window, const Ribbon_Command& command, int value);

std::span<const Ribbon_Row> ribbon_table();

// The tags of the tabs whose showing changes what the view draws.
enum : std::intptr_t { k_changes_tab = 1, k_schedule_tab = 2 };

// What a rule sets of its control.
enum class Ribbon_Aspect : uint8_t {
  down,
  enabled,
  shown,
  ticked,  // a check box drawn by its image (images 0 and 1), otherwise down
  lit,     // its tag's image, lit (the tag + 8) when on
  placed,  // its link in the container of its row (its other links keep theirs)
};

// A control's aspect as the workspace decides it; the tag is the control's.
struct Ribbon_Rule {
  const char* control;
  Ribbon_Aspect aspect;
  bool (*holds)(const Workspace& workspace, std::intptr_t tag);
};

// Every rule, applied in order after each change.
std::span<const Ribbon_Rule> ribbon_rules();
// The rules of the controls that follow the selection alone (applied at each pick as well).
std::span<const Ribbon_Rule> ribbon_selection_rules();
// The rules of the controls that follow the measurements alone (applied at each result as well).
std::span<const Ribbon_Rule> ribbon_measurement_rules();

// What a value rule sets of its control: what is no yes or no.
enum class Ribbon_Show : uint8_t {
  caption,  // the text
  text,     // a hosted edit's text, given only where the window asks for the texts: an edit the
            // user types in gets it when its menu opens (while the menu shows, the edit is the
            // user's); the result edits, which the user only reads, at each result
  value,    // a hosted control's value; no change is reported
  image,    // its small image
  style,    // its button style (a Button_Style)
  face,     // a split button takes the look of the item of its menu whose tag is the number
            // (none: it keeps its face)
  items,    // a list's texts, the number its current one (-1 none); no change is reported
  tip,      // its tip's description (a tip is added when it has none); the tip's title is the
            // control's caption
};

// A value rule's answer: the number, the text or the list's texts its aspect uses.
struct Ribbon_Value {
  int number = 0;
  std::u16string text;
  std::vector<std::u16string> items;
};

// A control's look beyond yes or no, as the workspace decides it; the tag is the control's.
struct Ribbon_Value_Rule {
  const char* control;
  Ribbon_Show aspect;
  Ribbon_Value (*value)(const Workspace& workspace, std::intptr_t tag);
};

// Every value rule, applied before the rules above: a split button's face brings its item's
// down state, which the button's own rule then sets.
std::span<const Ribbon_Value_Rule> ribbon_value_rules();
// The value rules of the controls that follow the selection alone.
std::span<const Ribbon_Value_Rule> ribbon_selection_value_rules();
// The texts of the last measurement's result, given at each result alone.
std::span<const Ribbon_Value_Rule> ribbon_measurement_value_rules();

// What a key does to a control of the table.
enum class Ribbon_Key_Use : uint8_t {
  shortcut,  // a press clicks the control
  held,      // the control is down while the key is held
};

// A key of the window and the control it works; a key with a tab works only while that tab shows.
struct Ribbon_Key {
  const char* control;
  int key;  // Qt::Key
  Ribbon_Key_Use use;
  const char* tab;  // null: on every tab
};

std::span<const Ribbon_Key> ribbon_keys();
