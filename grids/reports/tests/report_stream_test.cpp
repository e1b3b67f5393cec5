/*
 * Pins down the binary form of the report stream: the put_ functions append records to an
 * Ost_raport_buffer, and the tests compare the resulting bytes, sizes and capacities. A changed
 * size or field order would make streams written earlier unreadable, so the expected numbers are
 * spelled out.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "reports/report_stream.h"
#include "ui/text_flags.h"

namespace reports {
namespace {

// Reads the start of the buffer as 32-bit integers. The buffer must hold at least count * 4 bytes,
// so check its size first.
std::vector<std::int32_t> fields(const Ost_raport_buffer& b, std::size_t count) {
  std::vector<std::int32_t> out(count);
  std::memcpy(out.data(), b.get_data(), count * 4);
  return out;
}

TEST(ReportStream, TextRecordHasTheDocumentedBytes) {
  Ost_raport_buffer b;
  put_text(b, u"Ab", {10, 20, 110, 40}, DT_LEFT, 2, 1);
  ASSERT_EQ(b.get_size(), 42u);
  // After the record kind come the format, 2 and 1 in call order, then the length 3, which counts
  // the terminating null, then the rectangle. Nine integers and three 2-byte characters make 36 +
  // 6 = 42 bytes.
  EXPECT_EQ(fields(b, 9), (std::vector<std::int32_t>{7, 0, 2, 1, 3, 10, 20, 110, 40}));
  const std::uint8_t tail[6] = {'A', 0, 'b', 0, 0, 0};
  EXPECT_EQ(std::memcmp(b.get_data() + 36, tail, 6), 0);
}

TEST(ReportStream, RecordSizes) {
  struct Case {
    const char* name;
    // A plain function pointer suffices because the lambdas below capture nothing.
    void (*write)(Ost_raport_buffer&);
    std::size_t size;
  };
  const Case cases[] = {
      {"line type", [](Ost_raport_buffer& b) { put_line_type(b, 1); }, 8},
      {"rectangle", [](Ost_raport_buffer& b) { put_rectangle(b, {}, no_fill); }, 24},
      {"rounded", [](Ost_raport_buffer& b) { put_round_rectangle(b, {}, 3, no_fill); }, 28},
      {"line", [](Ost_raport_buffer& b) { put_line(b, 0, 0, 1, 1); }, 20},
      {"vertical", [](Ost_raport_buffer& b) { put_vert_line(b, 0, 0, 1); }, 16},
      {"horizontal", [](Ost_raport_buffer& b) { put_horiz_line(b, 0, 1, 0); }, 16},
      {"font", [](Ost_raport_buffer& b) { put_font(b, 2); }, 8},
      {"colour", [](Ost_raport_buffer& b) { put_font_color(b, 0xFF); }, 8},
      {"step", [](Ost_raport_buffer& b) { put_height_step(b, 5); }, 8},
      {"page number", [](Ost_raport_buffer& b) { put_page_number_box(b, {}); }, 20},
      {"page y", [](Ost_raport_buffer& b) { put_page_y(b, 5); }, 8},
      {"free", [](Ost_raport_buffer& b) { put_free_space(b, 5); }, 8},
      {"arc", [](Ost_raport_buffer& b) { put_arc(b, {}, 0, 0, 0, 0); }, 36},
      {"vertical text", [](Ost_raport_buffer& b) { put_vert_text(b, u"abc", 0, 9, 1); }, 28},
      {"custom", [](Ost_raport_buffer& b) { put_custom_draw(b, 0, 9, 1); }, 16},
      {"filled", [](Ost_raport_buffer& b) { put_fill_rect(b, {}, 0); }, 24},
  };
  for (const auto& c : cases) {
    // A fresh buffer for each case keeps the size to that of one record.
    Ost_raport_buffer b;
    c.write(b);
    EXPECT_EQ(b.get_size(), c.size) << c.name;
  }
  Report_Dib dib;
  dib.header.assign(40, 0);
  dib.pixels.assign(12, 0);
  Ost_raport_buffer b;
  put_bitmap(b, dib, 1, 2);
  // Five integers come first, then the 40 header bytes and 12 pixel bytes.
  EXPECT_EQ(b.get_size(), 20u + 52u);
}

TEST(ReportStream, BufferGrowsByAtLeastFiveHundredBytes) {
  std::vector<std::uint8_t> kilo(1000, 1);
  Ost_raport_buffer b;
  b.add(kilo.data(), 1000);
  ASSERT_EQ(b.get_capacity(), 1000u);
  b.add(kilo.data(), 20);
  // 1020 bytes are needed, but the step of 500 takes the capacity from 1000 to 1500.
  EXPECT_EQ(b.get_capacity(), 1500u);

  Ost_raport_buffer c;
  c.add(kilo.data(), 1000);
  c.add(kilo.data(), 800);
  // Here 1800 bytes are needed, more than the 1500 a single step would give, so the need decides.
  EXPECT_EQ(c.get_capacity(), 1800u);

  // Moving hands over the bytes and the height; clearing keeps the memory.
  put_height_step(c, 30);
  // Taken after the height step, since that record can itself enlarge the buffer.
  const std::size_t capacity = c.get_capacity();
  b.move(c);
  EXPECT_EQ(b.height, 30);
  EXPECT_EQ(c.get_size(), 0u);
  EXPECT_EQ(c.height, 0);
  EXPECT_EQ(c.get_capacity(), capacity);
}

}  // namespace
}  // namespace reports
