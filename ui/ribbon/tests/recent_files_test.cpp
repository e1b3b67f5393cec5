// The recent-file lists of the ribbon: the list rules, the menu and pane views, and the
// call-back that changes the list it was chosen from.

#include "ui/ribbon/recent_files.h"

#include <gtest/gtest.h>

#include "ribbon_test_support.h"
#include "ui/headless_services.h"

namespace {

std::u16string path_of(int i) { return u"/data/model" + std::u16string(1, u'a' + i) + u".ifc"; }

TEST(RecentFilesRules, AddingRemovingAndPinning) {
  Ribbon_Window shown;
  Ost_config_list recent(13);
  LastOpenedFilesMenu files(*shown.ribbon, shown.ribbon->add_menu());
  files.set_recent_list(&recent);

  for (int i = 0; i < 14; ++i) files.add_file(path_of(i), false);
  ASSERT_EQ(recent.count(), 13u);  // the oldest went
  EXPECT_EQ(recent[0], path_of(13));
  EXPECT_EQ(recent.index_of(path_of(0)), -1);

  files.add_file(path_of(5), false);  // a duplicate goes to the top
  EXPECT_EQ(recent[0], path_of(5));
  EXPECT_EQ(recent.count(), 13u);
  for (const char16_t* blank : {u"", u"   "}) files.add_file(blank, false);
  EXPECT_EQ(recent.count(), 13u);

  Ost_config_list pinned;
  files.set_pinned_list(&pinned);
  files.add_file(path_of(5), true);  // pinning moves it out of the recent list
  EXPECT_EQ(pinned.index_of(path_of(5)), 0);
  EXPECT_EQ(recent.index_of(path_of(5)), -1);
  files.add_file(path_of(5), false);  // a pinned path never enters the recent list
  EXPECT_EQ(recent.index_of(path_of(5)), -1);
  files.remove_file(path_of(5), true);
  EXPECT_EQ(pinned.count(), 0u);
}

TEST(RecentFilesMenu, CaptionsHotKeysAndDesignTimeItems) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  const int menu = r.add_menu();
  const int design = add_linked(r, menu, Item_Kind::button, u"Open...", "btn_open");
  Ost_config_list recent(13);
  LastOpenedFilesMenu files(r, menu);
  files.set_caption(u"Recent files");
  files.set_recent_list(&recent);
  ASSERT_EQ(r.links(menu).size(), 2u);  // the design-time item and the caption only
  EXPECT_EQ(r.link_item(r.links(menu)[0]), design);
  EXPECT_EQ(r.caption(r.link_item(r.links(menu)[1])), u"Recent files");

  for (int i = 12; i >= 0; --i) files.add_file(path_of(i), false);
  files.add_file(u"/work/R&D.ifc", false);
  recent.remove(path_of(12));
  files.add_file(u"/work/folder/", false);
  files.rebuild();
  const std::vector<int> made = files.entry_items();
  ASSERT_EQ(made.size(), 14u);  // caption + 13 entries
  const std::vector<int> before = made;
  EXPECT_EQ(r.caption(made[1]), u"&1 /work/folder/");  // no file name: the whole path
  EXPECT_EQ(r.caption(made[2]), u"&2 R&&D.ifc");
  EXPECT_EQ(r.caption(made[3]), u"&3 modela.ifc");
  EXPECT_EQ(r.caption(made[10]), u"&A modelh.ifc");
  EXPECT_EQ(r.caption(made[13]), u"&D modelk.ifc");

  // A rebuild frees the items of the one before; the design-time item stays.
  files.rebuild();
  for (int item : before) EXPECT_FALSE(r.exists(item));
  EXPECT_TRUE(r.exists(design));
  EXPECT_EQ(r.links(menu).size(), 15u);

  // The tenth entry opens its path.
  std::u16string opened;
  files.set_on_open([&](const std::u16string& path) {
    opened = path;
    return false;
  });
  r.click(files.entry_items()[10]);
  EXPECT_EQ(opened, path_of(7));
}

TEST(RecentFilesMenu, CallBackAddingToTheListAndMissingFilesDropped) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  Ost_config_list recent(13);
  LastOpenedFilesMenu files(r, r.add_menu());
  for (int i = 0; i < 13; ++i) recent.add(path_of(i));
  files.set_recent_list(&recent);

  // The program's call-back: the file open before goes into the list, a missing file is
  // reported (warning 2) and leaves the list.
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  files.set_on_open([&](const std::u16string& path) {
    for (int i = 20; i < 40; ++i) files.add_file(path_of(i), false);  // moves every entry
    show_warning(2, std::u16string_view(path));
    return true;
  });
  const std::u16string chosen = recent[12];
  r.click(files.entry_items()[12]);
  ASSERT_EQ(services.warnings().size(), 1u);
  EXPECT_NE(services.warnings()[0].request.text.find(chosen), std::u16string::npos);
  EXPECT_EQ(recent.index_of(chosen), -1);
}

TEST(RecentFilesPane, PinnedThenRecentAndPinsFollowTheLists) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  Ost_config_list recent(13);
  LastOpenedFilesExtraPane pane(r);
  for (int i = 4; i >= 0; --i) recent.add(path_of(i));
  pane.set_recent_list(&recent);
  ASSERT_EQ(r.app_entry_count(), 5);
  pane.synchronise_pins();  // no pinned list: nothing changes, nothing is lost
  EXPECT_EQ(recent.count(), 5u);

  Ost_config_list pinned;
  pinned.add(path_of(9));
  pane.set_pinned_list(&pinned);
  pane.rebuild();
  ASSERT_EQ(r.app_entry_count(), 6);
  EXPECT_TRUE(r.app_entry_pinned(0));
  EXPECT_FALSE(r.app_entry_pinned(1));

  // Pinned in the list but shown unpinned: it moves back to the top of the recent list.
  pinned.add(path_of(3));
  pane.synchronise_pins();
  EXPECT_EQ(pinned.index_of(path_of(3)), -1);
  EXPECT_EQ(recent[0], path_of(3));

  std::u16string opened;
  pane.set_on_open([&](const std::u16string& path) {
    opened = path;
    return true;
  });
  pane.rebuild();
  int chained = 0;
  pane.on_popup_chained = [&] { ++chained; };
  ASSERT_TRUE(r.show_app_menu());
  EXPECT_EQ(chained, 1);
  r.close_popups();
}

}  // namespace
