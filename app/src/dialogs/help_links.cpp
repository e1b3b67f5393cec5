/*
 * Finds the help files for the menu and adds the plug-ins' entries to it. Names are checked first:
 * the manual's must carry no path parts, and a plug-in's file needs a document extension and must
 * resolve to a regular file. add_plugin_help_entries stores the path that plugin_help_file found
 * as the item's description, which the click handler reads back to open it.
 */
#include "dialogs/help_links.h"

#include <algorithm>
#include <system_error>

#include "foundation/codepage.h"
#include "foundation/desktop_services.h"
#include "foundation/localisation.h"
#include "ui/ribbon/ribbon.h"

namespace {

bool plain_file_name(const std::u16string& name) {
  return !name.empty() && name.find(u'/') == std::u16string::npos &&
         name.find(u'\\') == std::u16string::npos && name.find(u"..") == std::u16string::npos;
}

// Changes only A to Z, so the result does not depend on the locale.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

// A help document the desktop opens as a document, never a launcher or a program.
bool help_document(const std::filesystem::path& path) {
  const std::string extension = lower(path.extension().string());
  if (extension != ".pdf" && extension != ".html" && extension != ".htm" && extension != ".txt") {
    return false;
  }
  std::error_code error;
  // A broken link makes canonical fail and return an empty path, which is no regular file.
  return std::filesystem::is_regular_file(std::filesystem::canonical(path, error), error) && !error;
}

}  // namespace

std::filesystem::path manual_path(const std::filesystem::path& program_folder,
                                  const std::u16string& help_file) {
  const std::filesystem::path help = program_folder / "Help";
  if (plain_file_name(help_file)) {
    const std::filesystem::path localised = help / utf16_to_utf8(help_file);
    std::error_code error;
    if (std::filesystem::exists(localised, error)) return localised;
  }
  // The fallback is returned without checking that it exists.
  return help / "help_en.pdf";
}

std::filesystem::path plugin_help_file(const std::u16string& data_folder,
                                       const std::u16string& language_id) {
  if (data_folder.empty()) return {};
  const std::filesystem::path folder(utf16_to_utf8(data_folder));
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the choice repeatable.
  std::sort(files.begin(), files.end());
  const std::string prefixes[] = {"help_" + utf16_to_utf8(language_id) + ".", "help.",
                                  "help_en."};
  // The prefix loop is the outer one, so language beats name order: for "de", help_de.txt wins
  // over help.pdf.
  for (const std::string& prefix : prefixes) {
    for (const auto& file : files) {
      if (file.filename().string().rfind(prefix, 0) == 0 && help_document(file)) return file;
    }
  }
  return {};
}

int schedule_timer_interval(int maximum, int speed) {
  // With maximum 10, speed 4 gives 300 ms; speed 10 gives 0, which is raised to 1.
  return std::max(1, (maximum - speed) * 50);
}

std::vector<int> add_plugin_help_entries(Ribbon& ribbon, int help_menu,
                                         const std::vector<Plugin_Help_Source>& plugins,
                                         const std::u16string& language_id, Strings& strings) {
  std::vector<int> items;
  for (const Plugin_Help_Source& plugin : plugins) {
    const std::filesystem::path file = plugin_help_file(plugin.data_folder, language_id);
    if (file.empty()) continue;
    const int item = ribbon.add_item(Item_Kind::button);
    ribbon.set_caption(item, strings.get("plugin") + u" - " + plugin.name);
    ribbon.set_description(item, utf8_to_utf16(file.string()));
    ribbon.on_click(item, [&ribbon](int id) { shell_open(ribbon.description(id)); });
    const int link = ribbon.link(help_menu, item);
    // If the menu held one link before, the first plug-in entry starts the group; if it was empty,
    // the second does.
    if (ribbon.links(help_menu).size() == 2) ribbon.set_begin_group(link, true);
    items.push_back(item);
  }
  return items;
}
