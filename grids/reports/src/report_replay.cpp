// Replaying the stream: every record is read whole, within the bytes the file holds; damaged
// streams stop the replay with an error instead of drawing garbage or reading past the end.

#include <algorithm>
#include <climits>
#include <string>

#include "reports/ost_raport.h"
#include "raport_texts.h"
#include "report_stream_file.h"
#include "ui/text_flags.h"

namespace reports {

namespace {

// Coordinates read from a stream are arbitrary: sums saturate instead of overflowing.
std::int32_t sat(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}
// The second operand is 64 bits wide, so the sum itself cannot wrap before it is clamped:
// INT32_MAX plus 10 stays INT32_MAX.
std::int32_t add(std::int32_t a, std::int64_t b) { return sat(a + b); }

}  // namespace

// Draws or measures text inside a box reduced by the insets. When drawing, r comes back unchanged;
// with DT_CALCRECT it comes back as the measured box with the insets added again. The result is
// the height of that box, or 0 for empty text, which leaves r alone.
int draw_report_text(Report_Canvas& canvas, std::u16string_view text, Report_Rect& r,
                     std::uint32_t format, int h_inset, int v_inset) {
  if (text.empty()) return 0;
  const Report_Rect outer = r;
  r.left = add(r.left, h_inset);
  // The inset is widened before it is negated, as the negative of INT32_MIN does not fit 32 bits.
  r.right = add(r.right, -static_cast<std::int64_t>(h_inset));
  r.top = add(r.top, v_inset);
  r.bottom = add(r.bottom, -static_cast<std::int64_t>(v_inset));
  format |= DT_NOPREFIX | DT_EXTERNALLEADING | DT_EXPANDTABS;
  // The platform honours DT_BOTTOM only for single lines, so wrapped text is measured on a copy
  // and the top is moved instead. With bottom 100 and a measured height of 30, drawing starts at
  // 70.
  if ((format & DT_BOTTOM) != 0 && (format & DT_WORDBREAK) != 0 && (format & DT_CALCRECT) == 0) {
    Report_Rect measure = r;
    canvas.draw_text(text, measure, format | DT_CALCRECT);
    r.top = sat(static_cast<std::int64_t>(r.bottom) - (static_cast<std::int64_t>(measure.bottom) - measure.top));
  }
  canvas.draw_text(text, r, format);
  if ((format & DT_CALCRECT) == 0) {
    r = outer;
  } else {
    r.left = add(r.left, -static_cast<std::int64_t>(h_inset));
    r.right = add(r.right, h_inset);
    r.top = add(r.top, -static_cast<std::int64_t>(v_inset));
    r.bottom = add(r.bottom, v_inset);
  }
  return sat(static_cast<std::int64_t>(r.bottom) - r.top);
}

namespace {


// Each edge saturates on its own, so a box shifted to the limit may shrink but does not wrap
// round.
Report_Rect shifted(Report_Rect r, int dx, int dy) {
  r.left = add(r.left, dx);
  r.right = add(r.right, dx);
  r.top = add(r.top, dy);
  r.bottom = add(r.bottom, dy);
  return r;
}

}  // namespace

// The replay's state between records, and one function per record kind. A function reads its
// whole record first, so a damaged record stops the replay before anything of it is drawn.
struct Ost_raport::Replay {
  // Reads the fields of one record; false for a truncated record.
  struct Record_Reader {
    Report_Stream_File& file;
    // Position just after the last valid byte; lengths taken from the stream are checked against
    // it.
    std::int64_t end;

    // On failure the earlier values are already filled in, so callers must discard them all.
    bool ints(std::int32_t* values, int count) {
      for (int i = 0; i < count; ++i)
        if (!file.read_int(values[i])) return false;
      return true;
    }
    bool rect(Report_Rect& r) {
      // Left, top, right, bottom: the order in which put_rect writes them.
      std::int32_t v[4];
      if (!ints(v, 4)) return false;
      r = {v[0], v[1], v[2], v[3]};
      return true;
    }
    // n code units, the last one 0, within the bytes left.
    bool text(std::int32_t n, std::u16string& out) {
      // Checked before the resize, so a damaged count cannot cause a huge allocation. The count
      // includes the final zero: one letter has n = 2 and needs 4 bytes.
      if (n < 1 || static_cast<std::int64_t>(n) * 2 > end - file.tell()) return false;
      out.resize(static_cast<std::size_t>(n));
      for (auto& c : out) {
        std::uint8_t b[2];
        if (!file.read(b, 2)) return false;
        c = static_cast<char16_t>(b[0] | (b[1] << 8));
      }
      if (out.back() != 0) return false;
      out.pop_back();
      return true;
    }
    bool bytes(std::int64_t n, std::vector<std::uint8_t>& out) {
      if (n < 0 || n > end - file.tell()) return false;
      out.resize(static_cast<std::size_t>(n));
      // An empty block is a success without a read.
      return n == 0 || file.read(out.data(), out.size());
    }
  };

  // The members without initialisers are filled by position from the braces in print, so their
  // order must match there.
  Ost_raport& raport;
  Report_Canvas& canvas;
  Record_Reader in;
  bool preview;
  const Report_Page_Callback& page_call_back;
  std::intptr_t value;
  int res_x, res_y;
  // Compared with the numbers stored in page records, not with a count of pages from 1.
  int last_number;
  int current_page;
  // Vertical position in canvas units, already including the top margin; the vertical coordinates
  // of records are added to it.
  int y = raport.top_;
  // False on a page the callback has refused. Its records are still read, because that is the only
  // way to reach the next one.
  bool drawing = true;
  int current_font = -1;
  // Tells the first page record of a replay from later ones, so that printing does not start with
  // a page break.
  bool processed = false;
  bool done = false;
  bool ok = true;
  // Shared by the text records, which saves an allocation for each.
  std::u16string text{};

  using Handler = void (*)(Replay&, std::int32_t op);

  void run();
  void damaged(const Raport_Text& what) {
    raport.fail(what);
    ok = false;
  }
  Report_Rect at(const Report_Rect& r) const { return shifted(r, raport.left_, y); }
  std::int32_t x_at(std::int32_t x) const { return add(x, raport.left_); }
  std::int32_t y_at(std::int32_t dy) const { return add(y, dy); }

  static void line_type(Replay& r, std::int32_t);
  static void rectangle(Replay& r, std::int32_t op);
  static void round_rectangle(Replay& r, std::int32_t);
  static void line(Replay& r, std::int32_t);
  static void vert_line(Replay& r, std::int32_t);
  static void horiz_line(Replay& r, std::int32_t);
  static void text_box(Replay& r, std::int32_t);
  static void font(Replay& r, std::int32_t);
  static void font_color(Replay& r, std::int32_t);
  static void move_down(Replay& r, std::int32_t);
  static void page(Replay& r, std::int32_t);
  static void page_number_box(Replay& r, std::int32_t);
  static void page_y(Replay& r, std::int32_t);
  static void end_of_report(Replay& r, std::int32_t);
  static void arc(Replay& r, std::int32_t);
  static void vert_text(Replay& r, std::int32_t);
  static void bitmap(Replay& r, std::int32_t);
  static void custom_draw(Replay& r, std::int32_t);
  static Handler handler(std::int32_t op);
};

// Every code in the table must have a function that consumes exactly the fields its writer puts
// after the code; one field too many or too few would make the next read take data for a code.
Ost_raport::Replay::Handler Ost_raport::Replay::handler(std::int32_t op) {
  static constexpr std::pair<std::int32_t, Handler> handlers[] = {
      {op_line_type, line_type},
      {op_rectangle, rectangle},
      {op_round_rectangle, round_rectangle},
      {op_line, line},
      {op_vert_line, vert_line},
      {op_horiz_line, horiz_line},
      {op_text, text_box},
      {op_font, font},
      {op_font_color, font_color},
      {op_height_step, move_down},
      {op_page, page},
      {op_page_number_box, page_number_box},
      {op_page_y, page_y},
      {op_end_of_report, end_of_report},
      {op_free_space, move_down},
      {op_arc, arc},
      {op_vert_text, vert_text},
      {op_bitmap, bitmap},
      {op_custom_draw, custom_draw},
      {op_fill_rect, rectangle},
  };
  for (const auto& [code, call] : handlers)
    if (code == op) return call;
  return nullptr;
}

void Ost_raport::Replay::run() {
  while (!done && ok) {
    std::int32_t op = 0;
    // Running out of bytes between records ends the replay without an error, even if no end record
    // was met.
    if (in.file.tell() >= in.end || !in.file.read_int(op)) break;
    if (const Handler call = handler(op)) {
      call(*this, op);
    } else {
      damaged(k_stream_unknown_record);
    }
    // Set after the call, so the first record's function still sees false.
    processed = true;
  }
}

void Ost_raport::Replay::line_type(Replay& r, std::int32_t) {
  std::int32_t pen;
  if (!r.in.ints(&pen, 1)) return r.damaged(k_stream_truncated);
  if (r.drawing) r.canvas.select_pen(pen);
}

// A frame, or a filled rectangle without a frame.
void Ost_raport::Replay::rectangle(Replay& r, std::int32_t op) {
  Report_Rect box;
  std::int32_t fill;
  if (!r.in.rect(box) || !r.in.ints(&fill, 1)) return r.damaged(k_stream_truncated);
  if (!r.drawing) return;
  if (op == op_rectangle) {
    r.canvas.rectangle(r.at(box), fill);
  } else if (fill != no_fill) {
    // Without a colour a bare fill has nothing to show, whereas a rectangle still has its frame.
    r.canvas.fill_rect(r.at(box), fill);
  }
}

void Ost_raport::Replay::round_rectangle(Replay& r, std::int32_t) {
  Report_Rect box;
  std::int32_t v[2];
  if (!r.in.rect(box) || !r.in.ints(v, 2)) return r.damaged(k_stream_truncated);
  if (r.drawing) r.canvas.round_rectangle(r.at(box), v[0], v[1]);
}

void Ost_raport::Replay::line(Replay& r, std::int32_t) {
  std::int32_t v[4];
  if (!r.in.ints(v, 4)) return r.damaged(k_stream_truncated);
  if (r.drawing) r.canvas.line(r.x_at(v[0]), r.y_at(v[1]), r.x_at(v[2]), r.y_at(v[3]));
}

void Ost_raport::Replay::vert_line(Replay& r, std::int32_t) {
  // x, then the two y values; the single x serves both ends.
  std::int32_t v[3];
  if (!r.in.ints(v, 3)) return r.damaged(k_stream_truncated);
  if (r.drawing) r.canvas.line(r.x_at(v[0]), r.y_at(v[1]), r.x_at(v[0]), r.y_at(v[2]));
}

void Ost_raport::Replay::horiz_line(Replay& r, std::int32_t) {
  // Two x values, then the shared y, which is why the last value is used twice.
  std::int32_t v[3];
  if (!r.in.ints(v, 3)) return r.damaged(k_stream_truncated);
  if (r.drawing) r.canvas.line(r.x_at(v[0]), r.y_at(v[2]), r.x_at(v[1]), r.y_at(v[2]));
}

void Ost_raport::Replay::text_box(Replay& r, std::int32_t) {
  std::int32_t v[4];
  Report_Rect box;
  if (!r.in.ints(v, 4) || !r.in.rect(box)) return r.damaged(k_stream_truncated);
  // The text can be read only after the box, although its length v[3] comes before it.
  if (!r.in.text(v[3], r.text)) return r.damaged(k_stream_bad_text);
  if (!r.drawing) return;
  auto format = static_cast<std::uint32_t>(v[0]);
  // On screen, text that is not aligned to the bottom may run over its box; in print it stays
  // clipped.
  if (r.preview && (format & DT_BOTTOM) == 0) format |= DT_NOCLIP;
  Report_Rect shown = r.at(box);
  draw_report_text(r.canvas, r.text, shown, format, v[1], v[2]);
}

void Ost_raport::Replay::font(Replay& r, std::int32_t) {
  std::int32_t index;
  if (!r.in.ints(&index, 1)) return r.damaged(k_stream_truncated);
  // An index outside the font list keeps the current font, and a repeated one avoids building the
  // same font again.
  if (r.drawing && index != r.current_font && index >= 0 &&
      static_cast<std::size_t>(index) < r.raport.fonts_.size()) {
    r.current_font = index;
    r.canvas.select_font(r.raport.map_font(index));
  }
}

void Ost_raport::Replay::font_color(Replay& r, std::int32_t) {
  std::int32_t colour;
  if (!r.in.ints(&colour, 1)) return r.damaged(k_stream_truncated);
  if (r.drawing) r.canvas.set_text_color(static_cast<std::uint32_t>(colour));
}

// A height step and free space both move the pen down.
void Ost_raport::Replay::move_down(Replay& r, std::int32_t) {
  std::int32_t dy;
  if (!r.in.ints(&dy, 1)) return r.damaged(k_stream_truncated);
  // Done without regard to drawing, so the position is kept up on refused pages too.
  r.y = r.y_at(dy);
}

void Ost_raport::Replay::page(Replay& r, std::int32_t) {
  std::int32_t v[3];
  // The code has already been read, so the record began four bytes back.
  const std::int64_t here = r.in.file.tell() - 4;
  if (!r.in.ints(v, 3)) return r.damaged(k_stream_truncated);
  // A link of -1 marks the last page; any other must point behind this record and inside the
  // stream.
  if (v[2] != -1 && (v[2] <= here || v[2] >= r.in.end)) return r.damaged(k_stream_bad_page_link);
  Ost_raport& raport = r.raport;
  r.y = raport.top_;
  // The first page past the wanted range ends the replay before the callback is asked about it.
  if (v[0] > r.last_number) {
    r.done = true;
    return;
  }
  r.current_page = v[0];
  // An empty callback means that each page is drawn.
  r.drawing = r.page_call_back ? r.page_call_back(v[0], r.preview, r.value) : true;
  if (r.drawing && !r.preview && r.processed) raport.printer_.new_page();
  // Comes before the page's other records, so they are drawn on top of it.
  if (r.drawing && raport.background_ != nullptr)
    r.canvas.draw_background(raport.background_,
                             {raport.left_, raport.top_, raport.left_ + raport.width_,
                              raport.top_ + raport.height_});
}

void Ost_raport::Replay::page_number_box(Replay& r, std::int32_t) {
  Report_Rect box;
  if (!r.in.rect(box)) return r.damaged(k_stream_truncated);
  if (!r.drawing) return;
  std::u16string number;
  // The digits are plain ASCII, so each one widens directly to a UTF-16 unit.
  for (char c : std::to_string(r.current_page)) number += static_cast<char16_t>(c);
  Report_Rect shown = r.at(box);
  draw_report_text(r.canvas, number, shown, DT_SINGLELINE | DT_RIGHT | DT_VCENTER, 0, 0);
}

void Ost_raport::Replay::page_y(Replay& r, std::int32_t) {
  std::int32_t abs_y;
  if (!r.in.ints(&abs_y, 1)) return r.damaged(k_stream_truncated);
  // Replaces the position outright; the top margin is not added here.
  r.y = abs_y;
}

void Ost_raport::Replay::end_of_report(Replay& r, std::int32_t) { r.done = true; }

void Ost_raport::Replay::arc(Replay& r, std::int32_t) {
  Report_Rect box;
  std::int32_t v[4];
  if (!r.in.rect(box) || !r.in.ints(v, 4)) return r.damaged(k_stream_truncated);
  if (r.drawing)
    r.canvas.arc(r.at(box), r.x_at(v[0]), r.y_at(v[1]), r.x_at(v[2]), r.y_at(v[3]));
}

void Ost_raport::Replay::vert_text(Replay& r, std::int32_t) {
  std::int32_t v[4];
  if (!r.in.ints(v, 4)) return r.damaged(k_stream_truncated);
  if (!r.in.text(v[3], r.text)) return r.damaged(k_stream_bad_text);
  if (!r.drawing) return;
  const int w = r.canvas.text_width(r.text);
  // The start lies half the text's width below the middle, which centres text that runs upwards.
  // With y 0, top 0, bottom 200 and width 80 it starts at 140 and ends at 60.
  r.canvas.text_out(r.x_at(v[2]),
                    sat(static_cast<std::int64_t>(r.y) + v[0] +
                        (static_cast<std::int64_t>(v[1]) - v[0]) / 2 + w / 2),
                    r.text);
}

void Ost_raport::Replay::bitmap(Replay& r, std::int32_t) {
  std::int32_t v[4];
  if (!r.in.ints(v, 4)) return r.damaged(k_stream_truncated);
  Report_Dib dib;
  // v[0] is the size of header and pixels together and v[3] the header's part: 1064 and 40 leave
  // 1024 bytes of pixels. Both parts are read even on a refused page, to get past them.
  if (v[3] < 40 || v[0] < v[3] || !r.in.bytes(v[3], dib.header) ||
      !r.in.bytes(static_cast<std::int64_t>(v[0]) - v[3], dib.pixels))
    return r.damaged(k_stream_bad_bitmap);
  if (r.drawing)
    r.canvas.draw_bitmap(r.x_at(v[1]), r.y_at(v[2]), dib, r.preview ? 96 : r.res_x,
                         r.preview ? 96 : r.res_y);
}

void Ost_raport::Replay::custom_draw(Replay& r, std::int32_t) {
  std::int32_t v[3];
  if (!r.in.ints(v, 3)) return r.damaged(k_stream_truncated);
  const Ost_raport& raport = r.raport;
  // An index outside the list, or a list no longer marked valid, skips the drawing without
  // counting as damage.
  if (!r.drawing || !raport.custom_draws_valid_ || v[0] < 0 ||
      static_cast<std::size_t>(v[0]) >= raport.custom_draws_.size())
    return;
  const auto& [call, data] = raport.custom_draws_[static_cast<std::size_t>(v[0])];
  // The area spans the full width from the current position down by v[1]; the position itself is
  // not moved.
  if (call) call(r.canvas, {raport.left_, r.y, raport.left_ + raport.width_, r.y_at(v[1])}, data);
}

// Collects the offset and number of each page by following the links, without reading the records
// between them. The result is kept until the first page's offset or the stream's end changes.
const Ost_raport::Page_Walk& Ost_raport::walk_pages() {
  const std::int64_t end = file_->position();
  if (walk_.first == first_page_offset_ && walk_.end == end) return walk_;
  walk_ = {};
  walk_.first = first_page_offset_;
  walk_.end = end;
  std::int64_t offset = first_page_offset_;
  for (;;) {
    // The last page's link of -1 leaves the loop here, with the stop reason still at its initial
    // value.
    if (offset < 0) break;
    // A page record is four 32-bit values, 16 bytes, and must lie wholly inside the stream.
    if (offset + 16 > end) {
      walk_.stop = Walk_End::beyond_stream;
      break;
    }
    std::int32_t v[4];
    if (!file_->read_ints_at(offset, v, 4)) {
      walk_.stop = Walk_End::damaged;
      break;
    }
    if (v[0] != op_page) {
      walk_.stop = Walk_End::damaged;
      break;
    }
    walk_.pages.push_back({offset, v[1]});
    // Links must go forward, or a damaged stream could loop.
    if (v[3] != -1 && v[3] <= offset) {
      walk_.stop = Walk_End::damaged;
      break;
    }
    offset = v[3];
  }
  return walk_;
}

// Returns 0 when there are no pages, and -1 when the chain does not end at a proper last page.
int Ost_raport::get_pages_count() {
  if (first_page_offset_ < 0) return 0;
  const Page_Walk& walk = walk_pages();
  return walk.stop == Walk_End::last_page ? static_cast<int>(walk.pages.size()) : -1;
}

// Replays the pages first to last, counted from 1, onto the canvas. An empty report or a range
// past the end counts as success; false means that the report had failed before or that its stream
// proved damaged.
bool Ost_raport::print(Report_Canvas& canvas, bool preview, int first, int last,
                       const Report_Page_Callback& page_call_back, std::intptr_t value) {
  if (failed()) return false;
  if (first_page_offset_ < 0) return true;
  const std::int64_t end = file_->position();
  // Turns a position into a stored page number: with numbering from 5, the second page is 2 + 5 -
  // 1 = 6.
  const int first_number = first + first_page_ - 1;
  const int last_number = last + first_page_ - 1;

  // The first wanted page; past the last one there is nothing to draw.
  const Page_Walk& walk = walk_pages();
  const auto wanted = std::find_if(walk.pages.begin(), walk.pages.end(),
                                   [&](const Page_Record& page) { return page.number >= first_number; });
  if (wanted == walk.pages.end()) {
    // The wanted page might lie behind the break in a damaged chain, so its absence proves nothing
    // there and is reported as an error.
    if (walk.stop != Walk_End::damaged) return true;
    fail(k_stream_bad_links);
    return false;
  }
  const std::int64_t offset = wanted->offset;

  file_->seek(offset);
  Replay replay{*this,   canvas,      {*file_, end},
                preview, page_call_back, value,
                printer_.get_resolution_x(), printer_.get_resolution_y(),
                last_number, first_number};
  // Pens and fonts chosen during the replay are undone afterwards, also when it stops on damage.
  canvas.save_state();
  replay.run();
  canvas.restore_state();
  // Closes the printed document after a failure as well, so it does not stay open.
  if (!preview) printer_.end_doc();
  return replay.ok;
}

}  // namespace reports
