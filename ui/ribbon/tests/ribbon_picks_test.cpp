// Commands picked in the ribbon's popups with the mouse, each opening a modal dialog that the user
// closes by clicking it. A press outside a popup still open closes that popup, inside the
// dialog's own event loop: a popup whose handler were still on the stack under the command would
// be freed there (the sanitizer builds show it).

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ribbon_impl.h"
#include "ribbon_test_support.h"
#include "ribbon_widgets.h"

namespace {

// A modal dialog closed as a user closes it: clicked on its button on the turns of its own event
// loop until it has gone (the first click may only close a popup still open over the window).
void run_clicked_dialog(QWidget* parent) {
  QDialog dialog(parent);
  dialog.resize(220, 120);
  auto* close = new QPushButton(QStringLiteral("Close"), &dialog);
  close->setGeometry(60, 40, 100, 30);
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
  auto* clicker = new QTimer(&dialog);
  int clicks = 0;
  QObject::connect(clicker, &QTimer::timeout, &dialog, [&] {
    if (QApplication::activeModalWidget() != &dialog) return;
    if (++clicks > 3) dialog.reject();  // a bound: the test then fails on what it checks
    else QTest::mouseClick(close, Qt::LeftButton);
  });
  clicker->start(0);
  dialog.exec();
}

// A ribbon with one kind of each popup, every pick running `command`.
struct Pick_Ribbon {
  Pick_Ribbon() {
    Ribbon& r = *shown.ribbon;
    r.set_texts({QStringLiteral("add"), QStringLiteral("remove"), QStringLiteral("below"),
                 QStringLiteral("above"), QStringLiteral("minimise"), QStringLiteral("pin")});
    const int tab = r.add_tab(u"Home");
    const int bar = r.add_bar(u"Tools");
    r.add_group(tab, bar);

    about = command_item(u"About");
    r.link(r.app_menu(), about);
    help = r.add_item(Item_Kind::sub_item, "help");
    r.set_caption(help, u"Help");
    r.link(r.app_menu(), help);
    r.link(help, command_item(u"Manual"));

    tools = r.add_item(Item_Kind::sub_item, "tools");
    r.set_caption(tools, u"Tools");
    r.link(bar, tools);
    r.link(tools, command_item(u"Measure"));

    split = command_item(u"Split");
    r.set_button_style(split, Button_Style::drop_down);
    const int split_menu = r.add_menu();
    r.link(split_menu, command_item(u"Second"));
    r.set_drop_down(split, split_menu);
    r.link(bar, split);

    gallery = r.add_item(Item_Kind::gallery, "gallery");
    r.set_caption(gallery, u"Styles");
    const int category = r.add_category(gallery);
    for (int e = 0; e < 3; ++e) {
      const int entry = r.add_entry(category);
      QPixmap picture(24, 24);
      picture.fill(Qt::darkCyan);
      r.set_entry_glyph(entry, picture);
      r.on_click(entry, [this](int) { command(); });
      r.on_context(entry, [this](int, QPoint) { command(); });
      entries.push_back(entry);
    }
    r.link(gallery, command_item(u"More styles"));
    r.link(bar, gallery);

    // The quick access toolbar holds more than its row shows: the rest is in its menu.
    for (int i = 0; i < 30; ++i) r.link(r.qat(), command_item(u"Quick"));
    last_quick = r.links(r.qat()).back();

    shown.window.resize(420, 300);
    shown.show();
  }

  int command_item(std::u16string_view caption) {
    Ribbon& r = *shown.ribbon;
    const int item = r.add_item(Item_Kind::button);
    r.set_caption(item, caption);
    r.on_click(item, [this](int) { command(); });
    return item;
  }

  void command() {
    ++commands;
    if (QApplication::activePopupWidget()) popups_open_at_command = true;
    run_clicked_dialog(&shown.window);
  }

  Ribbon& ribbon() { return *shown.ribbon; }
  QWidget* open_popup() { return ribbon().open_popup(); }
  QWidget* button_of(int item) { return ribbon().link_widget(ribbon().item_links(item).front()); }

  // The button of a caption in the open popup.
  QWidget* popup_button(const QString& caption) {
    QWidget* popup = open_popup();
    if (!popup) return nullptr;
    for (Ribbon_Button* button : popup->findChildren<Ribbon_Button*>())
      if (button->text() == caption) return button;
    return nullptr;
  }

  // Clicks the last action of a caption in the open menu (in the quick access menu the commands
  // follow the toolbar's check boxes); false when there is none.
  bool pick_in_menu(const QString& caption) {
    auto* menu = qobject_cast<QMenu*>(open_popup());
    if (!menu) return false;
    QAction* found = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == caption) found = action;
    if (!found) return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
    return true;
  }

  Ribbon_Window shown;
  int about = 0, help = 0, tools = 0, split = 0, gallery = 0, last_quick = 0;
  std::vector<int> entries;
  int commands = 0;
  bool popups_open_at_command = false;
};

TEST(RibbonPicks, ACommandPickedInAnyPopupRunsOnceEveryPopupHasClosed) {
  struct Case {
    const char* name;
    bool closes;  // the pick closes the popups (a right click on an entry leaves them open)
    std::function<bool(Pick_Ribbon&)> pick;  // opens the popup and picks in it
  };
  auto open_app_menu = [](Pick_Ribbon& f) {
    QTest::mouseClick(static_cast<Tab_Row*>(f.ribbon().tab_row())->app_button(), Qt::LeftButton);
    return f.open_popup() != nullptr;
  };
  auto click = [](QWidget* widget, QPoint at = {}) {
    if (!widget) return false;
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    return true;
  };
  auto gallery_view = [](Pick_Ribbon& f) {
    auto* popup = qobject_cast<Gallery_Popup*>(f.open_popup());
    return popup ? popup->view() : nullptr;
  };
  const Case cases[] = {
      {"application menu", true,
       [&](Pick_Ribbon& f) { return open_app_menu(f) && click(f.popup_button(QStringLiteral("About"))); }},
      {"application menu's sub-menu", true,
       [&](Pick_Ribbon& f) {
         return open_app_menu(f) && click(f.popup_button(QStringLiteral("Help"))) &&
                f.pick_in_menu(QStringLiteral("Manual"));
       }},
      {"drop-down", true,
       [&](Pick_Ribbon& f) { return click(f.button_of(f.tools)) && f.pick_in_menu(QStringLiteral("Measure")); }},
      {"split button's arrow", true,
       [&](Pick_Ribbon& f) {
         auto* button = static_cast<Ribbon_Button*>(f.button_of(f.split));
         return click(button, button->arrow_rect().center()) && f.pick_in_menu(QStringLiteral("Second"));
       }},
      {"gallery entry", true,
       [&](Pick_Ribbon& f) {
         if (!click(f.button_of(f.gallery))) return false;
         Gallery_View* view = gallery_view(f);
         return view && click(view, view->entry_rect(f.entries[1]).center());
       }},
      {"gallery entry's right click", false,
       [&](Pick_Ribbon& f) {
         if (!click(f.button_of(f.gallery))) return false;
         Gallery_View* view = gallery_view(f);
         if (!view) return false;
         QTest::mouseClick(view, Qt::RightButton, {}, view->entry_rect(f.entries[2]).center());
         return true;
       }},
      {"gallery's item below the pictures", true,
       [&](Pick_Ribbon& f) {
         return click(f.button_of(f.gallery)) && click(f.popup_button(QStringLiteral("More styles")));
       }},
      {"quick access menu", true,
       [&](Pick_Ribbon& f) {
         auto* qat = f.ribbon().findChild<Qat_Row*>();
         return qat && click(qat->menu_button()) && f.pick_in_menu(QStringLiteral("Quick"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pick_Ribbon f;
    ASSERT_TRUE(c.pick(f));
    ASSERT_TRUE(process_events_until([&] { return f.commands > 0 && !QApplication::activeModalWidget(); }));
    run_deferred_deletes();
    EXPECT_EQ(f.commands, 1);
    if (c.closes) {
      EXPECT_FALSE(f.popups_open_at_command);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_EQ(f.open_popup(), nullptr);
    }
    // The ribbon still answers: the same popup opens and picks again.
    f.commands = 0;
    ASSERT_TRUE(c.pick(f));
    ASSERT_TRUE(process_events_until([&] { return f.commands > 0 && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(f.commands, 1);
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    run_deferred_deletes();
  }
}

}  // namespace
