// Screen tips from localisation keys.

#include "ui/ribbon/screen_tips.h"

#include <QAction>
#include <QPainter>
#include <QWidget>

#include "foundation/gui/qt_text.h"
#include "ui/image_list.h"
#include "ui/ribbon/ribbon.h"

namespace {

constexpr int k_tip_background = 53;
constexpr int k_tip_glyph = 16;

std::string key_of(const char16_t* key) { return key ? utf16_to_w1250(key) : std::string(); }

QString localised(Strings& strings, const char16_t* key) {
  // A missing key gives an empty text without a lookup.
  if (!key) return {};
  return to_qstring(strings.get(key_of(key)));
}

}  // namespace

// Can be called again for the same item: its tip is reused and the texts are replaced, while a
// shortcut or tip glyph already there is kept.
void set_screen_tip(Ribbon& ribbon, int item, const ScreenTipKeys& keys, bool use_shortcut, Strings& strings) {
  if (!ribbon.is_item(item)) return;
  // One layout for the whole tip, the new tip's link included.
  ribbon.begin_update();
  int tip = ribbon.tip_of(item);
  if (!tip) {
    tip = ribbon.add_tip();
    ribbon.set_tip(item, tip);
  }
  ribbon.set_caption(item, localised(strings, keys.caption).toStdU16String());
  ribbon.set_tip_title(tip, localised(strings, keys.header).toStdU16String());
  ribbon.set_tip_description(tip, localised(strings, keys.text).toStdU16String());
  if (use_shortcut && keys.shortcut != 0 && ribbon.shortcut(item).isEmpty())
    ribbon.set_shortcut(item, shortcut_from_code(keys.shortcut));
  if (ribbon.tip_glyph(tip).isNull()) {
    QPixmap picture = ribbon.glyph(item, false);
    if (picture.isNull()) picture = ribbon.glyph(item, true);
    if (!picture.isNull()) {
      // A large picture drawn unscaled would show only its top-left quarter.
      if (picture.width() > k_tip_glyph || picture.height() > k_tip_glyph)
        picture = picture.scaled(k_tip_glyph, k_tip_glyph, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      QPixmap glyph(k_tip_glyph, k_tip_glyph);
      glyph.fill(Qt::transparent);
      QPainter painter(&glyph);
      // The background goes in first because the item's picture is drawn over it. A 32 by 24
      // picture becomes 16 by 12 and leaves the lowest four rows to the background.
      if (const Image_List* small = ribbon.image_list(false))
        painter.drawPixmap(0, 0, small->image(k_tip_background));
      painter.drawPixmap(0, 0, picture);
      painter.end();
      ribbon.set_tip_glyph(tip, glyph);
    }
  }
  ribbon.end_update();
}

// Builds the "title|description" form that apply_hint splits, such as "Save  (Ctrl+S)|Saves the
// file". The bar is added even when the description is empty.
QString screen_tip_text(const ScreenTipKeys& keys, Strings& strings) {
  QString text = localised(strings, keys.header);
  if (keys.shortcut != 0) {
    QKeySequence sequence = shortcut_from_code(keys.shortcut);
    if (!sequence.isEmpty()) text += QStringLiteral("  (%1)").arg(sequence.toString(QKeySequence::NativeText));
  }
  return text + QLatin1Char('|') + localised(strings, keys.text);
}

void apply_hint(QWidget* widget, const QString& hint) {
  if (!widget) return;
  // Splits at the first bar: "Open|Opens a file" has it at 4, so the tool tip is "Open" and the
  // status tip the rest. Without a bar both get the whole hint.
  qsizetype bar = hint.indexOf(QLatin1Char('|'));
  widget->setToolTip(bar < 0 ? hint : hint.left(bar));
  widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// An action gets its status tip and a working shortcut, but no title. A widget just shows the
// shortcut in its tool tip, and an object of another kind is ignored.
void set_control_tip(QObject* component, const ScreenTipKeys& keys, Strings& strings) {
  if (auto* action = qobject_cast<QAction*>(component)) {
    action->setStatusTip(localised(strings, keys.text));
    if (keys.shortcut != 0) action->setShortcut(shortcut_from_code(keys.shortcut));
    return;
  }
  apply_hint(qobject_cast<QWidget*>(component), screen_tip_text(keys, strings));
}
