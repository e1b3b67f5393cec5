#include "foundation/gui/window_helpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>

#include <cstdarg>
#include <cstdio>

#include "foundation/gui/qt_text.h"

namespace {

constexpr int kMessageBufferSize = 500;

QSize primary_screen_size() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().size() : QSize(0, 0);
}

}  // namespace

int center_x(int width, int area_width) {
  const int area = area_width == -1 ? primary_screen_size().width() : area_width;
  return static_cast<int>((static_cast<long long>(area) - width) / 2);
}

int center_y(int height, int area_height) {
  const int area = area_height == -1 ? primary_screen_size().height() : area_height;
  return static_cast<int>((static_cast<long long>(area) - height) / 2);
}

int message_box_fmt(int kind, QWidget* owner, const char* format, ...) {
  char text[kMessageBufferSize] = {};
  if (format != nullptr) {
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
  }

  QWidget* parent = owner != nullptr ? owner->window() : QApplication::activeWindow();
  QMessageBox box(parent);
  box.setText(w1250_to_qstring(text));
  box.setTextFormat(Qt::PlainText);
  if (kind == 0) {
    box.setWindowTitle(
        w1250_to_qstring("B\xb3\xb9"
                         "d"));  // "Błąd" in Windows-1250
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
  } else if (kind == 1) {
    box.setWindowTitle(w1250_to_qstring("Uwaga"));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setWindowTitle(QString());
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
  }
  box.exec();
  // A box closed without a button (Escape, the window manager) reports Cancel when it has one.
  QAbstractButton* pressed = box.clickedButton();
  if (pressed != nullptr && box.standardButton(pressed) == QMessageBox::Ok) return k_message_box_ok;
  return kind == 1 ? k_message_box_cancel : k_message_box_ok;
}
