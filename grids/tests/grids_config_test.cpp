// Grid layouts in "grids.cfg": the round trip through the file, reconciling a stored layout with
// the columns a grid has now, damaged files and failed saves.

#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grids/grids_config.h"
#include "grids/grids_context.h"
#include "temp_folder.h"

namespace {

using config::Column_Place;
using config::Designed_Column;

// Builds one stored column entry. The cases below depend on hidden defaulting to false, so an
// expected hidden place comes either from an explicit true here or from the designed column.
config::Column stored_column(std::string id, int width, bool hidden = false) {
  config::Column column;
  column.Id = std::move(id);
  column.Width = width;
  column.Hidden = hidden;
  return column;
}

// Three grids, the third with a long UTF-8 key and column id.
void fill_three_grids(config::GridsConfig& settings) {
  // Each reference from add_grid is finished with before the next add_grid, so the fixture does
  // not depend on references staying valid while the list grows. AlignCol is left untouched here,
  // because the round trip expects its default to read back as true.
  config::Grid& first = settings.Grids.add_grid("ifc.layers");
  first.Columns.items = {stored_column("NAME", 120), stored_column("COUNT", 40, true)};
  first.AlignColFixed = true;
  config::Grid& second = settings.Grids.add_grid("Lista rewizji");
  // A width of -1 has to come back from the file as -1, unlike the -75 in the hand-edited file
  // below, which is rejected.
  second.Columns.items = {stored_column("COL_FILENAME", 200), stored_column("COL_DATE", -1)};
  second.AlignCol = false;
  second.OneLineList = true;
  config::Grid& third = settings.Grids.add_grid(std::string(150, 'k') + "Żółć");
  // The order and the short id matter to the cut test: it looks for ">B<" after the run of k's to
  // land between this grid's columns. A change of ids or order here moves that cut.
  third.Columns.items = {stored_column(std::string(140, 'c') + "ąę", 77),
                         stored_column("B", 30), stored_column("C", 31)};
}

TEST(GridsConfig, LayoutsSurviveTheFileWithUtf8KeysUncut) {
  Temp_Folder folder;
  {
    // No save is called in this block. The object writes the file when it goes out of scope, so
    // the inner braces are what make the second object below read a finished file.
    config::GridsConfig settings(folder.u16("grids.cfg"));
    EXPECT_TRUE(settings.Grids.items.empty());
    fill_three_grids(settings);
  }
  config::GridsConfig again(folder.u16("grids.cfg"));
  EXPECT_FALSE(again.damaged());
  // ASSERT instead of EXPECT stops the test here, because the lines after it index into the lists
  // and follow the found pointers.
  ASSERT_EQ(again.Grids.items.size(), 3u);
  const config::Grid* first = again.Grids.find_grid("ifc.layers");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->AlignCol);
  EXPECT_TRUE(first->AlignColFixed);
  ASSERT_EQ(first->Columns.items.size(), 2u);
  EXPECT_EQ(first->Columns.items[1].Id, "COUNT");
  EXPECT_EQ(first->Columns.items[1].Width, 40);
  EXPECT_TRUE(first->Columns.items[1].Hidden);
  const config::Grid* second = again.Grids.find_grid("Lista rewizji");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->AlignCol);
  EXPECT_TRUE(second->OneLineList);
  EXPECT_EQ(second->Columns.items[1].Width, -1);
  const config::Grid* third = again.Grids.find_grid(std::string(150, 'k') + "Żółć");
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third->find_column(std::string(140, 'c') + "ąę"), nullptr);
  // Keys are compared exactly.
  EXPECT_EQ(again.Grids.find_grid("IFC.LAYERS"), nullptr);
}

// Checks reconcile_columns as a pure function of the stored layout and the designed columns, then
// store_columns as the way back into an entry. The first must yield one place for each designed
// column, in the user's order as far as the stored ids still exist.
TEST(GridsConfig, StoredLayoutIsReconciledIntoAFullOrder) {
  // Index in this list is what a Column_Place refers to: A is 0 and E is 4. The widths 50 to 54
  // are distinct from the stored ones, so an expected width tells which side it came from. D is
  // the one designed as hidden.
  const std::vector<Designed_Column> designed = {
      {"A", 50, false}, {"B", 51, false}, {"C", 52, false}, {"D", 53, true}, {"E", 54, false}};
  auto layout = [](std::vector<config::Column> columns) {
    config::Grid grid;
    grid.Columns.items = std::move(columns);
    return grid;
  };
  struct Case {
    const char* what;
    config::Grid stored;
    // Read each place as designed index, width, hidden.
    std::vector<Column_Place> expected;
  };
  // In the first case the stored order is C, A, B, E and D is unknown to it. The known ones give
  // 2, 0, 1, 4 with their stored widths, then D goes in at its designed position 3 with the
  // designed 53 and hidden, giving 2, 0, 1, 3, 4. In the third case OLD goes and A comes in at 0,
  // so an equal count of columns must not be taken as an unchanged layout. For the repeated B the
  // first entry wins, with width 1.
  const Case cases[] = {
      {"new id 3 lands at 3, the user's order stays",
       layout({stored_column("C", 10), stored_column("A", 11), stored_column("B", 12, true),
               stored_column("E", 13)}),
       {{2, 10, false}, {0, 11, false}, {1, 12, true}, {3, 53, true}, {4, 13, false}}},
      {"a stale id is dropped",
       layout({stored_column("A", 1), stored_column("OLD", 2), stored_column("B", 3),
               stored_column("C", 4), stored_column("D", 5), stored_column("E", 6)}),
       {{0, 1, false}, {1, 3, false}, {2, 4, false}, {3, 5, false}, {4, 6, false}}},
      {"same count, one dropped and one added: the new one shows",
       layout({stored_column("E", 1), stored_column("D", 2), stored_column("C", 3),
               stored_column("B", 4), stored_column("OLD", 5)}),
       {{0, 50, false}, {4, 1, false}, {3, 2, false}, {2, 3, false}, {1, 4, false}}},
      {"a repeated id shows once, an empty id never",
       layout({stored_column("B", 1), stored_column("B", 2), stored_column("", 3),
               stored_column("A", 4), stored_column("C", 5), stored_column("D", 6),
               stored_column("E", 7)}),
       {{1, 1, false}, {0, 4, false}, {2, 5, false}, {3, 6, false}, {4, 7, false}}},
      {"an unusable width keeps the designed one",
       layout({stored_column("A", config::k_no_width), stored_column("B", 9),
               stored_column("C", 9), stored_column("D", 9), stored_column("E", 9)}),
       {{0, 50, false}, {1, 9, false}, {2, 9, false}, {3, 9, false}, {4, 9, false}}},
      {"nothing stored", layout({}),
       {{0, 50, false}, {1, 51, false}, {2, 52, false}, {3, 53, true}, {4, 54, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(config::reconcile_columns(c.stored, designed), c.expected);
  }

  // Storing the reconciled layout drops the stale id and keeps AlignColFixed.
  config::Grid entry = cases[1].stored;
  entry.AlignColFixed = true;
  // The reconciled places are computed before store_columns starts changing entry, so using entry
  // as both source and target is fine. Six stored columns less OLD leave the five counted below.
  config::store_columns(entry, config::reconcile_columns(entry, designed), designed);
  EXPECT_EQ(entry.find_column("OLD"), nullptr);
  EXPECT_EQ(entry.Columns.items.size(), 5u);
  EXPECT_TRUE(entry.AlignColFixed);
  // A column without an id is never stored.
  std::vector<Designed_Column> unnamed = designed;
  unnamed[2].id.clear();
  // An empty stored grid reconciles to the designed order, five places here. C has lost its id, so
  // four are stored, and they replace the five already in entry instead of adding to them.
  config::store_columns(entry, config::reconcile_columns(config::Grid{}, unnamed), unnamed);
  EXPECT_EQ(entry.Columns.items.size(), 4u);
}

// Follows one damaged file through two loads: the first salvages the grids that were complete and
// keeps a copy of the bytes, the second finds a sound file again.
TEST(GridsConfig, FileCutInsideTheThirdGridKeepsTheFirstTwoAndACopy) {
  Temp_Folder folder;
  {
    config::GridsConfig settings(folder.u16("grids.cfg"));
    fill_three_grids(settings);
  }
  const std::string whole = folder.read("grids.cfg");
  // The run of k's begins the third grid's key, so the search for the cut starts past the first
  // two grids and cannot land in them.
  const size_t third = whole.find("kkkk");
  ASSERT_NE(third, std::string::npos);
  const size_t cut = whole.find(">B<", third);  // inside the third grid's columns
  ASSERT_NE(cut, std::string::npos);
  // The text kept ends just before the ">" in front of B, so the third grid is left unclosed. It
  // has to be dropped whole, not kept with part of its columns.
  folder.write("grids.cfg", whole.substr(0, cut));
  {
    config::GridsConfig settings(folder.u16("grids.cfg"));
    EXPECT_TRUE(settings.damaged());
    ASSERT_EQ(settings.Grids.items.size(), 2u);
    EXPECT_NE(settings.Grids.find_grid("ifc.layers"), nullptr);
    EXPECT_NE(settings.Grids.find_grid("Lista rewizji"), nullptr);
    // Compared while settings is still alive, since the end of the block writes grids.cfg anew.
    // The copy has to hold the cut bytes exactly as they were found.
    EXPECT_EQ(folder.read("grids.cfg.damaged"), whole.substr(0, cut));
  }
  // The end of the block above saved the two grids that were left, which is why this load reports
  // no damage.
  config::GridsConfig repaired(folder.u16("grids.cfg"));
  EXPECT_FALSE(repaired.damaged());
  EXPECT_EQ(repaired.Grids.items.size(), 2u);
}

TEST(GridsConfig, UnusableWidthInAHandEditedFileDropsOnlyItself) {
  Temp_Folder folder;
  {
    config::GridsConfig settings(folder.u16("grids.cfg"));
    fill_three_grids(settings);
  }
  std::string text = folder.read("grids.cfg");
  // Takes the first "120" in the text to be the width of NAME. A grid key or column id in the
  // fixture that put "120" earlier would make the edit hit something else.
  const size_t width = text.find("120");
  ASSERT_NE(width, std::string::npos);
  // The new text is still a number, so the file stays well formed and the value itself is what
  // gets refused. The column keeps its id and place, and its neighbour keeps width 40.
  text.replace(width, 3, "-75");
  folder.write("grids.cfg", text);
  config::GridsConfig settings(folder.u16("grids.cfg"));
  ASSERT_EQ(settings.Grids.items.size(), 3u);
  const config::Grid* first = settings.Grids.find_grid("ifc.layers");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Columns.items[0].Id, "NAME");
  EXPECT_EQ(first->Columns.items[0].Width, config::k_no_width);
  EXPECT_EQ(first->Columns.items[1].Width, 40);
}

TEST(GridsConfig, FailedSaveKeepsTheOldFile) {
  Temp_Folder folder;
  {
    config::GridsConfig settings(folder.u16("grids.cfg"));
    fill_three_grids(settings);
  }
  const std::string before = folder.read("grids.cfg");
  {
    config::GridsConfig settings(folder.u16("grids.cfg"));
    // Makes the object differ from the file. Without this change a save that did go through could
    // leave the same text, and the comparison with before would prove nothing.
    settings.Grids.items.pop_back();
    // A full disk, also for the superuser: writes past 64 bytes fail.
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    // Going over the file size limit raises SIGXFSZ, whose default action ends the process. With
    // the signal ignored the write returns an error instead, which is what save must report.
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // Lowers the soft limit alone. The hard limit stays, so an ordinary user can raise the soft
    // one again.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = settings.save();
    // Limit and handler apply to the whole process, so both are put back before the checks. A
    // failing EXPECT may itself write to a log file.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(folder.read("grids.cfg"), before);
    // One directory entry means that grids.cfg is alone: the failed save may leave no half-written
    // helper file behind. The empty braces stand for the end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  }
}

TEST(GridsConfig, TheContextInForceLetsGoOfTheSettingsObjectWhenItGoes) {
  Temp_Folder folder;
  Grids_Context grids;
  // Declared after the context, so it is destroyed first and the context is never in force after
  // its own end.
  Grids_Context_Scope grids_in_force(grids);
  {
    config::GridsConfig settings(folder.u16("grids.cfg"));
    // Current reads the layouts of the context in force, so this assignment is enough for it to
    // return settings.
    grids.layouts = &settings;
    EXPECT_EQ(config::GridsConfig::Current, &settings);
  }
  // The context outlives settings here. The destructor of settings has to clear this pointer, or
  // the context would go on offering a dead object.
  EXPECT_EQ(grids.layouts, nullptr);
}

}  // namespace
