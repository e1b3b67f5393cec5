/*
 * Stores flags as single bits in a byte vector that grows and is not cut down by a smaller size.
 * Reading outside the stored range gives false, and writing there does nothing.
 */
#include "grids/bool_array.h"

#include <algorithm>
#include <bit>
#include <new>

void TBoolArray::SetSize(int bits) {
  const int blocks = GetBlockCount(std::max(bits, 0));
  if (!data_.empty() && size() >= blocks) return;
  // Rounds up to whole hundreds of bytes: 101 blocks become 200.
  const size_t grown = (static_cast<size_t>(blocks) + 99) / 100 * 100;
  if (grown <= data_.size()) return;
  try {
    data_.resize(grown, 0);
  } catch (const std::bad_alloc&) {
    // Out of memory drops the whole array, so flags set earlier then read as false.
    std::vector<uint8_t>().swap(data_);
  }
}

bool TBoolArray::Get(int index) const {
  if (index < 0 || GetBlock(index) >= size()) return false;
  return (data_[static_cast<size_t>(GetBlock(index))] & GetOffsetValue(index)) != 0;
}

void TBoolArray::Set(int index, bool value) {
  if (index < 0 || GetBlock(index) >= size()) return;
  uint8_t& block = data_[static_cast<size_t>(GetBlock(index))];
  if (value) block = static_cast<uint8_t>(block | GetOffsetValue(index));
  else block = static_cast<uint8_t>(block & ~GetOffsetValue(index));
}

void TBoolArray::Clear() { std::fill(data_.begin(), data_.end(), uint8_t{0}); }

int TBoolArray::Count() const {
  int count = 0;
  for (const uint8_t block : data_) count += std::popcount(block);
  return count;
}
