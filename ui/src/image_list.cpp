/*
 * Keeps pixmaps of one fixed size and draws them by index, enabled or greyed. images_ and greyed_
 * run in parallel; a null entry in greyed_ means the grey copy has not been made yet, and draw
 * makes it on first need. An index out of range draws nothing or gives a null pixmap.
 */
#include "ui/image_list.h"

#include <QImage>

#include "ui/canvas.h"

namespace {

// The disabled look: grey levels pulled halfway to white, alpha kept.
QPixmap greyed_copy(const QPixmap& pixmap) {
  QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qGray(row[x]);
      // Black becomes 127, grey 100 becomes 177 and white stays 255.
      const int light = grey + (255 - grey) / 2;
      row[x] = qRgba(light, light, light, qAlpha(row[x]));
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace

Image_List::Image_List(int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {}

QPixmap Image_List::fitted(const QPixmap& image) const {
  if (image.width() == width_ && image.height() == height_) return image;
  return image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int Image_List::add(const QPixmap& image) {
  images_.push_back(fitted(image));
  // Adds a null entry so both vectors keep the same length.
  greyed_.resize(images_.size());
  return count() - 1;
}

bool Image_List::replace(int index, const QPixmap& image) {
  if (index < 0 || index >= count()) return false;
  images_[static_cast<std::size_t>(index)] = fitted(image);
  // Drops the grey copy of the old image; the next disabled draw builds a new one.
  greyed_[static_cast<std::size_t>(index)] = QPixmap();
  return true;
}

void Image_List::clear() {
  images_.clear();
  greyed_.clear();
}

QPixmap Image_List::image(int index) const {
  if (index < 0 || index >= count()) return {};
  return images_[static_cast<std::size_t>(index)];
}

void Image_List::draw(Canvas& canvas, int x, int y, int index, bool enabled) const {
  if (index < 0 || index >= count()) return;
  const auto i = static_cast<std::size_t>(index);
  if (enabled) {
    canvas.draw_pixmap(x, y, images_[i]);
    return;
  }
  if (greyed_[i].isNull()) greyed_[i] = greyed_copy(images_[i]);
  canvas.draw_pixmap(x, y, greyed_[i]);
}
