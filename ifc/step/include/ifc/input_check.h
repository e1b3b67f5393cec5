#pragma once
// A cheap look at a file before it is loaded: can the reader take it as input at all? Reads at
// most the first 64 KiB (of the entry, for zip input) and parses nothing, so a caller can refuse
// a file before it lets go of what it has open. A file that passes may still fail to load.

#include <string_view>

struct Ifc_Input_Check {
  enum class Problem {
    none,               // looks like an IFC file the reader can open
    system_error,       // missing or unreadable: `error` holds the system's error number
    empty,              // the file (or the archive's entry) holds no byte
    not_ifc,            // no STEP header, or zip input that is no zip archive
    no_ifc_in_archive,  // a zip archive whose entry to read is missing or holds no STEP file
  };
  Problem problem = Problem::none;
  int error = 0;
  bool ok() const { return problem == Problem::none; }
};

// Checks `path` as ifc_read_file would open it: a plain file, a zipped IFC file (".ifczip": its
// first entry) or "archive|entry".
Ifc_Input_Check check_ifc_input(std::u16string_view path);
