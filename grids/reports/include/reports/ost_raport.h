#pragma once
// The report engine: records every drawing call of a report into buffers, places whole items on
// pages (page headers and footers, item headers repeated after a break, blocks kept together),
// moves them into a temporary stream file and replays wanted pages onto a canvas.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_canvas.h"
#include "reports/report_stream.h"

struct Raport_Text;

namespace reports {

// Kind of a page header or footer.
enum PAGE_HF_type : int { hf_every_page = 0, hf_odd_pages = 1, hf_first_page = 2 };

// A table-of-contents entry; the engine owns it once added.
struct PAGE_INDEX {
  int level = 0;  // 0 chapter, 1 sub-entry
  int page_number = 0;
  std::u16string number;
  std::u16string title;
};

// Says whether a page is drawn: (page number, preview, value).
using Report_Page_Callback = std::function<bool(int, bool, std::intptr_t)>;
// Draws in the rectangle of a custom record: (canvas, rectangle, value).
using Report_Custom_Draw = std::function<void(Report_Canvas&, const Report_Rect&, std::intptr_t)>;

// Sample of the line measurements: ascender, descender and an accented capital.
inline constexpr std::u16string_view text_height_sample = u"Wyjg\u017B";

class Report_Stream_File;

class Ost_raport {
 public:
  // Creates the stream file; throws std::runtime_error with the text "Nie można utworzyć
  // obiektu Ost_raport" when it cannot.
  explicit Ost_raport(Report_Printer& printer);
  ~Ost_raport();
  Ost_raport(const Ost_raport&) = delete;
  Ost_raport& operator=(const Ost_raport&) = delete;

  void begin_raport(int left, int width, int top, int height, int font_resolution,
                    int first_page_number, std::span<const Report_Font> fonts,
                    const void* background = nullptr);
  // Opens a stream file an earlier engine left; false (the engine unchanged) when it does not
  // open or is not a stream.
  bool raport_from_file(const std::u16string& path, int left, int width, int top, int height,
                        int font_resolution, int first_page_number,
                        std::span<const Report_Font> fonts);
  // Places what is still pending (ending an open block), then ends the stream.
  void end_raport();
  // -1 when the stream's page links are damaged.
  int get_pages_count();

  void begin_page_header(int kind);
  void end_page_header(int kind, int height);
  void begin_page_footer(int kind);
  void end_page_footer(int kind, int height);
  void begin_item_header();
  void end_item_header(int height);
  void begin_item_footer();
  void end_item_footer(int height);
  void begin_item();
  void end_item(int height);
  void begin_item_summary();
  void end_item_summary(int height);
  void print_item_footer();
  void save_item_header();
  void save_item_footer();
  void save_item_header_footer();
  void restore_item_header();
  void restore_item_footer();
  void restore_item_header_footer();
  void begin_block();
  void end_block();
  bool is_inside_block() const { return in_block_; }
  bool is_header_printed() const { return header_out_; }
  void set_item_header_out(bool out) { header_out_ = out; }

  // Drawing calls: each appends its record to the output buffer.
  void line_type(int pen);
  void font(int index);
  void font_color(std::uint32_t colour);
  void rectangle(const Report_Rect& r, std::int32_t colour);
  void fill_rect(const Report_Rect& r, std::int32_t colour);
  void round_rectangle(const Report_Rect& r, int radius, std::int32_t colour);
  void line(int x1, int y1, int x2, int y2);
  void arc(const Report_Rect& box, int x_start, int y_start, int x_end, int y_end);
  void vert_line(int x, int y1, int y2);
  void horiz_line(int x1, int x2, int y);
  void text(std::u16string_view text, const Report_Rect& r, std::uint32_t format, int h_inset,
            int v_inset);
  void vert_text(std::u16string_view text, int top, int bottom, int x);
  void page_nb_rect(const Report_Rect& r);
  // Returns the bitmap's height; nothing for no bitmap.
  int draw_bitmap(const Report_Dib* dib, int x, int y);
  // Returns the height.
  int custom_draw(Report_Custom_Draw call_back, int height, std::intptr_t value);

  void free_space(int dy, bool to_file);
  void print_free_space(int dy);
  void force_new_page();
  void print_new_page() { free_height_ = 0; }

  int get_page_width() const { return width_ - 1; }
  int get_page_height() const { return height_ - 1; }
  Report_Rect get_page_rect() const;
  int get_free_height() const { return free_height_; }
  int get_resolution_x() const { return printer_.get_resolution_x(); }
  int get_resolution_y() const { return printer_.get_resolution_y(); }
  Report_Canvas& get_handle() { return printer_.get_handle(); }
  int get_current_page() const { return page_; }

  // Measuring on the printer's canvas.
  void set_font(int index);
  int calc_text(std::u16string_view text, const Report_Rect& r, std::uint32_t format,
                int h_inset, int v_inset);
  int calc_blank_lines(int n, int font_index, int v_inset);
  int get_text_line_end(std::u16string_view text, int width, int font_index);
  // One-line extent of the text: (width, height).
  std::pair<int, int> calc_text_hor(std::u16string_view text, const Report_Rect& r,
                                    std::uint32_t format, int h_inset, int v_inset);
  // A table-of-contents line: the text wrapped line by line, then dots after the last line up
  // to the box's right edge. Returns the y below the last line; `last_line` gets the last
  // line's width and height.
  int draw_text_dots(std::u16string_view text, const Report_Rect& r,
                     std::pair<int, int>* last_line = nullptr);

  void add_index_element(std::unique_ptr<PAGE_INDEX> entry);
  int get_index_nb_of_elements() const { return static_cast<int>(index_.size()); }
  const PAGE_INDEX* get_index_element_no(int i) const;
  // The same entry, for the preview that writes its chapter label into it.
  PAGE_INDEX* index_element(int i) { return const_cast<PAGE_INDEX*>(get_index_element_no(i)); }
  void reset_index();

  int mm_to_ptX(double mm) const;
  int mm_to_ptY(double mm) const;

  // Replays pages first..last (positions from 1) onto the canvas. False, with error_text(), when
  // the stream is damaged or was not built whole; what was drawn up to there stays drawn.
  bool print(Report_Canvas& canvas, bool preview, int first, int last,
             const Report_Page_Callback& page_call_back = {}, std::intptr_t value = 0);

  // The first failure of building or reading the stream (a write that failed, a full disk, a
  // stream beyond its 2 GiB - 1 limit, damaged records); empty while all is well.
  bool failed() const { return !error_.empty(); }
  // Bytes in the stream file so far.
  std::int64_t stream_size() const;
  // In the program's language.
  const std::u16string& error_text() const { return error_; }

 private:
  void reset_state(int left, int width, int top, int height, int font_resolution,
                   int first_page_number, std::span<const Report_Font> fonts,
                   const void* background);
  // Page headers and footers of the three kinds: drawing calls go into part `kind` until its end.
  void begin_frame_part(Ost_raport_buffer* parts, int kind);
  void end_frame_part(Ost_raport_buffer* parts, bool* defined, int kind, int height);
  void update_items(bool reserve_footer);
  void prepare_new_page();
  void write_item_header();
  void write_item_footer();
  void out_item_header();
  void write_to_file(const Ost_raport_buffer& buffer);
  void write_int_to_file(std::int32_t value);
  int header_kind_for(int page, const bool* defined) const;
  // The page records along their links, walked once and kept while the stream stays as it is:
  // a page late in a long printout is then found at once instead of by hopping over every page
  // before it.
  struct Page_Record {
    std::int64_t offset;
    std::int32_t number;
  };
  enum class Walk_End { last_page, beyond_stream, damaged };
  struct Page_Walk {
    std::int64_t first = -1;  // the first page's offset and the stream's end when walked
    std::int64_t end = -1;
    std::vector<Page_Record> pages;  // every page reached, up to where the walk stopped
    Walk_End stop = Walk_End::last_page;
  };
  const Page_Walk& walk_pages();
  Report_Font map_font(int index) const;
  // Keeps the first failure only: later ones follow from it.
  void fail(const Raport_Text& message);
  // One replay of the stream onto a canvas (report_replay.cpp).
  struct Replay;

  Report_Printer& printer_;
  std::unique_ptr<Report_Stream_File> file_;

  int left_ = 0, width_ = 0, top_ = 0, height_ = 0;
  int font_resolution_ = 96;
  int first_page_ = 1;
  std::vector<Report_Font> fonts_;
  const void* background_ = nullptr;

  int page_ = 0;
  std::int64_t first_page_offset_ = -1;
  std::int64_t last_page_offset_ = -1;
  Page_Walk walk_;
  int free_height_ = 0;
  int y_below_header_ = 0;
  int measure_font_ = -1;

  Ost_raport_buffer item_, pending_;
  Ost_raport_buffer page_header_[3], page_footer_[3];
  bool header_defined_[3] = {}, footer_defined_[3] = {};
  Ost_raport_buffer item_header_, item_footer_, saved_item_header_, saved_item_footer_;
  Ost_raport_buffer* output_ = &item_;

  bool in_block_ = false;
  bool header_out_ = false;
  bool header_placed_ = false;

  std::vector<std::unique_ptr<PAGE_INDEX>> index_;
  std::size_t block_index_start_ = 0;

  // Custom drawing call-backs of this engine: the stream keeps their index.
  std::vector<std::pair<Report_Custom_Draw, std::intptr_t>> custom_draws_;
  bool custom_draws_valid_ = true;

  std::u16string error_;

  friend struct Ost_raport_test_access;
};

// The engine's text drawing: the rectangle shrunk by the insets, DT_NOPREFIX, DT_EXTERNALLEADING
// and DT_EXPANDTABS added, word-broken text with DT_BOTTOM moved to the rectangle's bottom; the
// rectangle (the text's extent with DT_CALCRECT) is grown back by the insets. An empty text draws
// nothing and gives 0; otherwise the result is the rectangle's height.
int draw_report_text(Report_Canvas& canvas, std::u16string_view text, Report_Rect& r,
                     std::uint32_t format, int h_inset, int v_inset);

// MulDiv as the platform rounds it: a x b / c, to the nearest, halves away from zero.
std::int32_t mul_div(std::int32_t a, std::int32_t b, std::int32_t c);

}  // namespace reports
