/*
 * Checks which help documents are offered, how plug-in help enters the ribbon's menu, how a
 * manual's name is resolved, the schedule timer's interval and a web view that lets only its first
 * navigation through. Help files are dummies in a Temp_Folder. Where a link would be opened,
 * record_open takes the shell's place and the address lands in opened(). That list and the handler
 * are shared by the whole process, so a test clears the list first and resets the handler at its
 * end.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <filesystem>
#include <fstream>

#include "dialog_test_support.h"
#include "dialogs/help_links.h"
#include "dialogs/inert_web_view.h"
#include "foundation/desktop_services.h"
#include "temp_folder.h"
#include "ui/ribbon/ribbon.h"

namespace {

void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

std::vector<std::u16string>& opened() {
  static std::vector<std::u16string> targets;
  return targets;
}
// Reports success without opening anything.
bool record_open(const std::u16string& target) {
  opened().push_back(target);
  return true;
}

TEST(HelpFiles, LanguageThenPlainThenEnglishAndOnlyDocuments) {
  Temp_Folder folder;
  const auto dir = folder.path() / "plugin";
  std::filesystem::create_directories(dir);
  // The files are created from the lowest rank to the highest, so each new one must displace the
  // one before: for "pl" first help_en, then help, then help_pl.
  touch(dir / "help_en.pdf");
  EXPECT_EQ(plugin_help_file(folder.u16("plugin"), u"pl"), dir / "help_en.pdf");
  touch(dir / "help.html");
  EXPECT_EQ(plugin_help_file(folder.u16("plugin"), u"pl"), dir / "help.html");
  touch(dir / "help_pl.pdf");
  EXPECT_EQ(plugin_help_file(folder.u16("plugin"), u"pl"), dir / "help_pl.pdf");
  // No German file exists, so the plain help.html wins, even though help_en.pdf is there too.
  EXPECT_EQ(plugin_help_file(folder.u16("plugin"), u"de"), dir / "help.html");

  // Launchers and programs are never offered, nor a link to a folder.
  const auto other = folder.path() / "other";
  // A folder with a document's name: the extension fits, but it is no file and must not be
  // returned.
  std::filesystem::create_directories(other / "help.htm");
  touch(other / "help.desktop");
  touch(other / "help_en.sh");
  EXPECT_TRUE(plugin_help_file(folder.u16("other"), u"en").empty());
  // The extension is matched whatever its case.
  touch(other / "help_en.TXT");
  EXPECT_EQ(plugin_help_file(folder.u16("other"), u"en"), other / "help_en.TXT");
  EXPECT_TRUE(plugin_help_file(u"", u"en").empty());
  EXPECT_TRUE(plugin_help_file(folder.u16("none"), u"en").empty());
}

TEST(HelpFiles, PluginEntriesInTheHelpMenu) {
  dialog_test_application();
  Temp_Folder folder;
  std::filesystem::create_directories(folder.path() / "a");
  std::filesystem::create_directories(folder.path() / "b");
  touch(folder.path() / "a/help_en.pdf");
  touch(folder.path() / "b/help.desktop");
  Strings strings;
  strings.set("plugin", u"Plug-in");
  Ribbon ribbon;
  const int help = ribbon.add_item(Item_Kind::sub_item, "btn_help2");
  ribbon.link(help, ribbon.add_item(Item_Kind::button, "btn_user_manual"));
  // Only the first plug-in gets an entry: the second folder holds just a launcher and the third
  // plug-in has no folder.
  const std::vector<int> items = add_plugin_help_entries(
      ribbon, help,
      {{u"Quantities", folder.u16("a")}, {u"Launcher", folder.u16("b")}, {u"None", u""}}, u"en",
      strings);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(ribbon.caption(items[0]), u"Plug-in - Quantities");
  EXPECT_EQ(ribbon.description(items[0]), folder.u16("a/help_en.pdf"));
  const std::vector<int> links = ribbon.links(help);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_TRUE(ribbon.begin_group(links[1]));  // the second link starts a group
  set_shell_open_handler(record_open);
  opened().clear();
  ribbon.click(items[0]);
  EXPECT_EQ(opened(), std::vector<std::u16string>{folder.u16("a/help_en.pdf")});
  set_shell_open_handler(nullptr);
}

TEST(HelpFiles, ManualFallsBackToEnglish) {
  Temp_Folder folder;
  std::filesystem::create_directories(folder.path() / "Help");
  touch(folder.path() / "Help/help_pl.pdf");
  touch(folder.path() / "secret.pdf");
  const auto english = folder.path() / "Help/help_en.pdf";
  EXPECT_EQ(manual_path(folder.path(), u"help_pl.pdf"), folder.path() / "Help/help_pl.pdf");
  // The first name has no file; the others contain path parts or are empty. All fall back to the
  // English path, which is returned although that file was never created here.
  for (const char16_t* name : {u"help_de.pdf", u"../secret.pdf", u"a/b.pdf", u"", u".."}) {
    EXPECT_EQ(manual_path(folder.path(), name), english);
  }
}

TEST(ScheduleTab, TimerIntervalFromTheSpeed) {
  // The results fit 1000 × (20 − 15) / 20 = 250. Equal arguments would give 0, and the result is 1
  // instead.
  EXPECT_EQ(schedule_timer_interval(20, 15), 250);
  EXPECT_EQ(schedule_timer_interval(20, 20), 1);
  EXPECT_EQ(schedule_timer_interval(20, 0), 1000);
}

TEST(InertWebView, FirstNavigationOnlyAndErrorsHide) {
  dialog_test_application();
  set_shell_open_handler(record_open);
  opened().clear();
  Inert_Web_View view;
  EXPECT_TRUE(view.isHidden());
  EXPECT_FALSE(view.openLinks());
  EXPECT_TRUE(view.webBeforeNavigate2(QUrl("about:blank")));
  EXPECT_TRUE(view.first_navigation_done());
  EXPECT_FALSE(view.webBeforeNavigate2(QUrl("https://x.example/")));
  EXPECT_FALSE(view.webBeforeNavigate2(QUrl("file:///etc/passwd")));
  EXPECT_FALSE(view.webNewWindow2());
  // The later https navigation went to the user's browser; the file address nowhere.
  EXPECT_EQ(opened(), std::vector<std::u16string>{u"https://x.example/"});
  set_shell_open_handler(nullptr);
  // Shown first, so that the error has a visible view to hide.
  view.show();
  view.webNavigateError();
  EXPECT_TRUE(view.isHidden());
  EXPECT_FALSE(view.content_shown());
}

}  // namespace
