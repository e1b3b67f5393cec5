#pragma once
// Shared by the ui tests: the test application with the classic system colours, and pictures to
// paint on and probe.

#include <QImage>

#include "qt_test_application.h"
#include "ui/canvas.h"
#include "ui/colors.h"

inline QApplication& ui_test_application() {
  QApplication& app = test_application();
  install_classic_system_colors();
  return app;
}

// A white RGB picture of the size.
inline QImage blank_image(int width, int height, TColor fill = clWhite) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(to_qcolor(fill));
  return image;
}

inline TColor pixel_at(const QImage& image, int x, int y) {
  return from_qcolor(QColor(image.pixel(x, y)));
}
