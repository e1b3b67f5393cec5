// Pictograms of the image store, drawn by code. Shapes are laid out on a 16-unit grid and scaled
// to the list's size, so a small and a large image of one meaning look alike.

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

#include "foundation/change_colours.h"
#include "ui/ribbon/image_store.h"

namespace {

using Drawer = std::function<void(QPainter&)>;

const QColor k_ink(0x33, 0x3D, 0x4D);
const QColor k_blue(0x2B, 0x6C, 0xC4);
const QColor k_green(0x2E, 0x9E, 0x4F);
const QColor k_red(0xD0, 0x3B, 0x3B);
const QColor k_orange(0xE8, 0x8A, 0x1A);
const QColor k_purple(0x8A, 0x4F, 0xC2);
const QColor k_grey(0x8C, 0x95, 0xA1);
const QColor k_paper(0xFD, 0xFD, 0xFD);
const QColor k_folder(0xF2, 0xC2, 0x4E);

// Gives every drawer a fresh painter on a cleared pixmap, so pen, brush and transform left behind
// by one cannot reach another picture. The scale turns grid units into pixels: at size 32 the
// factor is 2 and a 0.8 pen is 1.6 pixels wide. The fill is needed because a new pixmap has
// undefined contents.
QPixmap render(int size, const Drawer& draw) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 16.0, size / 16.0);
  draw(painter);
  return picture;
}

// Changes the pen alone. The brush of the previous shape stays in force, so a closed shape has to
// set its own brush or Qt::NoBrush first.
void pen(QPainter& p, const QColor& colour, double width = 1.0) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void check_box(QPainter& p, bool ticked, const QColor& face = k_paper) {
  pen(p, k_ink);
  p.setBrush(face);
  p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
  if (ticked) {
    pen(p, k_blue, 2);
    // A polyline is not filled, so the brush set for the box does not matter here.
    p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
  }
}

void radio(QPainter& p, bool on) {
  pen(p, k_ink);
  p.setBrush(k_paper);
  p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
  if (on) {
    p.setPen(Qt::NoPen);
    p.setBrush(k_blue);
    p.drawEllipse(QPointF(8, 8), 3, 3);
  }
}

// The top right corner is cut by 3 units, so both sides must be longer than that. With x 2.5, y
// 1.5 and w 9 the top edge ends at 8.5 and the cut runs to (11.5, 4.5).
void sheet(QPainter& p, double x, double y, double w, double h) {
  pen(p, k_ink, 0.8);
  p.setBrush(k_paper);
  QPainterPath path;
  path.moveTo(x, y);
  path.lineTo(x + w - 3, y);
  path.lineTo(x + w, y + 3);
  path.lineTo(x + w, y + h);
  path.lineTo(x, y + h);
  path.closeSubpath();
  p.drawPath(path);
}

void folder(QPainter& p) {
  pen(p, k_folder.darker(150), 0.8);
  p.setBrush(k_folder);
  QPainterPath path;
  path.moveTo(1.5, 4);
  path.lineTo(6, 4);
  path.lineTo(7.5, 5.5);
  path.lineTo(14.5, 5.5);
  path.lineTo(14.5, 13.5);
  path.lineTo(1.5, 13.5);
  path.closeSubpath();
  p.drawPath(path);
}

// Call it after the main shape, since the disc covers the lower right corner of the grid. The
// marks it knows are "+" and "r"; another text leaves a plain disc.
void badge(QPainter& p, const QColor& colour, const QString& mark) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
  pen(p, Qt::white, 1.5);
  if (mark == QLatin1String("+")) {
    p.drawLine(QPointF(11.5, 9.5), QPointF(11.5, 13.5));
    p.drawLine(QPointF(9.5, 11.5), QPointF(13.5, 11.5));
  } else if (mark == QLatin1String("r")) {
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This
    // arc starts at the top and runs 270 degrees round to the right, which leaves the upper right
    // quarter open.
    p.drawArc(QRectF(9.5, 9.5, 4, 4), 90 * 16, 270 * 16);
  }
}

void arrow(QPainter& p, bool right, const QColor& colour = k_blue) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  QPolygonF shape({QPointF(2, 6), QPointF(8, 6), QPointF(8, 2.5), QPointF(14, 8), QPointF(8, 13.5),
                   QPointF(8, 10), QPointF(2, 10)});
  // The left arrow is the right one mirrored about x = 8: the tip moves from 14 to 2 and the tail
  // from 2 to 14.
  if (!right)
    for (QPointF& point : shape) point.setX(16 - point.x());
  p.drawPolygon(shape);
}

// A cube in a view from the front-right-top; `face` picks the face to stress (0 none, else
// 1 front, 2 back, 3 top, 4 left, 5 right).
void cube(QPainter& p, int face) {
  QPointF a(2, 5), b(10, 5), c(10, 14), d(2, 14);  // front
  // Each back corner is a front corner moved by (4, -3.5), so a at (2, 5) gives e at (6, 1.5). The
  // fourth one, from d, would be (6, 10.5); it is hidden and appears just as the meeting point of
  // the dashed edges.
  QPointF e(6, 1.5), f(14, 1.5), g(14, 10.5);      // back corners seen
  QPolygonF front({a, b, c, d});
  QPolygonF top({a, e, f, b});
  QPolygonF side({b, f, g, c});
  QColor plain(0xDD, 0xE6, 0xF2);
  QColor stress(k_orange);
  pen(p, k_ink, 0.8);
  p.setBrush(face == 1 ? stress : plain);
  p.drawPolygon(front);
  // The top and side are darkened in steps, so that the faces stay distinct when none is stressed.
  p.setBrush(face == 3 ? stress : plain.darker(108));
  p.drawPolygon(top);
  p.setBrush(face == 5 ? stress : plain.darker(118));
  p.drawPolygon(side);
  // The back and left faces are not among the three polygons, so they are marked on top of the
  // finished cube; drawn earlier, the marks would be painted over.
  if (face == 2 || face == 4) {
    // Hidden faces shown by dashed edges with a mark.
    p.setPen(QPen(stress.darker(120), 1.0, Qt::DashLine));
    if (face == 2) {
      p.drawLine(QPointF(6, 1.5), QPointF(6, 10.5));
      p.drawLine(QPointF(6, 10.5), QPointF(14, 10.5));
      p.drawLine(QPointF(6, 10.5), QPointF(2, 14));
    } else {
      p.drawLine(QPointF(6, 1.5), QPointF(6, 10.5));
      p.drawLine(QPointF(6, 10.5), QPointF(2, 14));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(stress);
    // The dot sits in the middle of the hidden face. The back one spans x 6 to 14 and y 1.5 to
    // 10.5, which gives (10, 6).
    p.drawEllipse(face == 2 ? QPointF(10, 6) : QPointF(4, 8), 1.8, 1.8);
  }
}

// A change kind's button: a box in the colour the 3D view draws that kind in, filled and ticked
// when the kind is shown, empty inside a band of the colour when it is not. With two colours
// (geometry changed: older and newer side) the box is split down the middle.
void change_swatch(QPainter& p, const QColor& left, const QColor& right, bool on) {
  const QRectF box(1.5, 1.5, 13, 13);
  QPainterPath outline;
  outline.addRoundedRect(box, 2, 2);
  p.save();
  // The halves are plain rectangles larger than the box, and the clip gives them its rounded
  // corners. The restore below must come before the rim is drawn, or the outer half of its stroke
  // would be cut off.
  p.setClipPath(outline);
  p.setPen(Qt::NoPen);
  p.setBrush(left);
  p.drawRect(QRectF(0, 0, 8, 16));
  p.setBrush(right);
  p.drawRect(QRectF(8, 0, 8, 16));
  p.restore();
  // The rim comes from the darker side, so it stands out against both halves. With one colour on
  // both sides either choice gives the same rim.
  const QColor rim = (left.lightness() < right.lightness() ? left : right).darker(150);
  pen(p, rim, 1);
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);
  if (on) {
    // Dark ink on light colours, white on the others.
    const bool light = qGray(left.rgb()) > 160 && qGray(right.rgb()) > 160;
    // Both halves have to be light for ink to be used, because the tick runs from x 4.5 to 11.5
    // across the split at 8. One dark half is enough to make it white.
    pen(p, light ? k_ink : QColor(Qt::white), 1.8);
    p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(k_paper);
    // The paper covers 4 to 12 inside a box of 1.5 to 14.5, so a band 2.5 units wide keeps the
    // colour on each side.
    p.drawRoundedRect(QRectF(4, 4, 8, 8), 1, 1);
  }
}

// When on, the square is filled with the colour and edged in ink; when off, the colour moves to a
// thicker outline. The cursor is drawn last because it overlaps the square's lower right corner.
void selection_colour(QPainter& p, const QColor& colour, bool on) {
  pen(p, on ? k_ink : colour, on ? 0.8 : 1.2);
  p.setBrush(on ? colour : QColor(Qt::transparent));
  p.drawRect(QRectF(1.5, 1.5, 9, 9));
  QPolygonF cursor({QPointF(7, 6), QPointF(7, 15), QPointF(9.3, 12.7), QPointF(11, 15.5), QPointF(12.5, 14.8),
                    QPointF(10.8, 12), QPointF(14, 12)});
  pen(p, k_ink, 0.8);
  p.setBrush(Qt::white);
  p.drawPolygon(cursor);
}

void text_mark(QPainter& p, const QString& text, const QColor& colour, double pixel_size, QRectF box = QRectF(0, 0, 16, 16)) {
  QFont font(QStringLiteral("DejaVu Sans"));
  // Font pixel sizes are whole numbers, so the text is set four times larger and the painter
  // shrunk by four, which allows quarter units. A size of 6.5 becomes 26 and stays exact, while
  // 5.2 becomes 20.8, is cut to 20 and ends up as 5 units.
  font.setPixelSize(static_cast<int>(pixel_size * 4));
  font.setBold(true);
  p.save();
  p.scale(0.25, 0.25);
  p.setFont(font);
  p.setPen(colour);
  // The box is enlarged by the same factor of four, so that the scale above brings it back to the
  // caller's units.
  p.drawText(QRectF(box.x() * 4, box.y() * 4, box.width() * 4, box.height() * 4), Qt::AlignCenter, text);
  p.restore();
}

void chip_64(QPainter& p) {
  pen(p, k_ink, 0.8);
  p.setBrush(QColor(0x4A, 0x55, 0x66));
  p.drawRoundedRect(QRectF(2.5, 3.5, 11, 9), 1, 1);
  pen(p, k_grey, 0.8);
  // Puts pins at x 4, 6.5, 9 and 11.5 on both edges; the next step, 14, is past the limit.
  for (double x = 4; x <= 12; x += 2.5) {
    p.drawLine(QPointF(x, 1.5), QPointF(x, 3.5));
    p.drawLine(QPointF(x, 12.5), QPointF(x, 14.5));
  }
  text_mark(p, QStringLiteral("64"), Qt::white, 6, QRectF(2.5, 3.5, 11, 9));
}

void cycle(QPainter& p, const QColor& colour) {
  pen(p, colour, 1.8);
  p.setBrush(Qt::NoBrush);
  // The arc runs counter-clockwise from 40 to 320 degrees and leaves a gap on the right. The
  // triangle drawn afterwards covers its upper end and makes it an arrow head.
  p.drawArc(QRectF(3, 3, 10, 10), 40 * 16, 280 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygonF({QPointF(10.5, 1.5), QPointF(14.5, 4.5), QPointF(10, 6.5)}));
}

void update_mark(QPainter& p) {
  pen(p, k_green.darker(120), 0.8);
  p.setBrush(QColor(0xE4, 0xF4, 0xE8));
  p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  p.setPen(Qt::NoPen);
  p.setBrush(k_green);
  p.drawPolygon(QPolygonF({QPointF(6.5, 3.5), QPointF(9.5, 3.5), QPointF(9.5, 8), QPointF(12, 8), QPointF(8, 12.5),
                           QPointF(4, 8), QPointF(6.5, 8)}));
}

void move_mode(QPainter& p, bool on) {
  // The amber plate has to come first, as the cross is drawn on it. When off, the ground stays
  // transparent and the cross is grey.
  if (on) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD8, 0x7A));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
  }
  pen(p, on ? k_ink : k_grey, 1.3);
  p.drawLine(QPointF(8, 2), QPointF(8, 14));
  p.drawLine(QPointF(2, 8), QPointF(14, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(on ? k_ink : k_grey);
  p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(10, 3.5), QPointF(6, 3.5)}));
  p.drawPolygon(QPolygonF({QPointF(8, 15), QPointF(10, 12.5), QPointF(6, 12.5)}));
  p.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(3.5, 6), QPointF(3.5, 10)}));
  p.drawPolygon(QPolygonF({QPointF(15, 8), QPointF(12.5, 6), QPointF(12.5, 10)}));
}

void differences(QPainter& p) {
  sheet(p, 1.5, 1.5, 8, 10);
  // The second sheet overlaps the first and must follow it. The three red strokes on it form a
  // "not equal" sign.
  sheet(p, 6.5, 4.5, 8, 10);
  pen(p, k_red, 1.2);
  p.drawLine(QPointF(8.5, 8.5), QPointF(12.5, 8.5));
  p.drawLine(QPointF(8.5, 11), QPointF(12.5, 11));
  p.drawLine(QPointF(12, 7), QPointF(9, 12.5));
}

// A pin: the window stays above the others.
void pin_mark(QPainter& p) {
  pen(p, k_ink, 1.0);
  p.drawLine(QPointF(8, 10), QPointF(8, 15));
  pen(p, k_red.darker(130), 0.8);
  p.setBrush(k_red);
  p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(11, 2), QPointF(10, 4), QPointF(10, 7),
                           QPointF(12.5, 10), QPointF(3.5, 10), QPointF(6, 7), QPointF(6, 4)}));
}

// A finger tapping a ring: sizes for touch screens.
void touch_mark(QPainter& p) {
  pen(p, k_blue, 1.0);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(6.5, 5), 3.5, 3.5);
  pen(p, k_ink, 0.8);
  p.setBrush(QColor(0xF6, 0xD9, 0xBE));
  QPainterPath hand;
  hand.moveTo(5.5, 5);
  hand.quadTo(5.5, 3.8, 6.5, 3.8);
  hand.quadTo(7.5, 3.8, 7.5, 5);
  hand.lineTo(7.5, 8.5);
  hand.lineTo(11.5, 9.5);
  hand.quadTo(13, 10, 12.8, 11.5);
  hand.lineTo(12, 15);
  hand.lineTo(6.5, 15);
  hand.lineTo(3.8, 11.2);
  hand.quadTo(3.5, 10, 4.6, 10.2);
  hand.lineTo(5.5, 11);
  hand.closeSubpath();
  p.drawPath(hand);
}

void close_mark(QPainter& p) {
  pen(p, k_red, 2);
  p.drawLine(QPointF(4, 4), QPointF(12, 12));
  p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void fit_view(QPainter& p) {
  pen(p, k_blue, 1.2);
  // Each entry is a corner with the directions that lead inwards from it. For {15, 1, -1, 1} the
  // two strokes run from (15, 1) to (11.5, 1) and to (15, 4.5).
  for (auto [x, y, dx, dy] : {std::tuple{1.0, 1.0, 1, 1}, {15.0, 1.0, -1, 1}, {1.0, 15.0, 1, -1}, {15.0, 15.0, -1, -1}}) {
    p.drawLine(QPointF(x, y), QPointF(x + 3.5 * dx, y));
    p.drawLine(QPointF(x, y), QPointF(x, y + 3.5 * dy));
  }
  p.save();
  // Moves first and then shrinks, so the offset counts in full grid units. The cube's x range of 2
  // to 14 becomes about 4.6 to 11.3, which lies within the corner brackets.
  p.translate(3.5, 3.5);
  p.scale(0.56, 0.56);
  cube(p, 0);
  p.restore();
}

void puzzle(QPainter& p) {
  pen(p, k_purple.darker(130), 0.8);
  p.setBrush(k_purple.lighter(130));
  QPainterPath path;
  path.moveTo(2, 4);
  path.lineTo(6, 4);
  // The negative sweep goes clockwise from the left end over the top, so the knob bulges upwards
  // out of the edge. The second arc starts at its top and bulges to the right in the same way.
  path.arcTo(QRectF(6, 1.5, 3.5, 3.5), 180, -180);
  path.lineTo(13, 4);
  path.lineTo(13, 8);
  path.arcTo(QRectF(11.5, 8, 3.5, 3.5), 90, -180);
  path.lineTo(13, 14);
  path.lineTo(2, 14);
  path.closeSubpath();
  p.drawPath(path);
}

// The spatial levels the location bar shows: project, site, building, storey.
void project_mark(QPainter& p) {
  folder(p);
  pen(p, k_ink, 0.7);
  p.setBrush(k_paper);
  p.drawRect(QRectF(5, 7.5, 6, 4.5));
}

void site_mark(QPainter& p) {
  pen(p, k_green.darker(140), 0.8);
  p.setBrush(k_green.lighter(130));
  p.drawPolygon(QPolygonF({QPointF(0.5, 14.5), QPointF(4, 10.5), QPointF(15.5, 10.5), QPointF(12, 14.5)}));
  pen(p, k_ink, 0.9);
  p.drawLine(QPointF(8, 12.5), QPointF(8, 1.5));
  p.setPen(Qt::NoPen);
  p.setBrush(k_red);
  p.drawPolygon(QPolygonF({QPointF(8.4, 1.5), QPointF(13.5, 3.5), QPointF(8.4, 5.5)}));
}

void building_mark(QPainter& p) {
  pen(p, k_ink, 0.8);
  p.setBrush(QColor(0xE4, 0xE8, 0xEE));
  p.drawRect(QRectF(3, 7, 10, 7.5));
  p.setBrush(k_red);
  p.drawPolygon(QPolygonF({QPointF(1.5, 7.5), QPointF(8, 1.5), QPointF(14.5, 7.5)}));
  p.setBrush(k_blue.lighter(150));
  p.drawRect(QRectF(4.5, 9, 2.5, 2.5));
  p.drawRect(QRectF(9, 9, 2.5, 2.5));
}

void storey_mark(QPainter& p) {
  pen(p, k_ink, 0.7);
  // Slabs are placed at y 3, 7.5 and 12, each 2 units high, with the middle one in blue.
  for (int level = 0; level < 3; ++level) {
    const double y = 3 + level * 4.5;
    p.setBrush(level == 1 ? k_blue.lighter(140) : QColor(0xE4, 0xE8, 0xEE));
    p.drawPolygon(QPolygonF({QPointF(1, y + 2), QPointF(5, y), QPointF(15, y), QPointF(11, y + 2)}));
  }
}

// Products outside the spatial structure: a block beside the dashed storeys it is not part of.
void unplaced_mark(QPainter& p) {
  // The pen is built here because pen() makes solid lines with round caps, and round caps would
  // run into the gaps. Dash lengths count in pen widths: 2.0 and 1.5 at width 0.8 give dashes of
  // 1.6 units and gaps of 1.2.
  QPen dashed(k_grey, 0.8, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
  dashed.setDashPattern({2.0, 1.5});
  p.setPen(dashed);
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(QPolygonF({QPointF(0.5, 4), QPointF(3.5, 1.5), QPointF(11, 1.5), QPointF(8, 4)}));
  p.drawPolygon(QPolygonF({QPointF(0.5, 8.5), QPointF(3.5, 6), QPointF(11, 6), QPointF(8, 8.5)}));
  pen(p, k_orange.darker(140), 0.8);
  p.setBrush(k_orange);
  p.drawRect(QRectF(8.5, 9.5, 5, 5));
  p.setBrush(k_orange.lighter(130));
  p.drawPolygon(QPolygonF({QPointF(8.5, 9.5), QPointF(10.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 9.5)}));
  p.setBrush(k_orange.darker(115));
  p.drawPolygon(QPolygonF({QPointF(13.5, 9.5), QPointF(15.5, 7.5), QPointF(15.5, 12.5), QPointF(13.5, 14.5)}));
}

void tile(QPainter& p, int index) {
  pen(p, QColor(0xB4, 0xBB, 0xC6), 0.6);
  p.setBrush(QColor(0xEE, 0xF1, 0xF5));
  p.drawRoundedRect(QRectF(0.8, 0.8, 14.4, 14.4), 2, 2);
  text_mark(p, QString::number(index), QColor(0x6A, 0x74, 0x82), index >= 100 ? 5.2 : 6.5);
}

void tip_background(QPainter& p) {
  // The gradient is given in grid units, so it spans the whole height at whatever size render
  // uses.
  QLinearGradient fill(0, 0, 0, 16);
  fill.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  fill.setColorAt(1, QColor(0xD6, 0xE4, 0xF5));
  p.setPen(QPen(QColor(0x9D, 0xB8, 0xDB), 0.8));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
}

// Maps a small image's index to its drawing; an index not listed is drawn by tile. The numbers 76
// to 81 and 84 to 89 are handled by small_image_picture before it looks here, so an entry under
// one of them would have no effect. The map is built on the first call and kept.
const std::map<int, Drawer>& small_drawers() {
  static const std::map<int, Drawer> drawers = {
      {0, [](QPainter& p) { check_box(p, false); }},
      {1, [](QPainter& p) { check_box(p, true); }},
      {2, [](QPainter& p) { radio(p, false); }},
      {3, [](QPainter& p) { radio(p, true); }},
      {91, [](QPainter& p) { check_box(p, false, QColor(0xC8, 0xCC, 0xD2)); }},
      {4, [](QPainter& p) { folder(p); badge(p, k_blue, QStringLiteral("r")); }},
      {52, [](QPainter& p) { sheet(p, 2.5, 1.5, 9, 12); badge(p, k_green, QStringLiteral("+")); }},
      {53, tip_background},
      {25, [](QPainter& p) { cycle(p, k_blue); }},
      {51, [](QPainter& p) { cube(p, 0); }},
      {32, [](QPainter& p) { cube(p, 1); }},
      {49, [](QPainter& p) { cube(p, 2); }},
      {30, [](QPainter& p) { cube(p, 3); }},
      {50, [](QPainter& p) { cube(p, 4); }},
      {31, [](QPainter& p) { cube(p, 5); }},
      {57, [](QPainter& p) { arrow(p, false); }},
      {58, [](QPainter& p) { arrow(p, true); }},
      {71, [](QPainter& p) { move_mode(p, false); }},
      {72, [](QPainter& p) { move_mode(p, true); }},
      {75, differences},
      {129, chip_64},
      {170, [](QPainter& p) { selection_colour(p, k_orange, false); }},
      {171, [](QPainter& p) { selection_colour(p, k_orange, true); }},
      {172, [](QPainter& p) { selection_colour(p, k_green, false); }},
      {173, [](QPainter& p) { selection_colour(p, k_green, true); }},
      {107, project_mark},
      {108, site_mark},
      {109, building_mark},
      {110, storey_mark},
      {111, unplaced_mark},
      {250, close_mark},
      {289, update_mark},
      {290, pin_mark},
      {291, touch_mark},
  };
  return drawers;
}

QColor colour_of(change_colours::Colour c) { return QColor(c.r, c.g, c.b); }

// The change-kind images: 76 added, 77 property, 78 deleted, 79 layer, 80 changed (both sides),
// 81 unchanged, each for the kind hidden; the same 8 further on for the kind shown. The colours
// are the 3D view's, drawn opaque.
void change_kind_image(QPainter& p, int kind, bool on) {
  namespace cc = change_colours;
  // This kind has two colours, so it is dealt with before the switch, which picks a single one.
  if (kind == 80) {
    change_swatch(p, colour_of(cc::face_of(cc::geometry_older)), colour_of(cc::face_of(cc::geometry_newer)), on);
    return;
  }
  // Kind 81 has no case of its own and keeps this starting value.
  uint32_t flags = cc::unchanged;
  switch (kind) {
    case 76: flags = cc::added; break;
    case 77: flags = cc::properties; break;
    case 78: flags = cc::deleted; break;
    case 79: flags = cc::identity_or_material; break;
    default: break;
  }
  const QColor colour = colour_of(cc::face_of(flags));
  change_swatch(p, colour, colour, on);
}

// Large indexes are numbered apart from the small ones: 4 is the view-fitting mark here and a
// folder in the small map, and 49 is an arrow here but a cube there.
const std::map<int, Drawer>& large_drawers() {
  static const std::map<int, Drawer> drawers = {
      {4, fit_view},
      {49, [](QPainter& p) { arrow(p, true); }},
      {50, [](QPainter& p) { arrow(p, false); }},
      {74, update_mark},
      {82, puzzle},
      {83, chip_64},
  };
  return drawers;
}

}  // namespace

// An index outside the list gives a null pixmap. The change kinds are tested before the map, and
// what neither covers becomes a numbered tile.
QPixmap small_image_picture(int index) {
  if (index < 0 || index >= Tdlg_storage::small_count) return {};
  if (index >= 76 && index <= 81) return render(16, [index](QPainter& p) { change_kind_image(p, index, false); });
  // Taking 8 off leads back to the hidden kind's number: 86 becomes 78, the deleted kind, drawn as
  // shown.
  if (index >= 84 && index <= 89) return render(16, [index](QPainter& p) { change_kind_image(p, index - 8, true); });
  auto found = small_drawers().find(index);
  if (found != small_drawers().end()) return render(16, found->second);
  return render(16, [index](QPainter& p) { tile(p, index); });
}

// Works like the small version but without the change kinds, and renders the same 16-unit grid at
// 32 pixels.
QPixmap large_image_picture(int index) {
  if (index < 0 || index >= Tdlg_storage::large_count) return {};
  auto found = large_drawers().find(index);
  if (found != large_drawers().end()) return render(32, found->second);
  return render(32, [index](QPainter& p) { tile(p, index); });
}

// The lists other than the ribbon's and the store's pictures.
namespace store_pictures {

QPixmap spinner_frame(int frame) {
  return render(32, [frame](QPainter& p) {
    // Twelve dots on a ring; the bright head moves one step (24 degrees) per frame.
    for (int dot = 0; dot < 12; ++dot) {
      // The y axis points down, so a growing angle turns clockwise and the later dots trail behind
      // the head. At 24 degrees a frame the picture repeats after 15 frames.
      double angle = (frame * 24.0 - dot * 20.0) * 3.14159265358979 / 180.0;
      QColor colour = k_blue;
      // The lower limit keeps the end of the tail visible: dot 11 would come to 0.065 and is
      // raised to 0.12.
      colour.setAlphaF(std::max(0.12, 1.0 - dot * 0.085));
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      p.drawEllipse(QPointF(8 + 5.5 * std::cos(angle), 8 + 5.5 * std::sin(angle)), 1.3 - dot * 0.05, 1.3 - dot * 0.05);
    }
  });
}

QPixmap digit(int value) {
  return render(16, [value](QPainter& p) {
    pen(p, k_blue.darker(120), 0.8);
    p.setBrush(QColor(0xEA, 0xF1, 0xFB));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    text_mark(p, QString::number(value), k_ink, 9);
  });
}

// The index must be 0 to 10, as it goes into the table of eleven colours unchecked.
QPixmap colour_sample(int index) {
  static const QColor colours[] = {QColor(0xD0, 0x3B, 0x3B), QColor(0xE8, 0x8A, 0x1A), QColor(0xF2, 0xD0, 0x2E),
                                   QColor(0x2E, 0x9E, 0x4F), QColor(0x1F, 0xA3, 0xA3), QColor(0x2B, 0x6C, 0xC4),
                                   QColor(0x1F, 0x2F, 0x7A), QColor(0x8A, 0x4F, 0xC2), QColor(0xE0, 0x6A, 0xB0),
                                   QColor(0x8C, 0x95, 0xA1), QColor(0x20, 0x20, 0x20)};
  return render(16, [index](QPainter& p) {
    pen(p, colours[index].darker(140), 0.8);
    p.setBrush(colours[index]);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
  });
}

// The index must be 0 to 4, because it picks the colour before the switch is reached. That leaves
// the star for 4.
QPixmap variant(int index) {
  return render(16, [index](QPainter& p) {
    static const QColor colours[] = {k_blue, k_green, k_orange, k_purple, k_red};
    pen(p, colours[index].darker(130), 0.8);
    p.setBrush(colours[index]);
    switch (index) {
      case 0: p.drawEllipse(QPointF(8, 8), 6, 6); break;
      case 1: p.drawRect(QRectF(2.5, 2.5, 11, 11)); break;
      case 2: p.drawPolygon(QPolygonF({QPointF(8, 2), QPointF(14, 14), QPointF(2, 14)})); break;
      case 3: p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 8), QPointF(8, 14.5), QPointF(1.5, 8)})); break;
      default: {
        QPolygonF star;
        // Ten points 36 degrees apart take radius 7 and 3 in turn, which makes five tips. The -90
        // puts the first one straight up, at (8, 1.5).
        for (int i = 0; i < 10; ++i) {
          double angle = (i * 36 - 90) * 3.14159265358979 / 180.0;
          double r = i % 2 ? 3 : 7;
          star << QPointF(8 + r * std::cos(angle), 8.5 + r * std::sin(angle));
        }
        p.drawPolygon(star);
      }
    }
  });
}

QPixmap grid_command(int index) {
  // In the order of the grid's header menu: choose columns, export, one-line list, fit widths,
  // print, then the tree grid's expand all and collapse all.
  QPixmap picture(20, 20);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The 16-unit grid is drawn unscaled in a picture of 20 pixels, so this shift leaves a margin of
  // 2 on each side. An index without a case returns a transparent picture.
  p.translate(2, 2);
  switch (index) {
    case 0:
      pen(p, k_ink, 0.8);
      p.setBrush(k_paper);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      for (double x : {5.5, 10.0}) p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
      // The header band is filled after the column lines and hides their upper ends.
      p.fillRect(QRectF(1.5, 2.5, 13, 3), k_blue.lighter(150));
      break;
    case 1:
      sheet(p, 2.5, 1.5, 10, 13);
      pen(p, k_green, 1.4);
      p.drawLine(QPointF(5, 9), QPointF(15, 9));
      p.drawPolyline(QPolygonF({QPointF(12, 6), QPointF(15, 9), QPointF(12, 12)}));
      break;
    case 2:
      pen(p, k_ink, 1.2);
      for (int i = 0; i < 3; ++i) p.drawLine(QPointF(2, 4 + i * 4), QPointF(14, 4 + i * 4));
      break;
    case 3:
      pen(p, k_ink, 1.0);
      p.drawLine(QPointF(2, 2), QPointF(2, 14));
      p.drawLine(QPointF(14, 2), QPointF(14, 14));
      pen(p, k_blue, 1.4);
      p.drawLine(QPointF(4, 8), QPointF(12, 8));
      p.drawPolyline(QPolygonF({QPointF(6, 6), QPointF(4, 8), QPointF(6, 10)}));
      p.drawPolyline(QPolygonF({QPointF(10, 6), QPointF(12, 8), QPointF(10, 10)}));
      break;
    case 4:
      pen(p, k_ink, 0.8);
      p.setBrush(k_grey.lighter(130));
      p.drawRect(QRectF(1.5, 6.5, 13, 6));
      p.setBrush(k_paper);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.drawRect(QRectF(4.5, 10.5, 7, 4));
      break;
    case 5:
    case 6: {
      // A branch with its box: plus to open every branch, minus to close them.
      pen(p, k_grey, 1.0);
      p.drawLine(QPointF(4.5, 8), QPointF(4.5, 14));
      p.drawLine(QPointF(4.5, 14), QPointF(9, 14));
      p.drawLine(QPointF(8, 4.5), QPointF(14, 4.5));
      p.drawLine(QPointF(8, 9.5), QPointF(14, 9.5));
      pen(p, k_ink, 0.8);
      p.setBrush(k_paper);
      p.drawRect(QRectF(0.5, 0.5, 8, 8));
      pen(p, k_blue, 1.4);
      p.drawLine(QPointF(2.5, 4.5), QPointF(6.5, 4.5));
      // Both commands share the drawing up to the minus; the upright stroke turns it into a plus
      // for "expand all".
      if (index == 5) p.drawLine(QPointF(4.5, 2.5), QPointF(4.5, 6.5));
      break;
    }
    default: break;
  }
  return picture;
}

// The index must be 0 to 17, since it reads the table of marks directly.
QPixmap print_button(int index) {
  // First, previous, next, last page; zoom in, zoom out; whole page, page width; one, two, four
  // pages; print, printer set-up, save, open, find, close, help.
  static const char16_t* marks[] = {u"\u23EE", u"\u25C0", u"\u25B6", u"\u23ED", u"+", u"\u2212",
                                    u"\u25AD", u"\u2194", u"1", u"2", u"4", u"P",
                                    u"\u2699", u"\u2193", u"\u2191", u"?", u"\u2715", u"i"};
  return render(16, [index](QPainter& p) {
    pen(p, QColor(0xB4, 0xBB, 0xC6), 0.6);
    p.setBrush(QColor(0xF4, 0xF6, 0xF9));
    p.drawRoundedRect(QRectF(0.8, 0.8, 14.4, 14.4), 2, 2);
    text_mark(p, QString::fromUtf16(marks[index]), index == 16 ? k_red : k_ink, 8);
  });
}

QPixmap info_mark(int index) {
  QPixmap picture(12, 12);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Brings the 16-unit grid down to 12 pixels, a factor of 0.75. Index 0 gives the information
  // disc and any other value the warning triangle.
  p.scale(12 / 16.0, 12 / 16.0);
  if (index == 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(k_blue);
    p.drawEllipse(QPointF(8, 8), 7.5, 7.5);
    text_mark(p, QStringLiteral("i"), Qt::white, 11);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(k_orange);
    p.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(15.5, 15), QPointF(0.5, 15)}));
    // The box starts 3 units lower, so the mark is centred in the wide part of the triangle
    // instead of near its tip.
    text_mark(p, QStringLiteral("!"), Qt::white, 10, QRectF(0, 3, 16, 13));
  }
  return picture;
}

// A vertical gradient over the whole pixmap. It needs no transparent fill first, because opaque
// colours cover every pixel.
QPixmap band(int width, int height, const QColor& top, const QColor& bottom) {
  QPixmap picture(width, height);
  QPainter p(&picture);
  QLinearGradient fill(0, 0, 0, height);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.fillRect(picture.rect(), fill);
  return picture;
}

QPixmap scaled_drawing(int size, const Drawer& draw) { return render(size, draw); }

// Replaces the picture fields of the given store. It makes pixmaps, so the GUI application object
// must exist before it is called.
void fill_pictures(Tdlg_storage& store) {
  // The left and centre bands share height and colours, so they join without a visible seam; the
  // red pair below does the same.
  store.status_left = band(8, 22, QColor(0xE9, 0xF1, 0xFB), QColor(0xC4, 0xD7, 0xEE));
  store.status_center = band(1, 22, QColor(0xE9, 0xF1, 0xFB), QColor(0xC4, 0xD7, 0xEE));
  store.status_left_red = band(8, 22, QColor(0xFB, 0xE3, 0xE3), QColor(0xE8, 0xA5, 0xA5));
  store.status_center_red = band(1, 22, QColor(0xFB, 0xE3, 0xE3), QColor(0xE8, 0xA5, 0xA5));
  store.img_viewer1 = scaled_drawing(48, [](QPainter& p) { cube(p, 0); });
  store.img_viewer2 = scaled_drawing(48, [](QPainter& p) { cube(p, 3); });
  store.img_viewer3 = scaled_drawing(48, [](QPainter& p) { cube(p, 1); });
  store.ico_simple = scaled_drawing(32, [](QPainter& p) { sheet(p, 3.5, 1.5, 9, 13); });
  store.ico_multi = scaled_drawing(32, [](QPainter& p) {
    sheet(p, 1.5, 0.5, 9, 12);
    sheet(p, 5.5, 3.5, 9, 12);
  });
  store.img_back_blue = band(256, 64, QColor(0xDF, 0xEA, 0xF7), QColor(0xB5, 0xCE, 0xEE));
  store.img_back_silver = band(256, 64, QColor(0xF2, 0xF3, 0xF5), QColor(0xCF, 0xD4, 0xDB));
  store.img_warning = scaled_drawing(32, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(k_orange);
    p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15.5, 14.5), QPointF(0.5, 14.5)}));
    text_mark(p, QStringLiteral("!"), Qt::white, 9, QRectF(0, 3, 16, 12));
  });
  store.image_info = scaled_drawing(32, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(k_blue);
    p.drawEllipse(QPointF(8, 8), 7.5, 7.5);
    text_mark(p, QStringLiteral("i"), Qt::white, 10);
  });
  // Must be set before the logo further down, which is built from a reduced copy of it.
  store.image_logo_quarrow = scaled_drawing(64, [](QPainter& p) {
    cube(p, 3);
    badge(p, k_blue, QStringLiteral("r"));
  });
  QPixmap logo(200, 60);
  logo.fill(Qt::transparent);
  {
    // The inner block ends this painter before the logo is copied into the store.
    QPainter p(&logo);
    // The 64-pixel picture shrinks to 48 and is placed at 6, which leaves the same margin above
    // and below in a height of 60. The bars start at x 64, ten pixels to the right of it.
    p.drawPixmap(6, 6, store.image_logo_quarrow.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    p.fillRect(QRect(64, 22, 120, 6), k_blue);
    p.fillRect(QRect(64, 34, 90, 4), k_grey);
  }
  store.image_logo = logo;
}

}  // namespace store_pictures
