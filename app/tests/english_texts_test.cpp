#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/start_program.h"
#include "foundation/codepage.h"
#include "foundation/library_text.h"
#include "foundation/localisation.h"
#include "ribbon_table.h"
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

}  // namespace

// A key without an English text shows as the key itself (or as the component library's Polish
// default), so every key of the program's fixed tables needs one.
TEST(EnglishTexts, EveryKeyOfTheProgramsTablesHasAText) {
  Strings english;
  load_english(english);
  std::vector<std::string> missing;
  const auto need = [&](const std::string& key) {
    if (english.find(key) == nullptr) missing.push_back(key);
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
    for (const std::string& key : asked) need(key);
    EXPECT_GE(asked.size(), std::size_t(k_library_text_count - 3));
  }

  for (int i = 0; i < warning_row_count; ++i) {
    need(warning_row(i)->key);
    if (warning_row(i)->singular_key) need(warning_row(i)->singular_key);
  }

  // The ribbon's captions, as the window sets them.
  for (const Ribbon_Row& row : ribbon_table()) {
    if (row.kind == Ribbon_Kind::link || row.kind == Ribbon_Kind::menu) continue;
    if (row.kind == Ribbon_Kind::bar && !*row.container) continue;
    need(row.key ? row.key : row.name);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
