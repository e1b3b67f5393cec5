// Recent-file lists and window placements.
#include "foundation/ost_config_list.h"
#include "foundation/ost_windows_config.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::u16string> filled(Ost_config_list& list, int n) {
  // add() puts a text at the top, so counting down leaves the list in ascending order: n = 13
  // reads fb, fc and so on to fn.
  for (int i = n; i >= 1; --i) list.add(u"f" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
  return list.strings();
}

TEST(OstConfigList, AddMovesAnExistingEntryToTheTopAndKeepsTheMaximum) {
  Ost_config_list list(13);
  filled(list, 13);
  ASSERT_EQ(list.count(), 13u);
  // A copy, because add() reorders the list while the text is still needed for the comparison.
  const std::u16string third = list[2];
  list.add(third);
  EXPECT_EQ(list[0], third);
  EXPECT_EQ(list.count(), 13u);

  // Taken after the move above, so this is the entry that the next new path pushes out of the full
  // list.
  const std::u16string last = list[12];
  list.add(u"  /new/model.ifc \t");
  EXPECT_EQ(list[0], u"/new/model.ifc");  // trimmed
  EXPECT_EQ(list.count(), 13u);
  EXPECT_EQ(list.index_of(last), -1);  // the oldest one was dropped

  list.add(u"   ");
  EXPECT_EQ(list[0], u"/new/model.ifc");  // blank texts are ignored
}

TEST(OstConfigList, PathsDifferingOnlyInCaseAreDistinct) {
  Ost_config_list list(13);
  list.add(u"/m/A.ifc");
  list.add(u"/m/a.ifc");
  EXPECT_EQ(list.count(), 2u);
  // This spelling matches neither entry, so nothing is removed. The exact one below removes its
  // own entry and leaves the other.
  EXPECT_FALSE(list.remove(u"/M/A.IFC"));
  EXPECT_TRUE(list.remove(u"/m/A.ifc"));
  EXPECT_EQ(list.strings(), std::vector<std::u16string>{u"/m/a.ifc"});
}

TEST(OstConfigList, SortedListInsertsInOrderAndZeroMeansUnlimited) {
  Ost_config_list list(0, true);
  // A sorted list places entries by their text and not by age, and the second "a" adds nothing.
  for (auto t : {u"c", u"a", u"b", u"a"}) list.add(t);
  EXPECT_EQ(list.strings(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  Ost_config_list unlimited;
  filled(unlimited, 20);
  EXPECT_EQ(unlimited.count(), 20u);
}

TEST(OstWindowConfig, RestoreKeepsAtLeastHundredPixelsOnTheDesktop) {
  const Desktop_Rect desktop{0, 0, 1920, 1080};
  // At least 100 pixels must stay reachable on either axis. Far right gives 1920 - 100 = 1820, far
  // left 0 - 800 + 100 = -700, far below 1080 - 100 = 980 and far above 0 - 600 + 100 = -500.
  struct Case {
    int32_t left, top, width, height;
    int32_t want_left, want_top;
  } cases[] = {
      {100, 50, 800, 600, 100, 50},                 // inside: unchanged
      {5000, 50, 800, 600, 1820, 50},               // far right: desktop right - 100
      {-5000, 50, 800, 600, -700, 50},              // far left: desktop left - width + 100
      {100, 3000, 800, 600, 100, 980},              // far below
      {100, -900, 800, 600, 100, -500},             // far above
      {INT32_MAX, INT32_MAX, 800, 600, 1820, 980},  // hand-edited extremes do not overflow
  };
  for (const auto& c : cases) {
    Ost_window_config stored;
    stored.Left = c.left;
    stored.Top = c.top;
    stored.Width = c.width;
    stored.Height = c.height;
    stored.WindowState = Window_State::wsMaximized;
    stored.Data = "panel=3";
    // The starting size and state differ from the stored ones, so a value that was not restored
    // would show up below.
    Window_Placement form{10, 10, 300, 200, Window_State::wsNormal};
    EXPECT_EQ(stored.restore_form(form, desktop), "panel=3");
    EXPECT_EQ(form.left, c.want_left) << c.left;
    EXPECT_EQ(form.top, c.want_top) << c.top;
    EXPECT_EQ(form.width, c.width);
    EXPECT_EQ(form.state, Window_State::wsMaximized);
  }
}

TEST(OstWindowConfig, UnsetValuesLeaveTheFormAlone) {
  Ost_window_config stored;
  // A size that is not positive counts as unset, just like the values left at their defaults, so
  // the form keeps its width of 300.
  stored.Width = -5;  // not a usable size
  Window_Placement form{10, 20, 300, 200, Window_State::wsNormal};
  stored.restore_form(form, Desktop_Rect{0, 0, 1920, 1080});
  EXPECT_EQ(form.left, 10);
  EXPECT_EQ(form.top, 20);
  EXPECT_EQ(form.width, 300);
  EXPECT_EQ(form.height, 200);
}

TEST(OstWindowsConfig, StoreAddsOrUpdatesByIdAndRestoreFindsIt) {
  Ost_windows_config windows;
  windows.store("", Window_Placement{}, "ignored");
  EXPECT_TRUE(windows.items.empty());
  windows.store("Widok 3D", Window_Placement{1, 2, 300, 400, Window_State::wsNormal}, "a");
  windows.store("Options", Window_Placement{5, 6, 70, 80, Window_State::wsNormal}, "b");
  // The id is already stored, so this replaces the first entry's values and the list stays at two
  // items.
  windows.store("Widok 3D", Window_Placement{9, 9, 500, 600, Window_State::wsMaximized}, "c");
  ASSERT_EQ(windows.items.size(), 2u);

  Window_Placement form;
  EXPECT_EQ(windows.restore("Widok 3D", form, Desktop_Rect{0, 0, 1920, 1080}), "c");
  // The width comes from the second store under this id, not from the first one with 300.
  EXPECT_EQ(form.width, 500);
  EXPECT_EQ(form.state, Window_State::wsMaximized);
  EXPECT_EQ(windows.restore("unknown", form, Desktop_Rect{0, 0, 1920, 1080}), "");
}

}  // namespace
