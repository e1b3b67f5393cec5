#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>

#include <filesystem>
#include <fstream>
#include <string>

#include "app_test_support.h"
#include "foundation/library_text.h"
#include "foundation/running_lock.h"
#include "foundation/ui_services.h"
#include "grids/grids_config.h"
#include "grids/ost_column_grid.h"
#include "ui/ribbon/image_store.h"

namespace {

using app_test::Fresh_Environment;
using app_test::run_program;

TEST(StartProgram, StartsShowsTheWindowAndWritesBothSettingsFilesAtExit) {
  Fresh_Environment environment;
  bool shown = false;
  const int code = run_program({}, [&](Tfrm_ifc_view& window) {
    shown = window.isVisible();
    EXPECT_TRUE(program_instance_running());
    EXPECT_NE(program_config(), nullptr);
    EXPECT_NE(config::GridsConfig::Current, nullptr);
    EXPECT_EQ(window.windowTitle().left(12), QStringLiteral("Corvane View"));
    // The installed program's icon in every size the desktop asks for, on each of its windows,
    // which are tied to its desktop entry.
    const QIcon icon = QApplication::windowIcon();
    EXPECT_EQ(icon.availableSizes().size(), 7);
    EXPECT_EQ(icon.actualSize(QSize(256, 256)), QSize(256, 256));
    for (const QWidget* top : QApplication::topLevelWidgets())
      EXPECT_EQ(top->windowIcon().cacheKey(), icon.cacheKey()) << top->metaObject()->className();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("corvane-view"));
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(std::filesystem::exists(environment.settings_dir() / "main.cfg"));
  EXPECT_TRUE(std::filesystem::exists(environment.settings_dir() / "grids.cfg"));
  EXPECT_EQ(program_config(), nullptr);
  EXPECT_FALSE(program_instance_running());
}

TEST(StartProgram, UnwritableSettingsFolderStartsWithDefaultsAndSavesNothing) {
  Fresh_Environment environment;
  // A plain file where the configuration folder should be: nothing can be made below it (this
  // holds for root too, which writes into read-only folders).
  const std::filesystem::path blocker = environment.config_home() / "not-a-folder";
  std::ofstream(blocker) << "x";
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  std::u16string language;
  const int code = run_program({"-lang", "Deutsch"}, [&](Tfrm_ifc_view&) {
    language = program_config()->language;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(language, u"Deutsch");  // an unknown language starts, with keys for texts
  EXPECT_FALSE(std::filesystem::exists(blocker / "Corvane View"));
  EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

TEST(StartProgram, StoredTreeChoiceBecomesStructureUnlessThePanelWasClosed) {
  struct Case {
    const char* stored;
    CFG_TREE_type expected;
  };
  for (const Case& c : {Case{"7", CTT_STRUCTURE}, Case{"0", CTT_NONE}, Case{"2", CTT_STRUCTURE}}) {
    Fresh_Environment environment;
    {
      std::filesystem::create_directories(environment.settings_dir());
      Ifc_Config stored(utf8_to_utf16((environment.settings_dir() / "main.cfg").string()));
      stored.tree = CFG_TREE_type(std::stoi(c.stored));
      stored.keep_unselected_display = true;
    }
    Program_Context context;
    EXPECT_EQ(program_config()->tree, c.expected) << c.stored;
    EXPECT_FALSE(program_config()->keep_unselected_display);
  }
}

// What a program context installs where the lower rooms look, as one comparable record.
struct Installed {
  Ifc_Config* settings = program_config();
  config::GridsConfig* grid_settings = config::GridsConfig::Current;
  Ui_Services* services = &ui_services();
  Ost_save_dialog* export_dialog = Ost_column_grid::SaveDialog;
  bool grids_touch_mode = Ost_standard_grid::touchMode;
  Tdlg_storage* dialogs = dlg_storage;
  std::u16string error_caption = library_text(k_library_text_error);
  bool operator==(const Installed&) const = default;
};

void start_everything(Program_Context& context) {
  static int argc = 1;
  static char name[] = "corvane-view";
  static char* argv[] = {name, nullptr};
  context.start_language(app_program_folder());
  context.start_gui(argc, argv);
  context.start_dialogs();
}

TEST(ProgramContext, EverythingItInstallsGoesAtItsEndAndTheNextStartsAfresh) {
  Fresh_Environment environment;
  set_command_line(std::vector<std::string>{"corvane-view", "-lang", "English"});
  const Installed before;
  ASSERT_EQ(before.settings, nullptr);
  {
    Program_Context context;
    start_everything(context);
    const Installed during;
    EXPECT_EQ(during.settings, &context.settings());
    EXPECT_EQ(during.grid_settings, &context.grid_settings());
    EXPECT_NE(during.services, before.services);
    EXPECT_NE(during.export_dialog, nullptr);
    EXPECT_TRUE(Ost_column_grid::PrintHook);
    EXPECT_NE(during.dialogs, nullptr);
    EXPECT_EQ(during.error_caption, u"Error");
    context.settings().lighting_type = 3;
    // As the touch-mode button does: the grids' touch mode is the run's.
    Ost_standard_grid::touchMode = true;
  }
  EXPECT_TRUE(Installed() == before);
  EXPECT_FALSE(Ost_column_grid::PrintHook);
  EXPECT_TRUE(std::filesystem::exists(environment.settings_dir() / "main.cfg"));

  // A second context in the same process reads what the first wrote and installs its own.
  {
    Program_Context again;
    start_everything(again);
    EXPECT_EQ(again.settings().lighting_type, 3);
    EXPECT_FALSE(Ost_standard_grid::touchMode);
    EXPECT_EQ(program_config(), &again.settings());
    EXPECT_EQ(dlg_storage, &again.start_dialogs());
  }
  EXPECT_TRUE(Installed() == before);
}

TEST(ChooseLanguage, SourcesInTheirOrder) {
  struct Case {
    const char16_t* stored;
    const char16_t* system;
    std::vector<std::string> args;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"Polski", u"Deutsch", {}, u"Polski"},                          // the settings first
      {u"", u"Deutsch", {}, u"Deutsch"},                               // then the system's
      {u"", u"", {}, u"English"},                                      // then English
      {u"Polski", u"", {"-lang", "Czech"}, u"Czech"},                  // the switch wins
      {u"Polski", u"", {"file.ifc", "-lang"}, u"Polski"},              // a trailing switch
      {u"", u"", {"-lang", "A", "-lang", "B"}, u"A"},                  // the first switch
      {u"Polski", u"", {"-lang", "../x"}, u"Polski"},                  // no path from outside
      {u"../../etc", u"", {}, u"English"},                             // nor from the settings
      {u"", u"a/b", {}, u"English"},                                   // nor from the system
      {u"Polski", u"", {"-LANG", "Czech"}, u"Polski"},                 // exact switch only
  };
  for (const Case& c : cases) {
    Ifc_Config settings{std::u16string()};
    settings.language = c.stored;
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "corvane-view");
    const std::u16string system = c.system;
    const std::u16string chosen = choose_language(settings, args, [&] { return system; });
    EXPECT_EQ(chosen, c.expected) << utf16_to_utf8(c.stored);
    EXPECT_EQ(settings.language, c.expected);  // stored back
  }
}

TEST(ChooseLanguage, AFailingSystemLookupCountsAsEmpty) {
  Ifc_Config settings{std::u16string()};
  const std::u16string chosen =
      choose_language(settings, {"corvane-view"}, []() -> std::u16string { throw 1; });
  EXPECT_EQ(chosen, u"English");
}

TEST(Language, EnglishFileLiesBesideTheProgramAndIsRead) {
  Fresh_Environment environment;
  ASSERT_TRUE(load_language(app_program_folder(), u"English"));
  EXPECT_EQ(lookup_text("tab_view"), u"View");
  EXPECT_EQ(lookup_text(".language.id"), u"en");
  // A missing language leaves an empty table: texts show as their keys.
  EXPECT_FALSE(load_language(app_program_folder(), u"Klingon"));
  EXPECT_EQ(lookup_text("tab_view"), u"tab_view");
}

}  // namespace
