#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "foundation/library_text.h"
#include "foundation/memory_guard.h"

// Running out of memory ends the process with exit code 1 and says so on stderr.
TEST(MemoryGuardDeathTest, FatalOutOfMemoryExitsWithCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        set_out_of_memory_texts(u"Error", u"Out of memory.");
        fatal_out_of_memory();
      },
      ::testing::ExitedWithCode(1), "Error: Out of memory.");
}

// Before any translator the library's defaults are shown, readable (UTF-8) on stderr.
TEST(MemoryGuardDeathTest, DefaultTextsAreTheLibraryDefaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(fatal_out_of_memory(), ::testing::ExitedWithCode(1),
              "Błąd: Brak dostępnej pamięci\\.");
}

// The translated texts are resolved when the translator is installed; a worker thread that
// runs out of memory later shows them without asking the translator again.
TEST(MemoryGuardDeathTest, TranslatedTextsAreCapturedAtInstallation) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool installed = false;
        set_text_translator([&installed](std::string_view key) -> std::u16string {
          if (installed) return u"asked too late";
          if (key == "warning.error") return u"Error";
          if (key == "error.out_of_memory") return u"No memory left.";
          return std::u16string(key.begin(), key.end());
        });
        installed = true;
        std::thread([] { fatal_out_of_memory(); }).join();
      },
      ::testing::ExitedWithCode(1), "Error: No memory left\\.");
}
