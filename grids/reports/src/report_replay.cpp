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
std::int32_t add(std::int32_t a, std::int64_t b) { return sat(a + b); }

}  // namespace

int draw_report_text(Report_Canvas& canvas, std::u16string_view text, Report_Rect& r,
                     std::uint32_t format, int h_inset, int v_inset) {
  if (text.empty()) return 0;
  const Report_Rect outer = r;
  r.left = add(r.left, h_inset);
  r.right = add(r.right, -static_cast<std::int64_t>(h_inset));
  r.top = add(r.top, v_inset);
  r.bottom = add(r.bottom, -static_cast<std::int64_t>(v_inset));
  format |= DT_NOPREFIX | DT_EXTERNALLEADING | DT_EXPANDTABS;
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

// Reads the fields of one record; false for a truncated record.
struct Record_Reader {
  Report_Stream_File& file;
  std::int64_t end;

  bool ints(std::int32_t* values, int count) {
    for (int i = 0; i < count; ++i)
      if (!file.read_int(values[i])) return false;
    return true;
  }
  bool rect(Report_Rect& r) {
    std::int32_t v[4];
    if (!ints(v, 4)) return false;
    r = {v[0], v[1], v[2], v[3]};
    return true;
  }
  // n code units, the last one 0, within the bytes left.
  bool text(std::int32_t n, std::u16string& out) {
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
    return n == 0 || file.read(out.data(), out.size());
  }
};

Report_Rect shifted(Report_Rect r, int dx, int dy) {
  r.left = add(r.left, dx);
  r.right = add(r.right, dx);
  r.top = add(r.top, dy);
  r.bottom = add(r.bottom, dy);
  return r;
}

}  // namespace

const Ost_raport::Page_Walk& Ost_raport::walk_pages() {
  const std::int64_t end = file_->position();
  if (walk_.first == first_page_offset_ && walk_.end == end) return walk_;
  walk_ = {};
  walk_.first = first_page_offset_;
  walk_.end = end;
  std::int64_t offset = first_page_offset_;
  for (;;) {
    if (offset < 0) break;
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

int Ost_raport::get_pages_count() {
  if (first_page_offset_ < 0) return 0;
  const Page_Walk& walk = walk_pages();
  return walk.stop == Walk_End::last_page ? static_cast<int>(walk.pages.size()) : -1;
}

bool Ost_raport::print(Report_Canvas& canvas, bool preview, int first, int last,
                       const Report_Page_Callback& page_call_back, std::intptr_t value) {
  if (failed()) return false;
  if (first_page_offset_ < 0) return true;
  const std::int64_t end = file_->position();
  const int first_number = first + first_page_ - 1;
  const int last_number = last + first_page_ - 1;

  // The first wanted page; past the last one there is nothing to draw.
  const Page_Walk& walk = walk_pages();
  const auto wanted = std::find_if(walk.pages.begin(), walk.pages.end(),
                                   [&](const Page_Record& page) { return page.number >= first_number; });
  if (wanted == walk.pages.end()) {
    if (walk.stop != Walk_End::damaged) return true;
    fail(k_stream_bad_links);
    return false;
  }
  const std::int64_t offset = wanted->offset;

  Record_Reader in{*file_, end};
  file_->seek(offset);
  const int res_x = printer_.get_resolution_x();
  const int res_y = printer_.get_resolution_y();
  int y = top_;
  bool drawing = true;
  int current_font = -1;
  bool processed = false;
  int current_page = first_number;
  canvas.save_state();
  bool ok = true;
  std::u16string text;
  auto damaged = [&](const Raport_Text& what) {
    fail(what);
    ok = false;
  };

  for (bool done = false; !done && ok;) {
    std::int32_t op = 0;
    if (file_->tell() >= end || !file_->read_int(op)) break;
    switch (op) {
      case op_line_type: {
        std::int32_t pen;
        if (!in.ints(&pen, 1)) { damaged(k_stream_truncated); break; }
        if (drawing) canvas.select_pen(pen);
        break;
      }
      case op_rectangle:
      case op_fill_rect: {
        Report_Rect r;
        std::int32_t fill;
        if (!in.rect(r) || !in.ints(&fill, 1)) { damaged(k_stream_truncated); break; }
        if (!drawing) break;
        if (op == op_rectangle) {
          canvas.rectangle(shifted(r, left_, y), fill);
        } else if (fill != no_fill) {
          canvas.fill_rect(shifted(r, left_, y), fill);
        }
        break;
      }
      case op_round_rectangle: {
        Report_Rect r;
        std::int32_t v[2];
        if (!in.rect(r) || !in.ints(v, 2)) { damaged(k_stream_truncated); break; }
        if (drawing) canvas.round_rectangle(shifted(r, left_, y), v[0], v[1]);
        break;
      }
      case op_line: {
        std::int32_t v[4];
        if (!in.ints(v, 4)) { damaged(k_stream_truncated); break; }
        if (drawing) canvas.line(add(v[0], left_), add(v[1], y), add(v[2], left_), add(v[3], y));
        break;
      }
      case op_vert_line: {
        std::int32_t v[3];
        if (!in.ints(v, 3)) { damaged(k_stream_truncated); break; }
        if (drawing) canvas.line(add(v[0], left_), add(v[1], y), add(v[0], left_), add(v[2], y));
        break;
      }
      case op_horiz_line: {
        std::int32_t v[3];
        if (!in.ints(v, 3)) { damaged(k_stream_truncated); break; }
        if (drawing) canvas.line(add(v[0], left_), add(v[2], y), add(v[1], left_), add(v[2], y));
        break;
      }
      case op_text: {
        std::int32_t v[4];
        Report_Rect r;
        if (!in.ints(v, 4) || !in.rect(r)) { damaged(k_stream_truncated); break; }
        if (!in.text(v[3], text)) { damaged(k_stream_bad_text); break; }
        if (!drawing) break;
        auto format = static_cast<std::uint32_t>(v[0]);
        if (preview && (format & DT_BOTTOM) == 0) format |= DT_NOCLIP;
        Report_Rect box = shifted(r, left_, y);
        draw_report_text(canvas, text, box, format, v[1], v[2]);
        break;
      }
      case op_font: {
        std::int32_t index;
        if (!in.ints(&index, 1)) { damaged(k_stream_truncated); break; }
        if (drawing && index != current_font && index >= 0 &&
            static_cast<std::size_t>(index) < fonts_.size()) {
          current_font = index;
          canvas.select_font(map_font(index));
        }
        break;
      }
      case op_font_color: {
        std::int32_t colour;
        if (!in.ints(&colour, 1)) { damaged(k_stream_truncated); break; }
        if (drawing) canvas.set_text_color(static_cast<std::uint32_t>(colour));
        break;
      }
      case op_height_step:
      case op_free_space: {
        std::int32_t dy;
        if (!in.ints(&dy, 1)) { damaged(k_stream_truncated); break; }
        y = add(y, dy);
        break;
      }
      case op_page: {
        std::int32_t v[3];
        const std::int64_t here = file_->tell() - 4;
        if (!in.ints(v, 3)) { damaged(k_stream_truncated); break; }
        if (v[2] != -1 && (v[2] <= here || v[2] >= end)) { damaged(k_stream_bad_page_link); break; }
        y = top_;
        if (v[0] > last_number) {
          done = true;
          break;
        }
        current_page = v[0];
        drawing = page_call_back ? page_call_back(v[0], preview, value) : true;
        if (drawing && !preview && processed) printer_.new_page();
        if (drawing && background_ != nullptr)
          canvas.draw_background(background_, {left_, top_, left_ + width_, top_ + height_});
        break;
      }
      case op_page_number_box: {
        Report_Rect r;
        if (!in.rect(r)) { damaged(k_stream_truncated); break; }
        if (!drawing) break;
        std::u16string number;
        for (char c : std::to_string(current_page)) number += static_cast<char16_t>(c);
        Report_Rect box = shifted(r, left_, y);
        draw_report_text(canvas, number, box, DT_SINGLELINE | DT_RIGHT | DT_VCENTER, 0, 0);
        break;
      }
      case op_page_y: {
        std::int32_t abs_y;
        if (!in.ints(&abs_y, 1)) { damaged(k_stream_truncated); break; }
        y = abs_y;
        break;
      }
      case op_end_of_report:
        done = true;
        break;
      case op_arc: {
        Report_Rect box;
        std::int32_t v[4];
        if (!in.rect(box) || !in.ints(v, 4)) { damaged(k_stream_truncated); break; }
        if (drawing) canvas.arc(shifted(box, left_, y), add(v[0], left_), add(v[1], y), add(v[2], left_),
                     add(v[3], y));
        break;
      }
      case op_vert_text: {
        std::int32_t v[4];
        if (!in.ints(v, 4)) { damaged(k_stream_truncated); break; }
        if (!in.text(v[3], text)) { damaged(k_stream_bad_text); break; }
        if (!drawing) break;
        const int w = canvas.text_width(text);
        canvas.text_out(add(v[2], left_),
                        sat(static_cast<std::int64_t>(y) + v[0] +
                            (static_cast<std::int64_t>(v[1]) - v[0]) / 2 + w / 2),
                        text);
        break;
      }
      case op_bitmap: {
        std::int32_t v[4];
        if (!in.ints(v, 4)) { damaged(k_stream_truncated); break; }
        Report_Dib dib;
        if (v[3] < 40 || v[0] < v[3] || !in.bytes(v[3], dib.header) ||
            !in.bytes(static_cast<std::int64_t>(v[0]) - v[3], dib.pixels)) {
          damaged(k_stream_bad_bitmap);
          break;
        }
        if (drawing)
          canvas.draw_bitmap(add(v[1], left_), add(v[2], y), dib, preview ? 96 : res_x, preview ? 96 : res_y);
        break;
      }
      case op_custom_draw: {
        std::int32_t v[3];
        if (!in.ints(v, 3)) { damaged(k_stream_truncated); break; }
        if (!drawing || !custom_draws_valid_ || v[0] < 0 ||
            static_cast<std::size_t>(v[0]) >= custom_draws_.size())
          break;
        const auto& [call, data] = custom_draws_[static_cast<std::size_t>(v[0])];
        if (call) call(canvas, {left_, y, left_ + width_, add(y, v[1])}, data);
        break;
      }
      default:
        damaged(k_stream_unknown_record);
        break;
    }
    processed = true;
  }
  canvas.restore_state();
  if (!preview) printer_.end_doc();
  return ok;
}

}  // namespace reports
