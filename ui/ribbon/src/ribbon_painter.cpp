// The four colour schemes and the painter of button faces.

#include "ui/ribbon/ribbon_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Builds the ribbon's colour sets and paints button faces and drop-down arrows with them. A scheme
// starts from light defaults and accent colours, then the branch for its name fills in the rest
// and overrides some. The painter reads the finished scheme and picks a face colour by the
// button's look, so widgets ask for a look and not for a colour.
QColor rgb(unsigned value) { return QColor::fromRgb(value >> 16, (value >> 8) & 0xFF, value & 0xFF); }

}  // namespace

// The match is exact, including case, so "blue" is not a scheme name.
bool is_ribbon_scheme_name(std::string_view name) {
  return name == "Blue" || name == "Silver" || name == "LightGray" || name == "Black";
}

// A name that is not known gives Blue, whose own name is then stored in the result, so the caller
// can see which scheme it got.
Ribbon_Scheme ribbon_scheme(std::string_view name, Ribbon_Accent accent) {
  Ribbon_Scheme s;
  bool yellow = accent == Ribbon_Accent::yellow;
  s.hot = yellow ? rgb(0xFFE8A6) : rgb(0xCDE4F7);
  s.hot_edge = yellow ? rgb(0xE3B53A) : rgb(0x7EB4EA);
  s.pressed = yellow ? rgb(0xF6C35C) : rgb(0x99C6EE);
  s.checked = yellow ? rgb(0xFBD889) : rgb(0xB3D5F2);
  s.checked_hot = yellow ? rgb(0xF9CC6E) : rgb(0xA2CCF0);
  s.accent = yellow ? rgb(0xE8A317) : rgb(0x2B6CC4);
  // The yellow accent is light, so text on it is dark; text on the blue accent is white.
  s.accent_text = yellow ? rgb(0x202020) : rgb(0xFFFFFF);
  s.text = rgb(0x1E2D44);
  s.text_disabled = rgb(0x9AA2AE);
  if (name == "Silver") {
    s.name = "Silver";
    s.window = rgb(0xD9DDE3);
    s.panel = rgb(0xF2F3F5);
    s.panel_edge = rgb(0xB6BCC6);
    s.group_caption = rgb(0xE1E4E9);
    // The open tab shares the panel's colour, which lets the two join without a visible edge.
    s.tab_active = s.panel;
    s.text = rgb(0x2A2E35);
    s.menu = rgb(0xFAFAFB);
    s.menu_pane = rgb(0xECEEF1);
  } else if (name == "LightGray") {
    s.name = "LightGray";
    s.flat = true;
    s.window = rgb(0xF3F3F3);
    s.panel = rgb(0xFFFFFF);
    s.panel_edge = rgb(0xD4D4D4);
    s.group_caption = rgb(0xFFFFFF);
    s.tab_active = s.panel;
    s.text = rgb(0x262626);
    s.menu = rgb(0xFFFFFF);
    s.menu_pane = rgb(0xF3F3F3);
  } else if (name == "Black") {
    s.name = "Black";
    s.dark = true;
    s.window = rgb(0x1F1F1F);
    s.panel = rgb(0x3A3A3A);
    s.panel_edge = rgb(0x555555);
    s.group_caption = rgb(0x303030);
    s.tab_active = s.panel;
    s.text = rgb(0xF0F0F0);
    s.text_disabled = rgb(0x808080);
    // The hover, pressed and checked colours set above are pale and would not suit light text, so
    // the dark scheme replaces them for both accents.
    s.hot = yellow ? rgb(0x6B5A2A) : rgb(0x3E5F84);
    s.hot_edge = yellow ? rgb(0xD8A53A) : rgb(0x6A9AD0);
    s.pressed = yellow ? rgb(0x8A6D22) : rgb(0x2F5A8E);
    s.checked = yellow ? rgb(0x7A6228) : rgb(0x36597F);
    s.checked_hot = yellow ? rgb(0x8F7430) : rgb(0x44698F);
    s.accent_text = yellow ? rgb(0x1A1A1A) : rgb(0xFFFFFF);
    s.menu = rgb(0x2E2E2E);
    s.menu_pane = rgb(0x262626);
  } else {
    s.name = "Blue";
    s.window = rgb(0xBFD7F2);
    s.panel = rgb(0xDFEAF7);
    s.panel_edge = rgb(0x8DB2E3);
    s.group_caption = rgb(0xC5D8F0);
    s.tab_active = s.panel;
    s.menu = rgb(0xFAFCFE);
    s.menu_pane = rgb(0xE9F0FA);
  }
  return s;
}

QColor Ribbon_Painter::text_colour(Button_Look look) const {
  return look == Button_Look::disabled ? scheme_.text_disabled : scheme_.text;
}

// Saves the painter's state and restores it on both ways out, so the caller's pen, brush and hints
// are kept.
void Ribbon_Painter::draw(QPainter& painter, const QRect& rect, Button_Part part, Button_Look look) const {
  painter.save();
  if (part == Button_Part::drop_arrow) {
    QColor colour = text_colour(look);
    int cx = rect.center().x();
    int cy = rect.center().y();
    QPainterPath path;
    // For a rectangle centred on 0, 0 the base runs from -3 to 4 at height -1, and the tip is at
    // 0.5, 3. The size is fixed, whatever the rectangle's.
    path.moveTo(cx - 3, cy - 1);
    path.lineTo(cx + 4, cy - 1);
    path.lineTo(cx + 0.5, cy + 3);
    path.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, colour);
    painter.restore();
    return;
  }
  QColor face;
  switch (look) {
    case Button_Look::hot: face = scheme_.hot; break;
    case Button_Look::pressed: face = scheme_.pressed; break;
    case Button_Look::checked: face = scheme_.checked; break;
    case Button_Look::checked_hot: face = scheme_.checked_hot; break;
    // Normal and disabled leave the colour invalid, so no face is drawn and the background painted
    // by the widget shows through.
    default: break;
  }
  if (face.isValid()) {
    QRect box = rect.adjusted(0, 0, -1, -1);
    if (scheme_.flat) {
      // A flat scheme fills the whole rectangle with one colour and draws no edge.
      painter.fillRect(rect, face);
    } else {
      // A soft vertical sheen: lighter at the top, the face colour below the middle.
      QLinearGradient sheen(box.topLeft(), box.bottomLeft());
      sheen.setColorAt(0, face.lighter(scheme_.dark ? 120 : 108));
      sheen.setColorAt(0.5, face);
      sheen.setColorAt(1, face.darker(scheme_.dark ? 90 : 103));
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.setPen(QPen(scheme_.hot_edge, 1));
      painter.setBrush(sheen);
      painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.0, -0.0), 2, 2);
    }
  }
  painter.restore();
}
