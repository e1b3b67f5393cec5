#pragma once
// Sorting with comparisons the caller does not control (application handlers, model texts,
// numbers that may be NaN). std::sort trusts the comparison to be a strict weak order and, when
// it is not, walks past the ends of the array. This merge sort only ever reads and writes inside
// the range: whatever the comparison answers, every item is kept exactly once (the order is then
// unspecified). It is not stable. A throwing comparison leaves a permutation of the items.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "foundation/memory_guard.h"

// Lists up to this length are sorted by insertion alone and need no scratch space.
inline constexpr std::size_t bounded_sort_run = 16;

// The sort with the caller's scratch space for n items (not touched when n is at most
// bounded_sort_run), for callers that sort many small lists and would rather not allocate.
template <class T, class Less>
void bounded_sort(T* items, std::size_t n, Less less, T* buffer) {
  static_assert(std::is_trivially_copyable_v<T>, "bounded_sort moves items with memcpy");
  if (items == nullptr || n < 2) return;
  // Short runs by insertion with swaps: a swap never loses an item, whatever the order says.
  constexpr std::size_t run = bounded_sort_run;
  for (std::size_t start = 0; start < n; start += run) {
    const std::size_t end = start + run < n ? start + run : n;
    for (std::size_t i = start + 1; i < end; ++i) {
      for (std::size_t j = i; j > start && less(items[j], items[j - 1]); --j) {
        T held = items[j];
        items[j] = items[j - 1];
        items[j - 1] = held;
      }
    }
  }
  // Each pass merges from the items into the buffer and copies back, so the items always hold a
  // whole permutation between passes (a comparison that throws mid-pass loses nothing).
  for (std::size_t width = run; width < n; width *= 2) {
    for (std::size_t left = 0; left < n; left += 2 * width) {
      const std::size_t mid = left + width < n ? left + width : n;
      const std::size_t right = mid + width < n ? mid + width : n;
      std::size_t a = left;
      std::size_t b = mid;
      std::size_t out = left;
      while (a < mid && b < right)
        buffer[out++] = less(items[b], items[a]) ? items[b++] : items[a++];
      while (a < mid) buffer[out++] = items[a++];
      while (b < right) buffer[out++] = items[b++];
    }
    std::memcpy(static_cast<void*>(items), static_cast<const void*>(buffer), n * sizeof(T));
  }
}

template <class T, class Less>
void bounded_sort(T* items, std::size_t n, Less less) {
  if (items == nullptr || n < 2) return;
  if (n <= bounded_sort_run) {
    bounded_sort(items, n, less, static_cast<T*>(nullptr));
    return;
  }
  T* buffer = static_cast<T*>(std::malloc(n * sizeof(T)));
  if (buffer == nullptr) fatal_out_of_memory();
  struct Free_Buffer {
    T* p;
    ~Free_Buffer() { std::free(p); }
  } owner{buffer};
  bounded_sort(items, n, less, buffer);
}
