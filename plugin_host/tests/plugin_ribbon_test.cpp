// Plug-ins' ribbon tabs, groups, items, their texts, images and states, galleries and context
// menus, driven through the exported functions on a real ribbon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>

#include "exports/plugin_api.h"
#include "foundation/ifc_config.h"
#include "plugin_ui_support.h"
#include "ribbon_widgets.h"

using namespace plugin_test;
namespace api = plugin::api;

namespace {

// What the callbacks saw.
std::vector<int32_t> ribbon_clicks;
// Callbacks take no arguments, so the plug-in they ask about has to be kept in a global. A test
// that fires clicks sets it first.
plugin::PluginHandle ribbon_clicker = nullptr;

// The clicked id has to be fetched while the callback runs: outside a click clicked_button returns
// 0.
void record_click() { ribbon_clicks.push_back(api::clicked_button(ribbon_clicker)); }

// A shown window with its ribbon laid out.
void show_ui(Ui_Host& t) {
  // Showing only queues part of the work; handling the events here lets the layout settle before
  // positions are used.
  t.ui.window.show();
  QApplication::processEvents();
}

// A small PNG file of one colour below the plug-in folder.
std::u16string png_file(const Plugin_Folder& folder, const std::string& name, QColor colour) {
  // One colour all over, so reading a single pixel later tells which file an image came from.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(colour);
  const std::string path = (folder.path() / name).string();
  image.save(QString::fromStdString(path), "PNG");
  return utf8_to_utf16(path);
}

}  // namespace

// Tabs, groups and items are numbered separately, each from 1. All kinds of items share one
// counter, including gallery categories and gallery items.
TEST(PluginRibbon, IdsCountAcrossEveryKindAndNamesFollowTheFileName) {
  Ui_Host t({"my-tool.so"});
  const plugin::PluginHandle h = t.handle();
  EXPECT_EQ(api::create_tab(h, u"First"), 1);
  EXPECT_EQ(api::create_tab(h, nullptr), 2);
  // The first group gets 1 whatever tab it is on (here the common tab).
  EXPECT_EQ(api::create_group(h, 0, u"Common"), 1);
  // The second group gets 2 although it is the first on its tab: the counter is not kept per tab.
  EXPECT_EQ(api::create_group(h, 2, u"Second"), 2);
  // A braced list is evaluated from left to right, so the calls run in the order written and the
  // ids can be predicted.
  const int32_t ids[] = {
      api::create_button(h, 1, &record_click),
      api::create_small_button(h, 1, &record_click),
      api::create_checkbox(h, 1, &record_click),
      api::create_radio_button(h, 1, &record_click),
      api::create_dropdown_button(h, 1, &record_click),
      api::create_sub_button(h, 2, true),
      api::create_sub_button2(h, 2, false, &record_click),
      api::create_gallery_button(h, 2, false, &record_click),
  };
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(ids[i], i + 1);
  // 8 is the gallery button, the last entry of the list above.
  const int32_t category = api::create_gallery_category(h, 8);
  EXPECT_EQ(category, 9);
  EXPECT_EQ(api::create_gallery_item(h, category, &record_click), 10);
  // Group -1 places the button nowhere, yet it takes the next number like any other.
  EXPECT_EQ(api::create_button(h, -1, &record_click), 11);
  EXPECT_EQ(api::create_button(h, -1, &record_click), 12);
  // Built from the file name, with its hyphen and dot turned into underscores, and the item's id:
  // my-tool.so and 12.
  EXPECT_EQ(t.ribbon().name(t.ribbon_id(12)), "p_my_tool_so12");
  // Items land on the toolbar of their group; the second tab holds the second group.
  Ribbon& r = t.ribbon();
  const plugin::Plugin& p = t.at();
  // Only placed items count: five in the first group, three in the second. The category, its item
  // and the two buttons of group -1 are on neither toolbar.
  EXPECT_EQ(r.links(p.bars[0]).size(), 5u);
  EXPECT_EQ(r.links(p.bars[1]).size(), 3u);
  // Ids start at 1 and the vectors at 0, so group 2 is groups[1] and tab 2 is tabs[1].
  EXPECT_EQ(r.group_tab(p.groups[1]), p.tabs[1].id);
  EXPECT_EQ(r.group_tab(p.groups[0]), t.ui.control("tab_plugins"));
  EXPECT_EQ(r.caption(p.tabs[0].id), u"First");
  // Kinds as the layer sees them.
  EXPECT_EQ(r.small_image(t.ribbon_id(3)), 0);
  // The images come in pairs, off and then on: 0 and 1 for a check box, 2 and 3 for a radio
  // button. Both are still off here.
  EXPECT_EQ(r.small_image(t.ribbon_id(4)), 2);
  EXPECT_EQ(r.button_style(t.ribbon_id(5)), Button_Style::drop_down);
  EXPECT_EQ(r.item_kind(t.ribbon_id(6)), Item_Kind::sub_item);
  EXPECT_EQ(r.item_kind(t.ribbon_id(8)), Item_Kind::gallery);
  // The small flag keeps a link from the large size.
  EXPECT_EQ(r.view_levels(r.item_links(t.ribbon_id(2)).at(0)) & view_large, 0u);
  // The ordinary button is the counterpart: its link has the large bit, so the missing bit above
  // comes from the small kind.
  EXPECT_NE(r.view_levels(r.item_links(t.ribbon_id(1)).at(0)) & view_large, 0u);
}

// The answer depends on who asks: the caller's own tabs give their positive ids, the common tab 0,
// certain tabs of the window fixed negative codes, and every other tab tried here -13.
TEST(PluginRibbon, ActiveTabCodesForTheWindowsOwnAndEachPluginsTabs) {
  Ui_Host t({"a_good.so", "b_good.so"});
  Ribbon& r = t.ribbon();
  // A reference into the shell, so the tabs added below are registered where they are looked up by
  // name.
  std::map<std::string, int>& controls = t.host->shell.controls;
  // Widens the name character by character, which is enough for plain ASCII.
  for (const char* name : {"tab_view", "tab_objects", "tab_measure"})
    controls[name] = r.add_tab(std::u16string(name, name + strlen(name)));
  // Not entered in the controls map, so it stands for a tab of the window that has no code of its
  // own.
  const int other_builtin = r.add_tab(u"Changes");
  // The common tab is hidden while unused, so it is shown by hand before the loop makes it active.
  r.set_visible(controls["tab_plugins"], true);
  EXPECT_EQ(api::create_tab(t.handle(0), u"Mine 1"), 1);
  EXPECT_EQ(api::create_tab(t.handle(0), u"Mine 2"), 2);
  EXPECT_EQ(api::create_tab(t.handle(1), u"Theirs"), 1);
  const std::pair<int, int32_t> cases[] = {
      {controls["tab_plugins"], 0},       {controls["tab_view"], -1},
      {controls["tab_objects"], -2},      {controls["tab_measure"], -11},
      {t.at(0).tabs.at(1).id, 2},         {t.at(0).tabs.at(0).id, 1},
      {t.at(1).tabs.at(0).id, -13},       {other_builtin, -13},
  };
  // Always asked through the first plug-in. "Theirs" has id 1 for its owner, but must not be
  // reported as 1 here, where that would mean "Mine 1".
  for (auto [tab, code] : cases) {
    ASSERT_TRUE(r.set_active_tab(tab)) << tab;
    EXPECT_EQ(api::get_active_tab(t.handle(0)), code) << r.caption(tab).size();
  }
}

// The caption has to differ from every toolbar on the ribbon, not just from the caller's own.
// Appended blanks make it differ without a visible change.
TEST(PluginRibbon, GroupCaptionsStayUniqueWithBlanks) {
  Ui_Host t({"a.so", "b.so"});
  Ribbon& r = t.ribbon();
  struct Case {
    size_t plugin;
    const char16_t* caption;
    const char16_t* shown;
  } cases[] = {
      {0, u"Tools", u"Tools"},
      {1, u"Tools", u"Tools "},        // another plug-in's
      {0, u"Tools", u"Tools  "},       // the plug-in's own
      {0, u"Navigation", u"Navigation "},  // the window's own toolbar
  };
  for (const Case& c : cases) {
    // -5 is no tab, yet the group is made and its caption adjusted like any other.
    const int32_t group = api::create_group(t.handle(c.plugin), -5, c.caption);
    EXPECT_EQ(r.caption(t.at(c.plugin).bars.at(size_t(group) - 1)), c.shown);
  }
  // Six blanks taken: one blank goes in front.
  for (int i = 0; i < 4; ++i) api::create_group(t.handle(), 0, u"Tools");
  // With three in the table and four from the loop, this is the seventh toolbar called "Tools". It
  // gets its blank in front instead of one more behind.
  EXPECT_EQ(r.caption(t.at().bars.back()), u" Tools");
}

// The plug-in's own spelling has to be kept beside the shown one, since "Tools" cannot be derived
// from "TOOLS" when the skin changes.
TEST(PluginRibbon, TabsAreCapitalisedUnderTheWhiteSkinOnly) {
  Plugin_Folder settings_folder;
  Ifc_Config settings(settings_folder.folder() + u"/main.cfg");
  settings.skin = SkinType::White2013;
  // The program keeps only a pointer to this local object. The host lives in an inner block, so it
  // is gone before the pointer is taken back.
  set_program_config(&settings);
  {
    Ui_Host t;
    api::create_tab(t.handle(), u"Tools");
    EXPECT_EQ(t.ribbon().caption(t.at().tabs[0].id), u"TOOLS");
    settings.skin = SkinType::Black2010;
    // Changing the setting alone does not touch the ribbon; the captions are redone when this
    // event is fired.
    t.host->container.fire_gui_colors_change();
    EXPECT_EQ(t.ribbon().caption(t.at().tabs[0].id), u"Tools");
  }
  // Otherwise the pointer would outlive the settings object and later tests would read freed
  // memory.
  set_program_config(nullptr);
}

TEST(PluginRibbon, TheCommonTabShowsOnlyWhileUsed) {
  Ui_Host t;
  Ribbon& r = t.ribbon();
  const int tab = t.ui.control("tab_plugins"), bar = t.ui.control("bar_plugins");
  // Placed on no toolbar, so it does not count as use of the common tab.
  api::create_button(t.handle(), -1, &record_click);
  EXPECT_FALSE(r.visible(tab));
  EXPECT_FALSE(r.visible(bar));
  // An own tab's group leaves the common tab alone.
  api::create_group(t.handle(), api::create_tab(t.handle(), u"Own"), u"Own group");
  EXPECT_FALSE(r.visible(tab));
  // Group 0 is the common toolbar itself, so this is the first item that makes both tab and
  // toolbar needed.
  api::create_button(t.handle(), 0, &record_click);
  EXPECT_TRUE(r.visible(tab));
  EXPECT_TRUE(r.visible(bar));
  // A group on the common tab shows it even while the common toolbar is empty again.
  api::show_group(t.handle(), 1, false);
  EXPECT_FALSE(r.visible(t.at().bars[0]));
  api::show_group(t.handle(), 9, true);  // never given: nothing
  // Releasing the plug-in's interface removes the last item on the common toolbar, and with it the
  // reason to show either.
  t.at().release_ui();
  EXPECT_FALSE(r.visible(tab));
  EXPECT_FALSE(r.visible(bar));
}

// The request is remembered in the plug-in until an item is really placed on a toolbar, and is
// then used up. Neither creating an unplaced button nor linking it into a menu consumes it.
TEST(PluginRibbon, BeginGroupMarksOnlyTheNextPlacedItem) {
  Ui_Host t;
  Ribbon& r = t.ribbon();
  const plugin::PluginHandle h = t.handle();
  const int32_t group = api::create_group(h, 0, u"G");
  const int32_t first = api::create_button(h, group, &record_click);
  api::begin_control_group(h);
  const int32_t menu_only = api::create_button(h, -1, &record_click);  // placed nowhere
  api::add_button(h, first, menu_only);
  const int32_t second = api::create_button(h, group, &record_click);
  const int32_t third = api::create_button(h, group, &record_click);
  // The mark belongs to the link, not to the item, so it is read from the item's first link.
  auto begins = [&](int32_t item) {
    return r.begin_group(r.item_links(t.ribbon_id(item)).at(0));
  };
  EXPECT_FALSE(begins(first));
  EXPECT_TRUE(begins(second));
  // The second button has used the mark up, so the third one starts no group.
  EXPECT_FALSE(begins(third));
}

// A child is linked, not moved: the same item can be in several menus, and more than once in one.
// Where the links are kept depends on the kind of parent.
TEST(PluginRibbon, MenusOfButtonsSubItemsAndGalleries) {
  Ui_Host t;
  Ribbon& r = t.ribbon();
  const plugin::PluginHandle h = t.handle();
  const int32_t button = api::create_button(h, 0, &record_click);
  const int32_t sub = api::create_sub_button(h, 0, false);
  const int32_t gallery = api::create_gallery_button(h, 0, false, &record_click);
  const int32_t child = api::create_small_button(h, -1, &record_click);
  for (int32_t parent : {button, sub, gallery}) api::add_button(h, parent, child);
  api::add_button(h, button, child);  // a second link into the same menu
  api::add_button(h, 999, child);     // unknown parent
  api::add_button(h, button, 999);    // unknown child
  api::add_separator(h, gallery, u"ignored");
  api::add_separator(h, sub, u"Section");
  api::add_separator(h, button, nullptr);
  // A button's menu is a separate object, to be asked for. A sub-item or gallery holds its links
  // itself, as the checks further down show.
  const int menu = r.drop_down_of(t.ribbon_id(button));
  ASSERT_NE(menu, 0);
  // The child twice and the separator; the calls with an unknown parent or child have added
  // nothing.
  ASSERT_EQ(r.links(menu).size(), 3u);
  EXPECT_EQ(r.link_item(r.links(menu)[0]), t.ribbon_id(child));
  EXPECT_EQ(r.item_kind(r.link_item(r.links(menu)[2])), Item_Kind::separator);
  const std::vector<int> sub_links = r.links(t.ribbon_id(sub));
  ASSERT_EQ(sub_links.size(), 2u);
  EXPECT_EQ(r.caption(r.link_item(sub_links[1])), u"Section");
  // Only the child: the separator call has no effect on a gallery.
  EXPECT_EQ(r.links(t.ribbon_id(gallery)).size(), 1u);
  // A separator is no item of the plug-in: it has no id.
  EXPECT_EQ(t.host->container.ribbon_items.size(), 4u);
}

// How "on" is shown depends on the kind: check boxes and radio buttons change their small image,
// ordinary and drop-down buttons their style and Down. A null callback is accepted for all of
// them.
TEST(PluginItems, OnOffStateByKind) {
  Ui_Host t;
  Ribbon& r = t.ribbon();
  const plugin::PluginHandle h = t.handle();
  const int32_t check = api::create_checkbox(h, 0, nullptr);
  const int32_t radio = api::create_radio_button(h, 0, nullptr);
  const int32_t plain = api::create_button(h, 0, nullptr);
  const int32_t drop = api::create_dropdown_button(h, 0, nullptr);
  const int32_t sub = api::create_sub_button2(h, 0, true, nullptr);
  struct Case {
    int32_t item;
    bool on;
    // Number of the small image; -1 for kinds that have none.
    int image;
    Button_Style style;
    bool down;
  } cases[] = {
      {check, true, 1, Button_Style::standard, false},   // the image shows it, Down stays
      {check, false, 0, Button_Style::standard, false},
      {radio, true, 3, Button_Style::standard, false},
      {radio, false, 2, Button_Style::standard, false},
      {plain, true, -1, Button_Style::checked, true},
      {plain, false, -1, Button_Style::standard, false},
      {drop, true, -1, Button_Style::checked_drop_down, true},
      {drop, false, -1, Button_Style::drop_down, false},  // keeps its arrow
  };
  for (const Case& c : cases) {
    // Both functions must lead to the same state. The second pass also finds the state already set
    // and must leave it as it is.
    for (bool through_state : {true, false}) {
      // The two flags are enabled first, then on.
      if (through_state) api::set_button_state(h, c.item, true, c.on);
      else api::set_button_down(h, c.item, c.on);
      const int id = t.ribbon_id(c.item);
      EXPECT_EQ(r.small_image(id), c.image) << c.item << c.on;
      EXPECT_EQ(r.button_style(id), c.style) << c.item << c.on;
      EXPECT_EQ(r.down(id), c.down) << c.item << c.on;
    }
  }
  // A sub-item is only enabled or disabled.
  api::set_button_state(h, sub, false, true);
  // Shows that the first flag works on a sub-item, while the second, given as true, leaves Down
  // unset.
  EXPECT_FALSE(r.enabled(t.ribbon_id(sub)));
  EXPECT_FALSE(r.down(t.ribbon_id(sub)));
  api::set_button_down(h, sub, true);
  EXPECT_FALSE(r.down(t.ribbon_id(sub)));
  // The item can be switched on and disabled by one call; enable_button then changes only the
  // second of these.
  api::set_button_state(h, check, false, true);
  EXPECT_FALSE(r.enabled(t.ribbon_id(check)));
  api::enable_button(h, check, true);
  EXPECT_TRUE(r.enabled(t.ribbon_id(check)));
  api::show_button(h, plain, false);
  EXPECT_FALSE(r.visible(t.ribbon_id(plain)));
}

TEST(PluginItems, TextsImagesAndNames) {
  Ui_Host t;
  Ribbon& r = t.ribbon();
  const plugin::PluginHandle h = t.handle();
  const int32_t button = api::create_button(h, 0, nullptr);
  const int32_t check = api::create_checkbox(h, 0, nullptr);
  const int id = t.ribbon_id(button);
  api::set_button_text(h, button, u"Measure", u"Measures the selection");
  EXPECT_EQ(r.caption(id), u"Measure");
  EXPECT_EQ(r.tip_title(r.tip_of(id)), u"Measure");
  EXPECT_EQ(r.tip_description(r.tip_of(id)), u"Measures the selection");
  // A null caption empties caption and title and keeps the description.
  api::set_button_text(h, button, nullptr, nullptr);
  // Caption and tip title are always set together, whereas a null description means no change.
  EXPECT_EQ(r.caption(id), u"");
  EXPECT_EQ(r.tip_title(r.tip_of(id)), u"");
  EXPECT_EQ(r.tip_description(r.tip_of(id)), u"Measures the selection");

  const std::u16string red = png_file(t.folder, "red.png", Qt::red);
  const std::u16string blue = png_file(t.folder, "blue.png", Qt::blue);
  // Has the right extension but no image inside, so a check of the name alone would not catch it.
  t.folder.add_text("not_a_png.png", "plain text");
  const std::u16string broken = t.folder.folder() + u"/not_a_png.png";
  api::set_button_image(h, button, red.c_str());
  api::set_button_small_image(h, button, blue.c_str());
  // The flag selects the large image (true) or the small one (false). Two colours show that
  // neither call overwrites the other's image.
  EXPECT_EQ(r.glyph(id, true).toImage().pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(r.glyph(id, false).toImage().pixelColor(2, 2), QColor(Qt::blue));
  EXPECT_FALSE(r.tip_glyph(r.tip_of(id)).isNull());
  // Missing files and files that are no PNG change nothing.
  for (const std::u16string& path : {broken, t.folder.folder() + u"/missing.png"}) {
    api::set_button_image(h, button, path.c_str());
    api::set_button_small_image(h, button, path.c_str());
  }
  // A null path is treated like an unusable file: the image in place is kept.
  api::set_button_image(h, button, nullptr);
  EXPECT_EQ(r.glyph(id, true).toImage().pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(r.glyph(id, false).toImage().pixelColor(2, 2), QColor(Qt::blue));
  // A check box keeps its window images for the large size; a small image it takes.
  api::set_button_image(h, check, red.c_str());
  EXPECT_TRUE(r.glyph(t.ribbon_id(check), true).isNull());
  api::set_button_small_image(h, check, blue.c_str());
  EXPECT_EQ(r.glyph(t.ribbon_id(check), false).toImage().pixelColor(2, 2), QColor(Qt::blue));

  struct Name_Case {
    const char* guid;
    const char* name;
  } names[] = {
      {"0A1B2C3D", "plugin_btn_0A1B2C3D"},
      {"0a1b-2c3d", "plugin_btn_0A1B2C3D"},  // refused: the old name stays
      {"{0a1b2c3d}", "plugin_btn_0A1B2C3D"},
      {nullptr, "plugin_btn_0A1B2C3D"},
  };
  // The rows build on each other. The first sets the name; the other three are refused, because of
  // a hyphen, braces or a null, and must leave it unchanged.
  for (const Name_Case& c : names) {
    api::set_button_guid(h, button, c.guid);
    EXPECT_EQ(r.name(id), c.name);
  }
  // Another item cannot take the same name.
  api::set_button_guid(h, check, "0A1B2C3D");
  // Still the default name, made of the file name a_good.so and the item's id 2.
  EXPECT_EQ(r.name(t.ribbon_id(check)), "p_a_good_so2");
}

// A callback learns which item was clicked by asking for it, and the answer is valid only during
// that click. After release_ui, even a late click with an old ribbon id must reach nobody.
TEST(PluginItems, ClicksTellTheItemAndStopAtTeardown) {
  Ui_Host t;
  Ribbon& r = t.ribbon();
  const plugin::PluginHandle h = t.handle();
  ribbon_clicker = h;
  // The list is global and may still hold clicks from an earlier test.
  ribbon_clicks.clear();
  const int32_t a = api::create_button(h, 0, &record_click);
  const int32_t b = api::create_checkbox(h, 0, &record_click);
  const int32_t silent = api::create_sub_button(h, 0, false);
  // No click is running, so there is no clicked item.
  EXPECT_EQ(api::clicked_button(h), 0);
  r.click(t.ribbon_id(a));
  r.click(t.ribbon_id(b));
  r.click(t.ribbon_id(silent));
  {
    // A click reaches the plug-in even inside one of its own calls.
    plugin::DisableEvents inside(t.at());
    r.click(t.ribbon_id(a));
  }
  // The sub-item was made without a callback, so its click leaves no entry; the last a is the
  // click made inside the guard.
  EXPECT_EQ(ribbon_clicks, (std::vector<int32_t>{a, b, a}));
  EXPECT_EQ(api::clicked_button(h), 0);
  // Kept now, because the plug-in's id no longer leads to a ribbon item once the interface is
  // released.
  const int old = t.ribbon_id(a);
  t.at().release_ui();
  EXPECT_TRUE(t.host->container.ribbon_items.empty());
  EXPECT_FALSE(r.exists(old));
  t.host->container.ribbon_item_click(old);
  // Still three, so the stale click was dropped without calling the plug-in.
  EXPECT_EQ(ribbon_clicks.size(), 3u);
}

// ---- galleries

namespace {

// The deleting callback is a plain function too, so its plug-in and its counter are globals that
// the test resets.
plugin::PluginHandle gallery_owner = nullptr;
int32_t gallery_item_to_delete = 0;
int gallery_deleted_runs = 0;

// Deletes the item whose handler is running at that moment, the hardest time for it. The counter
// goes up first, so a run is seen even if the deletion goes wrong.
void delete_own_item() {
  ++gallery_deleted_runs;
  api::delete_gallery_item(gallery_owner, api::clicked_button(gallery_owner));
}

// The open drop-down of a gallery button.
Gallery_View* open_gallery(Ui_Host& t, int32_t gallery) {
  // The drop-down needs a shown and laid-out window to open from.
  show_ui(t);
  t.ribbon().drop_down(t.ribbon_id(gallery));
  auto* popup = qobject_cast<Gallery_Popup*>(t.ribbon().open_popup());
  // Null if something other than a gallery has opened, or nothing at all; callers have to check
  // before clicking.
  return popup ? popup->view() : nullptr;
}

// Sends a full press and release at the middle of an entry. The release names no button as still
// held, as in a real click.
void click_entry(Gallery_View* view, int entry, Qt::MouseButton button) {
  const QPointF at(view->entry_rect(entry).center());
  const QPointF global(view->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(view, &release);
  QApplication::processEvents();  // the entry's handlers run once the view's own has returned
}

}  // namespace

// The ids come out as gallery 1, category 2 with items 3 to 5, and category 6 with items 7 to 9,
// so ids[n] is n + 1 in what follows.
TEST(PluginGallery, IdsHeadersStylesAndClearing) {
  Ui_Host t;
  Ribbon& r = t.ribbon();
  const plugin::PluginHandle h = t.handle();
  const int32_t gallery = api::create_gallery_button(h, 0, true, &record_click);
  std::vector<int32_t> ids{gallery};
  for (int c = 0; c < 2; ++c) {
    ids.push_back(api::create_gallery_category(h, gallery));
    const int32_t category = ids.back();
    for (int i = 0; i < 3; ++i) ids.push_back(api::create_gallery_item(h, category, &record_click));
  }
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], int32_t(i + 1));
  // Wrong kinds find nothing.
  EXPECT_EQ(api::create_gallery_category(h, ids[1]), 0);
  EXPECT_EQ(api::create_gallery_item(h, gallery, &record_click), 0);
  const int category = t.ribbon_id(ids[1]);
  EXPECT_TRUE(r.header_visible(category));
  api::set_gallery_category_text(h, ids[1], u"Markers");
  EXPECT_EQ(r.caption(category), u"Markers");
  api::set_gallery_category_text(h, ids[1], nullptr);
  // A null text hides the header altogether; any text brings it back.
  EXPECT_FALSE(r.header_visible(category));
  api::set_gallery_category_text(h, ids[1], u"Again");
  EXPECT_TRUE(r.header_visible(category));
  // Zero columns would leave no room for an entry, so the value is raised to 1.
  api::set_gallery_style(h, gallery, 0, 7);
  EXPECT_EQ(r.gallery_columns(t.ribbon_id(gallery)), 1);
  api::set_gallery_style(h, gallery, 4, 0);
  EXPECT_EQ(r.gallery_columns(t.ribbon_id(gallery)), 4);
  api::set_gallery_item_text(h, ids[2], u"Pin", u"A red pin");
  EXPECT_EQ(r.caption(t.ribbon_id(ids[2])), u"Pin");
  EXPECT_EQ(r.description(t.ribbon_id(ids[2])), u"A red pin");
  const std::u16string red = png_file(t.folder, "pin.png", Qt::red);
  api::set_gallery_item_image(h, ids[2], red.c_str());
  api::set_gallery_item_image(h, ids[3], (t.folder.folder() + u"/none.png").c_str());
  // An empty category stays; a full one goes with its items.
  const int32_t empty = api::create_gallery_category(h, gallery);
  api::delete_gallery_category(h, empty);
  // The id still leads to a ribbon item, so deleting the empty category had no effect.
  EXPECT_NE(t.ribbon_id(empty), 0);
  api::delete_gallery_category(h, ids[5]);
  // ids[5] is the second category and ids[6] to ids[8] are its items; none of them can be found
  // any more.
  for (size_t i = 5; i < 9; ++i) EXPECT_EQ(t.ribbon_id(ids[i]), 0);
  // The first category and the empty one remain.
  EXPECT_EQ(r.categories(t.ribbon_id(gallery)).size(), 2u);
  // One item deleted and waiting, then the whole gallery cleared: each freed once.
  api::delete_gallery_item(h, ids[3]);
  api::clear_gallery(h, gallery);
  EXPECT_TRUE(r.categories(t.ribbon_id(gallery)).empty());
  EXPECT_EQ(t.host->container.ribbon_items.size(), 1u);  // the gallery stays
  // Runs the waiting deletions now. Processing ordinary events here would not, since Qt holds
  // these back until control returns to an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const int32_t fresh = api::create_gallery_category(h, gallery);
  // Ids are not given out again: nine in the list, 10 for the empty category, so the new one is
  // 11.
  EXPECT_EQ(fresh, int32_t(ids.size()) + 2);
  EXPECT_EQ(api::create_gallery_item(h, fresh, &record_click), fresh + 1);
}

// The entry must vanish for every lookup during the click, while its memory has to last until the
// view's own mouse handling has returned.
TEST(PluginGallery, AnItemDeletedInItsOwnClickIsGoneAtOnceAndFreedAfterwards) {
  Ui_Host t;
  const plugin::PluginHandle h = t.handle();
  gallery_owner = h;
  gallery_deleted_runs = 0;
  const int32_t gallery = api::create_gallery_button(h, 0, false, &record_click);
  const int32_t category = api::create_gallery_category(h, gallery);
  gallery_item_to_delete = api::create_gallery_item(h, category, &delete_own_item);
  const int32_t kept = api::create_gallery_item(h, category, &record_click);
  // Taken before the click, because afterwards the plug-in's id leads to 0.
  const int entry = t.ribbon_id(gallery_item_to_delete);
  Gallery_View* view = open_gallery(t, gallery);
  ASSERT_NE(view, nullptr);
  click_entry(view, entry, Qt::LeftButton);
  EXPECT_EQ(gallery_deleted_runs, 1);
  EXPECT_EQ(t.ribbon_id(gallery_item_to_delete), 0);
  EXPECT_FALSE(t.ribbon().exists(entry));
  api::set_gallery_item_text(h, gallery_item_to_delete, u"late", nullptr);  // finds nothing
  EXPECT_EQ(t.ribbon().entries(t.ribbon_id(category)), std::vector<int>{t.ribbon_id(kept)});
  // Frees the item while the drop-down is still open; the events handled next show that the view
  // no longer relies on it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  t.ribbon().close_popups();
}

// ---- context menus

namespace {

// What the argument-free menu callbacks need: which plug-in to act for and which of its item ids
// to offer.
struct Menu_Plugin {
  plugin::PluginHandle handle = nullptr;
  std::vector<int32_t> items;
};
Menu_Plugin menu_plugins[2];
// Starts at -1, so a callback that saw 0, meaning no click, can be told from one that never ran.
int32_t context_clicked = -1;
int context_calls = 0;

// Runs each time the menu is built, since the entries are not kept from one opening to the next.
void add_first_items() {
  for (int32_t item : menu_plugins[0].items) api::add_context_button(menu_plugins[0].handle, item);
}
void add_second_items() {
  for (int32_t item : menu_plugins[1].items) api::add_context_button(menu_plugins[1].handle, item);
}
// Used as a click callback, to try adding to the menu at a moment when none is being built.
void add_from_button() { api::add_context_button(menu_plugins[0].handle, menu_plugins[0].items[0]); }
void gallery_menu() {
  ++context_calls;
  context_clicked = api::clicked_button(menu_plugins[0].handle);
  api::add_context_button(menu_plugins[0].handle, menu_plugins[0].items[0]);
}
// Adds an entry before it throws, so the failure comes with a menu already partly filled.
void gallery_menu_throws() {
  api::add_context_button(menu_plugins[0].handle, menu_plugins[0].items[0]);
  throw std::runtime_error("menu broken on purpose");
}

}  // namespace

// The menu is rebuilt from nothing on each call: the window's commands first, then each plug-in's
// callback in turn. context_target says which menu add_context_button fills and is 0 outside such
// a build.
TEST(PluginContextMenu, TheViewMenuHoldsTheCommandsThenThePluginsInLoadOrder) {
  Ui_Host t({"a.so", "b.so"});
  // Built once before any callback is registered, which gives the bare commands to compare with.
  t.ui.build_view_menu(t.host->container);
  const std::vector<int> commands{t.ui.control("btn_hide_selected"), t.ui.control("btn_select_group")};
  EXPECT_EQ(t.ui.menu_items("viewer_popup"), commands);

  for (size_t i = 0; i < 2; ++i) {
    menu_plugins[i].handle = t.handle(i);
    menu_plugins[i].items = {api::create_button(t.handle(i), -1, &add_from_button)};
  }
  // The same id twice gives two entries; an id of another plug-in or a gallery category none.
  const int32_t gallery = api::create_gallery_button(t.handle(1), -1, false, nullptr);
  menu_plugins[1].items.push_back(menu_plugins[1].items[0]);
  menu_plugins[1].items.push_back(api::create_gallery_category(t.handle(1), gallery));
  // The gallery button itself may be listed, unlike the category inside it.
  menu_plugins[1].items.push_back(gallery);
  // Registered second plug-in first: the order is the load order.
  api::on_context_menu(t.handle(1), &add_second_items);
  api::on_context_menu(t.handle(0), &add_first_items);
  t.ui.build_view_menu(t.host->container);
  // The second argument is the plug-in's place in load order; both plug-ins count their ids from
  // 1, so an id alone would be ambiguous.
  const int a = t.ribbon_id(menu_plugins[0].items[0], 0), b = t.ribbon_id(menu_plugins[1].items[0], 1);
  EXPECT_EQ(t.ui.menu_items("viewer_popup"),
            (std::vector<int>{commands[0], commands[1], a, b, b, t.ribbon_id(gallery, 1)}));
  EXPECT_EQ(t.host->container.context_target, 0);

  // From a button's click nothing is added.
  t.ribbon().click(a);
  // Two commands, one entry of the first plug-in and three of the second; the click has not added
  // a seventh.
  EXPECT_EQ(t.ui.menu_items("viewer_popup").size(), 6u);
  // A plug-in busy in its own call is skipped.
  {
    plugin::DisableEvents inside(t.at(1));
    t.ui.build_view_menu(t.host->container);
  }
  // The rebuilt menu lacks the second plug-in's three entries, while the first plug-in is still
  // asked.
  EXPECT_EQ(t.ui.menu_items("viewer_popup"), (std::vector<int>{commands[0], commands[1], a}));
}

// A right click selects the entry and, if a callback is registered, lets it fill a menu for that
// entry. The item counts as clicked during the callback only.
TEST(PluginContextMenu, GalleryItemRightClick) {
  Ui_Host t;
  const plugin::PluginHandle h = t.handle();
  menu_plugins[0].handle = h;
  menu_plugins[0].items = {api::create_button(h, -1, &record_click)};
  const int32_t gallery = api::create_gallery_button(h, 0, false, nullptr);
  const int32_t category = api::create_gallery_category(h, gallery);
  const int32_t first = api::create_gallery_item(h, category, &record_click);
  const int32_t second = api::create_gallery_item(h, category, &record_click);
  ribbon_clicks.clear();
  Gallery_View* view = open_gallery(t, gallery);
  ASSERT_NE(view, nullptr);
  // Without a callback: the item is selected, its click does not run, no menu opens.
  click_entry(view, t.ribbon_id(second), Qt::RightButton);
  // Selection does not depend on the menu callback; none has been registered yet.
  EXPECT_TRUE(t.ribbon().selected(t.ribbon_id(second)));
  EXPECT_TRUE(ribbon_clicks.empty());
  EXPECT_TRUE(t.ui.menu_items("popup_plugin_gallery").empty());

  context_calls = 0;
  api::on_gallery_item_context_menu(h, &gallery_menu);
  {
    // Called even while the plug-in is inside one of its own calls.
    plugin::DisableEvents inside(t.at());
    click_entry(view, t.ribbon_id(first), Qt::RightButton);
  }
  EXPECT_EQ(context_calls, 1);
  // The callback is told the item under the mouse by the same call that serves ordinary clicks.
  EXPECT_EQ(context_clicked, first);
  EXPECT_EQ(api::clicked_button(h), 0);
  EXPECT_EQ(t.ui.menu_items("popup_plugin_gallery"),
            std::vector<int>{t.ribbon_id(menu_plugins[0].items[0])});
  EXPECT_TRUE(t.ribbon().selected(t.ribbon_id(first)));
  // The right click on the first entry has moved the selection away from the second.
  EXPECT_FALSE(t.ribbon().selected(t.ribbon_id(second)));
  t.ribbon().close_popups();

  // A callback that throws: target and clicked id cleared, the plug-in switched off.
  api::on_gallery_item_context_menu(h, &gallery_menu_throws);
  // Called directly with a fixed position, without the mouse, so that the exception passes through
  // just this function.
  t.at().gallery_item_popup(t.ribbon_id(first), QPoint(10, 10));
  EXPECT_EQ(t.host->container.context_target, 0);
  EXPECT_EQ(t.at().clicked_item_id, 0);
  // The failed plug-in is taken out of service, although its callback had already added an entry.
  EXPECT_TRUE(t.at().torn_down);
  t.ribbon().close_popups();
}

// Loads a plug-in that builds its interface itself, then compares the ribbon with it and again
// without it, to see that unloading leaves only what the window had.
TEST(PluginRibbon, ARealPluginBuildsItsTabMenusAndSheetAndTakesThemAlong) {
  Ui_Host t({"ui.so"}, "ui");
  Ribbon& r = t.ribbon();
  const plugin::Plugin& p = t.at();
  ASSERT_EQ(p.tabs.size(), 1u);
  EXPECT_EQ(r.caption(p.tabs[0].id), u"Survey");
  ASSERT_EQ(p.bars.size(), 3u);
  EXPECT_EQ(r.caption(p.bars[2]), u"Library");
  // Buttons of every kind, menu items, a gallery of two categories with five items.
  EXPECT_EQ(t.host->container.ribbon_items.size(), 22u);
  // One past the 22 items: each number was used once and none was skipped.
  EXPECT_EQ(p.next_item_id, 23);
  const int gallery = r.link_item(r.links(p.bars[2]).at(0));
  EXPECT_EQ(r.categories(gallery).size(), 2u);
  EXPECT_FALSE(r.glyph(r.link_item(r.links(p.bars[0]).at(0)), true).isNull());
  t.ui.build_view_menu(t.host->container);
  // The window's two commands and two entries from the plug-in; after unloading the same menu has
  // two.
  EXPECT_EQ(t.ui.menu_items("viewer_popup").size(), 4u);
  // The view's menu as the user sees it, to be looked at.
  t.ui.window.show();
  r.popup(t.ui.control("viewer_popup"), t.ui.window.mapToGlobal(QPoint(300, 300)));
  QApplication::processEvents();
  // Checked before the picture is taken, which needs a popup to grab.
  ASSERT_NE(r.open_popup(), nullptr);
  // Saving does not create folders, so a missing one would make the next line fail.
  QDir().mkpath(QStringLiteral(PLUGIN_HOST_PICTURES_DIR));
  EXPECT_TRUE(r.open_popup()->grab().save(QStringLiteral(PLUGIN_HOST_PICTURES_DIR "/view-menu.png")));
  r.close_popups();
  ASSERT_EQ(p.sheets.size(), 1u);
  // The plug-in's sheet is the page in front, not merely one of the pages.
  EXPECT_EQ(t.ui.pages->currentWidget(), p.sheets[0]);

  t.host->container.unload_plugins();
  EXPECT_TRUE(t.host->container.ribbon_items.empty());
  // Only the window's own two tabs are left; the plug-in's "Survey" has gone.
  EXPECT_EQ(r.tabs().size(), 2u);
  EXPECT_EQ(t.ui.pages->count(), 2);
  t.ui.build_view_menu(t.host->container);
  EXPECT_EQ(t.ui.menu_items("viewer_popup").size(), 2u);
}
