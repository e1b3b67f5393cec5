// ribbon-shot OUT_DIR [--scheme NAME] [--touch] [--show]: builds, through the ribbon's calls, a
// ribbon with every item kind and writes ribbon.png, ribbon-touch.png, ribbon-narrow.png,
// gallery-open.png, app-menu-open.png, menu-open.png, tip.png, minimised-open.png and rounding-open.png for each
// scheme (one folder per scheme unless --scheme names one). --show then opens the window to try
// it by hand (--touch: in the touch layout).

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/localisation.h"
#include "ui/ribbon/image_store.h"
#include "ui/ribbon/recent_files.h"
#include "ui/ribbon/ribbon.h"
#include "ui/ribbon/round_picker.h"
#include "tool_start.h"
#include "ui/ribbon/screen_tips.h"

namespace {

// The bench's own texts, entered into a private table as the program's language file would.
void enter_texts(Strings& strings) {
  // The keys must match those that build passes to set_screen_tip and strings.get: a button's own
  // key for its text, the same key with ".hint" for the tip's body, and "tip.footer" for the
  // footer line.
  const std::pair<const char*, const char16_t*> texts[] = {
      {"btn_open", u"Open"},
      {"btn_open.hint", u"Opens a model file (IFC, zipped IFC) or a project."},
      {"btn_add_files", u"Add files"},
      {"btn_add_files.hint", u"Adds further models to the ones open."},
      {"btn_fit", u"Fit view"},
      {"btn_fit.hint", u"Shows the whole model."},
      {"TXT_PRECISION", u"Decimal places"},
      {"tip.footer", u"Press F1 for more help."},
  };
  for (const auto& [key, text] : texts) strings.set(key, text);
}

// One window with its ribbon, and the item ids that shoot needs once build has returned. Members
// are destroyed in reverse order, so the picker goes first, while the ribbon it was built on still
// exists; keep it declared after the window.
struct Shot_Window {
  QMainWindow window;
  // Not owned here: setMenuWidget hands the ribbon to the window, which deletes it.
  Ribbon* ribbon = nullptr;
  // The three ids are 0 until build fills them in; shoot passes them to drop_down and item_links.
  int gallery_button = 0;
  int open_button = 0;
  int rounding_button = 0;
  std::unique_ptr<Round_Picker> picker;
};

// The view levels and the group start are set on the link that link() returns, not on the item, so
// they describe this one placement on the bar.
void add_small(Ribbon& ribbon, int bar, const char16_t* caption, int image, bool begin = false) {
  int item = ribbon.add_item(Item_Kind::button);
  ribbon.set_caption(item, caption);
  ribbon.set_images(item, image, -1);
  int link = ribbon.link(bar, item);
  ribbon.set_view_levels(link, view_small_text | view_small_icon);
  ribbon.set_begin_group(link, begin);
}

// Fills the ribbon in one pass between begin_update and end_update. Bars, menus, sub-items and
// galleries all serve as the first argument of link(), and one item may be linked in several
// places. The ribbon is given pointers into the store, so the store has to outlive the window;
// main declares it outside both uses.
void build(Shot_Window& shot, Tdlg_storage& store, Strings& strings, QStatusBar* status) {
  Ribbon& r = *shot.ribbon;
  r.begin_update();
  r.set_image_lists(&store.img_small, &store.img_large);
  r.set_texts({QStringLiteral("Add to Quick Access Toolbar"), QStringLiteral("Remove from Quick Access Toolbar"),
               QStringLiteral("Show below the ribbon"), QStringLiteral("Show above the ribbon"),
               QStringLiteral("Minimise the ribbon"), QStringLiteral("Keep the ribbon open")});
  int view = r.add_tab(u"View");
  int objects = r.add_tab(u"Objects");
  r.add_tab(u"Measure");
  r.add_tab(u"Changes");
  // Runs long after build has returned: status is copied as a pointer, and r refers to the ribbon
  // itself rather than to a local. The caption is read at the click, so a later change of caption
  // shows in the message, which stays for 3000 ms.
  auto report = [status, &r](int id) {
    status->showMessage(QString::fromStdU16String(u"Clicked: " + r.caption(id)), 3000);
  };

  // File: a split button with a menu, a large button, a sub-item.
  int file = r.add_bar(u"File");
  r.add_group(view, file);
  int open = r.add_item(Item_Kind::button, "btn_open");
  r.set_images(open, 4, -1);
  set_screen_tip(r, open, {0x4000 | 'O', u"btn_open", u"btn_open", u"btn_open.hint"}, true, strings);
  r.set_tip_footer(r.tip_of(open), strings.get("tip.footer"), QColor(0x80, 0x80, 0x80));
  r.on_click(open, report);
  // This menu has two users: btn_open drops it here and btn_cut drops it on the Display bar. An
  // entry added to it appears under both.
  int open_menu = r.add_menu();
  shot.open_button = open;
  r.set_drop_down(open, open_menu);
  r.set_button_style(open, Button_Style::drop_down);
  int add = r.add_item(Item_Kind::button, "btn_add_files");
  r.set_images(add, 52, -1);
  set_screen_tip(r, add, {0, u"btn_add_files", u"btn_add_files", u"btn_add_files.hint"}, true, strings);
  r.on_click(add, report);
  int revision = r.add_item(Item_Kind::button, "btn_open_revision");
  r.set_caption(revision, u"Open revision");
  r.set_images(revision, 4, -1);
  r.link(open_menu, revision);
  r.link(open_menu, add);
  int recent_caption = r.add_item(Item_Kind::separator);
  r.set_caption(recent_caption, u"Recent");
  r.link(open_menu, recent_caption);
  // A sub-item is an item and a container at once: the file names are linked into it, and it is
  // itself linked into the open menu, the File bar and the application menu. Its entries are
  // therefore entered only once.
  int recent = r.add_item(Item_Kind::sub_item, "sub_recent");
  r.set_caption(recent, u"Recent files");
  r.set_images(recent, 25, 25);
  for (const char16_t* name : {u"office.ifc", u"bridge.ifczip"}) {
    int entry = r.add_item(Item_Kind::button);
    r.set_caption(entry, name);
    r.on_click(entry, report);
    r.link(recent, entry);
  }
  r.link(open_menu, recent);
  r.link(file, open);
  r.link(file, add);
  // The small-text level goes to the File bar's link alone; the links of the same sub-item in the
  // menus are not given it.
  r.set_view_levels(r.link(file, recent), view_small_text);

  // Camera: a large button, small view buttons in columns, check and radio buttons by image.
  int camera = r.add_bar(u"Camera");
  r.add_group(view, camera);
  int fit = r.add_item(Item_Kind::button, "btn_fit");
  r.set_images(fit, 51, 4);
  set_screen_tip(r, fit, {0x70 + 5, u"btn_fit", u"btn_fit", u"btn_fit.hint"}, true, strings);
  r.on_click(fit, report);
  r.link(camera, fit);
  add_small(r, camera, u"Default", 51);
  add_small(r, camera, u"Front", 32);
  add_small(r, camera, u"Top", 30);
  add_small(r, camera, u"Left", 50);
  add_small(r, camera, u"Right", 31);
  add_small(r, camera, u"Back", 49);
  int perspective = r.add_item(Item_Kind::button, "btn_perspective");
  r.set_caption(perspective, u"Perspective");
  r.set_images(perspective, 1, -1);
  // The image is the only state kept for this button: each click reads the small image and sets
  // the other one. It starts at 1, so the first click gives 0 and the second gives 1 again.
  r.on_click(perspective, [&r](int id) { r.set_images(id, r.small_image(id) == 1 ? 0 : 1, -1); });
  int link = r.link(camera, perspective);
  r.set_view_levels(link, view_small_text);
  r.set_begin_group(link, true);
  // std::pair deduces its types by value, so both captions decay to const char16_t* and the two
  // pairs have one type although the texts differ in length. A braced list in a range-for needs
  // that.
  for (auto [caption, image] : {std::pair{u"Orbit", 3}, std::pair{u"Walk", 2}}) {
    int radio = r.add_item(Item_Kind::button);
    r.set_caption(radio, caption);
    r.set_images(radio, image, -1);
    r.set_view_levels(r.link(camera, radio), view_small_text);
  }

  // Display: checked buttons, a sub-item, a captioned separator, static text, combo, track bar.
  int display = r.add_bar(u"Display");
  // The group's id is used like an item's: on_click takes it, and report then asks for its
  // caption.
  int display_group = r.add_group(view, display);
  r.set_group_caption_button(display_group, true);
  r.on_click(display_group, report);
  int move = r.add_item(Item_Kind::button, "btn_move");
  r.set_caption(move, u"Move mode");
  r.set_images(move, 72, -1);
  r.set_button_style(move, Button_Style::checked);
  r.set_down(move, true);
  r.link(display, move);
  int colour = r.add_item(Item_Kind::sub_item, "sub_colour");
  r.set_caption(colour, u"Selection colour");
  r.set_images(colour, 171, -1);
  for (auto [caption, image] : {std::pair{u"Orange", 171}, std::pair{u"Green", 172}}) {
    int choice = r.add_item(Item_Kind::button);
    r.set_caption(choice, caption);
    r.set_images(choice, image, -1);
    r.link(colour, choice);
  }
  r.set_view_levels(r.link(display, colour), view_small_text);
  int options = r.add_item(Item_Kind::separator);
  r.set_caption(options, u"Quality");
  r.link(display, options);
  int level = r.add_item(Item_Kind::combo, "cb_level");
  // The cast is unchecked and rests on the item having been added as Item_Kind::combo. Changing
  // the kind means changing this cast as well; the same holds for the QLineEdit cast of the find
  // box.
  auto* combo = static_cast<QComboBox*>(r.widget(level));
  combo->addItems({QStringLiteral("Coarse"), QStringLiteral("Normal"), QStringLiteral("Fine")});
  // Indexes count from 0, so 1 selects "Normal". The entries have to be added first, since an
  // empty combo box has no index 1.
  combo->setCurrentIndex(1);
  r.link(display, level);
  int spread = r.add_item(Item_Kind::track_bar, "tb_spread");
  r.set_caption(spread, u"Spread");
  // The range comes before the value, because a value is held to the range in force: 30 lies
  // within 0 to 100 and stays as it is.
  r.set_range(spread, 0, 100);
  r.set_track_ticks(spread, 10, 20);
  r.set_value(spread, 30);
  r.link(display, spread);
  int state = r.add_item(Item_Kind::static_text, "st_state");
  r.set_caption(state, u"3 storeys");
  r.link(display, state);
  int split_small = r.add_item(Item_Kind::button, "btn_cut");
  r.set_caption(split_small, u"Cut");
  r.set_images(split_small, 75, -1);
  r.set_button_style(split_small, Button_Style::checked_drop_down);
  r.set_drop_down(split_small, open_menu);
  r.set_view_levels(r.link(display, split_small), view_small_text);
  // Looks up the link made on the line before. front() needs at least one link, so this cannot
  // move above the link call.
  r.set_begin_group(r.item_links(split_small).front(), true);

  // Changes: a gallery button and a rounding picker.
  int changes = r.add_bar(u"Changes");
  r.add_group(view, changes);
  int gallery = r.add_item(Item_Kind::gallery, "gal_changes");
  r.set_caption(gallery, u"Change kinds");
  r.set_images(gallery, 75, 82);
  r.set_gallery_columns(gallery, 3, 2);
  const std::pair<const char16_t*, std::vector<std::pair<const char16_t*, int>>> categories[] = {
      {u"Geometry", {{u"Added", 84}, {u"Deleted", 86}, {u"Changed", 88}}},
      {u"Data", {{u"Properties", 85}, {u"Layers", 87}, {u"Unchanged", 89}}},
  };
  // Two levels: each outer row becomes a category and each inner pair an entry in it, six entries
  // in all. The entry's number is an index into the list given to its category, here the small
  // images.
  for (const auto& [caption, items] : categories) {
    int category = r.add_category(gallery);
    r.set_caption(category, caption);
    r.set_category_text(category, Gallery_Text::caption_and_description);
    r.set_category_image_position(category, Image_Position::left);
    r.set_category_images(category, &store.img_small);
    for (const auto& [name, image] : items) {
      int entry = r.add_entry(category);
      r.set_caption(entry, name);
      r.set_description(entry, u"changes shown");
      r.set_entry_image(entry, image);
      r.on_click(entry, report);
    }
  }
  // Selects "Added", the first entry of the first category. Both front() calls rely on the loop
  // above having filled the gallery.
  r.set_selected(r.entries(r.categories(gallery).front()).front(), true);
  int reset = r.add_item(Item_Kind::button, "btn_reset_changes");
  r.set_caption(reset, u"Show all kinds");
  r.set_images(reset, 25, -1);
  // The gallery is a link target too: this button belongs to the gallery itself and not to one of
  // its categories. The quick access toolbar links the same button again further down.
  r.link(gallery, reset);
  r.link(changes, gallery);
  shot.gallery_button = gallery;
  int rounding = r.add_item(Item_Kind::button, "btn_rounding");
  r.set_caption(rounding, u"Rounding");
  r.set_images(rounding, 129, 83);
  // This gallery is not linked to a bar; it is reached only as the drop-down of the rounding
  // button.
  int digits = r.add_item(Item_Kind::gallery, "gal_rounding");
  r.set_drop_down(rounding, digits);
  r.set_button_style(rounding, Button_Style::drop_down);
  r.link(changes, rounding);
  shot.rounding_button = rounding;
  // Kept in shot and not in a local, which would be destroyed at the end of build, before a
  // picture is taken or the window is tried by hand.
  shot.picker = std::make_unique<Round_Picker>(r, rounding, &store.images_liczby, strings);
  shot.picker->set_value(2);
  int find = r.add_item(Item_Kind::edit, "ed_find");
  r.set_caption(find, u"Find");
  static_cast<QLineEdit*>(r.widget(find))->setPlaceholderText(QStringLiteral("name or GUID"));
  r.link(changes, find);
  int decimals = r.add_item(Item_Kind::spin_edit, "se_decimals");
  r.set_caption(decimals, u"Decimals");
  r.set_range(decimals, 0, 6);
  r.set_value(decimals, 9);  // clamped to 6
  r.link(changes, decimals);

  // Objects tab: one bar, so switching tabs shows something else.
  int select = r.add_bar(u"Selection");
  r.add_group(objects, select);
  add_small(r, select, u"Previous", 57);
  add_small(r, select, u"Next", 58);
  add_small(r, select, u"Close", 250);

  // Quick access toolbar: two links and one added later, as the user's "add to" does.
  r.link(r.qat(), open);
  r.link(r.qat(), fit);
  r.link(r.qat(), reset);

  // Application menu and help button.
  r.link(r.app_menu(), open);
  r.link(r.app_menu(), add);
  r.link(r.app_menu(), recent);
  int close = r.add_item(Item_Kind::button, "btn_close");
  r.set_caption(close, u"Close");
  r.set_images(close, 250, -1);
  r.set_begin_group(r.link(r.app_menu(), close), true);
  r.set_app_pane_header(u"Recent files");
  r.add_app_entry(u"office.ifc", u"/home/user/models/office.ifc", true);
  r.add_app_entry(u"bridge.ifczip", u"/home/user/models/bridge.ifczip", false);
  r.add_app_entry(u"plant-rev3.ifc", u"/home/user/models/plant-rev3.ifc", false);
  r.set_app_pins_shown(true);
  int help = r.add_item(Item_Kind::button, "btn_help");
  r.set_caption(help, u"Help");
  r.set_images(help, 289, -1);
  r.set_shortcut(help, shortcut_from_code(0x70));
  r.on_click(help, report);
  r.set_help_button(help);
  // The File and Changes bars, which hold the buttons that shoot drops down, are on this tab.
  r.set_active_tab(view);
  r.end_update();
}

// Sets one font for the ribbon's three font slots, the application menu and the menus. In this
// tool the touch layout is simply this call with 11 points instead of 9. Naming the family keeps
// the pictures from following the desktop's default font; where it is not installed, Qt
// substitutes another.
void set_fonts(Ribbon& ribbon, int points) {
  QFont font(QStringLiteral("DejaVu Sans"), points);
  for (int i = 0; i < 3; ++i) ribbon.set_ribbon_font(i, font);
  ribbon.set_app_menu_font(font);
  ribbon.set_menu_font(font);
}

// Handling one event can post others, such as a layout request followed by a paint, so the queue
// is emptied several times. It returns once nothing is pending and does not wait for timers that
// are still running.
void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The window with the open popup painted where it shows on the screen.
QImage with_popup(QWidget& window, QWidget* popup) {
  // grab() renders the window and its child widgets but not other top-level windows, so an open
  // popup has to be grabbed separately and painted in.
  QImage base = window.grab().toImage();
  // With no popup the result is the window alone.
  if (!popup) return base;
  // The popup's place relative to the window, from the screen positions of both: a popup at (300,
  // 250) over a window at (100, 100) lands at (200, 150).
  QPoint at = popup->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
  QImage picture = popup->grab().toImage();
  // The picture grows to the right and downwards when the popup reaches past the window: with a
  // base 420 high, a popup at y = 300 that is 200 high gives 500.
  int height = std::max(base.height(), at.y() + picture.height());
  int width = std::max(base.width(), at.x() + picture.width());
  QImage out(width, height, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels; the parts that neither the window nor the popup
  // covers would otherwise show garbage.
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, base);
  painter.drawImage(at, picture);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  // drawRect with a one-pixel pen covers one column and one row more than the rectangle's size.
  // For a popup 200 wide the unadjusted outline would fall on column 200, just outside 0 to 199.
  painter.drawRect(QRect(at, picture.size()).adjusted(0, 0, -1, -1));
  return out;
}

// The format follows from the path's suffix. The folder must exist already, as QImage::save does
// not create it. A failure is printed and returned, and the caller goes on.
bool save(const QImage& image, const QString& path) {
  bool ok = image.save(path);
  std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", path.toLocal8Bit().constData(), image.width(), image.height());
  return ok;
}

// Takes one window through a series of states: change something, settle, grab, and close the popup
// before the next state. The steps build on one another, so moving one can change the pictures
// after it. ok &= does not short-circuit, so a failed save leaves the remaining pictures to be
// taken.
bool shoot(const QString& folder, const char* scheme, Tdlg_storage& store, Strings& strings) {
  Shot_Window shot;
  auto* ribbon = new Ribbon;
  shot.ribbon = ribbon;
  // The window takes ownership of the menu widget, the central widget and the status bar, which is
  // why none of them is deleted here.
  shot.window.setMenuWidget(ribbon);
  auto* area = new QLabel;
  area->setMinimumHeight(120);
  area->setAutoFillBackground(true);
  shot.window.setCentralWidget(area);
  shot.window.setStatusBar(new QStatusBar);
  ribbon->set_scheme(scheme);
  set_fonts(*ribbon, 9);
  build(shot, store, strings, shot.window.statusBar());
  shot.window.resize(1180, 300);
  shot.window.show();
  settle();
  // Creates missing parent folders too and succeeds when the folder is already there, so a second
  // run writes over the first one's pictures.
  QDir().mkpath(folder);
  bool ok = save(shot.window.grab().toImage(), folder + QStringLiteral("/ribbon.png"));
  set_fonts(*ribbon, 11);
  shot.window.resize(1280, 330);
  settle();
  ok &= save(shot.window.grab().toImage(), folder + QStringLiteral("/ribbon-touch.png"));
  // Back to the normal size, or the narrow picture and those after it would carry the touch fonts.
  set_fonts(*ribbon, 9);
  shot.window.resize(520, 300);
  settle();
  ok &= save(shot.window.grab().toImage(), folder + QStringLiteral("/ribbon-narrow.png"));
  // The full width again, and more height than in the first picture, which leaves room for the
  // popups inside the window.
  shot.window.resize(1180, 420);
  settle();
  // The picture depends on this call returning while the popup is still open; a drop-down with an
  // event loop of its own would hold up the run here.
  ribbon->drop_down(shot.gallery_button);
  settle();
  ok &= save(with_popup(shot.window, ribbon->open_popup()), folder + QStringLiteral("/gallery-open.png"));
  ribbon->close_popups();
  settle();
  ribbon->show_app_menu();
  settle();
  ok &= save(with_popup(shot.window, ribbon->open_popup()), folder + QStringLiteral("/app-menu-open.png"));
  ribbon->close_popups();
  settle();
  ribbon->drop_down(shot.open_button);
  settle();
  ok &= save(with_popup(shot.window, ribbon->open_popup()), folder + QStringLiteral("/menu-open.png"));
  ribbon->close_popups();
  settle();
  // Minimised: only the tabs; a tab click pops the page up with its pin.
  ribbon->set_minimised(true);
  settle();
  QWidget* tabs = ribbon->tab_row();
  // The middle of the row is the fallback, kept when the scan below meets no tab.
  QPoint on_tab(tabs->width() / 2, tabs->height() / 2);
  // Steps along the row's middle line, 4 pixels at a time, up to the first point on a tab. tab_at
  // is asked in the ribbon's coordinates, while on_tab stays in the row's own, as the mouse event
  // needs.
  for (int x = 0; x < tabs->width(); x += 4)
    if (ribbon->tab_at(tabs->mapTo(ribbon, QPoint(x, tabs->height() / 2)))) {
      // Moves 8 pixels in from the tab's edge: a first hit at x = 60 gives a press at x = 68.
      on_tab = QPoint(x + 8, tabs->height() / 2);
      break;
    }
  // sendEvent delivers at once and does not take ownership, so an event on the stack is right
  // here; postEvent would need one on the heap.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(on_tab), QPointF(tabs->mapToGlobal(on_tab)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tabs, &press);
  settle();
  // The popped-up page is searched for by its traits: a visible top-level widget, other than the
  // window, whose parent is the ribbon. If several fit, the last one found is used.
  QWidget* page = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top != &shot.window && top->parentWidget() == ribbon) page = top;
  ok &= save(with_popup(shot.window, page), folder + QStringLiteral("/minimised-open.png"));
  ribbon->close_popups();
  ribbon->set_minimised(false);
  settle();
  // The screen tip of the split button, as the mouse resting on it shows it.
  if (QWidget* button = ribbon->link_widget(ribbon->item_links(shot.open_button).front())) {
    // A point 4 pixels from the button's left edge and just below its last row. The event goes
    // straight to the button, so the position need not lie inside it.
    const QPoint at(4, button->height());
    QHelpEvent rest(QEvent::ToolTip, at, button->mapToGlobal(at));
    // Sent directly, the request for a tip does not wait for the delay that a resting mouse has.
    QApplication::sendEvent(button, &rest);
    settle();
    // Qt offers no public access to its tip window, so it is recognised by the name of its
    // internal class, QTipLabel.
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("QTipLabel") && top->isVisible()) tip = top;
    ok &= save(with_popup(shot.window, tip), folder + QStringLiteral("/tip.png"));
    QToolTip::hideText();
    settle();
  }
  ribbon->drop_down(shot.rounding_button);
  settle();
  ok &= save(with_popup(shot.window, ribbon->open_popup()), folder + QStringLiteral("/rounding-open.png"));
  ribbon->close_popups();
  settle();
  // The recent-file views over a list of five paths: the application menu's pane and a menu.
  Ost_config_list recent(13);
  // The list is declared outside the two blocks below because both views are given its address.
  // The "&" in the first path is the character Qt's menus read as a shortcut mark, so the pictures
  // show how such a name comes out.
  for (const char16_t* path : {u"/home/user/models/R&D centre.ifc", u"/home/user/models/bridge.ifczip",
                               u"/srv/shared/school/school-arch.ifc", u"/home/user/models/office.ifc",
                               u"/home/user/models/site plan.ifc"})
    recent.add(path);
  {
    // The block ends the pane's life after its popup has been closed and before the second view is
    // built on the same list.
    LastOpenedFilesExtraPane pane(*ribbon);
    pane.set_recent_list(&recent);
    ribbon->show_app_menu();
    settle();
    ok &= save(with_popup(shot.window, ribbon->open_popup()), folder + QStringLiteral("/recent-pane.png"));
    ribbon->close_popups();
    settle();
  }
  {
    const int menu = ribbon->add_menu();
    LastOpenedFilesMenu files(*ribbon, menu);
    files.set_caption(u"Recent files");
    files.set_recent_list(&recent);
    // Replaces the button's drop-down for the rest of this window's life, so this step has to
    // follow menu-open.png, which shows the menu from build.
    ribbon->set_drop_down(shot.open_button, menu);
    ribbon->drop_down(shot.open_button);
    settle();
    ok &= save(with_popup(shot.window, ribbon->open_popup()), folder + QStringLiteral("/recent-menu.png"));
    ribbon->close_popups();
    settle();
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr char usage[] = "ribbon-shot OUT_DIR [--scheme NAME] [--touch] [--show]";
  // Help and a missing folder are dealt with before QApplication is created, so these answers need
  // no display.
  if (asks_for_help(argc, argv)) return print_usage(usage, true);
  if (argc < 2 || is_option(argv[1])) return print_usage(usage);
  QApplication app(argc, argv);
  QString out = QString::fromLocal8Bit(argv[1]);
  std::string only;
  bool touch = false;
  bool show = false;
  for (int i = 2; i < argc; ++i) {
    // A --scheme at the very end has no name after it, fails this test and falls through to the
    // usage message.
    if (!std::strcmp(argv[i], "--scheme") && i + 1 < argc)
      only = argv[++i];
    else if (!std::strcmp(argv[i], "--touch"))
      touch = true;
    else if (!std::strcmp(argv[i], "--show"))
      show = true;
    else
      return print_usage(usage);
  }
  // Refused before a window is built or a folder created.
  if (!only.empty() && !is_ribbon_scheme_name(only)) {
    std::fprintf(stderr, "unknown scheme %s (Blue, Silver, LightGray, Black)\n", only.c_str());
    return 2;
  }
  Tdlg_storage store;
  // The global points at a local object. It is cleared before main returns, so that it does not
  // dangle while the locals are destroyed.
  dlg_storage = &store;
  Strings strings;
  enter_texts(strings);
  bool ok = true;
  // Keep this list in step with the names is_ribbon_scheme_name accepts: a name accepted there but
  // absent here would match no pass of the loop, and the run would end with 0 and no pictures.
  const char* schemes[] = {"Blue", "Silver", "LightGray", "Black"};
  for (const char* scheme : schemes) {
    if (!only.empty() && only != scheme) continue;
    // With OUT_DIR "shots", a full run writes shots/Blue/ribbon.png and so on; with --scheme Blue
    // the file is shots/ribbon.png.
    ok &= shoot(only.empty() ? out + QLatin1Char('/') + QLatin1String(scheme) : out, scheme, store, strings);
  }
  // Tells whether all the pictures were saved. With --show it is replaced by the event loop's exit
  // code.
  int result = ok ? 0 : 1;
  if (show) {
    // A fresh window, as those in shoot are gone by now. The block destroys it before the global
    // image store is cleared.
    Shot_Window shot;
    auto* ribbon = new Ribbon;
    shot.ribbon = ribbon;
    shot.window.setMenuWidget(ribbon);
    auto* area = new QLineEdit;
    shot.window.setCentralWidget(area);
    shot.window.setStatusBar(new QStatusBar);
    ribbon->set_scheme(only.empty() ? "Blue" : only);
    // --touch matters only for this window; shoot takes its pictures in both font sizes
    // regardless.
    set_fonts(*ribbon, touch ? 11 : 9);
    build(shot, store, strings, shot.window.statusBar());
    shot.window.resize(1180, 360);
    shot.window.show();
    // Runs until the window is closed, since Qt by default quits with the last one.
    result = app.exec();
  }
  dlg_storage = nullptr;
  return result;
}
