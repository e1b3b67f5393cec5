#pragma once
// What the report engine draws on and prints with, kept free of any window toolkit: a canvas
// (the device the records are replayed on, also used to measure texts) and a printer.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "reports/report_stream.h"

namespace reports {

class Report_Canvas {
 public:
  virtual ~Report_Canvas() = default;

  // Saved at the start of a replay or report, restored at its end: the font and the pen.
  virtual void save_state() = 0;
  virtual void restore_state() = 0;

  // Pen `index` of the report's pen table; the canvas skips a pen selected already.
  virtual void select_pen(std::int32_t index) = 0;
  // A font of the report's table, already scaled to the device.
  virtual void select_font(const Report_Font& font) = 0;
  // A platform colour value (a colour reference 0x00BBGGRR, or a system colour).
  virtual void set_text_color(std::uint32_t colour) = 0;

  // Filled unless fill is no_fill, then outlined with the current pen.
  virtual void rectangle(const Report_Rect& r, std::int32_t fill) = 0;
  virtual void round_rectangle(const Report_Rect& r, std::int32_t radius, std::int32_t fill) = 0;
  virtual void fill_rect(const Report_Rect& r, std::int32_t fill) = 0;
  virtual void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
  // An arc on the ellipse of the box, counter-clockwise from the start to the end point.
  virtual void arc(const Report_Rect& box, std::int32_t x_start, std::int32_t y_start,
                   std::int32_t x_end, std::int32_t y_end) = 0;

  // The system's text drawing on a transparent background (DT_* flags). With DT_CALCRECT it
  // draws nothing and sets the rectangle to the text's extent. Returns the text height.
  virtual std::int32_t draw_text(std::u16string_view text, Report_Rect& r,
                                 std::uint32_t format) = 0;
  // Width of a text in the current font.
  virtual std::int32_t text_width(std::u16string_view text) = 0;
  // Text from its reference point in the current font (rotated when the font is).
  virtual void text_out(std::int32_t x, std::int32_t y, std::u16string_view text) = 0;

  // A bitmap at (x, y), stretched to width x scale_x_num / 96 and height x scale_y_num / 96.
  virtual void draw_bitmap(std::int32_t x, std::int32_t y, const Report_Dib& dib,
                           std::int32_t scale_x_num, std::int32_t scale_y_num) = 0;
  // The report's background picture stretched over the printable area of a page.
  virtual void draw_background(const void* background, const Report_Rect& area) = 0;
};

// The printer (or, without one, a stand-in of the display's size).
class Report_Printer {
 public:
  virtual ~Report_Printer() = default;
  virtual std::u16string get_title() const = 0;
  virtual void set_title(std::u16string_view title) = 0;
  virtual std::int32_t get_page_width() const = 0;
  virtual std::int32_t get_page_height() const = 0;
  // The canvas the printer draws on; the engine measures texts on it too.
  virtual Report_Canvas& get_handle() = 0;
  virtual bool get_portrait() const = 0;
  virtual void set_portrait(bool portrait) = 0;
  virtual bool begin_doc() = 0;
  // Ends the document; a second call after a replay ended it does nothing.
  virtual void end_doc() = 0;
  virtual void new_page() = 0;
  virtual void set_info(std::int32_t, std::string_view, std::string_view, std::string_view) {}
  virtual std::int32_t get_resolution_x() const = 0;
  virtual std::int32_t get_resolution_y() const = 0;
  virtual bool is_pdf() const { return false; }
};

}  // namespace reports
