// Settings objects against real files: saving, loading, damaged files and failed saves.
#include "foundation/ifc_config.h"
#include "foundation/ost_print_config.h"
#include "foundation/settings_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include "temp_folder.h"

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\"  encoding=\"none\"?>\n";

bool running_as_root() { return ::geteuid() == 0; }

TEST(OstConfigSave, DefaultObjectWritesTheDeclarationAndAnEmptyObject) {
  Temp_Folder dir;
  {
    Ifc_Config config(dir.u16("sub/folder/main.cfg"));  // missing folders are created
    EXPECT_TRUE(config.ok());
  }
  EXPECT_EQ(dir.read("sub/folder/main.cfg"), std::string(kDeclaration) + "\n<Object>\n</Object>");
  // No temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "sub/folder")) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(OstConfigSave, ChangedValuesAreWrittenAtDestruction) {
  Temp_Folder dir;
  {
    Ifc_Config config(dir.u16("main.cfg"));
    config.edges = false;
    config.ostatnio_otwarte.add(u"/m/\u65e5\u672c.ifc");
  }
  EXPECT_EQ(dir.read("main.cfg"),
            std::string(kDeclaration) +
                "\n<Object>\n"
                "   <Property Name=\"edges\" Type=\"8\">0</Property>\n"
                "   <Property Name=\"ostatnio_otwarte.Strings\" Type=\"1\">\n"
                "      <Property Type=\"18\">/m/\xe6\x97\xa5\xe6\x9c\xac.ifc</Property>\n"
                "   </Property>\n"
                "</Object>");
}

TEST(OstConfigSave, UnwritableFolderKeepsTheOldFileAndClearsOk) {
  if (running_as_root()) GTEST_SKIP() << "root can write into read-only folders";
  Temp_Folder dir;
  dir.write("main.cfg", "old contents");
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_exec);
  {
    Ifc_Config config(dir.u16("main.cfg"));
    config.edges = false;
    EXPECT_FALSE(config.save());
    EXPECT_FALSE(config.ok());
  }
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(dir.read("main.cfg"), "old contents");
}

TEST(OstConfigSave, PathThatCannotHoldAFileClearsOk) {
  Temp_Folder dir;
  dir.write("not_a_folder", "x");
  Ifc_Config config(dir.u16("not_a_folder/main.cfg"));
  EXPECT_FALSE(config.save());
  EXPECT_FALSE(config.ok());
  EXPECT_EQ(dir.read("not_a_folder"), "x");
}

// A write that fails part-way (the file-size limit stands in for a full disk).
TEST(OstConfigSave, FailedWriteKeepsTheOldFileAndClearsOk) {
  Temp_Folder dir;
  const std::string old_text = std::string(kDeclaration) + "\n<Object>\n</Object>";
  dir.write("main.cfg", old_text);

  Ifc_Config config(u"");
  for (int i = 0; i < 13; ++i) config.ostatnio_otwarte.add(u"/a/long/path/" + std::u16string(200, u'x') + char16_t(u'a' + i));

  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = config.save(dir.u16("main.cfg"));
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(saved);
  EXPECT_FALSE(config.ok());
  EXPECT_EQ(dir.read("main.cfg"), old_text);
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);

  // The next successful save sets the flag again.
  EXPECT_TRUE(config.save());
  EXPECT_TRUE(config.ok());
}

TEST(OstConfigSave, PrintDefaultsWriteNothingAndFontsAreDottedProperties) {
  Temp_Folder dir;
  {
    Ost_print_config print(dir.u16("print.cfg"));
    EXPECT_EQ(print.MarginLeft, 6);
    EXPECT_EQ(print.PageTo, 9999);
    EXPECT_EQ(print.FontTitle.Name, "Arial");
    EXPECT_EQ(print.FontTitle.Size, 12);
    EXPECT_EQ(print.FontTitle.Style, static_cast<uint32_t>(fsBold));
    EXPECT_EQ(print.FontNormal.Style, 0u);
    EXPECT_EQ(print.FontHeader.Charset, 238);
    EXPECT_EQ(print.FontHeader.Color, Font_Spec::kBlack);
  }
  EXPECT_EQ(dir.read("print.cfg"), std::string(kDeclaration) + "\n<Object>\n</Object>");
  {
    Ost_print_config print(u"");
    print.Orientation = Print_Orientation::poLandscape;
    print.FontNormal.Style = fsItalic | fsUnderline;
    Stream_Object out;
    print.to_stream(out);
    ASSERT_EQ(out.properties.size(), 2u);
    EXPECT_EQ(out.properties[0].name, "Orientation");
    EXPECT_EQ(out.properties[1].name, "FontNormal.Style");
    EXPECT_EQ(out.properties[1].value.members, (std::vector<std::string>{"fsItalic", "fsUnderline"}));

    Ost_print_config copy(u"");
    copy.assign(print);
    EXPECT_EQ(copy.FontNormal.Style, print.FontNormal.Style);
    EXPECT_EQ(copy.Orientation, print.Orientation);
  }
}

TEST(OstPrintConfig, WindowTextFontColourBecomesBlackOnReading) {
  Ost_print_config print(u"");
  print.from_stream(Stream_Object{"", {{"FontTitle.Color", stream_int(Font_Spec::kWindowText)},
                                       {"FontHeader.Color", stream_int(0x0000FF)}}});
  EXPECT_EQ(print.FontTitle.Color, Font_Spec::kBlack);
  EXPECT_EQ(print.FontHeader.Color, 0x0000FF);
}

TEST(SettingsFolder, FollowsXdgConfigHome) {
  const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old_xdg ? old_xdg : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(settings_folder(), u"/tmp/cfg/Corvane View/");
  setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // ignored: falls back to ~/.config
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    EXPECT_EQ(settings_folder(), path_from_native(std::string(home)) +
                                     (std::string(home).back() == '/' ? u"" : u"/") +
                                     u".config/Corvane View/");
  }
  if (old_xdg) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
