#pragma once
// Binary search over a sorted array of fixed-size items with a caller-supplied comparison.

#include <cstddef>

// Searches count items of item_size bytes at base. compare(key, item address) returns negative
// when the key sorts before the item, 0 when equal, positive after it. Returns the address of a
// matching item; otherwise null, with *out_position set to the address at which the key would
// be inserted (base for an empty array, the end of the array for a key after every item).
template <class Compare>
void* binary_search_insert(const void* key, const void* base, std::size_t count,
                           std::size_t item_size, void** out_position, Compare compare) {
  auto* position = static_cast<const unsigned char*>(base);
  std::size_t remaining = count;
  while (remaining > 0) {
    const unsigned char* probe = position + item_size * (remaining / 2);
    const int r = compare(key, static_cast<const void*>(probe));
    if (r < 0) {
      remaining = remaining / 2;
    } else {
      if (r == 0) return const_cast<unsigned char*>(probe);
      remaining = remaining - remaining / 2 - 1;
      position = probe + item_size;
    }
  }
  // After the loop position is the last probe when the last result was negative, else the last
  // probe plus one item: exactly where the key belongs.
  if (out_position != nullptr) *out_position = const_cast<unsigned char*>(position);
  return nullptr;
}
