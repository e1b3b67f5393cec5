#include "foundation/zip_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>
#include <minizip/unzip.h>
#include <zlib.h>

#include "foundation/codepage.h"
#include "zip_io.h"

// Entries are read from minizip as raw (compressed) bytes and inflated here. The system's
// minizip 1.1 misreads the 64-bit sizes of zip64 entries on 64-bit platforms, so it would stop
// an entry of 4 GiB or more early; reading raw with the size taken from the zip64 extra field
// keeps such entries whole.

namespace {

unzFile handle(void* p) { return static_cast<unzFile>(p); }

constexpr std::uint32_t max32 = 0xFFFFFFFFu;
constexpr int method_stored = 0;
constexpr int method_deflated = 8;
constexpr std::int64_t max_chunk = INT_MAX / 2;

std::uint64_t read_le(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// The uncompressed size from the zip64 extra field when the directory's 32-bit field says
// "see there"; the 32-bit value otherwise.
std::uint64_t uncompressed_size_of(const unz_file_info64& info, const unsigned char* extra,
                                   size_t extra_size) {
  const std::uint64_t size32 = info.uncompressed_size & max32;
  if (size32 != max32) return size32;
  size_t pos = 0;
  while (pos + 4 <= extra_size) {
    const auto id = read_le(extra + pos, 2);
    const auto length = static_cast<size_t>(read_le(extra + pos + 2, 2));
    pos += 4;
    if (pos + length > extra_size) break;
    if (id == 0x0001 && length >= 8) return read_le(extra + pos, 8);
    pos += length;
  }
  return size32;
}

}  // namespace

struct Zip_File::Inflater {
  z_stream stream{};
  unsigned char input[65536];
  bool input_ended = false;

  Inflater() { inflateInit2(&stream, -MAX_WBITS); }
  ~Inflater() { inflateEnd(&stream); }
};

Zip_File::Zip_File(std::u16string_view path, const char* password) {
  if (password != nullptr) password_ = password;
  zlib_filefunc64_def functions = zip_reader_file_functions();
  const std::string native = utf16_to_utf8(path);
  archive_ = unzOpen2_64(native.c_str(), &functions);
  if (archive_ == nullptr) return;
  unz_global_info64 info{};
  if (unzGetGlobalInfo64(handle(archive_), &info) == UNZ_OK) entry_count_ = info.number_entry;
}

Zip_File::~Zip_File() {
  if (archive_ == nullptr) return;
  close_entry();
  unzClose(handle(archive_));
}

bool Zip_File::load_current_info() {
  unz_file_info64 info{};
  char name[name_capacity] = {};
  std::vector<unsigned char> extra(65536);
  if (unzGetCurrentFileInfo64(handle(archive_), &info, name, name_capacity - 1, extra.data(),
                              extra.size(), nullptr, 0) != UNZ_OK) {
    return false;
  }
  std::memcpy(current_name_, name, sizeof name);
  current_name_[name_capacity - 1] = 0;
  current_size_ = uncompressed_size_of(info, extra.data(),
                                       std::min<size_t>(info.size_file_extra, extra.size()));
  expected_crc_ = static_cast<std::uint32_t>(info.crc);
  return true;
}

bool Zip_File::first() {
  if (archive_ == nullptr) return false;
  close_entry();
  if (entry_count_ == 0 || unzGoToFirstFile(handle(archive_)) != UNZ_OK) return false;
  return load_current_info();
}

bool Zip_File::next() {
  if (archive_ == nullptr || current_name_[0] == 0) return false;
  close_entry();
  if (unzGoToNextFile(handle(archive_)) != UNZ_OK) return false;
  return load_current_info();
}

bool Zip_File::locate(const char* name) {
  if (archive_ == nullptr || name == nullptr) return false;
  close_entry();
  if (entry_count_ == 0) return false;
  const int case_sensitive = 1;
  if (unzLocateFile(handle(archive_), name, case_sensitive) != UNZ_OK) return false;
  return load_current_info();
}

bool Zip_File::open() {
  if (archive_ == nullptr) return false;
  close_entry();
  failed_ = true;  // until the entry is open
  at_end_ = false;
  crc_ = 0;
  bytes_read_ = 0;
  unz_file_info64 info{};
  // The current entry's name, size and checksum are (re)loaded: a read without first or
  // locate reads the entry minizip stands on, the first one.
  if (!load_current_info() ||
      unzGetCurrentFileInfo64(handle(archive_), &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
          UNZ_OK) {
    return false;
  }
  // The system's minizip is built without decryption: encrypted entries are refused, whatever
  // the password, instead of handing out undecrypted bytes.
  if ((info.flag & 1) != 0) return false;
  method_ = static_cast<int>(info.compression_method);
  if (method_ != method_stored && method_ != method_deflated) return false;
  int method = 0, level = 0;
  const int raw = 1;
  if (unzOpenCurrentFile2(handle(archive_), &method, &level, raw) != UNZ_OK) return false;
  entry_open_ = true;
  if (method_ == method_deflated) inflater_ = std::make_unique<Inflater>();
  failed_ = false;
  return true;
}

std::int64_t Zip_File::read_stored(unsigned char* out, std::int64_t count) {
  const auto chunk = static_cast<unsigned>(std::min(count, max_chunk));
  return unzReadCurrentFile(handle(archive_), out, chunk);
}

// Inflates into out until it is full or the deflate stream ends; -1 for damaged or truncated
// data.
std::int64_t Zip_File::read_deflated(unsigned char* out, std::int64_t count) {
  z_stream& z = inflater_->stream;
  z.next_out = out;
  z.avail_out = static_cast<uInt>(std::min(count, max_chunk));
  const uInt wanted = z.avail_out;
  while (z.avail_out > 0) {
    if (z.avail_in == 0 && !inflater_->input_ended) {
      const int got =
          unzReadCurrentFile(handle(archive_), inflater_->input, sizeof inflater_->input);
      if (got < 0) return -1;
      if (got == 0) inflater_->input_ended = true;
      z.next_in = inflater_->input;
      z.avail_in = static_cast<uInt>(got);
    }
    const int result = inflate(&z, Z_NO_FLUSH);
    if (result == Z_STREAM_END) break;
    if (result == Z_BUF_ERROR && inflater_->input_ended) return -1;  // stream cut short
    if (result != Z_OK && result != Z_BUF_ERROR) return -1;
  }
  return wanted - z.avail_out;
}

std::int64_t Zip_File::read(void* buffer, std::int64_t count) {
  if (archive_ == nullptr || buffer == nullptr || count < 1) return 0;
  if (!entry_open_ && !open()) return 0;
  if (at_end_) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const std::int64_t got = method_ == method_deflated ? read_deflated(out + done, count - done)
                                                        : read_stored(out + done, count - done);
    if (got < 0 || bytes_read_ + static_cast<std::uint64_t>(got) > current_size_) {
      failed_ = at_end_ = true;
      return 0;
    }
    if (got == 0) {
      at_end_ = true;
      // The data ended: it must be exactly what the directory promised.
      if (bytes_read_ != current_size_ || crc_ != expected_crc_) {
        failed_ = true;
        return 0;
      }
      break;
    }
    crc_ = static_cast<std::uint32_t>(crc32(crc_, out + done, static_cast<uInt>(got)));
    bytes_read_ += static_cast<std::uint64_t>(got);
    done += got;
  }
  return done;
}

void Zip_File::close_entry() {
  if (!entry_open_) return;
  unzCloseCurrentFile(handle(archive_));
  inflater_.reset();
  entry_open_ = false;
}

bool Zip_File::read_entry(std::string& out, std::uint64_t max_size) {
  out.clear();
  if (archive_ == nullptr || current_size_ > max_size || !open()) return false;
  // Grow by what actually arrives; the stated size only bounds the first reservation.
  out.reserve(static_cast<size_t>(std::min<std::uint64_t>(current_size_, 1u << 20)));
  std::vector<char> block(65536);
  for (;;) {
    const std::int64_t got = read(block.data(), static_cast<std::int64_t>(block.size()));
    if (got == 0) break;
    out.append(block.data(), static_cast<size_t>(got));
  }
  close_entry();
  if (failed_) out.clear();
  return !failed_;
}
