#pragma once
// The STEP reader's input: a plain file, the first entry of a zipped file, or a named entry of a
// zip archive, delivered byte by byte from 1 MiB buffers. A thread of the input's own reads (or
// inflates) the next buffer while the reader works through the current one. The string decoder
// reads from the same input (Step_Input), so strings are decoded while records are assembled.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "ifc/step_decode.h"

class Zip_File;

class Ifc_Buffered_File {
 public:
  static constexpr std::size_t buffer_size = 1 << 20;

  Ifc_Buffered_File();
  ~Ifc_Buffered_File();
  Ifc_Buffered_File(const Ifc_Buffered_File&) = delete;
  Ifc_Buffered_File& operator=(const Ifc_Buffered_File&) = delete;

  // Opens `path` as a plain file, or as zip input when `zip` is set (see is_zip_path), and fills
  // the buffer once. False when the input cannot be opened.
  bool open(std::u16string_view path, bool zip);
  void close();

  // The next byte, or -1 once the input has ended.
  int get() { return input_.get(); }
  // Gives back the byte the last get() returned (nothing after -1); it is delivered next.
  void push_back(int byte) {
    if (byte >= 0) input_.unget();
  }
  Step_Input& input() { return input_; }

  bool ended() const { return ended_; }
  // A refill failed, or the input ended before its announced size: its content is incomplete.
  bool read_failed() const { return read_failed_; }
  std::int64_t input_size() const { return input_size_; }
  // Bytes delivered so far.
  std::uint64_t delivered() const {
    return consumed_ + (holds_fill_
                            ? static_cast<std::uint64_t>(input_.pos - fills_[current_].bytes.get())
                            : 0);
  }
  // Number of record ends seen before this one.
  std::uint64_t next_record_number() { return record_count_++; }

 private:
  struct Input : Step_Input {
    Ifc_Buffered_File* owner = nullptr;
  };
  static bool refill(Step_Input& in);
  bool refill_buffer();
  std::int64_t read_input(std::uint8_t* into, std::size_t count);
  bool open_plain(std::u16string_view path);
  bool open_zip(std::u16string_view path);

  // One buffer of input: its bytes and, once read, how many (0 at the end, -1 after an error).
  struct Fill {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::int64_t count = 0;
    bool ready = false;  // read and not yet given back by the reader
  };
  void read_ahead();
  void stop_reading_ahead();

  Input input_;
  int handle_ = -1;
  std::unique_ptr<Zip_File> archive_;
  // The reader works through fills_[current_] while the thread reads the other one.
  Fill fills_[2];
  int current_ = 0;
  bool holds_fill_ = false;  // the reader has taken fills_[current_]
  std::thread ahead_;
  std::mutex ahead_lock_;
  std::condition_variable ahead_changed_;
  bool ahead_stop_ = false;
  std::int64_t input_size_ = 0;
  std::uint64_t consumed_ = 0;  // bytes of all earlier buffer fills
  std::uint64_t record_count_ = 0;
  bool ended_ = false;
  bool read_failed_ = false;
};

// True when `path` is zip input: its extension is ".ifczip" in any letter case, or it holds a
// "|" and the whole path does not name an existing file ("|" is a legal file-name character).
bool is_zip_path(std::u16string_view path);

// True when something exists at the path (a "|" in it is then part of a name).
bool names_file(std::u16string_view path);
