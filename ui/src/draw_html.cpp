/*
 * Lays out and draws text with a few HTML-like tags. The Tokenizer splits the text into words and
 * tags; layout_html turns them into runs, each with its cell, style and colours, placed relative
 * to (0, 0). DrawHTML then either reports the size of that layout or moves each cell to the target
 * and draws it run by run. Both steps must pick the same font for a style, or the words would not
 * fit the places measured for them.
 */
#include "ui/draw_html.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include <array>
#include <optional>

#include "ui/draw_text.h"

namespace {

enum class Action { bold, line_break, italic, color, highlight_1, paragraph, highlight_2,
                    underline, superscript, subscript };

// With parameter set, an opening tag may carry more text up to its ">"; with block set, the blanks
// around the tag are dropped.
struct Tag {
  std::u16string_view name;
  Action action;
  bool parameter;
  bool block;
};

// Searched from the last row to the first: a tag word is taken for the first name that begins
// it, so "big" is bold, "img" italic and "ul" underline.
constexpr std::array<Tag, 12> tags = {{
    {u"b", Action::bold, false, false},
    {u"br", Action::line_break, false, true},
    {u"em", Action::italic, false, false},
    {u"font", Action::color, true, false},
    {u"hl", Action::highlight_1, false, false},
    {u"i", Action::italic, false, false},
    {u"p", Action::paragraph, false, true},
    {u"sl", Action::highlight_2, false, false},
    {u"strong", Action::bold, false, false},
    {u"sub", Action::subscript, false, false},
    {u"sup", Action::superscript, false, false},
    {u"u", Action::underline, false, false},
}};

// The no-break space counts as a blank too, so it merges with its neighbours and a line may break
// at it.
bool is_blank(char16_t c) { return c == u' ' || c == u'\u00A0' || c == u'\t' || c == u'\n'; }

char16_t ascii_lower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool starts_with_nocase(std::u16string_view text, std::size_t at, std::u16string_view name) {
  if (at + name.size() > text.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (ascii_lower(text[at + i]) != name[i]) return false;
  }
  return true;
}

struct Token {
  enum Kind { end, word, tag, skip } kind = end;
  Token() = default;
  Token(Kind k, std::u16string_view t = {}, const Tag* row = nullptr, bool close = false)
      : kind(k), text(t), found(row), closing(close) {}
  std::u16string_view text;  // the word, or the tag's text
  const Tag* found = nullptr;
  bool closing = false;
};

// blank_ stays set until the caller clears it, so a blank before a tag still counts for the word
// after it: in "a <b>c" the word c is seen with a blank, in "a<b>c" without.
class Tokenizer {
 public:
  explicit Tokenizer(std::u16string_view text) : s_(text) {}

  bool blank_seen() const { return blank_; }
  void clear_blank() { blank_ = false; }

  Token next() {
    for (;;) {
      Token t = next_token();
      if (t.kind != Token::skip) return t;
    }
  }

 private:
  // One token; an unknown closing tag gives `skip` (it vanishes).
  Token next_token() {
    const bool old_blank = blank_;
    if (pos_ < s_.size() && is_blank(s_[pos_])) blank_ = true;
    while (pos_ < s_.size() && is_blank(s_[pos_])) ++pos_;
    if (pos_ >= s_.size()) return {};
    const std::size_t start = pos_;
    if (s_[pos_] != u'<') {
      while (pos_ < s_.size() && !is_blank(s_[pos_]) && s_[pos_] != u'<') ++pos_;
      return {Token::word, s_.substr(start, pos_ - start)};
    }
    std::size_t name = pos_ + 1;
    const bool closing = name < s_.size() && s_[name] == u'/';
    if (closing) ++name;
    std::size_t word_end = name;
    while (word_end < s_.size() && !is_blank(s_[word_end]) && s_[word_end] != u'<' &&
           s_[word_end] != u'>') {
      ++word_end;
    }
    const Tag* found = nullptr;
    // Row order matters: this backward search must meet "br" before "b", or a line break would be
    // taken for bold.
    for (auto row = tags.rbegin(); row != tags.rend(); ++row) {
      if (starts_with_nocase(s_, name, row->name)) {
        found = &*row;
        break;
      }
    }
    // Unless it may carry a parameter, a tag is known only when ">" follows its word directly:
    // "<b>" is bold, while "<b >" is drawn as the words "<b" and ">".
    std::size_t end = word_end;  // the token's end, ">" included when it closes the tag
    bool known = false;
    if (found != nullptr && found->parameter && !closing) {
      while (end < s_.size() && s_[end] != u'>' && s_[end] != u'<') ++end;
      if (end < s_.size() && s_[end] == u'>') ++end;
      known = true;
    } else if (found != nullptr && word_end < s_.size() && s_[word_end] == u'>') {
      end = word_end + 1;
      known = true;
    } else if (word_end < s_.size() && s_[word_end] == u'>') {
      end = word_end + 1;
    }
    pos_ = end;
    const std::u16string_view text = s_.substr(start, end - start);
    if (!known) {
      if (closing) return {Token::skip};
      return {Token::word, text};  // an unknown opening tag is drawn as it stands
    }
    // No blank may cross a line break, or the next line would start with a space.
    if (found->block) blank_ = false;
    if (found->block || old_blank) {
      while (pos_ < s_.size() && is_blank(s_[pos_])) ++pos_;
    }
    return {Token::tag, text, found, closing};
  }

  std::u16string_view s_;
  std::size_t pos_ = 0;
  bool blank_ = false;
};

int hex_digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

// "<font color=...>": the value after "color=" at the seventh character; read up to the tag's
// end only, missing digits count as 0. Nothing when the tag has no colour there.
std::optional<TColor> font_color(std::u16string_view tag) {
  constexpr std::size_t value_at = 12;  // "<font" + one separator + "color="
  if (!starts_with_nocase(tag, 6, u"color=")) return std::nullopt;
  std::u16string_view value = tag.substr(value_at);
  if (!value.empty() && value.back() == u'>') value.remove_suffix(1);
  std::size_t p = 0;
  if (p < value.size() && (value[p] == u'"' || value[p] == u'\'')) ++p;
  if (p < value.size() && value[p] == u'#') ++p;
  std::array<int, 6> digit{};
  for (std::size_t k = 0; k < digit.size(); ++k) {
    // Characters that are not hex digits count as 0, and names are not looked up: "red" reads as
    // 0, 14, 13, 0, 0, 0 and gives rgb(14, 208, 0).
    digit[k] = p + k < value.size() ? hex_digit(value[p + k]) : 0;
  }
  return rgb(digit[0] * 16 + digit[1], digit[2] * 16 + digit[3], digit[4] * 16 + digit[5]);
}

// The saved text colours of one call; popping with none saved returns to the starting colour.
class Color_Stack {
 public:
  explicit Color_Stack(TColor start) : start_(start) {}
  void push(TColor current) {
    if (count_ < saved_.size()) saved_[count_++] = current;
  }
  TColor pop() { return count_ > 0 ? saved_[--count_] : start_; }

 private:
  TColor start_;
  std::array<TColor, 12> saved_{};
  std::size_t count_ = 0;
};

}  // namespace

QFont html_font(const QFont& base, QPaintDevice* device, int style) {
  QFont font = base;
  // Weight, italic and underline are set outright, so a bold base loses its weight here. The
  // callers below therefore use the base itself for style 0.
  font.setWeight((style & html_bold) != 0 ? QFont::Bold : QFont::Normal);
  font.setItalic((style & html_italic) != 0);
  font.setUnderline((style & html_underline) != 0);
  if ((style & (html_superscript | html_subscript)) != 0) {
    const int dpi = device != nullptr ? device->logicalDpiY() : 96;
    // pixelSize() is not positive for a font set in points, which are then converted: 10 points at
    // 96 dpi are 13.3 pixels, and 0.92 of that is cut to 12.
    const double pixels = base.pixelSize() > 0 ? base.pixelSize() : base.pointSizeF() * dpi / 72.0;
    font.setPixelSize(std::max(1, static_cast<int>(pixels * 0.92)));
  }
  return font;
}

Html_Layout layout_html(const QFont& base, QPaintDevice* device, std::u16string_view text,
                        int width, unsigned flags, TColor text_color) {
  Html_Layout layout;
  const bool single = (flags & DT_SINGLELINE) != 0;
  const bool word_break = (flags & DT_WORDBREAK) != 0;
  const unsigned word_flags =
      flags & ~(DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | DT_CALCRECT);
  const int h = QFontMetrics(base, device).height();
  layout.line_height = h;
  width = std::max(width, 0);

  // Each style combination gets its font on first use. The style bits are the index, so their sum
  // must stay below 32.
  std::array<std::optional<QFont>, 32> fonts;
  auto font_of = [&](int style) -> const QFont& {
    auto& slot = fonts[static_cast<std::size_t>(style)];
    if (!slot) slot = style == 0 ? base : html_font(base, device, style);
    return *slot;
  };

  Color_Stack stack(text_color);
  TColor color = text_color;
  bool opaque = false;
  TColor back = clWhite;
  int style = 0;
  int current_style = -1;
  int space = 0;
  int x = 0;
  int y = 0;
  bool first = true;
  Tokenizer tokens(text);
  for (Token t = tokens.next(); t.kind != Token::end; t = tokens.next(), first = false) {
    if (t.kind == Token::tag) {
      // Styles are bits, not counts: one closing tag ends the style however often it was opened.
      auto set_bit = [&](int bit) { style = t.closing ? (style & ~bit) : (style | bit); };
      switch (t.found->action) {
        case Action::bold: set_bit(html_bold); break;
        case Action::italic: set_bit(html_italic); break;
        case Action::underline: set_bit(html_underline); break;
        case Action::superscript: set_bit(html_superscript); break;
        case Action::subscript: set_bit(html_subscript); break;
        case Action::line_break:
          if (!t.closing && !single) {
            y += h;
            x = 0;
          }
          break;
        case Action::paragraph:
          if (!t.closing && !single) {
            // A paragraph that opens the text adds no space; later ones go down one and a half
            // lines, 24 pixels for h = 16.
            if (!first) y += h * 3 / 2;
            x = 0;
          }
          break;
        case Action::color:
          if (t.closing) {
            color = stack.pop();
          } else if (const std::optional<TColor> c = font_color(t.text)) {
            stack.push(color);
            color = *c;
          }
          break;
        case Action::highlight_1:
        case Action::highlight_2:
          if (t.closing) {
            opaque = false;
            color = stack.pop();
          } else {
            back = t.found->action == Action::highlight_1 ? html_highlight_1 : html_highlight_2;
            opaque = true;
            stack.push(color);
            color = clWhite;
          }
          break;
      }
      continue;
    }
    const QString word = QString::fromUtf16(t.text.data(), static_cast<qsizetype>(t.text.size()));
    const QFontMetrics fm(font_of(style), device);
    if (style != current_style) {
      current_style = style;
      space = fm.horizontalAdvance(u' ');
    }
    const int w = fm.horizontalAdvance(word);
    // A word wider than the limit widens it for the rest of the layout, so no word is split.
    if (width < w) width = w;
    const bool blank = tokens.blank_seen();
    if (blank) x += space;
    // A line can wrap only where there was a blank, so words joined across a tag stay together.
    // With width 70, x = 40, a space of 4 and w = 30, x becomes 44 and 74 is too wide, so the word
    // goes to the next line and the blank is lost with x = 0.
    if (blank && x + w > width) {
      if (word_break) {
        y += h;
        x = 0;
      } else {
        width = x + w;
      }
    }
    Html_Run run{word, {x, y, width, y + h}, style, color, opaque, back, word_flags};
    if ((style & html_superscript) != 0) run.cell.top -= h / 4;
    if ((style & html_subscript) != 0) {
      // DT_BOTTOM works only together with DT_SINGLELINE; it sets the word on the lowered bottom
      // edge.
      run.cell.bottom += h / 4;
      run.flags |= DT_SINGLELINE | DT_BOTTOM;
    }
    // Words are drawn apart, so the underline needs a run of its own to cross the blank. After a
    // wrap x is 0 and no gap is added.
    if (blank && (style & html_underline) != 0 && x >= space) {
      Html_Run gap = run;
      gap.text = QStringLiteral(" ");
      gap.cell = {x - space, y, x, y + h};
      gap.flags = word_flags;
      layout.runs.push_back(std::move(gap));
    }
    layout.runs.push_back(std::move(run));
    x += w;
    layout.widest = std::max(layout.widest, x);
    tokens.clear_blank();
  }
  // y is the top of the last line, so the caller adds line_height; an empty text thus counts as
  // one line.
  layout.y = y;
  return layout;
}

int DrawHTML(Canvas& canvas, std::u16string_view text, Rect* rect, unsigned flags) {
  flags = (flags & ~0x87u) | DT_NOPREFIX;
  int left = 0;
  int top = 0;
  int width = 0;
  if (rect != nullptr) {
    left = rect->left;
    top = rect->top;
    width = rect->width();
  } else {
    left = canvas.pen_pos().x();
    top = canvas.pen_pos().y();
    width = (canvas.device() != nullptr ? canvas.device()->width() : 0) - left;
  }
  const bool measure = (flags & DT_CALCRECT) != 0;
  const Html_Layout layout =
      layout_html(canvas.font(), canvas.device(), text, width, flags, canvas.text_color());
  const int height = layout.y + layout.line_height;
  // With a rect, measuring fills in its size and returns 2 more than the height; without one there
  // is only the height to return.
  if (measure) {
    if (rect == nullptr) return height;
    rect->right = rect->left + layout.widest;
    rect->bottom = rect->top + height;
    return height + 2;
  }
  canvas.save();
  // Taken before the loop, since each run replaces the canvas font.
  const QFont base = canvas.font();
  for (const Html_Run& run : layout.runs) {
    canvas.set_font(run.style == 0 ? base : html_font(base, canvas.device(), run.style));
    canvas.set_text_color(run.color);
    canvas.set_back_mode(run.opaque ? Back_Mode::opaque : Back_Mode::transparent);
    canvas.set_back_color(run.back);
    Rect cell = run.cell.moved(left, top);
    draw_text(canvas, cell, run.text, run.flags);
  }
  canvas.restore();
  return height;
}
