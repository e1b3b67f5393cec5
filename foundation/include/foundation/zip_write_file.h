#pragma once
// Writing zip archives (project files, plug-in data) over minizip. Every failure throws
// std::runtime_error whose message names the failed step: "zipOpen", "begin_write_file",
// "write_file", "write_whole_file" or "zipClose".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Zip_Write_File {
 public:
  // create = true makes a new archive at path (created or truncated); false adds entries to an
  // existing archive in place (which allows duplicate names: callers that rewrite an archive
  // write a new one and rename it). password (may be null) is kept for the entries, but
  // see begin_write_file. Throws "zipOpen".
  Zip_Write_File(std::u16string_view path, bool create, const char* password = nullptr);
  // Only cleans up: an archive not ended by close() is still finished, but without a report,
  // so a caller must treat it as failed.
  ~Zip_Write_File();
  Zip_Write_File(const Zip_Write_File&) = delete;
  Zip_Write_File& operator=(const Zip_Write_File&) = delete;

  // Finishes the previous entry and starts a new deflated entry (dated with the local time of
  // the call, no attributes, no extra fields) with the stored password. Returns 0; throws
  // "begin_write_file". Entries with a password are refused with that error: minizip would
  // write them with a check value that no reader accepts, so they could never be read back.
  int begin_write_file(const char* name);
  // The same with another password (null: none).
  int begin_write_file(const char* name, const char* password);
  // Appends count bytes to the current entry; throws "write_file".
  void write_file(const void* data, std::uint64_t count);
  // Copies a disk file (UTF-16 path) into the current entry. Throws "write_whole_file" when
  // the file cannot be opened or read (a read error never ends the entry early without a
  // report), "write_file" when writing fails. The entry stays open.
  void write_whole_file(std::u16string_view path);
  // Finishes the open entry, writes the archive's directory, flushes it to the disk and closes
  // the file. Throws "zipClose" when any of that fails: only a close() that returned means the
  // archive is complete. Further calls do nothing.
  void close();

 private:
  void* archive_ = nullptr;
  std::optional<std::string> password_;
};
