#pragma once
// A read-only viewer of text lines: each row is one line of 8-bit text, delivered by the owner
// all at once or as rows are painted. Box-drawing characters of code page 437 inside a line are
// drawn as real lines and blocks in a layer of their own, so text-mode frames and tables stay
// joined whatever the font. Horizontal scrolling moves by whole columns of one width.

#include <QFont>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "grids/grid_base.h"
#include "ui/colors.h"

class Ost_browse : public GridBase {
 public:
  // Delivers row `row` (8-bit text); false: no such row.
  using Text_Line_Event =
      std::function<bool(Ost_browse* sender, int row, std::string& text, void* param)>;
  // Sees every added line as its text layer and its graphics layer; may change both.
  using Change_Text_Event =
      std::function<void(Ost_browse* sender, int row, std::string& text, std::string& graph)>;

  // Colours by index: 0 text while not focused, 1 background while not focused, 2 text while
  // focused, 3 background while focused.
  static constexpr int color_count = 4;

  explicit Ost_browse(QWidget* parent = nullptr);

  // Lazy: `row_count` rows, each read through GetTextLine when first painted. A fixed width
  // (characters) sizes the columns once; 0 measures every line.
  void prepare(void* param, int fixed_width, int row_count);
  // Eager: reads rows until GetTextLine answers false, or up to a positive `row_count`.
  void fill(void* param, int row_count);
  // One empty row.
  void clear();
  // Splits the line into its layers and stores it as row `row`.
  void add_line(std::string_view line, int row);

  TColor color(int index) const;
  void set_color(int index, TColor color);
  bool DrawFrames() const { return draw_frames_; }
  void setDrawFrames(bool on) { draw_frames_ = on; }
  bool FullGrahics() const { return full_graphics_; }
  void setFullGrahics(bool on) { full_graphics_ = on; }
  // Sets the font and recomputes the character cell, the pen, the rows and the columns.
  void set_font(const QFont& font);

  // The layers of a read row (null for a row not read).
  const std::string* text_layer(int row) const;
  const std::string* graphics_layer(int row) const;
  bool row_read(int row) const { return lines_.count(row) != 0; }
  int rows_read() const { return static_cast<int>(lines_.size()); }
  int widest_line() const { return widest_line_; }
  int column_width() const { return col_width_; }
  int cell_width() const { return cell_width_; }
  int cell_height() const { return cell_height_; }
  int pen_width() const { return pen_width_; }
  // True when the byte is drawn as graphics in the current character set.
  bool is_graphics(char byte) const;
  int left_move(int column) const { return column * col_width_; }

  Text_Line_Event GetTextLine;
  Change_Text_Event ChangeText;

 protected:
  virtual void read_line_data(int row);
  virtual void prepare_draw(Canvas& canvas, const Rect& rect, int row, int column);
  virtual void draw_text(Canvas& canvas, const QString& text, const Rect& rect, int row,
                         int column);

  void Paint(QPainter& painter, const QRect& dirty) override;
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void DoEnter() override;
  void DoExit() override;
  void changeEvent(QEvent* event) override;

 private:
  struct Line {
    std::string text;
    std::string graph;
  };

  void show_no_data();
  void set_default_dimensions();
  void set_letters_dimensions();
  void reset_cols_width(const std::string& line, int row);
  void draw_graphics(Canvas& canvas, const std::string& graph, int column, const Rect& rect);
  void draw_segment(Canvas& canvas, const Rect& cell, char side, int variant);
  void draw_block(Canvas& canvas, const Rect& cell, int part);
  TColor foreground() const;
  TColor background() const;

  std::unordered_map<int, Line> lines_;  // only rows read are kept
  bool lazy_ = false;
  void* param_ = nullptr;
  int fixed_width_ = 0;
  int col_width_ = 0;
  int widest_line_ = 0;
  int cell_width_ = 0;
  int cell_height_ = 0;
  int pen_width_ = 1;
  bool draw_frames_ = true;
  bool full_graphics_ = true;
  bool focused_ = false;
  TColor colors_[color_count] = {clWindowText, clWindow, clWindowText, clWindow};
};
