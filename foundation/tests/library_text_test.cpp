/*
 * Checks how numbered library texts are resolved. Without a translator the built-in Polish default
 * is returned; once one is installed, the entry's key goes to it and its answer is used. The
 * translator is shared by the whole process, so the fixture removes it after each test.
 */
#include "foundation/library_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/localisation.h"

namespace {

class LibraryText : public ::testing::Test {
 protected:
  void TearDown() override { set_text_translator(nullptr); }
};

TEST_F(LibraryText, DefaultsBeforeTheTranslatorAndKeysAfter) {
  EXPECT_EQ(library_text(34), u"&Przerwij");
  EXPECT_EQ(library_text(0), u"Zamknij");
  EXPECT_EQ(library_text(51), u"Brak dostępnej pamięci.");
  EXPECT_EQ(library_text(16), u"Zbyt duża wartość.\n\nMaksymalna wartość to %lf");
  EXPECT_EQ(library_text(86), u"Otwórz w domyślnym programie");

  Strings table;
  table.set("progress.break", u"&Stop");
  // The lambda refers to the local table, which dies before TearDown runs, so nothing may ask for
  // a text in between.
  set_text_translator([&table](std::string_view key) { return table.get(key); });
  EXPECT_EQ(library_text(34), u"&Stop");
  EXPECT_EQ(library_text(0), u"common.close");  // missing from the language file
  EXPECT_EQ(library_text(85), u"number.fourth");
}

TEST_F(LibraryText, EveryEntryHasItsOwnKeyAndTheGapsAreEmpty) {
  std::set<std::string> keys;
  set_text_translator([&keys](std::string_view key) {
    keys.emplace(key);
    return std::u16string(key.begin(), key.end());
  });
  int asked = 0;
  for (int i = 0; i < k_library_text_count; ++i) {
    std::u16string text = library_text(i);
    if (i >= 52 && i <= 54) {
      EXPECT_TRUE(text.empty()) << i;
    } else {
      EXPECT_FALSE(text.empty()) << i;
      ++asked;
    }
  }
  // One distinct key for each non-empty index proves that no two entries share a key.
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(asked));
  EXPECT_EQ(keys.count("error.out_of_memory"), 1u);
  EXPECT_EQ(keys.count("open.open_in_default_app"), 1u);
  EXPECT_EQ(library_text(-1), u"");
  EXPECT_EQ(library_text(k_library_text_count), u"");
}

TEST_F(LibraryText, TranslateText) {
  EXPECT_EQ(translate_text("grid.other", u"Inny"), u"Inny");
  EXPECT_EQ(translate_text("grid.other", nullptr), u"");
  set_text_translator(
      [](std::string_view key) { return u"<" + std::u16string(key.begin(), key.end()) + u">"; });
  EXPECT_EQ(translate_text("grid.other", u"Inny"), u"<grid.other>");
  // A null key reaches the translator as an empty one, and the default is not used.
  EXPECT_EQ(translate_text(nullptr, u"Inny"), u"<>");
}

}  // namespace
