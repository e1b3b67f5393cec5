// Pictures of the main window as a user sees it, written into the build folder to be looked at:
// the empty window, each ribbon tab, the application menu, the language menu and the two update
// panels.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "app_test_support.h"
#include "ui/ribbon/ribbon.h"
#include "window_messages.h"

namespace {

bool save(QWidget* widget, const char* name) {
  if (!widget) return false;
  QDir().mkpath(QStringLiteral(APP_PICTURES_DIR));
  const QImage image = widget->grab().toImage();
  return !image.isNull() &&
         image.save(QStringLiteral(APP_PICTURES_DIR "/") + QString::fromLatin1(name) + ".png");
}

TEST(Pictures, MainWindowTabsMenusAndUpdatePanels) {
  app_test::Fresh_Environment environment;
  const int code = app_test::run_program({}, [&](Tfrm_ifc_view& window) {
    window.resize(1280, 800);
    QTest::qWait(50);
    window.apply_panel_sizes();
    // Let the view finish its first frame.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.get_renderer()->render && window.get_renderer()->frame.complete(); },
        test_support::event_bound_ms));
    EXPECT_TRUE(save(&window, "main-window"));
    Ribbon& ribbon = *window.get_ribbon();
    for (const char* tab : {"tab_view", "tab_objects", "tab_measure", "tab_changes"}) {
      ribbon.set_active_tab(window.control(tab));
      QTest::qWait(20);
      EXPECT_TRUE(save(&ribbon, tab)) << tab;
    }
    ribbon.set_active_tab(window.control("tab_view"));
    EXPECT_TRUE(ribbon.show_app_menu());
    QTest::qWait(50);
    EXPECT_TRUE(save(ribbon.open_popup(), "app-menu"));
    ribbon.close_popups();
    const int language_menu = ribbon.add_menu();
    for (int link : ribbon.links(window.control("btn_language")))
      ribbon.link(language_menu, ribbon.link_item(link));
    ribbon.popup(language_menu, window.mapToGlobal(QPoint(100, 100)));
    QTest::qWait(50);
    EXPECT_TRUE(save(ribbon.open_popup(), "language-menu"));
    ribbon.close_popups();
    post_window_message(&window, WM_PLUGIN_UPDATES_AVAILABLE);
    QTest::qWait(20);
    EXPECT_TRUE(save(&window, "after-5054"));
    post_window_message(&window, WM_PROGRAM_UPDATE_AVAILABLE);
    QTest::qWait(20);
    EXPECT_TRUE(save(&window, "after-5056"));
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
