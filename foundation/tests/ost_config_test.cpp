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

// Files are compared byte for byte, so the two spaces before encoding matter.
constexpr char k_declaration[] = "<?xml version=\"1.0\"  encoding=\"none\"?>\n";

// Root bypasses folder permissions, so a save into a read-only folder would succeed and prove
// nothing.
bool running_as_root() { return ::geteuid() == 0; }

TEST(OstConfigSave, DefaultObjectWritesTheDeclarationAndAnEmptyObject) {
  Temp_Folder dir;
  {
    // Nothing calls save() here. The destructor writes the file when the block ends, so the file
    // is read only after it.
    Ifc_Config config(dir.u16("sub/folder/main.cfg"));  // missing folders are created
    EXPECT_TRUE(config.ok());
  }
  // Only settings that differ from their defaults are written, so an untouched object gives an
  // empty element.
  EXPECT_EQ(dir.read("sub/folder/main.cfg"), std::string(k_declaration) + "\n<Object>\n</Object>");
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
  // Two settings changed, so two properties appear, with the list's entries nested in its own. The
  // path is stored as UTF-8: U+65E5 becomes E6 97 A5.
  EXPECT_EQ(dir.read("main.cfg"),
            std::string(k_declaration) +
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
  // With read and execute only, no file can be created or renamed in the folder, though main.cfg
  // itself can still be opened. A save that overwrote main.cfg directly would therefore destroy
  // the old contents, which the last check would notice.
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  {
    Ifc_Config config(dir.u16("main.cfg"));
    config.edges = false;
    EXPECT_FALSE(config.save());
    EXPECT_FALSE(config.ok());
  }
  // Permissions come back only after the block, because the destructor may try to save again and
  // that attempt must fail too.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(dir.read("main.cfg"), "old contents");
}

TEST(OstConfigSave, PathThatCannotHoldAFileClearsOk) {
  Temp_Folder dir;
  // A plain file stands where a folder is needed, so the path cannot be created. This fails for
  // root as well, so no skip is needed.
  dir.write("not_a_folder", "x");
  Ifc_Config config(dir.u16("not_a_folder/main.cfg"));
  EXPECT_FALSE(config.save());
  EXPECT_FALSE(config.ok());
  EXPECT_EQ(dir.read("not_a_folder"), "x");
}

// A write that fails part-way (the file-size limit stands in for a full disk).
TEST(OstConfigSave, FailedWriteKeepsTheOldFileAndClearsOk) {
  Temp_Folder dir;
  const std::string old_text = std::string(k_declaration) + "\n<Object>\n</Object>";
  dir.write("main.cfg", old_text);

  Ifc_Config config(u"");
  // 13 paths of more than 200 characters make over 2600 bytes, well past the 512-byte limit set
  // below, so the write breaks off in the middle.
  for (int i = 0; i < 13; ++i)
    config.ostatnio_otwarte.add(u"/a/long/path/" + std::u16string(200, u'x') + char16_t(u'a' + i));

  struct sigaction ignore {};
  struct sigaction previous {};
  // By default SIGXFSZ ends the process. Ignoring it makes the write return an error, which save()
  // can then report.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  // Only the soft limit is lowered, since an ordinary process may raise that again up to the hard
  // limit.
  small.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = config.save(dir.u16("main.cfg"));
  // The limit is lifted before the signal handler is put back and before any expectation runs.
  // Otherwise test output going to a file could hit the limit, or a late write could kill the
  // process.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(saved);
  EXPECT_FALSE(config.ok());
  EXPECT_EQ(dir.read("main.cfg"), old_text);
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  // Only main.cfg may remain, so the partly written temporary file has to be removed on failure.
  EXPECT_EQ(files, 1);

  // The next successful save sets the flag again.
  EXPECT_TRUE(config.save());
  EXPECT_TRUE(config.ok());
}

TEST(OstConfigSave, PrintDefaultsWriteNothingAndFontsAreDottedProperties) {
  Temp_Folder dir;
  {
    Ost_print_config print(dir.u16("print.cfg"));
    // These defaults are part of the file format in effect: a value equal to its default is not
    // written, so changing a default changes what existing files mean.
    EXPECT_EQ(print.MarginLeft, 6);
    EXPECT_EQ(print.PageTo, 9999);
    EXPECT_EQ(print.FontTitle.Name, "Arial");
    EXPECT_EQ(print.FontTitle.Size, 12);
    EXPECT_EQ(print.FontTitle.Style, static_cast<uint32_t>(fsBold));
    EXPECT_EQ(print.FontNormal.Style, 0u);
    EXPECT_EQ(print.FontHeader.Charset, 238);
    EXPECT_EQ(print.FontHeader.Color, Font_Spec::k_black);
  }
  EXPECT_EQ(dir.read("print.cfg"), std::string(k_declaration) + "\n<Object>\n</Object>");
  {
    Ost_print_config print(u"");
    print.Orientation = Print_Orientation::poLandscape;
    print.FontNormal.Style = fsItalic | fsUnderline;
    Stream_Object out;
    print.to_stream(out);
    // A font is not written as a whole. Only its changed field appears, under the dotted name, and
    // the style bits become a list of member names.
    ASSERT_EQ(out.properties.size(), 2u);
    EXPECT_EQ(out.properties[0].name, "Orientation");
    EXPECT_EQ(out.properties[1].name, "FontNormal.Style");
    EXPECT_EQ(out.properties[1].value.members,
              (std::vector<std::string>{"fsItalic", "fsUnderline"}));

    Ost_print_config copy(u"");
    copy.assign(print);
    // Checks that assign() reaches the fields inside a font and not just the plain settings.
    EXPECT_EQ(copy.FontNormal.Style, print.FontNormal.Style);
    EXPECT_EQ(copy.Orientation, print.Orientation);
  }
}

TEST(OstPrintConfig, WindowTextFontColourBecomesBlackOnReading) {
  Ost_print_config print(u"");
  print.from_stream(Stream_Object{"",
                                  {{"FontTitle.Color", stream_int(Font_Spec::k_window_text)},
                                   {"FontHeader.Color", stream_int(0x0000FF)}}});
  // Only the window-text colour is replaced. 0x0000FF passes through unchanged.
  EXPECT_EQ(print.FontTitle.Color, Font_Spec::k_black);
  EXPECT_EQ(print.FontHeader.Color, 0x0000FF);
}

TEST(SettingsFolder, FollowsXdgConfigHome) {
  const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv() may invalidate the pointer from getenv(). The pointer itself is later
  // tested only for null, so that a variable that was unset is unset again rather than left with a
  // value.
  const std::string saved = old_xdg ? old_xdg : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(settings_folder(), u"/tmp/cfg/Corvane View/");
  setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // ignored: falls back to ~/.config
  const char* home = std::getenv("HOME");
  // The fallback is checked only when HOME is an absolute path. The expected text adds a slash
  // only if HOME does not already end in one.
  if (home != nullptr && home[0] == '/') {
    EXPECT_EQ(settings_folder(), utf8_to_utf16(std::string(home)) +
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

// --- loading (appended to ost_config_test.cpp once the XML reader is in)

namespace {

std::u16string fixture(const std::string& name) {
  // Not __FILE__: ccache with a base folder compiles with relative source paths.
  const auto dir = std::filesystem::path(FOUNDATION_TEST_DATA_DIR) / "settings";
  return utf8_to_utf16((dir / name).string());
}

// Every setting of two objects is equal.
void expect_same_settings(const Ifc_Config& a, const Ifc_Config& b, const std::string& what) {
  // Walks the class's own property table, so a setting added to that table is compared without a
  // change here.
  for (const auto& p : Ifc_Config::properties())
    EXPECT_TRUE(p.equal(a, b)) << what << ": " << p.name;
}

TEST(OstConfigLoad, ChangedSettingsRoundTripThroughAFile) {
  Temp_Folder dir;
  // A setting at its default is not written, so it would match after loading even if reading it
  // were broken. Changed values exercise both writing and reading.
  Ifc_Config original(u"");
  original.edges = false;
  original.tree = CTT_LAYERS;
  original.ostatnio_otwarte.add(u"/models/b.ifc");
  // The letters outside ASCII test the UTF-8 conversion, while the ampersand and angle brackets
  // must be escaped in XML and restored on reading.
  original.ostatnio_otwarte.add(u"/models/\u0141\u00f3d\u017a \u65e5\u672c & <x>.ifc");
  original.last_added_files.add(u"  /lead/and/trail ");
  original.okna.store("Widok 3D", Window_Placement{-20, 30, 1024, 768, Window_State::wsMaximized},
                      "panel=\"1\"");
  original.qat_visible = "btn_open;btn_save";
  // These are plain strings, not list entries that add() trims, so the leading blank and the line
  // feed have to survive the file.
  original.qat_buttons = {"btn_open", " leading blank", "line\nfeed"};
  original.language = u"Polski";
  Cfg_Plugin plugin;
  plugin.name = u"demo\u00df.so";
  plugin.active = false;
  // The second plugin is left at its defaults. It must still take its place in the list, or the
  // loaded list would be one item short.
  original.plugins.items = {plugin, Cfg_Plugin{}};
  original.plugins_x64.items = {plugin};
  original.skin = SkinType::Black2010;
  original.DockLeft = -1200;
  original.max_planes_difference = 0.125;
  // Unlike 0.125, one third has no finite decimal form, so getting it back depends on how many
  // digits are written.
  original.object_slenderness = 1.0 / 3.0;
  original.auto_move_plane_type = AMT_MIN;
  original.remove_empty_property = true;
  original.counting_unit_type = UT_USER;
  original.counting_user_unit = u"m\u00b2 \u2116";
  original.measure_round = 0;
  original.geometry_default_element.set(24, 16, 48, 3);
  original.geometry_reinforcing_element.round_segments = 8;
  original.viewed_popups = "1,2,3";
  original.density = 7850.5;
  original.zelbet_density = 2400;
  original.inter_unit = UTIN_US;
  original.perspective_fov = 45;
  original.revision_round = 0;
  original.show = show_bit(SHOW_ONLY_CHANGED) | show_bit(SHOW_LAST_AND_PREVIOUS);

  ASSERT_TRUE(original.save(dir.u16("main.cfg")));
  Ifc_Config loaded(dir.u16("main.cfg"));
  expect_same_settings(loaded, original, "round trip");
  EXPECT_EQ(loaded.ostatnio_otwarte[0], u"/models/\u0141\u00f3d\u017a \u65e5\u672c & <x>.ifc");
  EXPECT_EQ(loaded.qat_buttons[1], " leading blank");
  EXPECT_EQ(loaded.qat_buttons[2], "line\nfeed");
  EXPECT_EQ(loaded.okna.items[0].Data, "panel=\"1\"");

  // Saving what was loaded gives the same file again.
  const std::string first = dir.read("main.cfg");
  ASSERT_TRUE(loaded.save(dir.u16("again.cfg")));
  // Equal bytes mean that loading lost nothing that is written and that the order of properties is
  // stable.
  EXPECT_EQ(dir.read("again.cfg"), first);
}

TEST(OstConfigLoad, UnreadableFilesLeaveEveryDefault) {
  const Ifc_Config defaults(u"");
  for (const char* name : {"truncated.cfg", "binary.cfg", "empty.cfg", "mismatched_tag.cfg",
                           "unknown_entity.cfg", "no_such_file.cfg"}) {
    Ifc_Config config(fixture(name));
    // A file that fails to parse must not be applied in part, so all settings are compared, not
    // just a few.
    expect_same_settings(config, defaults, name);
    config.load(u"");  // loading again is harmless
  }
}

TEST(OstConfigLoad, ValuesOfTheWrongTypeAreSkipped) {
  Ifc_Config config(fixture("wrong_types.cfg"));
  Ifc_Config expected(u"");
  expected.show = show_bit(SHOW_ONLY_CHANGED);  // the known member of the set
  // Comparing the whole object also catches a wrongly typed value that slipped into some other
  // setting.
  expect_same_settings(config, expected, "wrong_types.cfg");
}

TEST(OstConfigLoad, ValuesOutOfRangeAreClamped) {
  Ifc_Config config(fixture("out_of_range.cfg"));
  // A number out of range is moved to a limit rather than dropped, so the expected values are
  // limits, such as 6 here and 1000 for circle_segments. Values that are not finite are refused
  // instead.
  EXPECT_EQ(config.measure_round, 6);
  EXPECT_EQ(config.geometry_beam, Geometry_Create_Param(16, 8, 1, 4));
  EXPECT_EQ(config.geometry_column, Geometry_Create_Param(16, 8, 36, 1));
  EXPECT_EQ(config.geometry_default_element.circle_segments, 1000);
  EXPECT_EQ(config.perspective_fov, 1);
  EXPECT_EQ(config.beton_density, 0);
  EXPECT_EQ(config.revision_round, 0.1);         // "nan" refused
  EXPECT_EQ(config.max_edges_difference, 0.05);  // "inf" refused
  EXPECT_EQ(config.back_color, 4);
}

TEST(OstConfigLoad, UnknownNamesAreSkippedAndLaterValuesStillRead) {
  Ifc_Config config(fixture("unknown_names.cfg"));
  EXPECT_FALSE(config.edges);
  EXPECT_EQ(config.skin, SkinType::Black2010);
  ASSERT_EQ(config.okna.items.size(), 1u);
  EXPECT_EQ(config.okna.items[0].Id, "Widok 3D");
  EXPECT_EQ(config.okna.items[0].Left, 12);
  // A window entry may give only some of its values. The others keep the unset marker, which
  // restore_form() leaves alone.
  EXPECT_EQ(config.okna.items[0].Top, Ost_window_config::k_unset);
  EXPECT_EQ(config.geometry_beam, Geometry_Create_Param(16, 8, 36, 4));
  EXPECT_EQ(config.inter_unit, UTIN_UK);
}

TEST(OstConfigLoad, PrintSettingsRoundTripAndOldFontColoursBecomeBlack) {
  Temp_Folder dir;
  {
    // The destructor of this object writes the file and the constructor of the next one reads it,
    // so the block has to end in between.
    Ost_print_config print(dir.u16("print.cfg"));
    print.Device = DEV_PDF;
    print.MarginTop = 15;
    print.PageTo = 3;
    print.FontTitle.Name = "DejaVu Sans";
    print.FontTitle.Color = Font_Spec::k_window_text;
    print.FontHeader.Style = fsBold | fsStrikeOut;
  }
  Ost_print_config print(dir.u16("print.cfg"));
  EXPECT_EQ(print.Device, DEV_PDF);
  EXPECT_EQ(print.MarginTop, 15);
  EXPECT_EQ(print.PageTo, 3);
  EXPECT_EQ(print.FontTitle.Name, "DejaVu Sans");
  EXPECT_EQ(print.FontTitle.Size, 12);
  // The one value that does not come back as it was set: the window-text colour turns black on
  // reading. The untouched size above is simply the default.
  EXPECT_EQ(print.FontTitle.Color, Font_Spec::k_black);
  EXPECT_EQ(print.FontHeader.Style, static_cast<uint32_t>(fsBold | fsStrikeOut));
}

}  // namespace
