#include "foundation/gui/desktop_services_qt.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "foundation/desktop_services.h"

namespace {

// The core has already checked the target: an http(s) address or an absolute local path.
bool open_with_desktop(const std::u16string& target) {
  const QString text = QString::fromUtf16(target.data(), static_cast<qsizetype>(target.size()));
  const QUrl url =
      text.startsWith(u'/') ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::TolerantMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

unsigned held_modifiers() {
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  unsigned result = 0;
  if (keys & Qt::ControlModifier) result |= modifier_ctrl;
  if (keys & Qt::AltModifier) result |= modifier_alt;
  return result;
}

}  // namespace

void install_qt_desktop_services() {
  set_shell_open_handler(open_with_desktop);
  set_modifier_query(held_modifiers);
}
