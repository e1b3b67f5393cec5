/*
 * Draws or measures cell text inside a padded rect, sending marked text to DrawHTML and plain text
 * to draw_text, and works out here the centring of marked and of word-broken text.
 */
#include "ui/draw_html.h"
#include "ui/draw_text.h"
#include "ui/drawing.h"

int draw_utf_text(Canvas& canvas, const UTF_Text& text, Rect& rect, unsigned flags) {
  if (!text.marked) return draw_text(canvas, rect, text.text, flags | DT_NOPREFIX);
  if ((flags & DT_CENTER) != 0) {
    Rect measured{0, 0, 10000, 10000};
    DrawHTML(canvas, text.text, &measured, (flags & ~DT_CENTER) | DT_CALCRECT);
    // The rect is resized around its centre to the measured width: 100 wide with text of 60 gives
    // grow = -20, so each side moves in by 20.
    const int grow = (measured.width() - rect.width()) / 2;
    rect.left -= grow;
    rect.right += grow;
    flags &= ~DT_CENTER;
  }
  return DrawHTML(canvas, text.text, &rect, flags);
}

int draw_cell_text(Canvas& canvas, int margin, TColor color, const Rect& rect,
                   std::u16string_view text, unsigned flags) {
  const UTF_Text utf(text);
  Rect inner{rect.left + margin / 2, rect.top + 2, rect.right - margin / 2, rect.bottom - 2};
  flags |= DT_EDITCONTROL;
  // rect is const, so a measuring call reports only the height; the 4 gives back the 2 pixels
  // taken off at top and bottom.
  if ((flags & DT_CALCRECT) != 0) return draw_utf_text(canvas, utf, inner, flags) + 4;
  // The system's text drawing centres only single lines: word-broken text is centred here.
  if ((flags & DT_VCENTER) != 0 && (flags & DT_WORDBREAK) != 0) {
    Rect measured = inner;
    draw_utf_text(canvas, utf, measured, flags | DT_CALCRECT | DT_EDITCONTROL);
    const int move = (inner.height() - measured.height()) / 2;
    inner.top += move;
    inner.bottom -= move;
  }
  const Back_Mode mode_before = canvas.back_mode();
  canvas.set_text_color(color);
  canvas.set_back_mode(Back_Mode::transparent);
  const int result = draw_utf_text(canvas, utf, inner, flags);
  canvas.set_back_mode(mode_before);
  return result + 4;
}
