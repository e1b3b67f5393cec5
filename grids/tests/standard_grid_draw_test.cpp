// Standard grid: colour resolution, what the cells look like, and which cells are asked for.

#include <gtest/gtest.h>

#include <set>

#include "grid_test_support.h"
#include "ui/draw_text.h"

namespace {

using grid_test::pixel;
using grid_test::Test_Grid;

// Pins down which source wins when a cell gets its colours: a colour set by the handler first,
// then the cell's state, then its kind. Text and background are decided separately.
TEST(StandardGridColors, ResolutionOrder) {
  Test_Grid t;
  // A reference to the table the grid uses, so the expected colours follow the table and not
  // numbers copied from it.
  const auto& e = grid_test::screen_tables().elements;
  struct Case {
    const char* what;
    int type;
    int flags;
    TColor text_color;
    TColor bg_color;
    TColor want_text;
    TColor want_bg;
  };
  const TColor red = rgb(255, 0, 0);
  const TColor green = rgb(0, 255, 0);
  // clNotSet means that the handler left the colour open. A read-only group cell takes its text
  // colour from element 14 and its background from element 8, while a cell both selected and
  // focused takes the focus element 3. A link changes just an open text colour; its 0xFF0000 is
  // blue, since red sits in the lowest byte.
  const Case cases[] = {
      {"plain", gctNormal, 0, clNotSet, clNotSet, e[9].text_color, e[9].bg_color},
      {"read-only normal", gctNormal, cf_read_only, clNotSet, clNotSet, e[8].text_color,
       e[8].bg_color},
      {"read-only group", gctGroup, cf_read_only, clNotSet, clNotSet, e[14].text_color,
       e[8].bg_color},
      {"fixed", gctNormal, cf_fixed, clNotSet, clNotSet, e[1].text_color, e[1].bg_color},
      {"selected", gctNormal, cf_selected, clNotSet, clNotSet, e[4].text_color, e[4].bg_color},
      {"focused", gctNormal, cf_selected | cf_focused, clNotSet, clNotSet, e[3].text_color,
       e[3].bg_color},
      {"explicit under focus", gctNormal, cf_selected | cf_focused, red, green, red, green},
      {"link", gctNormal, cf_link, clNotSet, clNotSet, 0xFF0000u, e[9].bg_color},
      {"link with own colour", gctNormal, cf_link, red, clNotSet, red, e[9].bg_color},
      {"header with background", gctHeader, cf_fixed, clNotSet, green, e[1].text_color, green},
      {"chapter", gctChapter, 0, clNotSet, clNotSet, e[15].text_color, e[15].bg_color},
      {"unknown kind", 42, 0, clNotSet, clNotSet, e[9].text_color, e[9].bg_color},
  };
  for (const Case& c : cases) {
    GridCellData cell;
    // Set by hand because no painting is involved here: the cell looks up its elements through its
    // grid.
    cell.grid = &t.grid;
    cell.type = c.type;
    cell.flags = c.flags;
    cell.text_color = c.text_color;
    cell.bg_color = c.bg_color;
    cell.resolve_colors();
    EXPECT_EQ(cell.elem.text_color, c.want_text) << c.what;
    EXPECT_EQ(cell.elem.bg_color, c.want_bg) << c.what;
  }
  GridCellData error;
  error.grid = &t.grid;
  error.flags = cf_error_color;
  error.resolve_colors();
  // The error flag alone, with no colour set, leads to the text colour of element 16.
  EXPECT_EQ(error.get_text_color(), e[16].text_color);
  EXPECT_EQ(t.grid.getTextElem(31).name, e[0].name);  // outside the table: element 0
}

TEST(StandardGridColors, LinksComeOnlyFromTheExactPrefix) {
  // No grid is set, as finding a link needs nothing but the text. The match is case-sensitive and
  // looks at the start of the text.
  GridCellData cell;
  for (const auto& [text, link] : {std::pair<std::u16string, bool>{u"http://a", true},
                                   {u"https://a", true}, {u"HTTP://a", false},
                                   {u"see http://a", false}}) {
    // The cell is reused, so the flag is cleared to keep a link found in one text from showing up
    // in the next.
    cell.flags = 0;
    cell.text = text;
    cell.detect_link();
    EXPECT_EQ(cell.has_flags(cf_link), link);
  }
}

// Pixels of a grid whose cells show the looks a handler asks for.
struct DrawnGrid : ::testing::Test {
  // Sets one special look per cell and leaves the others as they are. The handler runs after
  // Test_Grid has filled in the "c,r" text, so cells not named here keep that text.
  DrawnGrid() {
    t.grid.setColWidth(1, 120);
    t.on_cell = [](GridCellData& cell) {
      if (cell.row == 2 && cell.col == 1) {
        cell.flags |= cf_selected | cf_focused;
        cell.bg_color = rgb(0, 200, 0);
      }
      if (cell.row == 3 && cell.col == 1) {
        cell.text = u"http://example.org";
        cell.detect_link();
      }
      if (cell.row == 0 && cell.col == 2) cell.text = u"A header text far wider than its column";
      if (cell.row == 4 && cell.col == 2) cell.bg_color = rgb(0, 0, 200);
    };
    // Puts the sort arrow into the header of column 2, the one whose text is too wide, so both
    // compete for the same space.
    t.grid.setSortColNumber(2);
  }
  // Members are constructed before the constructor's body runs, so t is ready for use above.
  // googletest makes a new fixture for each test, so no grid is shared between them.
  Test_Grid t{3, 6};
};

// Samples single pixels at places where no text is expected, mostly close to a cell's edge. Moving
// a sample point inwards may hit a glyph.
TEST_F(DrawnGrid, HeaderLinesBackgroundAndGlass) {
  const QImage image = t.picture();
  const Ost_Colors& colors = t.grid.Colors();
  const Rect header = t.grid.CellRect(1, 0);
  TColor top;
  TColor bottom;
  colors.get_gradient(top, bottom);
  EXPECT_NE(top, bottom);
  // The header's gradient runs from the top colour down; its frame is raised.
  const int upper = get_r(pixel(image, header.left + 5, header.top + 1));
  // Compared by the red channel with a margin of 20, because the sampled pixels lie inside the
  // gradient and not at its ends.
  const int lower = get_r(pixel(image, header.left + 5, header.bottom - 2));
  EXPECT_GT(upper, lower + 20);
  EXPECT_LE(upper, get_r(top));
  EXPECT_GE(lower, get_r(bottom));
  EXPECT_EQ(pixel(image, header.left, header.top + 5), color_to_rgb(colors.HeaderBorderHi()));
  EXPECT_EQ(pixel(image, header.right, header.top + 5), color_to_rgb(colors.HeaderBorderLo()));
  // A data cell draws its own right and bottom line.
  const Rect data = t.grid.CellRect(1, 5);
  // The right and bottom of a CellRect are themselves the pixels of the grid line. The cell's own
  // surface ends one pixel before them.
  EXPECT_EQ(pixel(image, data.right, data.top + 3), color_to_rgb(colors.LineColor()));
  EXPECT_EQ(pixel(image, data.left + 3, data.bottom), color_to_rgb(colors.LineColor()));
  EXPECT_EQ(pixel(image, data.right - 2, data.top + 2), clWhite);
  // Right of the last column and below the last row: Background.
  const Rect last = t.grid.CellRect(2, 5);
  EXPECT_EQ(pixel(image, last.right + 5, 10), color_to_rgb(colors.Background()));
  EXPECT_EQ(pixel(image, 10, last.bottom + 5), color_to_rgb(colors.Background()));
  // An explicit background gives way to the focus glass, but shows on a plain cell.
  const Rect focused = t.grid.CellRect(1, 2);
  // Taken near the top, where the glass has barely left its upper colour, hence the tolerance of
  // 30 per channel. resolve_colors still returns an explicit background under focus, as the table
  // above shows; it is the painting that puts the glass in its place.
  const TColor glass = pixel(image, focused.left + 2, focused.top + 1);
  const TColor hi = color_to_rgb(colors.FocusGradientHi());
  EXPECT_NEAR(get_r(glass), get_r(hi), 30);
  EXPECT_NEAR(get_g(glass), get_g(hi), 30);
  EXPECT_NEAR(get_b(glass), get_b(hi), 30);
  const Rect plain = t.grid.CellRect(2, 4);
  EXPECT_EQ(pixel(image, plain.right - 2, plain.top + 2), rgb(0, 0, 200));
}

TEST_F(DrawnGrid, LinkTextIsBlueAndTheArrowStaysInsideAWideHeader) {
  const QImage image = t.picture();
  const Rect link = t.grid.CellRect(1, 3);
  int blue = 0;
  for (int y = link.top; y < link.bottom; ++y) {
    // Adds 1 for each pure blue pixel. Smoothed edges of the letters are blends and do not count,
    // so a low threshold is enough.
    for (int x = link.left; x < link.right; ++x) blue += pixel(image, x, y) == rgb(0, 0, 255);
  }
  EXPECT_GT(blue, 10);
  // The arrow of a header whose text is wider than the cell: black pixels at right - 8.
  const Rect header = t.grid.CellRect(2, 0);
  int black_at_arrow = 0;
  int black_elsewhere = 0;
  for (int y = header.top; y < header.bottom; ++y) {
    for (int x = header.left; x < header.right; ++x) {
      if (pixel(image, x, y) != clBlack) continue;
      // The arrow's band is seven pixels wide, from right - 8 to right - 2. Every other black
      // pixel counts as elsewhere, and there must be none, so the header's text must not draw in
      // pure black either.
      if (x >= header.right - 8 && x < header.right - 1) ++black_at_arrow;
      else ++black_elsewhere;
    }
  }
  EXPECT_GE(black_at_arrow, 16);
  EXPECT_EQ(black_elsewhere, 0);
}

TEST(StandardGridDrawing, CheckedRowsShowTheCheckSymbol) {
  Test_Grid t(3, 6);
  // Empties the first column so that any ink found in it is the check symbol and not the row's
  // text.
  t.on_cell = [](GridCellData& cell) {
    if (cell.col == 0) cell.text.clear();
  };
  t.grid.setUseChecks(true);
  t.grid.setUseChecksOptions(ucDrawCheck);
  t.grid.checkRow(3, true);
  const QImage image = t.picture();
  auto ink_of = [&](int row) {
    const Rect r = t.grid.CellRect(0, row);
    // The cell's own corner serves as the reference colour, so the count works with whatever
    // background the row has.
    const TColor background = pixel(image, r.left + 2, r.top + 2);
    int ink = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      // Stays clear of the cell's edges, since the lines drawn there would count as ink.
      for (int x = r.left + 1; x < r.right - 1; ++x) ink += pixel(image, x, y) != background;
    }
    return ink;
  };
  EXPECT_GT(ink_of(3), 3);
  EXPECT_EQ(ink_of(2), 0);
}

// The handler must not run before the grid is ready, even when row heights or cell data are
// requested directly. The first paint, or UpdateView, ends that state.
TEST(StandardGridDrawing, NoCellDataBeforeUpdateViewOrTheFirstPaint) {
  Test_Grid t(3, 6);
  t.grid.UpdateRowHeight(2, false);
  t.grid.getCellData(1, 1, false, -1, {0, 0, 50, 20});
  EXPECT_EQ(t.cell_data_calls, 0);
  EXPECT_FALSE(t.grid.ValidData());
  t.picture();
  EXPECT_TRUE(t.grid.ValidData());
  EXPECT_GT(t.cell_data_calls, 0);
}

TEST(StandardGridDrawing, OneLineListWrapsOnlyFixedRows) {
  Test_Grid t(3, 6);
  // Without this the grid would not ask the handler at all, as the test above shows, and the
  // formats below would not be those of a filled cell.
  t.grid.UpdateView();
  t.grid.setOneLineList(true);
  t.grid.getCellData(1, 0, false, -1, {0, 0, 50, 20});
  // Row 0 is the fixed row, so its text may still wrap. Row 2 below is a data row and gets a
  // single line with an ellipsis.
  EXPECT_TRUE(t.grid.CellData().has_text_format(DT_WORDBREAK));
  t.grid.getCellData(1, 2, false, -1, {0, 0, 50, 20});
  EXPECT_FALSE(t.grid.CellData().has_text_format(DT_WORDBREAK));
  EXPECT_TRUE(t.grid.CellData().has_text_format(DT_SINGLELINE | DT_END_ELLIPSIS));
}

TEST(StandardGridDrawing, AMillionRowsAskOnlyForRowsOnScreen) {
  Test_Grid t(4, 1'000'000);
  std::set<int> rows;
  // Replaces nothing in the cell and just notes its row. The set keeps each row once, however many
  // columns ask for it.
  t.on_cell = [&](GridCellData& cell) { rows.insert(cell.row); };
  t.picture();
  // The limit follows the height of the grid and not its row count: with 12 visible rows, at most
  // 15 different rows out of the million may be asked for.
  const int on_screen = t.grid.VisibleRowCount() + 2;
  EXPECT_LE(static_cast<int>(rows.size()), on_screen + 1);
  // Forgets the first screen, so the checks below see what paging and the new paint ask for.
  rows.clear();
  t.key(Qt::Key_PageDown);
  t.picture();
  EXPECT_LE(static_cast<int>(rows.size()), on_screen + 1);
  // The set is ordered, so its last element is the highest row asked for. It must not lie past the
  // rows that fit on the screen.
  EXPECT_LE(*rows.rbegin(), t.grid.TopRow() + t.grid.VisibleRowCount());
}

TEST(StandardGridDrawing, SpanningRowCoversTheRow) {
  Test_Grid t(3, 6);
  t.on_cell = [](GridCellData& cell) {
    // Set from column 1 on, while column 0 asks for nothing. The message still has to cover column
    // 0 as well.
    if (cell.row == 1 && cell.col >= 1) cell.set_spanning_text(u"no data");
  };
  const QImage image = t.picture();
  const Rect r = t.grid.CellRect(0, 1);
  // The message row covers the fixed column too: no line between columns 0 and 1, and the
  // background of a read-only cell.
  const TColor locked = color_to_rgb(grid_test::screen_tables().elements[8].bg_color);
  // At this pixel an ordinary cell has its right-hand line, so finding the background here shows
  // that the columns were painted as one.
  EXPECT_EQ(pixel(image, r.right, r.top + 3), locked);
  EXPECT_EQ(pixel(image, r.left + 2, r.top + 3), locked);
}

}  // namespace
