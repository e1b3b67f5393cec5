/*
 * Splits a UTF-16LE file into lines and works out what each line means. Line_Reader::next
 * assembles a line from a fixed buffer that fill() tops up, and parse_line then sorts it into
 * ignored, include, entry or error. Opening files and following includes is left to the caller.
 */
#include "language_file.h"

#include <cstring>

#include "foundation/localisation.h"

namespace language_file {

namespace {

constexpr std::u16string_view k_include = u"#include ";

// Folds A to Z only; other letters, Polish ones included, must match exactly.
char16_t ascii_lower(char16_t u) { return (u >= u'A' && u <= u'Z') ? u + 32 : u; }

// Needs at <= text.size(), or the unsigned subtraction wraps.
bool matches_nocase(std::u16string_view text, std::size_t at, std::u16string_view pattern) {
  if (text.size() - at < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (ascii_lower(text[at + i]) != ascii_lower(pattern[i])) return false;
  }
  return true;
}

// The pattern must not be empty, as i would then never advance. Inserted text is not searched
// again in the same pass.
std::u16string replace_all_nocase(std::u16string_view text, std::u16string_view pattern,
                                  std::u16string_view replacement) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (matches_nocase(text, i, pattern)) {
      out += replacement;
      i += pattern.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::u16string_view trim(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

std::u16string replace_escapes(std::u16string_view value) {
  std::u16string s = replace_all_nocase(value, u"\\\\", u"\\");
  s = replace_all_nocase(s, u"\\n", u"\n");
  s = replace_all_nocase(s, u"\\s", u" ");
  s = replace_all_nocase(s, u"{PROGRAM_NAME}", k_program_name);
  return replace_all_nocase(s, u"{COMPANY_NAME}", k_company_name);
}

Line parse_line(std::u16string_view raw) {
  Line line;
  std::u16string_view text = trim(raw);
  if (text.empty() || text.starts_with(u"//") || text.starts_with(u"[")) return line;
  if (text.starts_with(k_include)) {
    line.kind = Line_Kind::include;
    line.name = trim(text.substr(k_include.size()));
    return line;
  }
  // The first sign splits the line: "a=b=c" gives key "a" and value "b=c".
  std::size_t equals = text.find(u'=');
  if (text.starts_with(u"#") || equals == std::u16string_view::npos || equals == 0) {
    line.kind = Line_Kind::error;
    return line;
  }
  line.kind = Line_Kind::entry;
  line.key = trim(text.substr(0, equals));
  line.value = replace_escapes(trim(text.substr(equals + 1)));
  return line;
}

bool is_plain_name(std::u16string_view name) {
  return !name.empty() && name != u"." && name != u".." &&
         name.find_first_of(u"/\\") == std::u16string_view::npos;
}

bool Line_Reader::fill() {
  if (end_) return false;
  std::size_t rest = size_ - pos_;
  // Moves unread bytes to the front, so a unit split between two reads is joined again.
  std::memmove(bytes_, bytes_ + pos_, rest);
  size_ = rest;
  pos_ = 0;
  std::size_t got = std::fread(bytes_ + size_, 1, sizeof bytes_ - size_, file_);
  size_ += got;
  if (got == 0) end_ = true;
  if (!started_ && size_ > 0) {
    started_ = true;
    if (bytes_[0] == 0xFF) pos_ = size_ >= 2 ? 2 : size_;
  }
  return got > 0;
}

bool Line_Reader::next(std::u16string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    // A last line without a line feed is still delivered, because any is then true; the following
    // call returns false.
    if (size_ - pos_ < 2 && !fill() && size_ - pos_ < 2) return any;
    if (size_ - pos_ < 2) continue;
    // Low byte first: 42 01 gives U+0142.
    char16_t u = static_cast<char16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    any = true;
    if (u == u'\n') return true;
    line += u;
  }
}

}  // namespace language_file
