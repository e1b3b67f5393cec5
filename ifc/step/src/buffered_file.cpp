#include "buffered_file.h"

#include <sys/stat.h>

#include <new>

#include "foundation/file_handles.h"
#include "foundation/memory_guard.h"
#include "foundation/codepage.h"
#include "foundation/zip_file.h"

Ifc_Buffered_File::Ifc_Buffered_File() {
  input_.owner = this;
  input_.refill = &Ifc_Buffered_File::refill;
}

Ifc_Buffered_File::~Ifc_Buffered_File() { close(); }

void Ifc_Buffered_File::close() {
  stop_reading_ahead();
  archive_.reset();
  if (handle_ >= 0) ostfl_close(handle_);
  handle_ = -1;
  for (Fill& fill : fills_) fill = Fill{};
  holds_fill_ = false;
  current_ = 0;
  input_.pos = input_.end = nullptr;
}

bool Ifc_Buffered_File::open(std::u16string_view path, bool zip) {
  close();
  input_size_ = 0;
  consumed_ = record_count_ = 0;
  ended_ = read_failed_ = false;
  if (!(zip ? open_zip(path) : open_plain(path))) {
    close();
    return false;
  }
  for (Fill& fill : fills_) {
    fill.bytes.reset(new (std::nothrow) std::uint8_t[buffer_size]);
    if (!fill.bytes) fatal_out_of_memory();
  }
  input_.pos = input_.end = fills_[0].bytes.get();
  ahead_stop_ = false;
  ahead_ = std::thread([this] { read_ahead(); });
  refill_buffer();
  return true;
}

// The input's own thread: fills the buffers in turn as the reader gives them back, until the
// input ends or fails, or the file is closed.
void Ifc_Buffered_File::read_ahead() {
  std::unique_lock<std::mutex> guard(ahead_lock_);
  for (int k = 0;; k ^= 1) {
    ahead_changed_.wait(guard, [&] { return ahead_stop_ || !fills_[k].ready; });
    if (ahead_stop_) return;
    guard.unlock();
    const std::int64_t n = read_input(fills_[k].bytes.get(), buffer_size);
    guard.lock();
    fills_[k].count = n;
    fills_[k].ready = true;
    ahead_changed_.notify_all();
    if (n <= 0) return;
  }
}

void Ifc_Buffered_File::stop_reading_ahead() {
  if (!ahead_.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(ahead_lock_);
    ahead_stop_ = true;
  }
  ahead_changed_.notify_all();
  ahead_.join();
}

bool Ifc_Buffered_File::open_plain(std::u16string_view path) {
  // A directory opens for reading on Linux, but it is no input.
  struct stat st {};
  if (::stat(utf16_to_utf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::u16string name(path);
  handle_ = ostfl_sopen(name.c_str(), ostfl_read_only, ostfl_deny_write);
  if (handle_ < 0) return false;
  input_size_ = ostfl_size(handle_);
  return true;
}

bool Ifc_Buffered_File::open_zip(std::u16string_view path) {
  // A path naming a file is a zipped IFC file ("|" is legal in Linux names); otherwise the
  // archive path ends at the last "|" (entry names hold none), so an archive in a folder whose
  // name holds "|" opens too.
  const std::size_t bar = names_file(path) ? std::u16string_view::npos : path.rfind(u'|');
  archive_ = std::make_unique<Zip_File>(path.substr(0, bar));
  if (bar == std::u16string_view::npos) {
    if (!archive_->first()) return false;
  } else if (!archive_->locate(utf16_to_utf8(path.substr(bar + 1)).c_str())) {
    return false;
  }
  input_size_ = static_cast<std::int64_t>(archive_->current_size());
  return true;
}

std::int64_t Ifc_Buffered_File::read_input(std::uint8_t* into, std::size_t count) {
  if (archive_) {
    const std::int64_t n = archive_->read(into, static_cast<std::int64_t>(count));
    return n == 0 && archive_->failed() ? -1 : n;
  }
  return ostfl_read(handle_, into, static_cast<std::int64_t>(count));
}

bool Ifc_Buffered_File::refill(Step_Input& in) {
  return static_cast<Input&>(in).owner->refill_buffer();
}

bool Ifc_Buffered_File::refill_buffer() {
  if (ended_ || !fills_[0].bytes) return false;
  std::int64_t n = 0;
  {
    std::unique_lock<std::mutex> guard(ahead_lock_);
    if (holds_fill_) {
      consumed_ += static_cast<std::uint64_t>(input_.end - fills_[current_].bytes.get());
      fills_[current_].ready = false;  // given back to be read again
      current_ ^= 1;
      ahead_changed_.notify_all();
    }
    ahead_changed_.wait(guard, [this] { return fills_[current_].ready; });
    holds_fill_ = true;
    n = fills_[current_].count;
  }
  input_.pos = input_.end = fills_[current_].bytes.get();
  if (n <= 0) {
    ended_ = true;
    // A read error, or an input shorter than announced (a damaged zip entry, a file that shrank
    // while it was read), leaves the content incomplete.
    if (n < 0 || static_cast<std::int64_t>(consumed_) < input_size_) read_failed_ = true;
    return false;
  }
  input_.end = input_.pos + n;
  return true;
}

namespace {

bool has_ifczip_extension(std::u16string_view path) {
  const std::size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  constexpr std::u16string_view want = u".IFCZIP";
  const std::u16string_view ext = path.substr(dot);
  if (ext.size() != want.size()) return false;
  for (std::size_t i = 0; i < ext.size(); ++i) {
    char16_t c = ext[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != want[i]) return false;
  }
  return true;
}

}  // namespace

bool is_zip_path(std::u16string_view path) {
  if (has_ifczip_extension(path)) return true;
  if (path.find(u'|') == std::u16string_view::npos) return false;
  struct stat st {};
  return ::stat(utf16_to_utf8(path).c_str(), &st) != 0;
}

bool names_file(std::u16string_view path) {
  struct stat st {};
  return ::stat(utf16_to_utf8(path).c_str(), &st) == 0;
}
