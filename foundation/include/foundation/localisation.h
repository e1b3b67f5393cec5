#pragma once
// Strings: the localisation table, a map from an 8-bit (Windows-1250) key to a UTF-16 text,
// filled from language files. A key the table lacks is shown as the trimmed key itself, so a
// missing translation is visible but never fatal. The program has one global table; the plug-in
// host keeps one more per plug-in. Each table is independent and safe to use from several threads.
//
// Language files (".lang") are UTF-16LE, with an optional FF FE mark, one item a line:
//   empty, "// comment", "[section]"          ignored
//   "#include name"                           also load the file of that plain name from the
//                                             including file's folder (after it)
//   "key = value"                             an entry
// Any other "#" line, a line without "=" and a line starting with "=" are errors: reading stops
// there and the load reports false, keeping what was read. In values, "\\" "\n" "\s"
// "{PROGRAM_NAME}" and "{COMPANY_NAME}" are replaced (any case); an empty value never overwrites
// an earlier one.

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char16_t k_program_name[] = u"Corvane View";
inline constexpr char16_t k_company_name[] = u"CORVANE";
inline constexpr char k_language_id_key[] = ".language.id";

class Strings {
 public:
  Strings() = default;
  Strings(const Strings&) = delete;
  Strings& operator=(const Strings&) = delete;

  // The text of a key: an exact entry, else the entry of the key trimmed of blanks and controls,
  // else the trimmed key itself, which is then entered (later lookups find it). A null key or
  // one that trims to nothing gives the empty text. The reference stays valid until the entry
  // is replaced (set, load) or the table is cleared.
  const std::u16string& get(const char* key);
  const std::u16string& get(std::string_view key);
  // The entry of exactly this key, or null; never enters anything.
  const std::u16string* find(std::string_view key) const;
  // Enters or replaces a text; nothing when the key or the text is null.
  void set(const char* key, const char16_t* text);
  // Removes every entry.
  void clear();
  std::size_t size() const;

  // Loads a language file and every file it includes, each path once (ignoring case). True when
  // all were read to their end; the first file that cannot be opened or has an error line ends
  // the load with false, keeping what was read.
  bool load(const std::filesystem::path& path);
  // Reads one file into the table; false when it cannot be opened or has an error line. Its
  // includes are added to the current load list.
  bool load_file(const std::filesystem::path& path);
  // Appends a path to the load list unless is_listed finds it.
  void include_file(const std::filesystem::path& path);
  bool is_listed(const std::filesystem::path& path) const;

  // The text of ".language.id"; is_polish: that text is exactly "pl".
  std::u16string language_id();
  bool is_polish();

 private:
  void enter(std::string key, std::u16string value);

  mutable std::mutex lock_;
  std::map<std::string, std::u16string, std::less<>> texts_;
  std::vector<std::filesystem::path> load_list_;
};

// The program's table: created empty at first use, filled after the language has been chosen.
// clear() is its reset.
Strings& global_strings();
