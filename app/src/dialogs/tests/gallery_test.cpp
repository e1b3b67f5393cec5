/*
 * Checks the notification gallery from data to ribbon, the saved state of the quick access
 * toolbar, and small rules that turn numbers into view states. In the gallery tests an Ifc_Update
 * takes an outcome through accept, notification_gallery_model turns its notices and the plug-in
 * offers into entries, and fill_notification_gallery puts that model into a ribbon item. The tests
 * that build a Ribbon call dialog_test_application first; those that only compute a model or a
 * size do without it.
 */
#include <gtest/gtest.h>

#include <random>

#include "dialog_test_support.h"
#include "dialogs/notification_gallery.h"
#include "dialogs/notification_popup.h"
#include <QApplication>
#include "dialogs/view_settings.h"
#include "ui/ribbon/image_store.h"
#include "ui/ribbon/ribbon.h"

namespace {

// One table shared by the gallery tests through a static. Each call sets the same keys to the same
// texts again, so the order in which tests run does not matter.
Strings& gallery_texts() {
  static Strings strings;
  strings.set("btn_update", u"Update");
  strings.set("lbl_update", u"A newer version is available.");
  strings.set("btn_notifications", u"Notifications");
  strings.set("no_notifications", u"No notifications");
  strings.set("lbl_upgrade_plugin", u"Plug-in update");
  return strings;
}

TEST(NotificationGallery, NothingNewOneUpdateAndOffers) {
  Strings& texts = gallery_texts();
  Ifc_Update checker(nullptr);
  Gallery_Model empty = notification_gallery_model(&checker, false, {}, false, texts);
  // With no notice and no offer the model is disabled, and its caption is the no_notifications
  // text instead of a count.
  EXPECT_FALSE(empty.enabled);
  EXPECT_EQ(empty.caption, u"No notifications");
  // A null checker is accepted, and the offers flag alone adds nothing when the list is empty.
  EXPECT_TRUE(notification_gallery_model(nullptr, true, {}, false, texts).entries.empty());

  Update_Outcome outcome;
  outcome.message = k_update_available;
  // The notice carries a version as its text but no picture. That is enough for a gallery entry,
  // yet not for a popup, as the choose_popup check below shows.
  outcome.notices.push_back(Notification{0, 0, false, u"2.6.0", {}, {}, {}, {}});
  ASSERT_TRUE(checker.accept(std::move(outcome)));
  Gallery_Model one = notification_gallery_model(&checker, false, {}, false, texts);
  ASSERT_EQ(one.entries.size(), 1u);
  EXPECT_TRUE(one.enabled);
  // The caption is the btn_notifications text with the number of entries in brackets, here one.
  EXPECT_EQ(one.caption, u"Notifications (1)");
  EXPECT_EQ(one.entries[0].kind, Gallery_Entry_Kind::program_update);
  EXPECT_EQ(one.entries[0].caption, u"Update");
  EXPECT_EQ(one.entries[0].large_image, 74);
  EXPECT_TRUE(one.entries[0].clickable);
  std::mt19937 random(5);
  EXPECT_FALSE(choose_popup(checker.notices(), random).has_value());

  const std::vector<Plugin_Offer> offers = {{u"Quantities", u"1.2", u"https://x.example/q"}};
  // One update and one available offer make two entries. The last flag is now true, and neither
  // entry is clickable; with false the same update entry was.
  Gallery_Model marked = notification_gallery_model(&checker, true, offers, true, texts);
  ASSERT_EQ(marked.entries.size(), 2u);
  EXPECT_EQ(marked.caption, u"Notifications (2)");
  EXPECT_FALSE(marked.entries[0].clickable);
  EXPECT_FALSE(marked.entries[1].clickable);
  // The description joins the offer's name and version: "Quantities" and "1.2" become "Quantities
  // (1.2)".
  EXPECT_EQ(marked.entries[1].description, u"Quantities (1.2)");
  EXPECT_EQ(marked.entries[1].large_image, 82);
  // Offers count only while the container says they are available.
  EXPECT_EQ(notification_gallery_model(&checker, false, offers, false, texts).entries.size(), 1u);
}

TEST(NotificationGallery, FilledIntoTheRibbonGallery) {
  dialog_test_application();
  Strings& texts = gallery_texts();
  Ribbon ribbon;
  const int tab = ribbon.add_tab(u"View");
  const int bar = ribbon.add_bar(u"Programs");
  ribbon.add_group(tab, bar);
  const int gallery = ribbon.add_item(Item_Kind::gallery, "btn_notifications");
  ribbon.link(bar, gallery);

  Ifc_Update checker(nullptr);
  // An empty model has no entry to draw or click, so the image list and the click handler are both
  // null here.
  fill_notification_gallery(ribbon, gallery,
                            notification_gallery_model(&checker, false, {}, false, texts), {},
                            nullptr, nullptr);
  EXPECT_FALSE(ribbon.enabled(gallery));
  EXPECT_EQ(ribbon.caption(gallery), u"No notifications");
  ribbon.resize(500, 140);
  save_shot(ribbon, "gallery_empty");

  Update_Outcome outcome;
  outcome.message = k_update_available;
  outcome.notices.push_back(Notification{0, 0, false, u"2.6.0", {}, {}, {}, {}});
  ASSERT_TRUE(checker.accept(std::move(outcome)));
  const std::vector<Plugin_Offer> offers = {{u"Quantities", u"1.2", u"https://x.example/q"}};
  const Gallery_Model model = notification_gallery_model(&checker, true, offers, false, texts);
  Tdlg_storage store;
  // The same gallery is filled a second time. It must switch from disabled to enabled and take the
  // new caption, so nothing of the first filling may linger.
  fill_notification_gallery(ribbon, gallery, model, checker.notices(), &store.img_large,
                            [](const Gallery_Entry&) {});
  EXPECT_TRUE(ribbon.enabled(gallery));
  EXPECT_EQ(ribbon.caption(gallery), u"Notifications (2)");
  const std::vector<int> categories = ribbon.categories(gallery);
  ASSERT_EQ(categories.size(), 1u);
  const std::vector<int> entries = ribbon.entries(categories[0]);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(ribbon.caption(entries[1]), u"Plug-in update");
  EXPECT_EQ(ribbon.description(entries[1]), u"Quantities (1.2)");
  // The picture is taken only if the drop-down opens, and only if a popup is then found. The
  // checks above do not depend on it.
  if (ribbon.drop_down(gallery)) {
    QApplication::processEvents();
    if (QWidget* popup = ribbon.open_popup()) save_shot(*popup, "gallery_entries");
    ribbon.close_popups();
  }
}

TEST(QuickAccess, StoredUpToTheFixedLinksThenAddedNames) {
  dialog_test_application();
  Ribbon ribbon;
  // The first four become the fixed links below. The last two exist only as items, so restoring
  // has to link them itself.
  const char* names[] = {"btn_open2", "btn_stay_on_top", "btn_touch_mode", "btn_cancel_measure",
                         "btn_about", "btn_regen"};
  std::vector<int> items;
  for (const char* name : names) items.push_back(ribbon.add_item(Item_Kind::button, name));
  for (int i = 0; i < 4; ++i) ribbon.link(ribbon.qat(), items[static_cast<size_t>(i)]);
  auto find = [&](std::string_view name) { return ribbon.find_item(name); };
  auto name_of = [&](int item) { return ribbon.name(item); };

  // Each character stands for one fixed link: "1" shows the first and "0" hides the second, while
  // the third and fourth have none. Of the three names, the unknown one is passed over, so 4 fixed
  // links and 2 added ones give 6.
  restore_quick_access(ribbon, "10", {"btn_about", "no_such_button", "btn_regen"}, find);
  std::vector<int> links = ribbon.links(ribbon.qat());
  ASSERT_EQ(links.size(), 6u);
  EXPECT_TRUE(ribbon.visible(links[0]));
  EXPECT_FALSE(ribbon.visible(links[1]));
  EXPECT_TRUE(ribbon.visible(links[2]));  // beyond the short text: as it was

  ribbon.set_visible(links[5], false);  // the user hid an added button
  std::string visible;
  std::vector<std::string> added;
  // The fourth item marks the end of the fixed links. Up to it visibility is written as digits,
  // "1011" because the second is still hidden; after it only visible buttons are stored, by name,
  // so the hidden btn_regen drops out.
  store_quick_access(ribbon, items[3], visible, added, name_of);
  EXPECT_EQ(visible, "1011");
  EXPECT_EQ(added, std::vector<std::string>{"btn_about"});
}

TEST(ViewRules, RegenerateButtonLocationImagesAndTouchSizes) {
  const double origin[3] = {0, 0, 0};
  const double min_a[3] = {0, 0, 0};
  // The diagonal is the root of 600² + 800², which is 1000, and the button stays hidden: the limit
  // itself does not count as large enough.
  const double exact[3] = {600, 800, 0};  // diagonal exactly 1000
  EXPECT_FALSE(regenerate_state(true, min_a, exact, origin).visible);
  const double wide[3] = {5000, 10, 10};
  const double pivot_near[3] = {200, 0, 0};
  const double pivot_far[3] = {0, 1200, 0};
  // The box is about 5000 across, so the button shows, but a pivot 200 from the origin leaves it
  // disabled. At 1200 it is enabled.
  const Regenerate_State near = regenerate_state(true, min_a, wide, pivot_near);
  EXPECT_TRUE(near.visible);
  EXPECT_FALSE(near.enabled);
  EXPECT_TRUE(regenerate_state(true, min_a, wide, pivot_far).enabled);
  // Minimum above maximum marks a box that holds nothing. The button is then hidden and
  // enabled_changed stays false, although the pivot is far away.
  const double empty_min[3] = {1e308, 1e308, 1e308};
  const double empty_max[3] = {-1e308, -1e308, -1e308};
  const Regenerate_State no_box = regenerate_state(true, empty_min, empty_max, pivot_far);
  EXPECT_FALSE(no_box.visible);
  EXPECT_FALSE(no_box.enabled_changed);
  EXPECT_FALSE(regenerate_state(false, min_a, wide, pivot_far).enabled_changed);

  EXPECT_EQ(location_bar_image_index(420), 107);
  EXPECT_EQ(location_bar_image_index(542), 108);
  EXPECT_EQ(location_bar_image_index(81), 109);
  EXPECT_EQ(location_bar_image_index(88), 110);
  EXPECT_EQ(location_bar_image_index(936), 111);
  // A number without an image of its own gives -1.
  EXPECT_EQ(location_bar_image_index(1), -1);

  const Touch_Sizes off = touch_sizes(false);
  EXPECT_EQ(off.grid_button, 15);
  EXPECT_EQ(off.splitter, 4);
  EXPECT_EQ(off.header_button, 19);
  EXPECT_EQ(off.ribbon_font, 9);
  EXPECT_EQ(off.name_font, 8);
  const Touch_Sizes on = touch_sizes(true);
  EXPECT_EQ(on.grid_button, 25);
  EXPECT_EQ(on.border_panel, 30);
}

}  // namespace
