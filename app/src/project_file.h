#pragma once
// Project files (".QPF"): one zip archive holding the program's version, the files of the open
// model (or of its revisions) under unique stored names, their list, and the entries plug-ins
// write. Reading the list is the open command's first step; writing a whole project is the save
// commands' part below the window. Neither needs a window. Main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plugin_host/plugin_container.h"

class Ifc_File_List;
class Zip_Write_File;

// Entry names of the program's own.
inline constexpr char qp_version_entry[] = "qp_version.txt";
inline constexpr char qp_files_entry[] = "qp_files.txt";
inline constexpr char qp_revisions_entry[] = "qp_revisions.txt";
// The largest list read: a list only names entries, a few KiB in practice.
inline constexpr std::uint64_t project_list_limit = 1024 * 1024;
// Models are copied in chunks of this size, so a save never holds a whole model in memory.
inline constexpr std::size_t project_copy_chunk = 10 * 1024 * 1024;

// True when the path's extension is ".qpf" in any letter case.
bool is_project_path(std::u16string_view path);

// An entry name a project may hold and name in its list: a relative path that cannot leave a
// folder it is extracted to (no "..", not absolute, no NUL) and holds no "|", which separates
// an archive path from an entry name.
bool is_safe_entry_name(std::string_view name);

// The list of a project file, as the open command reads it.
struct Project_List {
  enum class State {
    no_list,  // not a zip archive, or one without a list entry: the path is read as IFC
    damaged,  // a truncated archive, an unreadable or odd-sized list, or an unsafe or missing name
    read,
  };
  State state = State::no_list;
  bool revisions = false;  // the list was "qp_revisions.txt"
  // Project path, "|" and the line, in list order (at least one when read).
  std::vector<std::u16string> paths;
};
Project_List read_project_list(std::u16string_view project_path);

// The path a save writes: a ".qpf" extension in any letter case is kept (on Linux "x.qpf" and
// "x.QPF" are two files), any other becomes ".QPF".
std::u16string project_target_path(std::u16string_view chosen);

// True when both paths name one existing file (a link or another spelling included).
bool same_file(std::u16string_view a, std::u16string_view b);

// The archive a record reads from ("archive|entry"), or empty for a disk file.
std::u16string record_archive_path(std::u16string_view record_path);

// The UTF-16LE bytes of a text, without byte-order mark or terminator.
std::string utf16le_bytes(std::u16string_view text);

// The version text of "qp_version.txt": "major.minor.release.build", " beta" for a pre-release.
std::u16string project_version_text();

// ---- saving

// A save that failed; the message names the step (for logs: the user sees one message).
class Project_Save_Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The entries plug-ins add to a project while it is saved. Every name is written once: the
// program's own names, unsafe names and names already written in this save are refused.
class Project_Entry_Writer : public plugin::Project_Entries {
 public:
  explicit Project_Entry_Writer(Zip_Write_File& zip) : zip_(zip) {}
  // Starts an entry; false (nothing written) when the name is refused.
  bool begin_entry(std::string_view name) override;
  // Appends bytes to the entry begun last; throws std::runtime_error when writing fails or no
  // entry was begun.
  void write(const void* data, std::uint64_t count) override;
  bool has_entry(std::string_view name) const { return written_.count(std::string(name)) != 0; }

  // The program's own entries: written without the plug-ins' checks.
  void begin_program_entry(std::string_view name);

 private:
  Zip_Write_File& zip_;
  std::set<std::string> written_;
  bool open_ = false;
};

// What a save packs.
struct Project_Contents {
  const Ifc_File_List* files = nullptr;  // the packed list (revisions or opened models)
  bool revisions = false;
  // The opened project, whose entries after its list are plug-in data kept through the save
  // (empty: none). Read, never written: the save writes a fresh file.
  std::u16string kept_from;
  // Lets the plug-ins write their entries.
  std::function<void(Project_Entry_Writer&)> plugin_entries;
};

// Stored names of the shown records, in list order: each record's display name, an ".IFCZIP"
// one with ".ifc" in place of that ending, made unique with " 1", " 2", ... before the
// extension (names compared in any letter case).
std::vector<std::u16string> project_stored_names(const Ifc_File_List& files);

// Writes the project: a fresh temporary file in the target's folder, complete and flushed,
// then renamed over the target, so the old target stays whole until that moment and no source
// being read is ever written. Every entry copied is checked for its full size and a clean read.
// Returns the stored names (as project_stored_names). Throws Project_Save_Error; the temporary
// file is then gone and the target untouched.
std::vector<std::u16string> write_project(const std::u16string& target,
                                          const Project_Contents& contents);

// After a save: every shown record of the packed list reads its entry from the project (its
// display name becomes its stored name); with `replaced` (the target was the opened project or
// an archive a record read from) the hidden records leave the list.
void address_saved_records(Ifc_File_List& files, const std::u16string& project,
                           const std::vector<std::u16string>& stored, bool replaced);
