// The common grid and the vector grid: rows from items, the empty row, header sorting through
// the application's comparison, the overflow hint.

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid_test_support.h"
#include "grids/ost_vector_grid.h"
#include "ui/draw_text.h"

namespace {

// Builds a small grid over records held in the test and checks what it shows and how it reacts to
// clicks. The fixture owns the records, a vector of pointers to them and the grid, so a sort is
// visible both in the grid's rows and in the vector. Handlers set by a test supply cell texts,
// filter items, compare them or refuse a column. The grids also share default tables and a hint
// window, which last as long as some grid is alive.
struct File_Record {
  std::u16string name;
  int size = 0;
};

// The positions matter: the cell handler writes the name for data column 1 and the size for 2, and
// by_size expects column id 2.
const GRID_COLUMN k_file_columns[] = {
    {"COL_CHECK", u"", u"", 24, false},
    {"COL_NAME", u"Name", u"", 120, false},
    {"COL_SIZE", u"Size", u"", 80, false},
};

const INIT_GRID k_file_grid{
    .col_count = 3, .row_count = 2, .fixed_cols = 1, .key = "test_files", .title = u"Files"};

// A shown vector grid of file records: name and size columns.
struct Vector_Grid {
  // Sizes fall as the index rises (100, 99, 98 for three records), so vector order is the reverse
  // of size order and a sort by size is visible.
  explicit Vector_Grid(int count = 5) {
    for (int i = 0; i < count; ++i) {
      records.push_back({u"file" + std::u16string(QString::number(i).toStdU16String()), 100 - i});
    }
    // Pointers are taken after the last push_back, because a growing std::vector moves its
    // elements and would leave earlier pointers dangling.
    for (File_Record& r : records) vector.add(&r);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(402, 300);
    grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
      const auto* r = static_cast<const File_Record*>(cell.item);
      // The empty row of a grid without items has no record behind it, so its text stays unset.
      if (r == nullptr) return;
      if (cell.data_col == 1) cell.text = r->name;
      if (cell.data_col == 2) cell.text = QString::number(r->size).toStdU16String();
    };
    grid.init_grid(k_file_grid, k_file_columns, &vector);
    grid.show();
    QCoreApplication::processEvents();
  }
  // Reads the records in displayed order, starting below the header. A grid without items yields
  // one null pointer here, not an empty list, because of its empty row.
  std::vector<const File_Record*> rows() const {
    std::vector<const File_Record*> result;
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
      result.push_back(static_cast<const File_Record*>(grid.getItem(row)));
    }
    return result;
  }
  // Gives a point dx pixels from the column's left edge, halfway down the header, so the caller
  // decides whether it lands near an edge or well inside.
  QPoint header_point(int col, int dx) const {
    const Rect cell = grid.CellRect(col, 0);
    return {cell.left + dx, (cell.top + cell.bottom) / 2};
  }

  // Members are built in declaration order, so the application exists before the grid, which is a
  // widget and needs it. Destruction runs backwards: the grid goes before the vector and records
  // it refers to.
  QApplication& app = (grid_test::screen_tables(), test_application());
  std::vector<File_Record> records;
  Dptr_vct<void*> vector;
  Ost_vector_grid grid;
};

// A negative result means a has the smaller size: 96 against 100 gives -4. The sizes here are
// small and not negative, so the subtraction cannot overflow.
int by_size(Ost_common_grid*, int col_id, void* a, void* b) {
  EXPECT_EQ(col_id, 2);
  const int x = static_cast<const File_Record*>(a)->size;
  const int y = static_cast<const File_Record*>(b)->size;
  return x - y;
}

TEST(CommonGrid, NoItemsGiveOneEmptyRowAndTheCurrentRowMovesOntoIt) {
  Vector_Grid t(6);
  t.grid.setRow(5);
  ASSERT_EQ(t.grid.Row(), 5);
  Dptr_vct<void*> empty;
  t.grid.set_vector(&empty);
  // One header row plus the empty row. Row 5 no longer exists, so the current row falls back to 1.
  EXPECT_EQ(t.grid.RowCount(), 2);
  EXPECT_EQ(t.grid.Row(), 1);
  EXPECT_EQ(t.grid.getItem(1), nullptr);
  EXPECT_EQ(t.grid.getItem(-1), nullptr);
  EXPECT_EQ(t.grid.getItem(99), nullptr);
  // No vector at all: header, additional rows, and the empty row only without additional rows.
  t.grid.set_vector(nullptr);
  EXPECT_EQ(t.grid.RowCount(), 2);
  t.grid.AdditionalsRows = 3;
  t.grid.ForceRedraw(true);
  // The header and three additional rows make 4; the empty row is gone.
  EXPECT_EQ(t.grid.RowCount(), 4);
  // A filter that hides every element equals an empty vector.
  t.grid.AdditionalsRows = 0;
  t.grid.OnItemCount = [](Ost_vector_grid*, void*, bool& show) { show = false; };
  t.grid.set_vector(&t.vector);
  EXPECT_EQ(t.grid.RowCount(), 2);
  // The empty row counts as an item here although it has no record.
  EXPECT_EQ(t.grid.item_count(), 1);
  // A filter that hides some keeps the vector's order.
  t.grid.OnItemCount = [](Ost_vector_grid*, void* item, bool& show) {
    // Of the sizes 100 to 95, the even ones belong to records 0, 2 and 4.
    show = static_cast<File_Record*>(item)->size % 2 == 0;
  };
  // The vector is unchanged, so the redraw is what makes the new filter take effect.
  t.grid.ForceRedraw(true);
  EXPECT_EQ(t.rows(),
            (std::vector<const File_Record*>{&t.records[0], &t.records[2], &t.records[4]}));
}

TEST(CommonGrid, HeaderClicksSortTheVectorAndFlipTheDirection) {
  Vector_Grid t(5);
  t.grid.setOptions(t.grid.Options() | goColSizing);
  t.grid.OnSortCol = by_size;
  int asked = 0;
  t.grid.OnCanSortCol = [&asked](Ost_common_grid*, int col_id) {
    ++asked;
    return col_id != 1;
  };
  // A press 3 pixels from the cell's edges sizes, it does not sort.
  for (const int dx : {3, t.grid.CellRect(2, 0).width() - 3}) {
    QTest::mousePress(t.grid.viewport(), Qt::LeftButton, {}, t.header_point(2, dx));
    QTest::mouseRelease(t.grid.viewport(), Qt::LeftButton, {}, t.header_point(2, dx));
  }
  // Presses near an edge do not even reach the question whether the column may be sorted.
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(t.rows().front(), &t.records[0]);
  // Sizes 100..96: the first click keeps the comparison's sign (sctDown), the second negates it.
  const auto sizes = [&t] {
    std::vector<int> result;
    for (const File_Record* r : t.rows()) result.push_back(r->size);
    return result;
  };
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, t.header_point(2, 20));
  EXPECT_EQ(t.grid.SortColNumber(), 2);
  EXPECT_EQ(t.grid.SortColType(), sctDown);
  EXPECT_EQ(sizes(), (std::vector<int>{96, 97, 98, 99, 100}));
  // The application's vector itself was reordered.
  EXPECT_EQ(static_cast<File_Record*>(t.vector[0])->size, 96);
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, t.header_point(2, 20));
  EXPECT_EQ(t.grid.SortColType(), sctUp);
  EXPECT_EQ(sizes(), (std::vector<int>{100, 99, 98, 97, 96}));
  // A refused column sorts nothing.
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, t.header_point(1, 20));
  EXPECT_EQ(t.grid.SortColNumber(), 2);
  // Three clicks inside a header cell ask once each, the refused one included.
  EXPECT_EQ(asked, 3);
}

TEST(CommonGrid, SortingWithoutAHandlerDoesNothing) {
  Vector_Grid t(4);
  const std::vector<const File_Record*> before = t.rows();
  t.grid.sort(2);
  t.grid.sort();
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, t.header_point(2, 20));
  EXPECT_EQ(t.rows(), before);
  // -1 means that no column is sorted; neither the calls nor the click may change it without a
  // comparison.
  EXPECT_EQ(t.grid.SortColNumber(), -1);
}

// The comparison contradicts itself, which breaks the ordering rules std::sort demands. The
// resulting order is therefore not checked, just that no item is lost or doubled.
TEST(CommonGrid, AComparisonAnsweringAtRandomKeepsEveryItemOnce) {
  Vector_Grid t(0);
  std::vector<File_Record> many(100000);
  Dptr_vct<void*> vector;
  for (size_t i = 0; i < many.size(); ++i) {
    many[i].size = static_cast<int>(i);
    vector.add(&many[i]);
  }
  t.grid.set_vector(&vector);
  // The fixed seed makes every run draw the same answers.
  std::mt19937 random(43);
  t.grid.OnSortCol = [&random](Ost_common_grid*, int, void*, void*) {
    // The cast comes before the subtraction, so the result runs from -2 to 2 instead of wrapping
    // as an unsigned value.
    return static_cast<int>(random() % 5) - 2;
  };
  t.grid.sort(2);
  t.grid.ForceRedraw(true);
  std::vector<int> seen;
  for (void* item : vector) seen.push_back(static_cast<File_Record*>(item)->size);
  std::sort(seen.begin(), seen.end());
  ASSERT_EQ(seen.size(), many.size());
  // Sizes were set to 0, 1, 2 and so on, so after sorting any gap or duplicate shows up as a
  // mismatch at some index.
  for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], static_cast<int>(i));
  EXPECT_EQ(t.grid.RowCount(), 100001);
}

// The hint shows when the text is at least the text rectangle's width minus a fifth of its
// height; column 0 never hints; a text wider than the screen wraps.
TEST(CommonGrid, OverflowHintThresholdColumnZeroAndWrapping) {
  Vector_Grid t(3);
  t.grid.DontUpdateView();
  t.grid.setOneLineList(true);
  t.grid.UpdateView();
  Ost_HintWindow* hint = Ost_common_grid::hint_window();
  ASSERT_NE(hint, nullptr);
  t.records[0].name = u"A rather long file name";
  const Ost_FONT& font = t.grid.getDcFont(t.grid.getTextElem(te_normal).font_index);
  // Measures with the grid's own font for normal text, in a rectangle far larger than the text so
  // that it does not limit the result.
  const int text_width = layout_text(QFontMetrics(*font.font), {0, 0, 10000, 10000},
                                     QString::fromStdU16String(t.records[0].name),
                                     DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX)
                             .calc_rect.width();
  const int height = t.grid.CellRect(1, 1).height();
  const auto centre = [&t](int col) {
    const Rect r = t.grid.CellRect(col, 1);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  struct Case {
    int width;
    bool shown;
  };
  // With a text 150 wide and a row 20 high, the margin is 4: width 154 leaves 150 and shows the
  // hint, 155 leaves 151 and does not, 140 shows it.
  for (const Case c : {Case{text_width + height / 5, true},
                       Case{text_width + height / 5 + 1, false}, Case{text_width - 10, true}}) {
    t.grid.setColWidths(1, c.width);
    ASSERT_EQ(t.grid.CellRect(1, 1).width(), c.width);
    t.grid.update_hint(centre(1).x(), centre(1).y());
    EXPECT_EQ(hint->isVisible(), c.shown) << c.width;
    if (c.shown) {
      EXPECT_EQ(hint->text(), QString::fromStdU16String(t.records[0].name));
      EXPECT_FALSE(hint->multi_line());
    }
  }
  // Column 0 never hints, however narrow.
  t.grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
    cell.text = u"a text much wider than its cell";
  };
  t.grid.update_hint(centre(0).x(), centre(0).y());
  EXPECT_FALSE(hint->isVisible());
  // A press hides it.
  t.grid.update_hint(centre(1).x(), centre(1).y());
  EXPECT_TRUE(hint->isVisible());
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, centre(2));
  EXPECT_FALSE(hint->isVisible());
  // Wider than the screen: as wide as the screen less a pixel each side, wrapped.
  const QString words = QStringLiteral("word ").repeated(2000);
  t.grid.OnCellData = [&words](Ost_standard_grid*, GridCellData& cell) {
    cell.text = words.toStdU16String();
  };
  t.grid.update_hint(centre(1).x(), centre(1).y());
  ASSERT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->multi_line());
  const QRect screen = t.grid.screen()->geometry();
  EXPECT_EQ(hint->geometry().left(), screen.left() + 1);
  EXPECT_EQ(hint->geometry().width(), screen.width() - 2);
  EXPECT_GT(hint->geometry().height(), 2 * height);
  Ost_common_grid::hide_hint();
}

TEST(CommonGrid, GridsWithoutTablesGetTheLibraryDefaultsAndTheLastGridFreesThem) {
  {
    Vector_Grid t(1);
    EXPECT_EQ(t.grid.FontTable().data(), Ost_common_grid::DefFonts().data());
    EXPECT_EQ(t.grid.TextElemTable().data(), Ost_common_grid::DefElems().data());
    EXPECT_STREQ(Ost_common_grid::DefElems()[2].name, "Nakład zablokowany");
    EXPECT_EQ(Ost_common_grid::DefElems()[4].bg_color, 0x00C0C0C0u);
    EXPECT_EQ(Ost_common_grid::DefElems()[9].mask, 0);
    ASSERT_TRUE(Ost_common_grid::DefFonts()[8].font.has_value());
    EXPECT_TRUE(Ost_common_grid::DefFonts()[4].font->bold());
    EXPECT_GT(Ost_common_grid::DefFonts()[0].height, 0);
    EXPECT_EQ(Ost_common_grid::live_grids(), 1);
  }
  // The inner block has ended, so its grid is destroyed. The count reaches zero only if no other
  // test left a grid alive.
  EXPECT_EQ(Ost_common_grid::live_grids(), 0);
  EXPECT_EQ(Ost_common_grid::hint_window(), nullptr);
  EXPECT_FALSE(Ost_common_grid::DefFonts()[0].font.has_value());
}

}  // namespace
