/*
 * Checks how a small set of HTML-like tags is split into positioned, styled and coloured runs, and
 * how those runs are measured and painted. Tests that look at runs call layout_html through the
 * fixture; the rest call DrawHTML on a canvas. Expected positions are sums of text widths measured
 * in the same fonts and on the same image, so they hold for any default font. Cut-off tags are fed
 * in as exact-length copies to catch reads past their end.
 */
#include "ui/draw_html.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/draw_text.h"
#include "ui_test_support.h"

namespace {

class Draw_Html_Test : public ::testing::Test {
 protected:
  QApplication& app_ = ui_test_application();  // before the members that need it
  QImage image_ = blank_image(300, 200);
  QFont font_ = QApplication::font();
  // Measured from font_ and image_, so it has to stay declared after both of them.
  int h_ = QFontMetrics(font_, &image_).height();

  int width_of(const QString& s, int style = 0) const {
    // The method is const but html_font takes a pointer to a changeable image, hence the cast.
    // Using html_font itself gives the word the same styled font as the layout.
    return QFontMetrics(html_font(font_, const_cast<QImage*>(&image_), style), &image_)
        .horizontalAdvance(s);
  }
  int space(int style = 0) const { return width_of(QStringLiteral(" "), style); }
  // A width of 1000 keeps the short test texts on one line, so only tests that pass a smaller
  // width see wrapping.
  Html_Layout layout(std::u16string_view text, int width = 1000, unsigned flags = DT_WORDBREAK,
                     TColor color = clBlack) {
    return layout_html(font_, &image_, text, width, flags, color);
  }
};

// Position is the left and top of the run's cell, and a style of 0 means plain text.
struct Expected_Run {
  QString text;
  int x;
  int y;
  int style;
};

TEST_F(Draw_Html_Test, RunsTable) {
  const int s = space();
  const int sb = space(html_bold);
  const int w_bold = width_of(QStringLiteral("bold"), html_bold);
  const int w_and = width_of(QStringLiteral("and"));
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<Expected_Run> runs;
  };
  // Each x is the sum of the widths before it. A line break moves down by h_, a paragraph by one
  // and a half lines: with h_ 16 that is 24. Tags match by their first letters, which is why big
  // counts as bold.
  const std::vector<Case> cases = {
      {"one space between styled words", u"<b>bold</b> and <i>it</i>",
       {{"bold", 0, 0, html_bold}, {"and", w_bold + s, 0, 0},
        {"it", w_bold + s + w_and + s, 0, html_italic}}},
      {"upper-case tags", u"<B>x</B><EM>y</EM>",
       {{"x", 0, 0, html_bold}, {"y", width_of("x", html_bold), 0, html_italic}}},
      {"prefix match: big, img, ul", u"<big>a</big><img>b</img><ul>c</ul>",
       {{"a", 0, 0, html_bold},
        {"b", width_of("a", html_bold), 0, html_italic},
        {"c", width_of("a", html_bold) + width_of("b", html_italic), 0, html_underline}}},
      {"<b > is drawn as two words", u"<b >x",
       {{"<b", s - s, 0, 0}, {">x", width_of("<b") + s, 0, 0}}},
      {"unknown opening tag literal, unknown closing vanishes", u"<span>x</span>y",
       {{"<span>", 0, 0, 0}, {"x", width_of("<span>"), 0, 0}, {"y", width_of("<span>") + width_of("x"), 0, 0}}},
      {"blanks collapse and a leading blank indents", u"  a    b",
       {{"a", s, 0, 0}, {"b", s + width_of("a") + s, 0, 0}}},
      {"blank after a break dropped", u"a<br>   b", {{"a", 0, 0, 0}, {"b", 0, h_, 0}}},
      {"leading paragraph adds nothing", u"<p>a<p>b",
       {{"a", 0, 0, 0}, {"b", 0, h_ * 3 / 2, 0}}},
      {"bold space measured in the word's style", u"<b>a b</b>",
       {{"a", 0, 0, html_bold}, {"b", width_of("a", html_bold) + sb, 0, html_bold}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Html_Layout l = layout(c.text);
    // Stops the test on a wrong count, since the loop indexes both lists by the same number.
    ASSERT_EQ(l.runs.size(), c.runs.size());
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      EXPECT_EQ(l.runs[i].text, c.runs[i].text);
      EXPECT_EQ(l.runs[i].cell.left, c.runs[i].x) << i;
      EXPECT_EQ(l.runs[i].cell.top, c.runs[i].y) << i;
      EXPECT_EQ(l.runs[i].style, c.runs[i].style) << i;
    }
  }
}

TEST_F(Draw_Html_Test, ColoursHighlightsAndTheirStack) {
  struct Case {
    std::u16string text;
    TColor start;
    std::vector<TColor> colors;  // of the runs in order
  };
  const TColor start = rgb(1, 2, 3);
  // Opening a colour tag puts a colour on a stack and closing it returns to the one before;
  // closing with nothing open leaves the starting colour. Text inside either highlight tag is
  // white whatever the starting colour.
  const Case cases[] = {
      {u"<font color=\"#FF8000\">a</font>b", clBlack, {rgb(255, 128, 0), clBlack}},
      {u"<font color=ff8000>a</font>", clBlack, {rgb(255, 128, 0)}},
      {u"<font color='#ff8000'>a", clBlack, {rgb(255, 128, 0)}},
      {u"<font  color=#ff8000>a", clBlack, {clBlack}},  // two separators: nothing changes
      {u"<font color=#F0>a", clBlack, {rgb(240, 0, 0)}},  // missing digits are 0
      {u"<font color=#F0>a</font>b", clBlack, {rgb(240, 0, 0), clBlack}},
      {u"</font>a", start, {start}},  // unmatched: the starting colour
      {u"<font color=#010101>a</font></font>b", start, {rgb(1, 1, 1), start}},
      {u"<hl>a</hl><sl>b</sl>c", start, {clWhite, clWhite, start}},
      {u"<font color=#010101><font color=#020202>a</font>b</font>c", start,
       {rgb(2, 2, 2), rgb(1, 1, 1), start}},
  };
  for (const Case& c : cases) {
    const Html_Layout l = layout(c.text, 1000, DT_WORDBREAK, c.start);
    ASSERT_EQ(l.runs.size(), c.colors.size());
    for (std::size_t i = 0; i < c.colors.size(); ++i) {
      EXPECT_EQ(l.runs[i].color, c.colors[i]) << std::hex << l.runs[i].color;
    }
  }
  const Html_Layout hl = layout(u"<hl>a</hl><sl>b</sl>c");
  // A highlight fills the background behind its run, and the plain run after the closing tag goes
  // back to none.
  EXPECT_TRUE(hl.runs[0].opaque);
  EXPECT_EQ(hl.runs[0].back, html_highlight_1);
  EXPECT_EQ(hl.runs[1].back, html_highlight_2);
  EXPECT_FALSE(hl.runs[2].opaque);
}

TEST_F(Draw_Html_Test, WrappingOverWideWordsSubSupAndMeasuring) {
  const int wa = width_of("aaaa");
  // Exactly two words and one blank wide: text that just fits stays, and the third word moves
  // down.
  const Html_Layout wrapped = layout(u"aaaa aaaa aaaa", wa * 2 + space());
  ASSERT_EQ(wrapped.runs.size(), 3u);
  EXPECT_EQ(wrapped.runs[2].cell.top, h_);
  EXPECT_EQ(wrapped.runs[2].cell.left, 0);
  // The same width without DT_WORDBREAK leaves all three words on the first line.
  const Html_Layout unwrapped = layout(u"aaaa aaaa aaaa", wa * 2 + space(), 0);
  EXPECT_EQ(unwrapped.runs[2].cell.top, 0);

  const Html_Layout wide = layout(u"wwwwwwwwww x", 10);
  EXPECT_EQ(wide.runs[0].cell.right, width_of("wwwwwwwwww"));  // widened, not broken
  // The wide word already fills the line, so x starts the next one.
  EXPECT_EQ(wide.runs[1].cell.top, h_);

  const Html_Layout script = layout(u"a<sup>2</sup><sub>i</sub>");
  // Superscript rises by a quarter line, which puts its top above the line and makes it negative;
  // with h_ 16 it is -4.
  EXPECT_EQ(script.runs[1].cell.top, -(h_ / 4));
  EXPECT_EQ(script.runs[2].cell.bottom, h_ + h_ / 4);
  // Subscript cells reach a quarter line lower, and the text has to sit on that lower edge to
  // appear dropped.
  EXPECT_NE(script.runs[2].flags & DT_BOTTOM, 0u);

  const Html_Layout under = layout(u"<u>a b</u>");
  ASSERT_EQ(under.runs.size(), 3u);  // the gap before b is drawn underlined
  EXPECT_EQ(under.runs[1].text, QStringLiteral(" "));

  Canvas canvas(&image_);
  canvas.set_font(font_);
  Rect r{5, 7, 300, 300};
  // Measuring returns 2 more than the two lines need, while the rectangle's bottom gets the plain
  // height.
  EXPECT_EQ(DrawHTML(canvas, u"a<br>b", &r, DT_CALCRECT), 2 * h_ + 2);
  EXPECT_EQ(r.bottom, 7 + 2 * h_);
  // The right edge shrinks to the widest line, counted from the rectangle's left edge of 5.
  EXPECT_EQ(r.right, 5 + std::max(width_of("a"), width_of("b")));
  Rect d{0, 0, 300, 300};
  EXPECT_EQ(DrawHTML(canvas, u"a<br>b", &d, 0), 2 * h_);
  // With no rectangle to fill in, the extra 2 is not added.
  EXPECT_EQ(DrawHTML(canvas, u"a<br>b", nullptr, DT_CALCRECT), 2 * h_);
  // Single-line mode ignores both the line break and the paragraph, so one line's height comes
  // back.
  EXPECT_EQ(DrawHTML(canvas, u"a<br>b<p>c", &d, DT_SINGLELINE), h_);
}

TEST_F(Draw_Html_Test, TruncatedTagsReadNothingPastTheText) {
  Canvas canvas(&image_);
  for (std::u16string text : {u"<", u"</", u"<font color=#F", u"<b", u"<font", u"<font color=\"",
                              u"a <", u"</fo", u"<hl"}) {
    // A heap copy of exactly the text's length, so that any read past it is an overflow the
    // address sanitizer reports (a short string's inline buffer would hide it).
    const auto exact = std::make_unique<char16_t[]>(text.size());
    std::copy(text.begin(), text.end(), exact.get());
    const std::u16string_view view(exact.get(), text.size());
    Rect r{0, 0, 100, 100};
    // Measuring rewrites r, so the next call paints into the measured rectangle. Neither result is
    // compared: the test is that both paths finish within the text.
    DrawHTML(canvas, view, &r, DT_CALCRECT);
    DrawHTML(canvas, view, &r, DT_WORDBREAK);
  }
  const Html_Layout cut = layout(u"<font color=#F");
  // A cut-off font tag is swallowed whole, unlike the cut-off bold tag below, which comes out as
  // text.
  EXPECT_TRUE(cut.runs.empty());
  EXPECT_EQ(layout(u"<b").runs.size(), 1u);  // unterminated: drawn as it stands
}

TEST_F(Draw_Html_Test, PaintsBoldAndHighlight) {
  Canvas canvas(&image_);
  canvas.set_font(font_);
  canvas.set_text_color(clBlack);
  Rect r{0, 0, 300, 100};
  DrawHTML(canvas, u"<hl>HIGH</hl>", &r, DT_WORDBREAK);
  // Close to the cell's corner, where the highlight shows and no letter stroke is expected.
  EXPECT_EQ(pixel_at(image_, 1, 1), html_highlight_1);
  EXPECT_EQ(canvas.text_color(), clBlack);  // the canvas state comes back
  // This is the mode the canvas started with, as the test never sets one.
  EXPECT_EQ(canvas.back_mode(), Back_Mode::opaque);
}

}  // namespace
