/*
 * Builds the byte stream of a report, which the replay later reads back record by record. Each
 * writing function appends an operation code and then its fields to a growing buffer, with
 * integers low byte first, and nothing in the stream marks where a record ends. The order and
 * number of fields must therefore match the replay's function for the same code. The buffer also
 * sums the height of what was written, and moving one buffer into another carries both bytes and
 * height over.
 */
#include "reports/report_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/memory_guard.h"

namespace reports {

namespace {

// Put together as unsigned and converted last, so negative values such as a top-down bitmap's
// height come back intact.
std::int32_t read_le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                   (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

void put_rect(Ost_raport_buffer& out, const Report_Rect& r) {
  out.add_int(r.left);
  out.add_int(r.top);
  out.add_int(r.right);
  out.add_int(r.bottom);
}

// The closing zero is always written, so callers announce the text's size plus one.
void put_chars(Ost_raport_buffer& out, std::u16string_view text) {
  for (char16_t c : text) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(c & 0xFF),
                                   static_cast<std::uint8_t>(c >> 8)};
    out.add(bytes, 2);
  }
  const std::uint8_t zero[2] = {0, 0};
  out.add(zero, 2);
}

}  // namespace

std::int32_t Report_Dib::width() const {
  // Twelve bytes hold the header's size, width and height; anything shorter counts as an empty
  // bitmap.
  return header.size() >= 12 ? read_le32(header.data() + 4) : 0;
}

std::int32_t Report_Dib::height() const {
  if (header.size() < 12) return 0;
  // A negative height only marks rows stored top first, so its magnitude is returned.
  const std::int32_t h = read_le32(header.data() + 8);
  return h < 0 ? -h : h;
}

void Ost_raport_buffer::add(const void* bytes, std::size_t n) {
  if (n == 0) return;
  if (size_ + n > capacity_) {
    // Grows by at least 500 bytes, so small additions do not each allocate: an empty buffer given
    // 4 bytes gets 500, while 2000 more on a full 500 get exactly 2500.
    const std::size_t wanted = std::max(size_ + n, capacity_ + 500);
    std::unique_ptr<std::uint8_t[]> grown(new (std::nothrow) std::uint8_t[wanted]);
    // The allocation returns null instead of throwing, so running out of memory ends up here and
    // not in an exception.
    if (!grown) fatal_out_of_memory();
    if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = wanted;
  }
  std::memcpy(data_.get() + size_, bytes, n);
  size_ += n;
}

void Ost_raport_buffer::add_int(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                 static_cast<std::uint8_t>(u >> 16),
                                 static_cast<std::uint8_t>(u >> 24)};
  add(bytes, 4);
}

void Ost_raport_buffer::move(Ost_raport_buffer& other) {
  // Appended before the other buffer is cleared, as clearing sets the size to 0.
  add(other.get_data(), other.get_size());
  height += other.height;
  other.clear();
}

void Ost_raport_buffer::clear() {
  // The memory stays allocated, so a buffer that is filled again needs no new allocation up to its
  // old capacity.
  size_ = 0;
  height = 0;
}

void put_line_type(Ost_raport_buffer& out, std::int32_t pen) {
  out.add_int(op_line_type);
  out.add_int(pen);
}

void put_rectangle(Ost_raport_buffer& out, const Report_Rect& r, std::int32_t fill) {
  out.add_int(op_rectangle);
  put_rect(out, r);
  out.add_int(fill);
}

void put_round_rectangle(Ost_raport_buffer& out, const Report_Rect& r, std::int32_t radius,
                         std::int32_t fill) {
  out.add_int(op_round_rectangle);
  put_rect(out, r);
  out.add_int(radius);
  out.add_int(fill);
}

void put_line(Ost_raport_buffer& out, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2) {
  out.add_int(op_line);
  out.add_int(x1);
  out.add_int(y1);
  out.add_int(x2);
  out.add_int(y2);
}

void put_vert_line(Ost_raport_buffer& out, std::int32_t x, std::int32_t y1, std::int32_t y2) {
  out.add_int(op_vert_line);
  out.add_int(x);
  out.add_int(y1);
  out.add_int(y2);
}

void put_horiz_line(Ost_raport_buffer& out, std::int32_t x1, std::int32_t x2, std::int32_t y) {
  out.add_int(op_horiz_line);
  out.add_int(x1);
  out.add_int(x2);
  out.add_int(y);
}

void put_text(Ost_raport_buffer& out, std::u16string_view text, const Report_Rect& r,
              std::uint32_t format, std::int32_t h_inset, std::int32_t v_inset) {
  out.add_int(op_text);
  out.add_int(static_cast<std::int32_t>(format));
  out.add_int(h_inset);
  out.add_int(v_inset);
  // Counts UTF-16 units including the closing zero: "ab" is announced as 3. The replay rejects a
  // text whose last unit is not zero.
  out.add_int(static_cast<std::int32_t>(text.size() + 1));
  put_rect(out, r);
  put_chars(out, text);
}

void put_font(Ost_raport_buffer& out, std::int32_t index) {
  out.add_int(op_font);
  out.add_int(index);
}

void put_font_color(Ost_raport_buffer& out, std::uint32_t colour) {
  out.add_int(op_font_color);
  out.add_int(static_cast<std::int32_t>(colour));
}

void put_height_step(Ost_raport_buffer& out, std::int32_t dy) {
  out.add_int(op_height_step);
  out.add_int(dy);
  // Of the writing functions this is the only one that adds to the height; free space moves the
  // position in the replay but is not counted here.
  out.height += dy;
}

void put_page_number_box(Ost_raport_buffer& out, const Report_Rect& r) {
  out.add_int(op_page_number_box);
  put_rect(out, r);
}

// The value is an absolute position, which the replay takes over without adding the top margin.
void put_page_y(Ost_raport_buffer& out, std::int32_t y) {
  out.add_int(op_page_y);
  out.add_int(y);
}

void put_free_space(Ost_raport_buffer& out, std::int32_t dy) {
  out.add_int(op_free_space);
  out.add_int(dy);
}

void put_arc(Ost_raport_buffer& out, const Report_Rect& box, std::int32_t x_start,
             std::int32_t y_start, std::int32_t x_end, std::int32_t y_end) {
  out.add_int(op_arc);
  put_rect(out, box);
  out.add_int(x_start);
  out.add_int(y_start);
  out.add_int(x_end);
  out.add_int(y_end);
}

void put_vert_text(Ost_raport_buffer& out, std::u16string_view text, std::int32_t top,
                   std::int32_t bottom, std::int32_t x) {
  out.add_int(op_vert_text);
  // Top and bottom bound the space in which the replay centres the text along its length.
  out.add_int(top);
  out.add_int(bottom);
  out.add_int(x);
  out.add_int(static_cast<std::int32_t>(text.size() + 1));
  put_chars(out, text);
}

void put_bitmap(Ost_raport_buffer& out, const Report_Dib& dib, std::int32_t x, std::int32_t y) {
  out.add_int(op_bitmap);
  // The total comes first and the header's size after the position; the replay finds the size of
  // the pixels as the difference.
  out.add_int(static_cast<std::int32_t>(dib.header.size() + dib.pixels.size()));
  out.add_int(x);
  out.add_int(y);
  out.add_int(static_cast<std::int32_t>(dib.header.size()));
  out.add(dib.header.data(), dib.header.size());
  out.add(dib.pixels.data(), dib.pixels.size());
}

void put_custom_draw(Ost_raport_buffer& out, std::int32_t index, std::int32_t height,
                     std::int32_t value) {
  out.add_int(op_custom_draw);
  // An index into the report's list of drawing callbacks; the stream holds no pointer, so that
  // list must still be valid at replay.
  out.add_int(index);
  out.add_int(height);
  out.add_int(value);
}

void put_fill_rect(Ost_raport_buffer& out, const Report_Rect& r, std::int32_t fill) {
  // Same fields as a rectangle; the code alone tells the replay to leave out the frame.
  out.add_int(op_fill_rect);
  put_rect(out, r);
  out.add_int(fill);
}

}  // namespace reports
