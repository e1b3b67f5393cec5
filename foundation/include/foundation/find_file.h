#pragma once
// Directory search with a wildcard pattern, and the existence test built on it.

#include <cstdint>
#include <memory>
#include <string>

// Attribute bits of found entries (the classic file-attribute numbering). Linux has no such
// attributes; they are derived: directory from the entry type, hidden from a leading dot,
// read-only from missing write permission, archive for every other entry.
constexpr std::uint32_t fa_read_only = 0x01;
constexpr std::uint32_t fa_hidden = 0x02;
constexpr std::uint32_t fa_sys_file = 0x04;
constexpr std::uint32_t fa_volume_id = 0x08;
constexpr std::uint32_t fa_directory = 0x10;
constexpr std::uint32_t fa_archive = 0x20;
constexpr std::uint32_t fa_any_file = 0x3F;

// True when name matches pattern: '*' any run of characters, '?' one character, everything
// else literally (case-sensitive, as Linux file names are). "*.*" matches every name.
bool wildcard_match(std::u16string_view pattern, std::u16string_view name);

class Find_File {
 public:
  // Searches the folder of path_pattern for names matching its last component. Hidden,
  // system and directory entries match only when the mask names them; "." and ".." are never
  // returned. found() tells whether an entry matched.
  Find_File(const char16_t* path_pattern, std::uint32_t attribute_mask);
  virtual ~Find_File();
  Find_File(const Find_File&) = delete;
  Find_File& operator=(const Find_File&) = delete;

  bool found() const { return found_; }
  // Moves to the next match; returns and stores whether there was one.
  bool next();
  // Name of the current entry (without folder); null when the last step found nothing.
  const char16_t* name() const;
  // Attribute bits of the current entry; 0 when nothing was found.
  std::uint32_t attributes() const { return found_ ? attributes_ : 0; }

 private:
  struct Search;
  std::unique_ptr<Search> search_;
  std::u16string name_;
  std::uint32_t attributes_ = 0;
  bool found_ = false;
};

// True when path names an entry that the search with mask finds and either the mask is 0 or
// the entry's attributes share a bit with it. A directory therefore needs fa_directory in the
// mask; mask 0 finds plain files only.
bool file_exists(const char16_t* path, std::uint32_t attribute_mask);
