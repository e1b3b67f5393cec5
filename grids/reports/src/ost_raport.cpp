/*
 * Records a report as a stream of drawing commands divided into pages, and decides where the pages
 * break. Drawing calls append to the buffer output_ points to: a header or footer while one is
 * being defined, otherwise the current item. A finished item waits in pending_ until a later call
 * shows whether room for the item footer must be kept below it; update_items then writes it,
 * opening a new page first if it does not fit. begin_raport starts a report and end_raport flushes
 * what still waits. The first failure is kept and stops later writes.
 */
#include "reports/ost_raport.h"

#include <cmath>
#include <stdexcept>

#include "foundation/codepage.h"
#include "foundation/library_text.h"
#include "raport_texts.h"
#include "report_stream_file.h"
#include "ui/text_flags.h"

namespace reports {

// Computes a * b / c with a 64-bit product and rounds halves away from zero: 7 * 1 / 2 gives 4 and
// -7 * 1 / 2 gives -4. A divisor of 0 gives -1.
std::int32_t mul_div(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
  const bool negative = (p < 0) != (c < 0);
  const std::int64_t ap = p < 0 ? -p : p;
  const std::int64_t ac = c < 0 ? -static_cast<std::int64_t>(c) : c;
  const std::int64_t q = (ap + half) / ac;
  return static_cast<std::int32_t>(negative ? -q : q);
}

Ost_raport::Ost_raport(Report_Printer& printer)
    : printer_(printer), file_(std::make_unique<Report_Stream_File>()) {
  if (!file_->is_open()) throw std::runtime_error("Nie można utworzyć obiektu Ost_raport");
}

Ost_raport::~Ost_raport() = default;

void Ost_raport::fail(const Raport_Text& message) {
  if (error_.empty()) error_ = translate_text(message.key, message.default_text);
}

void Ost_raport::reset_state(int left, int width, int top, int height, int font_resolution,
                             int first_page_number, std::span<const Report_Font> fonts,
                             const void* background) {
  left_ = left;
  width_ = width;
  top_ = top;
  height_ = height;
  font_resolution_ = font_resolution > 0 ? font_resolution : 96;
  first_page_ = first_page_number;
  fonts_.assign(fonts.begin(), fonts.end());
  background_ = background;
  in_block_ = false;
  header_out_ = false;
  header_placed_ = false;
  // With no room at all, the first item that has a height makes update_items open the first page.
  // page_ starts one too low for the same reason: prepare_new_page counts it up before use.
  free_height_ = 0;
  y_below_header_ = top;
  for (int k = 0; k < 3; ++k) {
    page_header_[k].clear();
    page_footer_[k].clear();
    header_defined_[k] = false;
    footer_defined_[k] = false;
  }
  item_.clear();
  pending_.clear();
  item_header_.clear();
  item_footer_.clear();
  saved_item_header_.clear();
  saved_item_footer_.clear();
  output_ = &item_;
  page_ = first_page_number - 1;
  first_page_offset_ = -1;
  last_page_offset_ = -1;
  walk_ = {};
  measure_font_ = -1;
  // index_ is not cleared with the rest: entries of earlier reports stay until reset_index, and
  // starting after them keeps their page numbers from being changed.
  block_index_start_ = index_.size();
  error_.clear();
}

void Ost_raport::begin_raport(int left, int width, int top, int height, int font_resolution,
                              int first_page_number, std::span<const Report_Font> fonts,
                              const void* background) {
  // reset_state clears error_, so it has to run before the stream is emptied, or a failure there
  // would be lost. The canvas state saved below is restored by end_raport.
  reset_state(left, width, top, height, font_resolution, first_page_number, fonts, background);
  custom_draws_.clear();
  custom_draws_valid_ = true;
  if (!file_->reset()) fail(k_stream_not_emptied);
  printer_.get_handle().save_state();
}

bool Ost_raport::raport_from_file(const std::u16string& path, int left, int width, int top,
                                  int height, int font_resolution, int first_page_number,
                                  std::span<const Report_Font> fonts) {
  auto opened = std::make_unique<Report_Stream_File>(utf16_to_utf8(path));
  if (!opened->is_open()) return false;
  file_ = std::move(opened);
  reset_state(left, width, top, height, font_resolution, first_page_number, fonts, nullptr);
  first_page_offset_ = file_->position() > 0 ? 0 : -1;
  // Call-backs of another process cannot be called: its custom records are skipped.
  custom_draws_.clear();
  custom_draws_valid_ = false;
  return true;
}

void Ost_raport::end_raport() {
  // An open block holds back pending_, so it is closed first. No item footer is added here;
  // print_item_footer has to be called before for that.
  if (in_block_) end_block();
  update_items(false);
  write_int_to_file(op_end_of_report);
  printer_.get_handle().restore_state();
}

void Ost_raport::write_to_file(const Ost_raport_buffer& buffer) {
  if (buffer.empty() || failed()) return;
  if (!file_->write(buffer.get_data(), buffer.get_size())) {
    fail(file_->position() + static_cast<std::int64_t>(buffer.get_size()) > stream_limit
             ? k_stream_too_large
             : k_stream_not_written);
  }
}

void Ost_raport::write_int_to_file(std::int32_t value) {
  Ost_raport_buffer one;
  one.add_int(value);
  write_to_file(one);
}

// --- headers and footers

void Ost_raport::begin_frame_part(Ost_raport_buffer* parts, int kind) {
  if (kind < 0 || kind > 2) return;
  parts[kind].clear();
  output_ = &parts[kind];
}

void Ost_raport::end_frame_part(Ost_raport_buffer* parts, bool* defined, int kind, int height) {
  if (kind >= 0 && kind <= 2) {
    parts[kind].height = height;
    defined[kind] = true;
  }
  output_ = &item_;
}

void Ost_raport::begin_page_header(int kind) { begin_frame_part(page_header_, kind); }
void Ost_raport::end_page_header(int kind, int height) {
  end_frame_part(page_header_, header_defined_, kind, height);
}
void Ost_raport::begin_page_footer(int kind) { begin_frame_part(page_footer_, kind); }
void Ost_raport::end_page_footer(int kind, int height) {
  end_frame_part(page_footer_, footer_defined_, kind, height);
}

void Ost_raport::begin_item_header() {
  item_header_.clear();
  output_ = &item_header_;
}

void Ost_raport::end_item_header(int height) {
  item_header_.height = height;
  // The new header is neither in a buffer nor on a page yet, so the next begin_item puts it in
  // front of its item.
  header_out_ = false;
  header_placed_ = false;
  output_ = &item_;
}

void Ost_raport::begin_item_footer() {
  item_footer_.clear();
  output_ = &item_footer_;
}

void Ost_raport::end_item_footer(int height) {
  item_footer_.height = height;
  output_ = &item_;
}

namespace {

// The buffer's contents and height replace the target's; the source is left empty.
void take_over(Ost_raport_buffer& target, Ost_raport_buffer& source) {
  target.clear();
  target.move(source);
}

}  // namespace

// The contents are moved, not copied: item_header_ is empty afterwards, and a saved header can be
// restored only once.
void Ost_raport::save_item_header() { take_over(saved_item_header_, item_header_); }
void Ost_raport::save_item_footer() { take_over(saved_item_footer_, item_footer_); }

void Ost_raport::save_item_header_footer() {
  save_item_header();
  save_item_footer();
}

void Ost_raport::restore_item_header() { take_over(item_header_, saved_item_header_); }
void Ost_raport::restore_item_footer() { take_over(item_footer_, saved_item_footer_); }

void Ost_raport::restore_item_header_footer() {
  restore_item_header();
  restore_item_footer();
}

// --- items and pages

void Ost_raport::out_item_header() {
  // The header goes into the same buffer as the item that follows, so a page break cannot part
  // them. header_out_ says that the header has been put into a buffer, header_placed_ that it
  // counts as standing on a page.
  if (!item_header_.empty() || item_header_.height != 0) {
    item_.add(item_header_.get_data(), item_header_.get_size());
    put_height_step(item_, item_header_.height);
  }
  header_out_ = true;
}

void Ost_raport::begin_item() {
  update_items(true);
  if (!header_out_) out_item_header();
  output_ = &item_;
}

void Ost_raport::end_item(int height) {
  put_height_step(item_, height);
  if (in_block_) {
    // The height the block would take with this item. If it exceeds a full page, the items before
    // it are placed and this one opens a new block: with 1000 available, 100 of page header and
    // footer, 850 waiting and 100 new, 1050 is too much.
    const int needed = (header_out_ ? item_footer_.height : 0) + pending_.height + item_.height +
                       (header_placed_ ? item_header_.height : 0) + page_header_[0].height +
                       page_footer_[0].height;
    if (needed > height_) {
      end_block();
      begin_block();
    }
  }
  pending_.move(item_);
}

// Unlike begin_item, this does not flush pending_, so an item still waiting there stays with the
// summary, and both move to a new page together if they do not fit.
void Ost_raport::begin_item_summary() {
  if (!header_out_) out_item_header();
  output_ = &item_;
}

void Ost_raport::end_item_summary(int height) {
  put_height_step(item_, height);
  pending_.move(item_);
  update_items(false);
  item_header_.clear();
  item_footer_.clear();
  header_out_ = false;
  header_placed_ = false;
}

void Ost_raport::print_item_footer() {
  item_.add(item_footer_.get_data(), item_footer_.get_size());
  put_height_step(item_, item_footer_.height);
  pending_.move(item_);
  update_items(false);
  item_header_.clear();
  item_footer_.clear();
  header_out_ = false;
  header_placed_ = false;
}

void Ost_raport::begin_block() {
  in_block_ = true;
  // Index entries added from here on belong to the block. If end_block has to open a page for it,
  // prepare_new_page raises their page numbers by one.
  block_index_start_ = index_.size();
}

void Ost_raport::end_block() {
  in_block_ = false;
  update_items(header_out_);
  block_index_start_ = index_.size();
}

// With 120 free, 100 waiting and a footer of 30, the 130 needed do not fit: the footer closes this
// page in the room kept for it, and the header is repeated on the next. Without a placed header,
// only a new page is opened. An item taller than the page is written all the same and leaves
// free_height_ negative, so the next one starts a new page.
void Ost_raport::update_items(bool reserve_footer) {
  if (in_block_) return;
  const int needed = pending_.height + (reserve_footer ? item_footer_.height : 0);
  if (free_height_ < needed) {
    if (header_placed_) {
      write_item_footer();
      prepare_new_page();
      write_item_header();
    } else {
      prepare_new_page();
    }
  }
  free_height_ -= pending_.height;
  write_to_file(pending_);
  pending_.clear();
  if (header_out_) header_placed_ = true;
}

// The first page's own part wins over the one for odd pages, and that over the general one. The
// general kind is returned even if it was not defined, so callers have to check defined[] for the
// result.
int Ost_raport::header_kind_for(int page, const bool* defined) const {
  if (page == first_page_ && defined[hf_first_page]) return hf_first_page;
  if ((page & 1) != 0 && defined[hf_odd_pages]) return hf_odd_pages;
  return hf_every_page;
}

void Ost_raport::prepare_new_page() {
  ++page_;
  for (std::size_t i = block_index_start_; i < index_.size(); ++i) ++index_[i]->page_number;

  const std::int64_t here = file_->position();
  Ost_raport_buffer record;
  record.add_int(op_page);
  record.add_int(page_);
  record.add_int(static_cast<std::int32_t>(last_page_offset_));
  // Holds the place of the next page's offset, unknown until that page starts. It follows three
  // 4-byte values, so the next call patches it at offset 12 of this record. Together with the
  // previous offset stored before it, this links the pages in both directions.
  record.add_int(-1);
  write_to_file(record);
  if (first_page_offset_ < 0) {
    first_page_offset_ = here;
  } else if (!failed() && !file_->patch(last_page_offset_ + 12, static_cast<std::int32_t>(here))) {
    fail(k_stream_not_written);
  }
  last_page_offset_ = here;
  walk_ = {};

  y_below_header_ = top_;
  free_height_ = height_;

  const int hk = header_kind_for(page_, header_defined_);
  Ost_raport_buffer frame;
  int header_height = 0;
  if (header_defined_[hk]) {
    frame.add(page_header_[hk].get_data(), page_header_[hk].get_size());
    header_height = page_header_[hk].height;
  }
  put_height_step(frame, header_height);
  y_below_header_ += header_height;
  free_height_ -= header_height;

  const int fk = header_kind_for(page_, footer_defined_);
  const int footer_height = footer_defined_[fk] ? page_footer_[fk].height : 0;
  // Page header and footer are both written at the start of the page, then the position returns to
  // the body. With top_ 50, height_ 1000, a header of 80 and a footer of 40, the footer goes to
  // 1010, the body starts at 130 and 880 remain free.
  put_page_y(frame, top_ + height_ - footer_height);
  if (footer_defined_[fk]) frame.add(page_footer_[fk].get_data(), page_footer_[fk].get_size());
  put_page_y(frame, y_below_header_);
  free_height_ -= footer_height;
  write_to_file(frame);
}

void Ost_raport::write_item_header() {
  if (!item_header_.empty() || item_header_.height != 0) {
    Ost_raport_buffer out;
    out.add(item_header_.get_data(), item_header_.get_size());
    put_height_step(out, item_header_.height);
    write_to_file(out);
    free_height_ -= item_header_.height;
  }
  header_out_ = true;
  header_placed_ = true;
}

// free_height_ is left alone, since update_items opens a new page straight after this.
void Ost_raport::write_item_footer() {
  Ost_raport_buffer out;
  out.add(item_footer_.get_data(), item_footer_.get_size());
  put_height_step(out, item_footer_.height);
  write_to_file(out);
}

// --- drawing calls

void Ost_raport::line_type(int pen) { put_line_type(*output_, pen); }
void Ost_raport::font(int index) { put_font(*output_, index); }
void Ost_raport::font_color(std::uint32_t colour) { put_font_color(*output_, colour); }
void Ost_raport::rectangle(const Report_Rect& r, std::int32_t colour) {
  put_rectangle(*output_, r, colour);
}
void Ost_raport::fill_rect(const Report_Rect& r, std::int32_t colour) {
  put_fill_rect(*output_, r, colour);
}
void Ost_raport::round_rectangle(const Report_Rect& r, int radius, std::int32_t colour) {
  put_round_rectangle(*output_, r, radius, colour);
}
void Ost_raport::line(int x1, int y1, int x2, int y2) { put_line(*output_, x1, y1, x2, y2); }
void Ost_raport::arc(const Report_Rect& box, int x_start, int y_start, int x_end, int y_end) {
  put_arc(*output_, box, x_start, y_start, x_end, y_end);
}
void Ost_raport::vert_line(int x, int y1, int y2) { put_vert_line(*output_, x, y1, y2); }
void Ost_raport::horiz_line(int x1, int x2, int y) { put_horiz_line(*output_, x1, x2, y); }
void Ost_raport::text(std::u16string_view text, const Report_Rect& r, std::uint32_t format,
                      int h_inset, int v_inset) {
  put_text(*output_, text, r, format, h_inset, v_inset);
}
void Ost_raport::vert_text(std::u16string_view text, int top, int bottom, int x) {
  put_vert_text(*output_, text, top, bottom, x);
}
void Ost_raport::page_nb_rect(const Report_Rect& r) { put_page_number_box(*output_, r); }

int Ost_raport::draw_bitmap(const Report_Dib* dib, int x, int y) {
  if (dib == nullptr) return 0;
  put_bitmap(*output_, *dib, x, y);
  return dib->height();
}

int Ost_raport::custom_draw(Report_Custom_Draw call_back, int height, std::intptr_t value) {
  const auto index = static_cast<std::int32_t>(custom_draws_.size());
  custom_draws_.emplace_back(std::move(call_back), value);
  put_custom_draw(*output_, index, height, static_cast<std::int32_t>(value));
  return height;
}

// With to_file the gap goes straight to the stream, past item_ and pending_, so waiting items have
// to be placed first, as print_free_space does.
void Ost_raport::free_space(int dy, bool to_file) {
  if (to_file) {
    Ost_raport_buffer out;
    put_free_space(out, dy);
    write_to_file(out);
  } else {
    put_free_space(*output_, dy);
  }
  free_height_ -= dy;
}

void Ost_raport::print_free_space(int dy) {
  if (in_block_) {
    free_space(dy, false);
    return;
  }
  update_items(header_out_);
  if (dy >= free_height_) {
    print_new_page();
  } else {
    free_space(dy, true);
  }
}

// The free height is taken after the pending items are placed: taken before, a report whose
// first items were still pending would not break the page at all.
void Ost_raport::force_new_page() {
  if (in_block_) {
    free_space(free_height_, false);
    return;
  }
  update_items(header_out_);
  print_new_page();
}

Report_Rect Ost_raport::get_page_rect() const {
  const int hk = header_kind_for(page_, header_defined_);
  const int fk = header_kind_for(page_, footer_defined_);
  const int hh = header_defined_[hk] ? page_header_[hk].height : 0;
  const int fh = footer_defined_[fk] ? page_footer_[fk].height : 0;
  return {left_, top_ + hh, left_ + width_, top_ + height_ - fh};
}

// --- measuring

Report_Font Ost_raport::map_font(int index) const {
  // index is not checked here; set_font does that before calling. Sizes are scaled from
  // font_resolution_ to the printer: a height of -16 at 96 becomes -100 at 600.
  Report_Font f = fonts_[static_cast<std::size_t>(index)];
  f.height = mul_div(f.height, printer_.get_resolution_y(), font_resolution_);
  f.width = mul_div(f.width, printer_.get_resolution_x(), font_resolution_);
  f.out_precision = 7;  // TrueType
  f.quality = 2;        // proof
  f.pitch_and_family = 0;
  return f;
}

void Ost_raport::set_font(int index) {
  if (index == measure_font_ || index < 0 || static_cast<std::size_t>(index) >= fonts_.size()) return;
  measure_font_ = index;
  printer_.get_handle().select_font(map_font(index));
}

int Ost_raport::calc_text(std::u16string_view text, const Report_Rect& r, std::uint32_t format,
                          int h_inset, int v_inset) {
  Report_Rect box = r;
  draw_report_text(printer_.get_handle(), text, box, format | DT_CALCRECT, h_inset, v_inset);
  return box.bottom - box.top;
}

int Ost_raport::calc_blank_lines(int n, int font_index, int v_inset) {
  n = std::clamp(n, 1, 16);
  set_font(font_index);
  std::u16string lines;
  for (int i = 0; i < n; ++i) {
    if (i != 0) lines += u"\r\n";
    lines += text_height_sample;
  }
  return calc_text(lines, {0, 0, 1000, 0}, DT_WORDBREAK, 0, v_inset);
}

// Returns how many characters to take for one line, including the space at the break. If "abc def"
// fits only up to "abc d", the search goes back to the space and returns 4. A word wider than the
// line is cut where it stops fitting, but at least one character is taken, so that a caller's loop
// moves on. Empty text or a leading line break gives 0.
int Ost_raport::get_text_line_end(std::u16string_view text, int width, int font_index) {
  set_font(font_index);
  Report_Canvas& c = printer_.get_handle();
  // Longest prefix that fits, then back to the last break inside it.
  std::size_t fit = 0;
  while (fit < text.size() && text[fit] != u'\n' && text[fit] != u'\r' &&
         c.text_width(text.substr(0, fit + 1)) <= width)
    ++fit;
  if (fit == text.size() || text[fit] == u'\n' || text[fit] == u'\r') return static_cast<int>(fit);
  std::size_t brk = fit;
  while (brk > 0 && text[brk] != u' ') --brk;
  if (text[brk] == u' ') return static_cast<int>(brk + 1);
  return static_cast<int>(fit == 0 ? 1 : fit);
}

std::pair<int, int> Ost_raport::calc_text_hor(std::u16string_view text, const Report_Rect& r,
                                              std::uint32_t format, int h_inset, int v_inset) {
  Report_Rect box = r;
  draw_report_text(printer_.get_handle(), text, box,
                   format | DT_CALCRECT | DT_NOPREFIX | DT_EXTERNALLEADING | DT_EXPANDTABS,
                   h_inset, v_inset);
  return {box.right - box.left, box.bottom - box.top};
}

int Ost_raport::draw_text_dots(std::u16string_view content, const Report_Rect& r,
                               std::pair<int, int>* last_line) {
  Report_Canvas& c = printer_.get_handle();
  const int width = r.right - r.left;
  int y = r.top;
  int last_width = 0;
  int line_height = 0;
  std::u16string_view rest = content;
  do {
    // At least one character is taken, so a leading line break cannot stall the loop. For empty
    // text the next line brings n back to 0, and the body runs just once.
    auto n = static_cast<std::size_t>(std::max(1, get_text_line_end(rest, width, measure_font_)));
    n = std::min(n, rest.size());
    std::u16string_view shown = rest.substr(0, n);
    while (!shown.empty() && (shown.back() == u' ' || shown.back() == u'\r' || shown.back() == u'\n'))
      shown.remove_suffix(1);
    rest.remove_prefix(n);
    while (!rest.empty() && (rest.front() == u'\r' || rest.front() == u'\n')) rest.remove_prefix(1);
    // An empty line is measured as a space to get its height but counts as width 0, so the dots
    // can fill the whole line.
    const auto extent = calc_text_hor(shown.empty() ? u" " : shown, {r.left, y, r.right, y}, DT_SINGLELINE, 0, 0);
    line_height = extent.second;
    last_width = shown.empty() ? 0 : extent.first;
    text(shown, {r.left, y, r.right, y + line_height}, DT_SINGLELINE | DT_LEFT, 0, 0);
    if (!rest.empty()) y += line_height;
  } while (!rest.empty());
  // Dots from the end of the last line to the right edge.
  const int dot = std::max(1, c.text_width(u"."));
  const int room = width - last_width;
  if (room > dot) {
    // With 100 left over and a dot 7 wide this gives 14 dots, 98 in all. When they are aligned
    // right, the spare 2 lie next to the text.
    const std::u16string dots(static_cast<std::size_t>(room / dot), u'.');
    const std::uint32_t align = printer_.is_pdf() ? DT_LEFT : DT_RIGHT;
    text(dots, {r.left + last_width, y, r.right, y + line_height},
         DT_SINGLELINE | DT_BOTTOM | align, 0, 0);
  }
  if (last_line != nullptr) *last_line = {last_width, line_height};
  return y + line_height;
}

// --- page index

void Ost_raport::add_index_element(std::unique_ptr<PAGE_INDEX> entry) {
  if (!entry) return;
  entry->page_number = page_;
  index_.push_back(std::move(entry));
}

std::int64_t Ost_raport::stream_size() const { return file_->size(); }

const PAGE_INDEX* Ost_raport::get_index_element_no(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= index_.size()) return nullptr;
  return index_[static_cast<std::size_t>(i)].get();
}

void Ost_raport::reset_index() {
  index_.clear();
  // Left at the old size, it would make prepare_new_page pass over new entries.
  block_index_start_ = 0;
}

int Ost_raport::mm_to_ptX(double mm) const {
  // An inch is 25.4 mm, and adding 0.5 before cutting rounds to the nearest unit: 10 mm at 600 per
  // inch is 236.2, giving 236.
  return static_cast<int>(std::trunc(printer_.get_resolution_x() * mm / 25.4 + 0.5));
}

int Ost_raport::mm_to_ptY(double mm) const {
  return static_cast<int>(std::trunc(printer_.get_resolution_y() * mm / 25.4 + 0.5));
}

}  // namespace reports
