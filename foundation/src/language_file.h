#pragma once
// Reading of language files: lines of UTF-16 units and what each line means.

#include <cstdio>
#include <string>
#include <string_view>

namespace language_file {

enum class Line_Kind { ignored, include, entry, error };

struct Line {
  Line_Kind kind = Line_Kind::ignored;
  std::u16string name;   // include: the file name
  std::u16string key;    // entry: trimmed key
  std::u16string value;  // entry: trimmed value with its replacements done
};

// Trims units up to U+0020 from both ends.
std::u16string_view trim(std::u16string_view text);

// The meaning of one line (without its line feed).
Line parse_line(std::u16string_view line);

// The replacements of a value, in order, each ignoring case: "\\" -> "\", "\n" -> line feed,
// "\s" -> blank, "{PROGRAM_NAME}" and "{COMPANY_NAME}" -> the program's and maker's names.
std::u16string replace_escapes(std::u16string_view value);

// Reads UTF-16LE lines from an open file. Skips an FF FE mark; a final odd byte is dropped.
class Line_Reader {
 public:
  explicit Line_Reader(std::FILE* file) : file_(file) {}
  // The next line without its line feed; false at the end of the file.
  bool next(std::u16string& line);

 private:
  bool fill();

  std::FILE* file_;
  unsigned char bytes_[16384];
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool started_ = false;
  bool end_ = false;
};

// True for a plain file name: not empty, no folder separators, not "." or "..".
bool is_plain_name(std::u16string_view name);

}  // namespace language_file
