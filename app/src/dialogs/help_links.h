#pragma once
// The help menu's files: the program's manual and the help files plug-ins ship in their data
// folders.

#include <filesystem>
#include <string>
#include <vector>

// The manual: `program_folder`/Help/<help_file> when that file exists and the name is a plain
// file name (no separator, no ".."); else `program_folder`/Help/help_en.pdf.
std::filesystem::path manual_path(const std::filesystem::path& program_folder,
                                  const std::u16string& help_file);

// A plug-in's help file in its data folder: the first name (in name order) matching
// "help_<language>.*", else "help.*", else "help_en.*"; only .pdf, .html, .htm and .txt files
// that are regular files once links are followed. Empty when there is none or no folder.
std::filesystem::path plugin_help_file(const std::u16string& data_folder,
                                       const std::u16string& language_id);

class Ribbon;
class Strings;

// A plug-in as the help menu sees it: its name and the data folder it reported.
struct Plugin_Help_Source {
  std::u16string name;
  std::u16string data_folder;
};

// Appends one entry to the help sub-item `help_menu` per plug-in with a help file (caption
// "plugin" + " - " + name, the file as its description; a click opens it). The entry that makes
// the sub-item hold exactly two links starts a group. Returns the new items.
std::vector<int> add_plugin_help_entries(Ribbon& ribbon, int help_menu,
                                         const std::vector<Plugin_Help_Source>& plugins,
                                         const std::u16string& language_id, Strings& strings);

// The schedule tab's timer interval: (maximum - speed) x 50 ms, at least 1 ms.
int schedule_timer_interval(int maximum, int speed);
