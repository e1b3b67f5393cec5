/*
 * Writes zip archives through minizip. Data goes into the entry last started with
 * begin_write_file, either from memory with write_file or from a disk file with write_whole_file,
 * which passes its blocks to write_file. Failures are thrown as std::runtime_error. close finishes
 * the archive and reports failure, while the destructor finishes one still open without reporting.
 */
#include "foundation/zip_write_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <minizip/zip.h>
#include <stdexcept>
#include <vector>

#include "foundation/codepage.h"
#include "zip_io.h"

namespace {

zipFile handle(void* p) { return static_cast<zipFile>(p); }

constexpr size_t copy_block = 10 * 1024 * 1024;

// The entry information of an entry written now: its date and time are the local time (a zip
// entry keeps years 1980 to 2107 and even seconds). A zero date would read as 1980-00-00, which
// is no date at all.
zip_fileinfo written_now() {
  zip_fileinfo info{};
  // These values stand if the local time cannot be had; the month counts from 0, so the date is 1
  // January 1980.
  info.tmz_date.tm_mday = 1;
  info.tmz_date.tm_year = 1980;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return info;
  // A leap second can give 60, which is stored as 59.
  info.tmz_date.tm_sec = uInt(local.tm_sec > 59 ? 59 : local.tm_sec);
  info.tmz_date.tm_min = uInt(local.tm_min);
  info.tmz_date.tm_hour = uInt(local.tm_hour);
  info.tmz_date.tm_mday = uInt(local.tm_mday);
  info.tmz_date.tm_mon = uInt(local.tm_mon);
  // tm_year counts from 1900, so 124 becomes 2024; a clock set to 1970 is stored as 1980.
  info.tmz_date.tm_year = uInt(std::clamp(local.tm_year + 1900, 1980, 2107));
  return info;
}

struct File_Closer {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

Zip_Write_File::Zip_Write_File(std::u16string_view path, bool create, const char* password) {
  if (password != nullptr) password_ = password;
  zlib_filefunc64_def functions = zip_writer_file_functions();
  const std::string native = utf16_to_utf8(path);
  archive_ = zipOpen2_64(native.c_str(), create ? APPEND_STATUS_CREATE : APPEND_STATUS_ADDINZIP,
                         nullptr, &functions);
  if (archive_ == nullptr) throw std::runtime_error("zipOpen");
}

Zip_Write_File::~Zip_Write_File() {
  if (archive_ != nullptr) zipClose(handle(archive_), nullptr);
}

int Zip_Write_File::begin_write_file(const char* name) {
  return begin_write_file(name, password_ ? password_->c_str() : nullptr);
}

int Zip_Write_File::begin_write_file(const char* name, const char* password) {
  // A password is refused rather than ignored, so an archive constructed with one throws here on
  // the first entry.
  if (archive_ == nullptr || name == nullptr || password != nullptr) {
    throw std::runtime_error("begin_write_file");
  }
  // Sizes are unknown up front, so every entry is prepared for 64-bit sizes.
  const int zip64 = 1;
  const zip_fileinfo info = written_now();
  const int result =
      zipOpenNewFileInZip4_64(handle(archive_), name, &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                              Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0, zip64);
  if (result != ZIP_OK) throw std::runtime_error("begin_write_file");
  return 0;
}

void Zip_Write_File::write_file(const void* data, std::uint64_t count) {
  if (archive_ == nullptr || (data == nullptr && count > 0)) throw std::runtime_error("write_file");
  const auto* in = static_cast<const char*>(data);
  while (count > 0) {
    // minizip takes a 32-bit length, so large data goes in pieces: 3 GiB takes three full chunks
    // and a last one of 3 bytes.
    const auto chunk = static_cast<unsigned>(std::min<std::uint64_t>(count, INT_MAX / 2));
    if (zipWriteInFileInZip(handle(archive_), in, chunk) != ZIP_OK) {
      throw std::runtime_error("write_file");
    }
    in += chunk;
    count -= chunk;
  }
}

void Zip_Write_File::write_whole_file(std::u16string_view path) {
  std::vector<char> buffer;
  try {
    buffer.resize(copy_block);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("write_whole_file");
  }
  const std::string native = utf16_to_utf8(path);
  std::unique_ptr<FILE, File_Closer> file(std::fopen(native.c_str(), "rbe"));
  if (!file) throw std::runtime_error("write_whole_file");
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, copy_block, file.get());
    // A short or zero count can also mean a read error, so this is checked before the count is
    // taken as the end of the file.
    if (std::ferror(file.get())) throw std::runtime_error("write_whole_file");
    if (got == 0) break;
    write_file(buffer.data(), got);
    // A partly filled block is the last one: 25 MiB is read as 10, 10 and 5. An exact multiple of
    // the block size ends with the zero read above.
    if (got < copy_block) break;
  }
}

void Zip_Write_File::close() {
  if (archive_ == nullptr) return;
  const int result = zipClose(handle(archive_), nullptr);
  // Cleared before the result is checked, so the destructor does not close the same handle again
  // after a throw.
  archive_ = nullptr;
  if (result != ZIP_OK) throw std::runtime_error("zipClose");
}
