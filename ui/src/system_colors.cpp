/*
 * Copies the application palette's active colours into the system colour table.
 * track_system_colors reads them once and puts a Palette_Watcher on qApp, which calls
 * read_system_colors again at each palette change. It does nothing until the application object
 * exists, and repeated calls add no second watcher.
 */
#include "ui/system_colors.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>

#include "ui/canvas.h"

namespace {

class Palette_Watcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
      read_system_colors(QApplication::palette());
    }
    // False lets the event travel on to its receiver.
    return false;
  }
};

}  // namespace

void read_system_colors(const QPalette& palette) {
  auto put = [&palette](System_Color n, QPalette::ColorRole role) {
    set_system_color_rgb(n, from_qcolor(palette.color(QPalette::Active, role)));
  };
  put(sys_btn_face, QPalette::Button);
  put(sys_btn_shadow, QPalette::Dark);
  put(sys_btn_highlight, QPalette::Light);
  put(sys_3d_dk_shadow, QPalette::Shadow);
  put(sys_window, QPalette::Base);
  put(sys_window_text, QPalette::Text);
  put(sys_highlight, QPalette::Highlight);
  put(sys_active_caption, QPalette::Highlight);
}

void track_system_colors() {
  // The watcher is qApp's child and dies with it, which resets this pointer.
  static QPointer<Palette_Watcher> watcher;
  if (qApp == nullptr || !watcher.isNull()) return;
  read_system_colors(QApplication::palette());
  watcher = new Palette_Watcher(qApp);
  qApp->installEventFilter(watcher);
}
