#pragma once
// Drawing and measuring of texts with inline HTML-like marks: b/strong, i/em, u, sub, sup,
// font color=, hl and sl (highlights), br and p; word by word, with word wrapping. One layout
// pass (a list of runs) serves both painting and measuring.

#include <QFont>
#include <QString>

#include <string_view>
#include <vector>

#include "ui/canvas.h"
#include "ui/colors.h"

// Style bits of a run.
constexpr int html_bold = 0x01;
constexpr int html_italic = 0x02;
constexpr int html_underline = 0x04;
constexpr int html_superscript = 0x08;
constexpr int html_subscript = 0x10;

// Highlight backgrounds (the text on them is white).
constexpr TColor html_highlight_1 = rgb(56, 216, 120);
constexpr TColor html_highlight_2 = rgb(255, 15, 196);

// One piece of drawn text: a word, or the underlined space before an underlined word.
struct Html_Run {
  QString text;
  Rect cell;             // relative to the origin; the word is drawn in it
  int style = 0;         // html_* bits
  TColor color = clBlack;
  bool opaque = false;   // highlighted: the cell's text background is filled
  TColor back = clWhite;
  unsigned flags = 0;    // text-drawing flags of the word
};

struct Html_Layout {
  std::vector<Html_Run> runs;
  int line_height = 0;  // H
  int y = 0;            // top of the last line
  int widest = 0;       // widest line
};

// Lays the text out from origin (0, 0) in `width` pixels with the base font. `text_color` is the
// colour the text starts in (unmatched closing colour tags return to it).
Html_Layout layout_html(const QFont& base, QPaintDevice* device, std::u16string_view text,
                        int width, unsigned flags, TColor text_color);

// The font of a style: the base font made bold, italic, underlined, and 0.92 times as high for
// superscript and subscript.
QFont html_font(const QFont& base, QPaintDevice* device, int style);

// Draws the text at the rectangle's top-left (null: at the canvas's current position, as wide as
// the device), or measures it with DT_CALCRECT. Honours DT_SINGLELINE, DT_WORDBREAK and
// DT_CALCRECT; other flags pass to each word. Measuring with a rectangle sets its right to the
// widest line and its bottom to the last line's bottom and returns the height + 2; drawing, or
// measuring without a rectangle, returns the height drawn. The canvas's state is kept.
int DrawHTML(Canvas& canvas, std::u16string_view text, Rect* rect, unsigned flags);
