#pragma once
// Guards an object's recursive operations against reference loops in a malformed file.
#include <cstdint>

// Marks an object busy for the length of a call; a call that finds it busy already does
// nothing, which is how a loop of references (a curve or profile reaching itself) ends.
// Main-thread objects only: the flag is a plain byte of the object.
class Busy_Mark {
 public:
  explicit Busy_Mark(uint8_t& flag) : flag_(flag), entered_(flag == 0) { flag_ = 1; }
  ~Busy_Mark() {
    if (entered_) flag_ = 0;
  }
  Busy_Mark(const Busy_Mark&) = delete;
  Busy_Mark& operator=(const Busy_Mark&) = delete;
  bool entered() const { return entered_; }

 private:
  uint8_t& flag_;
  bool entered_;
};
