/*
 * Lists the entries of one folder that match a wildcard pattern and an attribute mask. The
 * constructor splits the path at its last slash, opens the folder and calls next(), so the first
 * match is ready at once; each later next() moves on until the folder is exhausted. file_exists()
 * is a search that looks at the first match only. Names are compared case-sensitively.
 */
#include "foundation/find_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/codepage.h"

bool wildcard_match(std::u16string_view pattern, std::u16string_view name) {
  // Matches names without a dot as well, which the general loop would refuse.
  if (pattern == u"*.*") return true;
  // Iterative match with one back-tracking point for the last '*'.
  size_t p = 0, n = 0, star = std::u16string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      mark = n;
    } else if (star != std::u16string_view::npos) {
      // Let the last '*' take one more character and retry. For "a*c" and "acbc" the first c
      // matches too early; the star then grows to "cb" and the final c fits.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

struct Find_File::Search {
  std::string folder;  // native, ends with '/' unless empty
  std::u16string pattern;
  std::uint32_t mask = 0;
  DIR* dir = nullptr;

  ~Search() {
    if (dir != nullptr) closedir(dir);
  }
};

namespace {

std::uint32_t attributes_of(const std::string& folder, const char* entry) {
  const std::string full = folder + entry;
  struct stat st {};
  // lstat still describes a link whose target is gone; an entry that neither call can read counts
  // as a plain file.
  if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return fa_archive;
  std::uint32_t attrs = S_ISDIR(st.st_mode) ? fa_directory : fa_archive;
  if (entry[0] == '.') attrs |= fa_hidden;
  if (::access(full.c_str(), W_OK) != 0) attrs |= fa_read_only;
  return attrs;
}

}  // namespace

Find_File::Find_File(const char16_t* path_pattern, std::uint32_t attribute_mask)
    : search_(std::make_unique<Search>()) {
  const std::u16string path = path_pattern != nullptr ? path_pattern : u"";
  const size_t slash = path.find_last_of(u'/');
  if (slash == std::u16string::npos) {
    search_->pattern = path;
  } else {
    // The folder keeps its slash so that entry names can be appended directly. Wildcards in this
    // part are taken literally.
    search_->folder = utf16_to_utf8(std::u16string_view(path).substr(0, slash + 1));
    search_->pattern = path.substr(slash + 1);
  }
  search_->mask = attribute_mask;
  // A path that is empty or ends in '/' has no pattern and finds nothing.
  if (!search_->pattern.empty()) {
    search_->dir = opendir(search_->folder.empty() ? "." : search_->folder.c_str());
  }
  next();
}

// Defined here, where Search is complete, as unique_ptr needs that to delete it.
Find_File::~Find_File() = default;

bool Find_File::next() {
  found_ = false;
  name_.clear();
  attributes_ = 0;
  if (search_->dir == nullptr) return false;
  // Entries with these attributes are left out unless the mask names them.
  const std::uint32_t excluded =
      ~search_->mask & (fa_hidden | fa_sys_file | fa_volume_id | fa_directory);
  while (dirent* entry = readdir(search_->dir)) {
    const std::string_view native = entry->d_name;
    if (native == "." || native == "..") continue;
    const std::u16string name = utf8_to_utf16(native);
    if (!wildcard_match(search_->pattern, name)) continue;
    const std::uint32_t attrs = attributes_of(search_->folder, entry->d_name);
    if ((attrs & excluded) != 0) continue;
    name_ = name;
    attributes_ = attrs;
    found_ = true;
    return true;
  }
  closedir(search_->dir);
  // Null marks the end, so further calls return false and the destructor does not close it twice.
  search_->dir = nullptr;
  return false;
}

// The pointer holds only until the next call of next().
const char16_t* Find_File::name() const { return found_ ? name_.c_str() : nullptr; }

bool file_exists(const char16_t* path, std::uint32_t attribute_mask) {
  Find_File search(path, attribute_mask);
  if (!search.found()) return false;
  // With mask 0 hidden entries and directories were already left out by next(); otherwise the
  // match must carry one of the requested attributes.
  return attribute_mask == 0 || (search.attributes() & attribute_mask) != 0;
}
