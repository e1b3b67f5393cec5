#pragma once
// The text of an error report: header fields ("name: value" lines) and named sections. The
// crashing process writes it; the reporter process reads it, lets the user add contact data and
// a description, and sends exactly this text.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace crash {

// Section markers stand on a line of their own; header lines end at the first empty line.
constexpr std::string_view section_open = "=== ";
constexpr std::string_view section_close = " ===";

class Crash_Report {
 public:
  // Reads a report as written by the crash writer; lines it does not understand before the first
  // section stay in the header as they are.
  static Crash_Report parse(std::string_view text);

  std::string text() const;

  // The value of a header field, "" when missing.
  std::string header_field(std::string_view name) const;
  bool has_header_field(std::string_view name) const;
  void remove_header_field(std::string_view name);
  // Removes the field, then adds it at the end when value is not empty (a field left empty never
  // shows, also when an earlier report held it).
  void set_header_field(std::string_view name, std::string_view value);

  std::string section(std::string_view name) const;
  // Replaces the section's text, or adds the section at the end.
  void set_section(std::string_view name, std::string_view contents);

  const std::vector<std::pair<std::string, std::string>>& header() const { return header_; }
  const std::vector<std::pair<std::string, std::string>>& sections() const { return sections_; }

 private:
  std::vector<std::pair<std::string, std::string>> header_;
  std::vector<std::pair<std::string, std::string>> sections_;
};

// The sender of a report mail: both empty -> user@computer; only the mail empty -> the name;
// only the name empty -> the mail; else "name <mail>".
std::string mail_from_text(std::string_view name, std::string_view mail, std::string_view user,
                           std::string_view computer);

// Puts `value` in place of the one "%s" of a translated text. A text holding any other '%'
// sequence, or none, is returned as it is: a translation is never used as a printf format.
std::u16string substitute_name(std::u16string_view text, std::u16string_view value);

}  // namespace crash
