/*
 * Builds small reports with Ost_raport and checks the record stream it writes and what a replay of
 * that stream draws. A test defines headers, footers, blocks and items, closes the build with
 * end_raport, and then calls print, which draws the stored pages onto a Recording_Canvas. The
 * Engine fixture ties these steps together, and its page lists are the usual thing compared. Other
 * tests read the raw stream fields, feed in hand-made streams, or force writes to fail. The
 * expected page breaks all follow from a printable height of 1000 units, so changing the geometry
 * constants shifts nearly every expectation.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#include "foundation/library_text.h"
#include "report_stream_file.h"
#include "report_test_support.h"
#include "reports/ost_raport.h"

namespace reports {

// Reads the engine's private stream as a flat list of 32-bit fields. The count comes from the
// current file position, so the stream must stand at its end when this is called, and the position
// has to be taken before the seek to 0. Reading every field brings the position back to where it
// was.
struct Ost_raport_test_access {
  static std::vector<std::int32_t> fields(Ost_raport& engine) {
    auto& file = *engine.file_;
    std::vector<std::int32_t> out(static_cast<std::size_t>(file.position() / 4));
    file.seek(0);
    for (auto& v : out) EXPECT_TRUE(file.read_int(v));
    return out;
  }
  static std::int64_t first_page(const Ost_raport& engine) { return engine.first_page_offset_; }
};

namespace {

using test::Fake_Printer;

// The printable area runs from y 50 to y 1050, so items totalling up to 1000 fit on a page that
// has no header or footer.
constexpr int page_left = 100, page_width = 1000, page_top = 50, page_height = 1000;

// The printer is declared before the engine because the engine is constructed from it, and the
// fonts are filled before the constructor body calls begin(). Calling begin() again restarts the
// build on the same engine.
struct Engine {
  Fake_Printer printer;
  Ost_raport engine{printer};
  std::vector<Report_Font> fonts{Report_Font{}};

  Engine() { begin(); }
  void begin() {
    engine.begin_raport(page_left, page_width, page_top, page_height, 96, 1, fonts);
  }
  // The height serves both as the bottom of the text rectangle and as the room the item takes, so
  // page breaks depend on this number alone.
  void item(const std::u16string& text, int height) {
    engine.begin_item();
    engine.text(text, {0, 0, 100, height}, DT_LEFT, 0, 0);
    engine.end_item(height);
  }
  // Texts of each page drawn by a preview replay of every page.
  std::vector<std::vector<std::u16string>> pages() {
    test::Recording_Canvas canvas;
    std::vector<std::vector<std::u16string>> out;
    // The callback puts a "page" marker into the same list the drawing goes to, so the texts after
    // a marker belong to that page. This relies on print calling it before it draws the page.
    auto on_page = [&](int, bool, std::intptr_t) {
      canvas.drawn.push_back({"page", {}, {}, 0});
      return true;
    };
    // 9999 is just an upper bound beyond the last page; print must still succeed with it, even for
    // a report without pages.
    EXPECT_TRUE(engine.print(canvas, true, 1, 9999, on_page));
    for (const auto& d : canvas.drawn) {
      if (d.what == "page") out.emplace_back();
      if (d.what == "text" && !out.empty()) out.back().push_back(d.text);
    }
    return out;
  }
};

// Appends a single character counted up from '0', so the argument has to stay within 0 to 9 to
// give a digit.
std::u16string n(int i) { return u"item" + std::u16string(1, static_cast<char16_t>(u'0' + i)); }

TEST(OstRaport, AWriterThatPlacesNothingHasNoPages) {
  Engine e;
  e.engine.end_raport();
  EXPECT_EQ(e.engine.get_pages_count(), 0);
  EXPECT_TRUE(e.pages().empty());
}

TEST(OstRaport, PagesAreLinkedBothWaysWithTheFrameAfterEachPageRecord) {
  Engine e;
  // Two items of 400 fill 800 of the 1000 units and a third would reach 1200, so five items give
  // pages of 2, 2 and 1.
  for (int i = 0; i < 5; ++i) e.item(n(i), 400);
  e.engine.end_raport();
  ASSERT_EQ(e.engine.get_pages_count(), 3);

  const auto f = Ost_raport_test_access::fields(e.engine);
  std::vector<std::int64_t> offsets;
  // Links are byte offsets while the fields are 4 bytes wide, hence the division by 4. The fourth
  // field of a page record is the offset of the next page, and -1 ends the chain.
  for (std::int64_t at = Ost_raport_test_access::first_page(e.engine); at != -1;
       at = f[static_cast<std::size_t>(at / 4 + 3)]) {
    offsets.push_back(at);
    // Stops the walk if the links ever form a loop, which would otherwise keep it running forever.
    ASSERT_LT(offsets.size(), 4u);
  }
  ASSERT_EQ(offsets.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) {
    const auto i = static_cast<std::size_t>(offsets[p] / 4);
    // A page record holds its op, its number counted from 1, the offset of the previous page and
    // that of the next one. The first page has -1 as previous and the last has -1 as next.
    EXPECT_EQ(f[i], op_page);
    EXPECT_EQ(f[i + 1], static_cast<std::int32_t>(p + 1));
    EXPECT_EQ(f[i + 2], p == 0 ? -1 : offsets[p - 1]);
    EXPECT_EQ(f[i + 3], p == 2 ? -1 : offsets[p + 1]);
    // No header defined: a height step of 0, then the footer's y and back below the header.
    EXPECT_EQ(std::vector<std::int32_t>(f.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                        f.begin() + static_cast<std::ptrdiff_t>(i + 10)),
              (std::vector<std::int32_t>{op_height_step, 0, op_page_y, page_top + page_height,
                                         op_page_y, page_top}));
  }
  EXPECT_EQ(f.back(), op_end_of_report);
  EXPECT_EQ(e.pages(), (std::vector<std::vector<std::u16string>>{
                           {n(0), n(1)}, {n(2), n(3)}, {n(4)}}));
}

TEST(OstRaport, ReplayOfSomePagesDrawsOnlyThem) {
  Engine e;
  for (int i = 0; i < 9; ++i) e.item(n(i), 400);
  e.engine.end_raport();
  ASSERT_EQ(e.engine.get_pages_count(), 5);

  test::Recording_Canvas canvas;
  std::vector<int> asked;
  // Nine items make five pages, and pages 2 and 3 hold items 2 to 5. The trailing 7 is a caller
  // value that print hands back to the callback unchanged.
  ASSERT_TRUE(e.engine.print(canvas, true, 2, 3, [&](int page, bool preview, std::intptr_t v) {
    EXPECT_TRUE(preview);
    EXPECT_EQ(v, 7);
    asked.push_back(page);
    return true;
  }, 7));
  EXPECT_EQ(asked, (std::vector<int>{2, 3}));
  EXPECT_EQ(canvas.texts(), (std::vector<std::u16string>{n(2), n(3), n(4), n(5)}));
  // Items stand one below the other from the top of the printable area, shifted by its left edge.
  ASSERT_EQ(canvas.drawn.size(), 4u);
  EXPECT_EQ(canvas.drawn[0].rect, (Report_Rect{page_left, page_top, page_left + 100, page_top + 400}));
  EXPECT_EQ(canvas.drawn[1].rect.top, page_top + 400);
  // The canvas state is saved and restored once for the whole replay, not once per page.
  EXPECT_EQ(canvas.saves, 1);
  EXPECT_EQ(canvas.restores, 1);

  // Printing starts a device page for each page after the first, and ends the document.
  test::Recording_Canvas paper;
  ASSERT_TRUE(e.engine.print(paper, false, 1, 5));
  EXPECT_EQ(e.printer.new_pages, 4);
  EXPECT_EQ(e.printer.end_docs, 1);
}

TEST(OstRaport, AReportBuiltAgainReplaysItsNewPages) {
  // The second build has a stream of the same length, so only what the engine remembers of the
  // first one could make it replay the old pages.
  Engine e;
  for (int i = 0; i < 5; ++i) e.item(n(i), 400);
  e.engine.end_raport();
  ASSERT_EQ(e.engine.get_pages_count(), 3);
  // Replaying page 3 before the rebuild lets the engine remember where the old page 3 lies, which
  // is the state the second build has to drop.
  test::Recording_Canvas before;
  ASSERT_TRUE(e.engine.print(before, true, 3, 3));
  EXPECT_EQ(before.texts(), (std::vector<std::u16string>{n(4)}));

  e.begin();
  // The item of 900 leaves no room for one of 400, so it stands alone and page 3 now begins at
  // item 8 instead of item 4.
  for (int i = 5; i < 10; ++i) e.item(n(i), i == 5 ? 900 : 400);
  e.engine.end_raport();
  ASSERT_EQ(e.engine.get_pages_count(), 3);
  test::Recording_Canvas after;
  ASSERT_TRUE(e.engine.print(after, true, 3, 3));
  EXPECT_EQ(after.texts(), (std::vector<std::u16string>{n(8), n(9)}));
  EXPECT_EQ(e.pages(), (std::vector<std::vector<std::u16string>>{
                           {n(5)}, {n(6), n(7)}, {n(8), n(9)}}));
}

TEST(OstRaport, FirstPageAndOddPageHeadersTakeTheirRoom) {
  auto items_per_page = [](bool odd_header) {
    Engine e;
    e.engine.begin_page_header(hf_first_page);
    e.engine.text(u"first", {0, 0, 100, 300}, DT_LEFT, 0, 0);
    e.engine.end_page_header(hf_first_page, 300);
    e.engine.begin_page_header(hf_every_page);
    e.engine.text(u"every", {0, 0, 100, 100}, DT_LEFT, 0, 0);
    e.engine.end_page_header(hf_every_page, 100);
    if (odd_header) {
      e.engine.begin_page_header(hf_odd_pages);
      e.engine.text(u"odd", {0, 0, 100, 150}, DT_LEFT, 0, 0);
      e.engine.end_page_header(hf_odd_pages, 150);
    }
    for (int i = 0; i < 30; ++i) e.item(u"x", 100);
    e.engine.end_raport();
    std::vector<std::pair<std::u16string, std::size_t>> out;
    // The header is the first text of a page, so it names the header that was used and is left out
    // of the item count.
    for (const auto& page : e.pages()) out.emplace_back(page.front(), page.size() - 1);
    return out;
  };
  // 1000 units a page: 700 after the first-page header, 900 after the every-page header.
  EXPECT_EQ(items_per_page(false), (std::vector<std::pair<std::u16string, std::size_t>>{
                                       {u"first", 7}, {u"every", 9}, {u"every", 9}, {u"every", 5}}));
  // Page 1 is odd too, but the first-page header wins there. Page 3 takes the odd header of 150,
  // leaving 850 units and so 8 items, and the last page gets 30 - 7 - 9 - 8 = 6.
  EXPECT_EQ(items_per_page(true), (std::vector<std::pair<std::u16string, std::size_t>>{
                                      {u"first", 7}, {u"every", 9}, {u"odd", 8}, {u"every", 6}}));
}

// An item of 1500 fits on no page, not even an empty one. It must be placed anyway, on a page of
// its own, rather than being dropped or asking for new pages without end.
TEST(OstRaport, AnItemTallerThanAPageIsStillPlaced) {
  Engine e;
  e.item(u"small", 100);
  e.item(u"huge", 1500);
  e.item(u"after", 100);
  e.engine.end_raport();
  EXPECT_EQ(e.pages(), (std::vector<std::vector<std::u16string>>{
                           {u"small"}, {u"huge"}, {u"after"}}));
}

TEST(OstRaport, ASeriesBrokenOverPagesGetsItsFooterAndHeaderAroundTheBreak) {
  Engine e;
  e.engine.begin_item_header();
  e.engine.text(u"H", {0, 0, 100, 100}, DT_LEFT, 0, 0);
  e.engine.end_item_header(100);
  e.engine.begin_item_footer();
  e.engine.text(u"F", {0, 0, 100, 100}, DT_LEFT, 0, 0);
  e.engine.end_item_footer(100);
  // On page 1 the header, four items of 200 and the footer take 100 + 800 + 100 = 1000, exactly
  // the page. The engine adds the footer and the repeated header at the break itself; the closing
  // footer comes from print_item_footer.
  for (int i = 0; i < 6; ++i) e.item(n(i), 200);
  e.engine.print_item_footer();
  e.engine.end_raport();
  EXPECT_EQ(e.pages(), (std::vector<std::vector<std::u16string>>{
                           {u"H", n(0), n(1), n(2), n(3), u"F"}, {u"H", n(4), n(5), u"F"}}));
}

TEST(OstRaport, BlocksMoveWholeUnlessTallerThanAPage) {
  Engine e;
  e.item(n(0), 300);
  e.item(n(1), 300);
  e.engine.begin_block();
  auto chapter = std::make_unique<PAGE_INDEX>();
  chapter->title = u"Chapter";
  // The entry is added while the block is still open, before its final page is known. Ownership
  // passes to the engine, so it is read back by index afterwards.
  e.engine.add_index_element(std::move(chapter));
  e.item(n(2), 300);
  e.item(n(3), 300);
  e.engine.end_block();
  // The block did not fit under the first item: it went to page 2 with the item written just
  // before it (a heading stays with what follows), and so did its entry.
  ASSERT_EQ(e.engine.get_index_nb_of_elements(), 1);
  EXPECT_EQ(e.engine.get_index_element_no(0)->page_number, 2);

  e.engine.begin_block();
  // Five items of 300 need 1500 units, more than a page, so this block has to be split. The checks
  // leave the exact split open and only require that all nine items are drawn, at most three to a
  // page.
  for (int i = 4; i < 9; ++i) e.item(n(i), 300);
  e.engine.end_block();
  e.engine.end_raport();
  const auto pages = e.pages();
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[0], (std::vector<std::u16string>{n(0)}));
  EXPECT_EQ(pages[1], (std::vector<std::u16string>{n(1), n(2), n(3)}));
  std::size_t drawn = 0;
  for (const auto& page : pages) {
    EXPECT_LE(page.size(), 3u);  // never more than a page holds
    drawn += page.size();
  }
  EXPECT_EQ(drawn, 9u);
}

TEST(OstRaport, EndingTheReportPlacesWhatIsPending) {
  Engine e;
  // The block is deliberately left open, so end_raport has to close it and place its item.
  e.engine.begin_block();
  e.item(u"pending", 100);
  e.engine.end_raport();
  EXPECT_EQ(e.pages(), (std::vector<std::vector<std::u16string>>{{u"pending"}}));
}

TEST(OstRaport, TwoEnginesReplayTheirOwnPages) {
  Engine a, b;
  // The two builds are interleaved and have the same shape, so any stream or page position shared
  // between engines would show up as the wrong text.
  a.item(u"a", 100);
  b.item(u"b", 100);
  a.engine.end_raport();
  b.engine.end_raport();
  EXPECT_EQ(a.pages(), (std::vector<std::vector<std::u16string>>{{u"a"}}));
  EXPECT_EQ(b.pages(), (std::vector<std::vector<std::u16string>>{{u"b"}}));
}

TEST(OstRaport, AFailingStreamFailsTheBuildWithAMessage) {
  // A file size limit makes the stream's writes fail part-way, as a full disk would.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error instead.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
  // again at the end without privileges.
  struct rlimit small = old;
  small.rlim_cur = 300;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The message comes from the program's texts by its key.
  set_text_translator([](std::string_view key) {
    return key == "print.stream_not_written" ? std::u16string(u"Disk full") : std::u16string(u"?");
  });
  {
    Engine e;
    // Twenty items of 400 make ten pages. The page record and its frame alone take 10 fields, or
    // 40 bytes, per page, so the stream needs over 400 bytes and must run into the limit of 300.
    for (int i = 0; i < 20; ++i) e.item(n(i % 10), 400);
    e.engine.end_raport();
    EXPECT_TRUE(e.engine.failed());
    EXPECT_EQ(e.engine.error_text(), u"Disk full");
    test::Recording_Canvas canvas;
    EXPECT_FALSE(e.engine.print(canvas, true, 1, 9999));
    EXPECT_TRUE(canvas.drawn.empty());
  }
  // The translator, the size limit and the signal handler outlast this test and would affect later
  // ones. The checks above are EXPECT, not ASSERT, so a failed one cannot skip these lines. The
  // limit is lifted before the old handler returns.
  set_text_translator({});
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
}

TEST(OstRaport, DamagedStreamsAreRefusedWithoutReadingPastTheirEnd) {
  auto reopen = [](const std::vector<std::int32_t>& fields, const char* name) {
    const std::string path = ::testing::TempDir() + name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(fields.data()),
               static_cast<std::streamsize>(fields.size() * 4));
    auto e = std::make_unique<Engine>();
    EXPECT_TRUE(e->engine.raport_from_file(std::u16string(path.begin(), path.end()), page_left,
                                           page_width, page_top, page_height, 96, 1, e->fonts));
    // The check runs while the engine is still alive, so the file name has to be gone by the time
    // the stream has been reopened.
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "the reopened stream is deleted when closed";
    return e;
  };
  struct Case {
    const char* name;
    std::vector<std::int32_t> fields;
    // The page count expected after reopening: 1 where the page chain is intact and the damage
    // lies in the page's content, -1 where the link to the next page is itself bad.
    int pages;
  };
  // The first five streams fail only in replay. The last two fail while pages are counted: one
  // page links to offset 0, which is itself, and the other to offset 4000 in a stream of 20 bytes.
  const Case cases[] = {
      {"text_too_long", {op_page, 1, -1, -1, op_text, 0, 0, 0, 1000000, 0, 0, 9, 9, 65}, 1},
      {"text_not_ended", {op_page, 1, -1, -1, op_text, 0, 0, 0, 2, 0, 0, 9, 9, 0x00410041}, 1},
      {"unknown_op", {op_page, 1, -1, -1, 99, op_end_of_report}, 1},
      {"truncated", {op_page, 1, -1, -1, op_line, 1, 2}, 1},
      {"bitmap_sizes", {op_page, 1, -1, -1, op_bitmap, 10, 0, 0, 40}, 1},
      {"link_backwards", {op_page, 1, -1, 0, op_end_of_report}, -1},
      {"link_outside", {op_page, 1, -1, 4000, op_end_of_report}, -1},
  };
  for (const auto& c : cases) {
    auto e = reopen(c.fields, c.name);
    EXPECT_EQ(e->engine.get_pages_count(), c.pages) << c.name;
    test::Recording_Canvas canvas;
    EXPECT_FALSE(e->engine.print(canvas, true, 1, 9999)) << c.name;
    EXPECT_TRUE(e->engine.failed()) << c.name;
  }

  // A stream file that does not open leaves the engine as it was.
  Engine e;
  e.item(u"kept", 100);
  e.engine.end_raport();
  EXPECT_FALSE(e.engine.raport_from_file(u"/nonexistent/PRN", 0, 10, 0, 10, 96, 1, e.fonts));
  EXPECT_EQ(e.pages(), (std::vector<std::vector<std::u16string>>{{u"kept"}}));
}

TEST(OstRaport, ReplayScalesFontsToThePrinterAndNumbersPages) {
  Engine e;
  e.fonts[0].height = -12;
  // The fixture has already begun a report with the old font height, so the build is started again
  // with the changed fonts.
  e.begin();
  e.engine.begin_page_footer(hf_every_page);
  e.engine.page_nb_rect({0, 0, 200, 50});
  e.engine.end_page_footer(hf_every_page, 50);
  e.engine.begin_item();
  e.engine.font(0);
  e.engine.text(u"x", {0, 0, 100, 20}, DT_LEFT, 0, 0);
  e.engine.end_item(20);
  e.engine.force_new_page();
  e.item(u"y", 20);
  e.engine.end_raport();

  test::Recording_Canvas canvas;
  ASSERT_TRUE(e.engine.print(canvas, true, 1, 2));
  std::vector<std::u16string> numbers;
  int font_height = 0;
  for (const auto& d : canvas.drawn) {
    if (d.what == "font") font_height = d.value;
    // The page number is the only text drawn with DT_RIGHT here, which tells it apart from the
    // items. The footer of 50 starts at 1050 - 50 = 1000.
    if (d.what == "text" && (d.value & DT_RIGHT) != 0) {
      numbers.push_back(d.text);
      EXPECT_EQ(d.rect.top, page_top + page_height - 50);
    }
  }
  EXPECT_EQ(numbers, (std::vector<std::u16string>{u"1", u"2"}));
  EXPECT_EQ(font_height, -75);  // 12 at 96 dpi is 75 at 600 dpi
  EXPECT_EQ(mul_div(1, 600, 96), 6);
  // -5 * 3 / 2 is -7.5, and the result -8 shows that halves are rounded away from zero; 6.25 above
  // goes down to 6.
  EXPECT_EQ(mul_div(-5, 3, 2), -8);
}

TEST(OstRaport, MeasuringUsesThePrinterCanvas) {
  Engine e;
  // A line is 20 high, and the last argument, 3, is counted twice; the 5 adds nothing to the
  // height.
  EXPECT_EQ(e.engine.calc_text(u"abc", {0, 0, 1000, 0}, DT_LEFT, 5, 3), 20 + 6);
  EXPECT_EQ(e.engine.calc_blank_lines(3, 0, 0), 60);
  // The space at the break is counted in the result but need not fit: "one two" takes 70 of the 75
  // units.
  EXPECT_EQ(e.engine.get_text_line_end(u"one two three", 75, 0), 8);  // "one two " fits in 7.5 chars
  // A word too long for the line is cut inside: 35 units hold three whole characters of 10.
  EXPECT_EQ(e.engine.get_text_line_end(u"abcdefghij", 35, 0), 3);
  // 25.4 mm is one inch, so the result is the printer's 600 dots per inch.
  EXPECT_EQ(e.engine.mm_to_ptX(25.4), 600);
}

}  // namespace
}  // namespace reports
