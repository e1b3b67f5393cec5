#pragma once
// The main window's ribbon as one table: every tab, group, menu and control, in order, with its
// container, kind, images, tag, caption key and command, and beside it the rules of what each
// control shows. The window builds the ribbon from it, localises it from it and wires every
// command from it; a control without a command does nothing yet. A command runs over the
// workspace with its control's tag, or, where it needs dialogs or widgets, as the window's.
#include <cstddef>
#include <cstdint>
#include <span>

class Tfrm_ifc_view;
struct Workspace;

enum class Ribbon_Kind : uint8_t {
  tab,
  bar,        // a group on its tab; a bar without a tab stays outside the ribbon
  menu,       // a popup menu; its container is the button that drops it down
  button,
  check,      // a button that stays down
  split,      // a button with a drop-down part
  check_split,
  sub_item,
  separator,
  static_text,
  edit,
  spin_edit,
  combo,
  track_bar,
  gallery,
  link,       // one more link of a control listed earlier
};

enum Ribbon_Flag : unsigned {
  rf_large = 1,        // drawn with its large image
  rf_begin_group = 2,  // a divider before it
  rf_hidden = 4,       // hidden from the start
  rf_program_caption = 8,  // the caption is led by the program's name
};

using Window_Command = void (Tfrm_ifc_view::*)(int id);
using Workspace_Command = void (*)(Workspace& workspace, std::intptr_t tag);

// A row's command: the window's, or one over the workspace alone (the window refreshes the
// ribbon after it).
struct Ribbon_Command {
  Window_Command window = nullptr;
  Workspace_Command run = nullptr;
  constexpr Ribbon_Command() = default;
  constexpr Ribbon_Command(std::nullptr_t) {}
  constexpr Ribbon_Command(Window_Command command) : window(command) {}
  constexpr Ribbon_Command(Workspace_Command command) : run(command) {}
  constexpr explicit operator bool() const { return window != nullptr || run != nullptr; }
};

struct Ribbon_Row {
  const char* container;  // the tab of a bar; the bar, menu or sub-item of a control; "" none
  const char* name;
  Ribbon_Kind kind;
  unsigned flags;
  int small_image;  // -1 none
  int large_image;  // -1 none
  std::intptr_t tag;
  int group_index;  // check buttons of one index keep one down; 0 none
  const char* key;  // localisation key of the caption; null: the name
  // A button's click; a menu's opening; a bar's caption button on its tab.
  Ribbon_Command command;
};

std::span<const Ribbon_Row> ribbon_table();

// What a rule sets of its control.
enum class Ribbon_Aspect : uint8_t {
  down,
  enabled,
  shown,
  ticked,  // a check box drawn by its image (images 0 and 1), otherwise down
  lit,     // its tag's image, lit (the tag + 8) when on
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

// Containers that are no row: the application menu and the quick access toolbar.
inline constexpr char k_app_menu[] = "app_menu";
inline constexpr char k_qat[] = "bar_qat";
