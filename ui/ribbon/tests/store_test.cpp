// The image store, screen tips from keys, the popup adapter and the rounding picker.

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "foundation/change_colours.h"
#include "ribbon_test_support.h"
#include "ribbon_widgets.h"
#include "ui/ribbon/image_store.h"
#include "ui/ribbon/popup_adapter.h"
#include "ui/ribbon/round_picker.h"
#include "ui/ribbon/screen_tips.h"

namespace {

// One store shared by the tests that call this. The application has to exist first because pixmaps
// need it, and the store is never deleted, so no pixmap is destroyed during static destruction
// after the application.
Tdlg_storage& store() {
  test_application();
  static Tdlg_storage* instance = new Tdlg_storage;
  return *instance;
}

TEST(ImageStore, EveryIndexHasAPictureOfItsListsSizeAndNamedOnesDiffer) {
  Tdlg_storage& s = store();
  // What a list has to hold: its number of pictures and the side of each square picture in pixels.
  struct List_Case {
    const Image_List* list;
    int count;
    int size;
  };
  const List_Case lists[] = {{&s.img_small, 318, 16}, {&s.img_large, 175, 32}, {&s.animation, 15, 32},
                             {&s.images_grid, 7, 20}, {&s.images_liczby, 7, 16}, {&s.images_colours, 11, 16},
                             {&s.img_wariant, 5, 16}, {&s.img_print, 18, 16}, {&s.img_info, 2, 12}};
  for (const List_Case& c : lists) {
    // ASSERT, because the loop below relies on the count being right.
    ASSERT_EQ(c.list->count(), c.count);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(c.list->image(i).size(), QSize(c.size, c.size)) << i;
    // The count is the first index past the end. It and -1 give a null pixmap, so a caller may
    // pass an index that has no picture.
    EXPECT_TRUE(c.list->image(c.count).isNull());
    EXPECT_TRUE(c.list->image(-1).isNull());
  }
  // These two lists exist but hold nothing, so any index into them is out of range.
  EXPECT_EQ(s.images_tree_multi.count(), 0);
  EXPECT_EQ(s.images_btn_type.count(), 0);
  // Compares each pair once: seven indexes give 7 * 6 / 2 = 21 comparisons. The indexes must be
  // distinct, or a picture would be compared with itself and fail.
  auto all_differ = [](const Image_List& list, std::vector<int> indexes) {
    for (size_t i = 0; i < indexes.size(); ++i)
      for (size_t j = i + 1; j < indexes.size(); ++j)
        EXPECT_NE(list.image(indexes[i]).toImage(), list.image(indexes[j]).toImage())
            << indexes[i] << " and " << indexes[j];
  };
  all_differ(s.img_small, {0, 1, 2, 3, 91, 4, 52, 53, 25, 51, 32, 49, 30, 50, 31, 57, 58, 71, 72, 75, 76, 77, 78,
                           79, 80, 81, 84, 85, 86, 87, 88, 89, 129, 170, 171, 172, 173, 250, 289, 107, 108,
                           109, 110, 111, 5});
  all_differ(s.img_large, {4, 49, 50, 74, 82, 83, 0});
  all_differ(s.images_liczby, {0, 1, 2, 3, 4, 5, 6});
  all_differ(s.images_grid, {0, 1, 2, 3, 4, 5, 6});
  all_differ(s.animation, {0, 1, 7, 14});
}

// The grid's header menu takes picture i for its command i: after the column grid's five
// commands, expand all and collapse all are one picture of a branch whose box shows a plus or a
// minus, differing in that sign only.
TEST(ImageStore, TheGridMenusTreeCommandsDifferOnlyInTheirSign) {
  Tdlg_storage& s = store();
  // Both pictures are brought to the same format, so comparing pixels compares plain ARGB values.
  const QImage expand = s.images_grid.image(5).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage collapse = s.images_grid.image(6).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(expand.size(), collapse.size());
  int differ = 0;
  for (int y = 0; y < expand.height(); ++y)
    for (int x = 0; x < expand.width(); ++x) differ += expand.pixel(x, y) != collapse.pixel(x, y);
  // Some difference is required, or the two commands would look alike. The upper limit of 20 out
  // of 20 x 20 = 400 pixels keeps the rest of the picture the same.
  EXPECT_GT(differ, 0);
  EXPECT_LE(differ, 20) << "pixels of 400";
}

TEST(ImageStore, IndicatorsPaintedInTurnShowSuccessiveFramesAndTheCounterWraps) {
  Tdlg_storage& s = store();
  // 40 x 40 is larger than a frame, so the frame is centred with a margin of (40 - 32) / 2 = 4 on
  // each side.
  QWidget first;
  first.resize(40, 40);
  QWidget second;
  second.resize(20, 50);  // narrower than a frame: its left edge is cut, (20 - 32) / 2 = -6
  auto paint = [&](QWidget& indicator) {
    QImage image(indicator.size(), QImage::Format_ARGB32);
    // Magenta shows through wherever progress_draw leaves a pixel unpainted, so the comparison
    // also proves that the whole background is filled.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    s.progress_draw(&indicator, painter);
    return image;
  };
  // Builds the expected picture on its own: the widget's background colour, then the frame at the
  // given corner. It takes the colour from the first widget, which holds for the second too while
  // both use the default palette.
  auto frame_at = [&](int frame, QSize size, QPoint at) {
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), first.palette().color(first.backgroundRole()));
    painter.drawPixmap(at, s.animation.image(frame));
    return image;
  };
  // The animation has 15 frames, 0 to 14. Starting at 13, the two paints use 13 and 14 and the
  // counter returns to 0. The counter is static and shared, so each paint advances it whichever
  // widget is drawn.
  Tdlg_storage::set_animation_frame(13);
  EXPECT_EQ(paint(first), frame_at(13, first.size(), QPoint(4, 4)));
  // The vertical offset is (50 - 32) / 2 = 9.
  EXPECT_EQ(paint(second), frame_at(14, second.size(), QPoint(-6, 9)));
  EXPECT_EQ(Tdlg_storage::animation_frame(), 0);
  EXPECT_EQ(paint(first), frame_at(0, first.size(), QPoint(4, 4)));
  EXPECT_EQ(Tdlg_storage::animation_frame(), 1);
}

// Each change-kind button is a legend of the 3D view: its swatch, shown or not, carries the face
// colour the view draws that kind in (the geometry change both sides), and the image of a kind
// that is not shown is an empty box, no mark in it.
TEST(ImageStore, ChangeKindSwatchesCarryTheViewsColoursAndTheOffImageIsEmpty) {
  Tdlg_storage& s = store();
  namespace cc = change_colours;
  // One change kind: the index of its unticked picture and the flags whose colours its left and
  // right halves show.
  struct Kind_Case {
    int image;
    uint32_t left_flags;
    uint32_t right_flags;
  };
  const Kind_Case kinds[] = {{76, cc::added, cc::added},
                             {77, cc::properties, cc::properties},
                             {78, cc::deleted, cc::deleted},
                             {79, cc::identity_or_material, cc::identity_or_material},
                             {80, cc::geometry_older, cc::geometry_newer},
                             {81, cc::unchanged, cc::unchanged}};
  // Compares colours as "#rrggbb" text, which drops the alpha and makes a failure readable.
  const auto rgb = [](cc::Colour c) { return QColor(c.r, c.g, c.b).name().toStdString(); };
  for (const Kind_Case& k : kinds) {
    // The ticked pictures lie eight places after the unticked ones, so 76 to 81 pair with 84 to
    // 89.
    for (const int offset : {0, 8}) {
      const int index = k.image + offset;
      const QImage image = s.img_small.image(index).toImage().convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(image.size(), QSize(16, 16)) << index;
      // Inside the box's rim, clear of the tick: left and right of the middle row.
      EXPECT_EQ(image.pixelColor(2, 8).name().toStdString(), rgb(cc::face_of(k.left_flags))) << index;
      EXPECT_EQ(image.pixelColor(13, 8).name().toStdString(), rgb(cc::face_of(k.right_flags))) << index;
      // Counts the paper-coloured pixels in the 4 x 4 block in the middle of the box, x and y from
      // 6 to 9. An empty box has all 16, and a tick has to cover at least one.
      int paper = 0;
      for (int y = 6; y <= 9; ++y)
        for (int x = 6; x <= 9; ++x) paper += image.pixel(x, y) == qRgb(0xFD, 0xFD, 0xFD);
      if (offset == 0)
        EXPECT_EQ(paper, 16) << index << ": the middle of an unticked box holds no mark";
      else
        EXPECT_LT(paper, 16) << index << ": a ticked box is filled";
    }
  }
}

TEST(ImageStore, TheSkinSlotOwnsWhatItHolds) {
  test_application();
  QPointer<QObject> skin;
  {
    // The store ends with this block and has to take the skin with it.
    Tdlg_storage local;
    auto owned = std::make_unique<QObject>();
    // Taken before the move, since owned is null afterwards. The QPointer does not keep the object
    // alive; it just shows when it is deleted.
    skin = owned.get();
    local.set_skin(std::move(owned));
    EXPECT_EQ(local.skin(), skin.data());
  }
  EXPECT_FALSE(skin);
}

// The texts that the keys below refer to: "btn_open" for the title and "btn_open.hint" for the
// description.
struct Tip_Texts : Application_First {
  Tip_Texts() {
    strings.set("btn_open", u"Open");
    strings.set("btn_open.hint", u"Opens a model.");
  }
  Strings strings;
};

TEST(ScreenTips, HintTextHasTheShortcutOnlyWhenThereIsOne) {
  Tip_Texts t;
  // The expected text is the title, the shortcut in brackets if there is one, a "|" and the hint.
  // 16463 reads as Ctrl+O, 112 as F1, and 0 as no shortcut, which leaves out the brackets. A null
  // hint key leaves nothing after the "|", which stays.
  const std::pair<ScreenTipKeys, QString> table[] = {
      {{16463, u"btn_open", u"btn_open", u"btn_open.hint"}, QStringLiteral("Open  (Ctrl+O)|Opens a model.")},
      {{0, u"btn_open", u"btn_open", u"btn_open.hint"}, QStringLiteral("Open|Opens a model.")},
      {{112, nullptr, u"btn_open", nullptr}, QStringLiteral("Open  (F1)|")},
  };
  for (const auto& [keys, expected] : table) EXPECT_EQ(screen_tip_text(keys, t.strings), expected);

  QWidget control;
  // The two halves part ways on a widget: the title with its shortcut becomes the tool tip and the
  // hint becomes the status tip.
  set_control_tip(&control, table[0].first, t.strings);
  EXPECT_EQ(control.toolTip(), QStringLiteral("Open  (Ctrl+O)"));
  EXPECT_EQ(control.statusTip(), QStringLiteral("Opens a model."));
  QAction action(nullptr);
  // An action also takes the shortcut itself, so it can be triggered by the key, whereas the
  // widget merely names it in the tip.
  set_control_tip(&action, table[0].first, t.strings);
  EXPECT_EQ(action.statusTip(), QStringLiteral("Opens a model."));
  EXPECT_EQ(action.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
}

TEST(ScreenTips, ItemsGetTipsCaptionsShortcutsAndGlyphsOverTheTipBackground) {
  Tip_Texts t;
  Tdlg_storage& s = store();
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  r.set_image_lists(&s.img_small, &s.img_large);
  ScreenTipKeys keys{16463, u"btn_open", u"btn_open", u"btn_open.hint"};

  int plain = r.add_item(Item_Kind::button);
  // The button has no caption yet, so it takes the title. The true argument lets it take the
  // shortcut as well; the false case further down leaves the shortcut empty.
  set_screen_tip(r, plain, keys, true, t.strings);
  int tip = r.tip_of(plain);
  ASSERT_GT(tip, 0);
  EXPECT_EQ(r.caption(plain), u"Open");
  EXPECT_EQ(r.tip_title(tip), u"Open");
  EXPECT_EQ(r.tip_description(tip), u"Opens a model.");
  EXPECT_EQ(r.shortcut(plain), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_TRUE(r.tip_glyph(tip).isNull());  // no picture: no glyph
  set_screen_tip(r, plain, keys, true, t.strings);
  // A second call reuses the existing tip, so refreshing the texts does not pile up tips.
  EXPECT_EQ(r.tip_of(plain), tip);  // an item with a tip keeps it
  EXPECT_TRUE(r.tool_tip(plain).contains(QStringLiteral("Opens a model.")));

  int has_key = r.add_item(Item_Kind::button);
  r.set_shortcut(has_key, QKeySequence(Qt::Key_F5));
  set_screen_tip(r, has_key, keys, true, t.strings);
  // A shortcut the item already has wins over the one in the keys, so F5 stays.
  EXPECT_EQ(r.shortcut(has_key), QKeySequence(Qt::Key_F5));
  int no_use = r.add_item(Item_Kind::button);
  set_screen_tip(r, no_use, keys, false, t.strings);
  EXPECT_TRUE(r.shortcut(no_use).isEmpty());

  // A transparent picture leaves the tip background showing.
  int clear = r.add_item(Item_Kind::button);
  QPixmap transparent(16, 16);
  transparent.fill(Qt::transparent);
  r.set_glyphs(clear, transparent, QPixmap());
  set_screen_tip(r, clear, keys, true, t.strings);
  // A fully transparent picture over the background must give exactly the background, which is
  // picture 53 of the small list.
  EXPECT_EQ(r.tip_glyph(r.tip_of(clear)).toImage().convertToFormat(QImage::Format_ARGB32),
            s.img_small.image(53).toImage().convertToFormat(QImage::Format_ARGB32));

  // Only a large picture: scaled to 16 pixels, not cut to its top-left quarter.
  int large_only = r.add_item(Item_Kind::button);
  QPixmap large(32, 32);
  large.fill(Qt::blue);
  {
    // The painter must end before the pixmap is handed on, so it lives in a block of its own.
    QPainter painter(&large);
    painter.fillRect(0, 0, 16, 16, Qt::red);
  }
  r.set_glyphs(large_only, QPixmap(), large);
  set_screen_tip(r, large_only, keys, true, t.strings);
  QImage glyph = r.tip_glyph(r.tip_of(large_only)).toImage();
  ASSERT_EQ(glyph.size(), QSize(16, 16));
  // Halving the picture leaves red in 0 to 7 and blue beyond, so (12, 12) is blue and (3, 3) is
  // red. A cut to the top-left 16 pixels would be red at both points.
  EXPECT_EQ(QColor(glyph.pixel(12, 12)), QColor(Qt::blue));
  EXPECT_EQ(QColor(glyph.pixel(3, 3)), QColor(Qt::red));

  // An index outside its list draws nothing.
  int outside = r.add_item(Item_Kind::button);
  // 318 and 175 are the sizes of the small and the large list, so each is the first index past its
  // end.
  r.set_images(outside, 318, 175);
  EXPECT_TRUE(r.glyph(outside, false).isNull());
  EXPECT_TRUE(r.glyph(outside, true).isNull());
}

// A tip carries its picture as PNG inside its text: the shown ribbon's buttons and hosted controls
// make it only when the tip is asked for, and then show the whole tip, picture included.
TEST(ScreenTips, ShownTipsAreMadeWhenFirstAskedFor) {
  Tip_Texts t;
  Tdlg_storage& s = store();
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  r.set_image_lists(&s.img_small, &s.img_large);
  ScreenTipKeys keys{16463, u"btn_open", u"btn_open", u"btn_open.hint"};
  const int tab = r.add_tab(u"T");
  const int bar = r.add_bar(u"B");
  r.add_group(tab, bar);
  // The items need a picture, or their tips would carry no PNG and the check for one below would
  // fail.
  QPixmap glyph(16, 16);
  glyph.fill(Qt::darkCyan);
  const int button = r.add_item(Item_Kind::button);
  r.set_glyphs(button, glyph, QPixmap());
  const int edit = r.add_item(Item_Kind::edit);
  r.set_glyphs(edit, glyph, QPixmap());
  for (int item : {button, edit}) {
    set_screen_tip(r, item, keys, true, t.strings);
    r.link(bar, item);
  }
  shown.show();
  // Waits until the window is really on screen, up to a fixed limit, since the tips are to be
  // shown over it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window, test_support::event_bound_ms));

  // The widget that shows an item's tip: the button itself, the control a frame hosts.
  const auto tip_widget = [&](int item) {
    return item == button ? r.link_widget(r.item_links(item).front()) : r.widget(item);
  };
  // Sends the event Qt sends when the mouse rests on a widget, then waits for the tip. The text is
  // read before the tip is hidden, and an empty string is returned if none appeared, so the
  // caller's comparison fails.
  const auto ask_tip = [](QWidget* target) {
    const QPoint at(4, target->height() / 2);
    QHelpEvent ask(QEvent::ToolTip, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &ask);
    const bool shown_tip =
        QTest::qWaitFor([] { return QToolTip::isVisible(); }, test_support::event_bound_ms);
    const QString text = QToolTip::text();
    QToolTip::hideText();
    return shown_tip ? text : QString();
  };
  for (int item : {button, edit}) {
    SCOPED_TRACE(item == button ? "button" : "hosted edit");
    const QString tip = r.tool_tip(item);
    ASSERT_TRUE(tip.contains(QStringLiteral("data:image/png;base64,")));
    QWidget* target = tip_widget(item);
    ASSERT_NE(target, nullptr);
    // The widget's own toolTip property stays empty: the text is built in answer to the event, and
    // the PNG is not encoded just to show the ribbon.
    EXPECT_TRUE(target->toolTip().isEmpty()) << "made at start-up";
    EXPECT_EQ(ask_tip(target), tip);
    // A change refreshes the widgets: the tip is made again, with the new shortcut.
    r.set_shortcut(item, QKeySequence(Qt::Key_F6));
    QApplication::processEvents();
    // Fetched again, because the refresh may have replaced the widget.
    target = tip_widget(item);
    ASSERT_NE(target, nullptr);
    const QString changed = r.tool_tip(item);
    // Makes sure the new shortcut really changes the text; otherwise a stale tip would pass the
    // next check.
    EXPECT_NE(changed, tip);
    EXPECT_EQ(ask_tip(target), changed);
  }
}

// A widget that also accepts popup adapters and remembers, without owning them, which one it was
// given for its cells and which for its header.
struct Fake_Grid : QWidget, Popup_Host {
  void set_cell_popup(Popup_Adapter* adapter) override { cell = adapter; }
  void set_header_popup(Popup_Adapter* adapter) override { header = adapter; }
  Popup_Adapter* cell = nullptr;
  Popup_Adapter* header = nullptr;
};

TEST(PopupAdapter, PopupReturnsBeforeTheMenuClosesAndAGoneControlDoesNothing) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int menu = r.add_menu();
  add_linked(r, menu, Item_Kind::button, u"Hide");
  auto* control = new QWidget;
  // The control has to be inside the window before its adapter is made, because the adapter takes
  // that window as its parent.
  shown.window.setCentralWidget(control);
  shown.show();
  auto* adapter = new Popup_Adapter(control, &r, menu);
  EXPECT_EQ(adapter->parent(), &shown.window);
  adapter->Popup(20, 20);
  auto* open = qobject_cast<QMenu*>(r.open_popup());
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->isVisible());  // still open: Popup did not wait for it
  open->close();
  QApplication::processEvents();

  auto* grid = new Fake_Grid;
  grid->setParent(control);
  auto* grid_adapter = new Popup_Adapter(grid, &r, menu);
  // Constructing the adapter is enough to register it on a control that is a Popup_Host, and the
  // same adapter serves cells and header.
  EXPECT_EQ(grid->cell, grid_adapter);
  EXPECT_EQ(grid->header, grid_adapter);

  // The control is recreated: the adapter (owned by the window) stays and does nothing.
  auto* view = new QWidget(control);
  auto* orphan = new Popup_Adapter(view, &r, menu);
  // The adapter belongs to the window and not to the view, so it outlives the view and has to
  // notice that its control is gone.
  delete view;
  orphan->Popup(10, 10);
  // Accepts a hidden popup as well as none, because the menu closed earlier may still be known to
  // the ribbon.
  EXPECT_TRUE(!r.open_popup() || !r.open_popup()->isVisible());
}

TEST(PopupAdapter, LinkCollectionHelpersFreeItemsOrDropUnnamedLinks) {
  Ribbon_Window shown;
  Ribbon& r = *shown.ribbon;
  int menu = r.add_menu();
  int named = r.add_item(Item_Kind::button, "btn_hide_selected");
  int unnamed = r.add_item(Item_Kind::button);
  r.link(menu, named);
  r.link(menu, unnamed);
  // Linked twice on purpose: both links to the unnamed item have to go, not just the first one
  // found.
  r.link(menu, unnamed);
  remove_unnamed_bar_item_links(r, menu);
  ASSERT_EQ(r.links(menu).size(), 1u);
  EXPECT_EQ(r.link_item(r.links(menu).front()), named);
  // Dropping unnamed links leaves their items alive, whereas clear_bar_item_links below also frees
  // the items it unlinks.
  EXPECT_TRUE(r.exists(unnamed));
  clear_bar_item_links(r, menu);
  EXPECT_TRUE(r.links(menu).empty());
  EXPECT_FALSE(r.exists(named));
}

// A shown ribbon with a button that drops down an empty gallery. The picker is given only the
// button, finds the gallery through it and fills it.
struct Picker_Fixture {
  Picker_Fixture() {
    strings.set("TXT_PRECISION", u"Precision");
    Ribbon& r = *shown.ribbon;
    int tab = r.add_tab(u"T");
    int bar = r.add_bar(u"B");
    r.add_group(tab, bar);
    button = r.add_item(Item_Kind::button, "btn_round");
    gallery = r.add_item(Item_Kind::gallery, "gal_round");
    r.set_drop_down(button, gallery);
    r.set_button_style(button, Button_Style::drop_down);
    r.link(bar, button);
    shown.show();
  }
  // Picks by the user's route: open the drop-down, click the entry, then process events so that
  // the queued click handler runs. The popup is opened anew each time because a pick closes it.
  void pick(int index, const Round_Picker& picker) {
    shown.ribbon->drop_down(button);
    auto* popup = qobject_cast<Gallery_Popup*>(shown.ribbon->open_popup());
    // A failed ASSERT returns from this helper only, so the calling test goes on and fails at its
    // next check.
    ASSERT_NE(popup, nullptr);
    send_click(popup->view(), popup->view()->entry_rect(picker.items()[index]).center());
    QApplication::processEvents();
  }
  std::vector<bool> selection(const Round_Picker& picker) {
    std::vector<bool> result;
    for (int item : picker.items()) result.push_back(shown.ribbon->selected(item));
    return result;
  }
  Strings strings;
  Ribbon_Window shown;
  int button, gallery;
};

TEST(RoundPicker, PicksSelectTheDigitAndAllBelowAndFireEachTime) {
  Picker_Fixture f;
  // Declared after the fixture and therefore destroyed before the ribbon it works on.
  Round_Picker picker(*f.shown.ribbon, f.button, &store().images_liczby, f.strings);
  Ribbon& r = *f.shown.ribbon;
  ASSERT_EQ(picker.items().size(), 7u);
  ASSERT_EQ(r.categories(f.gallery).size(), 1u);
  int category = r.categories(f.gallery).front();
  EXPECT_EQ(r.caption(category), u"Precision");
  EXPECT_TRUE(r.header_visible(category));
  // Seven columns for seven entries put the digits 0 to 6 in a single row.
  EXPECT_EQ(r.gallery_columns(f.gallery), 7);
  EXPECT_EQ(r.tag(picker.items()[6]), 6);
  // The starting value is 0, which already marks the first entry.
  EXPECT_EQ(f.selection(picker), (std::vector<bool>{true, false, false, false, false, false, false}));
  int changes = 0;
  picker.OnChange = [&](Round_Picker& sender) {
    EXPECT_EQ(&sender, &picker);
    ++changes;
  };
  f.pick(3, picker);
  EXPECT_EQ(picker.value(), 3);
  EXPECT_EQ(changes, 1);
  // A value of n selects the entries 0 to n, so 3 gives four selected ones. The marks show a range
  // although a single entry was clicked.
  EXPECT_EQ(f.selection(picker), (std::vector<bool>{true, true, true, true, false, false, false}));
  // Picking the current value again still fires OnChange and must not toggle the entry off.
  f.pick(3, picker);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(f.selection(picker), (std::vector<bool>{true, true, true, true, false, false, false}));
  // Setting the value by code moves the marks but stays silent, so an owner can load a stored
  // value without its own handler being called.
  picker.set_value(5);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(f.selection(picker), (std::vector<bool>{true, true, true, true, true, true, false}));
}

TEST(RoundPicker, WithoutADropDownGalleryItOnlyKeepsItsValue) {
  Picker_Fixture f;
  Ribbon& r = *f.shown.ribbon;
  // This button has no drop-down gallery, so the picker has nothing to fill: no items, and 0 as
  // the gallery's id.
  int plain = r.add_item(Item_Kind::button);
  Round_Picker picker(r, plain, &store().images_liczby, f.strings);
  EXPECT_TRUE(picker.items().empty());
  EXPECT_EQ(picker.gallery(), 0);
  picker.set_value(4);
  EXPECT_EQ(picker.value(), 4);
  // The fixture's own gallery belongs to another button and has to stay untouched.
  EXPECT_TRUE(r.categories(f.gallery).empty());
}

}  // namespace
