#pragma once
// The STEP reader's input: a plain file, the first entry of a zipped file, or a named entry of a
// zip archive, delivered byte by byte from a 1 MiB buffer with one byte of push-back.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Zip_File;

class Ifc_Buffered_File {
 public:
  static constexpr std::size_t buffer_size = 1 << 20;

  Ifc_Buffered_File();
  ~Ifc_Buffered_File();
  Ifc_Buffered_File(const Ifc_Buffered_File&) = delete;
  Ifc_Buffered_File& operator=(const Ifc_Buffered_File&) = delete;

  // Opens `path` as a plain file, or as zip input when `zip` is set (see is_zip_path). The
  // first byte is read and pushed back. False when the input cannot be opened.
  bool open(std::u16string_view path, bool zip);
  void close();

  // The next byte, or 0 once the input has ended.
  int get_char() {
    if (pushed_back_) {
      pushed_back_ = false;
      return pushed_byte_;
    }
    if (position_ < bytes_in_buffer_) return buffer_[position_++];
    return refill();
  }
  // Gives one byte back; it is delivered next.
  void push_back(int byte) {
    pushed_byte_ = static_cast<std::uint8_t>(byte);
    pushed_back_ = true;
  }

  bool ended() const { return ended_; }
  bool has_bytes() const { return bytes_in_buffer_ != 0; }
  // A refill failed, or the input ended before its announced size: its content is incomplete.
  bool read_failed() const { return read_failed_; }
  std::int64_t input_size() const { return input_size_; }
  // Bytes delivered so far (bytes of earlier buffer fills + position in the current one).
  std::uint64_t delivered() const { return consumed_ + position_; }
  std::uint64_t next_record_number() { return record_count_++; }

 private:
  int refill();
  long read_input(std::uint8_t* into, std::size_t count);
  bool open_plain(const std::string& path);
  bool open_zip(std::u16string_view path);

  int fd_ = -1;
  std::unique_ptr<Zip_File> archive_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t position_ = 0;
  std::size_t bytes_in_buffer_ = 0;
  std::int64_t input_size_ = 0;
  std::uint64_t consumed_ = 0;
  std::uint64_t record_count_ = 0;
  std::uint8_t pushed_byte_ = 0;
  bool pushed_back_ = false;
  bool ended_ = false;
  bool read_failed_ = false;
};

// True when `path` is zip input: its extension is ".ifczip" in any letter case, or it holds a
// "|" and the whole path does not name an existing file ("|" is a legal file-name character).
bool is_zip_path(std::u16string_view path);

// UTF-16 path to the UTF-8 bytes the file system takes; lone surrogates become U+FFFD.
std::string path_to_utf8(std::u16string_view path);
