#pragma once
// The command stream of a printable report: every drawing call of the report engine is kept as
// a record of little-endian 32-bit fields; pages are linked inside the stream file, and printing
// or previewing replays the records of the wanted pages onto a canvas.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// Op codes of the records.
enum Report_Op : std::int32_t {
  op_line_type = 1,
  op_rectangle = 2,
  op_round_rectangle = 3,
  op_line = 4,
  op_vert_line = 5,
  op_horiz_line = 6,
  op_text = 7,
  op_font = 8,
  op_font_color = 9,
  op_height_step = 10,
  op_page = 11,
  op_page_number_box = 12,
  op_page_y = 13,
  op_end_of_report = 14,
  op_free_space = 15,
  op_arc = 16,
  op_vert_text = 17,
  op_bitmap = 18,
  op_custom_draw = 19,
  op_fill_rect = 20,
};

// No fill, in the colour fields of ops 2, 3 and 20.
constexpr std::int32_t no_fill = -1;

// Right and bottom are exclusive, as the text drawing takes them.
struct Report_Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const Report_Rect&, const Report_Rect&) = default;
};

// A device-independent bitmap as the stream carries it: its header (with the colour table) and
// its pixel rows, bottom row first.
struct Report_Dib {
  std::vector<std::uint8_t> header;
  std::vector<std::uint8_t> pixels;
  std::int32_t width() const;
  std::int32_t height() const;  // rows, whatever the row order
};

// A font of the report's font table, as the platform's logical font record describes it: the
// height is negative for an em size and positive for a cell height, in units of the table's
// resolution; escapement in tenths of a degree.
struct Report_Font {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 400;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t charset = 238;
  std::uint8_t out_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch_and_family = 0;
  std::u16string face_name;
};

// Growable byte buffer of records with the sum of the height steps written into it.
class Ost_raport_buffer {
 public:
  Ost_raport_buffer() = default;
  Ost_raport_buffer(const Ost_raport_buffer&) = delete;
  Ost_raport_buffer& operator=(const Ost_raport_buffer&) = delete;

  // Appends n bytes; the memory grows to max(size + n, capacity + 500).
  void add(const void* bytes, std::size_t n);
  void add_int(std::int32_t value);
  // Appends the other buffer's bytes, adds its height and clears it.
  void move(Ost_raport_buffer& other);
  // Size and height to 0; the memory stays.
  void clear();

  const std::uint8_t* get_data() const { return data_.get(); }
  std::size_t get_size() const { return size_; }
  std::size_t get_capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

  std::int32_t height = 0;

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Record writers: each appends one whole record.
void put_line_type(Ost_raport_buffer& out, std::int32_t pen);
void put_rectangle(Ost_raport_buffer& out, const Report_Rect& r, std::int32_t fill);
void put_round_rectangle(Ost_raport_buffer& out, const Report_Rect& r, std::int32_t radius,
                         std::int32_t fill);
void put_line(Ost_raport_buffer& out, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2);
void put_vert_line(Ost_raport_buffer& out, std::int32_t x, std::int32_t y1, std::int32_t y2);
void put_horiz_line(Ost_raport_buffer& out, std::int32_t x1, std::int32_t x2, std::int32_t y);
void put_text(Ost_raport_buffer& out, std::u16string_view text, const Report_Rect& r,
              std::uint32_t format, std::int32_t h_inset, std::int32_t v_inset);
void put_font(Ost_raport_buffer& out, std::int32_t index);
void put_font_color(Ost_raport_buffer& out, std::uint32_t colour);
void put_height_step(Ost_raport_buffer& out, std::int32_t dy);
void put_page_number_box(Ost_raport_buffer& out, const Report_Rect& r);
void put_page_y(Ost_raport_buffer& out, std::int32_t y);
void put_free_space(Ost_raport_buffer& out, std::int32_t dy);
void put_arc(Ost_raport_buffer& out, const Report_Rect& box, std::int32_t x_start,
             std::int32_t y_start, std::int32_t x_end, std::int32_t y_end);
void put_vert_text(Ost_raport_buffer& out, std::u16string_view text, std::int32_t top,
                   std::int32_t bottom, std::int32_t x);
void put_bitmap(Ost_raport_buffer& out, const Report_Dib& dib, std::int32_t x, std::int32_t y);
void put_custom_draw(Ost_raport_buffer& out, std::int32_t index, std::int32_t height,
                     std::int32_t value);
void put_fill_rect(Ost_raport_buffer& out, const Report_Rect& r, std::int32_t fill);

}  // namespace reports
