// The skin's pictures.

#include "skin_art.h"

#include <QPainter>
#include <QPainterPath>

namespace skin_art {
namespace {

// The first three are the stops of the face gradient. The edge colour draws the frame and the line
// at a joined far end; the divider colour draws the line at a joined near end.
struct Look_Colours {
  QColor top, middle, bottom, edge, divider;
};

// Look 1 is the grey set; any other number gets the blue one.
Look_Colours look_colours(int look) {
  if (look == 1) {
    return {QColor(252, 252, 253), QColor(232, 234, 238), QColor(214, 218, 224),
            QColor(165, 170, 178), QColor(255, 255, 255)};
  }
  return {QColor(250, 252, 255), QColor(223, 235, 250), QColor(199, 219, 245),
          QColor(132, 166, 212), QColor(255, 255, 255)};
}

// Per theme: box face, box edge, mark.
struct Theme_Colours {
  QColor face, edge, mark;
};

// Numbers follow the theme order of the skin's palette; 0 and unknown numbers share the default.
Theme_Colours theme_colours(int theme) {
  switch (theme) {
    case 1: return {QColor(248, 248, 249), QColor(128, 134, 142), QColor(60, 66, 74)};
    case 2: return {QColor(255, 255, 255), QColor(171, 171, 171), QColor(43, 87, 154)};
    case 3: return {QColor(90, 90, 90), QColor(200, 200, 200), QColor(255, 216, 108)};
    default: return {QColor(255, 255, 255), QColor(110, 150, 205), QColor(21, 66, 139)};
  }
}

}  // namespace

// Kind 0 stands alone with both ends rounded. Kinds 1, 2 and 3 are the first, middle and last
// button of a row, and 4, 5 and 6 the same for a column.
QPixmap button_picture(int look, int kind, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  const Look_Colours c = look_colours(look);
  const bool vertical = kind >= 4;
  // Which ends are outer (rounded, framed) and which join a neighbour.
  const bool first = kind == 0 || kind == 1 || kind == 4;
  const bool last = kind == 0 || kind == 3 || kind == 6;
  // Extend the shape past a joined end so that only the outer ends are rounded.
  QRectF shape(0.5, 0.5, size - 1.0, size - 1.0);
  // Must exceed the corner radius of 3: a joined left end moves to -3.5, its curve ends at -0.5,
  // and so the whole rounding falls outside the pixmap and is clipped.
  const double reach = 4;
  if (vertical) {
    if (!first) shape.setTop(shape.top() - reach);
    if (!last) shape.setBottom(shape.bottom() + reach);
  } else {
    if (!first) shape.setLeft(shape.left() - reach);
    if (!last) shape.setRight(shape.right() + reach);
  }
  QLinearGradient sheen(0, 0, 0, size);
  sheen.setColorAt(0, c.top);
  sheen.setColorAt(0.45, c.middle);
  sheen.setColorAt(1, c.bottom);
  p.setPen(QPen(c.edge, 1));
  p.setBrush(sheen);
  p.drawRoundedRect(shape, 3, 3);
  // The divider towards the next button of the row or column.
  if (!last) {
    // Antialiasing would smear a line at whole coordinates over two pixels. The line stands in for
    // the frame, which lies outside the picture at this end.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c.edge);
    if (vertical) {
      p.drawLine(1, size - 1, size - 2, size - 1);
    } else {
      p.drawLine(size - 1, 1, size - 1, size - 2);
    }
  }
  if (!first) {
    p.setRenderHint(QPainter::Antialiasing, false);
    // This line lands next to the edge line of the previous button, so each joint shows a dark and
    // a light pixel side by side.
    p.setPen(c.divider);
    if (vertical) {
      p.drawLine(1, 0, size - 2, 0);
    } else {
      p.drawLine(0, 1, 0, size - 2);
    }
  }
  return pixmap;
}

QPixmap button_2013() {
  QPixmap pixmap(16, 16);
  pixmap.fill(QColor(252, 252, 252));
  QPainter p(&pixmap);
  p.setPen(QColor(198, 198, 198));
  // A one-pixel outline reaches one past the given size, so 15 covers pixels 0 to 15.
  p.drawRect(0, 0, 15, 15);
  return pixmap;
}

// Pictures 0 and 1 are an empty and a ticked box, 2 and 3 an empty and a dotted circle, and 7 a
// grey box that is the same in each theme. Any other index gives a framed box with its number.
QPixmap theme_image(int theme, int index) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const Theme_Colours c = theme_colours(theme);
  if (index == 0 || index == 1) {
    p.setPen(c.edge);
    p.setBrush(c.face);
    p.drawRect(2, 2, 11, 11);
    if (index == 1) {
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(c.mark, 2));
      QPainterPath tick;
      tick.moveTo(4.5, 8);
      tick.lineTo(7, 10.5);
      tick.lineTo(11.5, 5);
      // Without this the open tick would be filled with the face colour left in the brush.
      p.setBrush(Qt::NoBrush);
      p.drawPath(tick);
    }
  } else if (index == 2 || index == 3) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(c.edge);
    p.setBrush(c.face);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    if (index == 3) {
      p.setPen(Qt::NoPen);
      p.setBrush(c.mark);
      // Both circles are centred on 8, 8, so the dot sits exactly in the middle.
      p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    }
  } else if (index == 7) {
    p.setPen(QColor(128, 128, 128));
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(2, 2, 11, 11);
  } else {
    p.setPen(c.edge);
    p.setBrush(c.face);
    p.drawRect(0, 0, 15, 15);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the number inside the 16-pixel box whatever the screen resolution.
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(c.mark);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(index));
  }
  return pixmap;
}

}  // namespace skin_art
