#pragma once
// The engine's stream file: a uniquely named "PRN" file in the temporary folder, unlinked as soon
// as it is open (nothing is left behind, not even after a crash), written with checked writes,
// and read back through a buffered reader of its own.

#include <cstdint>
#include <string>
#include <vector>

namespace reports {

class Report_Stream_File {
 public:
  // Creates a new stream file; is_open() tells whether it could.
  Report_Stream_File();
  // Opens an existing stream file for reading and writing; it is deleted from its folder.
  explicit Report_Stream_File(const std::string& existing_path);
  ~Report_Stream_File();
  Report_Stream_File(const Report_Stream_File&) = delete;
  Report_Stream_File& operator=(const Report_Stream_File&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // Current write position (the end of what was written).
  std::int64_t position() const { return position_; }
  // Truncates to nothing and starts writing at 0.
  bool reset();
  // Appends; false when the write failed or the stream would pass its 2 GiB - 1 limit.
  bool write(const void* bytes, std::size_t n);
  // Writes one little-endian field at an earlier offset (page links).
  bool patch(std::int64_t offset, std::int32_t value);
  std::int64_t size() const;

  // Buffered reading.
  void seek(std::int64_t offset);
  std::int64_t tell() const { return buffer_start_ + static_cast<std::int64_t>(read_pos_); }
  // False at the end of the data (fewer than n bytes left).
  bool read(void* bytes, std::size_t n);
  bool read_int(std::int32_t& value);
  // Up to 4 little-endian fields at an offset, read straight from the file: the reader's buffer
  // is left as it is, so hopping from record to record does not refill it each time.
  bool read_ints_at(std::int64_t offset, std::int32_t* values, int count) const;

 private:
  int fd_ = -1;
  std::int64_t position_ = 0;
  std::vector<std::uint8_t> buffer_;
  std::int64_t buffer_start_ = 0;
  std::size_t read_pos_ = 0;
  std::size_t buffered_ = 0;
};

inline constexpr std::int64_t stream_limit = 0x7FFFFFFF;
inline constexpr std::size_t reader_capacity = 32768;

}  // namespace reports
