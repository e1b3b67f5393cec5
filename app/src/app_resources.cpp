/*
 * Registers the compiled-in resources once and sets the desktop entry name and a seven-size window
 * icon; registration comes first because the icon paths lead into those resources.
 */
#include "app_resources.h"

#include <QApplication>
#include <QIcon>

void register_app_resources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(app);
    return true;
  }();
  (void)registered;
}

void set_program_identity() {
  register_app_resources();
  QGuiApplication::setDesktopFileName(QStringLiteral("corvane-view"));
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/app/icons/%1/corvane-view.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
}
