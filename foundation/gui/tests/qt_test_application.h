#pragma once
// One QApplication for the whole test binary, on the offscreen platform (no display needed),
// with fixed fonts and colours so that measurements hold from machine to machine: 96 dpi, the
// Fusion style, the classic palette, DejaVu Sans as the application font, and the Windows font
// names the program asks for mapped to DejaVu.

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

#include <functional>

#include "../../tests/event_bound.h"

inline QPalette classic_test_palette() {
  const QColor face(240, 240, 240);
  QPalette palette(QColor(0, 0, 0), face, QColor(255, 255, 255), QColor(160, 160, 160),
                   QColor(160, 160, 160), QColor(0, 0, 0), QColor(255, 255, 255),
                   QColor(255, 255, 255), face);
  palette.setColor(QPalette::Shadow, QColor(105, 105, 105));
  palette.setColor(QPalette::Highlight, QColor(51, 153, 255));
  palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  palette.setColor(QPalette::ButtonText, QColor(0, 0, 0));
  return palette;
}

inline QApplication& test_application() {
  static int argc = 1;
  static char name[] = "corvane_gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    auto* a = new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(classic_test_palette());
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    return a;
  }();
  return *app;
}

// Processes events until `done` holds or `limit_ms` passed; returns `done`'s last answer.
inline bool process_events_until(const std::function<bool()>& done,
                                 int limit_ms = test_support::event_bound_ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limit_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}
