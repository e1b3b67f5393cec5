#pragma once
// TBoolArray: a growable array of bits (the check marks of a grid's rows). It grows in steps of
// 100 bytes and never shrinks; indices it does not hold read false and are ignored when set.

#include <cstdint>
#include <vector>

class TBoolArray {
 public:
  static int GetBlock(int index) { return index / 8; }
  static int GetOffset(int index) { return index % 8; }
  static uint8_t GetOffsetValue(int index) { return static_cast<uint8_t>(1u << GetOffset(index)); }
  static int GetBlockCount(int bits) { return bits / 8 + (bits % 8 != 0 ? 1 : 0); }

  // Makes room for `bits` bits; new bits are clear. A failed allocation leaves the array empty.
  void SetSize(int bits);
  bool Get(int index) const;
  void Set(int index, bool value);
  // Clears every bit.
  void Clear();
  // Number of set bits.
  int Count() const;
  // Bytes allocated.
  int size() const { return static_cast<int>(data_.size()); }

 private:
  std::vector<uint8_t> data_;
};
