#include "ui/draw_text.h"

#include <algorithm>

#include "plain_glyphs.h"

namespace {

// Measures with the font's plain-glyph table where it has one, else with the text engine.
struct Measure {
  const QFontMetrics& fm;
  const Plain_Glyphs* plain = nullptr;

  int advance(const QString& text) const {
    if (plain != nullptr) {
      const int width = plain->advance(text);
      if (width >= 0) return width;
    }
    return fm.horizontalAdvance(text);
  }
};

int advance_with_tabs(const Measure& m, const QString& text, int tab_width) {
  if (!text.contains(u'\t')) return m.advance(text);
  int x = 0;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\t') continue;
    x += m.advance(text.mid(start, i - start));
    if (i < text.size() && tab_width > 0) x = (x / tab_width + 1) * tab_width;
    start = i + 1;
  }
  return x;
}

// One hard line with its prefix resolved: the shown characters and the underlined index.
struct Source_Line {
  QString text;
  int underline = -1;
};

Source_Line resolve_prefixes(const QString& raw, bool prefixes, bool expand_tabs) {
  Source_Line line;
  // Most texts have nothing to resolve: they are shared, not copied character by character.
  if ((!prefixes || !raw.contains(u'&')) && (expand_tabs || !raw.contains(u'\t'))) {
    line.text = raw;
    return line;
  }
  line.text.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw[i];
    if (c == u'\t' && !expand_tabs) continue;
    if (prefixes && c == u'&') {
      if (i + 1 >= raw.size()) break;  // a trailing "&" shows nothing
      ++i;
      if (raw[i] != u'&' && line.underline < 0) line.underline = static_cast<int>(line.text.size());
      if (raw[i] == u'\t' && !expand_tabs) continue;
      line.text.append(raw[i]);
      continue;
    }
    line.text.append(c);
  }
  return line;
}

std::vector<QString> hard_lines(const QString& text, bool single_line) {
  std::vector<QString> lines;
  if (!text.contains(u'\r') && !text.contains(u'\n')) {
    lines.push_back(text);
    return lines;
  }
  if (single_line) {
    QString one = text;
    one.remove(u'\r');
    one.remove(u'\n');
    lines.push_back(one);
    return lines;
  }
  QString current;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.push_back(current);
      current.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      continue;
    }
    current.append(c);
  }
  lines.push_back(current);
  return lines;
}

struct Piece {
  qsizetype start;
  qsizetype end;  // exclusive
  int width = -1;  // the shown text's advance when already measured
};

// Word-wraps one hard line into pieces no wider than `width` where possible.
std::vector<Piece> wrap(const Measure& fm, const QString& s, int width, int tab_width,
                        bool break_words) {
  std::vector<Piece> pieces;
  const qsizetype n = s.size();
  int measured = -1;  // the advance fits() found last
  auto fits = [&](qsizetype from, qsizetype to) {
    measured = advance_with_tabs(fm, s.mid(from, to - from), tab_width);
    return measured <= width;
  };
  // A line that fits whole is one piece (less its trailing blanks): one measurement instead of
  // one per word, which matters to grids that lay out every cell on screen.
  if (n > 0) {
    const int whole = advance_with_tabs(fm, s, tab_width);
    if (whole <= width) {
      qsizetype shown_end = n;
      while (shown_end > 0 && s[shown_end - 1] == u' ') --shown_end;
      pieces.push_back({0, shown_end, shown_end == n ? whole : -1});
      return pieces;
    }
  }
  qsizetype p = 0;
  bool first = true;
  while (p < n || first) {
    first = false;
    if (p >= n) {
      pieces.push_back({p, p});
      break;
    }
    // Candidate ends: the end of each word (before the blanks that follow it).
    qsizetype best = -1;
    int best_width = -1;
    qsizetype i = p;
    while (i < n && s[i] == u' ') ++i;  // blanks the line starts with belong to it
    while (i < n) {
      while (i < n && s[i] != u' ') ++i;
      if (!fits(p, i)) break;
      best = i;
      best_width = measured;
      while (i < n && s[i] == u' ') ++i;
    }
    if (i >= n && best == i) {
      pieces.push_back({p, n, best_width});
      break;
    }
    qsizetype end = best;
    if (end < 0) {
      // The first word does not fit: it overhangs, or the edit-control rule breaks it at the
      // last character that fits (at least one).
      qsizetype word_end = p;
      while (word_end < n && s[word_end] == u' ') ++word_end;
      while (word_end < n && s[word_end] != u' ') ++word_end;
      end = word_end;
      if (break_words) {
        qsizetype k = p + 1;
        while (k < word_end && fits(p, k + 1)) ++k;
        end = k;
      }
    }
    qsizetype shown_end = end;
    while (shown_end > p && s[shown_end - 1] == u' ') --shown_end;
    pieces.push_back({p, shown_end, shown_end == best ? best_width : -1});
    p = end;
    while (p < n && s[p] == u' ') ++p;  // the blanks at a break are dropped
    if (p >= n) break;
  }
  return pieces;
}

QString ellipsized(const Measure& fm, const QString& s, int width, int tab_width) {
  static const QString dots = QStringLiteral("...");
  QString cut = s;
  while (!cut.isEmpty() && advance_with_tabs(fm, cut + dots, tab_width) > width) cut.chop(1);
  return cut + dots;
}

Text_Layout layout_with(const Measure& m, const Rect& rect, const QString& text,
                        unsigned flags) {
  const QFontMetrics& fm = m.fm;
  Text_Layout layout;
  const bool single = (flags & DT_SINGLELINE) != 0;
  const bool calc = (flags & DT_CALCRECT) != 0;
  const int h = fm.height();
  layout.line_height = h;
  layout.tab_width = (flags & DT_EXPANDTABS) != 0 ? 8 * fm.averageCharWidth() : 0;
  const int width = rect.width();

  for (const QString& raw : hard_lines(text, single)) {
    const Source_Line src =
        resolve_prefixes(raw, (flags & DT_NOPREFIX) == 0, (flags & DT_EXPANDTABS) != 0);
    std::vector<Piece> pieces;
    if (!single && (flags & DT_WORDBREAK) != 0) {
      pieces = wrap(m, src.text, width, layout.tab_width, (flags & DT_EDITCONTROL) != 0);
    } else {
      pieces.push_back({0, src.text.size()});
    }
    for (const Piece& piece : pieces) {
      Text_Line line;
      line.text = src.text.mid(piece.start, piece.end - piece.start);
      if (src.underline >= piece.start && src.underline < piece.end) {
        line.underline = static_cast<int>(src.underline - piece.start);
      }
      line.width =
          piece.width >= 0 ? piece.width : advance_with_tabs(m, line.text, layout.tab_width);
      if (!calc && (flags & DT_END_ELLIPSIS) != 0 && line.width > width) {
        line.text = ellipsized(m, line.text, width, layout.tab_width);
        if (line.underline >= line.text.size() - 3) line.underline = -1;
        line.width = advance_with_tabs(m, line.text, layout.tab_width);
      }
      layout.lines.push_back(std::move(line));
    }
  }

  int top = rect.top;
  if (single && (flags & DT_VCENTER) != 0) {
    top = rect.top + (rect.height() - h) / 2;
  } else if (single && (flags & DT_BOTTOM) != 0) {
    top = rect.bottom - h;
  }
  int widest = 0;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    Text_Line& line = layout.lines[i];
    line.y = top + static_cast<int>(i) * h;
    if ((flags & DT_CENTER) != 0) {
      line.x = rect.left + (width - line.width) / 2;
    } else if ((flags & DT_RIGHT) != 0) {
      line.x = rect.right - line.width;
    } else {
      line.x = rect.left;
    }
    widest = std::max(widest, line.width);
  }
  if (!single && !calc && (flags & DT_EDITCONTROL) != 0) {
    // A partly visible last line is not drawn; the first line always is.
    while (layout.lines.size() > 1 && layout.lines.back().y + h > rect.bottom) {
      layout.lines.pop_back();
    }
  }
  const int count = static_cast<int>(layout.lines.size());
  layout.result = count * h;
  if (single && (flags & (DT_VCENTER | DT_BOTTOM)) != 0) layout.result = top + h - rect.top;
  layout.calc_rect = rect;
  layout.calc_rect.right = rect.left + widest;
  layout.calc_rect.bottom = rect.top + count * h;
  return layout;
}

// Whether everything drawn for the layout (glyph ink, opaque line cells, prefix underlines) stays
// inside the rectangle; only known for plain text.
bool inside(const Plain_Glyphs* plain, const Text_Layout& layout, int ascent, int underline_pos,
            const Rect& rect) {
  if (plain == nullptr) return false;
  for (const Text_Line& line : layout.lines) {
    const std::optional<Plain_Glyphs::Ink> reach = plain->ink(line.text);
    if (!reach) return false;
    const Plain_Glyphs::Ink& ink = *reach;
    const int baseline = line.y + ascent;
    const int top = std::min(line.y, baseline - ink.above);
    const int bottom = std::max({line.y + layout.line_height, baseline + ink.below,
                                 baseline + std::max(underline_pos, 1) + 2});
    if (line.x - ink.left < rect.left || line.x + line.width + ink.right > rect.right ||
        top < rect.top || bottom > rect.bottom) {
      return false;
    }
  }
  return true;
}

}  // namespace

int text_advance(const QFontMetrics& metrics, const QString& text, int tab_width) {
  return advance_with_tabs(Measure{metrics}, text, tab_width);
}

Text_Layout layout_text(const QFontMetrics& fm, const Rect& rect, const QString& text,
                        unsigned flags) {
  return layout_with(Measure{fm}, rect, text, flags);
}

int draw_text(Canvas& canvas, Rect& rect, const QString& text, unsigned flags) {
  const QFontMetrics fm = canvas.metrics();
  const Measure measure{fm, Plain_Glyphs::find(canvas.font(), canvas.device())};
  const Text_Layout layout = layout_with(measure, rect, text, flags);
  if ((flags & DT_CALCRECT) != 0) {
    rect = layout.calc_rect;
    return layout.result;
  }
  QPainter& p = canvas.painter();
  const QPen pen_before = p.pen();
  const QFont font_before = p.font();
  p.setFont(canvas.font());
  // The painter's font is the canvas's font completed by the device's: draw with its glyphs.
  const Plain_Glyphs* plain = Plain_Glyphs::find(p.font(), p.device());
  // Saving the painter and clipping cost about as much as drawing a short text: skipped when
  // no pixel can fall outside the rectangle.
  const int ascent = fm.ascent();
  const bool clip =
      (flags & DT_NOCLIP) == 0 && !inside(plain, layout, ascent, fm.underlinePos(), rect);
  if (clip) {
    p.save();
    canvas.clip_to(rect);
  }
  const QColor ink = to_qcolor(canvas.text_color());
  for (const Text_Line& line : layout.lines) {
    if (canvas.back_mode() == Back_Mode::opaque) {
      p.fillRect(line.x, line.y, line.width, layout.line_height, to_qcolor(canvas.back_color()));
    }
    p.setPen(ink);
    const int baseline = line.y + ascent;
    // Tab stops count from the line's start, so the line is drawn piece by piece.
    int x = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.text.size(); ++i) {
      if (i < line.text.size() && line.text[i] != u'\t') continue;
      const QString piece = line.text.mid(start, i - start);
      const QPoint origin(line.x + x, baseline);
      if (plain == nullptr || !plain->draw(p, origin, piece)) p.drawText(origin, piece);
      if (i < line.text.size()) {
        x += measure.advance(piece);
        if (layout.tab_width > 0) x = (x / layout.tab_width + 1) * layout.tab_width;
      }
      start = i + 1;
    }
    if (line.underline >= 0) {
      const int ux =
          line.x + advance_with_tabs(measure, line.text.left(line.underline), layout.tab_width);
      const int uw = fm.horizontalAdvance(line.text.at(line.underline));
      const int uy = baseline + std::max(fm.underlinePos(), 1);
      p.fillRect(ux, uy, uw, std::max(fm.lineWidth(), 1), ink);
    }
  }
  if (clip) p.restore();
  p.setPen(pen_before);
  p.setFont(font_before);
  return layout.result;
}

int draw_text(Canvas& canvas, Rect& rect, std::u16string_view text, unsigned flags) {
  return draw_text(canvas, rect,
                   QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())), flags);
}
