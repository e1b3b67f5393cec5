// corvane-view driven with the mouse through its ribbon: the application menu, every drop-down
// and sub-menu, the rounding gallery and the quick access menu opened from their buttons, every
// entry the user can click in them clicked, and every dialog an entry opens clicked and closed
// as a user closes it. Under the sanitizers a popup freed under its own handler shows.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <string_view>
#include <vector>

#include "app_test_support.h"
#include "foundation/desktop_services.h"
#include "ribbon_mouse.h"

namespace {

using app_test::click_with_mouse;
using app_test::settle;

int g_links_opened = 0;
bool count_link(const std::u16string&) {
  ++g_links_opened;
  return true;
}

// The controls of the table that sit in a menu: the application menu, a drop-down menu or a
// sub-item (the program's own close comes last, through a language).
std::vector<const char*> menu_entries(Tfrm_ifc_view& window) {
  std::vector<const char*> names;
  for (const Ribbon_Row& row : ribbon_table()) {
    const bool clickable = row.kind == Ribbon_Kind::button || row.kind == Ribbon_Kind::check ||
                           row.kind == Ribbon_Kind::split || row.kind == Ribbon_Kind::check_split;
    if (!clickable || std::string_view(row.name) == "btn_close_app") continue;
    const Ribbon_Row* holder = app_test::table_row(window, window.control(row.container));
    const bool in_menu = std::string_view(row.container) == k_app_menu ||
                         (holder && (holder->kind == Ribbon_Kind::menu || holder->kind == Ribbon_Kind::sub_item));
    if (in_menu) names.push_back(row.name);
  }
  return names;
}

TEST(MenuWalk, EveryRibbonMenuAndItsDialogsWithTheMouseEndClean) {
  app_test::Fresh_Environment environment;
  set_shell_open_handler(count_link);  // the help's web links go nowhere
  Start_Hooks hooks;
  int restarts = 0;
  hooks.restart = [&] {
    ++restarts;
    return true;
  };
  int entries = 0, clicked = 0, dialogs_after_report_path = 0;
  const int code = app_test::run_program(
      {},
      [&](Tfrm_ifc_view& window) {
        window.resize(1280, 800);
        app_test::Modal_Closer closer(&window);
        Ribbon& ribbon = *window.get_ribbon();

        // The reported way: File, Language (a click opens its menu), Escape, Help, About, the
        // about box closed with the mouse.
        const app_test::Mouse_Place languages = click_with_mouse(window, window.control("btn_language"), true);
        ASSERT_TRUE(languages.shown);
        QTest::keyClick(languages.popup, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QWidget* app_menu = QApplication::activePopupWidget();
        ASSERT_NE(app_menu, nullptr);
        Ribbon_Button* help = nullptr;
        for (Ribbon_Button* button : app_menu->findChildren<Ribbon_Button*>())
          if (button->item() == window.control("btn_help2")) help = button;
        ASSERT_NE(help, nullptr);
        QTest::mouseClick(help, Qt::LeftButton);
        auto* help_menu = qobject_cast<QMenu*>(ribbon.open_popup());
        ASSERT_NE(help_menu, nullptr);
        QAction* about = nullptr;
        for (QAction* action : help_menu->actions())
          if (action->text() == QString::fromStdU16String(ribbon.caption(window.control("btn_about")))) about = action;
        ASSERT_NE(about, nullptr);
        QTest::mouseClick(help_menu, Qt::LeftButton, {}, help_menu->actionGeometry(about).center());
        EXPECT_TRUE(settle());
        dialogs_after_report_path = closer.closed();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        // The rounding precision's gallery (dropped down as its button's click drops it): a
        // picture picked with the mouse.
        ribbon.set_active_tab(window.control("tab_measure"));
        ASSERT_TRUE(ribbon.drop_down(window.control("btn_round")));
        auto* gallery = qobject_cast<Gallery_Popup*>(ribbon.open_popup());
        ASSERT_TRUE(gallery && !gallery->view()->cells().empty());
        QTest::mouseClick(gallery->view(), Qt::LeftButton, {}, gallery->view()->cells().back().rect.center());
        EXPECT_TRUE(settle());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        // Every entry of every menu the user can click.
        const std::vector<const char*> names = menu_entries(window);
        entries = int(names.size());
        clicked = app_test::run_handlers(window, names, [&](int control) {
          if (!click_with_mouse(window, control, false).shown) return false;
          EXPECT_TRUE(settle()) << control;
          ribbon.close_popups();
          QCoreApplication::processEvents();
          return true;
        });

        // The quick access menu: the toolbar moved below the ribbon and back.
        for (int turn = 0; turn < 2; ++turn) {
          auto* qat = ribbon.findChild<Qat_Row*>();
          ASSERT_NE(qat, nullptr);
          QTest::mouseClick(qat->menu_button(), Qt::LeftButton);
          auto* menu = qobject_cast<QMenu*>(ribbon.open_popup());
          ASSERT_NE(menu, nullptr);
          const QString place = QString::fromStdU16String(
              global_strings().get(turn == 0 ? "ribbon.tools.show_below" : "ribbon.tools.show_above"));
          QAction* move = nullptr;
          for (QAction* action : menu->actions())
            if (action->text() == place) move = action;
          ASSERT_NE(move, nullptr) << turn;
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(move).center());
          settle();
          EXPECT_EQ(ribbon.qat_below(), turn == 0);
        }

        // Last, File, Language, English: a language's choice closes the window the normal way.
        const app_test::Mouse_Place again = click_with_mouse(window, window.control("btn_language"), true);
        auto* language_menu = qobject_cast<QMenu*>(again.popup);
        ASSERT_NE(language_menu, nullptr);
        ASSERT_FALSE(language_menu->actions().isEmpty());
        QAction* english = nullptr;
        for (QAction* action : language_menu->actions())
          if (action->text() == QStringLiteral("English")) english = action;
        ASSERT_NE(english, nullptr);
        QTest::mouseClick(language_menu, Qt::LeftButton, {}, language_menu->actionGeometry(english).center());
        settle();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !window.isVisible(); }, test_support::event_bound_ms));
      },
      hooks);
  set_shell_open_handler(nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_GE(dialogs_after_report_path, 1);  // the about box
  EXPECT_GT(entries, 40);
  EXPECT_GT(clicked, 15);
  EXPECT_EQ(restarts, 1);
}

}  // namespace
