/*
 * Starts the whole program against a program folder built by the test and checks what start-up
 * makes of it: language files become menu items and caption texts, and the arguments decide the
 * sample count of the view. Each test fills the start hooks, hands run_program a callback that
 * works on the open window, and copies what it needs into locals, which are checked once the run
 * has returned. A language choice closes the window, and the restart hook then stands for the new
 * process, so the order is choice, close, settings on disk, restart. A second run in the same
 * environment plays the next start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_test_support.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::Fresh_Environment;
using app_test::Temp_Dir;

// A program folder with "lang/English.lang" and a language whose name is not ASCII.
void write_languages(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "lang");
  // English has to be there beside the second language: the menu test expects exactly two items,
  // with English first and ticked as long as nothing has been chosen.
  std::filesystem::copy_file(std::filesystem::path(utf16_to_utf8(app_program_folder())) / "lang" /
                                 "English.lang",
                             folder / "lang" / "English.lang");
  // UTF-16LE with its mark, as the build writes language files.
  std::ofstream file(folder / "lang" / "Čeština.lang", std::ios::binary);
  // The characters go out as they lie in memory, two bytes each, so the file is UTF-16LE only on a
  // little-endian machine. U+FEFF comes first and becomes the byte-order mark FF FE.
  const std::u16string text = u"\uFEFFtab_view = Zobrazení\n";
  file.write(reinterpret_cast<const char*>(text.data()), std::streamsize(text.size() * 2));
}

TEST(LanguageMenu, NonAsciiLanguageIsAnItemAndItsChoiceRestartsWithTheSettingsWritten) {
  Fresh_Environment environment;
  Temp_Dir program;
  write_languages(program.path());
  Start_Hooks hooks;
  hooks.program_folder = utf8_to_utf16(program.path().string() + "/");
  int restarts = 0;
  std::u16string stored_at_restart;
  const std::filesystem::path main_cfg = environment.settings_dir() / "main.cfg";
  // Reads main.cfg back from disk at the moment of the restart, not from the running program's
  // settings. A restart that came before the settings were written would leave the old language
  // here and fail the check at the end.
  hooks.restart = [&] {
    ++restarts;
    Ifc_Config written(utf8_to_utf16(main_cfg.string()));
    stored_at_restart = written.language;
    return true;
  };
  std::vector<std::u16string> captions;
  std::vector<bool> downs;
  const int code = app_test::run_program(
      {},
      [&](Tfrm_ifc_view& window) {
        Ribbon& ribbon = *window.get_ribbon();
        // 0 stands for "not found"; the check before the click relies on no ribbon item having the
        // number 0. That check leaves only this callback when it fails, not the test.
        int czech = 0;
        for (int link : ribbon.links(window.control("btn_language"))) {
          const int item = ribbon.link_item(link);
          captions.push_back(ribbon.caption(item));
          downs.push_back(ribbon.down(item));
          if (ribbon.caption(item) == u"Čeština") czech = item;
        }
        ASSERT_NE(czech, 0);
        ribbon.click(czech);  // stores the language and closes the window
      },
      hooks);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[0], u"English");
  EXPECT_EQ(captions[1], u"Čeština");
  EXPECT_TRUE(downs[0]);
  EXPECT_FALSE(downs[1]);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(stored_at_restart, u"Čeština");

  // The next start reads it.
  std::u16string view_caption;
  // Same environment and same program folder, so this run reads the language the first one stored.
  // The new hook also leaves the restart count and the stored text of the first run alone.
  hooks.restart = [] { return true; };
  app_test::run_program(
      {},
      [&](Tfrm_ifc_view& window) {
        view_caption = window.get_ribbon()->caption(window.control("tab_view"));
      },
      hooks);
  // The default scheme writes the tab captions in capitals.
  EXPECT_EQ(view_caption, u"ZOBRAZENÍ");
}

TEST(LanguageMenu, ACloseCancelledAfterTheChoiceRestartsAtTheNextClose) {
  Fresh_Environment environment;
  Temp_Dir program;
  write_languages(program.path());
  Start_Hooks hooks;
  hooks.program_folder = utf8_to_utf16(program.path().string());
  int restarts = 0;
  hooks.restart = [&] {
    ++restarts;
    return true;
  };
  // The flags outlive the window because they are declared outside the run; the window gets only a
  // pointer to them. With changes set, a close asks its question first, and the answer decides
  // whether the window goes.
  Tfrm_ifc_view::Unsaved_Flags unsaved;
  unsaved.changes = true;  // a plug-in holds unsaved data
  bool stayed_open = false;
  // Starts at -1 so that the later check for 0 also fails when the callback never gets as far as
  // copying the count.
  int restarts_while_open = -1;
  const int code = app_test::run_program(
      {},
      [&](Tfrm_ifc_view& window) {
        window.hooks().stand_in_flags = &unsaved;
        window.hooks().answer_question = [](std::u16string_view, unsigned, std::u16string_view) {
          return 7;  // No: keep the data, do not close
        };
        Ribbon& ribbon = *window.get_ribbon();
        for (int link : ribbon.links(window.control("btn_language")))
          if (ribbon.caption(ribbon.link_item(link)) == u"Čeština")
            ribbon.click(ribbon.link_item(link));
        // Lets a close that the click has only queued take place, and be refused, before the
        // window's state is read.
        QApplication::processEvents();
        stayed_open = window.isVisible();
        restarts_while_open = restarts;
        window.hooks().answer_question = [](std::u16string_view, unsigned, std::u16string_view) {
          return 6;  // Yes: discard and close
        };
        // No language is chosen again here: the one restart counted below comes from the earlier
        // choice, which has to survive the refused close.
        window.close();
      },
      hooks);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(restarts_while_open, 0);
  EXPECT_EQ(restarts, 1);
}

TEST(LanguageMenu, NoLanguageFolderGivesAnEmptyMenuAndKeysAsTexts) {
  Fresh_Environment environment;
  Temp_Dir program;  // holds no "lang"
  Start_Hooks hooks;
  hooks.program_folder = utf8_to_utf16(program.path().string());
  // Starts at 1 so that the expected 0 can only come from the menu itself.
  size_t items = 1;
  std::u16string caption;
  const int code = app_test::run_program(
      {},
      [&](Tfrm_ifc_view& window) {
        items = window.get_ribbon()->links(window.control("btn_language")).size();
        caption = window.get_ribbon()->caption(window.control("tab_view"));
      },
      hooks);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(items, 0u);
  EXPECT_EQ(caption, u"TAB_VIEW");  // the key, in the default scheme's capitals
}

TEST(Antialiasing, NoaaCountsOnlyAsTheFirstArgument) {
  struct Case {
    std::vector<std::string> args;
    int samples;
  };
  // The switch is matched with its case and only in first place: after "house.ifc" or written as
  // "-NOAA" it is ignored and the stored antialiasing stays on.
  for (const Case& c : {Case{{"-noaa"}, 0}, Case{{"house.ifc", "-noaa"}, 8}, Case{{"-NOAA"}, 8}}) {
    Fresh_Environment environment;
    {
      std::filesystem::create_directories(environment.settings_dir());
      // Nothing is saved explicitly: the test counts on the setting being in main.cfg once this
      // object leaves its block, which is why the block closes before the program starts.
      Ifc_Config stored(utf8_to_utf16((environment.settings_dir() / "main.cfg").string()));
      stored.antialiasing = true;
    }
    int samples = -1;
    app_test::run_program(c.args, [&](Tfrm_ifc_view& window) {
      // Keeps "house.ifc" from being opened for real; only the sample count matters here.
      window.hooks().open_file = [](const std::u16string&) { return true; };
      samples =
          window.get_renderer()->control ? window.get_renderer()->control->multisample_count() : -2;
    });
    // The driver may grant another number of samples than asked for, so each positive count passes
    // as 8. The values 0, -1 (callback not run) and -2 (no OpenGL control) stay as they are and so
    // cannot pass for antialiasing.
    EXPECT_EQ(samples > 0 ? 8 : samples, c.samples) << c.args[0];
  }
}

}  // namespace
