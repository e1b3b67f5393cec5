/*
 * Checks plain text layout and drawing: line breaks, prefixes, tabs, alignment, ellipsis,
 * measuring and clipping. The layout tests call layout_text with font metrics alone and compare
 * lines and results, while the drawing tests go through draw_text on a canvas and look at
 * rectangles or pixels. Expected sizes come from the fixture's own metrics, so no font is assumed.
 * The last test compares whole pictures with those Qt draws, for fonts that ask for no shaping.
 */
#include "ui/draw_text.h"

#include <gtest/gtest.h>

#include "plain_glyphs.h"
#include "ui_test_support.h"

namespace {

class Draw_Text_Test : public ::testing::Test {
 protected:
  QApplication& app_ = ui_test_application();  // before the members that need it
  QFont font_ = QApplication::font();
  // The members build on each other in this order: the application, the font, its metrics and then
  // the line height.
  QFontMetrics fm_{font_};
  int h_ = fm_.height();
  int w(const QString& s) const { return fm_.horizontalAdvance(s); }
};

struct Expected_Line {
  QString text;
  // Index of the underlined character within the shown line, or -1 for none.
  int underline = -1;
};

TEST_F(Draw_Text_Test, LayoutTable) {
  // The 2 spare pixels are too few for another blank and word, so gamma has to wrap.
  const int wide = w(QStringLiteral("alpha beta")) + 2;  // fits "alpha beta", not more
  struct Case {
    const char* name;
    QString text;
    unsigned flags;
    std::vector<Expected_Line> lines;
  };
  // The prefix mark is removed before the underline is counted, and the count starts again on each
  // line: in the wrapped case the g of gamma is 0, not 11. Blanks where a line wraps belong to
  // neither line.
  const std::vector<Case> cases = {
      {"hard breaks CR LF, CR, LF", QStringLiteral("a\r\nb\rc\nd"), DT_NOPREFIX,
       {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"single line drops breaks", QStringLiteral("a\r\nb"), DT_SINGLELINE, {{"ab"}}},
      {"word break", QStringLiteral("alpha beta gamma"), DT_WORDBREAK,
       {{"alpha beta"}, {"gamma"}}},
      {"blanks at a break are dropped", QStringLiteral("alpha beta    gamma"), DT_WORDBREAK,
       {{"alpha beta"}, {"gamma"}}},
      {"an over-wide word overhangs", QStringLiteral("alphabetagammadelta x"), DT_WORDBREAK,
       {{"alphabetagammadelta"}, {"x"}}},
      {"prefix underlines, && shows &", QStringLiteral("&File && more"), 0,
       {{"File & more", 0}}},
      {"no prefix keeps ampersands", QStringLiteral("&File"), DT_NOPREFIX, {{"&File"}}},
      {"prefix on a wrapped line", QStringLiteral("alpha beta &gamma"), DT_WORDBREAK,
       {{"alpha beta"}, {"gamma", 0}}},
      {"tab without expansion is not shown", QStringLiteral("a\tb"), DT_NOPREFIX, {{"ab"}}},
      {"tab with expansion is kept", QStringLiteral("a\tb"), DT_EXPANDTABS, {{"a\tb"}}},
      {"empty text is one empty line", QString(), 0, {{""}}},
  };
  // Starts away from the origin, so a layout that forgets to add the rectangle's top would fail.
  const Rect rect{10, 20, 10 + wide, 20 + 10 * h_};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Text_Layout layout = layout_text(fm_, rect, c.text, c.flags);
    ASSERT_EQ(layout.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(layout.lines[i].text, c.lines[i].text);
      EXPECT_EQ(layout.lines[i].underline, c.lines[i].underline);
      // Lines follow each other at exactly one font height: 20, 20 + h_, 20 + 2 * h_ and so on.
      EXPECT_EQ(layout.lines[i].y, rect.top + static_cast<int>(i) * h_);
    }
    // The result is the height of the text alone, without the top of 20; empty text still counts
    // as one line.
    EXPECT_EQ(layout.result, static_cast<int>(c.lines.size()) * h_);
  }
}

TEST_F(Draw_Text_Test, EditControlBreaksLongWordsAndDropsAPartlyVisibleLastLine) {
  const QString word = QStringLiteral("abcdefghijklmnop");
  // Wide enough for exactly the first eight letters, so the sixteen-letter word splits into two
  // halves.
  const int width = w(QStringLiteral("abcdefgh"));
  const Rect rect{0, 0, width, 10 * h_};
  const Text_Layout broken = layout_text(fm_, rect, word, DT_WORDBREAK | DT_EDITCONTROL);
  ASSERT_EQ(broken.lines.size(), 2u);
  EXPECT_EQ(broken.lines[0].text, QStringLiteral("abcdefgh"));
  EXPECT_EQ(broken.lines[1].text, QStringLiteral("ijklmnop"));

  // One and a half lines tall, so the wrapped second line is only half visible.
  const Rect short_rect{0, 0, w(QStringLiteral("one two")) + 1, h_ + h_ / 2};
  const QString text = QStringLiteral("one two three");
  // Without DT_EDITCONTROL the half-visible line is kept.
  EXPECT_EQ(layout_text(fm_, short_rect, text, DT_WORDBREAK).lines.size(), 2u);
  const Text_Layout dropped = layout_text(fm_, short_rect, text, DT_WORDBREAK | DT_EDITCONTROL);
  EXPECT_EQ(dropped.lines.size(), 1u);
  // The dropped line does not count towards the height either.
  EXPECT_EQ(dropped.result, h_);
  // The first line stays even when it does not fit.
  const Rect tiny{0, 0, 100, h_ / 2};
  EXPECT_EQ(layout_text(fm_, tiny, text, DT_WORDBREAK | DT_EDITCONTROL).lines.size(), 1u);
}

TEST_F(Draw_Text_Test, AlignmentAndVerticalPlacementWithResults) {
  const QString text = QStringLiteral("Wy");
  const Rect rect{10, 20, 110, 60};
  struct Case {
    unsigned flags;
    int x;
    int y;
    int result;
  };
  const int tw = w(text);
  // Centres the line in the 40 pixels of height: with h_ 16 it starts at 20 + 12 = 32.
  const int vy = 20 + (40 - h_) / 2;
  // The result runs from the rectangle's top to the bottom of the text, so it grows when a single
  // line is moved down. With h_ 16, centring gives 32 + 16 - 20 = 28, and bottom alignment gives
  // the full 40.
  const Case cases[] = {
      {DT_LEFT, 10, 20, h_},
      {DT_CENTER, 10 + (100 - tw) / 2, 20, h_},
      {DT_RIGHT, 110 - tw, 20, h_},
      {DT_VCENTER, 10, 20, h_},  // without single line it does nothing
      {DT_BOTTOM, 10, 20, h_},
      {DT_SINGLELINE | DT_VCENTER, 10, vy, vy + h_ - 20},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 110 - tw, 60 - h_, 40},
  };
  for (const Case& c : cases) {
    const Text_Layout layout = layout_text(fm_, rect, text, c.flags);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].x, c.x) << c.flags;
    EXPECT_EQ(layout.lines[0].y, c.y) << c.flags;
    EXPECT_EQ(layout.result, c.result) << c.flags;
  }
}

TEST_F(Draw_Text_Test, TabsEllipsisAndCalcRect) {
  const int tab = 8 * fm_.averageCharWidth();
  const Text_Layout tabs = layout_text(fm_, {0, 0, 500, 50}, QStringLiteral("a\tb"), DT_EXPANDTABS);
  EXPECT_EQ(tabs.tab_width, tab);
  // The b starts at the first tab stop, so the width of the a is swallowed by the tab and not
  // added.
  EXPECT_EQ(tabs.lines[0].width, tab + w(QStringLiteral("b")));

  const QString long_text = QStringLiteral("a rather long line of text");
  const int width = w(QStringLiteral("a rather"));
  const Text_Layout cut =
      layout_text(fm_, {0, 0, width, 50}, long_text, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_TRUE(cut.lines[0].text.endsWith(QStringLiteral("...")));
  // The dots count towards the width, so letters have to give way until both fit.
  EXPECT_LE(cut.lines[0].width, width);
  // Takes off the three dots; what is left must be the unchanged start of the text.
  EXPECT_TRUE(long_text.startsWith(cut.lines[0].text.chopped(3)));

  struct Case {
    QString text;
    unsigned flags;
    int right;
    int bottom;
  };
  const int narrow = w(QStringLiteral("alpha beta"));
  // The right edge follows the widest line in both directions, and the bottom follows the number
  // of lines. The top left corner stays put.
  const Case cases[] = {
      {QStringLiteral("alpha beta"), DT_SINGLELINE, 5 + narrow, 7 + h_},
      {QStringLiteral("alpha beta gamma"), DT_WORDBREAK, 5 + narrow, 7 + 2 * h_},  // shrinks
      {QStringLiteral("alphabetagammadelta b"), DT_WORDBREAK,
       5 + w(QStringLiteral("alphabetagammadelta")), 7 + 2 * h_},  // grows to the widest word
      {QStringLiteral("x\ny\nz"), 0, 5 + std::max({w("x"), w("y"), w("z")}), 7 + 3 * h_},
  };
  QImage image = blank_image(200, 200);
  Canvas canvas(&image);
  canvas.set_font(font_);
  for (const Case& c : cases) {
    // One pixel wider than alpha beta and only 2 high, so each case has to change both the right
    // edge and the bottom.
    Rect r{5, 7, 5 + narrow + 1, 9};
    const int result = draw_text(canvas, r, c.text, c.flags | DT_CALCRECT);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.right, c.right) << c.text.toStdString();
    EXPECT_EQ(r.bottom, c.bottom) << c.text.toStdString();
    // The result equals the measured height, which leaves out the top of 7.
    EXPECT_EQ(result, c.bottom - 7);
  }
}

TEST_F(Draw_Text_Test, PaintsInTheTextColourClippedUnlessNoClip) {
  for (const bool no_clip : {false, true}) {
    QImage image = blank_image(60, 30);
    {
      Canvas canvas(&image);
      canvas.set_font(font_);
      canvas.set_text_color(clBlack);
      canvas.set_back_mode(Back_Mode::opaque);
      canvas.set_back_color(clRed);
      // Far narrower than the eight letters, so without clipping the text must run past x 20.
      Rect r{0, 0, 20, 30};
      draw_text(canvas, r, QStringLiteral("WWWWWWWW"), DT_SINGLELINE | (no_clip ? DT_NOCLIP : 0));
    }
    bool dark_right = false;
    for (int x = 20; x < 60; ++x) {
      // White has a gray value of 255, black 0 and the red background 87 (255 * 11 / 32), so
      // either letters or background outside the rectangle set the flag.
      for (int y = 0; y < 30; ++y) dark_right |= qGray(image.pixel(x, y)) < 100;
    }
    EXPECT_EQ(dark_right, no_clip);
    // Just below the line but inside the 30-pixel rectangle: red here would mean the whole
    // rectangle was filled.
    EXPECT_EQ(pixel_at(image, 0, h_ + 1), clWhite);  // the opaque cell is one line high
  }
}

// Fonts that ask for no shaping (the grids') are measured and drawn from a glyph table: the
// widths must be Qt's own to the pixel, and so must the pictures.
TEST_F(Draw_Text_Test, UnshapedFontsMeasureAndDrawAsTheTextEngine) {
  QString every;  // every character the table holds, a few unusual ones and a missing glyph
  for (char16_t c = 0x20; c < 0x250; ++c) every.append(QChar(c));
  // Includes pairs and letter groups that shaping may kern or join, accented letters, a soft
  // hyphen, a no-break space and a combining accent, which are the places where a simple table
  // could differ from Qt.
  const QString texts[] = {
      QStringLiteral("r500000 c3"),        QStringLiteral("AV To Wa ffi fl LT"),
      QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("x\u00ADy \u00A0z"),
      QStringLiteral("a\u0301b \u2014 \u4E2D"), every,
  };
  QFont plain = font_;
  plain.setStyleStrategy(QFont::PreferNoShaping);
  QFont bold = plain;
  bold.setBold(true);
  QFont marked = plain;
  marked.setUnderline(true);
  marked.setStrikeOut(true);
  marked.setItalic(true);
  QFont big = plain;
  big.setPixelSize(23);
  QImage image = blank_image(10, 10);
  EXPECT_EQ(Plain_Glyphs::find(font_, &image), nullptr);  // shaped fonts take the text engine
  for (const QFont& font : {plain, bold, marked, big}) {
    SCOPED_TRACE(font.toString().toStdString());
    // Both images are wide because one of the texts is several hundred characters long.
    QImage ours = blank_image(4000, 40);
    QImage qts = blank_image(4000, 40);
    const QFontMetrics metrics(font, &ours);
    // Without the table the drawing would fall back to the text engine, and the comparison below
    // would prove nothing.
    EXPECT_NE(Plain_Glyphs::find(font, &ours), nullptr);  // the table is what is tested
    for (const QString& text : texts) {
      SCOPED_TRACE(text.left(20).toStdString());
      ours.fill(Qt::white);
      qts.fill(Qt::white);
      int width = 0;
      {
        // Cells draw through a translated painter, as the grids do.
        QPainter painter(&ours);
        painter.translate(7, 4);
        Canvas canvas(painter);
        canvas.set_font(font);
        Rect measured{0, 0, 10, 10};
        draw_text(canvas, measured, text, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        // The measured rectangle starts at 0, so its width is the text's width.
        width = measured.width();
        // The shift of (7, 4) plus this corner of (3, 2) lands on (10, 6), the point used for Qt's
        // own picture.
        Rect r{3, 2, 4000, 40};
        draw_text(canvas, r, text, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
      }
      {
        QPainter painter(&qts);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Qt takes a point on the baseline, so the ascent is added to the top of 6.
        painter.drawText(QPoint(10, 6 + metrics.ascent()), text);
      }
      EXPECT_EQ(width, metrics.horizontalAdvance(text));
      EXPECT_TRUE(ours == qts);
      // In the smallest rectangle the text's ink is said to stay in (text that cannot leave its
      // rectangle is drawn without clipping), as Qt draws it clipped to that rectangle.
      ours.fill(Qt::white);
      qts.fill(Qt::white);
      // Falls back to an empty reach when the table gives no ink for a text, which leaves the
      // rectangle at the text's plain size.
      const Plain_Glyphs::Ink reach =
          Plain_Glyphs::find(font, &ours)->ink(text).value_or(Plain_Glyphs::Ink{});
      const int ascent = metrics.ascent();
      // Takes the deepest of the line height, the ink below the baseline and the underline. The
      // underline is counted at least 1 below the baseline, plus 2 pixels for its thickness.
      const int bottom = std::max({metrics.height(), ascent + reach.below,
                                   ascent + std::max(metrics.underlinePos(), 1) + 2});
      const QRect tight(3, 2, width + reach.right, bottom);
      {
        Canvas canvas(&ours);
        canvas.set_font(font);
        // QRect's right and bottom are the last pixels inside, while Rect's are exclusive, hence
        // the added 1: left 3 and width 50 give 52 and then 53.
        Rect r{tight.left(), tight.top(), tight.right() + 1, tight.bottom() + 1};
        // DT_NOCLIP is left out here, so draw_text itself decides whether clipping is needed, and
        // the picture must match Qt's clipped one either way.
        draw_text(canvas, r, text, DT_SINGLELINE | DT_NOPREFIX);
      }
      {
        QPainter painter(&qts);
        painter.setClipRect(tight);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(3, 2 + ascent), text);
      }
      EXPECT_TRUE(ours == qts);
    }
  }
}

}  // namespace
