/*
 * Turns the text of a report into two ordered lists, header fields and named sections, and back.
 * parse walks the text once: lines go to the header until an empty line or a section marker, then
 * to the section opened last. text() writes the lists in their order with an empty line before
 * each section, which parse drops again. The setters keep that round trip intact by changing
 * anything in a value that would read back as a new field or a new section.
 */
#include "crash_report.h"

#include <algorithm>

namespace crash {
namespace {

// The two markers may not share characters and the name may not be empty, so a line needs more
// than 4 + 4 characters: "=== opengl ===" (14) gives "opengl", while "=== ===" (7) is ordinary
// text. On false, name is left as it was.
bool section_name_of(std::string_view line, std::string& name) {
  if (line.size() <= section_open.size() + section_close.size() || !line.starts_with(section_open) ||
      !line.ends_with(section_close)) {
    return false;
  }
  name.assign(line.substr(section_open.size(),
                          line.size() - section_open.size() - section_close.size()));
  return true;
}

// Dropping '\r' lets a report with CRLF line ends parse like one with plain newlines.
std::string_view trim_right(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
  return s;
}

}  // namespace

Crash_Report Crash_Report::parse(std::string_view text) {
  Crash_Report report;
  bool in_header = true;
  std::string name;
  // Null until the first marker: text between the header's empty line and that marker belongs
  // nowhere and is dropped. It points into sections_, which may move its elements when it grows,
  // so it is set anew after each emplace_back.
  std::string* contents = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline still counts; pos then becomes size + 1 and ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim_right(text.substr(pos, end - pos));
    pos = end + 1;
    if (section_name_of(line, name)) {
      in_header = false;
      report.sections_.emplace_back(name, std::string());
      contents = &report.sections_.back().second;
      continue;
    }
    if (in_header) {
      if (line.empty()) {
        in_header = false;
        continue;
      }
      // Only the first colon splits, so a value may hold more of them: "a: b:c" gives "a" and
      // "b:c".
      const std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) {
        report.header_.emplace_back(std::string(line), std::string());
      } else {
        std::string_view value = line.substr(colon + 1);
        // Takes off just the one space that text() writes after the colon; further ones belong to
        // the value.
        if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        report.header_.emplace_back(std::string(trim_right(line.substr(0, colon))),
                                    std::string(value));
      }
      continue;
    }
    if (contents) {
      contents->append(line);
      contents->push_back('\n');
    }
  }
  // A section's text ends before the blank line that separates it from the next.
  for (auto& section : report.sections_) {
    while (section.second.ends_with("\n\n")) section.second.pop_back();
    if (section.second == "\n") section.second.clear();
    // The newline pushed after the last line goes as well: lines "a", "b" and an empty one are
    // held as "a\nb", and text() adds the newline again.
    if (section.second.ends_with('\n')) section.second.pop_back();
  }
  return report;
}

std::string Crash_Report::text() const {
  std::string out;
  for (const auto& [name, value] : header_) {
    out += name;
    out += ": ";
    out += value;
    out += '\n';
  }
  for (const auto& [name, contents] : sections_) {
    out += '\n';
    out += section_open;
    out += name;
    out += section_close;
    out += '\n';
    out += contents;
    if (!contents.empty() && contents.back() != '\n') out += '\n';
  }
  return out;
}

// With duplicate names the first field wins. An empty result may also be a field without a value;
// has_header_field tells the two apart.
std::string Crash_Report::header_field(std::string_view name) const {
  for (const auto& field : header_) {
    if (field.first == name) return field.second;
  }
  return {};
}

bool Crash_Report::has_header_field(std::string_view name) const {
  return std::any_of(header_.begin(), header_.end(),
                     [&](const auto& field) { return field.first == name; });
}

void Crash_Report::remove_header_field(std::string_view name) {
  std::erase_if(header_, [&](const auto& field) { return field.first == name; });
}

// The field moves to the end even if it existed before. Neither argument may view a string held in
// header_, because the removal runs before they are copied.
void Crash_Report::set_header_field(std::string_view name, std::string_view value) {
  remove_header_field(name);
  if (value.empty()) return;
  // One line per field: a typed line break would start a field of its own.
  std::string one_line(value);
  std::replace(one_line.begin(), one_line.end(), '\n', ' ');
  std::replace(one_line.begin(), one_line.end(), '\r', ' ');
  header_.emplace_back(std::string(name), std::move(one_line));
}

std::string Crash_Report::section(std::string_view name) const {
  for (const auto& s : sections_) {
    if (s.first == name) return s.second;
  }
  return {};
}

void Crash_Report::set_section(std::string_view name, std::string_view contents) {
  // A line of the text that looks like a section marker would split the section when read back.
  std::string safe;
  std::size_t pos = 0;
  std::string marker;
  // The <= lets the empty piece after a final newline through, so "a\n" stays "a\n"; empty
  // contents take one pass and give an empty text.
  while (pos <= contents.size()) {
    std::size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) end = contents.size();
    std::string_view line = contents.substr(pos, end - pos);
    // Tested on the trimmed line because parse trims before it looks for a marker. One leading
    // space is enough, since a marker must begin the line and parse keeps leading spaces.
    if (section_name_of(trim_right(line), marker)) safe += ' ';
    safe.append(line);
    if (end < contents.size()) safe += '\n';
    pos = end + 1;
  }
  for (auto& s : sections_) {
    if (s.first == name) {
      s.second = std::move(safe);
      return;
    }
  }
  sections_.emplace_back(std::string(name), std::move(safe));
}

std::string mail_from_text(std::string_view name, std::string_view mail, std::string_view user,
                           std::string_view computer) {
  if (name.empty() && mail.empty()) return std::string(user) + "@" + std::string(computer);
  if (mail.empty()) return std::string(name);
  if (name.empty()) return std::string(mail);
  return std::string(name) + " <" + std::string(mail) + ">";
}

std::u16string substitute_name(std::u16string_view text, std::u16string_view value) {
  const std::size_t first = text.find(u'%');
  // The bounds test comes before text[first + 1] is read, for a text that ends in '%'. "Open %s
  // now" is filled in; "100% of %s" and "%%s" come back unchanged. A '%' inside value does not
  // matter, as only text is searched.
  if (first == std::u16string_view::npos || first + 1 >= text.size() || text[first + 1] != u's' ||
      text.find(u'%', first + 1) != std::u16string_view::npos) {
    return std::u16string(text);
  }
  std::u16string out(text.substr(0, first));
  out += value;
  out += text.substr(first + 2);
  return out;
}

}  // namespace crash
