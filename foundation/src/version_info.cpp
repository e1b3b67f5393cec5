#include "foundation/version_info.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "foundation/codepage.h"

namespace {

// "Brak informacji o wersji w programie !!!" and "Nie można pobrać informacji o wersji z
// programu" in Windows-1250.
const char* const no_version_message = "Brak informacji o wersji w programie !!!";
const char* const unreadable_version_message =
    "Nie mo\xBFna pobra\xE6 informacji o wersji z programu";

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "0.0.0.0"
#endif

struct Version_Numbers {
  std::uint32_t part[4] = {};
  std::uint32_t flags = 0;
};

constexpr std::uint32_t flag_prerelease = 0x2;
constexpr std::uint32_t note_type_version = 1;
constexpr std::string_view note_name{"Corvane\0", 8};

Version_Numbers program_numbers() {
  Version_Numbers v;
  unsigned parts[4] = {};
  std::sscanf(CORVANE_VERSION, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
  for (int i = 0; i < 4; ++i) v.part[i] = parts[i];
#ifdef CORVANE_VERSION_PRERELEASE
  v.flags = CORVANE_VERSION_PRERELEASE ? flag_prerelease : 0;
#endif
  return v;
}

std::uint64_t le(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Reads exactly n bytes at offset; false when the file is shorter or the read fails.
bool read_at(int fd, std::uint64_t offset, void* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got =
        pread(fd, static_cast<char*>(out) + done, n - done, static_cast<off_t>(offset + done));
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

enum class Note_Result { found, none, damaged };

// Walks the notes of one SHT_NOTE section looking for the version note.
Note_Result scan_notes(const std::vector<unsigned char>& data, Version_Numbers& v) {
  size_t pos = 0;
  while (pos + 12 <= data.size()) {
    const std::uint64_t namesz = le(&data[pos], 4);
    const std::uint64_t descsz = le(&data[pos + 4], 4);
    const std::uint64_t type = le(&data[pos + 8], 4);
    const std::uint64_t name_at = pos + 12;
    const std::uint64_t desc_at = name_at + ((namesz + 3) & ~std::uint64_t{3});
    const std::uint64_t next = desc_at + ((descsz + 3) & ~std::uint64_t{3});
    if (next > data.size()) return Note_Result::none;
    const std::string_view name(reinterpret_cast<const char*>(&data[name_at]), namesz);
    if (name == note_name && type == note_type_version) {
      if (descsz < 20) return Note_Result::damaged;
      for (int i = 0; i < 4; ++i)
        v.part[i] = static_cast<std::uint32_t>(le(&data[desc_at + 4 * i], 4));
      v.flags = static_cast<std::uint32_t>(le(&data[desc_at + 16], 4));
      return Note_Result::found;
    }
    pos = next;
  }
  return Note_Result::none;
}

// Finds the version note among the note sections of a 64-bit little-endian ELF file.
Note_Result read_elf_version(int fd, Version_Numbers& v) {
  constexpr std::uint64_t max_sections = 65535;
  constexpr std::uint64_t max_note_size = 1 << 20;
  constexpr std::uint32_t sht_note = 7;
  unsigned char header[64];
  if (!read_at(fd, 0, header, sizeof header)) return Note_Result::none;
  if (std::memcmp(header,
                  "\x7F"
                  "ELF",
                  4) != 0 ||
      header[4] != 2 || header[5] != 1) {
    return Note_Result::none;
  }
  const std::uint64_t shoff = le(header + 0x28, 8);
  const std::uint64_t shentsize = le(header + 0x3A, 2);
  const std::uint64_t shnum = le(header + 0x3C, 2);
  if (shoff == 0 || shnum == 0 || shnum > max_sections || shentsize < 64) return Note_Result::none;
  for (std::uint64_t i = 0; i < shnum; ++i) {
    unsigned char section[64];
    if (!read_at(fd, shoff + i * shentsize, section, sizeof section)) return Note_Result::damaged;
    if (le(section + 4, 4) != sht_note) continue;
    const std::uint64_t offset = le(section + 0x18, 8);
    const std::uint64_t size = le(section + 0x20, 8);
    if (size > max_note_size) continue;
    std::vector<unsigned char> data(size);
    if (!read_at(fd, offset, data.data(), data.size())) return Note_Result::damaged;
    const Note_Result result = scan_notes(data, v);
    if (result != Note_Result::none) return result;
  }
  return Note_Result::none;
}

}  // namespace

VersionInfo::VersionInfo(std::u16string path) : path_(std::move(path)) {}

void VersionInfo::ensure_read() {
  if (read_) return;
  Version_Numbers v;
  if (path_.empty()) {
    v = program_numbers();
  } else {
    const int fd = ::open(utf16_to_utf8(path_).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Version_Exception(no_version_message);
    const Note_Result result = read_elf_version(fd, v);
    ::close(fd);
    if (result == Note_Result::none) throw Version_Exception(no_version_message);
    if (result == Note_Result::damaged) throw Version_Exception(unreadable_version_message);
  }
  major_ = static_cast<int>(v.part[0]);
  minor_ = static_cast<int>(v.part[1]);
  release_ = static_cast<int>(v.part[2]);
  build_ = static_cast<int>(v.part[3]);
  prerelease_ = (v.flags & flag_prerelease) != 0;
  read_ = true;
}

int VersionInfo::major() {
  ensure_read();
  return major_;
}

int VersionInfo::minor() {
  ensure_read();
  return minor_;
}

int VersionInfo::release() {
  ensure_read();
  return release_;
}

int VersionInfo::build() {
  ensure_read();
  return build_;
}

bool VersionInfo::is_prerelease() {
  ensure_read();
  return prerelease_;
}

std::u16string VersionInfo::version_text() {
  ensure_read();
  char text[64];
  std::snprintf(text, sizeof text, "v.%d.%d.%d", major_, minor_, release_);
  return utf8_to_utf16(text);
}

VersionInfo& program_version() {
  static VersionInfo instance;
  return instance;
}
