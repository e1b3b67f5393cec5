#pragma once
// Plain Latin text in a font that asks for no shaping (the grids' fonts) needs no text engine:
// each character is one glyph of the font itself, and the text's advance is the sum of the
// glyphs' advances. Grids measure and draw every cell on screen on each scroll, and a pass of Qt's
// text engine per text costs several microseconds; this table answers both from one look-up per
// character. Any other text, font or device goes the ordinary way.

#include <QFont>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

class QPaintDevice;
class QPainter;
class QPointF;

class Plain_Glyphs {
 public:
  // The table of the font as drawn on the device; nullptr where the shortcut does not apply
  // (shaping asked for, letter or word spacing, capitalisation, no application, another thread,
  // a paint device that is not rasterised).
  static const Plain_Glyphs* find(const QFont& font, const QPaintDevice* device);

  // The text's advance in pixels (rounded as Qt rounds it), or -1 when a character is not plain.
  int advance(QStringView text) const;

  // Draws the text with its baseline origin at `origin` in the painter's pen; false (nothing
  // drawn) when a character is not plain, the font has lines or the painter does not rasterise.
  bool draw(QPainter& painter, const QPointF& origin, QStringView text) const;


  // How far the ink of the text's glyphs may reach past its advance box, in whole pixels: left of
  // the origin, right of the advance, above and below the
  // baseline; nullopt when a character is not plain. A text that stays inside a rectangle by
  // these needs no clipping to it.
  struct Ink {
    int left = 0;
    int right = 0;
    int above = 0;
    int below = 0;
  };
  std::optional<Ink> ink(QStringView text) const;

  explicit Plain_Glyphs(const QFont& font);

 private:
  static constexpr char16_t kEnd = 0x250;  // Basic Latin to Latin Extended-B

  QRawFont raw_;
  std::array<Ink, kEnd> ink_{};
  bool decorated_ = false;  // underline, overline or strike-out: drawn by the text engine
  std::array<std::uint32_t, kEnd> glyph_{};    // 0: not plain
  std::array<std::int32_t, kEnd> advance64_{};  // in 1/64 pixel, as the font engine keeps it
};
