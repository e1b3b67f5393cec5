// A plug-in's own X11 window inside its tab sheet, seen on the screen: it fills the sheet, follows
// a resize, and moves along when the panel floats. Needs an X server (xcb); skipped without one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdlib>

#include "plugin_ui_support.h"

using namespace plugin_test;

namespace {

bool x_application() {
  static const bool ready = [] {
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') return false;
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "plugin_sheet_window_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
  }();
  return ready;
}

// What the screen shows at a point of a widget.
QColor on_screen(QWidget* widget, QPoint local) {
  const QPoint at = widget->mapToGlobal(local);
  const QImage shot = widget->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
  return shot.pixelColor(0, 0);
}

// Waits (events running) until the sheet's corners show the plug-in's magenta.
bool magenta_fills(QWidget* page) {
  const bool filled = process_events_until([page] {
    const QPoint corners[] = {{2, 2}, {page->width() - 3, page->height() - 3}};
    bool all = page->width() > 10;
    for (QPoint corner : corners) all = all && on_screen(page, corner) == QColor(255, 0, 255);
    return all;
  });
  if (filled) return true;
  const QPoint middle(page->width() / 2, page->height() / 2);
  ADD_FAILURE() << "sheet " << page->width() << "x" << page->height() << " shows "
                << on_screen(page, QPoint(2, 2)).name().toStdString() << " and "
                << on_screen(page, middle).name().toStdString();
  return false;
}

}  // namespace

TEST(PluginSheetWindow, ThePluginsWindowFillsItsSheet) {
  if (!x_application()) GTEST_SKIP() << "no X display";
  Ui_Host t({"ui.so"}, "ui");
  t.ui.window.show();
  QWidget* page = t.at().sheets.at(0);
  ASSERT_TRUE(magenta_fills(page));
  EXPECT_NE(test_export<unsigned long (*)()>(t.at(), "test_ui_sheet_window")(), 0u);
  // A larger window: the sheet grows and the plug-in's window with it.
  t.ui.window.resize(1200, 800);
  ASSERT_TRUE(magenta_fills(page));
  // The panel floats in a window of its own, smaller: the plug-in's window goes along.
  QWidget floating;
  auto* layout = new QVBoxLayout(&floating);
  layout->addWidget(t.ui.pages);
  floating.resize(500, 400);
  floating.show();
  ASSERT_TRUE(magenta_fills(page));
  EXPECT_LT(page->width(), 500);
  t.host.reset();
}
