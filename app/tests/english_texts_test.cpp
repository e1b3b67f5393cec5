#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/start_program.h"
#include "compare/compare_window.h"
#include "foundation/codepage.h"
#include "foundation/library_text.h"
#include "foundation/localisation.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_schema_ids.h"
#include "ribbon_table.h"
#include "source_scan.h"
#include "ui/warning_table.h"

namespace {

// The English file as the build writes it beside the program.
void load_english(Strings& table) {
  const std::filesystem::path path =
      std::filesystem::path(utf16_to_utf8(app_program_folder())) / "lang" / "English.lang";
  EXPECT_TRUE(table.load(path)) << path;
}

// Restores the translator the process had (none in this test program).
struct Translator_Reset {
  ~Translator_Reset() { set_text_translator({}); }
};

const std::filesystem::path k_source_root = CORVANE_SOURCE_DIR;

// The rooms of the program (the plug-in library and the tools come on top for the letters).
const std::vector<std::string> k_program_rooms = {"foundation", "math",   "mesh",        "ifc",
                                                  "geometry",   "render", "ui",          "grids",
                                                  "plugin_host", "app"};

std::string where(const source_scan::Source& source, std::size_t offset) {
  const auto line = 1 + std::count(source.code.begin(), source.code.begin() + long(offset), '\n');
  return std::filesystem::relative(source.path, k_source_root).string() + ":" +
         std::to_string(line);
}

struct Key_Use {
  std::string key;
  std::string where;
};

// Every key the program's code asks the language table for by name: the literal first argument
// of a lookup (the table's get, translate_text and the files' small lookup helpers), and the key
// standing before its Polish default in the tables of keys with defaults.
std::vector<Key_Use> keys_in_sources() {
  static const std::regex lookup(
      R"re((?:(?:^|[^.>\w])(?:text|text_of|key_text|tr_text|translate_text|lookup_text)|)re"
      R"re((?:global_strings\(\)|texts|strings)\.get)\(\s*"([^"\\]*)")re");
  static const std::regex key_with_default(
      R"re("([A-Za-z]\w*[._][\w.]*)"\s*,\s*(?:\d+\s*,\s*)?u"[^"])re");
  std::vector<Key_Use> uses;
  for (const auto& path : source_scan::program_sources(k_source_root, k_program_rooms)) {
    // Generated tables (the schema's names) hold no lookups.
    std::ifstream in(path);
    std::string first_line;
    std::getline(in, first_line);
    if (first_line.find("do not edit") != std::string::npos) continue;
    const source_scan::Source source = source_scan::read_source(path);
    std::set<std::string> seen;  // a key passed with its default matches both patterns
    for (const std::regex* pattern : {&lookup, &key_with_default})
      for (std::sregex_iterator it(source.code.begin(), source.code.end(), *pattern), end;
           it != end; ++it) {
        Key_Use use{(*it)[1].str(), where(source, std::size_t(it->position(1)))};
        if (seen.insert(use.key + " " + use.where).second) uses.push_back(std::move(use));
      }
  }
  return uses;
}

}  // namespace

// A key without an English text shows as the key itself (or as the component library's Polish
// default). Every key of the program's fixed tables, every category type of the trees and every
// key the code names needs one; the message lists the missing keys with where they are asked for.
TEST(EnglishTexts, EveryKeyOfTheProgramsTablesHasAText) {
  Strings english;
  load_english(english);
  std::vector<std::string> missing;
  const auto need = [&](const std::string& key, const std::string& asked_in) {
    if (english.find(key) == nullptr) missing.push_back(key + "  (" + asked_in + ")");
  };

  // The component library's texts, by asking for each and seeing which key it looks up.
  {
    Translator_Reset reset;
    std::vector<std::string> asked;
    set_text_translator([&](std::string_view key) {
      asked.emplace_back(key);
      return std::u16string(u"x");
    });
    for (int i = 0; i < k_library_text_count; ++i) library_text(i);
    for (const std::string& key : asked) need(key, "library texts");
    EXPECT_GE(asked.size(), std::size_t(k_library_text_count - 3));
  }

  for (int i = 0; i < warning_row_count; ++i) {
    need(warning_row(i)->key, "warning table");
    if (warning_row(i)->singular_key) need(warning_row(i)->singular_key, "warning table");
  }

  // The ribbons' captions, as the windows set them.
  const auto need_caption = [&](const Ribbon_Row_Shape& row, const char* table) {
    if (row.kind == Ribbon_Kind::link || row.kind == Ribbon_Kind::menu) return;
    if (row.kind == Ribbon_Kind::bar && !*row.container) return;
    if (row.flags & (rf_literal | rf_no_caption)) return;
    need(row.key ? row.key : row.name, table);
  };
  for (const Ribbon_Row& row : ribbon_table()) need_caption(shape_of(row), "ribbon table");
  for (const auto& row : compare_ribbon_table()) need_caption(shape_of(row), "compare ribbon table");

  // The trees' category, branch and group nodes show the text under their type's name.
  for (int32_t type = 0; type < ifc_type_count; ++type) {
    const char* name = ifc_type_name(type);
    if (name != nullptr && std::string_view(name).starts_with("Ost_")) need(name, "type table");
  }

  const std::vector<Key_Use> uses = keys_in_sources();
  // The scan sees the code: far fewer keys would mean the patterns no longer match it.
  EXPECT_GT(uses.size(), 200u);
  for (const Key_Use& use : uses) need(use.key, use.where);

  std::string report;
  for (const std::string& line : missing) report += "\n  " + line;
  EXPECT_TRUE(missing.empty()) << "keys without a text in lang/English.lang:" << report;
}

namespace {

// Literals with letters beyond ASCII that are not shown to the user, each with its reason.
struct Allowed_Literal {
  const char* file;    // path from the source root
  const char* starts;  // the literal's first characters as written
  const char* reason;
};
constexpr Allowed_Literal k_allowed_literals[] = {
    {"app/src/compare/compare_window.cpp", "Porównanie obiektów IFC",
     "the name the window's placement is stored under in the settings file"},
    {"app/src/crash/error_report_dialog.cpp", "Problem z oprogramowaniem",
     "the default of ErrorInProgram, shown only before the language table is installed"},
    {"grids/src/ost_fonts.cpp", "", "the names of the text elements in the font settings file"},
    {"grids/src/common_grid.cpp", "", "the names of the text elements in the font settings file"},
    {"grids/reports/src/ost_raport.cpp", "Nie można utworzyć obiektu",
     "an exception text; the print preview shows its own language text in its place"},
    {"grids/reports/include/reports/ost_raport.h", "Wyjg",
     "the sample whose line measurements the printout uses"},
    {"bench/ui_gallery.cpp", "\\u0163", "the mark that makes a text HTML-marked"},
    {"bench/ui_gallery_controls.cpp", "",
     "sample entries that show the edit controls draw letters of other scripts"},
};

bool holds_non_ascii_letter(const source_scan::Literal& literal) {
  for (char32_t c : source_scan::code_points(literal.body))
    if (source_scan::is_non_ascii_letter(c)) return true;
  return false;
}

}  // namespace

// The program speaks English through its language file; a literal holding a letter beyond ASCII
// is a text that bypasses it. A Polish default standing right after its key (the component
// library's convention, used only before the language table is installed) is allowed, as are the
// few literals above that never reach the user.
TEST(EnglishTexts, NoLiteralOutsideTheLanguageFileHoldsALetterBeyondAscii) {
  static const std::regex after_key(R"re("[A-Za-z]\w*[._][\w.]*"\s*,\s*(?:\d+\s*,\s*)?$)re");
  std::vector<std::string> folders = k_program_rooms;
  folders.push_back("bench");
  folders.push_back("plugin_sdk");
  std::vector<bool> allowance_used(std::size(k_allowed_literals), false);
  std::vector<std::string> found;
  int literals = 0;
  for (const auto& path : source_scan::program_sources(k_source_root, folders)) {
    const source_scan::Source source = source_scan::read_source(path);
    const std::string file = std::filesystem::relative(path, k_source_root).string();
    bool previous_is_default = false;
    std::size_t previous_end = 0;
    for (const source_scan::Literal& literal : source.literals) {
      ++literals;
      // A literal continuing the one before (adjacent literals are one text) keeps its standing.
      const bool continues =
          previous_end != 0 &&
          source.code.find_first_not_of(" \t\r\n", previous_end) == literal.begin;
      const std::size_t from = literal.begin > 300 ? literal.begin - 300 : 0;
      const bool is_default =
          (continues && previous_is_default) ||
          std::regex_search(source.code.substr(from, literal.begin - from), after_key);
      previous_is_default = is_default;
      previous_end = literal.end;
      if (is_default || !holds_non_ascii_letter(literal)) continue;
      bool allowed = false;
      for (size_t i = 0; i < std::size(k_allowed_literals); ++i)
        if (file == k_allowed_literals[i].file && literal.body.starts_with(k_allowed_literals[i].starts))
          allowed = allowance_used[i] = true;
      if (!allowed) found.push_back(file + ":" + std::to_string(literal.line) + ": \"" + literal.body + "\"");
    }
  }
  EXPECT_GT(literals, 10000);
  std::string report;
  for (const std::string& line : found) report += "\n  " + line;
  EXPECT_TRUE(found.empty()) << "texts beyond ASCII outside lang/English.lang (give them a key):"
                             << report;
  for (size_t i = 0; i < std::size(k_allowed_literals); ++i)
    EXPECT_TRUE(allowance_used[i]) << "no longer needed: " << k_allowed_literals[i].file << " "
                                   << k_allowed_literals[i].starts;
}
