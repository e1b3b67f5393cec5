#pragma once
// Version of the running program (compiled in from the build's project version) or of a
// plug-in file (read from an ELF note in the file, without loading it).
//
// Plug-in note: a note of type 1 with the name "Corvane" (namesz 8, the terminating zero
// counted) whose descriptor is five little-endian uint32 values: major, minor, release, build
// and flags (0x2 = pre-release). A plug-in places it in a section ".note.corvane.version".

#include <cstdint>
#include <stdexcept>
#include <string>

// Reading a version failed; the message is a Windows-1250 byte text.
class Version_Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VersionInfo {
 public:
  // path (UTF-16) of the file whose version is read; empty means the running program. Nothing
  // is read until the first query.
  explicit VersionInfo(std::u16string path = {});

  // The parts of the version. Each query reads first when needed and throws Version_Exception
  // when the file has no readable version; a failed read is tried again by the next query.
  int major();
  int minor();
  int release();
  int build();
  bool is_prerelease();
  // "v.MAJOR.MINOR.RELEASE", e.g. v.2.1.7 for version 2.1.7.40.
  std::u16string version_text();

 private:
  void ensure_read();

  std::u16string path_;
  bool read_ = false;
  int major_ = 0;
  int minor_ = 0;
  int release_ = 0;
  int build_ = 0;
  bool prerelease_ = false;
};

// The program's own instance.
VersionInfo& program_version();
