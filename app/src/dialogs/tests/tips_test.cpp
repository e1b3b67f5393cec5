/*
 * Checks the tip tables for unique names and expected size, then applies the main one to a ribbon
 * that has only three of its items, to see which shortcuts and captions arrive and which names are
 * reported missing.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include <set>

#include "dialog_test_support.h"
#include "dialogs/view_form_tips.h"
#include "ui/ribbon/ribbon.h"

namespace {

TEST(ScreenTips, RecordsByTheRuleAndTheirOwn) {
  const auto& records = view_form_tip_records();
  std::set<std::string> names;
  // insert reports false for a name already present, so an item listed in both tables fails here.
  for (const Named_Tip& r : records) EXPECT_TRUE(names.insert(r.item).second) << r.item;
  // Items that follow the rule plus those with their own record. Adding a name to either table
  // means raising its figure.
  EXPECT_EQ(records.size(), 171u + 28u);
  const Named_Tip& first = records.front();
  EXPECT_EQ(first.item, "btn_undock_window");
  EXPECT_EQ(std::u16string(first.keys.text), u"btn_undock_window.hint");
  const auto& compare = compare_form_tip_records();
  ASSERT_EQ(compare.size(), 12u);
  EXPECT_EQ(compare[0].item, "btn_reset_zoom");
  EXPECT_EQ(std::u16string(compare[0].keys.caption), u"btn_reset");
}

TEST(ScreenTips, ShortcutOnlyWhereNoneAndMissingKeysShowTheKey) {
  dialog_test_application();
  global_strings().set("btn_open", u"Open");
  global_strings().set("btn_open.hint", u"Opens an IFC file.");
  Ribbon ribbon;
  const int open = ribbon.add_item(Item_Kind::button, "btn_open");
  const int open2 = ribbon.add_item(Item_Kind::button, "btn_open2");
  const int help = ribbon.add_item(Item_Kind::button, "btn_help2");
  ribbon.set_shortcut(open2, QKeySequence("Ctrl+Shift+O"));
  QLabel only_active;
  const std::vector<std::string> missing = set_view_form_tips(ribbon, &only_active);
  // Three items are on the ribbon, and btn_only_active goes to the label instead, so four names
  // are not missing.
  EXPECT_EQ(missing.size(), view_form_tip_records().size() - 4);
  EXPECT_EQ(ribbon.shortcut(open), QKeySequence("Ctrl+O"));
  EXPECT_EQ(ribbon.shortcut(open2), QKeySequence("Ctrl+Shift+O"));
  EXPECT_EQ(ribbon.shortcut(help), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(ribbon.caption(open), u"Open");
  EXPECT_EQ(ribbon.tip_description(ribbon.tip_of(open)), u"Opens an IFC file.");
  EXPECT_EQ(ribbon.caption(help), u"btn_help");  // the table lacks the key: the key shows
  EXPECT_FALSE(only_active.toolTip().isEmpty());
}

}  // namespace
