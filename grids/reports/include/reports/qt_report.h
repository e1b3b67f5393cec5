#pragma once
// The report engine on Qt: a canvas that replays records with a QPainter (printer, PDF, preview
// pictures) and the printer wrapper on QPrinter, with a stand-in of the display's page size when
// no printer is installed.

#include <QFont>
#include <QImage>
#include <QPen>

#include <memory>
#include <span>
#include <vector>

#include "reports/report_canvas.h"
#include "ui/canvas.h"

class QPainter;
class QPrinter;

namespace reports {

// The Qt font of a report font record: a negative height is the em size, a positive one the cell
// height (ascent + descent), both in device pixels.
QFont to_qfont(const Report_Font& font);

// DIB <-> QImage (24 or 32 bits per pixel, and 8 bits with a palette).
QImage dib_to_image(const Report_Dib& dib);
Report_Dib image_to_dib(const QImage& image);

class Qt_Report_Canvas : public Report_Canvas {
 public:
  // Draws with a painter that is active on its device; the pens are the report's pen table.
  Qt_Report_Canvas(QPainter& painter, std::span<const QPen> pens = {});
  ~Qt_Report_Canvas() override;

  void set_pens(std::span<const QPen> pens) { pens_ = pens; }
  Canvas& canvas() { return canvas_; }

  void save_state() override;
  void restore_state() override;
  void select_pen(std::int32_t index) override;
  void select_font(const Report_Font& font) override;
  void set_text_color(std::uint32_t colour) override;
  void rectangle(const Report_Rect& r, std::int32_t fill) override;
  void round_rectangle(const Report_Rect& r, std::int32_t radius, std::int32_t fill) override;
  void fill_rect(const Report_Rect& r, std::int32_t fill) override;
  void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void arc(const Report_Rect& box, std::int32_t x_start, std::int32_t y_start, std::int32_t x_end,
           std::int32_t y_end) override;
  std::int32_t draw_text(std::u16string_view text, Report_Rect& r, std::uint32_t format) override;
  std::int32_t text_width(std::u16string_view text) override;
  void text_out(std::int32_t x, std::int32_t y, std::u16string_view text) override;
  void draw_bitmap(std::int32_t x, std::int32_t y, const Report_Dib& dib, std::int32_t scale_x_num,
                   std::int32_t scale_y_num) override;
  void draw_background(const void* background, const Report_Rect& area) override;

 private:
  QPainter& painter_;
  Canvas canvas_;
  std::span<const QPen> pens_;
  int last_pen_ = -1;
  QPen pen_;
  int escapement_ = 0;  // tenths of a degree of the current font
  struct Saved {
    QFont font;
    QPen pen;
    int last_pen;
    int escapement;
  };
  std::vector<Saved> saved_;
};

// PRINT_TYPE's orientation argument: 1 portrait, 2 landscape, other values leave it.
enum ORIENTATION_type : int { orientation_keep = 0, orientation_portrait = 1, orientation_landscape = 2 };

// The platform printer, or none: without one every page goes to a 600-dpi stand-in of
// 4958 x 7008 units that prints nothing.
class Ost_printer : public Report_Printer {
 public:
  // A null printer, or a native printer while no printer is installed, counts as none. A PDF
  // printer always counts.
  Ost_printer(QPrinter* printer, ORIENTATION_type orientation);
  ~Ost_printer() override;

  bool has_printer() const { return printer_ != nullptr; }
  QPrinter* printer() const { return printer_; }

  std::u16string get_title() const override;
  void set_title(std::u16string_view title) override;
  std::int32_t get_page_width() const override;
  std::int32_t get_page_height() const override;
  Report_Canvas& get_handle() override;
  bool get_portrait() const override;
  void set_portrait(bool portrait) override;
  bool begin_doc() override;
  void end_doc() override;
  void new_page() override;
  std::int32_t get_resolution_x() const override;
  std::int32_t get_resolution_y() const override;

  // The report's pens, handed to every canvas of this printer.
  void set_pens(std::span<const QPen> pens);

 private:
  QPrinter* printer_ = nullptr;
  std::u16string title_;
  bool portrait_ = true;
  QImage doc_image_;
  std::unique_ptr<QPainter> doc_painter_;
  std::unique_ptr<Qt_Report_Canvas> doc_canvas_;
  // Measuring outside a document: an image at the printer's resolution.
  QImage measure_image_;
  std::unique_ptr<QPainter> measure_painter_;
  std::unique_ptr<Qt_Report_Canvas> measure_canvas_;
  std::span<const QPen> pens_;
};

// The program's shared printer: the system's default printer (or the stand-in when none is
// installed), made on first use and kept until the application ends.
Ost_printer& active_printer();

}  // namespace reports
