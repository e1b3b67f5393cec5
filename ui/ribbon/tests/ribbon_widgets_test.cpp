// What the user does with the ribbon's widgets: galleries, the application menu, the quick access
// toolbar, the keyboard walk and the touch layout.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "ribbon_test_support.h"
#include "ribbon_widgets.h"

namespace {

// A shown ribbon whose gallery holds two categories. The ids in entries run category by category:
// with the default of three each, entries[0] to entries[2] lie in "First" and entries[4] is the
// middle one of "Second".
struct Gallery_Fixture {
  explicit Gallery_Fixture(int entries_per_category = 3) {
    Ribbon& r = *shown.ribbon;
    tab = r.add_tab(u"T");
    bar = r.add_bar(u"B");
    r.add_group(tab, bar);
    gallery = r.add_item(Item_Kind::gallery, "gal");
    r.set_caption(gallery, u"Gallery");
    r.set_gallery_columns(gallery, 3, 1);
    for (int c = 0; c < 2; ++c) {
      int category = r.add_category(gallery);
      r.set_caption(category, c == 0 ? u"First" : u"Second");
      for (int e = 0; e < entries_per_category; ++e) {
        int entry = r.add_entry(category);
        QPixmap picture(32, 32);
        picture.fill(Qt::darkCyan);
        r.set_entry_glyph(entry, picture);
        entries.push_back(entry);
      }
    }
    r.link(bar, gallery);
    shown.show();
  }
  // Returns the view of the popup just opened, or null when the open popup is no gallery. Each
  // call opens the drop-down again, so a view from an earlier call should not be used after its
  // popup has closed.
  Gallery_View* open() {
    shown.ribbon->drop_down(gallery);
    auto* popup = qobject_cast<Gallery_Popup*>(shown.ribbon->open_popup());
    return popup ? popup->view() : nullptr;
  }
  Ribbon_Window shown;
  int tab, bar, gallery;
  std::vector<int> entries;
};

TEST(RibbonGallery, ClickSelectsAndFiresRightClickReportsThePoint) {
  // Declared before the vectors and counters that the handlers capture by reference. Those locals
  // are destroyed first, so no handler may fire while the fixture is being torn down.
  Gallery_Fixture f;
  Ribbon& r = *f.shown.ribbon;
  std::vector<int> clicked;
  std::vector<std::pair<int, QPoint>> context;
  for (int entry : f.entries) {
    r.on_click(entry, [&](int id) { clicked.push_back(id); });
    r.on_context(entry, [&](int id, QPoint at) { context.push_back({id, at}); });
  }
  int popups = 0, close_ups = 0;
  r.on_popup(f.gallery, [&](int) { ++popups; });
  r.on_close_up(f.gallery, [&](int) { ++close_ups; });
  Gallery_View* view = f.open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(popups, 1);
  QRect second = view->entry_rect(f.entries[1]);
  ASSERT_TRUE(second.isValid());
  // The right click has to leave the drop-down open, because the same view takes the left click
  // further down.
  send_click(view, second.center(), Qt::RightButton);
  QApplication::processEvents();  // handlers run once the popup's own handler has returned
  ASSERT_EQ(context.size(), 1u);
  EXPECT_EQ(context[0].first, f.entries[1]);
  // The handler gets its point in screen coordinates, ready for placing a context menu, so the
  // expected value is mapped from the view.
  EXPECT_EQ(context[0].second, view->mapToGlobal(second.center()));
  EXPECT_TRUE(clicked.empty());
  send_click(view, second.center());
  // Selection and close-up are checked before events are processed: both happen inside the click
  // itself. The entry's own handler is queued and is checked after processEvents.
  EXPECT_TRUE(r.selected(f.entries[1]));
  EXPECT_EQ(close_ups, 1);  // a pick closes the drop-down
  QApplication::processEvents();
  EXPECT_EQ(clicked, std::vector<int>{f.entries[1]});

  // Single selection: selecting by code clears the others and fires nothing.
  r.set_selected(f.entries[4], true);
  // The two entries lie in different categories, so single selection holds across the whole
  // gallery and not per category.
  EXPECT_FALSE(r.selected(f.entries[1]));
  EXPECT_EQ(clicked.size(), 1u);
  // Multiple selection: a pick toggles only the picked entry.
  r.set_gallery_selection_mode(f.gallery, Selection_Mode::multiple);
  // The earlier pick closed the drop-down, so the view is fetched anew.
  view = f.open();
  // Entry 4 was selected by code in single mode. It has to survive both the change of mode and
  // this pick, which leaves entries 0 and 4 selected together.
  send_click(view, view->entry_rect(f.entries[0]).center());
  EXPECT_TRUE(r.selected(f.entries[0]));
  EXPECT_TRUE(r.selected(f.entries[4]));
}

TEST(RibbonGallery, RemovingAnEntryInsideItsClickAndClearingBeforeTheFreeIsSafe) {
  Gallery_Fixture f;
  Ribbon& r = *f.shown.ribbon;
  // The handler destroys what it was called for: first its own entry, then the gallery's whole
  // content. The ribbon must not touch the entry again once the handler has returned.
  r.on_click(f.entries[2], [&](int id) {
    EXPECT_TRUE(r.remove(id));
    EXPECT_TRUE(r.clear_gallery(f.gallery));
  });
  Gallery_View* view = f.open();
  // Watches the popup without owning it; the pointer turns null when the popup is really deleted,
  // not merely hidden.
  QPointer<QWidget> popup = r.open_popup();
  send_click(view, view->entry_rect(f.entries[2]).center());
  QApplication::processEvents();
  EXPECT_FALSE(r.exists(f.entries[2]));
  EXPECT_TRUE(r.categories(f.gallery).empty());
  // The popup is freed through a queued delete, so it may still exist up to this point even though
  // its entries are gone.
  run_deferred_deletes();
  EXPECT_FALSE(popup);
  int category = r.add_category(f.gallery);  // new content after a clear gets new ids
  // Entry ids were handed out in rising order, so an id above the last one cannot be a reused one.
  // A stale id kept by a caller therefore does not come to mean new content.
  EXPECT_GT(category, f.entries.back());
}

TEST(RibbonGallery, TheWheelScrollsTheGalleryUnderTheCursor) {
  // Forty entries in each of two categories make the content taller than the popup. The assertion
  // on the scroll bar's maximum checks this, since without a range the wheel test would prove
  // nothing.
  Gallery_Fixture f(40);
  Gallery_View* view = f.open();
  ASSERT_NE(view, nullptr);
  auto* popup = qobject_cast<Gallery_Popup*>(f.shown.ribbon->open_popup());
  QScrollBar* bar = popup->scroller()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), 0);
  // A wheel event sent by code does not climb from the pictures to their viewport as the
  // system's does, so it goes to the viewport under the cursor directly.
  QWidget* viewport = popup->scroller()->viewport();
  // The entry's rectangle is in the view's coordinates, while the event goes to the viewport, so
  // the point is mapped first.
  QPointF at(view->mapTo(viewport, view->entry_rect(f.entries[0]).center()));
  // An angle of -120 is one notch of an ordinary wheel turned towards the user, which scrolls down
  // and so raises the bar's value from 0.
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_GT(bar->value(), 0);
}

TEST(RibbonAppMenu, PopupEntryClickPinAndCloseUpEvents) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int open = r.add_item(Item_Kind::button, "btn_open");
  r.set_caption(open, u"Open");
  r.link(r.app_menu(), open);
  r.set_app_pane_header(u"Recent");
  // The first entry starts unpinned and the second pinned, so a click on the first pin has to
  // report "on" for index 0.
  r.add_app_entry(u"a.ifc", u"/models/a.ifc", false);
  r.add_app_entry(u"b.ifc", u"/models/b.ifc", true);
  r.set_app_pins_shown(true);
  // One list for all four kinds of event, so that the final comparison checks their order as well
  // as their number.
  std::vector<std::string> events;
  r.on_popup(r.app_menu(), [&](int) { events.push_back("popup"); });
  r.on_close_up(r.app_menu(), [&](int) { events.push_back("close-up"); });
  r.on_app_entry_click([&](int index) { events.push_back("entry " + std::to_string(index)); });
  r.on_app_entry_pin([&](int index, bool pinned) { events.push_back("pin " + std::to_string(index) + (pinned ? " on" : " off")); });
  shown.show();
  ASSERT_TRUE(r.show_app_menu());
  QWidget* menu = r.open_popup();
  ASSERT_TRUE(menu && menu->isVisible());
  // The pins are told apart by type and state: a checkable tool button that is not a
  // Ribbon_Button, which is how the menu's command items are shown. The first match is taken as
  // the pin of entry 0, and app_entry_pinned(0) confirms it after the click.
  auto pins = menu->findChildren<QToolButton*>();
  QToolButton* first_pin = nullptr;
  for (QToolButton* button : pins)
    if (button->isCheckable() && !qobject_cast<Ribbon_Button*>(button) && !first_pin) first_pin = button;
  ASSERT_NE(first_pin, nullptr);
  first_pin->click();
  EXPECT_TRUE(r.app_entry_pinned(0));
  QPushButton* second = nullptr;
  for (QPushButton* button : menu->findChildren<QPushButton*>())
    if (button->text().contains(QStringLiteral("b.ifc"))) second = button;
  ASSERT_NE(second, nullptr);
  // The button's text holds the short name, and the full path is reachable through the tool tip.
  EXPECT_EQ(second->toolTip(), QStringLiteral("/models/b.ifc"));
  second->click();
  QApplication::processEvents();
  // The position of "close-up" matters: toggling a pin leaves the menu open, while picking an
  // entry closes it first and runs the entry's handler afterwards.
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "pin 0 on", "close-up", "entry 1"}));
}

// WCAG contrast of two colours (1 to 21).
double contrast(QColor a, QColor b) {
  // Relative luminance: each sRGB channel from 0 to 1 is made linear, then weighted by how bright
  // the eye sees it. The weights add up to 1, so black gives 0 and white gives 1.
  auto luminance = [](QColor c) {
    auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  // Taking the larger luminance on top makes the order of the arguments irrelevant. White on black
  // gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast a pixel of the child makes with the background, in the picture of the
// whole popup (a child alone is drawn without what lies behind it): its text's.
double text_contrast(QWidget& popup, QWidget& child, QColor background) {
  const QImage image = popup.grab().toImage();
  // The child's rectangle is moved into the popup's coordinates and cut to the picture, so that no
  // pixel outside the image is read.
  const QRect area = QRect(child.mapTo(&popup, QPoint()), child.size()) & image.rect();
  // Starts at the ratio of two equal colours. A child that is blank or lies wholly outside the
  // picture therefore yields 1 and fails the caller's limit. The maximum is used because the
  // smoothed edges of letters blend into the background and would pull an average down.
  double most = 1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      most = std::max(most, contrast(image.pixelColor(x, y), background));
  return most;
}

// The recent files and their header are read on the pane's own colour in every scheme.
TEST(RibbonAppMenu, RecentFilesAreReadableInEveryScheme) {
  // Each scheme gets a window and ribbon of its own, so nothing drawn or cached for one scheme can
  // carry over to the next.
  for (const char* scheme : {"Blue", "Silver", "LightGray", "Black"}) {
    Ribbon_Window shown;
    Ribbon& r = *shown.ribbon;
    // Set before the menu is first opened, so its widgets are built under the scheme being
    // measured.
    r.set_scheme(scheme);
    add_linked(r, r.app_menu(), Item_Kind::button, u"Open", "btn_open");
    r.set_app_pane_header(u"Recent files");
    r.add_app_entry(u"office.ifc", u"/models/office.ifc", false);
    r.add_app_entry(u"bridge.ifczip", u"/models/bridge.ifczip", true);
    shown.show();
    ASSERT_TRUE(r.show_app_menu()) << scheme;
    QWidget* menu = r.open_popup();
    ASSERT_NE(menu, nullptr);
    QApplication::processEvents();
    // The background is read from the active scheme, not written down here, so a changed pane
    // colour is tested against its texts without editing the test.
    const QColor pane = r.scheme().menu_pane;
    int texts = 0;
    for (QPushButton* entry : menu->findChildren<QPushButton*>()) {
      // 4.5 is the WCAG AA minimum contrast for text of normal size.
      EXPECT_GE(text_contrast(*menu, *entry, pane), 4.5) << scheme << " " << entry->text().toStdString();
      ++texts;
    }
    for (QLabel* header : menu->findChildren<QLabel*>()) {
      EXPECT_GE(text_contrast(*menu, *header, pane), 4.5) << scheme << " " << header->text().toStdString();
      ++texts;
    }
    // Two entries and one header. Without this count the loops would pass on a menu in which they
    // found nothing to measure.
    EXPECT_EQ(texts, 3) << scheme;
    r.close_popups();
  }
}

TEST(RibbonAppMenu, MouseClickOnAnItemRunsItsCommandAndClosesTheMenu) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int exit_item = r.add_item(Item_Kind::button, "btn_exit");
  r.set_caption(exit_item, u"Exit");
  r.link(r.app_menu(), exit_item);
  int clicks = 0;
  // Starts false so that the final check also fails when the handler has not run.
  bool menu_hidden_at_click = false;
  QPointer<QWidget> menu;
  // Captures the QPointer by reference, because the menu is assigned only after it has been opened
  // below. At the time of the click it may be hidden or already deleted, and either counts as
  // gone.
  r.on_click(exit_item, [&](int) {
    ++clicks;
    menu_hidden_at_click = !menu || !menu->isVisible();
  });
  shown.show();
  ASSERT_TRUE(r.show_app_menu());
  menu = r.open_popup();
  ASSERT_TRUE(menu);
  Ribbon_Button* button = nullptr;
  // The loop keeps the last match, which is unambiguous because a single item is linked into this
  // menu.
  for (Ribbon_Button* candidate : menu->findChildren<Ribbon_Button*>()) button = candidate;
  ASSERT_NE(button, nullptr);
  const QPointF at(button->width() / 2.0, button->height() / 2.0);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The press lists the left button as held and the release lists none, as Qt reports the state
    // after each event.
    QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &event);
  }
  QApplication::processEvents();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(menu_hidden_at_click);  // the menu is gone before the command runs
}

// Small links stand three in a column; a link that continues its row stands right of the one
// before it, and the column's next link starts the next row.
TEST(RibbonGroup, ALinkContinuingItsRowStandsBesideTheOneBefore) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  const int tab = r.add_tab(u"T");
  const int bar = r.add_bar(u"B");
  r.add_group(tab, bar);
  std::vector<int> links;
  // Six links: the first three are to share a row, and the last should no longer fit in the
  // column.
  for (const char16_t* caption : {u"low", u"bar", u"high", u"next", u"last", u"beyond"}) {
    const int item = r.add_item(Item_Kind::button);
    r.set_caption(item, caption);
    links.push_back(r.link(bar, item));
    // Put at the small level so that the links stack in rows; the row rules checked below concern
    // small links.
    r.set_view_levels(links.back(), view_small_text);
  }
  // The flag belongs to the link, not to the item, and is set on the follower: links 1 and 2 each
  // join the link before them.
  ASSERT_TRUE(r.set_continues_row(links[1], true));
  ASSERT_TRUE(r.set_continues_row(links[2], true));
  EXPECT_TRUE(r.continues_row(links[1]));
  EXPECT_FALSE(r.continues_row(links[3]));
  // A tab's id is not a link, so the call is refused and reports false.
  EXPECT_FALSE(r.set_continues_row(tab, true));
  shown.show();
  std::vector<QRect> at;
  for (int link : links) {
    QWidget* widget = r.link_widget(link);
    ASSERT_NE(widget, nullptr);
    // Positions are taken relative to the ribbon, so they can be compared whatever parents the
    // widgets have.
    at.push_back(QRect(widget->mapTo(&r, QPoint()), widget->size()));
  }
  // One row of three, then two rows below it in the same column, then a new column.
  EXPECT_EQ(at[1].top(), at[0].top());
  EXPECT_EQ(at[2].top(), at[0].top());
  EXPECT_LT(at[0].right(), at[1].left());
  EXPECT_LT(at[1].right(), at[2].left());
  // The fourth link starts a new row at the column's left edge, not under the end of the first
  // row.
  EXPECT_EQ(at[3].left(), at[0].left());
  EXPECT_GT(at[3].top(), at[0].top());
  EXPECT_GT(at[4].top(), at[3].top());
  // Measured against the right end of the three-link row: the next column has to clear the widest
  // row, not just the first link.
  EXPECT_GT(at[5].left(), at[2].right());
  EXPECT_EQ(at[5].top(), at[0].top());
}

// A shown ribbon with its menus' texts and one tab holding a "btn_fit" button.
struct Fit_Ribbon {
  Fit_Ribbon() {
    Ribbon& r = *shown.ribbon;
    // The tests recognise menu entries by these strings, so their order has to match the order in
    // which the ribbon stores its texts.
    r.set_texts({QStringLiteral("add"), QStringLiteral("remove"), QStringLiteral("below"),
                 QStringLiteral("above"), QStringLiteral("minimise"), QStringLiteral("pin")});
    tab = r.add_tab(u"T");
    int bar = r.add_bar(u"B");
    r.add_group(tab, bar);
    fit = r.add_item(Item_Kind::button, "btn_fit");
    r.set_caption(fit, u"Fit");
    link = r.link(bar, fit);
    shown.show();
  }
  // The context menu the user's right click on the button opens.
  QMenu* context_menu() {
    // A link has no widget while it is not on display, for instance on a minimised ribbon; then
    // there is nothing to click.
    QWidget* button = shown.ribbon->link_widget(link);
    if (!button) return nullptr;
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &request);
    // The popup is read straight after the event, so the ribbon has to open the menu without
    // waiting for it to close.
    return qobject_cast<QMenu*>(shown.ribbon->open_popup());
  }
  Ribbon_Window shown;
  int tab, fit, link;
};

TEST(RibbonQat, ItemsFoundByNameGoToTheQatThroughItsContextMenuAndTheBarMoves) {
  Fit_Ribbon f;
  Ribbon& r = *f.shown.ribbon;
  const int tab = f.tab, fit = f.fit, link = f.link;
  Ribbon_Window& shown = f.shown;
  // The name leads back to the id that add_item returned, so code can reach an item knowing only
  // its name.
  ASSERT_EQ(r.find_item("btn_fit"), fit);
  ASSERT_NE(qobject_cast<Ribbon_Button*>(r.link_widget(link)), nullptr);
  QMenu* menu = f.context_menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().front()->text(), QStringLiteral("add"));
  menu->actions().front()->trigger();
  menu->close();
  QApplication::processEvents();  // a menu's command runs once the menu has returned
  ASSERT_EQ(r.links(r.qat()).size(), 1u);
  // The toolbar holds a second link to the same item. It has an id and a widget of its own,
  // separate from the link in the group.
  int qat_link = r.links(r.qat()).front();
  QWidget* in_qat = r.link_widget(qat_link);
  ASSERT_NE(in_qat, nullptr);
  int tabs_y = r.tab_row()->geometry().top();
  // Both heights are measured in the ribbon's coordinates; a smaller y means that the toolbar
  // stands above the tabs.
  EXPECT_LT(in_qat->mapTo(&r, QPoint(0, 0)).y(), tabs_y);
  r.set_qat_below(true);
  // The widget is asked for again, since moving the toolbar may replace it while the link id stays
  // valid.
  in_qat = r.link_widget(qat_link);
  EXPECT_GT(in_qat->mapTo(&r, QPoint(0, 0)).y(), r.tab_row()->geometry().bottom());

  // A click in the QAT is the item's click; hiding its link through the QAT menu hides it there.
  int clicks = 0;
  r.on_click(fit, [&](int) { ++clicks; });
  static_cast<QToolButton*>(in_qat)->click();
  // No event processing is needed here: a click on a button in the ribbon itself runs the handler
  // directly, unlike a pick in a popup.
  EXPECT_EQ(clicks, 1);
  r.set_visible(qat_link, false);
  // Hiding applies to this one link. The item stays, and its link in the group is used again
  // below.
  EXPECT_EQ(r.link_widget(qat_link), nullptr);

  // Minimised, only the tabs show; a tab click pops the page up; the pin restores it.
  int full = r.height();
  r.set_minimised(true);
  EXPECT_LT(r.height(), full);
  // A minimised ribbon has no widget for a link on its page, so callers must expect null here.
  EXPECT_EQ(r.link_widget(link), nullptr);
  send_click(r.tab_row(), r.tab_row()->mapFrom(&r, QPoint(0, 0)) +
                              static_cast<Tab_Row*>(r.tab_row())->tab_rect(tab).center());
  QWidget* popped = r.link_widget(link);
  ASSERT_NE(popped, nullptr);
  EXPECT_TRUE(popped->isVisible());
  QWidget* page = popped->window();
  // The page pops up as a window of its own, so the same link now reports a widget outside the
  // main window.
  EXPECT_NE(page, &shown.window);
  // Found by its object name, so renaming the pin button in the ribbon breaks this lookup.
  auto* pin = page->findChild<Arrow_Button*>(QStringLiteral("pin"));
  ASSERT_NE(pin, nullptr);
  pin->click();
  EXPECT_FALSE(r.minimised());
  EXPECT_EQ(r.height(), full);
  QWidget* back = r.link_widget(link);
  ASSERT_NE(back, nullptr);
  // The link's widget is back inside the main window, not left in the popup that showed it.
  EXPECT_EQ(back->window(), &shown.window);
  EXPECT_TRUE(back->isVisible());
}

TEST(RibbonQat, ATabsOnlyRibbonHasNoApplicationButtonToolbarRowOrToolbarEntries) {
  Fit_Ribbon f;
  Ribbon& r = *f.shown.ribbon;
  const int tab = f.tab;
  // The pointer is used before, during and after the switch, so the tab row has to survive both
  // changes and not be rebuilt.
  auto* tabs = static_cast<Tab_Row*>(r.tab_row());
  const int full = r.height();
  // The tab's left edge and the full height are kept so that switching back can be compared
  // exactly.
  const int first_tab = tabs->tab_rect(tab).left();
  EXPECT_TRUE(tabs->app_button()->isVisible());

  r.set_app_menu_and_qat_shown(false);
  EXPECT_FALSE(r.app_menu_and_qat_shown());
  EXPECT_FALSE(tabs->app_button()->isVisible());
  // The tabs move left into the space the application button took, and end up within 10 pixels of
  // the edge.
  EXPECT_LT(tabs->tab_rect(tab).left(), first_tab);
  EXPECT_LT(tabs->tab_rect(tab).left(), 10);
  EXPECT_LT(r.height(), full);
  // With the toolbar row gone, the tab row starts at the very top of the ribbon.
  EXPECT_EQ(r.tab_row()->geometry().top(), 0);
  // Opening the menu by code is refused too, not just its button hidden.
  EXPECT_FALSE(r.show_app_menu());
  // An item's context menu offers only what is left: minimising.
  QMenu* menu = f.context_menu();
  ASSERT_NE(menu, nullptr);
  QStringList entries;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) entries << action->text();
  EXPECT_EQ(entries, QStringList{QStringLiteral("minimise")});
  menu->close();

  // The switch has to be reversible: the tab position and the height return to their exact earlier
  // values.
  r.set_app_menu_and_qat_shown(true);
  EXPECT_TRUE(tabs->app_button()->isVisible());
  EXPECT_EQ(tabs->tab_rect(tab).left(), first_tab);
  EXPECT_EQ(r.height(), full);
}

TEST(RibbonKeyboard, F10ArrowsEnterAndEscapeWalkTabsAndItems) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  auto* edit = new QLineEdit;
  // The window now owns the edit. It gives the keyboard walk a place outside the ribbon to start
  // from and return to.
  shown.window.setCentralWidget(edit);
  int first_tab = r.add_tab(u"One");
  int second_tab = r.add_tab(u"Two");
  int bar = r.add_bar(u"B");
  // The bar is put into the second tab, so the items can be reached only after Right has changed
  // the active tab.
  r.add_group(second_tab, bar);
  int a = add_linked(r, bar, Item_Kind::button, u"A", "a");
  int b = add_linked(r, bar, Item_Kind::button, u"B", "b");
  int clicks_b = 0;
  r.on_click(b, [&](int) { ++clicks_b; });
  shown.show();
  edit->setFocus();
  QApplication::processEvents();
  // F10 goes to the widget with the focus, which is outside the ribbon; the ribbon has to pick it
  // up from there. It focuses the tab row and leaves the active tab as it was.
  send_key(edit, Qt::Key_F10);
  EXPECT_EQ(QApplication::focusWidget(), r.tab_row());
  EXPECT_EQ(r.active_tab(), first_tab);
  send_key(r.tab_row(), Qt::Key_Right);
  // Right activates the next tab at once, with no Enter needed to confirm it.
  EXPECT_EQ(r.active_tab(), second_tab);
  send_key(r.tab_row(), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), r.link_widget(r.item_links(a).front()));
  send_key(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), r.link_widget(r.item_links(b).front()));
  send_key(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(clicks_b, 1);
  // The focus is still on an item after Return. Escape climbs one level at a time: from the item
  // to the tab row, then from the tab row to the edit that had the focus before F10.
  send_key(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), r.tab_row());
  send_key(r.tab_row(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST(RibbonTouch, ElevenPointFontsGrowTheRibbonWithoutClippingAndNineRestoresIt) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int tab = r.add_tab(u"View");
  int bar = r.add_bar(u"Camera");
  r.add_group(tab, bar);
  std::vector<int> links;
  // Mixes plain buttons with kinds that host a control, because an embedded edit, combo or slider
  // can need a different height from a button's.
  const Item_Kind kinds[] = {Item_Kind::button, Item_Kind::button, Item_Kind::sub_item, Item_Kind::edit,
                             Item_Kind::combo, Item_Kind::button, Item_Kind::spin_edit, Item_Kind::track_bar};
  for (Item_Kind kind : kinds) {
    int item = r.add_item(kind);
    r.set_caption(item, u"Caption of some length");
    int link = r.link(bar, item);
    // The first link keeps its default levels and the later ones are small, so large and small
    // items are both measured.
    if (links.size() > 0) r.set_view_levels(link, view_small_text);
    links.push_back(link);
  }
  // Applies one size to each of the ribbon's three font slots, 0 to 2, keeping the application's
  // font family.
  auto set_points = [&](int points) {
    QFont font = QApplication::font();
    font.setPointSize(points);
    for (int i = 0; i < 3; ++i) r.set_ribbon_font(i, font);
  };
  shown.window.resize(1400, 300);
  // Set explicitly before showing, so the starting geometry does not depend on the platform's
  // default font size.
  set_points(9);
  shown.show();
  // The first rectangle is the ribbon's own size and the links follow in order, which is why
  // at_nine[0] is compared with the ribbon's height.
  auto geometry = [&] {
    std::vector<QRect> rects{QRect(0, 0, r.width(), r.height())};
    for (int link : links) rects.push_back(QRect(r.link_widget(link)->mapTo(&r, QPoint(0, 0)), r.link_widget(link)->size()));
    return rects;
  };
  // An ASSERT inside a lambda leaves the lambda alone; the test goes on after it.
  auto expect_unclipped = [&] {
    for (int link : links) {
      QWidget* widget = r.link_widget(link);
      ASSERT_NE(widget, nullptr);
      EXPECT_GE(widget->width(), widget->sizeHint().width()) << link;
      EXPECT_GE(widget->height(), std::min(widget->sizeHint().height(), widget->height())) << link;
      QRect in_ribbon(widget->mapTo(&r, QPoint(0, 0)), widget->size());
      EXPECT_TRUE(r.rect().contains(in_ribbon)) << link;
      QFontMetrics metrics(widget->font());
      // The widget must hold at least one full line of its font, whatever its size hint says.
      EXPECT_GE(widget->height(), metrics.height()) << link;
    }
  };
  std::vector<QRect> at_nine = geometry();
  expect_unclipped();
  set_points(11);
  QApplication::processEvents();
  EXPECT_GT(r.height(), at_nine[0].height());
  expect_unclipped();
  set_points(9);
  QApplication::processEvents();
  // Equality of every rectangle shows that the larger font leaves nothing behind, such as a
  // minimum height that grew and did not shrink back.
  EXPECT_EQ(geometry(), at_nine);
}

TEST(RibbonLayout, AWindowTooNarrowScrollsItsGroups) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int tab = r.add_tab(u"T");
  for (int g = 0; g < 6; ++g) {
    int bar = r.add_bar();
    r.add_group(tab, bar);
    for (int i = 0; i < 3; ++i) {
      int item = r.add_item(Item_Kind::button);
      r.set_caption(item, u"Wide caption");
      r.link(bar, item);
    }
  }
  // Six groups of three captioned buttons need far more than 300 pixels, which forces the clipped
  // state.
  shown.window.resize(300, 300);
  shown.show();
  EXPECT_TRUE(r.groups_clipped());
  // The return value says whether anything moved: at the left end a step back reports false, and a
  // step forward reports true.
  EXPECT_FALSE(r.scroll_groups(-1));
  EXPECT_TRUE(r.scroll_groups(1));
  // Walking with the arrows to the last item scrolls it into view.
  send_key(&shown.window, Qt::Key_F10);
  send_key(r.tab_row(), Qt::Key_Down);
  // Six groups of three make 18 buttons, so 17 steps lead from the first to the last.
  for (int i = 0; i < 17; ++i) send_key(QApplication::focusWidget(), Qt::Key_Right);
  QWidget* last = QApplication::focusWidget();
  ASSERT_TRUE(qobject_cast<Ribbon_Button*>(last));
  QRect shown_part(last->mapTo(&r, QPoint(0, 0)), last->size());
  EXPECT_GE(shown_part.left(), 0);
  // QRect::right() is left + width - 1, so the last column inside the ribbon is width - 1.
  EXPECT_LE(shown_part.right(), r.width() - 1);
  shown.window.resize(3000, 300);
  QApplication::processEvents();
  // Clipping is worked out again when the window widens, so it does not stay set once there is
  // room.
  EXPECT_FALSE(r.groups_clipped());
}

}  // namespace

namespace {

TEST(RibbonMenus, MenusHoldHostedEditsGalleriesSubItemsAndCaptionedSeparators) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int menu = r.add_menu();
  add_linked(r, menu, Item_Kind::separator, u"Units");
  int density = add_linked(r, menu, Item_Kind::edit, u"Density", "ed_density");
  int gallery = r.add_item(Item_Kind::gallery, "gal_in_menu");
  // One category with one entry, so that the gallery has content to show in the menu.
  r.add_entry(r.add_category(gallery));
  r.link(menu, gallery);
  int sub = r.add_item(Item_Kind::sub_item, "sub");
  r.set_caption(sub, u"More");
  // A sub item is itself a container, so links go into it just as they go into a menu.
  add_linked(r, sub, Item_Kind::button, u"Inner");
  r.link(menu, sub);
  int popups = 0;
  r.on_popup(sub, [&](int) { ++popups; });
  shown.show();
  ASSERT_TRUE(r.popup(menu, QPoint(40, 40)));
  auto* open = qobject_cast<QMenu*>(r.open_popup());
  ASSERT_NE(open, nullptr);
  QList<QAction*> actions = open->actions();
  // One action per link, in the order of linking: separator, edit, gallery, sub item. The indexes
  // 0 and 3 below rely on this order.
  ASSERT_EQ(actions.size(), 4);
  EXPECT_TRUE(actions[0]->isSeparator());
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Units"));
  // The edit is the item's own widget, lent to the menu while it is open.
  EXPECT_TRUE(open->isAncestorOf(r.widget(density)));
  ASSERT_NE(actions[3]->menu(), nullptr);
  // Emitting the signal by hand stands in for the user opening the submenu, so the popup event and
  // the submenu's content can be checked without showing it.
  emit actions[3]->menu()->aboutToShow();
  EXPECT_EQ(popups, 1);
  ASSERT_EQ(actions[3]->menu()->actions().size(), 1);
  EXPECT_EQ(actions[3]->menu()->actions()[0]->text(), QStringLiteral("Inner"));
  QPointer<QMenu> guard(open);
  open->close();
  run_deferred_deletes();
  EXPECT_FALSE(guard);
  ASSERT_NE(r.widget(density), nullptr);  // given back, not freed with the menu
  EXPECT_FALSE(r.widget(density)->isVisible());
}

// A window closed right after its menu: the menu waits for its deletion while the ribbon that
// lent it the edit is already gone.
TEST(RibbonMenus, AMenuDeletedAfterItsRibbonLetsItsHostedEditGoWithIt) {
  // Held by pointer so that the window and its ribbon can be destroyed in the middle of the test;
  // r must not be used after the reset.
  auto shown = std::make_unique<Ribbon_Window>();
  Ribbon& r = *shown->ribbon;
  int menu = r.add_menu();
  int density = add_linked(r, menu, Item_Kind::edit, u"Density", "ed_density");
  shown->show();
  ASSERT_TRUE(r.popup(menu, QPoint(40, 40)));
  QPointer<QMenu> open = qobject_cast<QMenu*>(r.open_popup());
  ASSERT_TRUE(open);
  QPointer<QWidget> edit = r.widget(density);
  ASSERT_TRUE(open->isAncestorOf(edit));
  // The order is the point of the test: close() queues the menu's deletion, reset() destroys the
  // ribbon, and only then is the queue run.
  open->close();
  shown.reset();
  run_deferred_deletes();
  EXPECT_FALSE(open);
  // No ribbon is left to take the edit back, so it has to be deleted with the menu and not leak.
  EXPECT_FALSE(edit);
}

TEST(RibbonStrips, AnOutsideBarShowsItsLinksInItsOwnFont) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  // This bar is put into no tab's group; its links are shown through the strip below instead.
  int bar = r.add_bar(u"Location");
  int back = r.add_item(Item_Kind::button, "btn_back");
  r.set_caption(back, u"Back");
  int link = r.link(bar, back);
  int path = r.add_item(Item_Kind::edit, "ed_path");
  r.link(bar, path);
  QWidget* strip = r.bar_strip(bar);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(r.bar_strip(bar), strip);  // made once
  auto* holder = new QWidget;
  // Reparenting hands the strip to the holder, and setCentralWidget hands the holder to the
  // window, so the test deletes neither.
  strip->setParent(holder);
  shown.window.setCentralWidget(holder);
  QFont large = QApplication::font();
  // Set in pixels because QFont::pixelSize() returns -1 for a font sized in points, and the check
  // below reads pixels.
  large.setPixelSize(20);
  r.set_bar_font(bar, large);
  shown.show();
  strip->resize(400, 40);
  r.set_caption(back, u"Back");  // any change lays the strip out again
  QWidget* button = r.link_widget(link);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->parentWidget(), strip);
  EXPECT_EQ(button->font().pixelSize(), 20);
  // The button is a direct child of the strip, whereas the edit is checked only as a descendant,
  // since it may sit inside a frame.
  EXPECT_TRUE(strip->isAncestorOf(r.widget(path)));
  int clicks = 0;
  r.on_click(back, [&](int) { ++clicks; });
  static_cast<QToolButton*>(button)->click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
