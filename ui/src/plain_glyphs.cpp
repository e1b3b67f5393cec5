#include "plain_glyphs.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Entry {
  QFont font;
  int dpi;
  std::unique_ptr<Plain_Glyphs> glyphs;
};

// Most recently used first; a grid uses a handful of fonts.
std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

constexpr std::size_t kMaxFonts = 24;

// The font engines behind the tables belong to the application: the tables go with it.
void drop_tables() { entries().clear(); }

bool plain_font(const QFont& font) {
  if ((font.styleStrategy() & QFont::PreferNoShaping) == 0) return false;
  if (font.capitalization() != QFont::MixedCase || font.wordSpacing() != 0) return false;
  const qreal spacing = font.letterSpacing();
  return font.letterSpacingType() == QFont::PercentageSpacing ? (spacing == 0 || spacing == 100)
                                                               : spacing == 0;
}

bool raster_device(const QPaintDevice* device) {
  if (device == nullptr) return false;
  const int type = device->devType();
  return type == QInternal::Widget || type == QInternal::Image || type == QInternal::Pixmap;
}

// Characters that are one glyph in every text engine pass: printable Latin, no soft hyphen.
bool plain_char(char16_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != 0xAD); }

}  // namespace

Plain_Glyphs::Plain_Glyphs(const QFont& font)
    : raw_(QRawFont::fromFont(font)),
      decorated_(font.underline() || font.overline() || font.strikeOut()) {
  if (!raw_.isValid()) return;
  QString chars;
  chars.reserve(kEnd);
  for (char16_t c = 0; c < kEnd; ++c) chars.append(QChar(plain_char(c) ? c : u' '));
  const QList<quint32> glyphs = raw_.glyphIndexesForString(chars);
  if (glyphs.size() != kEnd) return;
  const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
  if (advances.size() != kEnd) return;
  // Glyph images start on the pixel of their outline's left edge (line starts are whole pixels);
  // right, above and below get one pixel more for fractional glyph positions and antialiasing.
  auto whole = [](qreal v) { return std::max(0, static_cast<int>(std::ceil(v))); };
  for (char16_t c = 0; c < kEnd; ++c) {
    if (!plain_char(c) || glyphs[c] == 0) continue;
    glyph_[c] = glyphs[c];
    advance64_[c] = static_cast<std::int32_t>(std::lround(advances[c].x() * 64.0));
    const QRectF box = raw_.boundingRect(glyphs[c]);
    ink_[c] = {whole(-box.left()), whole(box.right() - advances[c].x()) + 1,
               whole(-box.top()) + 1, whole(box.bottom()) + 1};
  }
}

std::optional<Plain_Glyphs::Ink> Plain_Glyphs::ink(QStringView text) const {
  Ink reach;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= kEnd || glyph_[u] == 0) return std::nullopt;
    const Ink& one = ink_[u];
    // Any glyph may stand first or last: its overhang counts from either end.
    reach = {std::max(reach.left, one.left), std::max(reach.right, one.right),
             std::max(reach.above, one.above), std::max(reach.below, one.below)};
  }
  return reach;
}

const Plain_Glyphs* Plain_Glyphs::find(const QFont& font, const QPaintDevice* device) {
  const QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) return nullptr;
  if (!raster_device(device) || !plain_font(font)) return nullptr;
  const int dpi = device->logicalDpiY();
  std::vector<Entry>& list = entries();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].dpi != dpi || !(list[i].font == font)) continue;
    if (i > 0) std::rotate(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                           list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return list.front().glyphs.get();
  }
  static const bool registered = [] {
    qAddPostRoutine(drop_tables);
    return true;
  }();
  (void)registered;
  if (list.size() >= kMaxFonts) list.pop_back();
  // The font as the device sees it: its resolution picks the font engine.
  auto glyphs = std::make_unique<Plain_Glyphs>(QFont(font, device));
  list.insert(list.begin(), Entry{font, dpi, std::move(glyphs)});
  return list.front().glyphs.get();
}

int Plain_Glyphs::advance(QStringView text) const {
  std::int64_t sum = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= kEnd || glyph_[u] == 0) return -1;
    sum += advance64_[u];
  }
  return static_cast<int>((sum + 32) >> 6);
}

bool Plain_Glyphs::draw(QPainter& painter, const QPointF& origin, QStringView text) const {
  const QPaintEngine* engine = painter.paintEngine();
  // Lines through or under a glyph run are placed wrongly under a translated painter.
  if (decorated_ || engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
  if (text.isEmpty()) return true;
  // A cell's text fits the arrays on the stack; the run only points at them.
  QVarLengthArray<quint32, 64> indexes;
  QVarLengthArray<QPointF, 64> positions;
  indexes.reserve(text.size());
  positions.reserve(text.size());
  std::int64_t x = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= kEnd || glyph_[u] == 0) return false;
    indexes.append(glyph_[u]);
    positions.append(QPointF(static_cast<double>(x) / 64.0, 0));
    x += advance64_[u];
  }
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setRawData(indexes.constData(), positions.constData(), static_cast<int>(indexes.size()));
  painter.drawGlyphRun(origin, run);
  return true;
}
