/*
 * Shows lines of Windows-1250 text in a grid whose columns serve as steps for sideways scrolling.
 * Lines come from the GetTextLine callback, at once in fill() or row by row in Paint() after
 * prepare(), and add_line() splits each into a text layer and a layer of frame characters kept in
 * lines_. Paint() writes the text layer and then draws the frames over it as line segments and
 * blocks. A font change recomputes the cell size, pen width and column widths used for this.
 */
#include "grids/ost_browse.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/codepage.h"
#include "foundation/library_text.h"
#include "ui/drawing.h"

namespace {

// Box-drawing bytes of code page 437 counted as graphics. Without full graphics the bytes that
// are Polish letters in Windows-1250 stay text, and EE and E9 serve as the vertical line and
// the down-left corner.
constexpr std::string_view full_set =
    "\xDA\xC2\xBF\xC3\xC5\xB4\xC0\xC1\xD9\xB3\xC4\xC9\xCB\xBB\xCC\xCE\xB9\xC8\xCA\xBC\xBA\xCD"
    "\xD5\xD1\xB8\xC6\xD8\xB5\xD3\xD0\xBD\xC7\xD7\xB6\xD6\xD2\xB7\xD4\xCF\xBE\xDB\xDD";
constexpr std::string_view reduced_set =
    "\xEE\xE9\xDA\xC2\xC3\xC5\xB4\xC0\xC1\xD9\xC4\xC9\xCB\xBB\xCC\xCE\xC8\xBC\xBA\xCD\xD5\xB8"
    "\xD8\xB5\xD0\xBD\xC7\xD7\xB6\xD6\xD2\xB7\xD4\xCF\xBE\xDB\xDD\xB2";

// A character of the graphics layer (its Windows-1250 UTF-16 value) and what it draws: segments
// "side variant" from a side's midpoint to the cell centre, or "#part" for a block.
struct Box_Glyph {
  char16_t value;
  const char* parts;
};

// Values missing here draw nothing. Entry 193, "L1 R1 T4", is three lines running from the left,
// right and top sides to the centre.
constexpr Box_Glyph box_glyphs[] = {
    {180, "L1 T4 B4"},        {181, "L6 T4 B4"},        {182, "L0 T16 B16"},
    {184, "L10 B3"},          {187, "L11 B17"},         {193, "L1 R1 T4"},
    {194, "L1 R1 B4"},        {196, "L1 R1"},           {199, "R2 T16 B16"},
    {201, "R9 B15"},          {203, "L11 R9 B14"},      {205, "L10 R10"},
    {206, "L6 R8 T12 B14"},   {211, "R0 T16"},          {212, "R10 T5"},
    {214, "R0 B16"},          {215, "L0 R2 T16 B16"},   {218, "R1 B4"},
    {238, "T4 B4"},           {322, "T4 B4"},           {261, "L6 T15 B17"},
    {368, "#4"},              {262, "R8 T4 B4"},        {268, "R11 T17"},
    {270, "L10 R10 T3"},      {272, "L1 R1 T16"},       {280, "L9 R11 T12"},
    {282, "R8 T17 B15"},      {313, "L1 R1 T4 B4"},     {317, "L9 T15"},
    {318, "L10 T5"},          {323, "L10 R10 B5"},      {327, "L1 R1 B16"},
    {336, "R10 B3"},          {340, "R1 T4"},           {344, "L10 R10 T3 B5"},
    {351, "T16 B16"},         {366, "L1 T4"},           {733, "L2 T16"},
    {233, "L1 B4"},           {380, "L1 B4"},           {258, "R1 T4 B4"},
    {221, "#0"},
};

const char* glyph_parts(char16_t value) {
  for (const Box_Glyph& glyph : box_glyphs) {
    if (glyph.value == value) return glyph.parts;
  }
  return nullptr;
}

QString to_qstring(const std::string& text) {
  const std::u16string wide = w1250_to_utf16(text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// Rounds up for a of zero or more: 101 over 20 gives 6. A b of zero or less returns a and avoids
// the division.
int ceil_div(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

}  // namespace

Ost_browse::Ost_browse(QWidget* parent) : GridBase(parent) {
  setFixedRows(0);
  setFixedCols(0);
  setGridLineWidth(0);
  setColCount(2);
  setRowCount(1);
  setOptions(goThumbTracking);
  set_letters_dimensions();
  set_default_dimensions();
  lines_[0] = {};
}

TColor Ost_browse::color(int index) const {
  return index >= 0 && index < color_count ? colors_[index] : clBlack;
}

void Ost_browse::set_color(int index, TColor color) {
  if (index < 0 || index >= color_count) return;
  colors_[index] = color;
  viewport()->update();
}

// Colours 0 and 1 are text and background without focus, 2 and 3 with it.
TColor Ost_browse::foreground() const { return colors_[focused_ ? 2 : 0]; }
TColor Ost_browse::background() const { return colors_[focused_ ? 3 : 1]; }

bool Ost_browse::is_graphics(char byte) const {
  return (full_graphics_ ? full_set : reduced_set).find(byte) != std::string_view::npos;
}

const std::string* Ost_browse::text_layer(int row) const {
  const auto it = lines_.find(row);
  return it == lines_.end() ? nullptr : &it->second.text;
}

const std::string* Ost_browse::graphics_layer(int row) const {
  const auto it = lines_.find(row);
  return it == lines_.end() ? nullptr : &it->second.graph;
}

// Leaves one empty row and turns reading on demand off, which is why prepare() sets lazy_ only
// after calling this.
void Ost_browse::clear() {
  lines_.clear();
  lazy_ = false;
  setRowCount(1);
  setColCount(2);
  lines_[0] = {};
  widest_line_ = 0;
  viewport()->update();
}

void Ost_browse::show_no_data() {
  add_line(utf16_to_w1250(translate_text("browse.no_data_function", u"Brak funkcji danych !")),
           0);
}

// Only records what to read; the rows are fetched as Paint() reaches them, so param has to stay
// valid until then. A fixed_width above 0 sets the width once, as that many letters W; 0 lets it
// grow with the lines read.
void Ost_browse::prepare(void* param, int fixed_width, int row_count) {
  clear();
  fixed_width_ = std::max(fixed_width, 0);
  param_ = param;
  if (!GetTextLine) {
    show_no_data();
    return;
  }
  lines_.clear();  // every row waits to be read
  lazy_ = true;
  setRowCount(std::max(row_count, 1));
}

// Reads at once until the callback returns false or row_count is reached; with row_count 0 only
// the callback can end the loop. If 10 rows are allowed and the callback returns false at row 4,
// rows 0 to 3 stay and the grid shrinks to 4.
void Ost_browse::fill(void* param, int row_count) {
  clear();
  fixed_width_ = 0;
  param_ = param;
  if (!GetTextLine) {
    show_no_data();
    return;
  }
  if (row_count > 0) setRowCount(row_count);
  int row = 0;
  for (;; ++row) {
    if (row_count > 0 && row >= row_count) break;
    std::string text;
    if (!GetTextLine(this, row, text, param_)) break;
    add_line(text, row);
  }
  setRowCount(std::max(row, 1));
}

void Ost_browse::read_line_data(int row) {
  if (!lazy_ || row_read(row)) return;
  std::string text;
  // A failed read is stored as an empty line, so that the row is not asked for again at the next
  // paint.
  if (!GetTextLine || !GetTextLine(this, row, text, param_)) text.clear();
  add_line(text, row);
}

void Ost_browse::add_line(std::string_view line, int row) {
  if (row < 0) return;
  // Row 0 starts a new text, so the widths measured for the last one are dropped.
  if (row == 0) {
    set_default_dimensions();
    setColCount(2);
    widest_line_ = 0;
  }
  if (RowCount() < row + 1) setRowCount(row + 1);
  const std::string whole(line);
  if (fixed_width_ == 0 || row == 0) reset_cols_width(whole, row);
  // Both layers start at the full length of the line, a blank standing in for each byte that went
  // to the other layer: draw_graphics() computes the position of a frame character from its index.
  Line stored;
  if (draw_frames_) {
    stored.text = whole;
    stored.graph = whole;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (is_graphics(whole[i])) {
        stored.text[i] = ' ';
      } else {
        stored.graph[i] = ' ';
      }
    }
  } else {
    stored.text = whole;
  }
  if (ChangeText) ChangeText(this, row, stored.text, stored.graph);
  Line& kept = lines_[row] = std::move(stored);
  // ChangeText may have lengthened either layer, so the final text is measured again.
  if (fixed_width_ == 0) {
    reset_cols_width(kept.text, row);
    reset_cols_width(kept.graph, row);
  }
  viewport()->update();
}

// Setting a different font raises a FontChange event, and changeEvent() then measures again.
void Ost_browse::set_font(const QFont& font) { setFont(font); }

void Ost_browse::changeEvent(QEvent* event) {
  GridBase::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  set_letters_dimensions();
  set_default_dimensions();
  const std::string* widest = text_layer(widest_line_);
  if (widest != nullptr) reset_cols_width(*widest, widest_line_);
}

void Ost_browse::set_default_dimensions() {
  const int height = QFontMetrics(font()).height() + 4;
  col_width_ = height;
  setDefaultRowHeight(height);
  setDefaultColWidth(height);
}

void Ost_browse::set_letters_dimensions() {
  const QFontMetrics metrics(font());
  // The width of W is the cell width for frames, so they line up with the text only in a
  // fixed-pitch font.
  cell_width_ = metrics.horizontalAdvance(QLatin1Char('W'));
  cell_height_ = metrics.height();
  // A font 15 pixels high gives a pen of 1, one of 23 gives 2.
  pen_width_ = std::max(1, static_cast<int>(std::floor(cell_height_ / 15.0 + 0.5)));
  if (font().bold()) pen_width_ *= 2;
}

void Ost_browse::reset_cols_width(const std::string& line, int row) {
  const QFontMetrics metrics(font());
  int width = 0;
  if (fixed_width_ > 0) {
    if (row != 0) return;
    width = metrics.horizontalAdvance(QString(fixed_width_, QLatin1Char('W'))) + 4;
  } else {
    width = metrics.horizontalAdvance(to_qstring(line)) + 4;
  }
  int needed = ceil_div(width, col_width_);
  if (ColCount() >= needed) return;
  widest_line_ = row;
  if (needed > 20) {
    col_width_ = ceil_div(width, 20);
    needed = ceil_div(width, col_width_);
  }
  setColCount(needed);
  setDefaultColWidth(col_width_);
}

// Each visible row is drawn once, whole, from the left column on; unread rows are read here.
void Ost_browse::Paint(QPainter& painter, const QRect& dirty) {
  Canvas canvas(painter);
  canvas.set_font(font());
  canvas.set_text_color(foreground());
  canvas.set_brush_color(background());
  canvas.set_pen({foreground(), pen_width_, Pen_Style::solid});
  const int right = viewport()->width();
  const int bottom = viewport()->height();
  const int column = LeftCol();
  int y = 0;
  for (int row = TopRow(); row < RowCount() && y < bottom; ++row) {
    const Rect rect{0, y, right, y + RowHeights(row)};
    y = rect.bottom;
    if (!dirty.intersects(rect.to_qrect())) continue;
    // Reading may widen the grid and asks for another paint; that one finds the row already read.
    read_line_data(row);
    prepare_draw(canvas, rect, row, column);
    const auto it = lines_.find(row);
    if (it == lines_.end()) continue;
    draw_text(canvas, to_qstring(it->second.text), rect, row, column);
    if (draw_frames_) draw_graphics(canvas, it->second.graph, column, rect);
  }
  if (y < bottom) fill_rect(canvas, Rect{0, y, right, bottom}, background());
}

void Ost_browse::prepare_draw(Canvas& canvas, const Rect& rect, int, int) {
  canvas.fill_brush(rect);
}

void Ost_browse::draw_text(Canvas& canvas, const QString& text, const Rect& rect, int,
                           int column) {
  canvas.save();
  canvas.clip_to(rect);
  canvas.set_back_mode(Back_Mode::transparent);
  canvas.text_out(rect.left - left_move(column) + 2, rect.top + 2, text);
  canvas.restore();
}

void Ost_browse::draw_graphics(Canvas& canvas, const std::string& graph, int column,
                               const Rect& rect) {
  canvas.save();
  canvas.clip_to(rect);
  for (std::size_t i = 0; i < graph.size(); ++i) {
    const char* parts = glyph_parts(w1250_to_utf16_char(graph[i]));
    if (parts == nullptr) continue;
    // With cells 8 wide and a shift of 20, index 10 lands 60 pixels from the left edge of rect.
    const int left = rect.left + static_cast<int>(i) * cell_width_ - left_move(column);
    if (left >= rect.right || left + cell_width_ <= rect.left) continue;
    // Right and bottom are the cell's last pixels.
    const Rect cell{left, rect.top, left + cell_width_ - 1, rect.top + cell_height_ + 3};
    // Each part is one letter or # and a decimal number: "T16" gives kind T and number 16.
    for (const char* p = parts; *p != '\0';) {
      if (*p == ' ') {
        ++p;
        continue;
      }
      const char kind = *p++;
      int number = 0;
      while (*p >= '0' && *p <= '9') number = number * 10 + (*p++ - '0');
      if (kind == '#') {
        draw_block(canvas, cell, number);
      } else {
        draw_segment(canvas, cell, kind, number);
      }
    }
  }
  canvas.restore();
}

// A line from the midpoint of a side to the centre. The variant says single or double and how
// far past or short of the centre the line ends, so that crossings of single and double lines
// meet cleanly.
void Ost_browse::draw_segment(Canvas& canvas, const Rect& cell, char side, int variant) {
  const int cx = (cell.left + cell.right + 1) / 2;
  const int cy = (cell.top + cell.bottom + 1) / 2;
  const bool horizontal = side == 'L' || side == 'R';
  const int start = side == 'L' ? cell.left
                    : side == 'R' ? cell.right
                    : side == 'T' ? cell.top
                                  : cell.bottom;
  const int direction = (side == 'L' || side == 'T') ? 1 : -1;
  const int w = pen_width_;
  const auto line = [&](int shift, int move) {
    // move is an absolute shift, negative to the left or up whichever side the line starts from: a
    // negative one stops a line from the left short of the centre and carries one from the right
    // past it.
    const int end = (horizontal ? cx : cy) + move + (w == 1 ? direction : 0);
    if (horizontal) {
      canvas.move_to(start, cy + shift);
      canvas.line_to(end, cy + shift);
    } else {
      canvas.move_to(cx + shift, start);
      canvas.line_to(cx + shift, end);
    }
  };
  // One line on the axis. In "R2 T16 B16" the R2 ends one pen width right of the centre, where it
  // meets the right line of the double vertical.
  if (variant >= 0 && variant <= 2) {
    line(0, w * (variant - 1));
  } else if (variant >= 3 && variant <= 5) {
    line(0, w * (variant - 4));
  } else if (variant == 6 || variant == 8) {
    line(-w, w * (variant - 7));
    line(w, w * (variant - 7));
  } else if (variant >= 9 && variant <= 11) {
    // The two lines end on opposite sides of the centre, which makes a double corner: in "R9 B15"
    // the upper and left lines end at -w and the lower and right ones at +w, so the outer pair
    // meets above and left of the centre and the inner pair below and right.
    line(-w, w * (variant - 10));
    line(w, -w * (variant - 10));
  } else if (variant == 12 || variant == 14) {
    line(-w, w * (variant - 13));
    line(w, w * (variant - 13));
  } else if (variant >= 15 && variant <= 17) {
    line(-w, w * (variant - 16));
    line(w, -w * (variant - 16));
  }
}

void Ost_browse::draw_block(Canvas& canvas, const Rect& cell, int part) {
  // The cell includes its last pixels, while r ends one past them. Halves round down, so part 0 of
  // a cell 9 wide is 4 wide.
  const int width = cell.right - cell.left + 1;
  const int height = cell.bottom - cell.top + 1;
  Rect r{cell.left, cell.top, cell.left + width, cell.top + height};
  switch (part) {
    case 0: r.right = r.left + width / 2; break;
    case 1: r.left = r.right - width / 2; break;
    case 2: r.bottom = r.top + height / 2; break;
    case 3: r.top = r.bottom - height / 2; break;
    case 4: break;
    default: return;
  }
  fill_rect(canvas, r, foreground());
}

void Ost_browse::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  // Keys act from the top visible row, so the current cell is brought there first.
  FocusCell(Col(), TopRow(), true);
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  // Up and Down are passed on with Ctrl, Page Up and Page Down without it, whatever the user held.
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && !ctrl) modifiers |= Qt::ControlModifier;
  if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && ctrl) {
    modifiers &= ~Qt::ControlModifier;
  }
  if (key == Qt::Key_Right) {
    int width = 0;
    for (int c = LeftCol(); c < ColCount(); ++c) width += ColWidths(c) + GridLineWidth();
    // Scrolls only while the columns from the left one on do not fit: five of 50 in a view 220
    // wide move one step, and the remaining four, 200 wide, then stay.
    if (width > viewport()->width()) {
      setLeftCol(LeftCol() + 1);
      FocusCell(LeftCol(), Row(), true);
    }
    key = 0;
    return;
  }
  if (key == Qt::Key_Left) {
    if (LeftCol() > 0) {
      setLeftCol(LeftCol() - 1);
      FocusCell(LeftCol(), Row(), true);
    }
    key = 0;
    return;
  }
  GridBase::KeyDown(key, modifiers);
}

void Ost_browse::DoEnter() {
  focused_ = true;
  viewport()->update();
  GridBase::DoEnter();
}

void Ost_browse::DoExit() {
  focused_ = false;
  viewport()->update();
  GridBase::DoExit();
}
