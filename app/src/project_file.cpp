// Project files: reading the list, writing a whole project through a temporary file.
#include "project_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/codepage.h"
#include "foundation/version_info.h"
#include "foundation/zip_file.h"
#include "foundation/zip_write_file.h"
#include "ifc/ifc_file_list.h"

namespace fs = std::filesystem;

namespace {

// The program keeps paths as UTF-16, while the file calls in this code take narrow strings, so
// every path is turned into UTF-8 here first.
fs::path native(std::u16string_view path) { return fs::path(utf16_to_utf8(path)); }

// Compares only the tail of the path, so `upper_ext` must be given in capitals and with its dot.
// Just a to z are folded: "house.qpf" matches ".QPF", while a path shorter than the extension
// never does.
bool has_extension(std::u16string_view path, std::u16string_view upper_ext) {
  if (path.size() < upper_ext.size()) return false;
  const std::u16string_view ext = path.substr(path.size() - upper_ext.size());
  for (size_t i = 0; i < ext.size(); ++i) {
    char16_t c = ext[i];
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    if (c != upper_ext[i]) return false;
  }
  return true;
}

// A zip archive starts with a local header or, when empty, with the directory's end.
bool starts_like_zip(std::u16string_view path) {
  // A file that cannot be opened, or that holds fewer than two bytes, fails the read and so does
  // not count as an archive.
  std::ifstream in(native(path), std::ios::binary);
  char magic[2] = {};
  return in.read(magic, 2) && magic[0] == 'P' && magic[1] == 'K';
}

// Halving the size drops an odd last byte, so read_project_list refuses odd sizes before it calls
// this. The casts to uint8_t matter where char is signed: byte E9 would otherwise widen to a
// negative number and spoil the upper half.
std::u16string decode_utf16le(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = char16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
  return text;
}

// Lines split at CR, LF or CR LF; empty lines (a trailing line feed) are dropped.
std::vector<std::u16string> split_lines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  // The loop runs one step past the end so that a last line without a line break is taken too. In
  // "a\r\nb" the CR at 1 ends "a", the LF at 2 finds start equal to i and adds nothing, and the
  // end at 4 adds "b".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
    if (i > start) lines.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  return lines;
}

std::u16string decimal_text(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// Copies the current entry of `source` into the entry being written, chunk by chunk, and checks
// that it came whole: a clean end and exactly the size the directory states.
void copy_entry(Zip_File& source, Zip_Write_File& zip, std::vector<char>& chunk,
                const char* what) {
  uint64_t total = 0;
  // Both the end of the entry and a read error leave this loop, which is why failed() has to be
  // asked afterwards. The buffer must not be empty.
  for (int64_t n; (n = source.read(chunk.data(), int64_t(chunk.size()))) > 0;) {
    zip.write_file(chunk.data(), uint64_t(n));
    total += uint64_t(n);
  }
  if (source.failed() || total != source.current_size()) throw Project_Save_Error(what);
}

// The same for a disk file, against its size when the copy began.
void copy_disk_file(std::u16string_view path, Zip_Write_File& zip, std::vector<char>& chunk) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(native(path).c_str(), "rb"), std::fclose);
  struct stat st {};
  // The size is taken from the open handle, not from the path, so it belongs to the very file
  // being read even if the path is replaced meanwhile. Opening a directory for reading can
  // succeed, hence the test for a regular file.
  if (!file || ::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode))
    throw Project_Save_Error("cannot read file");
  uint64_t total = 0;
  for (size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0;) {
    zip.write_file(chunk.data(), n);
    total += n;
  }
  // fread returns 0 at the end and on an error alike, so ferror tells them apart. The size
  // comparison catches a file that grew or shrank during the copy.
  if (std::ferror(file.get()) || total != uint64_t(st.st_size))
    throw Project_Save_Error("cannot read file");
}

// Picks the source in a fixed order: an entry of an archive, then a zipped model, then a plain
// disk file. The caller must already have begun the target entry, since only its bytes are written
// here.
void copy_record(const Ifc_File& record, Zip_Write_File& zip, std::vector<char>& chunk) {
  const std::u16string archive = record_archive_path(record.path);
  if (!archive.empty()) {
    // The added 1 skips the bar. For "/p/a.QPF|wall.ifc" the archive part has 8 characters, so the
    // entry name starts at index 9 and is "wall.ifc".
    const std::string entry = utf16_to_utf8(std::u16string_view(record.path).substr(archive.size() + 1));
    Zip_File source(archive);
    if (!is_safe_entry_name(entry) || !source.locate(entry.c_str()))
      throw Project_Save_Error("cannot read qpf");
    copy_entry(source, zip, chunk, "cannot read qpf");
  } else if (has_extension(record.display_name, u".IFCZIP")) {
    Zip_File source(record.path);
    // Only the first entry of a zipped model is unpacked into the project, which is why
    // project_stored_names gives such a record an ".ifc" name.
    if (!source.first()) throw Project_Save_Error("cannot read ifc_zip");
    copy_entry(source, zip, chunk, "cannot read ifc_zip");
  } else {
    copy_disk_file(record.path, zip, chunk);
  }
}

// Every entry after the list of the opened project is plug-in data: kept unless this save
// wrote an entry of that name (a plug-in present here replaced its own).
void keep_plugin_entries(std::u16string_view project, Project_Entry_Writer& entries,
                         Zip_Write_File& zip, std::vector<char>& chunk) {
  Zip_File source(project);
  if (!source.is_open()) {
    // A damaged project must not lose its plug-in data silently; a plain file has none.
    if (starts_like_zip(project)) throw Project_Save_Error("cannot read qpf");
    return;
  }
  bool after_list = false;
  for (bool more = source.first(); more; more = source.next()) {
    const std::string name = source.current_name();
    // Entries up to and including the list are the version and the models, which this save writes
    // anew, so they are passed over. An archive without either list entry therefore hands on
    // nothing.
    if (!after_list) {
      after_list = name == qp_files_entry || name == qp_revisions_entry;
      continue;
    }
    if (!is_safe_entry_name(name)) throw Project_Save_Error("unsafe entry name");
    // This runs after the plug-ins have written, so their new data wins over the old entry. A
    // stored model name of this save also takes precedence.
    if (entries.has_entry(name)) continue;
    entries.begin_program_entry(name);
    copy_entry(source, zip, chunk, "cannot read qpf");
  }
}

// The order of entries is part of the format: version, models, list, then plug-in data.
// keep_plugin_entries recognises plug-in data only by its place after the list, so an entry
// written earlier would be lost at the next save.
void write_archive(const std::u16string& path, const Project_Contents& contents,
                   const std::vector<std::u16string>& stored) {
  Zip_Write_File zip(path, true);
  Project_Entry_Writer entries(zip);
  const std::string version = utf16le_bytes(project_version_text());
  entries.begin_program_entry(qp_version_entry);
  entries.write(version.data(), version.size());

  std::vector<char> chunk(project_copy_chunk);
  std::u16string list;
  // Counts shown records only, as project_stored_names did, so both must see the same unchanged
  // list. With records shown, hidden, shown, the third record takes stored[1].
  size_t k = 0;
  for (size_t i = 0; i < contents.files->count(); ++i) {
    const Ifc_File& record = *contents.files->at(i);
    if (!record.shown) continue;
    const std::u16string& name = stored[k++];
    const std::string entry = utf16_to_utf8(name);
    // The version entry is already on record, so a model stored under that name stops the save
    // instead of making a second entry of the same name.
    if (!is_safe_entry_name(entry) || entries.has_entry(entry))
      throw Project_Save_Error("stored name");
    entries.begin_program_entry(entry);
    copy_record(record, zip, chunk);
    // k has already moved on, so it is 1 for the first name: line feeds stand between names, with
    // none at the start or the end.
    if (k > 1) list += u'\n';
    list += name;
  }
  const std::string list_bytes = utf16le_bytes(list);
  entries.begin_program_entry(contents.revisions ? qp_revisions_entry : qp_files_entry);
  entries.write(list_bytes.data(), list_bytes.size());

  if (contents.plugin_entries) contents.plugin_entries(entries);
  if (!contents.kept_from.empty()) keep_plugin_entries(contents.kept_from, entries, zip, chunk);
  zip.close();
}

// New files get the permissions the user's umask gives; a replaced file keeps its own.
mode_t new_file_mode(const fs::path& target) {
  // Mode bits are masked to permissions and the special bits, without the file type, because the
  // result goes to fchmod.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  // The umask can only be read by setting it, so it is put back at once. With a umask of 022 a new
  // file gets 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool is_project_path(std::u16string_view path) { return has_extension(path, u".QPF"); }

bool is_safe_entry_name(std::string_view name) {
  return name.find('|') == std::string_view::npos && zip_entry_target_path(".", name).has_value();
}

Project_List read_project_list(std::u16string_view project_path) {
  Project_List list;
  Zip_File zip(project_path);
  if (!zip.is_open()) {
    // A truncated archive is a damaged project; anything else is read as an IFC file.
    if (starts_like_zip(project_path)) list.state = Project_List::State::damaged;
    return list;
  }
  // When an archive holds both lists, the one of opened files is taken.
  if (zip.locate(qp_files_entry)) {
    list.revisions = false;
  } else if (zip.locate(qp_revisions_entry)) {
    list.revisions = true;
  } else {
    return list;
  }
  // From here on each early return reports a damaged project; only the end of the function changes
  // this to read.
  list.state = Project_List::State::damaged;
  std::string bytes;
  if (!zip.read_entry(bytes, project_list_limit) || bytes.size() % 2 != 0) return list;
  std::u16string text = decode_utf16le(bytes);
  // A byte-order mark left in place would become part of the first name, which would then not be
  // found in the archive.
  if (!text.empty() && text[0] == u'\xFEFF') text.erase(0, 1);
  std::vector<std::u16string> paths;
  for (const std::u16string& line : split_lines(text)) {
    const std::string name = utf16_to_utf8(line);
    // One bad line rejects the whole list. The paths gathered so far are in a local vector, so the
    // caller gets none of them.
    if (!is_safe_entry_name(name) || !zip.locate(name.c_str())) return list;
    paths.push_back(std::u16string(project_path) + u"|" + line);
  }
  if (paths.empty()) return list;
  list.paths = std::move(paths);
  list.state = Project_List::State::read;
  return list;
}

std::u16string project_target_path(std::u16string_view chosen) {
  if (is_project_path(chosen)) return std::u16string(chosen);
  const size_t slash = chosen.find_last_of(u'/');
  const size_t dot = chosen.rfind(u'.');
  // The dot must lie in the last path component and not be its first character. In "/a/b.c/model"
  // the dot at 4 is before the slash at 6, so the result is "/a/b.c/model.QPF"; "/a/.x" becomes
  // "/a/.x.QPF".
  const bool has_ext = dot != std::u16string_view::npos &&
                       (slash == std::u16string_view::npos || dot > slash + 1);
  return std::u16string(has_ext ? chosen.substr(0, dot) : chosen) + u".QPF";
}

bool same_file(std::u16string_view a, std::u16string_view b) {
  std::error_code ec;
  // The error code form keeps a target that does not exist yet from throwing; it simply counts as
  // a different file.
  return !a.empty() && !b.empty() && fs::equivalent(native(a), native(b), ec) && !ec;
}

std::u16string record_archive_path(std::u16string_view record_path) {
  std::error_code ec;
  // The disk is asked first, so an existing file with a bar in its own name is not taken for an
  // archive. Otherwise the last bar splits, since entry names may not contain one while the
  // archive's path may.
  if (fs::exists(native(record_path), ec)) return {};
  const size_t bar = record_path.rfind(u'|');
  return bar == std::u16string_view::npos ? std::u16string() : std::u16string(record_path.substr(0, bar));
}

std::string utf16le_bytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(char(c & 0xFF));
    bytes.push_back(char(c >> 8));
  }
  return bytes;
}

std::u16string project_version_text() {
  VersionInfo& v = program_version();
  std::u16string text = decimal_text(v.major()) + u"." + decimal_text(v.minor()) + u"." +
                        decimal_text(v.release()) + u"." + decimal_text(v.build());
  if (v.is_prerelease()) text += u" beta";
  return text;
}

// The program's names are refused by comparison and not just through has_entry, because only one
// of the two lists is written in a save and the other name would still look free.
bool Project_Entry_Writer::begin_entry(std::string_view name) {
  for (const char* own : {qp_version_entry, qp_files_entry, qp_revisions_entry})
    if (name == own) return false;
  if (!is_safe_entry_name(name) || has_entry(name)) return false;
  begin_program_entry(name);
  return true;
}

void Project_Entry_Writer::begin_program_entry(std::string_view name) {
  zip_.begin_write_file(std::string(name).c_str());
  written_.insert(std::string(name));
  open_ = true;
}

void Project_Entry_Writer::write(const void* data, uint64_t count) {
  if (!open_) throw std::runtime_error("write_file");
  zip_.write_file(data, count);
}

std::vector<std::u16string> project_stored_names(const Ifc_File_List& files) {
  // The list's own rule makes the names unique once ".IFCZIP" names took their ".ifc" ending.
  Ifc_File_List names;
  // Works on a separate list, so the records keep their display names if the save fails;
  // address_saved_records changes them after success.
  for (size_t i = 0; i < files.count(); ++i) {
    const Ifc_File& record = *files.at(i);
    if (!record.shown) continue;
    std::u16string name =
        record.display_name.empty() ? ifc_file_display_name(record.path) : record.display_name;
    // The 7 is the length of ".IFCZIP": "House.ifczip" has 12 characters, keeps 5 and becomes
    // "House.ifc".
    if (has_extension(name, u".IFCZIP")) name = name.substr(0, name.size() - 7) + u".ifc";
    names.append(name);
  }
  names.make_display_names_unique();
  std::vector<std::u16string> stored;
  for (size_t i = 0; i < names.count(); ++i) stored.push_back(names.at(i)->display_name);
  return stored;
}

std::vector<std::u16string> write_project(const std::u16string& target,
                                          const Project_Contents& contents) {
  if (!contents.files) throw Project_Save_Error("no files");
  const std::vector<std::u16string> stored = project_stored_names(*contents.files);
  const fs::path target_path = native(target);
  // A bare file name has no parent path, so the current folder is used. Keeping the temporary file
  // beside the target keeps both on one file system, which rename needs.
  const fs::path folder = target_path.has_parent_path() ? target_path.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + target_path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw Project_Save_Error("zipOpen");
  // mkstemp creates the file readable and writable by its owner alone, so the final mode is set
  // before the rename. A failure is only noted here and thrown inside the try block, where the
  // temporary file gets removed.
  const bool mode_set = ::fchmod(fd, new_file_mode(target_path)) == 0;
  ::close(fd);
  try {
    if (!mode_set) throw Project_Save_Error("zipOpen");
    write_archive(utf8_to_utf16(temp), contents, stored);
    if (std::rename(temp.c_str(), target_path.c_str()) != 0) throw Project_Save_Error("rename");
  } catch (const std::exception& e) {
    std::remove(temp.c_str());
    throw Project_Save_Error(e.what());
  }
  return stored;
}

void address_saved_records(Ifc_File_List& files, const std::u16string& project,
                           const std::vector<std::u16string>& stored, bool replaced) {
  // Stored names are matched to shown records by order alone, so the list must not change between
  // write_project and this call.
  size_t k = 0;
  for (size_t i = 0; i < files.count() && k < stored.size(); ++i)
    if (files.at(i)->shown) files.at(i)->display_name = stored[k++];
  files.set_archive_paths(project);
  if (replaced) files.remove_hidden();
}
