#pragma once
// Reading entries of zip archives (zipped IFC files, project files, plug-in data) over minizip.
// The reader never throws: every failure is a false or 0 result, and a damaged, truncated or
// wrongly encrypted archive ends in such a result, never in a crash.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class Zip_File {
 public:
  // Room for the current entry's name, terminator included; longer names are cut.
  static constexpr int name_capacity = 260;

  // Opens the archive at path (UTF-16) for reading and reads its entry count. The password (may
  // be null) is kept for encrypted entries, which are refused (see open). A failure leaves the
  // reader answering false and 0.
  explicit Zip_File(std::u16string_view path, const char* password = nullptr);
  ~Zip_File();
  Zip_File(const Zip_File&) = delete;
  Zip_File& operator=(const Zip_File&) = delete;

  // True when the archive was opened.
  bool is_open() const { return archive_ != nullptr; }
  // Number of entries in the archive's directory; 0 when it could not be read.
  std::uint64_t entry_count() const { return entry_count_; }

  // Closes an open entry and moves to the first entry; false when there is none.
  bool first();
  // Closes an open entry and moves to the entry after the current one in the archive's
  // directory; false after the last entry or before first/locate.
  bool next();
  // Closes an open entry and moves to the entry with exactly this name (case-sensitive);
  // false for no archive, a null name or no such entry (the current entry then stays).
  bool locate(const char* name);
  // (Re)opens the current entry for reading. False for no current entry, an unsupported
  // method, or an encrypted entry: the system's minizip has no decryption, so encrypted
  // entries are refused whatever the password.
  bool open();
  // Reads up to count uncompressed bytes of the current entry, opening it first when needed.
  // Returns the bytes read; 0 at the end of the entry, on any error, for a null buffer or a
  // count < 1. After a 0, failed() tells an error from the end.
  std::int64_t read(void* buffer, std::int64_t count);
  // Closes the current entry when it is open.
  void close_entry();

  // True when reading the current entry met damaged data: a read error, data shorter or longer
  // than the directory says, a checksum mismatch, or an entry that could not be opened. Reset
  // by open.
  bool failed() const { return failed_; }

  // Name of the current entry as stored (bytes, zero-terminated); empty before first/locate.
  const char* current_name() const { return current_name_; }
  // Uncompressed size of the current entry as the archive's directory states it. It comes from
  // the file: never allocate by it without a limit (read_entry does it safely).
  std::uint64_t current_size() const { return current_size_; }

  // Reads the whole current entry into out. False (out empty) when the entry states or turns
  // out to hold more than max_size bytes, or reading fails.
  bool read_entry(std::string& out, std::uint64_t max_size);

 private:
  struct Inflater;

  bool load_current_info();
  std::int64_t read_stored(unsigned char* out, std::int64_t count);
  std::int64_t read_deflated(unsigned char* out, std::int64_t count);

  void* archive_ = nullptr;
  std::uint64_t entry_count_ = 0;
  char current_name_[name_capacity] = {};
  std::uint64_t current_size_ = 0;
  int method_ = 0;
  bool entry_open_ = false;
  std::unique_ptr<Inflater> inflater_;
  std::optional<std::string> password_;

  // Checks of the entry being read.
  std::uint32_t expected_crc_ = 0;
  std::uint32_t crc_ = 0;
  std::uint64_t bytes_read_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
};

// Where an archive entry may be written when it is extracted into folder: folder joined with
// the entry name, or nothing when the name could leave the folder or is not a relative path
// (empty, absolute, a drive letter, a ".." component, a NUL byte). Both '/' and '\' count as
// separators. Every extraction of entries to disk goes through this check.
std::optional<std::filesystem::path> zip_entry_target_path(const std::filesystem::path& folder,
                                                           std::string_view entry_name);
