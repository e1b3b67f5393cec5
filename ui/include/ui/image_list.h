#pragma once
// A list of same-size images by index, drawn enabled or greyed: what the program's image store
// fills and what buttons, panels and grids draw from. A QObject, so holders keep a QPointer and
// learn when a list goes away.

#include <QObject>
#include <QPixmap>

#include <vector>

class Canvas;

class Image_List : public QObject {
 public:
  Image_List(int width, int height, QObject* parent = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  int count() const { return static_cast<int>(images_.size()); }

  // Appends the image, scaled to the list's size when it differs; returns its index.
  int add(const QPixmap& image);
  // Replaces image `index`; false outside 0..count()-1.
  bool replace(int index, const QPixmap& image);
  void clear();
  // Image `index`, or a null pixmap outside 0..count()-1.
  QPixmap image(int index) const;

  // Draws image `index` with its top-left corner at (x, y); greyed when not enabled. An index
  // outside the list draws nothing.
  void draw(Canvas& canvas, int x, int y, int index, bool enabled = true) const;

 private:
  QPixmap fitted(const QPixmap& image) const;

  int width_;
  int height_;
  std::vector<QPixmap> images_;
  mutable std::vector<QPixmap> greyed_;  // made on first use
};
