/*
 * Resolves per-user data and configuration folders from the XDG variables or the home folder, and
 * joins paths in UTF-16. Variables count only when they hold an absolute path, and a lookup that
 * finds nothing returns an empty string. Joins throw on an embedded NUL, where a system call would
 * end the path early.
 */
#include "foundation/shell_paths.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

#include "foundation/codepage.h"

namespace {

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  // Without a usable HOME the password database is asked. The strings of entry live in buffer, so
  // the path is copied out on return.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with found null when the user has no entry, so both are tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::u16string xdg_folder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::string folder;
  if (value != nullptr && value[0] == '/') {
    folder = value;
  } else {
    const std::string home = home_folder();
    if (home.empty()) return {};
    folder = home + fallback;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return utf8_to_utf16(folder);
}

void check_path_text(std::u16string_view text) {
  if (text.find(u'\0') != std::u16string_view::npos) {
    throw std::invalid_argument("path contains a NUL character");
  }
}

std::u16string join(std::u16string_view first, std::u16string_view second) {
  check_path_text(first);
  check_path_text(second);
  // An absolute second part replaces the first: "a" and "b" give "a/b", but "a" and "/b" give
  // "/b".
  if (first.empty() || (!second.empty() && second.front() == u'/')) return std::u16string(second);
  std::u16string result(first);
  if (result.back() != u'/') result += u'/';
  result += second;
  return result;
}

}  // namespace

// All users share the roaming folder, and any other kind, unknown ones included, gets the
// configuration folder.
std::u16string special_folder(int kind) {
  switch (kind) {
    case special_folder_roaming:
    case special_folder_all_users:
      return xdg_folder("XDG_DATA_HOME", "/.local/share");
    default:
      return xdg_folder("XDG_CONFIG_HOME", "/.config");
  }
}

std::u16string special_folder_of_csidl(int csidl) {
  switch (csidl) {
    case csidl_local_appdata:
      return special_folder(special_folder_local);
    case csidl_appdata:
      return special_folder(special_folder_roaming);
    case csidl_common_appdata:
      return special_folder(special_folder_all_users);
    default:
      return {};
  }
}

std::u16string path_join_dir(std::u16string_view folder, std::u16string_view sub_folder) {
  std::u16string result = join(folder, sub_folder);
  if (result.empty() || result.back() != u'/') result += u'/';
  return result;
}

std::u16string path_join_file(std::u16string_view folder, std::u16string_view file_name,
                              std::u16string_view extension) {
  std::u16string result = join(folder, file_name);
  check_path_text(extension);
  if (extension.empty()) return result;
  // The extension starts at the last dot of the last component, unless that dot leads it.
  const size_t name_start =
      result.find_last_of(u'/') == std::u16string::npos ? 0 : result.find_last_of(u'/') + 1;
  const size_t dot = result.find_last_of(u'.');
  // "/a/x.tar.gz" loses only ".gz"; "/a.b/c" and "/a/.rc" lose nothing, as their last dot does not
  // lie inside the file name.
  if (dot != std::u16string::npos && dot > name_start) result.erase(dot);
  if (extension.front() != u'.') result += u'.';
  result += extension;
  return result;
}

std::u16string ost_temp_file_name() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string name = folder + "/tmpXXXXXX";
  // mkostemp fills in the six X in place and creates the file. It stays on disk, empty, to keep
  // the name taken, and nothing here removes it.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return {};
  ::close(fd);
  return utf8_to_utf16(name);
}
