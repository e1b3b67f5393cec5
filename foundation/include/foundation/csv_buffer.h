#pragma once
// Csv_Buffer cuts one line of separated values into fields, in place. Quotes group text (and are
// removed), a backslash before the separator makes it a literal character, and a trailing
// separator gives no empty last field. The fields point into the split text, so that text must
// outlive their use.

#include <cstddef>
#include <vector>

class Csv_Buffer {
 public:
  Csv_Buffer(char separator, bool multi_line);
  virtual ~Csv_Buffer() = default;

  // Empties the field list; a null or empty text gives no fields, else split_fields.
  void split(char* text);
  int field_count() const { return static_cast<int>(fields_.size()); }
  // Field i (0 <= i < field_count()); null outside that range.
  char* field(int i) const;

 protected:
  void split_fields(char* text);

 private:
  void unquote(char* field) const;

  bool quote_handling_ = true;
  char quote_ = '"';
  // Multi-line mode: inside quotes, a quote closes them only before a separator or CR LF.
  bool multi_line_;
  char separator_;
  bool escape_handling_ = true;
  std::vector<char*> fields_;
  // Which characters of the compacted text are split points. Kept apart from the text so that
  // every byte value can stand in a field.
  std::vector<bool> split_points_;
};
