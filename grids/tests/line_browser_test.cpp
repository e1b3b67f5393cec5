/*
 * Feeds lines to the browser, either directly with add_line or through a GetTextLine handler, and
 * checks what becomes of them. A line is split into a text layer and a graphics layer of equal
 * length, and both are then painted into the viewport. The tests read the layers back as strings
 * and look for black pixels in a grabbed picture. Column width, key scrolling and the number of
 * handler calls are checked on the same object. The tests share no browser: each builds its own
 * and changes it freely.
 */
#include "grids/ost_browse.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>

#include <string>
#include <vector>

#include "qt_test_application.h"

namespace {

class Line_Browser_Test : public ::testing::Test {
 protected:
  // Runs before the test body, so the Qt application exists by the time a Browser is constructed
  // there. A widget cannot be created without it.
  void SetUp() override { test_application(); }
};

// A browser with plain colours, shown and painted into a picture.
struct Browser {
  Ost_browse browse;
  Browser() {
    // ink() accepts exact black and nothing else, so the colours are fixed here instead of being
    // left to the defaults.
    browse.set_color(0, clBlack);
    browse.set_color(1, clWhite);
    // The lazy reading test computes its number of visible rows from this height of 200, so the
    // two have to change together.
    browse.resize(400, 200);
  }
  QImage picture() { return browse.viewport()->grab().toImage(); }
  // Blended pixels at the edge of a smoothed glyph or line do not count as ink.
  bool ink(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)) == Qt::black; }
  // Centre of character cell i of row 0.
  QPoint centre(int i) const {
    // Right and bottom are the last pixels inside the cell, and a row is taken to be four pixels
    // higher than a character. With a cell of 8 by 13, cell 1 spans x 8 to 15 and y 0 to 16, so
    // its centre is (12, 8). This holds while the browser is not scrolled.
    const int left = i * browse.cell_width();
    const int right = left + browse.cell_width() - 1;
    const int bottom = browse.cell_height() + 3;
    return {(left + right + 1) / 2, (bottom + 1) / 2};
  }
};

TEST_F(Line_Browser_Test, WithoutAHandlerOnlyTheNoDataLineShows) {
  Browser b;
  // Fifty rows are asked for, but with no handler to supply them the count must be 1, for the
  // message line. The fill below must leave that one line and not add a second.
  b.browse.prepare(nullptr, 0, 50);
  EXPECT_EQ(b.browse.RowCount(), 1);
  EXPECT_EQ(*b.browse.text_layer(0), "Brak funkcji danych !");
  b.browse.fill(nullptr, 50);
  EXPECT_EQ(b.browse.RowCount(), 1);
  EXPECT_EQ(*b.browse.text_layer(0), "Brak funkcji danych !");
}

TEST_F(Line_Browser_Test, FrameBytesBecomeJoinedLines) {
  Browser b;
  b.browse.add_line("\xDA\xC4\xC4\xBF", 0);
  // Each frame byte leaves a space in the text layer and stands at the same index in the graphics
  // layer, so both layers keep the same column positions.
  EXPECT_EQ(*b.browse.text_layer(0), "    ");
  EXPECT_EQ(*b.browse.graphics_layer(0), "\xDA\xC4\xC4\xBF");
  const QImage image = b.picture();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(b.ink(image, b.centre(i).x(), b.centre(i).y())) << i;
  // Joined between the cells, nothing left of the corner or right of the other one.
  const int y = b.centre(0).y();
  // Checks every pixel from the first corner's centre to the last one's, so a gap of a single
  // pixel at a cell border fails.
  for (int x = b.centre(0).x(); x <= b.centre(3).x(); ++x) EXPECT_TRUE(b.ink(image, x, y)) << x;
  EXPECT_FALSE(b.ink(image, b.centre(0).x() - 2, y));
  EXPECT_FALSE(b.ink(image, b.centre(3).x() + 2, y));
  // The corners go down to the cell's bottom, not up.
  EXPECT_TRUE(b.ink(image, b.centre(0).x(), b.browse.cell_height() + 2));
  // Row 1 lies above the centre line, where an upward arm of the corner would show.
  EXPECT_FALSE(b.ink(image, b.centre(0).x(), 1));
}

TEST_F(Line_Browser_Test, ReducedSetKeepsPolishLettersAsText) {
  Browser b;
  // The same byte \xB3 is a letter with the reduced set and a frame line with the full one, as the
  // last lines of this test show. The set has to be chosen before the line is added.
  b.browse.setFullGrahics(false);
  b.browse.add_line("\xB3\xEE", 0);  // "ł" and a vertical line
  EXPECT_EQ(*b.browse.text_layer(0), "\xB3 ");
  EXPECT_EQ(*b.browse.graphics_layer(0), " \xEE");
  const QImage image = b.picture();
  EXPECT_TRUE(b.ink(image, b.centre(1).x(), 1));
  EXPECT_TRUE(b.ink(image, b.centre(1).x(), b.browse.cell_height() + 2));

  b.browse.setFullGrahics(true);
  b.browse.add_line("\xB3", 0);
  EXPECT_EQ(*b.browse.text_layer(0), " ");
}

TEST_F(Line_Browser_Test, ALongLineIsCappedAtTwentyColumns) {
  Browser b;
  const int default_width = b.browse.column_width();
  const QFontMetrics metrics(b.browse.font());
  // About 45 columns of the default width.
  const int letters = 45 * default_width / metrics.horizontalAdvance(QLatin1Char('x'));
  const std::string line(static_cast<std::size_t>(letters), 'x');
  b.browse.add_line(line, 0);
  const int width = metrics.horizontalAdvance(QString::fromStdString(line)) + 4;
  // Guards the test itself: if the line fitted into twenty default columns, the cap would not be
  // tested.
  ASSERT_GT((width + default_width - 1) / default_width, 20);
  // Rounds up so that twenty columns hold the whole line. A width of 2003 gives 101, and 20 times
  // 101 is 2020; rounding down to 100 would lose three pixels.
  EXPECT_EQ(b.browse.column_width(), (width + 19) / 20);
  EXPECT_LE(b.browse.ColCount(), 20);
  EXPECT_EQ(b.browse.ColWidths(0), b.browse.column_width());
}

TEST_F(Line_Browser_Test, BoldFontDoublesThePen) {
  Browser b;
  const int normal = b.browse.pen_width();
  QFont bold = b.browse.font();
  bold.setBold(true);
  b.browse.set_font(bold);
  EXPECT_EQ(b.browse.pen_width(), 2 * normal);
}

TEST_F(Line_Browser_Test, LeftAndRightMoveByWholeColumnsOnlyWhenThereIsMore) {
  Browser b;
  b.browse.add_line("short", 0);
  b.browse.show();
  QTest::keyClick(&b.browse, Qt::Key_Right);  // everything fits
  EXPECT_EQ(b.browse.LeftCol(), 0);
  QTest::keyClick(&b.browse, Qt::Key_Left);  // at column 0
  EXPECT_EQ(b.browse.LeftCol(), 0);

  // Two hundred wide letters do not fit into 400 pixels, so now there is something to the right to
  // move to.
  b.browse.add_line(std::string(200, 'W'), 0);
  QTest::keyClick(&b.browse, Qt::Key_Right);
  EXPECT_EQ(b.browse.LeftCol(), 1);
  QTest::keyClick(&b.browse, Qt::Key_Left);
  EXPECT_EQ(b.browse.LeftCol(), 0);
}

TEST_F(Line_Browser_Test, EagerFillReadsUntilTheHandlerStops) {
  Browser b;
  const std::vector<std::string> lines = {"one", "\xC9\xCD\xBB", "three"};
  b.browse.GetTextLine = [&](Ost_browse*, int row, std::string& text, void*) {
    // Returning false is what ends the fill, here when row 3 is asked for. ChangeText then has run
    // once for each of the three lines.
    if (row >= static_cast<int>(lines.size())) return false;
    text = lines[static_cast<std::size_t>(row)];
    return true;
  };
  int changed = 0;
  b.browse.ChangeText = [&](Ost_browse*, int, std::string&, std::string&) { ++changed; };
  b.browse.fill(nullptr, 0);
  EXPECT_EQ(b.browse.RowCount(), 3);
  EXPECT_EQ(changed, 3);
  EXPECT_EQ(*b.browse.text_layer(2), "three");
  EXPECT_EQ(*b.browse.graphics_layer(1), "\xC9\xCD\xBB");
}

TEST_F(Line_Browser_Test, LazyBrowserReadsOnlyThePaintedRows) {
  Browser b;
  int reads = 0;
  b.browse.GetTextLine = [&](Ost_browse*, int row, std::string& text, void*) {
    ++reads;
    text = "line " + std::to_string(row);
    return true;
  };
  // Sets the row count without calling the handler. Reading waits for painting.
  b.browse.prepare(nullptr, 12, 1000000);
  EXPECT_EQ(b.browse.RowCount(), 1000000);
  EXPECT_EQ(reads, 0);
  b.picture();
  // The extra one allows for a row cut off at the bottom: at a row height of 17, eleven whole rows
  // fit and 12 reads are allowed.
  const int visible = 200 / b.browse.RowHeights(0) + 1;
  EXPECT_GT(reads, 0);
  EXPECT_LE(reads, visible);
  EXPECT_EQ(b.browse.rows_read(), reads);
  b.picture();  // read rows are not asked again
  EXPECT_LE(reads, visible);
  b.browse.setTopRow(999990);
  b.picture();
  EXPECT_TRUE(b.browse.row_read(999999));
  EXPECT_EQ(*b.browse.text_layer(999999), "line 999999");
  // Two screens of rows at most, so the jump to the end must not read the rows it skipped.
  EXPECT_LE(b.browse.rows_read(), 2 * visible);
}

}  // namespace
