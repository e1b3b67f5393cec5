/*
 * Writes one worksheet into an .xlsx file through libxlsxwriter, cell by cell, with numbers,
 * texts, merged ranges and pixel sizes. Calls that touch the sheet first check the cell position
 * and then switch the thread to the C numeric locale, because a decimal comma would spoil the
 * numbers in the file's XML. Styles become workbook formats once and are reused from a map.
 * Failures don't stop the caller: the first error is kept, and ok() and close() report it. Rows
 * have to be filled from top to bottom, and close() comes last.
 */
#include "grids/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <clocale>
#include <locale.h>
#include <map>

#include "foundation/codepage.h"

namespace {

// The C numeric locale on this thread only while the writer runs; setlocale would change it for
// every thread of the program.
class C_Numeric_Scope {
 public:
  // A null locale makes the whole scope do nothing. Scopes may nest: the inner one of write(),
  // called from merge(), finds the C locale already set and puts that same one back.
  explicit C_Numeric_Scope(locale_t c_numeric)
      : previous_(c_numeric != nullptr ? uselocale(c_numeric) : nullptr) {}
  ~C_Numeric_Scope() {
    if (previous_ != nullptr) uselocale(previous_);
  }
  C_Numeric_Scope(const C_Numeric_Scope&) = delete;
  C_Numeric_Scope& operator=(const C_Numeric_Scope&) = delete;

 private:
  locale_t previous_;
};

// Translates a style into a new format owned by the workbook, which frees it on closing; null when
// the library can't create one.
lxw_format* make_format(lxw_workbook* book, const Xlsx_Style& s) {
  lxw_format* f = workbook_add_format(book);
  if (f == nullptr) return nullptr;
  switch (s.horizontal) {
    case Xlsx_Style::Horizontal::left: format_set_align(f, LXW_ALIGN_LEFT); break;
    case Xlsx_Style::Horizontal::center: format_set_align(f, LXW_ALIGN_CENTER); break;
    case Xlsx_Style::Horizontal::right: format_set_align(f, LXW_ALIGN_RIGHT); break;
  }
  switch (s.vertical) {
    case Xlsx_Style::Vertical::top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
    case Xlsx_Style::Vertical::center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
    case Xlsx_Style::Vertical::bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
  }
  if (s.wrap) format_set_text_wrap(f);
  if (!s.font_name.empty()) format_set_font_name(f, s.font_name.c_str());
  // A size of 0 or less, like an empty font name, leaves the library's default.
  if (s.font_size > 0) format_set_font_size(f, s.font_size);
  if (s.bold) format_set_bold(f);
  if (s.italic) format_set_italic(f);
  if (s.strike_out) format_set_font_strikeout(f);
  format_set_font_color(f, s.font_rgb);
  // A solid pattern: the fill colour alone would not show.
  format_set_pattern(f, LXW_PATTERN_SOLID);
  format_set_bg_color(f, s.fill_rgb);
  format_set_border(f, LXW_BORDER_THIN);
  format_set_border_color(f, LXW_COLOR_BLACK);
  return f;
}

}  // namespace

// The library handles and the state shared by the calls. A null book or sheet means the
// constructor failed, and error then already says so.
struct Xlsx_Workbook::Impl {
  locale_t c_numeric = nullptr;
  lxw_workbook* book = nullptr;
  lxw_worksheet* sheet = nullptr;
  std::map<Xlsx_Style, lxw_format*> formats;
  lxw_error error = LXW_NO_ERROR;
  bool closed = false;

  // Only the first error is kept, so later failures that follow from it don't hide the cause.
  void check(lxw_error e) {
    if (e != LXW_NO_ERROR && error == LXW_NO_ERROR) error = e;
  }
  // Returns the same format for equal styles, so a thousand cells in 3 styles create 3 formats. A
  // failed creation is stored as null too and isn't tried again.
  lxw_format* format(const Xlsx_Style& style) {
    auto it = formats.find(style);
    if (it != formats.end()) return it->second;
    lxw_format* f = make_format(book, style);
    if (f == nullptr) check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    formats.emplace(style, f);
    return f;
  }
  // Gate for the calls that touch the sheet. A refusal is recorded as an error, so even a call
  // after close() turns ok() false.
  bool usable(int row, int column) {
    if (sheet == nullptr || closed) {
      check(LXW_ERROR_MEMORY_MALLOC_FAILED);
      return false;
    }
    // Positions count from 0, so max_rows and max_columns themselves are already outside.
    if (row < 0 || row >= max_rows || column < 0 || column >= max_columns) {
      check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
      return false;
    }
    return true;
  }
};

// Cuts the text to the cell limit, counted in UTF-16 units, before converting it to UTF-8.
std::string xlsx_cell_text(std::u16string_view text) {
  if (text.size() > Xlsx_Workbook::max_text) {
    std::size_t n = Xlsx_Workbook::max_text;
    const char16_t last = text[n - 1];
    // A cut between the two halves of a surrogate pair would leave half a character, so the whole
    // pair is dropped and the text ends one unit earlier. Reading text[n] is within bounds because
    // the text is longer than n.
    if (last >= 0xD800 && last <= 0xDBFF && text[n] >= 0xDC00 && text[n] <= 0xDFFF) --n;
    text = text.substr(0, n);
  }
  return utf16_to_utf8(text);
}

Xlsx_Workbook::Xlsx_Workbook(const std::filesystem::path& path) : impl_(std::make_unique<Impl>()) {
  impl_->c_numeric = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  C_Numeric_Scope scope(impl_->c_numeric);
  // Constant memory: each row goes to the writer's temporary file as soon as the next begins.
  lxw_workbook_options options{};
  // The price of constant memory is order: once a later row has begun, cells of an earlier one can
  // no longer be written.
  options.constant_memory = LXW_TRUE;
  impl_->book = workbook_new_opt(path.c_str(), &options);
  if (impl_->book != nullptr) impl_->sheet = workbook_add_worksheet(impl_->book, nullptr);
  if (impl_->sheet == nullptr) impl_->check(LXW_ERROR_MEMORY_MALLOC_FAILED);
}

Xlsx_Workbook::~Xlsx_Workbook() {
  // After close() the workbook is already freed, so it must not be closed again here.
  if (impl_->book != nullptr && !impl_->closed) {
    // Closing is the writer's only way to free a workbook; the file it leaves is the caller's
    // temporary one.
    C_Numeric_Scope scope(impl_->c_numeric);
    workbook_close(impl_->book);
  }
  // Comes after the scope above has ended, since a locale still in use by the thread must not be
  // freed.
  if (impl_->c_numeric != nullptr) freelocale(impl_->c_numeric);
}

void Xlsx_Workbook::set_column_pixels(int column, int pixels) {
  // Row 0 is valid, so only the column is really tested.
  if (!impl_->usable(0, column)) return;
  C_Numeric_Scope scope(impl_->c_numeric);
  // First and last column are the same, so one column is set. A negative width becomes 0; cast to
  // unsigned, -1 would turn into 4294967295.
  impl_->check(worksheet_set_column_pixels(impl_->sheet, static_cast<lxw_col_t>(column),
                                           static_cast<lxw_col_t>(column),
                                           static_cast<uint32_t>(std::max(pixels, 0)), nullptr));
}

void Xlsx_Workbook::set_row_pixels(int row, int pixels) {
  if (!impl_->usable(row, 0)) return;
  C_Numeric_Scope scope(impl_->c_numeric);
  impl_->check(worksheet_set_row_pixels(impl_->sheet, static_cast<lxw_row_t>(row),
                                        static_cast<uint32_t>(std::max(pixels, 0)), nullptr));
}

// Chooses the cell type: a number first, whatever the text holds, then blank for an empty text,
// else a string.
void Xlsx_Workbook::write(int row, int column, const Xlsx_Value& value, const Xlsx_Style& style) {
  if (!impl_->usable(row, column)) return;
  C_Numeric_Scope scope(impl_->c_numeric);
  lxw_format* format = impl_->format(style);
  const auto r = static_cast<lxw_row_t>(row);
  const auto c = static_cast<lxw_col_t>(column);
  if (value.is_number) {
    impl_->check(worksheet_write_number(impl_->sheet, r, c, value.number, format));
  } else if (value.text.empty()) {
    // A blank cell still carries its format, so fill and borders show in empty cells.
    impl_->check(worksheet_write_blank(impl_->sheet, r, c, format));
  } else {
    impl_->check(
        worksheet_write_string(impl_->sheet, r, c, xlsx_cell_text(value.text).c_str(), format));
  }
}

void Xlsx_Workbook::merge(int row, int first_column, int last_column, const Xlsx_Value& value,
                          const Xlsx_Style& style) {
  if (!impl_->usable(row, first_column) || !impl_->usable(row, last_column)) return;
  // One column alone can't be merged; the library would refuse it and its error would stick.
  // Nothing is written then, not even the value.
  if (last_column <= first_column) return;
  C_Numeric_Scope scope(impl_->c_numeric);
  lxw_format* format = impl_->format(style);
  // For a number the range is merged with an empty text, which write() then replaces in the first
  // cell.
  const std::string text = value.is_number ? std::string() : xlsx_cell_text(value.text);
  impl_->check(worksheet_merge_range(impl_->sheet, static_cast<lxw_row_t>(row),
                                     static_cast<lxw_col_t>(first_column),
                                     static_cast<lxw_row_t>(row),
                                     static_cast<lxw_col_t>(last_column), text.c_str(), format));
  // The range's first cell holds its value; a number goes there after the merge.
  if (value.is_number) write(row, first_column, value, style);
}

bool Xlsx_Workbook::close() {
  if (impl_->book == nullptr || impl_->closed) return false;
  C_Numeric_Scope scope(impl_->c_numeric);
  // Set before the call because the library frees the workbook even when closing fails; neither a
  // second close() nor the destructor may touch it again.
  impl_->closed = true;
  impl_->check(workbook_close(impl_->book));
  // False also when an earlier call failed, although the closing itself went well.
  return impl_->error == LXW_NO_ERROR;
}

bool Xlsx_Workbook::ok() const { return impl_->error == LXW_NO_ERROR; }

// Counts the distinct styles used so far, not the cells written.
std::size_t Xlsx_Workbook::style_count() const { return impl_->formats.size(); }
