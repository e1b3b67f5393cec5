#include "ifc/input_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "buffered_file.h"
#include "foundation/codepage.h"
#include "foundation/zip_file.h"
#include "header_keyword.h"

namespace {

using Problem = Ifc_Input_Check::Problem;

// The reader steps over a little before the header keyword (a byte-order mark, blanks, a
// comment): the look goes a good way further, so no file the reader takes is refused.
constexpr std::int64_t head_size = 64 * 1024;

Ifc_Input_Check problem(Problem p, int error = 0) { return {p, error}; }

bool has_header(const std::string& head) {
  return find_header_keyword(head) != std::string::npos;
}

// A disk file: there, a regular file, readable and not empty; its head in `head` when asked.
Ifc_Input_Check check_disk_file(const std::string& path, std::string* head) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return problem(Problem::system_error, errno);
  if (S_ISDIR(st.st_mode)) return problem(Problem::system_error, EISDIR);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return problem(Problem::system_error, errno);
  std::string bytes(head_size, '\0');
  const ssize_t got = ::read(fd, bytes.data(), bytes.size());
  const int read_error = errno;
  ::close(fd);
  if (got < 0) return problem(Problem::system_error, read_error);
  if (got == 0) return problem(Problem::empty);
  if (head) *head = bytes.substr(0, std::size_t(got));
  return {};
}

Ifc_Input_Check check_zip_input(std::u16string_view path) {
  // The archive and the entry as the reader takes them apart.
  const std::size_t bar = names_file(path) ? std::u16string_view::npos : path.rfind(u'|');
  const std::u16string_view archive_path = path.substr(0, bar);
  std::string head;
  if (Ifc_Input_Check disk = check_disk_file(utf16_to_utf8(archive_path), &head); !disk.ok())
    return disk;
  Zip_File archive(archive_path);
  if (!archive.is_open()) {
    // An archive of no entries is its directory's end record alone, which minizip refuses.
    const bool empty_archive = head.starts_with(std::string_view("PK\x05\x06", 4));
    return problem(empty_archive ? Problem::no_ifc_in_archive : Problem::not_ifc);
  }
  const bool found = bar == std::u16string_view::npos
                         ? archive.first()
                         : archive.locate(utf16_to_utf8(path.substr(bar + 1)).c_str());
  if (!found) return problem(Problem::no_ifc_in_archive);
  if (archive.current_size() == 0) return problem(Problem::empty);
  head.assign(head_size, '\0');
  const std::int64_t got = archive.read(head.data(), head_size);
  head.resize(got > 0 ? std::size_t(got) : 0);
  return has_header(head) ? Ifc_Input_Check{} : problem(Problem::no_ifc_in_archive);
}

}  // namespace

Ifc_Input_Check check_ifc_input(std::u16string_view path) {
  if (is_zip_path(path)) return check_zip_input(path);
  std::string head;
  if (Ifc_Input_Check disk = check_disk_file(utf16_to_utf8(path), &head); !disk.ok()) return disk;
  return has_header(head) ? Ifc_Input_Check{} : problem(Problem::not_ifc);
}
