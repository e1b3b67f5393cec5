#pragma once
// Opening documents and web addresses with the desktop's application, and the state of the
// Ctrl and Alt keys. The Qt-free core decides what may be opened; the GUI installs the handlers
// that talk to the desktop (foundation/gui/desktop_services_qt.h).

#include <string>
#include <string_view>

// Where the text handed to shell_open comes from.
enum class Shell_Open_Source {
  program,     // chosen by the program itself (its help file, its own web addresses)
  model_link,  // read from a model or other outside file
};

// True when target may be opened: an http:// or https:// address (no control characters)
// from any source, or, from the program only, the absolute path of an existing regular file.
// Everything else (other schemes, relative paths, folders, missing files) is refused, so a
// crafted model cannot open local files or start handlers of other schemes.
bool shell_open_allowed(std::u16string_view target, Shell_Open_Source source);

// Opens target with the desktop's application when shell_open_allowed; true when it was handed
// to the desktop. Without an installed handler it starts "xdg-open" with target as its one
// argument.
bool shell_open(std::u16string_view target, Shell_Open_Source source = Shell_Open_Source::program);

// Receives an allowed target (an http(s) address or an absolute local path).
using Shell_Open_Handler = bool (*)(const std::u16string& target);
void set_shell_open_handler(Shell_Open_Handler handler);

// True while the Ctrl key, respectively the Alt key, is held; false without a GUI.
bool is_ctrl_down();
bool is_alt_down();

constexpr unsigned modifier_ctrl = 0x1;
constexpr unsigned modifier_alt = 0x2;
// Returns the held modifier keys as modifier_* bits.
using Modifier_Query = unsigned (*)();
void set_modifier_query(Modifier_Query query);
