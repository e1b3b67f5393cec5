#pragma once
// A window's ribbon written as rows of a table: every tab, group, menu and control in order, with
// its container, kind, images, tag, caption key and command. The main window and the compare
// window both build, localise and wire their ribbons from such rows.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

class Ribbon;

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
  rf_literal = 16,     // the key is the caption itself (a figure, no word to translate)
  rf_no_caption = 32,  // a hosted control that shows no caption beside it
  rf_each_change = 64,  // an edit runs its command at each change, not when it is left
  rf_thumb = 128,      // a track bar runs its command when its thumb is taken (1) and let go (0)
  rf_scheme_caption = 256,  // a tab whose caption the newer colour schemes write in capitals
  rf_same_row = 512,   // a small control on the row of the control before it, to its right
};

// The command of a row: a button's click, a menu's opening and a bar's caption button get the
// control's id, an edit's change its id as well; a track bar, spin edit or combo gets its new
// value (the combo its index). A table whose commands are not plain member functions of its owner
// gives `run_row_command` an overload for its command type.
template <class Owner, class Command = void (Owner::*)(int)>
struct Ribbon_Row_Of {
  const char* container;  // the tab of a bar; the bar, menu or sub-item of a control; "" none
  const char* name;
  Ribbon_Kind kind;
  unsigned flags;
  int small_image;  // -1 none
  int large_image;  // -1 none
  std::intptr_t tag;
  int group_index;  // check buttons of one index keep one down; 0 none
  const char* key;  // localisation key of the caption; null: the name
  Command command;
};

template <class Owner>
void run_row_command(Owner& owner, void (Owner::*command)(int), int value) {
  (owner.*command)(value);
}

// Containers that are no row: the application menu and the quick access toolbar.
inline constexpr char k_app_menu[] = "app_menu";
inline constexpr char k_qat[] = "bar_qat";

// The ids a ribbon gave to the rows of its table, by name and back.
struct Ribbon_Ids {
  std::unordered_map<std::string, int> ids;
  std::unordered_map<int, std::string> names;

  int id(std::string_view name) const;  // 0 for an unknown name
  std::string name(int id) const;
};

// What one row is, without its command.
struct Ribbon_Row_Shape {
  const char* container;
  const char* name;
  Ribbon_Kind kind;
  unsigned flags;
  int small_image;
  int large_image;
  std::intptr_t tag;
  int group_index;
  const char* key;
};

// Adds one row to the ribbon (inside an update) and records its id; a link row adds a link only.
// `run`, when given, is the click of a button or bar and the opening of a menu.
int add_ribbon_row(Ribbon& ribbon, const Ribbon_Row_Shape& row, Ribbon_Ids& ids,
                   const std::function<void(int)>& run);
// Connects a hosted control's own signal to its command.
void wire_hosted_row(Ribbon& ribbon, const Ribbon_Row_Shape& row, int id,
                     const std::function<void(int)>& run);
// The caption of a row in the current language; false for rows that show none of their own.
bool ribbon_row_caption(const Ribbon_Row_Shape& row, std::u16string& caption);

template <class Owner, class Command>
Ribbon_Row_Shape shape_of(const Ribbon_Row_Of<Owner, Command>& row) {
  return {row.container, row.name,  row.kind, row.flags, row.small_image, row.large_image,
          row.tag,       row.group_index, row.key};
}

// Builds the rows into the ribbon, inside one update, with their clicks and openings wired to the
// owner; hosted controls are wired by `wire_hosted_rows` once their owner has set them up.
template <class Owner, class Command>
void build_ribbon_rows(Ribbon& ribbon, std::span<const Ribbon_Row_Of<Owner, Command>> rows, Owner& owner,
                       Ribbon_Ids& ids);
template <class Owner, class Command>
void wire_hosted_rows(Ribbon& ribbon, std::span<const Ribbon_Row_Of<Owner, Command>> rows, Owner& owner,
                      const Ribbon_Ids& ids);
// Sets every row's caption in the current language.
template <class Owner, class Command>
void localize_ribbon_rows(Ribbon& ribbon, std::span<const Ribbon_Row_Of<Owner, Command>> rows,
                          const Ribbon_Ids& ids);

// ---- the templates' bodies

void begin_ribbon_rows(Ribbon& ribbon);
void end_ribbon_rows(Ribbon& ribbon);
void set_ribbon_row_caption(Ribbon& ribbon, int id, std::u16string_view caption);
bool is_hosted(Ribbon_Kind kind);

template <class Owner, class Command>
void build_ribbon_rows(Ribbon& ribbon, std::span<const Ribbon_Row_Of<Owner, Command>> rows, Owner& owner,
                       Ribbon_Ids& ids) {
  begin_ribbon_rows(ribbon);
  for (const Ribbon_Row_Of<Owner, Command>& row : rows) {
    std::function<void(int)> run;
    if (row.command && !is_hosted(row.kind)) {
      const Command command = row.command;
      run = [&owner, command](int id) { run_row_command(owner, command, id); };
    }
    add_ribbon_row(ribbon, shape_of(row), ids, run);
  }
  end_ribbon_rows(ribbon);
}

template <class Owner, class Command>
void wire_hosted_rows(Ribbon& ribbon, std::span<const Ribbon_Row_Of<Owner, Command>> rows, Owner& owner,
                      const Ribbon_Ids& ids) {
  for (const Ribbon_Row_Of<Owner, Command>& row : rows) {
    const Command command = row.command;
    if (!command || !is_hosted(row.kind)) continue;
    wire_hosted_row(ribbon, shape_of(row), ids.id(row.name),
                    [&owner, command](int value) { run_row_command(owner, command, value); });
  }
}

template <class Owner, class Command>
void localize_ribbon_rows(Ribbon& ribbon, std::span<const Ribbon_Row_Of<Owner, Command>> rows,
                          const Ribbon_Ids& ids) {
  std::u16string caption;
  for (const Ribbon_Row_Of<Owner, Command>& row : rows)
    if (ribbon_row_caption(shape_of(row), caption))
      set_ribbon_row_caption(ribbon, ids.id(row.name), caption);
}
