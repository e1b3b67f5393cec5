#pragma once
// A workbook of one sheet as the grid export writes it: column widths and row heights in pixels,
// number, text and blank cells in styles, merged ranges. It wraps the spreadsheet writer, which
// no caller includes. The writer's calls run under the C numeric locale of the calling thread
// only: under a decimal-comma locale it would print 1234,5 and damage the workbook.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// A cell's look; the workbook keeps one writer format per distinct style.
struct Xlsx_Style {
  enum class Horizontal : std::uint8_t { left, center, right };
  enum class Vertical : std::uint8_t { top, center, bottom };
  Horizontal horizontal = Horizontal::left;
  Vertical vertical = Vertical::top;
  bool wrap = false;
  std::string font_name;  // UTF-8; empty: the writer's default
  double font_size = 0;   // points; 0: the writer's default
  bool bold = false;
  bool italic = false;
  bool strike_out = false;
  std::uint32_t font_rgb = 0x000000;  // 0xRRGGBB
  std::uint32_t fill_rgb = 0xFFFFFF;  // 0xRRGGBB, a solid fill
  auto operator<=>(const Xlsx_Style&) const = default;
};

// A cell's value: a number, or a text (never a formula).
struct Xlsx_Value {
  bool is_number = false;
  double number = 0;
  std::u16string_view text;
  static Xlsx_Value of_number(double v) { return {true, v, {}}; }
  static Xlsx_Value of_text(std::u16string_view t) { return {false, 0, t}; }
};

class Xlsx_Workbook {
 public:
  static constexpr int max_rows = 1048576;
  static constexpr int max_columns = 16384;
  // Characters of one cell; longer texts are cut.
  static constexpr std::size_t max_text = 32767;

  // A workbook that will be written to `path` by close(). Rows must be written in order (the
  // writer keeps only the current row in memory).
  explicit Xlsx_Workbook(const std::filesystem::path& path);
  ~Xlsx_Workbook();
  Xlsx_Workbook(const Xlsx_Workbook&) = delete;
  Xlsx_Workbook& operator=(const Xlsx_Workbook&) = delete;

  void set_column_pixels(int column, int pixels);
  void set_row_pixels(int row, int pixels);
  void write(int row, int column, const Xlsx_Value& value, const Xlsx_Style& style);
  // One merged range of a row, first_column < last_column, showing `value`.
  void merge(int row, int first_column, int last_column, const Xlsx_Value& value,
             const Xlsx_Style& style);
  // Writes the file; false when it or any call before failed (the file is then incomplete).
  bool close();
  // No call failed so far.
  bool ok() const;
  // Distinct styles so far.
  std::size_t style_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The text as a cell holds it: at most max_text UTF-16 units (a pair is never split), as UTF-8,
// a lone surrogate becoming U+FFFD.
std::string xlsx_cell_text(std::u16string_view text);
