/*
 * Cuts a delimited text into fields inside the caller's own buffer. split() drops the previous
 * result, then split_fields() marks the separators, writes zeros over them and has unquote()
 * shrink each piece in place. The fields are pointers into that buffer, so it must be writable and
 * outlive them.
 */
#include "foundation/csv_buffer.h"

#include <cstring>

Csv_Buffer::Csv_Buffer(char separator, bool multi_line)
    : multi_line_(multi_line), separator_(separator) {}

char* Csv_Buffer::field(int i) const {
  return i >= 0 && i < field_count() ? fields_[static_cast<std::size_t>(i)] : nullptr;
}

void Csv_Buffer::split(char* text) {
  fields_.clear();
  if (text == nullptr || *text == 0) return;
  split_fields(text);
}

void Csv_Buffer::split_fields(char* text) {
  // Marking pass: drop the backslash of an escaped separator and note the real split points.
  std::size_t length = std::strlen(text);
  split_points_.assign(length, false);
  std::size_t out = 0;
  for (std::size_t in = 0; in < length; ++in) {
    char c = text[in];
    if (escape_handling_ && c == '\\' && in + 1 < length && text[in + 1] == separator_) {
      text[out++] = separator_;
      ++in;
      continue;
    }
    // Marks go by output position because dropped backslashes shift the text: with ';' as
    // separator, a\;b;c becomes a;b;c and only index 3 is marked.
    split_points_[out] = c == separator_;
    text[out++] = c;
  }
  text[out] = 0;

  // Cutting pass.
  bool inside = false;
  char* start = text;
  for (std::size_t i = 0; i < out; ++i) {
    char c = text[i];
    // In multi-line mode a quote closes only before a real separator or CR LF; other quotes leave
    // the field open.
    if (quote_handling_ && c == quote_) {
      if (!inside) {
        inside = true;
      } else if (!multi_line_ || (i + 1 < out && split_points_[i + 1]) ||
                 (text[i + 1] == '\r' && text[i + 2] == '\n')) {
        inside = false;
      }
    } else if (!inside && split_points_[i]) {
      text[i] = 0;
      fields_.push_back(start);
      start = text + i + 1;
    }
  }
  // An empty last piece is not stored: a;b; gives two fields.
  if (*start != 0) fields_.push_back(start);

  if (quote_handling_) {
    for (char* f : fields_) unquote(f);
  }
}

void Csv_Buffer::unquote(char* field) const {
  std::size_t n = std::strlen(field);
  if (n >= 2 && field[0] == quote_ && field[n - 1] == quote_) {
    std::memmove(field, field + 1, n - 2);
    n -= 2;
    field[n] = 0;
  }
  std::size_t out = 0;
  for (std::size_t in = 0; in < n; ++in) {
    field[out++] = field[in];
    // A doubled quote shrinks to one, so "a""b" ends as a"b.
    if (field[in] == quote_ && in + 1 < n && field[in + 1] == quote_) ++in;
  }
  field[out] = 0;
}
