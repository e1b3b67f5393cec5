// The ribbon's calls on ids: what two owners build, what is refused, and the rulings on stale
// ids, removal inside handlers, shortcuts, update nesting and clamping.

#include "ui/ribbon/ribbon.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ribbon_test_support.h"

namespace {

// The common-tab rule of the plug-in host: the common bar shows when it holds a link, its tab
// when the bar shows or more than one group is on it.
bool common_tab_shown(const Ribbon& ribbon, int tab, int bar) {
  bool bar_shown = !ribbon.links(bar).empty();
  return bar_shown || ribbon.groups(tab).size() > 1;
}

TEST(RibbonIds, TwoOwnersBuildTabsBarsAndItemsAndRefusalsKeepTheOld) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int view = r.add_tab(u"View");
  int plugins = r.add_tab(u"Plug-ins");
  int common = r.add_bar(u" ");
  r.add_group(plugins, common);
  EXPECT_FALSE(common_tab_shown(r, plugins, common));

  // Owner A: its own tab and a bar there; owner B: a bar on the common tab with A's caption.
  int tab_a = r.add_tab(u"Tools");
  int bar_a = r.add_bar(u"Tools");
  EXPECT_GT(r.add_group(tab_a, bar_a), 0);
  int bar_b = r.add_bar();
  std::u16string default_caption = r.caption(bar_b);
  EXPECT_FALSE(default_caption.empty());
  EXPECT_NE(default_caption, r.caption(common));
  EXPECT_FALSE(r.set_caption(bar_b, u"Tools"));  // taken: refused, old caption kept
  EXPECT_EQ(r.caption(bar_b), default_caption);
  EXPECT_TRUE(r.set_caption(bar_b, u"Tools "));  // the caption search's next try
  EXPECT_EQ(r.find_bar(u"Tools "), bar_b);
  EXPECT_EQ(r.find_bar(u"Tools"), bar_a);
  int group_b = r.add_group(plugins, bar_b);
  EXPECT_EQ(r.group_bar(group_b), bar_b);
  EXPECT_EQ(r.group_tab(group_b), plugins);
  EXPECT_TRUE(common_tab_shown(r, plugins, common));  // two groups on the common tab

  // Names: valid and unique in the window, else refused and the old name kept.
  int a1 = r.add_item(Item_Kind::button, "p_my_tool_dll1");
  int b1 = r.add_item(Item_Kind::button, "p_my_tool_dll1");
  EXPECT_EQ(r.name(a1), "p_my_tool_dll1");
  EXPECT_EQ(r.name(b1), "");
  EXPECT_EQ(r.find_item("p_my_tool_dll1"), a1);
  for (const char* refused : {"1abc", "plugin_btn_{12-AB}", "with-dash", "p_my_tool_dll1"})
    EXPECT_FALSE(r.set_name(b1, refused)) << refused;
  EXPECT_TRUE(r.set_name(b1, "plugin_btn_12AB"));
  EXPECT_FALSE(r.set_name(b1, "plugin_btn_12-AB"));
  EXPECT_EQ(r.name(b1), "plugin_btn_12AB");

  // Links: one item in a bar, a menu and the QAT; common bar with a link shows its tab.
  int on_common = r.link(common, b1);
  int menu = r.add_menu();
  int in_menu = r.link(menu, b1);
  int in_qat = r.link(r.qat(), b1);
  EXPECT_EQ(r.item_links(b1), (std::vector<int>{on_common, in_menu, in_qat}));
  EXPECT_EQ(r.link_container(in_menu), menu);
  EXPECT_TRUE(common_tab_shown(r, plugins, common));
  r.link(bar_a, a1);

  // Freeing an item removes all its links; removing a bar removes its groups and links, not items.
  EXPECT_TRUE(r.remove(b1));
  EXPECT_TRUE(r.links(common).empty());
  EXPECT_TRUE(r.links(menu).empty());
  EXPECT_TRUE(r.links(r.qat()).empty());
  EXPECT_FALSE(r.exists(on_common));
  EXPECT_TRUE(r.remove(bar_a));
  EXPECT_TRUE(r.groups(tab_a).empty());
  EXPECT_TRUE(r.exists(a1));
  EXPECT_TRUE(r.item_links(a1).empty());

  // Ids are never reused.
  int fresh = r.add_item(Item_Kind::button);
  EXPECT_GT(fresh, b1);
  EXPECT_GT(fresh, bar_a);
  EXPECT_EQ(r.tabs(), (std::vector<int>{view, plugins, tab_a}));
}

TEST(RibbonIds, UnknownRemovedAndWrongKindIdsDoNothing) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int tab = r.add_tab(u"T");
  int bar = r.add_bar(u"B");
  int button = r.add_item(Item_Kind::button, "b");
  int gallery = r.add_item(Item_Kind::gallery, "g");
  int category = r.add_category(gallery);
  int removed = r.add_item(Item_Kind::button);
  r.remove(removed);
  for (int stale : {0, -3, 99999, removed}) {
    EXPECT_FALSE(r.set_caption(stale, u"x"));
    EXPECT_EQ(r.caption(stale), u"");
    EXPECT_EQ(r.link(bar, stale), 0);
    EXPECT_FALSE(r.set_enabled(stale, false));
    EXPECT_FALSE(r.remove(stale));
    EXPECT_FALSE(r.click(stale));
    EXPECT_EQ(r.widget(stale), nullptr);
    EXPECT_EQ(r.tag(stale), 0);
  }
  // Wrong kinds.
  EXPECT_EQ(r.add_group(bar, tab), 0);
  EXPECT_EQ(r.link(tab, button), 0);
  EXPECT_EQ(r.link(button, button), 0);
  EXPECT_FALSE(r.set_gallery_columns(button, 3, 3));
  EXPECT_EQ(r.add_category(button), 0);
  EXPECT_EQ(r.add_entry(gallery), 0);  // a gallery where a category is expected
  EXPECT_GT(r.add_entry(category), 0);
  EXPECT_FALSE(r.set_drop_down(button, bar));
  EXPECT_FALSE(r.set_down(gallery, true));
  EXPECT_FALSE(r.set_tip(button, bar));
  EXPECT_FALSE(r.set_active_tab(bar));
  EXPECT_FALSE(r.remove(r.qat()));
}

TEST(RibbonRulings, RemovingInsideItsOwnHandlerFreesTheWidgetOnceAfterwards) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int tab = r.add_tab(u"T");
  int bar = r.add_bar(u"B");
  r.add_group(tab, bar);
  int item = r.add_item(Item_Kind::button, "gone");
  r.set_caption(item, u"Gone");
  int link = r.link(bar, item);
  int other = r.add_item(Item_Kind::button);
  r.link(bar, other);
  shown.show();
  QPointer<QWidget> button = r.link_widget(link);
  ASSERT_TRUE(button);
  int calls = 0;
  r.on_click(item, [&](int id) {
    ++calls;
    EXPECT_TRUE(r.remove(id));
    EXPECT_FALSE(r.exists(id));
    EXPECT_TRUE(button);  // freed only after the handler has returned
  });
  static_cast<QToolButton*>(button.data())->click();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(r.exists(link));
  // A clear of the bar before the deferred free finds the item gone.
  EXPECT_TRUE(r.clear_links(bar, true));
  EXPECT_FALSE(r.exists(other));
  run_deferred_deletes();
  EXPECT_FALSE(button);
}

TEST(RibbonRulings, RemovingAMenuInsideItsPopupHandlerOpensNothing) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  shown.show();
  int menu = r.add_menu();
  r.link(menu, r.add_item(Item_Kind::button));
  int popups = 0;
  r.on_popup(menu, [&](int id) {
    ++popups;
    r.remove(id);
  });
  EXPECT_TRUE(r.popup(menu, QPoint(10, 10)));
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(r.open_popup(), nullptr);
}

TEST(RibbonRulings, OneShortcutOnTwoItemsRunsTheFirstMadeOnce) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  auto* edit = new QLineEdit;
  shown.window.setCentralWidget(edit);
  int first = r.add_item(Item_Kind::button, "btn_open");
  int second = r.add_item(Item_Kind::button, "btn_open2");
  int disabled = r.add_item(Item_Kind::button, "btn_help");
  r.set_shortcut(disabled, shortcut_from_code(112));
  r.set_enabled(disabled, false);
  r.set_shortcut(second, shortcut_from_code(16463));
  r.set_shortcut(first, shortcut_from_code(16463));
  EXPECT_EQ(r.shortcut(first), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(r.shortcut(disabled), QKeySequence(Qt::Key_F1));
  int first_calls = 0, second_calls = 0, help_calls = 0;
  r.on_click(first, [&](int) { ++first_calls; });
  r.on_click(second, [&](int) { ++second_calls; });
  r.on_click(disabled, [&](int) { ++help_calls; });
  shown.show();
  send_key(edit, Qt::Key_O, Qt::ControlModifier);
  send_key(edit, Qt::Key_F1);
  EXPECT_EQ(first_calls, 1);
  EXPECT_EQ(second_calls, 0);
  EXPECT_EQ(help_calls, 0);
  EXPECT_EQ(edit->text(), QString());  // the shortcut did not reach the edit
  r.set_enabled(first, false);
  send_key(edit, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(second_calls, 1);

  // An edit keeps the keys it edits with, here Delete.
  int remove = r.add_item(Item_Kind::button, "btn_delete");
  r.set_shortcut(remove, shortcut_from_code(0x2E));
  int removals = 0;
  r.on_click(remove, [&](int) { ++removals; });
  send_key(edit, Qt::Key_Delete);
  EXPECT_EQ(removals, 0);
  send_key(&shown.window, Qt::Key_Delete);
  EXPECT_EQ(removals, 1);
}

TEST(RibbonRulings, ShortcutCodesBecomeKeySequences) {
  const std::pair<int, QKeySequence> table[] = {
      {16463, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {112, QKeySequence(Qt::Key_F1)},
      {0x2000 | 0x4000 | 'S', QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {0x8000 | 0x74, QKeySequence(Qt::ALT | Qt::Key_F5)},
      {0x2E, QKeySequence(Qt::Key_Delete)},
      {0, QKeySequence()},
      {0x4000, QKeySequence()},  // a modifier without a key
  };
  for (const auto& [code, keys] : table) EXPECT_EQ(shortcut_from_code(code), keys) << code;
}

TEST(RibbonRulings, UpdatesNestAndAnUnmatchedEndIsIgnored) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  shown.show();
  r.end_update();
  EXPECT_EQ(r.update_depth(), 0);
  r.begin_update();
  r.begin_update();
  int tab = r.add_tab(u"Late");
  auto tab_shown = [&] {
    for (int x = 0; x < r.width(); x += 4)
      if (r.tab_at(r.tab_row()->mapTo(&r, QPoint(x, r.tab_row()->height() / 2))) == tab) return true;
    return false;
  };
  EXPECT_FALSE(tab_shown());
  r.end_update();
  EXPECT_FALSE(tab_shown());  // still inside the outer update
  r.end_update();
  EXPECT_TRUE(tab_shown());
  r.end_update();
  EXPECT_EQ(r.update_depth(), 0);
}

TEST(RibbonRulings, HostedValuesAreClampedAndSettingStateFiresNothing) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int spin = r.add_item(Item_Kind::spin_edit);
  int track = r.add_item(Item_Kind::track_bar);
  r.set_range(spin, 0, 6);
  r.set_range(track, -10, 10);
  EXPECT_TRUE(r.set_value(spin, 99));
  EXPECT_TRUE(r.set_value(track, -50));
  EXPECT_EQ(r.value(spin), 6);
  EXPECT_EQ(r.value(track), -10);
  EXPECT_EQ(qobject_cast<QSpinBox*>(r.widget(spin))->value(), 6);
  EXPECT_TRUE(r.set_track_ticks(track, 5, 2));
  EXPECT_EQ(qobject_cast<QSlider*>(r.widget(track))->pageStep(), 2);

  // Down and selections set by code fire nothing; a group index keeps one down.
  int a = r.add_item(Item_Kind::button);
  int b = r.add_item(Item_Kind::button);
  int clicks = 0;
  for (int id : {a, b}) {
    r.set_button_style(id, Button_Style::checked);
    r.set_group_index(id, 7);
    r.on_click(id, [&](int) { ++clicks; });
  }
  r.set_down(a, true);
  r.set_down(b, true);
  EXPECT_FALSE(r.down(a));
  EXPECT_TRUE(r.down(b));
  EXPECT_EQ(clicks, 0);
  // A user's click on a grouped checked button keeps it down; an ungrouped one toggles.
  r.click(b);
  EXPECT_TRUE(r.down(b));
  r.click(a);
  EXPECT_TRUE(r.down(a));
  EXPECT_FALSE(r.down(b));
  EXPECT_EQ(clicks, 2);
  int toggle = r.add_item(Item_Kind::button);
  r.set_button_style(toggle, Button_Style::checked);
  r.click(toggle);
  EXPECT_TRUE(r.down(toggle));
  r.click(toggle);
  EXPECT_FALSE(r.down(toggle));
}

// Qt measures a menu by its items only; a section caption longer than every item still shows
// whole: the menu takes the width an item with that caption would need.
TEST(RibbonRulings, AMenuIsAsWideAsItsLongestSectionCaption) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  const int menu = r.add_menu();
  const QString caption = QStringLiteral("Choose the unit system of every measurement");
  add_linked(r, menu, Item_Kind::separator, caption.toStdU16String().c_str());
  add_linked(r, menu, Item_Kind::button, u"m");
  add_linked(r, menu, Item_Kind::button, u"ft");
  shown.show();
  ASSERT_TRUE(r.popup(menu, QPoint(40, 40)));
  auto* open = qobject_cast<QMenu*>(r.open_popup());
  ASSERT_NE(open, nullptr);
  QMenu probe;
  probe.setFont(open->font());
  probe.addAction(caption);
  EXPECT_GE(open->width(), probe.sizeHint().width());
  EXPECT_GE(open->sizeHint().width(), probe.sizeHint().width());
  r.close_popups();
}

}  // namespace
