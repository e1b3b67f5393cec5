/*
 * Replaces the device side of the report engine in tests. Drawing calls on the canvas become
 * entries of one list in call order, while state saves and restores are merely counted. The
 * printer hands out its single canvas and counts page breaks and document ends, so a test runs the
 * engine and then inspects these members. Two shell helpers serve the tests that examine real PDF
 * files.
 */
#pragma once
// A canvas that records what is drawn on it and measures every character as 10 x 20 units, and a
// printer around it: the engine's pagination and replay can be checked without any window toolkit.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "reports/report_canvas.h"
#include "ui/text_flags.h"

namespace reports::test {

// What a shell command writes to its standard output (the PDF checks use the poppler tools).
inline std::string run_command(const std::string& command) {
  std::string out;
  // If the shell cannot be started the result is an empty string, the same as for a command that
  // prints nothing.
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) out += buf.data();
    // The exit status is dropped, so callers judge a command by its output.
    pclose(p);
  }
  return out;
}

inline bool has_tool(const char* name) {
  // The shell prints a path or name for a command it finds and nothing for an unknown one, so
  // non-empty output means the tool is there.
  return !run_command(std::string("command -v ") + name + " 2>/dev/null").empty();
}

// One drawing call. What the fields hold depends on the kind: a line keeps its two end points in
// rect, a bitmap repeats its position in both corners, and a font puts its face name in text.
struct Drawn {
  std::string what;  // "text", "line", "rect", "fill", "font", "pen", "colour", "bitmap", "custom", ...
  Report_Rect rect;
  std::u16string text;
  // Pen index, font height, colour, fill, text format or a bitmap's first size argument, by kind;
  // 0 where there is nothing to keep.
  std::int32_t value = 0;
};

class Recording_Canvas : public Report_Canvas {
 public:
  static constexpr int char_width = 10;
  static constexpr int line_height = 20;

  std::vector<Drawn> drawn;
  // Counted apart from the list, so a test can compare the two numbers without state calls
  // appearing among the drawings.
  int saves = 0;
  int restores = 0;

  void save_state() override { ++saves; }
  void restore_state() override { ++restores; }
  void select_pen(std::int32_t index) override { drawn.push_back({"pen", {}, {}, index}); }
  void select_font(const Report_Font& font) override {
    drawn.push_back({"font", {}, font.face_name, font.height});
  }
  void set_text_color(std::uint32_t colour) override {
    drawn.push_back({"colour", {}, {}, static_cast<std::int32_t>(colour)});
  }
  void rectangle(const Report_Rect& r, std::int32_t fill) override {
    drawn.push_back({"rect", r, {}, fill});
  }
  void round_rectangle(const Report_Rect& r, std::int32_t, std::int32_t fill) override {
    // The corner size is not kept, so tests cannot check it through this list.
    drawn.push_back({"round", r, {}, fill});
  }
  void fill_rect(const Report_Rect& r, std::int32_t fill) override {
    drawn.push_back({"fill", r, {}, fill});
  }
  void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
    drawn.push_back({"line", {x1, y1, x2, y2}, {}, 0});
  }
  void arc(const Report_Rect& box, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
    drawn.push_back({"arc", box, {}, 0});
  }
  // Lines break at line feeds and, with DT_WORDBREAK, wherever the next character would pass the
  // right edge.
  std::int32_t draw_text(std::u16string_view text, Report_Rect& r, std::uint32_t format) override {
    // Counting in 64 bits keeps large rectangles and long texts from overflowing before the clamps
    // below. Lines start at 1, so an empty text is still 20 units high.
    std::int64_t lines = 1, col = 0, widest = 0;
    // A rectangle 55 wide takes 5 characters. The floor of 1 matters for narrow or inverted
    // rectangles: with a limit of 0 or less, col would run past it and the text would stop
    // wrapping.
    const auto per_line = std::max<std::int64_t>(
        1, (static_cast<std::int64_t>(r.right) - r.left) / char_width);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      // A carriage return takes no width, so CR LF counts as one break.
      if (c == u'\r') continue;
      // With DT_SINGLELINE a line feed falls through and is counted as an ordinary character.
      if (c == u'\n' && (format & DT_SINGLELINE) == 0) {
        ++lines;
        col = 0;
        continue;
      }
      // The break comes before the character that no longer fits: at 5 per line, 5 characters stay
      // on one line and 12 take three, 60 units high.
      if ((format & DT_WORDBREAK) != 0 && col == per_line) {
        ++lines;
        col = 0;
      }
      ++col;
      widest = std::max(widest, col);
    }
    const auto height = static_cast<std::int32_t>(std::min<std::int64_t>(lines * line_height, INT32_MAX));
    // Measuring resizes the rectangle to the widest line and the full height and records nothing;
    // drawing leaves the rectangle as it was.
    if ((format & DT_CALCRECT) != 0) {
      r.right = static_cast<std::int32_t>(std::min<std::int64_t>(r.left + widest * char_width, INT32_MAX));
      r.bottom = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(r.top) + height, INT32_MAX));
    } else {
      drawn.push_back({"text", r, std::u16string(text), static_cast<std::int32_t>(format)});
    }
    return height;
  }
  std::int32_t text_width(std::u16string_view text) override {
    return static_cast<std::int32_t>(text.size()) * char_width;
  }
  void text_out(std::int32_t x, std::int32_t y, std::u16string_view text) override {
    drawn.push_back({"text_out", {x, y, x, y}, std::u16string(text), 0});
  }
  void draw_bitmap(std::int32_t x, std::int32_t y, const Report_Dib&, std::int32_t sx,
                   std::int32_t) override {
    drawn.push_back({"bitmap", {x, y, x, y}, {}, sx});
  }
  void draw_background(const void*, const Report_Rect& area) override {
    drawn.push_back({"background", area, {}, 0});
  }

  std::vector<std::u16string> texts() const {
    std::vector<std::u16string> out;
    // Strings drawn through text_out are left out, as they are recorded under another kind.
    for (const auto& d : drawn)
      if (d.what == "text") out.push_back(d.text);
    return out;
  }
};

// Printer with a fixed portrait page at 600 dpi on which starting a document succeeds. Changes of
// orientation are ignored.
class Fake_Printer : public Report_Printer {
 public:
  Recording_Canvas canvas;
  int new_pages = 0;
  int end_docs = 0;
  bool pdf = false;

  std::u16string get_title() const override { return title_; }
  void set_title(std::u16string_view t) override { title_ = t; }
  std::int32_t get_page_width() const override { return 4958; }
  std::int32_t get_page_height() const override { return 7008; }
  // The same canvas serves all pages and documents, so its entries pile up until a test clears
  // them.
  Report_Canvas& get_handle() override { return canvas; }
  bool get_portrait() const override { return true; }
  void set_portrait(bool) override {}
  bool begin_doc() override { return true; }
  void end_doc() override { ++end_docs; }
  void new_page() override { ++new_pages; }
  std::int32_t get_resolution_x() const override { return 600; }
  std::int32_t get_resolution_y() const override { return 600; }
  bool is_pdf() const override { return pdf; }

 private:
  std::u16string title_;
};

}  // namespace reports::test
