#pragma once
// The bytes of the blobs plug-ins keep: plain values appended field by field and read back
// with every read checked against the end, so a short blob fails and is never read past.
// Little-endian as the machine lays them out (the program runs on little-endian machines only).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plugin::byte_io {

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  template <class T>
  void put(const T& value) {
    const size_t at = out_.size();
    out_.resize(at + sizeof(T));
    std::memcpy(&out_[at], &value, sizeof(T));
  }
  void put_bool(bool value) { put(uint8_t(value ? 1 : 0)); }
  void zeros(size_t n) { out_.insert(out_.end(), n, 0); }

 protected:
  std::vector<uint8_t>& out_;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <class T>
  bool get(T& value) {
    if (left() < sizeof(T)) return false;
    std::memcpy(&value, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool get_bool(bool& value) {
    uint8_t byte = 0;
    if (!get(byte)) return false;
    value = byte != 0;
    return true;
  }
  bool skip(size_t n) {
    if (left() < n) return false;
    at_ += n;
    return true;
  }
  // A count whose records fit in what is left: checked before anything is allocated for them.
  bool fits(uint32_t count, size_t record_size) const {
    return uint64_t(count) * record_size <= left();
  }
  size_t left() const { return size_ - at_; }
  size_t position() const { return at_; }

 protected:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace plugin::byte_io
