/*
 * Keeps a table from text keys to translated texts and fills it from language files. load walks a
 * list of files that grows as it goes: load_file reads the lines, entries go into the table
 * through enter, and included files are appended by include_file. Lookups through get turn a
 * missing key into a text of its own. lock_ guards both table and list but is taken only for short
 * steps, since the functions called during a load lock it themselves.
 */
#include "foundation/localisation.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "foundation/codepage.h"
#include "foundation/text_util.h"
#include "language_file.h"

namespace {

// Lets get return a reference even when there is no key to look up.
const std::u16string k_empty;

// The casts matter where char is signed: bytes from 0x80 up, such as Polish letters in
// Windows-1250, would be negative and trimmed as blanks.
std::string_view trim_key(std::string_view key) {
  while (!key.empty() && static_cast<unsigned char>(key.front()) <= ' ') key.remove_prefix(1);
  while (!key.empty() && static_cast<unsigned char>(key.back()) <= ' ') key.remove_suffix(1);
  return key;
}

struct File_Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Language files come from Windows, where names ignore case: when the exact name is missing, a
// file in the folder whose name differs only in case is taken.
std::filesystem::path resolve_include(const std::filesystem::path& folder,
                                      const std::u16string& name) {
  std::filesystem::path exact = folder / utf16_to_utf8(name);
  // The error-code forms keep an unreadable folder from throwing; the search just ends and the
  // exact path is returned.
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::u16string candidate = utf8_to_utf16(it->path().filename().native());
    if (wcsicmp_null(candidate.c_str(), name.c_str()) == 0) return it->path();
  }
  return exact;
}

// Paths are compared as UTF-16 without the conversion of std::filesystem, which throws on
// names that are not valid UTF-8.
bool same_path_nocase(const std::filesystem::path& a, const std::u16string& b) {
  return wcsicmp_null(utf8_to_utf16(a.native()).c_str(), b.c_str()) == 0;
}

}  // namespace

const std::u16string& Strings::get(const char* key) {
  if (key == nullptr) return k_empty;
  return get(std::string_view(key));
}

// Tries the key as given, then trimmed, and finally stores the trimmed key as its own text: a
// missing " ok " becomes "ok" under "ok". The reference points into the table, so clear()
// invalidates it.
const std::u16string& Strings::get(std::string_view key) {
  std::lock_guard<std::mutex> guard(lock_);
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  std::string_view trimmed = trim_key(key);
  if (trimmed.empty()) return k_empty;
  if (auto it = texts_.find(trimmed); it != texts_.end()) return it->second;
  return texts_.emplace(std::string(trimmed), w1250_to_utf16(trimmed)).first->second;
}

// Unlike get, neither trims nor stores, so null shows that a text is absent. A key that get has
// filled in is found here too.
const std::u16string* Strings::find(std::string_view key) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = texts_.find(key);
  return it != texts_.end() ? &it->second : nullptr;
}

// Replaces an existing text even with an empty one, unlike enter.
void Strings::set(const char* key, const char16_t* text) {
  if (key == nullptr || text == nullptr) return;
  std::lock_guard<std::mutex> guard(lock_);
  texts_.insert_or_assign(std::string(key), std::u16string(text));
}

void Strings::clear() {
  std::lock_guard<std::mutex> guard(lock_);
  texts_.clear();
}

std::size_t Strings::size() const {
  std::lock_guard<std::mutex> guard(lock_);
  return texts_.size();
}

// A later value replaces an earlier one unless it is empty: "a=Tak" followed by "a=" keeps "Tak".
// A new key is stored even with an empty value.
void Strings::enter(std::string key, std::u16string value) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    texts_.emplace(std::move(key), std::move(value));
  } else if (!value.empty()) {
    it->second = std::move(value);
  }
}

// Adds to the texts already present. On failure it stops at once, and the entries read so far
// stay.
bool Strings::load(const std::filesystem::path& path) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    load_list_.assign(1, path);
  }
  // Files included while reading are appended, so the list grows during the walk.
  for (std::size_t i = 0;; ++i) {
    std::filesystem::path next;
    {
      // The path is copied and the lock released before load_file, which needs the lock again and
      // may make the list move its elements.
      std::lock_guard<std::mutex> guard(lock_);
      if (i >= load_list_.size()) return true;
      next = load_list_[i];
    }
    if (!load_file(next)) return false;
  }
}

bool Strings::load_file(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, File_Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  language_file::Line_Reader reader(file.get());
  std::u16string raw;
  while (reader.next(raw)) {
    language_file::Line line = language_file::parse_line(raw);
    switch (line.kind) {
      case language_file::Line_Kind::ignored:
        break;
      case language_file::Line_Kind::error:
        return false;
      case language_file::Line_Kind::include:
        // Only plain names: a language file cannot reach outside its own folder.
        if (language_file::is_plain_name(line.name)) {
          include_file(resolve_include(path.parent_path(), line.name));
        }
        break;
      case language_file::Line_Kind::entry:
        // Keys are held as Windows-1250 bytes, the form in which get decodes them.
        enter(utf16_to_w1250(line.key), std::move(line.value));
        break;
    }
  }
  return true;
}

// Listing a file once, ignoring case, ends circular includes: if a includes b and b includes a,
// the list stays at two.
void Strings::include_file(const std::filesystem::path& path) {
  std::u16string wanted = utf8_to_utf16(path.native());
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& listed : load_list_) {
    if (same_path_nocase(listed, wanted)) return;
  }
  load_list_.push_back(path);
}

// The list outlives the load and is restarted by the next one.
bool Strings::is_listed(const std::filesystem::path& path) const {
  std::u16string wanted = utf8_to_utf16(path.native());
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& listed : load_list_) {
    if (same_path_nocase(listed, wanted)) return true;
  }
  return false;
}

std::u16string Strings::language_id() { return get(k_language_id_key); }

bool Strings::is_polish() { return language_id() == u"pl"; }

Strings& global_strings() {
  static Strings table;
  return table;
}
