#pragma once
// The system's text drawing as the library's controls and grids use it: lines, origins,
// alignment, word breaks, tabs, prefix underlines, ellipsis and measuring, in two steps: a layout
// (testable without painting) and its painting on a canvas.

#include <QFontMetrics>
#include <QString>

#include <string_view>
#include <vector>

#include "ui/canvas.h"
#include "ui/text_flags.h"

struct Text_Line {
  QString text;        // the characters shown: prefixes resolved, ellipsis applied, tabs kept
  int x = 0;           // top-left corner of the line's text cell
  int y = 0;
  int width = 0;       // advance of the shown text (tabs expanded)
  int underline = -1;  // index in text of the character a prefix underlines, -1 for none
};

struct Text_Layout {
  std::vector<Text_Line> lines;
  int line_height = 0;  // QFontMetrics::height()
  int tab_width = 0;    // 8 average character widths with DT_EXPANDTABS, else 0
  // What draw_text returns: the height of the text; with DT_VCENTER or DT_BOTTOM (single line)
  // the distance from the rectangle's top to the bottom of the text.
  int result = 0;
  // With DT_CALCRECT: the rectangle draw_text hands back.
  Rect calc_rect;
};

// Lays out `text` in `rect` for the flags:
// - DT_SINGLELINE: one line, line feeds and carriage returns left out; DT_VCENTER / DT_BOTTOM
//   place it vertically. Otherwise the text breaks at CR LF, CR and LF, and with DT_WORDBREAK
//   also between words; a word wider than the line overhangs, unless DT_EDITCONTROL breaks it
//   inside (DT_EDITCONTROL also drops a partly visible last line; the first line always stays).
// - DT_EXPANDTABS: tab stops every 8 average character widths; without it tabs are not shown.
// - Without DT_NOPREFIX, "&x" underlines x and "&&" shows "&".
// - DT_END_ELLIPSIS: a line wider than the rectangle ends in "..." (not when measuring).
// - DT_CALCRECT: one line: right = left + width; several: bottom = top + lines * height and right
//   = left + the widest line (which may be wider than the rectangle by an overhanging word).
Text_Layout layout_text(const QFontMetrics& metrics, const Rect& rect, const QString& text,
                        unsigned flags);

// Draws (or with DT_CALCRECT measures into `rect`) in the canvas's font and text colour; an opaque
// background mode fills each line's cell with the background colour. Without DT_NOCLIP the text
// is clipped to the rectangle. Returns Text_Layout::result.
int draw_text(Canvas& canvas, Rect& rect, const QString& text, unsigned flags);
int draw_text(Canvas& canvas, Rect& rect, std::u16string_view text, unsigned flags);

// The advance of a line with tabs expanded to multiples of tab_width (0: tabs take no room).
int text_advance(const QFontMetrics& metrics, const QString& text, int tab_width);
